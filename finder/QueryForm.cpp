/*
 * Builds the finder's search form, keeps what is set in it as a map, and turns it into the
 * CandidateQuery that a search runs on. The constructor makes the controls, LayOut places them,
 * FollowChanges wires them, and only then is the first run's state taken, which SetState falls
 * back on and 重設 restores. An edit first adjusts the controls that depend on it where the search
 * needs that, and Changed tells the owner to read Query again. State and SetState know a control
 * by its accessible name, so that name is also a storage key. The choice of 格名 is shared state:
 * NameGrids hands it to name_columns, from which GridName and GridSum then read. The last
 * functions put into words what the search dropped or why it found nothing.
 */
#include "QueryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "CompoundSurnames.h"
#include "Controls.h"
#include "InputText.h"
#include "NameCharacters.h"
#include "NameColumns.h"
#include "NameFields.h"
#include "PopularNames.h"

namespace {

// A grid's name and what it sums, as the finder names the grids.
QString GridName(std::size_t grid) {
    // Only the pointer is handed over, so fromUtf8 reads up to the terminating zero: the heading
    // has to be a null-terminated text.
    return QString::fromUtf8(analysis::GridHeading(static_cast<analysis::GridKind>(grid), name_columns::Naming()).data());
}
QString GridSum(std::size_t grid) {
    return QString::fromUtf8(analysis::GridSum(static_cast<analysis::GridKind>(grid), name_columns::Naming()).data());
}
// 格名's choices, by GridNaming.
const QStringList kNamingChoices = {"通行", "本程式視窗"};
// In the order of kNamingChoices, since NameGrids takes the entry at the choice's current index;
// the two lists change together.
constexpr analysis::GridNaming kNamings[] = {analysis::GridNaming::Common, analysis::GridNaming::Window};
// 不限, then the elements in their order.
QStringList ElementChoices() {
    // 不限 takes index 0, so each element stands one above its own number: Query subtracts 1 to get
    // the Element back.
    QStringList choices = {"不限"};
    for (std::size_t element = 0; element < analysis::kElementCount; ++element)
        choices << QString::fromUtf8(analysis::Utf8NameOf(static_cast<analysis::Element>(element)));
    return choices;
}
// As the choice lists them.
const QStringList kSanCaiChoices = {"不限", "吉", "吉或半吉"};
// The index chosen here is looked up in kToneRules, so an entry added or moved here needs the same
// there.
const QStringList kToneChoices = {"不限", "避免三字同調", "平仄相間"};
const QStringList kSexChoices = {"不限", "男", "女"};
// 名字字數: two given characters, the first run's, or one.
const QStringList kGivenCountChoices = {"雙名", "單名"};
// By the index of kSexChoices: 女 is choice 2 and gives SexWanted::Female.
constexpr analysis::SexWanted kSexes[] = {analysis::SexWanted::Any, analysis::SexWanted::Male,
                                          analysis::SexWanted::Female};
constexpr analysis::ToneRule kToneRules[] = {analysis::ToneRule::Any, analysis::ToneRule::AvoidSame,
                                             analysis::ToneRule::Alternate};
// By the index of kSanCaiChoices: 吉或半吉 is choice 2 and gives GoodOrFair.
const analysis::SanCaiWanted kSanCaiWanted[] = {analysis::SanCaiWanted::Any, analysis::SanCaiWanted::Good,
                                                analysis::SanCaiWanted::GoodOrFair};
// As the choice lists them, with the command line's names.
const analysis::StrokeStandard kStandards[] = {analysis::StrokeStandard::Big5, analysis::StrokeStandard::KangXi};

// A list of characters as the search takes it: each typed character first
// takes its traditional form; what no standard counts is dropped, separators
// such as spaces and commas included.
class CharacterList : public QValidator {
public:
    using QValidator::QValidator;
    // Cleans the text in place and refuses nothing. The part before the cursor is cleaned by
    // itself, so that its new length is the cursor's new place: "王,明" with the cursor at 2, after
    // the comma, becomes "王明" with the cursor at 1.
    State validate(QString &input, int &pos) const override {
        const QString before = Kept(input.left(pos));
        input = before + Kept(input.mid(pos));
        pos = static_cast<int>(before.size());
        return Acceptable;
    }

private:
    // The conversion leaves a question mark where it has no countable character, and removing the
    // marks drops those places; a question mark that was typed goes with them.
    static QString Kept(const QString &typed) { return AsAnalysedInKangXi(typed).remove('?'); }
};

// Stroke counts as typed: numbers between commas or spaces (、 and ， too).
const QRegularExpression kCountSeparators("[,，、\\s]+");

// An empty text gives an empty list. An item that is no number would become 0, which the
// StrokeCounts validator keeps from being typed.
std::vector<int> CountsOf(const QString &text) {
    std::vector<int> counts;
    for (const QString &item : text.split(kCountSeparators, Qt::SkipEmptyParts)) counts.push_back(item.toInt());
    return counts;
}

// A box of stroke counts takes only counts that the standard can give, 1 to
// its largest: what it shows is what the search uses.
class StrokeCounts : public QValidator {
public:
    // The largest count is a function, not a number, because it depends on the standard chosen at
    // the moment of the check.
    StrokeCounts(std::function<int()> largest, QObject *parent) : QValidator(parent), largest_(std::move(largest)) {}
    State validate(QString &input, int &) const override {
        // Empty parts are skipped, so an empty box and a text halfway such as "12," pass. No
        // intermediate state is needed: the "1" typed on the way to "12" is a usable count itself.
        // Invalid makes the line edit refuse the key.
        for (const QString &item : input.split(kCountSeparators, Qt::SkipEmptyParts)) {
            if (!Usable(item, largest_())) return Invalid;
        }
        return Acceptable;
    }
    // Static, so that FitStrokesToStandard and the validator judge by one rule. toInt alone would
    // take "+5" and "05", which the digit and zero tests turn away. The test of number comes
    // first: it is false for an empty item, so front() is not asked of one.
    static bool Usable(const QString &item, int largest) {
        bool number = false;
        const int count = item.toInt(&number);
        return number && !item.startsWith('0') && item.front().isDigit() && count >= 1 && count <= largest;
    }

private:
    std::function<int()> largest_;
};

// A row's caption, naming the control it stands for to a screen reader, as a
// row of one control has it.
QLabel *Caption(const QString &text, QWidget *control) {
    // The label has no parent yet; the layout it is added to gives it one.
    auto *label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

// Goes by code points, not by QChar: a character outside the Basic Multilingual Plane is two
// QChars in the text but one entry here.
std::vector<char32_t> CharactersOf(const QString &text) {
    std::vector<char32_t> characters;
    for (const uint character : text.toUcs4()) characters.push_back(static_cast<char32_t>(character));
    return characters;
}

// A box of stroke counts. Counts are digits, typed past the input method: with
// 注音 on, the keys 1 and 0 still give 10, not ㄅㄢ. (A line edit answers the
// input method's question itself, whatever WA_InputMethodEnabled says.)
class CountsEdit : public LineEdit {
public:
    using LineEdit::LineEdit;

    // Only the question of whether input methods are enabled is answered here; the rest, such as
    // the cursor's place, is still the line edit's to answer.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        return query == Qt::ImEnabled ? QVariant(false) : LineEdit::inputMethodQuery(query);
    }
};

}  // namespace

QueryForm::QueryForm(QWidget *parent) : QWidget(parent) {
    // At most two characters, as Query reads a surname and a second surname character and nothing
    // beyond.
    surname = new NameEdit(this, analysis::StrokeStandard::KangXi);
    surname->setAccessibleName("姓氏");
    surname->setFont(KaiFont(24));
    surname->SetMostCharacters(2);
    surname->setFixedWidth(64);
    surname->setToolTip("一字，或複姓二字（如歐陽、張簡）");
    givenCount = CreateChoice("名字字數", kGivenCountChoices);
    givenCount->setToolTip("雙名：名字二字（如陳志明）；單名：名字一字（如王傑、歐陽修）");
    first = CreateListEdit("名字第一字");
    second = CreateListEdit("名字第二字");
    excluded = CreateListEdit("排除");
    excludedSounds = CreateListEdit("排除讀音");
    excludedSounds->setToolTip("如長輩的名字：名字中讀音相同的字（不計聲調）都不用");
    tones = CreateChoice("聲調", kToneChoices);
    tones->setToolTip("一、二聲為平，三、四聲與輕聲為仄");
    noPuns = new QCheckBox("排除不雅諧音");
    noPuns->setAccessibleName("排除不雅諧音");
    noPuns->setToolTip("不要讀來像不雅詞語的名字（如甘蝶：乾爹），不計聲調");
    noPuns->setChecked(true);  // a name that sounds like 智障 is no name a parent would give
    firstStrokes = CreateStrokesEdit("名字第一字筆畫");
    secondStrokes = CreateStrokesEdit("名字第二字筆畫");
    firstCommon = new QCheckBox("常用字");
    firstCommon->setAccessibleName("名字第一字常用字");
    secondCommon = new QCheckBox("常用字");
    secondCommon->setAccessibleName("名字第二字常用字");
    // Real names' characters, on from the start: what a parent looks for.
    for (QCheckBox **box : {&firstNameCharacters, &secondNameCharacters}) {
        *box = new QCheckBox("名字用字");
        (*box)->setChecked(true);
    }
    firstNameCharacters->setAccessibleName("名字第一字名字用字");
    secondNameCharacters->setAccessibleName("名字第二字名字用字");
    noUnfit = new QCheckBox("排除不宜用字");
    noUnfit->setAccessibleName("排除不宜用字");
    noUnfit->setChecked(true);
    noUnfit->setToolTip("不用死、病、屎、賊之類不宜用於名字的字；名字某字只列一字（如輩分字）時仍保留");
    sex = CreateChoice("性別", kSexChoices);
    sex->setToolTip("名字二字都適合所選性別（皆可之字兩者都適合）");
    fromLine = new LineEdit;
    fromLine->setAccessibleName("取自詩句");
    fromLine->setPlaceholderText("如：蒹葭蒼蒼，白露為霜");
    fromLine->setToolTip("名字取自這句詩文：句中每個短句裡依序的兩個字；填了這裡，名字第一字、第二字的字表就不用");
    withSource = new QCheckBox("只要有出處");
    withSource->setAccessibleName("只要有出處");
    withSource->setToolTip("只要名字二字依序同見於古典詩文一句的名字"
                           "（詩經、楚辭、論語、孟子、大學、中庸、唐詩三百首、宋詞三百首）");
    notPopular = new QCheckBox("避開菜市場名");
    notPopular->setAccessibleName("避開菜市場名");
    notPopular->setToolTip(QString("不要各年代最常見的十個名字（如家豪、淑芬，不計姓氏）\n資料：") +
                           QString::fromUtf8(analysis::kPopularNamesCredit.data(),
                                             static_cast<qsizetype>(analysis::kPopularNamesCredit.size())));
    naming = CreateChoice("格名", kNamingChoices);
    naming->setToolTip("通行：人格為姓＋名一（主運）、地格為名一＋名二，如一般姓名學；"
                       "本程式視窗：地格為姓＋名一、人格為名一＋名二，如本程式分析視窗");
    // The names given here are provisional: NameGrids, called from LayOut, names the grids again
    // by the naming chosen. The captions are kept in gridCaptions_ because their text changes with
    // it.
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        elements[grid] = CreateChoice(GridName(grid), ElementChoices());
        lucky[grid] = new QCheckBox("吉數");
        gridCaptions_[grid] = Caption(GridName(grid), elements[grid]);
    }
    sanCai = CreateChoice("三才", kSanCaiChoices);
    sanCai->setToolTip("三才：天格、地格、人格之五行（天、人、地）");
    QStringList standards;
    // Listed by walking kStandards, so the choice's index can be used directly as an index into
    // that array.
    for (const analysis::StrokeStandard each : kStandards) standards << name_columns::StandardText(each);
    standard = CreateChoice("筆畫標準", standards);
    reset = new PushButton("重設");
    reset->setAccessibleName("重設");
    reset->setToolTip("清除所有欄位與選擇，回到第一次開啟時的樣子");

    // The layouts make the controls children of the form. Until then findChildren does not find
    // those created without a parent, so State cannot be taken before this.
    LayOut();
    FollowChanges();
    // Taken last, when every default is set and every kept control has its accessible name: a
    // control missing from this map would have nothing for SetState to fall back on.
    firstRun_ = State();
}

void QueryForm::LayOut() {
    auto *names = new QGroupBox("姓名");
    auto *namesLayout = new QFormLayout(names);
    // Both given-name positions are laid out by this one function, so their rows stay alike.
    const auto position = [](QLineEdit *edit, QLineEdit *strokes, QCheckBox *common, QCheckBox *nameCharacters) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        // No buddy: a screen reader hears the box by its own name, not as 筆畫.
        row->addWidget(new QLabel("筆畫"));
        row->addWidget(strokes);
        row->addWidget(common);
        row->addWidget(nameCharacters);
        return row;
    };
    // A row of a control that takes the room and one beside it (a box and its 排除不宜用字, a choice and its 吉數).
    const auto beside = [](QWidget *wide, QWidget *narrow) {
        auto *row = new QHBoxLayout;
        row->addWidget(wide, 1);
        row->addWidget(narrow);
        return row;
    };
    auto *surnameRow = new QHBoxLayout;
    surnameRow->addWidget(surname);
    surnameRow->addSpacing(12);
    surnameRow->addWidget(Caption("名字字數", givenCount));
    surnameRow->addWidget(givenCount);
    surnameRow->addStretch(1);
    namesLayout->addRow("姓氏", surnameRow);
    namesLayout->addRow(Caption("名字第一字", first), position(first, firstStrokes, firstCommon, firstNameCharacters));
    namesLayout->addRow(Caption("名字第二字", second), position(second, secondStrokes, secondCommon, secondNameCharacters));
    namesLayout->addRow(Caption("取自詩句", fromLine), beside(fromLine, withSource));
    namesLayout->addRow(Caption("排除", excluded), beside(excluded, noUnfit));
    namesLayout->addRow(Caption("性別", sex), beside(sex, notPopular));
    namesLayout->addRow("排除讀音", excludedSounds);
    namesLayout->addRow(Caption("聲調", tones), beside(tones, noPuns));

    auto *grids = new QGroupBox("五行");
    auto *gridsLayout = new QFormLayout(grids);
    gridsLayout->addRow("格名", naming);
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid)
        gridsLayout->addRow(gridCaptions_[grid], beside(elements[grid], lucky[grid]));
    // Gives the 吉數 ticks their accessible names for the first time; without it KeptControls would
    // pass over them and their state would be neither kept nor restored. No signal is connected
    // yet, so nothing is announced.
    NameGrids();
    gridsLayout->addRow("三才", sanCai);
    gridsLayout->addRow("筆畫標準", standard);
    gridsLayout->addRow(QString(), reset);
    // The box's own font is for its title. Each child is given the plainer font explicitly, as it
    // would otherwise inherit the title's.
    for (QGroupBox *box : {names, grids}) {
        box->setFont(MingFont(16, true));
        SetColour(box, QPalette::WindowText, clNavy);
        for (QWidget *child : box->findChildren<QWidget *>()) child->setFont(MingFont(15));
    }
    // The loop above has just given the surname the same font as the other controls; its larger
    // one is put back, so this has to come after it.
    surname->setFont(KaiFont(24));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(names, 3);
    layout->addWidget(grids, 2);
}

void QueryForm::FollowChanges() {
    // The cast gives the braced list a single element type, as surname is a NameEdit and the
    // others are QLineEdits.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(surname), first, firstStrokes, second, secondStrokes, fromLine,
                            excluded, excludedSounds})
        connect(edit, &QLineEdit::textChanged, this, &QueryForm::Changed);
    // These three decide what is greyed: text in a position's box puts its two ticks out of use,
    // and a line of verse puts both boxes and their ticks out of use.
    for (QLineEdit *edit : {first, second, fromLine}) connect(edit, &QLineEdit::textChanged, this, &QueryForm::FitLists);
    // Called once by hand, so that tooltips and greying are right before anything has been
    // changed.
    FitLists();
    for (QCheckBox *box : {firstCommon, secondCommon, firstNameCharacters, secondNameCharacters, withSource, noUnfit,
                           notPopular, noPuns})
        connect(box, &QCheckBox::toggled, this, &QueryForm::Changed);
    for (QComboBox *choice : {tones, sex}) connect(choice, &QComboBox::currentIndexChanged, this, &QueryForm::Changed);
    // Qt calls slots in the order they were connected, so the second position is already greyed or
    // freed when Changed is heard.
    connect(givenCount, &QComboBox::currentIndexChanged, this, &QueryForm::FitLists);
    connect(givenCount, &QComboBox::currentIndexChanged, this, &QueryForm::Changed);
    for (QCheckBox *box : lucky) connect(box, &QCheckBox::toggled, this, &QueryForm::Changed);
    for (QComboBox *choice : elements) connect(choice, &QComboBox::currentIndexChanged, this, &QueryForm::Changed);
    connect(sanCai, &QComboBox::currentIndexChanged, this, &QueryForm::Changed);
    // The grids are renamed before either signal goes out: whoever redraws a heading on
    // NamingChanged already gets the new name from name_columns.
    connect(naming, &QComboBox::currentIndexChanged, this, [this] {
        NameGrids();
        emit NamingChanged();
        emit Changed();
    });
    // Connected ahead of Changed, so that a query read on this change holds no count the new
    // standard cannot give. Each stroke box that is rewritten on the way also emits Changed
    // through its own textChanged.
    connect(standard, &QComboBox::currentIndexChanged, this, &QueryForm::FitStrokesToStandard);
    connect(standard, &QComboBox::currentIndexChanged, this, &QueryForm::Changed);
    // SetState emits Changed itself; ResetRequested follows it, when the form already shows the
    // first run's values.
    connect(reset, &QPushButton::clicked, this, [this] {
        SetState(firstRun_);
        emit ResetRequested();
    });
}

void QueryForm::NameGrids() {
    // Has to come first: GridName and GridSum below ask name_columns for the naming and would
    // otherwise give the old names.
    name_columns::SetNaming(kNamings[naming->currentIndex()]);
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        gridCaptions_[grid]->setText(GridName(grid));
        elements[grid]->setAccessibleName(GridName(grid));
        elements[grid]->setToolTip(GridSum(grid));
        lucky[grid]->setAccessibleName(GridName(grid) + "吉數");
        lucky[grid]->setToolTip(QString("只留%1數為吉數的名字（81 數理）；%2").arg(GridName(grid), GridSum(grid)));
    }
}

// The naming and the standard come first, an order SetState relies on. The grids' controls are
// looked up by names that the naming decides, and the stroke boxes check their text against the
// standard. The others follow as findChildren gives them; a control without an accessible name has
// no key and is left out.
QList<QWidget *> QueryForm::KeptControls() const {
    QList<QWidget *> controls = {naming, standard};
    for (QWidget *control : findChildren<QWidget *>()) {
        const bool kept = qobject_cast<QLineEdit *>(control) || qobject_cast<QCheckBox *>(control) ||
                          qobject_cast<QComboBox *>(control);
        if (kept && !controls.contains(control) && !control->accessibleName().isEmpty()) controls << control;
    }
    return controls;
}

// A box gives its text, a tick a bool and a choice its index. Two controls of one accessible name
// would overwrite each other here, and renaming a control cuts it off from a value stored under
// the old name.
QVariantMap QueryForm::State() const {
    QVariantMap state;
    // The grids' controls by the names they have now, kept beside the naming.
    for (QWidget *control : KeptControls()) {
        const QString name = control->accessibleName();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            state[name] = edit->text();
        else if (auto *box = qobject_cast<QCheckBox *>(control))
            state[name] = box->isChecked();
        else if (auto *choice = qobject_cast<QComboBox *>(control))
            state[name] = choice->currentIndex();
    }
    return state;
}

void QueryForm::SetState(const QVariantMap &state) {
    // Each control quiet while it is set, and what follows from the standard
    // done by hand: one change told, not one a control. A value of another
    // kind than the control's, or one it would not take, gives way to the
    // first run's: a box takes a text, a tick "true" or "false", a choice its
    // number among the choices.
    for (QWidget *control : KeptControls()) {
        // The control's name is read anew on each pass, since NameGrids may have changed it
        // earlier in the loop. This local hides the member of the same name, the box of the first
        // character.
        const QVariant first = firstRun_.value(control->accessibleName());
        const QVariant value = state.value(control->accessibleName(), first);
        // Neither the given state nor the first run knows this name: the control stays as it is.
        if (!value.isValid()) continue;
        // As text, a value reads the same whether it comes straight from State or as a string: a
        // bool true and the string "true" both give "true", an index 2 gives "2".
        const QString text = value.toString();
        const QSignalBlocker quiet(control);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // Only a string is taken as a box's text; a number or a bool under this key gives way
            // to the first run's text.
            QString typed = value.typeId() == QMetaType::QString ? text : first.toString();
            // What the box would not take when typed, it does not take from a file either.
            if (int at = 0; edit->validator() && edit->validator()->validate(typed, at) == QValidator::Invalid)
                typed = first.toString();
            // The validator has worked on typed itself, so a list box is given the cleaned text
            // and not the text as it was stored.
            edit->setText(typed);
        } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
            // Three cases: "true" ticks, "false" unticks, and any other text leaves it to the
            // first run's tick.
            box->setChecked(text == "true" || (text != "false" && first.toBool()));
        } else if (auto *choice = qobject_cast<QComboBox *>(control)) {
            bool number = false;
            const int index = text.toInt(&number);
            // An index outside the choices, such as 7 among three, or a text that is no number,
            // gives the first run's choice.
            choice->setCurrentIndex(number && index >= 0 && index < choice->count() ? index : first.toInt());
        }
        if (control == naming) NameGrids();  // the grids' controls go by their names from here on
        if (control == standard) {
            // The standard's signal is held back by the blocker above, so its slot has not run.
            // The two stroke boxes are silenced as well, or rewriting them would emit Changed
            // while the rest of the form is still half set.
            const QSignalBlocker strokesQuiet[] = {QSignalBlocker(firstStrokes), QSignalBlocker(secondStrokes)};
            FitStrokesToStandard();
        }
    }
    FitLists();  // once every box holds its text, whatever order they were set in
    // Sent even when no value differed from before: the listener reads the query again in either
    // case.
    emit Changed();
}

analysis::StrokeStandard QueryForm::Standard() const { return kStandards[standard->currentIndex()]; }

// The validator is a child of the edit and is deleted with it.
QLineEdit *QueryForm::CreateListEdit(const QString &accessibleName) {
    auto *edit = new LineEdit;
    edit->setAccessibleName(accessibleName);
    edit->setValidator(new CharacterList(edit));
    return edit;
}

QLineEdit *QueryForm::CreateStrokesEdit(const QString &accessibleName) {
    auto *edit = new CountsEdit;
    edit->setAccessibleName(accessibleName);
    edit->setPlaceholderText("不限");
    edit->setToolTip("筆畫數，如 10 或 12,13；空白為不限");
    edit->setFixedWidth(72);
    // The constructor creates standard only after these boxes, so the function must not be called
    // before that. It is not: the validator asks for the largest count once per item, and the
    // boxes stay empty until then.
    edit->setValidator(new StrokeCounts([this] { return analysis::MaxStrokes(kStandards[standard->currentIndex()]); }, edit));
    return edit;
}

// Index 1 is 單名 in kGivenCountChoices.
bool QueryForm::Single() const { return givenCount->currentIndex() == 1; }

// Greys what the search would not read and says why in the tooltip. Several reasons may hold at
// once; they are told in a fixed order, 單名 before a line of verse, and that before typed
// characters. Nothing is cleared: a greyed control keeps its text or tick and has it back in use
// when the reason goes.
void QueryForm::FitLists() {
    const bool line = !fromLine->text().trimmed().isEmpty();
    const QString byLine = "已填「取自詩句」：名字取自那句詩文，清空它才用這裡的字";
    const QString bySingle = "名字字數選了「單名」：名字只有一字，不用第二字；選「雙名」才用這裡";
    for (const auto &[edit, strokes, common, nameCharacters] :
         {std::tuple(first, firstStrokes, firstCommon, firstNameCharacters),
          std::tuple(second, secondStrokes, secondCommon, secondNameCharacters)}) {
        const QString position = edit->accessibleName();
        const bool typed = !edit->text().isEmpty();
        // A single given name has no second position: greyed whole, whatever else it waits for.
        const bool unused = edit == second && Single();
        edit->setEnabled(!line && !unused);
        edit->setToolTip(unused ? bySingle
                         : line ? byLine
                                : "填了字就只用這些字（只填一字即為輩分字）；空白時才用勾選的常用字、名字用字");
        // Unlike the list, the stroke counts stay open when a line is typed, since Query passes
        // them on for names from a line too.
        strokes->setEnabled(!unused);
        strokes->setToolTip(unused ? bySingle : "筆畫數，如 10 或 12,13；空白為不限");
        for (const auto &[pool, what] : {std::pair(common, QString("Big5 常用字 5,401 字")),
                                         std::pair(nameCharacters, QString("台灣人名實際使用的字（各附字義與男女傾向）"))}) {
            // Typed characters close the ticks because Query returns them alone; the ticks fill a
            // position only when its box is empty.
            pool->setEnabled(!line && !typed && !unused);
            if (unused)
                pool->setToolTip(bySingle);
            else if (line)
                pool->setToolTip(byLine);
            else if (typed)
                pool->setToolTip(QString("%1已填字，只用所填的字；要用%2，請先清空%1").arg(position, pool->text()));
            else
                pool->setToolTip(QString("%1，只在%2空白時用").arg(what, position));
        }
    }
}

// Drops the counts that the new standard cannot give. If its largest were 40, "12、45" would become
// "12". What remains is joined with commas, so other separators are replaced even where no count
// is dropped.
void QueryForm::FitStrokesToStandard() {
    const int largest = analysis::MaxStrokes(kStandards[standard->currentIndex()]);
    for (QLineEdit *edit : {firstStrokes, secondStrokes}) {
        QStringList kept;
        for (const QString &item : edit->text().split(kCountSeparators, Qt::SkipEmptyParts)) {
            if (StrokeCounts::Usable(item, largest)) kept << item;
        }
        // Written back only if it differs: setText moves the cursor to the end and clears the undo
        // history, which a box that needs no change should keep.
        if (kept.join(',') != edit->text()) edit->setText(kept.join(','));
    }
}

// The first item added becomes the current one, so a choice starts at index 0, not at -1. The
// tables indexed by currentIndex rely on that.
QComboBox *QueryForm::CreateChoice(const QString &accessibleName, const QStringList &items) {
    auto *choice = new QComboBox;
    choice->setAccessibleName(accessibleName);
    choice->addItems(items);
    return choice;
}

// The standard is read first, because the lists below are counted in it and the name-character
// pool is asked for by it.
analysis::CandidateQuery QueryForm::Query() const {
    analysis::CandidateQuery query;
    query.standard = kStandards[standard->currentIndex()];
    // Two characters are a compound surname, as typed whether the table holds it or not.
    const std::vector<char32_t> surnameCharacters = CharactersOf(surname->text());
    // 0 stands for no surname, and a surname2 of 0 for a surname of one character.
    query.surname = surnameCharacters.empty() ? 0 : surnameCharacters[0];
    query.surname2 = surnameCharacters.size() > 1 ? surnameCharacters[1] : 0;
    query.single = Single();
    // A position's list: its typed characters alone, the parent's choice;
    // an empty box, the frequently used block and the characters of real
    // names where they are ticked, as norvessa-names fills a position without a list.
    const auto position = [&](const QLineEdit *edit, const QCheckBox *common, const QCheckBox *nameCharacters) {
        std::vector<char32_t> listed;
        // Counted again in the chosen standard: the validator goes by the KangXi form, and a
        // character it let through may have no count in the other standard.
        for (const char32_t character : CharactersOf(edit->text())) {
            if (analysis::CountStrokes(character, query.standard).strokes > 0) listed.push_back(character);
        }
        // Tests the box's text, not the list. Typed characters that were all dropped above give an
        // empty list and do not bring in the pools in their place.
        if (!edit->text().isEmpty()) return listed;
        if (common->isChecked()) {
            const std::vector<char32_t> &block = analysis::FrequentlyUsedCharacters();
            listed.insert(listed.end(), block.begin(), block.end());
        }
        // Added after the frequently used block without looking for repeats: a character in both
        // pools is listed twice when both boxes are ticked.
        if (nameCharacters->isChecked()) {
            const std::vector<char32_t> pool = analysis::NameCharacterPool(query.standard);
            listed.insert(listed.end(), pool.begin(), pool.end());
        }
        return listed;
    };
    query.first = position(first, firstCommon, firstNameCharacters);
    // A single given name reads no second position: what its greyed controls still hold is not asked for.
    if (!query.single) query.second = position(second, secondCommon, secondNameCharacters);
    // A pool keeps, for a sex, only the characters whose lean suits; the parent's own list keeps every one.
    query.firstPooled = first->text().isEmpty();
    // Goes by the text in the box alone, so it is also set for a single given name, whose second
    // list stays empty.
    query.secondPooled = second->text().isEmpty();
    if (!fromLine->text().trimmed().isEmpty()) {
        const std::u32string line = LineText();
        // Checked before a FromLine is made of the text. It is held by a shared pointer to const,
        // so copies of the query share one line and none can alter it.
        if (analysis::FromLine::ProblemOf(line) == analysis::FromLine::Problem::None)
            query.fromLine = std::make_shared<const analysis::FromLine>(line);
        else
            query.surname = 0;  // a line that cannot be taken: no names, and LineProblem says why
    }
    query.withSource = withSource->isChecked();
    query.noUnfit = noUnfit->isChecked();
    query.notPopular = notPopular->isChecked();
    query.sex = kSexes[sex->currentIndex()];
    query.excluded = CharactersOf(excluded->text());
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        // Choice 0, 不限, leaves the grid's element unset. Choice 1 is the first element, number 0.
        if (const int choice = elements[grid]->currentIndex(); choice > 0)
            query.filter.elements[grid] = static_cast<analysis::Element>(choice - 1);
        query.filter.lucky[grid] = lucky[grid]->isChecked();
    }
    query.filter.sanCai = kSanCaiWanted[sanCai->currentIndex()];
    query.filter.firstStrokes = CountsOf(firstStrokes->text());
    if (!query.single) query.filter.secondStrokes = CountsOf(secondStrokes->text());
    query.tones = kToneRules[tones->currentIndex()];
    query.noUnfortunateWords = noPuns->isChecked();
    query.excludedSounds = CharactersOf(excludedSounds->text());
    return query;
}


std::u32string QueryForm::LineText() const {
    // The trimmed text is kept in a variable because the view below points into it and has to stay
    // valid during the call.
    const QString text = fromLine->text().trimmed();
    return analysis::KangXiFromInput(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                                         static_cast<std::size_t>(text.size())));
}

QString QueryForm::SurnameNote(const analysis::CandidateQuery &query) {
    // Nothing to say of a surname of one character, or of a pair that the table of compound
    // surnames holds.
    if (!query.surname2 || analysis::CompoundSurnameOf(query.surname, query.surname2)) return {};
    return QString("姓氏「%1」不在複姓表中，照所填的二字作複姓").arg(QString::fromUcs4(&query.surname, 1) +
                                                                   QString::fromUcs4(&query.surname2, 1));
}

// Judges the same converted text by the same test as Query does, so there is a message here
// exactly when Query drops the surname because of the line. An empty line is no problem: it is
// simply not used.
QString QueryForm::LineProblem() const {
    if (fromLine->text().trimmed().isEmpty()) return {};
    switch (analysis::FromLine::ProblemOf(LineText())) {
        case analysis::FromLine::Problem::NoHan: return "「取自詩句」沒有漢字：請輸入一句詩文，如「蒹葭蒼蒼，白露為霜」";
        case analysis::FromLine::Problem::TooLong:
            return QString("「取自詩句」太長：最多 %1 字").arg(analysis::FromLine::kMostCharacters);
        case analysis::FromLine::Problem::None: break;
    }
    return {};
}

// Tells only of typed characters. ListPosition sorts the position's list under this query's
// conditions, and each unfit character typed is then looked up in what it left out and what it
// kept.
QString QueryForm::TypedUnfit(const analysis::CandidateQuery &query) const {
    if (!query.noUnfit) return {};
    QStringList left, kept;
    for (const auto &[edit, listed] : {std::pair(first, &query.first), std::pair(second, &query.second)}) {
        // Query leaves the second list empty for a single given name, though the greyed box may
        // still hold text.
        if (edit == second && query.single) continue;
        const analysis::ListedPosition position = analysis::ListPosition(query, *listed);
        const auto holds = [](const std::vector<char32_t> &characters, char32_t character) {
            return std::find(characters.begin(), characters.end(), character) != characters.end();
        };
        for (const char32_t character : CharactersOf(edit->text())) {
            const analysis::UnfitCharacter *unfit = analysis::UnfitCharacterOf(character);
            if (!unfit) continue;
            // Left out by the search, or kept by it as a generation character; an excluded one is neither.
            QStringList *told = holds(position.unfit, character)        ? &left
                                : holds(position.characters, character) ? &kept
                                                                        : nullptr;
            const QString said = QString("%1（%2）").arg(QString::fromUcs4(&character, 1),
                                                        QString::fromUtf8(analysis::Utf8NameOf(unfit->kind)));
            // A character typed in both positions is told once if both treat it alike. If one
            // position leaves it out and the other keeps it, it appears in both parts of the
            // message.
            if (told && !told->contains(said)) *told << said;
        }
    }
    QStringList said;
    if (!left.isEmpty()) said << "已略去所列的不宜用字 " + left.join("、");
    if (!kept.isEmpty()) said << "不宜用字 " + kept.join("、") + " 為該位置唯一的字，仍保留";
    return said.join("；");
}

// Has to be given the very query that the reason came from: the counts, the element and the
// standard in the messages are read from it. A case that breaks instead of returning ends at the
// general sentence at the bottom.
QString QueryForm::WhyNoNames(const analysis::NoNamesReason &reason, const analysis::CandidateQuery &query) {
    using Kind = analysis::NoNamesReason::Kind;
    using Emptied = analysis::NoNamesReason::Emptied;
    const QString position = reason.position == 1 ? "名字第一字" : "名字第二字";
    const QString grid = GridName(analysis::Index(reason.grid));
    switch (reason.kind) {
        case Kind::NoSurname: return "請先輸入姓氏";
        case Kind::EmptyPosition: {
            // A line's characters list both positions: said of the line.
            const QString listed = reason.line ? "「取自詩句」的字" : position + "所列的字";
            switch (reason.emptied) {
                case Emptied::Nothing:
                    return reason.line ? "「取自詩句」沒有可用的字：請換一句"
                                       : position + "沒有可用的字：請輸入字，或勾選常用字、名字用字";
                case Emptied::Excluded: return listed + "都已排除：清空「排除」才看得到";
                case Emptied::Unfit: return listed + "都是不宜用字：取消「排除不宜用字」才看得到";
                case Emptied::Sex: return listed + "都不適合所選性別：性別選「不限」才看得到";
                case Emptied::Sounds: return listed + "都與「排除讀音」同音：清空「排除讀音」才看得到";
            }
            break;
        }
        case Kind::NoStrokes: {
            QStringList counts;
            for (const int count : reason.position == 1 ? query.filter.firstStrokes : query.filter.secondStrokes)
                counts << QString::number(count);
            // The two templates place the position differently, so the arguments go by number.
            // Position 1 with counts 10 and 12 in Big5 reads 名字第一字所列的字沒有 10、12 畫的（Big5 筆畫）.
            return QString(reason.line ? "「取自詩句」的字沒有 %2 畫的（%3）可作%1" : "%1所列的字沒有 %2 畫的（%3）")
                .arg(position, counts.join("、"), name_columns::StandardText(query.standard));
        }
        case Kind::Element: {
            // The optional is read without a test: this kind of reason presupposes that the query
            // wants an element for that grid.
            const analysis::Element element = *query.filter.elements[analysis::Index(reason.grid)];
            return QString("這些筆畫的名字，%1都不是%2：%1選「不限」才看得到")
                .arg(grid, QString::fromUtf8(analysis::Utf8NameOf(element)));
        }
        case Kind::Lucky: return QString("這些筆畫的名字，%1都不是吉數：取消「%1吉數」才看得到").arg(grid);
        case Kind::SanCai:
            // With a single 三才 to name, the message gives it and its grade, or 無吉凶 where it has
            // none; otherwise it can only say which grade was wanted.
            if (reason.only)
                return QString("這些筆畫的名字三才都是%1，%2：三才選「不限」才看得到")
                    .arg(QString::fromUtf8(analysis::Utf8NameOf(*reason.only)),
                         reason.only->grade ? QString::fromUtf8(analysis::Utf8NameOf(*reason.only->grade)) : "無吉凶");
            return QString("這些筆畫的名字三才都不是%1：三才選「不限」才看得到")
                .arg(query.filter.sanCai == analysis::SanCaiWanted::Good ? "吉" : "吉或半吉");
        case Kind::Tones:
            return QString("這些名字的聲調都不合「%1」：聲調選「不限」才看得到")
                .arg(query.tones == analysis::ToneRule::Alternate ? "平仄相間" : "避免三字同調");
        case Kind::Puns: return "這些名字都有不雅諧音：取消「排除不雅諧音」才看得到";
        case Kind::Popular: return "這些名字都是菜市場名：取消「避開菜市場名」才看得到";
        case Kind::Source: return "這些名字在古典詩文中都沒有出處：取消「只要有出處」才看得到";
        // What the choice took out was all that made names, as characters or, for 性別, pairs too.
        case Kind::TakenOut:
            switch (reason.emptied) {
                case Emptied::Sex:
                    return "留下的字配不成適合所選性別的名字（另一性別的常見名字如「秀英」「子恩」也不列出）：性別選「不限」才看得到";
                case Emptied::Excluded: return "排除了這些字，留下的字配不成名字：清空「排除」才看得到";
                case Emptied::Unfit: return "略去不宜用字後，留下的字配不成名字：取消「排除不宜用字」才看得到";
                case Emptied::Sounds: return "排除了這些讀音，留下的字配不成名字：清空「排除讀音」才看得到";
                // With no choice to blame there is nothing particular to say, and the general
                // sentence is used.
                case Emptied::Nothing: break;
            }
            break;
        case Kind::Line: return "這句詩文的字依序配成的名字都不合其他條件：請換一句，或放寬條件";
        case Kind::Together: break;
    }
    // Reached by Together and by the cases that broke off above, so that a text is returned
    // whatever the reason.
    return "各項條件合起來沒有名字：請放寬五行、吉數、三才或聲調的條件";
}
