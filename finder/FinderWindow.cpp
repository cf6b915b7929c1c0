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
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QShortcut>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QSaveFile>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <functional>
#include <set>

#include "Controls.h"
#include "Readings.h"
#include "NameColumns.h"
#include "NamesView.h"
#include "ResultsModel.h"
#include "Shortlist.h"
#include "ShortlistPage.h"

namespace {

// A grid's name as the name's fields head it.
QString GridName(std::size_t grid) {
    return QString::fromUtf8(analysis::InfoOf(analysis::GridField(static_cast<analysis::GridKind>(grid))).heading);
}
// 不限, then the elements in their order.
QStringList ElementChoices() {
    QStringList choices = {"不限"};
    for (std::size_t element = 0; element < analysis::kElementCount; ++element)
        choices << QString::fromUtf8(analysis::Utf8NameOf(static_cast<analysis::Element>(element)));
    return choices;
}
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

FinderWindow::FinderWindow(QWidget *parent)
    : TopWindow(parent),
      shortlist_(new Shortlist(Shortlist::DefaultPath(), this)),
      model_(new ResultsModel(shortlist_, this)) {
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
        elements[grid] = CreateChoice(GridName(grid), ElementChoices());
        lucky[grid] = new QCheckBox("吉數");
        lucky[grid]->setAccessibleName(GridName(grid) + "吉數");
        lucky[grid]->setToolTip(QString("只留%1數為吉數的名字（81 數理）").arg(GridName(grid)));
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
        gridsLayout->addRow(Caption(GridName(grid), elements[grid]), row);
    }
    gridsLayout->addRow("三才", sanCai);
    gridsLayout->addRow("筆畫標準", standard);
    for (QGroupBox *box : {names, grids}) {
        box->setFont(MingFont(16, true));
        SetColour(box, QPalette::WindowText, clNavy);
        for (QWidget *child : box->findChildren<QWidget *>()) child->setFont(MingFont(15));
    }
    surname->setFont(KaiFont(24));

    results = new NamesView;
    results->setAccessibleName("結果");
    results->setModel(model_);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->verticalHeader()->hide();
    results->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    results->verticalHeader()->setDefaultSectionSize(QFontMetrics(MingFont(15)).height() + 6);
    // The star as narrow as a count; each column with a widest text (the
    // counts, 吉數, the sounds) as wide as it; the name, the grids and 三才 share the rest.
    results->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const QFontMetrics metrics(MingFont(15));
    const auto fixed = [&](int column, std::string_view widest) {
        results->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        results->horizontalHeader()->resizeSection(column, metrics.horizontalAdvance(QString::fromUtf8(widest)) + 18);
    };
    fixed(ResultsModel::kMarkColumn, analysis::InfoOf(analysis::Field::SurnameStrokes).widest);
    for (int column = 0; column < name_columns::Count(); ++column) {
        if (const std::string_view widest = analysis::InfoOf(name_columns::FieldOf(column)).widest; !widest.empty())
            fixed(column + 1, widest);
    }
    results->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // the search's own order first
    results->setSortingEnabled(true);
    results->setFont(MingFont(15));
    SetColour(results, QPalette::Text, clMaroon);
    SetColour(results, QPalette::Base, palette().color(QPalette::ToolTipBase));
    connect(results, &NamesView::CopyRequested, this, &FinderWindow::CopySelection);
    connect(results, &NamesView::OpenRequested, this, &FinderWindow::Open);
    connect(results, &NamesView::MarkRequested, this, &FinderWindow::ToggleMark);
    connect(results, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == ResultsModel::kMarkColumn) ToggleMark(index.row());
    });

    tabs = new QTabWidget;
    tabs->addTab(results, "搜尋結果");
    tabs->addTab(CreateShortlistPage(), "候選名單");
    tabs->setTabToolTip(1, "在搜尋結果按 ☆（或空白鍵、Ctrl+D）加入的名字；Ctrl+PgDown、Ctrl+PgUp 切換");
    // Ctrl+PgDown and Ctrl+PgUp turn the page from anywhere, the table's own keys aside, and go into its table.
    for (const auto &[keys, step] : {std::pair(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1),
                                     std::pair(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step = step] {
            tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
            (tabs->currentIndex() == 0 ? results : shortlistView)->setFocus(Qt::ShortcutFocusReason);
        });
    }
    const auto countShortlist = [this] { tabs->setTabText(1, QString("候選名單（%1）").arg(shortlist_->rowCount())); };
    connect(shortlist_, &Shortlist::Changed, this, countShortlist);

    status = new QLabel;
    SetColour(status, QPalette::WindowText, clNavy);
    exportButton = new PushButton("匯出…");
    exportButton->setAccessibleName("匯出…");
    exportButton->setToolTip("把搜尋結果存成以 Tab 或逗號分隔的檔案");
    exportButton->setAutoDefault(false);
    exportProgress = new QProgressBar;
    exportProgress->setAccessibleName("匯出進度");
    exportProgress->setMaximumWidth(240);
    exportProgress->hide();
    cancelExportButton = new PushButton("取消匯出");
    cancelExportButton->setAutoDefault(false);
    cancelExportButton->hide();
    auto *bar = new QFrame;
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetColour(bar, QPalette::Window, clNavy);
    SetColour(bar, QPalette::WindowText, Qt::white);
    bar->setAutoFillBackground(true);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->addWidget(status, 1);
    notice = new Notice;
    notice->hide();
    barLayout->addWidget(notice);
    barLayout->addWidget(exportProgress);
    barLayout->addWidget(cancelExportButton);
    barLayout->addWidget(exportButton);
    SetColour(status, QPalette::WindowText, Qt::white);
    SetColour(notice, QPalette::WindowText, Qt::white);
    connect(exportButton, &QPushButton::clicked, this, &FinderWindow::Export);
    connect(cancelExportButton, &QPushButton::clicked, this, &FinderWindow::CancelExport);
    connect(&exportWatcher_, &QFutureWatcher<Exported>::finished, this, [this] { ShowExported(exportWatcher_.result()); });
    // The bar follows the rows written, a few times a second.
    auto *progressTimer = new QTimer(this);
    progressTimer->setInterval(100);
    connect(progressTimer, &QTimer::timeout, this, [this] {
        if (exported_) exportProgress->setValue(static_cast<int>(std::min<std::size_t>(*exported_, INT_MAX)));
    });
    connect(&exportWatcher_, &QFutureWatcher<Exported>::started, progressTimer, qOverload<>(&QTimer::start));
    connect(&exportWatcher_, &QFutureWatcher<Exported>::finished, progressTimer, &QTimer::stop);

    auto *top = new QHBoxLayout;
    top->addWidget(names, 3);
    top->addWidget(grids, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addWidget(bar);
    // Room for every column where the screen has it; a smaller screen gets what it has.
    resize(QSize(1180, 760).boundedTo(screen()->availableGeometry().size()));

    // A list that cannot be read, or saved, is told once the window shows.
    connect(shortlist_, &Shortlist::SetAside, this, [this](const QString &path, const QString &aside, const QString &why) {
        Warn(aside.isEmpty()
                 ? QString("無法讀取候選名單 %1：%2。\n它也無法移到一旁，所以不會被覆寫；這次的候選名單不會儲存。").arg(path, why)
                 : QString("無法讀取候選名單 %1：%2。\n原檔已保留為 %3，另起新的候選名單。").arg(path, why, aside));
    }, Qt::QueuedConnection);
    connect(shortlist_, &Shortlist::SaveFailed, this, [this](const QString &why) {
        Warn(QString("無法儲存候選名單 %1：%2。\n名單仍在視窗中，下次變更時會再儲存。").arg(shortlist_->Path(), why));
    }, Qt::QueuedConnection);
    shortlist_->Load();
    countShortlist();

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
    if (exportCancelled_) *exportCancelled_ = true;
    watcher_.waitForFinished();
    exportWatcher_.waitForFinished();
}

QWidget *FinderWindow::CreateShortlistPage() {
    shortlistView = new NamesView;
    shortlistView->setAccessibleName("候選名單");
    shortlistView->setModel(shortlist_);
    shortlistView->SetNoteColumn(Shortlist::kNoteColumn);
    shortlistView->setSelectionBehavior(QAbstractItemView::SelectRows);
    shortlistView->setSelectionMode(QAbstractItemView::SingleSelection);
    shortlistView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    shortlistView->setDragEnabled(true);
    shortlistView->setDragDropMode(QAbstractItemView::InternalMove);
    shortlistView->setDropIndicatorShown(true);
    shortlistView->verticalHeader()->hide();
    shortlistView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    shortlistView->verticalHeader()->setDefaultSectionSize(QFontMetrics(KaiFont(20)).height() + 6);
    shortlistView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    shortlistView->horizontalHeader()->setSectionResizeMode(Shortlist::kNoteColumn, QHeaderView::Stretch);
    shortlistView->setFont(MingFont(15));
    SetColour(shortlistView, QPalette::Text, clMaroon);
    SetColour(shortlistView, QPalette::Base, palette().color(QPalette::ToolTipBase));
    const QString keys = "Enter 或按兩下：開啟名字；F2 或在附註按兩下：寫附註；Alt+↑ Alt+↓ 或拖曳：調整順序；Delete：移除";
    shortlistView->setAccessibleDescription(keys);
    connect(shortlistView, &NamesView::OpenRequested, this, [this](int row) {
        const ShortlistEntry &entry = shortlist_->Entries()[row];
        emit OpenRequested(entry.name, entry.standard);
    });
    // The list read or changed anew, the current name stays current.
    auto kept = std::make_shared<std::pair<ShortlistEntry, int>>();
    connect(shortlist_, &QAbstractItemModel::modelAboutToBeReset, this, [this, kept] {
        const QModelIndex current = shortlistView->currentIndex();
        *kept = {current.isValid() ? shortlist_->Entries()[current.row()] : ShortlistEntry{}, std::max(0, current.column())};
    });
    connect(shortlist_, &QAbstractItemModel::modelReset, this, [this, kept] {
        if (const int row = shortlist_->IndexOf(kept->first.name, kept->first.standard); row >= 0)
            shortlistView->setCurrentIndex(shortlist_->index(row, kept->second));
    });
    connect(shortlistView, &NamesView::MoveRequested, this, &FinderWindow::MoveEntry);
    connect(shortlistView, &NamesView::RemoveRequested, this, &FinderWindow::RemoveEntry);

    const auto button = [this](const QString &text, const QString &accessibleName, const std::function<void()> &act) {
        auto *pushButton = new PushButton(text);
        pushButton->setAccessibleName(accessibleName);
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, act);
        return pushButton;
    };
    const auto current = [this] { return shortlistView->currentIndex().isValid() ? shortlistView->currentIndex().row() : -1; };
    moveUpButton = button("上移", "上移", [this, current] { MoveEntry(current(), current() - 1); });
    moveDownButton = button("下移", "下移", [this, current] { MoveEntry(current(), current() + 1); });
    removeButton = button("移除", "移除", [this, current] { RemoveEntry(current()); });
    importButton = button("匯入…", "匯入候選名單", [this] { ImportShortlist(); });
    exportShortlistButton = button("匯出…", "匯出候選名單", [this] { ExportShortlist(); });
    printButton = button("列印…", "列印…", [this] { PrintShortlist(); });
    pdfButton = button("另存 PDF…", "另存 PDF…", [this] { SaveShortlistPdf(); });

    auto *page = new QWidget;
    auto *buttons = new QHBoxLayout;
    for (PushButton *pushButton : {moveUpButton, moveDownButton, removeButton}) buttons->addWidget(pushButton);
    buttons->addStretch(1);
    for (PushButton *pushButton : {importButton, exportShortlistButton, printButton, pdfButton}) buttons->addWidget(pushButton);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shortlistView, 1);
    layout->addLayout(buttons);
    return page;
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
    notice->hide();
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

// In the standard of the results it was found in, whatever the choice says now.
void FinderWindow::Open(int row) {
    if (const auto candidates = model_->Results()) emit OpenRequested(model_->Name(row), candidates->Standard());
}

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
    const std::shared_ptr<const analysis::Candidates> candidates = model_->Results();
    const std::shared_ptr<const analysis::CandidateOrder> order = model_->Order();
    if (Exporting() || !candidates) return false;
    const char separator = path.endsWith(".csv", Qt::CaseInsensitive) ? ',' : '\t';
    exportCancelled_ = std::make_shared<std::atomic<bool>>(false);
    exported_ = std::make_shared<std::atomic<std::size_t>>(0);
    exportProgress->setRange(0, model_->rowCount());
    exportProgress->setValue(0);
    exportProgress->show();
    cancelExportButton->show();
    exportButton->setEnabled(false);
    // The rows go out in the order they are shown when it starts, whatever is sorted meanwhile.
    exportWatcher_.setFuture(QtConcurrent::run([path, separator, candidates, order, cancelled = exportCancelled_, rows = exported_] {
        Exported exported{false, path, {}};
        // Written whole or not at all: a failed or cancelled write leaves no file behind.
        QSaveFile file(path);
        exported.saved = file.open(QIODevice::WriteOnly) &&
                         WriteRows(*candidates, *order, file, separator, *cancelled,
                                   [&rows](std::size_t written) { *rows = written; }) &&
                         file.commit();
        if (!exported.saved) {
            if (!*cancelled) exported.why = file.errorString();
            file.cancelWriting();
        }
        return exported;
    }));
    return true;
}

void FinderWindow::CancelExport() {
    if (exportCancelled_) *exportCancelled_ = true;
}

void FinderWindow::ShowExported(const Exported &exported) {
    exportProgress->hide();
    cancelExportButton->hide();
    exportButton->setEnabled(true);
    if (!exported.saved && !exported.why.isEmpty()) Warn(QString("無法匯出到 %1：%2").arg(exported.path, exported.why));
    emit ExportFinished(exported.saved);
}

void FinderWindow::Warn(const QString &text) { QMessageBox::warning(this, windowTitle(), text); }

void FinderWindow::ToggleMark(int row) {
    const auto candidates = model_->Results();
    if (!candidates || row < 0 || row >= model_->rowCount()) return;
    const QString name = model_->Name(row);
    shortlist_->Toggle(name, candidates->Standard());
    notice->Tell(shortlist_->IndexOf(name, candidates->Standard()) >= 0 ? name + " 已列入候選名單" : name + " 已移出候選名單");
}

void FinderWindow::MoveEntry(int row, int to) {
    const int column = std::max(0, shortlistView->currentIndex().column());
    if (!shortlist_->Move(row, to)) return;
    shortlistView->setCurrentIndex(shortlist_->index(to, column));
    notice->Tell(QString("%1 移到第 %2 個").arg(shortlist_->Entries()[to].name).arg(to + 1));
}

void FinderWindow::RemoveEntry(int row) {
    const int column = std::max(0, shortlistView->currentIndex().column());
    const QString name = shortlist_->Entries().value(row).name;
    if (!shortlist_->Remove(row)) return;
    notice->Tell(name + " 已移出候選名單");
    if (shortlist_->rowCount() > 0)
        shortlistView->setCurrentIndex(shortlist_->index(std::min(row, shortlist_->rowCount() - 1), column));
}

void FinderWindow::ImportShortlist() {
    const QString path = QFileDialog::getOpenFileName(this, "匯入候選名單", {}, "候選名單 (*.json)");
    if (!path.isEmpty()) ImportShortlistFrom(path);
}

void FinderWindow::ImportShortlistFrom(const QString &path) {
    QString why;
    if (const std::optional<int> added = shortlist_->Import(path, &why))
        QMessageBox::information(this, windowTitle(), QString("已從 %1 加入 %2 個名字。").arg(path).arg(*added));
    else if (!why.isEmpty())
        Warn(QString("無法匯入 %1：%2").arg(path, why));
}

void FinderWindow::ExportShortlist() {
    const QString path = QFileDialog::getSaveFileName(this, "匯出候選名單", "shortlist.json", "候選名單 (*.json)");
    if (!path.isEmpty()) ExportShortlistTo(path);
}

void FinderWindow::ExportShortlistTo(const QString &path) {
    if (QString why; !shortlist_->Export(path, &why)) Warn(QString("無法匯出到 %1：%2").arg(path, why));
}

void FinderWindow::PrintShortlist() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ShortlistPage::Layout());
    printer.setDocName(ShortlistPage(shortlist_->Entries(), QDate::currentDate()).Title());
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle("列印候選名單");
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *device) {
        ShortlistPage(shortlist_->Entries(), QDate::currentDate()).Print(*device);
    });
    preview.exec();
}

void FinderWindow::SaveShortlistPdf() {
    const QString path = QFileDialog::getSaveFileName(this, "另存 PDF", "候選名字.pdf", "PDF (*.pdf)");
    if (!path.isEmpty()) SaveShortlistPdfTo(path);
}

bool FinderWindow::SaveShortlistPdfTo(const QString &path) {
    QString why;
    const bool saved = ShortlistPage(shortlist_->Entries(), QDate::currentDate()).SavePdf(path, &why);
    if (!saved) Warn(QString("無法存到 %1：%2").arg(path, why));
    return saved;
}
