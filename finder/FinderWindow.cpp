#include "FinderWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <utility>

#include "Controls.h"
#include "ExportJob.h"
#include "FileDialogs.h"
#include "FinderSettings.h"
#include "NameColumns.h"
#include "NamesView.h"
#include "QueryForm.h"
#include "ResultsModel.h"
#include "SearchRunner.h"
#include "Shortlist.h"
#include "ShortlistTab.h"

FinderWindow::FinderWindow(QWidget *parent)
    : TopWindow(parent),
      shortlist_(new Shortlist(Shortlist::DefaultPath(), this)),
      model_(new ResultsModel(shortlist_, this)),
      search_(new SearchRunner(this)),
      export_(new ExportJob(this)) {
    setWindowTitle("Norvessa 選名");
    setFont(MingFont(15));

    form_ = new QueryForm(this);
    static_cast<QueryControls &>(*this) = *form_;
    CreateResults();
    notice = new Notice;
    shortlistTab_ = new ShortlistTab(shortlist_, notice);
    static_cast<ShortlistControls &>(*this) = *shortlistTab_;
    connect(shortlistTab_, &ShortlistTab::OpenRequested, this, &FinderWindow::OpenRequested);
    CreateTabs();

    // 檢視 beside the tabs, over the tables it changes, so that the window grows no taller.
    tabs->setCornerWidget(CreateMenus(), Qt::TopRightCorner);
    SetRomanization(analysis::RomanizationSystem::Pinyin);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addWidget(tabs, 1);
    layout->addWidget(CreateFoot());
    // Room for every column where the screen has it; a smaller screen gets what it has.
    resize(QSize(1180, 760).boundedTo(screen()->availableGeometry().size()));

    TellShortlistTroubles();
    shortlist_->StartLoading();
    CountShortlist();

    // The results follow every change of the form.
    connect(form_, &QueryForm::Changed, this, &FinderWindow::Search);
    connect(search_, &SearchRunner::Finished, this, &FinderWindow::Show);
    // Another naming of the grids heads the columns of both tables anew.
    connect(form_, &QueryForm::NamingChanged, this, [this] {
        for (QAbstractItemModel *model : std::initializer_list<QAbstractItemModel *>{model_, shortlist_})
            emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    });
    // 重設: the columns too as on a first run, in 推薦's order.
    firstColumns_ = results->horizontalHeader()->saveState();
    connect(form_, &QueryForm::ResetRequested, this, [this] { results->horizontalHeader()->restoreState(firstColumns_); });
    Search();
}

namespace {

// The results' columns by their fields' keys, which the settings keep their widths and the sort by.
QStringList ColumnKeys() {
    QStringList keys;
    for (int column = 0; column < name_columns::ResultsColumns().Count(); ++column)
        keys << name_columns::ResultsColumns().Key(column);
    return keys;
}

// The window's groups of the settings; the file dialogs keep theirs beside them.
const QStringList kWindowGroups = {"form", "widths", "results", "window", "view"};
// Wider than any column is made by hand.
constexpr int kWidestColumn = 4000;

// A whole number of the file's, where it is one within the bounds.
std::optional<int> Number(const QString &text, int least, int most) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < least || number > most) return std::nullopt;
    return number;
}

// A Wayland client cannot place its window: the compositor does.
bool PlacesItself() { return !QGuiApplication::platformName().startsWith("wayland"); }

}  // namespace

void FinderWindow::KeepBetweenRuns() {
    const finder_settings::Kept kept = finder_settings::Read();
    RestoreColumns(kept.values);
    RestoreWindow(kept.values);
    QVariantMap state;
    for (auto it = kept.values.lowerBound("form/"); it != kept.values.cend() && it.key().startsWith("form/"); ++it)
        state[it.key().mid(5)] = it.value();
    if (!state.isEmpty()) form_->SetState(state);
    // A system of no key known, or none, is 漢語拼音.
    SetRomanization(analysis::RomanizationSystemOf(kept.values.value("view/romanization").toStdString())
                        .value_or(analysis::RomanizationSystem::Pinyin));
    if (!kept.trouble.isEmpty()) TellSettingsTrouble(kept.trouble);
    if (kept.older && kept.writable) Keep();  // an older finder's file, in the new format from now on

    // Many changes in a row (keys typed, a column dragged) are written once.
    keepTimer_ = new QTimer(this);
    keepTimer_->setSingleShot(true);
    keepTimer_->setInterval(500);
    connect(keepTimer_, &QTimer::timeout, this, &FinderWindow::Keep);
    const auto keepSoon = [this] { keepTimer_->start(); };
    connect(form_, &QueryForm::Changed, this, keepSoon);
    connect(results->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, keepSoon);
    connect(results->horizontalHeader(), &QHeaderView::sectionResized, this, keepSoon);
}

// Each column's width and the sort, by the columns' keys.
void FinderWindow::RestoreColumns(const finder_settings::Values &values) {
    QHeaderView *header = results->horizontalHeader();
    const QStringList keys = ColumnKeys();
    for (int column = 0; column < keys.size(); ++column) {
        if (const auto width = Number(values.value("widths/" + keys[column]), header->minimumSectionSize(), kWidestColumn))
            header->resizeSection(column, *width);
    }
    const int sorted = int(keys.indexOf(values.value("results/sort")));
    const QString order = values.value("results/order");
    if (sorted >= 0 && (order == "ascending" || order == "descending"))
        header->setSortIndicator(sorted, order == "ascending" ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The size no smaller than the window can be nor larger than the screens;
// the place where it is on a screen.
void FinderWindow::RestoreWindow(const finder_settings::Values &values) {
    const QRect screens = screen()->availableVirtualGeometry();
    const QSize least = minimumSizeHint();
    const auto width = Number(values.value("window/width"), least.width(), screens.width());
    const auto height = Number(values.value("window/height"), least.height(), screens.height());
    resize(width.value_or(this->width()), height.value_or(this->height()));
    const auto x = Number(values.value("window/x"), INT_MIN, INT_MAX);
    const auto y = Number(values.value("window/y"), INT_MIN, INT_MAX);
    if (PlacesItself() && x && y && QGuiApplication::screenAt(QPoint(*x, *y))) move(*x, *y);
    if (values.value("window/maximized") == "true") setWindowState(windowState() | Qt::WindowMaximized);
}

finder_settings::Values FinderWindow::KeptValues() const {
    finder_settings::Values values;
    const QVariantMap state = form_->State();
    for (auto it = state.cbegin(); it != state.cend(); ++it) values["form/" + it.key()] = it.value().toString();
    const QHeaderView *header = results->horizontalHeader();
    const QStringList keys = ColumnKeys();
    for (int column = 0; column < keys.size(); ++column)
        values["widths/" + keys[column]] = QString::number(header->sectionSize(column));
    if (const int sorted = header->sortIndicatorSection(); sorted >= 0 && sorted < keys.size()) {
        values["results/sort"] = keys[sorted];
        values["results/order"] = header->sortIndicatorOrder() == Qt::AscendingOrder ? "ascending" : "descending";
    }
    // Maximized, the size and place it comes back to; a place only once the
    // window has one, shown or placed.
    const bool maximized = isMaximized() || isFullScreen();
    const QRect normal = maximized ? normalGeometry() : QRect(pos(), size());
    if (normal.isValid()) {
        values["window/width"] = QString::number(normal.width());
        values["window/height"] = QString::number(normal.height());
    }
    if (PlacesItself() && normal.isValid() && (windowHandle() || testAttribute(Qt::WA_Moved))) {
        values["window/x"] = QString::number(normal.x());
        values["window/y"] = QString::number(normal.y());
    }
    values["window/maximized"] = isMaximized() ? "true" : "false";
    values["view/romanization"] = QString::fromUtf8(analysis::KeyOf(name_columns::Romanization()).data());
    return values;
}

void FinderWindow::Keep() const { finder_settings::Write(kWindowGroups, KeptValues()); }

// Told in the foot, once the search that the settings started has shown its
// count: a search hides the notice as it starts.
void FinderWindow::TellSettingsTrouble(const QString &text) {
    if (!Searching()) return notice->Tell(text);
    connect(this, &FinderWindow::SearchFinished, notice, [this, text] { notice->Tell(text); }, Qt::SingleShotConnection);
}

// The table of results: marked, opened and copied by keys and clicks, sorted by its header.
void FinderWindow::CreateResults() {
    results = new NamesView;
    results->setAccessibleName("結果");
    results->setModel(model_);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->verticalHeader()->hide();
    results->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    results->verticalHeader()->setDefaultSectionSize(QFontMetrics(MingFont(15)).height() + 6);
    // Each column as wide as its widest text, the star as a count, and
    // widened by hand where a text is wider still; a screen too narrow for
    // them all scrolls, rather than cut every name short.
    const QFontMetrics metrics(MingFont(15));
    QHeaderView *header = results->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    const name_columns::ColumnMap &columns = name_columns::ResultsColumns();
    for (int column = 0; column < columns.Count(); ++column) {
        const std::string_view widest = columns.Widest(column);
        header->resizeSection(column, metrics.horizontalAdvance(QString::fromUtf8(widest.data(), qsizetype(widest.size()))) + 18);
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
    // ☆ and 姓名 stay in view while 字義 or 出處 is read: the columns up to 姓名.
    results->FreezeColumns(columns.Of(analysis::Field::Name) + 1);
}

// The results and the shortlist, a page each, turned by Ctrl+PgDown and Ctrl+PgUp.
void FinderWindow::CreateTabs() {
    tabs = new QTabWidget;
    for (const Tab &tab : Tabs()) tabs->setTabToolTip(tabs->addTab(tab.page, tab.text), tab.tooltip);
    // Ctrl+PgDown and Ctrl+PgUp turn the page from anywhere, the table's own keys aside, and go into its table.
    for (const auto &[keys, step] : {std::pair(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1),
                                     std::pair(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step = step] {
            tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
            (tabs->currentWidget() == results ? results : shortlistView)->setFocus(Qt::ShortcutFocusReason);
        });
    }
    connect(shortlist_, &Shortlist::Changed, this, &FinderWindow::CountShortlist);

}

void FinderWindow::CountShortlist() {
    for (const Tab &tab : Tabs()) {
        if (tab.page == shortlistTab_)
            tabs->setTabText(tabs->indexOf(tab.page), QString("%1（%2）").arg(tab.text).arg(shortlist_->rowCount()));
    }
}

std::array<FinderWindow::Tab, 2> FinderWindow::Tabs() const {
    return {{{results, "搜尋結果", {}},
             {shortlistTab_, "候選名單", "在搜尋結果按 ☆（或空白鍵、Ctrl+D）加入的名字；Ctrl+PgDown、Ctrl+PgUp 切換"}}};
}

// The foot: how many names match, what a mark did, and the export with its progress.
QWidget *FinderWindow::CreateFoot() {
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
    // A long notice (a file's path in it) wraps, rather than widen the window past the screen.
    notice->setWordWrap(true);
    notice->hide();
    barLayout->addWidget(notice);
    barLayout->addWidget(exportProgress);
    barLayout->addWidget(cancelExportButton);
    barLayout->addWidget(exportButton);
    SetColour(status, QPalette::WindowText, Qt::white);
    SetColour(notice, QPalette::WindowText, Qt::white);
    connect(exportButton, &QPushButton::clicked, this, &FinderWindow::Export);
    connect(cancelExportButton, &QPushButton::clicked, this, &FinderWindow::CancelExport);
    connect(export_, &ExportJob::Finished, this, &FinderWindow::ShowExported);
    // The bar follows the rows written, a few times a second.
    auto *progressTimer = new QTimer(this);
    progressTimer->setInterval(100);
    connect(progressTimer, &QTimer::timeout, this, [this] {
        exportProgress->setValue(static_cast<int>(std::min<std::size_t>(export_->Written(), INT_MAX)));
    });
    connect(export_, &ExportJob::Started, progressTimer, qOverload<>(&QTimer::start));
    connect(export_, &ExportJob::Finished, progressTimer, &QTimer::stop);
    return bar;
}

// 檢視 > 外文拼音, by Alt+V, R and each system's letter: the system both
// tables spell a name's passport spelling in.
QMenuBar *FinderWindow::CreateMenus() {
    menus = new QMenuBar;
    QMenu *view = menus->addMenu("檢視(&V)");
    romanizationMenu = view->addMenu("外文拼音(&R)");
    romanizationMenu->setToolTipsVisible(true);
    auto *systems = new QActionGroup(romanizationMenu);
    constexpr std::pair<analysis::RomanizationSystem, char> kSystems[] = {
        {analysis::RomanizationSystem::Pinyin, 'P'}, {analysis::RomanizationSystem::Tongyong, 'T'},
        {analysis::RomanizationSystem::WadeGiles, 'W'}, {analysis::RomanizationSystem::Mps2, 'M'}};
    for (const auto &[system, letter] : kSystems) {
        QAction *item = romanizationMenu->addAction(
            QString("%1(&%2)").arg(QString::fromUtf8(analysis::Utf8NameOf(system).data()), QChar(letter)));
        item->setCheckable(true);
        item->setData(static_cast<int>(system));
        systems->addAction(item);
        connect(item, &QAction::triggered, this, [this, system = system] { SetRomanization(system); });
    }
    return menus;
}

void FinderWindow::SetRomanization(analysis::RomanizationSystem system) {
    name_columns::SetRomanization(system);
    for (QAction *item : romanizationMenu->actions()) item->setChecked(item->data().toInt() == static_cast<int>(system));
    // Both tables' column spelt anew, its header naming the system.
    const std::pair<QAbstractItemModel *, int> tables[] = {
        {model_, name_columns::ResultsColumns().Of(analysis::Field::Romanization)},
        {shortlist_, name_columns::ShortlistColumns().Of(analysis::Field::Romanization)}};
    for (const auto &[model, column] : tables) {
        emit model->headerDataChanged(Qt::Horizontal, column, column);
        if (model->rowCount() > 0) emit model->dataChanged(model->index(0, column), model->index(model->rowCount() - 1, column));
    }
    if (keepTimer_) keepTimer_->start();
}

void FinderWindow::TellShortlistTroubles() {
    connect(shortlist_, &Shortlist::SetAside, this, [this](const QString &path, const QString &aside, const QString &why) {
        if (!aside.isEmpty())
            return Warn(QString("無法讀取候選名單 %1：%2。\n原檔已保留為 %3，另起新的候選名單。").arg(path, why, aside));
        OfferShortlistPlace(QString("無法讀取候選名單 %1：%2。").arg(path, why));
    }, Qt::QueuedConnection);
    connect(shortlist_, &Shortlist::SaveFailed, this, [this](const QString &why) {
        if (!closeWhenSaved_ && shortlist_->Blocked())
            return OfferShortlistPlace(QString("無法儲存候選名單 %1：%2。").arg(shortlist_->Path(), why));
        if (!closeWhenSaved_) return WarnUnsaved(why);
        // Closed while it waited: the user says what becomes of it.
        const AtClose choice = AskAboutUnsaved(why);
        closeWhenSaved_ = choice == AtClose::Retry && shortlist_->Waiting();
        closeUnsaved_ = choice == AtClose::Close;
        if (!closeWhenSaved_) status->clear();
        if (choice != AtClose::Stay) close();
    }, Qt::QueuedConnection);
    // Saved by a later change, or by itself once it could be: no longer a warning.
    connect(shortlist_, &Shortlist::Changed, this, [this] {
        if (unsavedWarning_ && !shortlist_->Unsaved()) unsavedWarning_->close();
    });
    connect(shortlist_, &Shortlist::Saved, this, [this] {
        if (unsavedWarning_) unsavedWarning_->close();
        if (closeWhenSaved_) close();
    }, Qt::QueuedConnection);
}

void FinderWindow::WarnUnsaved(const QString &why) {
    const QString text = QString("無法儲存候選名單 %1：%2。").arg(shortlist_->Path(), why);
    if (unsavedWarning_) return unsavedWarning_->setText(text);
    unsavedWarning_ = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    unsavedWarning_->setInformativeText("名單仍在視窗中，一能寫入就會自動儲存。");
    unsavedWarning_->setAttribute(Qt::WA_DeleteOnClose);
    unsavedWarning_->setWindowModality(Qt::NonModal);
    unsavedWarning_->show();
}

FinderWindow::~FinderWindow() {
    // The window's size and place are kept as it closes.
    if (keepTimer_) Keep();
}

bool FinderWindow::Searching() const { return search_->Running(); }
bool FinderWindow::Exporting() const { return export_->Running(); }

// The earlier rows stay in the table until Show replaces them, so the window is not blank between
// two searches.
void FinderWindow::Search() {
    status->setText("搜尋中…");
    notice->hide();
    search_->Start(form_->Query());
}

void FinderWindow::Show(const SearchRunner::Found &found) {
    model_->SetCandidates(found.candidates, found.recommended);
    // A new search is read from its first row and column.
    results->scrollToTop();
    results->horizontalScrollBar()->setValue(0);
    QStringList said = {QString("符合的名字：%1 個（搜尋 %2 毫秒）")
                            .arg(QLocale(QLocale::Chinese, QLocale::Taiwan).toString(qulonglong(found.candidates->Size())))
                            .arg(found.milliseconds)};
    if (!found.error.isEmpty())
        said << found.error;
    else if (const QString problem = form_->LineProblem(); !problem.isEmpty())
        said << problem;
    else if (found.whyNone)
        said << QueryForm::WhyNoNames(*found.whyNone, found.query);
    if (const QString note = QueryForm::SurnameNote(found.query); !note.isEmpty()) said << note;
    if (const std::size_t unfit = found.candidates->UnfitLeftOut().size())
        said << QString("已排除不宜用字 %1 個").arg(unfit);
    if (const QString typed = form_->TypedUnfit(found.query); !typed.isEmpty()) said << typed;
    status->setText(said.join("。"));
    // The count line cannot take the focus: the table tells it when it does.
    results->setAccessibleDescription(status->text());
    emit SearchFinished();
}

// In the standard of the results it was found in, whatever the choice says
// now; a name of another shape than 單姓雙名 is not opened, and the status line says why.
void FinderWindow::Open(int row) {
    const auto candidates = model_->Results();
    if (!candidates) return;
    ShortlistEntry entry;
    entry.name = model_->Name(row);
    entry.standard = candidates->Standard();
    entry.surnameSize = model_->SurnameSize();
    if (const QString why = Shortlist::WhyNotOpened(entry); !why.isEmpty())
        notice->Tell(why);
    else
        emit OpenRequested(entry.name, entry.standard);
}

void FinderWindow::CopySelection() {
    // A selection can come in several ranges, in the order they were picked. The set gives each
    // row once and from the top down: rows 4 to 6 and then row 2 are copied as 2, 4, 5, 6.
    std::set<int> rows;
    for (const QItemSelectionRange &range : results->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    }
    // With nothing selected the clipboard keeps what it had.
    if (rows.empty()) return;
    const QByteArray text = model_->Text(QList<int>(rows.begin(), rows.end()), '\t');
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

void FinderWindow::Export() {
    QString filter;
    const QString path =
        file_dialogs::SaveFileName(this, "匯出", "names.tsv", "以 Tab 分隔 (*.tsv);;以逗號分隔 (*.csv)", &filter);
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty()) ExportTo(path);
}

bool FinderWindow::ExportTo(const QString &path) {
    // The rows go out in the order they are shown when it starts, and their
    // grids named and their names spelt so, whatever is sorted, named or spelt meanwhile.
    if (!export_->Start(model_->Results(), model_->Order(), name_columns::Naming(), name_columns::Romanization(), path))
        return false;
    exportProgress->setRange(0, model_->rowCount());
    exportProgress->setValue(0);
    exportProgress->show();
    cancelExportButton->show();
    exportButton->setEnabled(false);
    return true;
}

// Only asks the job to stop; the controls are put back when its Finished signal reaches
// ShowExported.
void FinderWindow::CancelExport() { export_->Cancel(); }

void FinderWindow::ShowExported(const ExportJob::Outcome &exported) {
    exportProgress->hide();
    cancelExportButton->hide();
    exportButton->setEnabled(true);
    // A cancelled export comes with no reason and ends without a message.
    if (!exported.saved && !exported.why.isEmpty()) Warn(QString("無法匯出到 %1：%2").arg(exported.path, exported.why));
    emit ExportFinished(exported.saved);
}

// Turns the button pressed into what the caller does next. Escape counts as 取消, the button with
// the reject role, and so gives Stay.
FinderWindow::AtClose FinderWindow::AskAboutUnsaved(const QString &why) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString("候選名單的變更還沒有儲存：%1。").arg(why),
                    QMessageBox::NoButton, this);
    box.setInformativeText("可以另存到別處、再試一次，或放棄這些變更。");
    const QAbstractButton *elsewhere = box.addButton("另存…", QMessageBox::AcceptRole);
    const QAbstractButton *retry = box.addButton("再試一次", QMessageBox::ActionRole);
    const QAbstractButton *discard = box.addButton("放棄變更", QMessageBox::DestructiveRole);
    box.addButton("取消", QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == discard) return AtClose::Close;
    // If the export to another file does not succeed, the answer is Retry rather than Close, so
    // the list's own file is tried again and the user is asked again if that fails too.
    if (box.clickedButton() == elsewhere) return shortlistTab_->Export() ? AtClose::Close : AtClose::Retry;
    return box.clickedButton() == retry ? AtClose::Retry : AtClose::Stay;
}

void FinderWindow::closeEvent(QCloseEvent *event) {
    // Each pass tries one save, which ends in one of three ways: waiting for the lock, done, or
    // failed with a reason to ask about. Only Retry comes round again.
    while (!closeUnsaved_ && shortlist_->Unsaved()) {
        QString why;
        if (shortlist_->SaveNow(&why) && shortlist_->Waiting()) {
            // Another window holds the lock for a moment: closed once saved,
            // or, where it holds it for long, once the user says so.
            if (!std::exchange(closeWhenSaved_, true)) status->setText("正在儲存候選名單…");
            // The window stays open and usable; the Saved and SaveFailed handlers call close()
            // again when the wait is over.
            event->ignore();
            return;
        }
        // No reason given means there is no failure to ask about, so the close goes ahead.
        if (why.isEmpty()) break;
        const AtClose choice = AskAboutUnsaved(why);
        // The list is still unsaved here, so the loop has to be left rather than its condition
        // tested again.
        if (choice == AtClose::Close) break;
        if (choice == AtClose::Stay) {
            event->ignore();  // 取消: the window stays, with the list as shown
            return;
        }
    }
    TopWindow::closeEvent(event);
}

void FinderWindow::OfferShortlistPlace(const QString &text) {
    // Left as it is: the list is kept in the window until the user gives it another place.
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    box.setInformativeText("它保持原樣，不會被覆寫。候選名單先留在視窗中，可另選存放的位置。");
    const QAbstractButton *elsewhere = box.addButton("另選位置…", QMessageBox::AcceptRole);
    box.addButton("稍後", QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == elsewhere) ChooseShortlistPlace();
}

void FinderWindow::ChooseShortlistPlace() {
    const QString path = file_dialogs::SaveFileName(this, "候選名單另選位置", "shortlist.json", "候選名單 (*.json)");
    if (path.isEmpty()) return;
    // On failure the user is only told; while the list is blocked, the next failed save offers
    // another place again.
    if (QString why; !shortlist_->MoveTo(path, &why))
        return Warn(QString("無法把候選名單存到 %1：%2").arg(path, why));
    notice->Tell("候選名單改存於 " + path);
}

// Returns only when the user has closed the box, so what a caller does afterwards, such as sending
// ExportFinished, waits for that.
void FinderWindow::Warn(const QString &text) { QMessageBox::warning(this, windowTitle(), text); }

void FinderWindow::ToggleMark(int row) {
    const auto candidates = model_->Results();
    if (!candidates || row < 0 || row >= model_->rowCount()) return;
    const QString name = model_->Name(row);
    shortlist_->Toggle(name, candidates->Standard(), model_->SurnameSize());
    notice->Tell(shortlist_->IndexOf(name, candidates->Standard(), model_->SurnameSize()) >= 0 ? name + " 已列入候選名單" : name + " 已移出候選名單");
}

void FinderWindow::ImportShortlistFrom(const QString &path) { shortlistTab_->ImportFrom(path); }
void FinderWindow::ExportShortlistTo(const QString &path) { shortlistTab_->ExportTo(path); }
bool FinderWindow::SaveShortlistPdfTo(const QString &path) { return shortlistTab_->SavePdfTo(path); }
