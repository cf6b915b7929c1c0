#include "FinderWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <functional>
#include <set>

#include "Controls.h"
#include "Readings.h"
#include "ResultsModel.h"
#include "ResultsView.h"

namespace {

const QString kGridNames[analysis::kGridCount] = {"天格", "地格", "人格", "總格", "外格"};
const QStringList kElementChoices = {"不限", "木", "火", "土", "金", "水"};
// As the choice lists them.
const QStringList kSanCaiChoices = {"不限", "吉", "吉或半吉"};
const QStringList kToneChoices = {"不限", "避免三字同調", "平仄相間"};
constexpr analysis::ToneRule kToneRules[] = {analysis::ToneRule::Any, analysis::ToneRule::AvoidSame,
                                             analysis::ToneRule::Alternate};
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
    State validate(QString &input, int &pos) const override {
        const QString before = Kept(input.left(pos));
        input = before + Kept(input.mid(pos));
        pos = static_cast<int>(before.size());
        return Acceptable;
    }

private:
    static QString Kept(const QString &typed) { return AsAnalysedInKangXi(typed).remove('?'); }
};

// Stroke counts as typed: numbers between commas or spaces (、 and ， too).
const QRegularExpression kCountSeparators("[,，、\\s]+");

std::vector<int> CountsOf(const QString &text) {
    std::vector<int> counts;
    for (const QString &item : text.split(kCountSeparators, Qt::SkipEmptyParts)) counts.push_back(item.toInt());
    return counts;
}

// A box of stroke counts takes only counts that the standard can give, 1 to
// its largest: what it shows is what the search uses.
class StrokeCounts : public QValidator {
public:
    StrokeCounts(std::function<int()> largest, QObject *parent) : QValidator(parent), largest_(std::move(largest)) {}
    State validate(QString &input, int &) const override {
        for (const QString &item : input.split(kCountSeparators, Qt::SkipEmptyParts)) {
            if (!Usable(item, largest_())) return Invalid;
        }
        return Acceptable;
    }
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
    auto *label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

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

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        return query == Qt::ImEnabled ? QVariant(false) : LineEdit::inputMethodQuery(query);
    }
};

}  // namespace

FinderWindow::FinderWindow(QWidget *parent) : TopWindow(parent), model_(new ResultsModel(this)) {
    setWindowTitle("Norvessa 選名");
    setFont(MingFont(15));

    surname = new NameEdit(this, analysis::StrokeStandard::KangXi);
    surname->setAccessibleName("姓氏");
    surname->setFont(KaiFont(24));
    surname->setFixedWidth(40);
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
    firstStrokes = CreateStrokesEdit("名字第一字筆畫");
    secondStrokes = CreateStrokesEdit("名字第二字筆畫");
    firstCommon = new QCheckBox("常用字");
    firstCommon->setAccessibleName("名字第一字常用字");
    secondCommon = new QCheckBox("常用字");
    secondCommon->setAccessibleName("名字第二字常用字");
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        elements[grid] = CreateChoice(kGridNames[grid], kElementChoices);
        lucky[grid] = new QCheckBox("吉數");
        lucky[grid]->setAccessibleName(kGridNames[grid] + "吉數");
        lucky[grid]->setToolTip(QString("只留%1數為吉數的名字（81 數理）").arg(kGridNames[grid]));
    }
    sanCai = CreateChoice("三才", kSanCaiChoices);
    sanCai->setToolTip("三才：天格、地格、人格之五行（天、人、地）");
    standard = CreateChoice("筆畫標準", {"Big5 筆畫", "康熙筆畫"});

    auto *names = new QGroupBox("姓名");
    auto *namesLayout = new QFormLayout(names);
    const auto position = [](QLineEdit *edit, QLineEdit *strokes, QCheckBox *common) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        // No buddy: a screen reader hears the box by its own name, not as 筆畫.
        row->addWidget(new QLabel("筆畫"));
        row->addWidget(strokes);
        row->addWidget(common);
        return row;
    };
    namesLayout->addRow("姓氏", surname);
    namesLayout->addRow(Caption("名字第一字", first), position(first, firstStrokes, firstCommon));
    namesLayout->addRow(Caption("名字第二字", second), position(second, secondStrokes, secondCommon));
    namesLayout->addRow("排除", excluded);
    namesLayout->addRow("排除讀音", excludedSounds);
    auto *sounds = new QHBoxLayout;
    sounds->addWidget(tones, 1);
    sounds->addWidget(noPuns);
    namesLayout->addRow(Caption("聲調", tones), sounds);

    auto *grids = new QGroupBox("五行");
    auto *gridsLayout = new QFormLayout(grids);
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        auto *row = new QHBoxLayout;
        row->addWidget(elements[grid], 1);
        row->addWidget(lucky[grid]);
        gridsLayout->addRow(Caption(kGridNames[grid], elements[grid]), row);
    }
    gridsLayout->addRow("三才", sanCai);
    gridsLayout->addRow("筆畫標準", standard);
    for (QGroupBox *box : {names, grids}) {
        box->setFont(MingFont(16, true));
        SetColour(box, QPalette::WindowText, clNavy);
        for (QWidget *child : box->findChildren<QWidget *>()) child->setFont(MingFont(15));
    }
    surname->setFont(KaiFont(24));

    results = new ResultsView;
    results->setAccessibleName("結果");
    results->setModel(model_);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->verticalHeader()->hide();
    results->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    results->verticalHeader()->setDefaultSectionSize(QFontMetrics(MingFont(15)).height() + 6);
    // The counts and 吉數 are narrow; the name, the grids and 三才 share the rest.
    results->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const int narrow = QFontMetrics(MingFont(15)).horizontalAdvance("名一") + 18;
    for (const int column : {1, 2, 3, 10}) {
        results->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        results->horizontalHeader()->resizeSection(column, narrow);
    }
    // The sounds as wide as their longest usual texts.
    const QFontMetrics metrics(MingFont(15));
    for (const auto &[column, widest] : {std::pair(11, "ㄓㄨㄤˋ* ㄒㄧㄠˇ ㄩㄥˇ*"), std::pair(12, "2-4-2 平仄平"), std::pair(13, "肚子疼")}) {
        results->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        results->horizontalHeader()->resizeSection(column, metrics.horizontalAdvance(widest) + 18);
    }
    results->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // the search's own order first
    results->setSortingEnabled(true);
    results->setFont(MingFont(15));
    SetColour(results, QPalette::Text, clMaroon);
    SetColour(results, QPalette::Base, palette().color(QPalette::ToolTipBase));
    connect(results, &ResultsView::CopyRequested, this, &FinderWindow::CopySelection);
    connect(results, &ResultsView::OpenRequested, this, &FinderWindow::Open);

    status = new QLabel;
    SetColour(status, QPalette::WindowText, clNavy);
    exportButton = new PushButton("匯出…");
    exportButton->setAutoDefault(false);
    auto *bar = new QFrame;
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetColour(bar, QPalette::Window, clNavy);
    SetColour(bar, QPalette::WindowText, Qt::white);
    bar->setAutoFillBackground(true);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->addWidget(status, 1);
    barLayout->addWidget(exportButton);
    SetColour(status, QPalette::WindowText, Qt::white);
    connect(exportButton, &QPushButton::clicked, this, &FinderWindow::Export);

    auto *top = new QHBoxLayout;
    top->addWidget(names, 3);
    top->addWidget(grids, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(results, 1);
    layout->addWidget(bar);
    resize(1180, 760);

    // The results follow every change of a control.
    for (QLineEdit *edit :
         {static_cast<QLineEdit *>(surname), first, firstStrokes, second, secondStrokes, excluded, excludedSounds})
        connect(edit, &QLineEdit::textChanged, this, &FinderWindow::Search);
    for (QCheckBox *box : {firstCommon, secondCommon, noPuns})
        connect(box, &QCheckBox::toggled, this, &FinderWindow::Search);
    connect(tones, &QComboBox::currentIndexChanged, this, &FinderWindow::Search);
    for (QCheckBox *box : lucky) connect(box, &QCheckBox::toggled, this, &FinderWindow::Search);
    for (QComboBox *choice : elements) connect(choice, &QComboBox::currentIndexChanged, this, &FinderWindow::Search);
    connect(sanCai, &QComboBox::currentIndexChanged, this, &FinderWindow::Search);
    connect(standard, &QComboBox::currentIndexChanged, this, &FinderWindow::FitStrokesToStandard);
    connect(standard, &QComboBox::currentIndexChanged, this, &FinderWindow::Search);
    connect(&watcher_, &QFutureWatcher<Found>::finished, this, [this] { Show(watcher_.result()); });
    Search();
}

FinderWindow::~FinderWindow() {
    if (cancelled_) *cancelled_ = true;
    watcher_.waitForFinished();
}

QLineEdit *FinderWindow::CreateListEdit(const QString &accessibleName) {
    auto *edit = new LineEdit;
    edit->setAccessibleName(accessibleName);
    edit->setValidator(new CharacterList(edit));
    return edit;
}

QLineEdit *FinderWindow::CreateStrokesEdit(const QString &accessibleName) {
    auto *edit = new CountsEdit;
    edit->setAccessibleName(accessibleName);
    edit->setPlaceholderText("不限");
    edit->setToolTip("筆畫數，如 10 或 12,13；空白為不限");
    edit->setFixedWidth(72);
    edit->setValidator(new StrokeCounts([this] { return analysis::MaxStrokes(kStandards[standard->currentIndex()]); }, edit));
    return edit;
}

void FinderWindow::FitStrokesToStandard() {
    const int largest = analysis::MaxStrokes(kStandards[standard->currentIndex()]);
    for (QLineEdit *edit : {firstStrokes, secondStrokes}) {
        QStringList kept;
        for (const QString &item : edit->text().split(kCountSeparators, Qt::SkipEmptyParts)) {
            if (StrokeCounts::Usable(item, largest)) kept << item;
        }
        if (kept.join(',') != edit->text()) edit->setText(kept.join(','));
    }
}

QComboBox *FinderWindow::CreateChoice(const QString &accessibleName, const QStringList &items) {
    auto *choice = new QComboBox;
    choice->setAccessibleName(accessibleName);
    choice->addItems(items);
    return choice;
}

analysis::CandidateQuery FinderWindow::Query() const {
    analysis::CandidateQuery query;
    query.standard = kStandards[standard->currentIndex()];
    query.surname = surname->Character();
    // A position's list: its typed characters, then, ticked, the frequently used block.
    const auto position = [&](const QLineEdit *edit, const QCheckBox *common) {
        std::vector<char32_t> listed;
        for (const char32_t character : CharactersOf(edit->text())) {
            if (analysis::CountStrokes(character, query.standard).strokes > 0) listed.push_back(character);
        }
        if (common->isChecked()) {
            const std::vector<char32_t> &block = analysis::FrequentlyUsedCharacters();
            listed.insert(listed.end(), block.begin(), block.end());
        }
        return listed;
    };
    query.first = position(first, firstCommon);
    query.second = position(second, secondCommon);
    query.excluded = CharactersOf(excluded->text());
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        if (const int choice = elements[grid]->currentIndex(); choice > 0)
            query.filter.elements[grid] = static_cast<analysis::Element>(choice - 1);
        query.filter.lucky[grid] = lucky[grid]->isChecked();
    }
    query.filter.sanCai = kSanCaiWanted[sanCai->currentIndex()];
    query.filter.firstStrokes = CountsOf(firstStrokes->text());
    query.filter.secondStrokes = CountsOf(secondStrokes->text());
    query.tones = kToneRules[tones->currentIndex()];
    query.noUnfortunateWords = noPuns->isChecked();
    query.excludedSounds = CharactersOf(excludedSounds->text());
    if (query.surname == 0 || analysis::CountStrokes(query.surname, query.standard).strokes == 0) {
        query.first.clear();  // no surname to count: no names
    }
    return query;
}

// Off the interface thread; a newer search cancels the one before it, whose
// results are never shown.
void FinderWindow::Search() {
    if (cancelled_) *cancelled_ = true;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    status->setText("搜尋中…");
    const int generation = ++generation_;
    const std::shared_ptr<std::atomic<bool>> cancelled = cancelled_;
    watcher_.setFuture(QtConcurrent::run([query = Query(), cancelled, generation] {
        QElapsedTimer timer;
        timer.start();
        Found found;
        // Loaded once, off the interface thread, before the first row shows:
        // a window with no surname yet, as at its start, shows none.
        if (query.surname) analysis::Readings::Shared();
        found.candidates = std::make_shared<analysis::Candidates>(query, cancelled.get());
        found.milliseconds = timer.elapsed();
        found.generation = generation;
        return found;
    }));
}

void FinderWindow::Show(const Found &found) {
    if (found.generation != generation_) return;
    shown_ = found.generation;
    model_->SetCandidates(found.candidates);
    status->setText(QString("符合的名字：%1 個（搜尋 %2 毫秒）")
                        .arg(QLocale(QLocale::Chinese, QLocale::Taiwan).toString(qulonglong(found.candidates->Size())))
                        .arg(found.milliseconds));
    // The count line cannot take the focus: the table tells it when it does.
    results->setAccessibleDescription(status->text());
    emit SearchFinished();
}

void FinderWindow::Open(int row) { emit OpenRequested(model_->Name(row), kStandards[standard->currentIndex()]); }

void FinderWindow::CopySelection() {
    std::set<int> rows;
    for (const QItemSelectionRange &range : results->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    }
    if (rows.empty()) return;
    const QByteArray text = model_->Text(QList<int>(rows.begin(), rows.end()), '\t');
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

void FinderWindow::Export() {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        this, "匯出", "names.tsv", "以 Tab 分隔 (*.tsv);;以逗號分隔 (*.csv)", &filter);
    if (!path.isEmpty()) ExportTo(path);
}

bool FinderWindow::ExportTo(const QString &path) {
    const char separator = path.endsWith(".csv", Qt::CaseInsensitive) ? ',' : '\t';
    // Written whole or not at all: a failed write leaves no half file behind.
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && model_->WriteAll(file, separator) && file.commit();
    if (!saved) {
        file.cancelWriting();
        QMessageBox::warning(this, windowTitle(), QString("無法匯出到 %1：%2").arg(path, file.errorString()));
    }
    return saved;
}
