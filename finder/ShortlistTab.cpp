/*
 * Builds the shortlist's table with its buttons and turns keys, clicks and drags into calls on the
 * model it shares with the window. A change goes to the model first, and only where the model
 * accepts it does the current cell move and the notice tell of it. Import reads its file on
 * another thread and comes back to this one to add the names; export, print and PDF work here, on
 * the list as it stands when they run. What fails with files is told in a message box, not by the
 * notice.
 */
#include "ShortlistTab.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <functional>

#include "Controls.h"
#include "FileDialogs.h"
#include "NameColumns.h"
#include "NameFields.h"
#include "NamesView.h"
#include "Shortlist.h"
#include "ShortlistPage.h"

ShortlistTab::ShortlistTab(Shortlist *shortlist, Notice *notice, QWidget *parent)
    : QWidget(parent), shortlist_(shortlist), notice_(notice) {
    shortlistView = new NamesView;
    shortlistView->setAccessibleName("候選名單");
    shortlistView->setModel(shortlist_);
    shortlistView->SetNoteColumn(Shortlist::kNoteColumn);
    shortlistView->setSelectionBehavior(QAbstractItemView::SelectRows);
    shortlistView->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is not among the triggers: it opens a name, and writes only in the note, as
    // the text of the keys below tells. Typing in a cell that can be edited starts the edit at
    // once.
    shortlistView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    shortlistView->setDragEnabled(true);
    shortlistView->setDragDropMode(QAbstractItemView::InternalMove);
    shortlistView->setDropIndicatorShown(true);
    shortlistView->verticalHeader()->hide();
    shortlistView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row height is that of the large font the name column is measured in below, with
    // six pixels to spare, so no row has to be measured for its contents.
    shortlistView->verticalHeader()->setDefaultSectionSize(QFontMetrics(KaiFont(20)).height() + 6);
    // Each column as wide as its widest text, the note as twelve characters,
    // and widened by hand; a screen too narrow for them all scrolls.
    QHeaderView *header = shortlistView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    const QFontMetrics metrics(MingFont(15));
    const name_columns::ColumnMap &columns = name_columns::ShortlistColumns();
    for (int column = 0; column < columns.Count(); ++column) {
        const QString heading = columns.HeaderData(column, Qt::DisplayRole).toString();
        const std::string_view widest = columns.Widest(column);
        // The text is passed with its size, since a string_view need not end in a zero byte.
        int width = std::max(metrics.horizontalAdvance(heading),
                             metrics.horizontalAdvance(QString::fromUtf8(widest.data(), qsizetype(widest.size()))));
        // The name column is measured in the larger font, so this replaces the width found above
        // with the smaller one.
        if (column == Shortlist::kNameColumn) width = QFontMetrics(KaiFont(20)).horizontalAdvance("陳志豪");
        header->resizeSection(column, width + 18);
    }
    shortlistView->setFont(MingFont(15));
    SetColour(shortlistView, QPalette::Text, clMaroon);
    SetColour(shortlistView, QPalette::Base, palette().color(QPalette::ToolTipBase));
    const QString keys = "Enter 或按兩下：開啟名字；F2 或在附註按兩下：寫附註；Alt+↑ Alt+↓ 或拖曳：調整順序；Delete：移除";
    shortlistView->setAccessibleDescription(keys);
    // An empty reason means the entry can be opened; otherwise the notice tells the reason and no
    // signal goes out.
    connect(shortlistView, &NamesView::OpenRequested, this, [this](int row) {
        const ShortlistEntry &entry = shortlist_->Entries()[row];
        if (const QString why = Shortlist::WhyNotOpened(entry); !why.isEmpty())
            notice_->Tell(why);
        else
            emit OpenRequested(entry.name, entry.standard);
    });
    // The list read or changed anew, the current name stays current.
    auto kept = std::make_shared<std::pair<ShortlistEntry, int>>();
    // The entry itself is kept, not its row, since after the reset the same name may stand
    // elsewhere. With no current cell an empty entry and column 0 are kept. Both slots share the
    // pair, which lives as long as their connections.
    connect(shortlist_, &QAbstractItemModel::modelAboutToBeReset, this, [this, kept] {
        const QModelIndex current = shortlistView->currentIndex();
        *kept = {current.isValid() ? shortlist_->Entries()[current.row()] : ShortlistEntry{}, std::max(0, current.column())};
    });
    // The view clears its current cell on the same signal. Its own slot was connected by setModel
    // above and so runs first; connected before that, this one would have its work undone. A name
    // no longer in the list leaves no cell current.
    connect(shortlist_, &QAbstractItemModel::modelReset, this, [this, kept] {
        if (const int row = shortlist_->IndexOf(kept->first.name, kept->first.standard, kept->first.surnameSize); row >= 0)
            shortlistView->setCurrentIndex(shortlist_->index(row, kept->second));
    });
    connect(shortlistView, &NamesView::MoveRequested, this, &ShortlistTab::MoveEntry);
    connect(shortlistView, &NamesView::RemoveRequested, this, &ShortlistTab::RemoveEntry);

    // Makes a button whose spoken name may say more than its text, as 匯入… is heard as 匯入候選名單. With
    // autoDefault off, Enter in a dialog does not press it.
    const auto button = [this](const QString &text, const QString &accessibleName, const std::function<void()> &act) {
        auto *pushButton = new PushButton(text);
        pushButton->setAccessibleName(accessibleName);
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, act);
        return pushButton;
    };
    // Gives -1 where no cell is current. The row goes on unchecked: up from row 0 asks for a move
    // to -1, and down with nothing current for a move from -1 to 0, so the model's answer decides.
    const auto current = [this] { return shortlistView->currentIndex().isValid() ? shortlistView->currentIndex().row() : -1; };
    moveUpButton = button("上移", "上移", [this, current] { MoveEntry(current(), current() - 1); });
    moveDownButton = button("下移", "下移", [this, current] { MoveEntry(current(), current() + 1); });
    removeButton = button("移除", "移除", [this, current] { RemoveEntry(current()); });
    importButton = button("匯入…", "匯入候選名單", [this] { Import(); });
    exportShortlistButton = button("匯出…", "匯出候選名單", [this] { Export(); });
    printButton = button("列印…", "列印…", [this] { Print(); });
    pdfButton = button("另存 PDF…", "另存 PDF…", [this] { SavePdf(); });

    // The buttons and the table are made without a parent; they become the tab's children, and are
    // deleted with it, once their layouts are set on it.
    auto *buttons = new QHBoxLayout;
    for (PushButton *pushButton : {moveUpButton, moveDownButton, removeButton}) buttons->addWidget(pushButton);
    buttons->addStretch(1);
    for (PushButton *pushButton : {importButton, exportShortlistButton, printButton, pdfButton}) buttons->addWidget(pushButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shortlistView, 1);
    layout->addLayout(buttons);
}

// The buttons and the view's MoveRequested both end here. The column is read before the move, so
// that the cell stays in its column, and "to" is the row where the name stands afterwards. The
// notice counts from one: a move to row 0 is told as 第 1 個.
void ShortlistTab::MoveEntry(int row, int to) {
    const int column = std::max(0, shortlistView->currentIndex().column());
    if (!shortlist_->Move(row, to)) return;
    shortlistView->setCurrentIndex(shortlist_->index(to, column));
    notice_->Tell(QString("%1 移到第 %2 個").arg(shortlist_->Entries()[to].name).arg(to + 1));
}

void ShortlistTab::RemoveEntry(int row) {
    const int column = std::max(0, shortlistView->currentIndex().column());
    // The name is taken before the removal, while the row still holds it; value gives an empty
    // entry for a row out of range, where indexing would not be allowed.
    const QString name = shortlist_->Entries().value(row).name;
    if (!shortlist_->Remove(row)) return;
    notice_->Tell(name + " 已移出候選名單");
    // The name that followed becomes current, or the new last one: of five names, removing row 4
    // leaves four, and min(4, 3) gives row 3. An emptied list has no row to choose.
    if (shortlist_->rowCount() > 0)
        shortlistView->setCurrentIndex(shortlist_->index(std::min(row, shortlist_->rowCount() - 1), column));
}

void ShortlistTab::Import() {
    const QString path = file_dialogs::OpenFileName(this, "匯入候選名單", "候選名單 (*.json)");
    if (!path.isEmpty()) ImportFrom(path);
}

void ShortlistTab::ImportFrom(const QString &path) {
    // A long list is read and parsed beside the window; its names are then
    // added at once.
    struct Read {
        std::optional<ShortlistEntries> entries;
        QString why;
    };
    // Disabled until the read has finished, so that a second click cannot start another import
    // meanwhile.
    importButton->setEnabled(false);
    auto *watcher = new QFutureWatcher<Read>(this);
    // Connected before setFuture, so that a read which ends at once is still told. The slot runs
    // on this thread, where the model and widgets may be used.
    connect(watcher, &QFutureWatcher<Read>::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        importButton->setEnabled(true);
        Read read = watcher->result();
        std::optional<int> added;
        if (read.entries) added = shortlist_->Import(*read.entries);
        // An import that adds no name still holds a number, so 0 is told as such. Where the file
        // was read but the model gives no number, nothing is said here.
        if (added)
            QMessageBox::information(this, window()->windowTitle(), QString("已從 %1 加入 %2 個名字。").arg(path).arg(*added));
        else if (!read.why.isEmpty())
            Warn(QString("無法匯入 %1：%2").arg(path, read.why));
    });
    // Runs on a pool thread, so it touches only its own copy of the path and the result it
    // returns, no widget or model.
    watcher->setFuture(QtConcurrent::run([path] {
        Read read;
        read.entries = ShortlistStore::Read(path, &read.why);
        return read;
    }));
}

// False also where the user chose no path, and then without a warning.
bool ShortlistTab::Export() {
    const QString path = file_dialogs::SaveFileName(this, "匯出候選名單", "shortlist.json", "候選名單 (*.json)");
    return !path.isEmpty() && ExportTo(path);
}

bool ShortlistTab::ExportTo(const QString &path) {
    QString why;
    if (shortlist_->Export(path, &why)) return true;
    // Both texts are put in by one call, so that a percent sign with a digit in the path is not
    // taken for a place to fill.
    Warn(QString("無法匯出到 %1：%2").arg(path, why));
    return false;
}

void ShortlistTab::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ShortlistPage::Layout());
    printer.setDocName(ShortlistPage(shortlist_->Entries(), QDate::currentDate()).Title());
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle("列印候選名單");
    // Spelt as the tables show the names.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, romanization = name_columns::Romanization()](QPrinter *device) {
        ShortlistPage(shortlist_->Entries(), QDate::currentDate(), romanization).Print(*device);
    });
    preview.exec();
}

void ShortlistTab::SavePdf() {
    const QString path = file_dialogs::SaveFileName(this, "另存 PDF", "候選名字.pdf", "PDF (*.pdf)");
    if (!path.isEmpty()) SavePdfTo(path);
}

bool ShortlistTab::SavePdfTo(const QString &path) {
    QString why;
    const bool saved = ShortlistPage(shortlist_->Entries(), QDate::currentDate(), name_columns::Romanization()).SavePdf(path, &why);
    if (!saved) Warn(QString("無法存到 %1：%2").arg(path, why));
    return saved;
}

void ShortlistTab::Warn(const QString &text) { QMessageBox::warning(this, window()->windowTitle(), text); }
