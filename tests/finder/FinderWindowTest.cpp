// Drives the finder as a user does: keys, clicks and the clipboard.

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/Privileges.h"
#include "../support/UserInput.h"
#include "AnalysisWindow.h"
#include "Application.h"
#include "Candidates.h"
#include "Classics.h"
#include "CharTw.h"
#include "Controls.h"
#include "FileDialogs.h"
#include "FinderSettings.h"
#include "FinderWindow.h"
#include "Luck.h"
#include "Readings.h"
#include "ResultsModel.h"
#include "Shortlist.h"
#include "NamesView.h"
#include "NameCharacters.h"
#include "Classics.h"
#include "NameColumns.h"
#include "NameFields.h"

using analysis::StrokeStandard;

namespace {

QString NameOf(const analysis::Candidate &candidate) {
    return QString::fromUcs4(candidate.characters.data(), 3);
}

// The rows' names as the table shows them, top to bottom.
QStringList Shown(const QTableView *table, int limit = INT_MAX) {
    QStringList names;
    const int nameColumn = qobject_cast<const Shortlist *>(table->model()) ? Shortlist::kNameColumn : 1;
    for (int row = 0; row < std::min(limit, table->model()->rowCount()); ++row)
        names << table->model()->index(row, nameColumn).data().toString();
    return names;
}

QByteArray Contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

QStringList Listed(const FinderWindow &window) {
    QStringList names;
    for (const ShortlistEntry &entry : window.List()->Entries()) names << entry.name;
    return names;
}

std::vector<char32_t> Characters(const QString &text) {
    std::vector<char32_t> characters;
    for (const uint c : text.toUcs4()) characters.push_back(c);
    return characters;
}

// The results' columns by the keys the settings know them by.
QStringList ColumnKeys() {
    QStringList keys = {"mark"};
    for (int column = 0; column < name_columns::Count(); ++column)
        keys << QString::fromUtf8(analysis::InfoOf(name_columns::FieldOf(column)).key.data());
    return keys;
}

// A settings file as an older finder wrote it, made as it made it: by
// QSettings, the form's state, the header's and the window's as values of
// their own kinds (form=@Variant(...), header=@ByteArray(...)).
QByteArray OlderSettings(const QVariantMap &form, const QByteArray &header, const QByteArray &geometry,
                         const QString &folder = {}) {
    const QTemporaryDir made;
    const QString path = made.filePath("older.conf");
    {
        QSettings older(path, QSettings::IniFormat);
        older.setValue("form", form);
        older.setValue("results/columns", ColumnKeys());
        older.setValue("results/header", header);
        older.setValue("window/geometry", geometry);
        if (!folder.isEmpty()) older.setValue("dialogs/folder", folder);
    }
    return Contents(path);
}

// The results' header as it saves its state: the name column that wide, sorted by it, descending.
QByteArray HeaderState(int nameWidth) {
    QStandardItemModel model(0, int(ColumnKeys().size()));
    QTableView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    view.horizontalHeader()->resizeSection(int(ColumnKeys().indexOf("name")), nameWidth);
    view.horizontalHeader()->setSortIndicator(int(ColumnKeys().indexOf("name")), Qt::DescendingOrder);
    return view.horizontalHeader()->saveState();
}

QByteArray Geometry(const QRect &rect) {
    QWidget window;
    window.resize(rect.size());
    window.move(rect.topLeft());
    return window.saveGeometry();
}

// A search nested that deep, as QSettings writes a QVariant: a map of one
// entry, its key empty and its value the next map, down to an empty map;
// 25 characters a level.
QByteArray NestedForm(int depth) {
    const QByteArray level = "\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\0";
    return "[General]\nform=\"@Variant(" + level.repeated(depth) + "\\0\\0\\0\\b\\0\\0\\0\\0)\"\n";
}

QByteArray RandomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, 0);
    for (char &byte : bytes) byte = char(random.bounded(256));
    return bytes;
}

}  // namespace

class FinderWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FinderWindow> window;

    void WaitForResults() {
        if (window->Searching()) QVERIFY(QSignalSpy(window.get(), &FinderWindow::SearchFinished).wait(20000));
        QVERIFY(!window->Searching());
    }
    // Types a surname and the two lists, and waits for the names they make.
    void SearchFor(const QString &surname, const QString &first, const QString &second) {
        TypeInto(window->surname, surname);
        TypeInto(window->first, first);
        TypeInto(window->second, second);
        WaitForResults();
    }
    // A new finder window, shown, its list read. Most tests search the lists
    // they type (and 常用字 where they tick it) alone, with every character
    // in: the pool and the unfit ones left out, as a first run starts, are
    // for the tests of them.
    void OpenWindow(bool typedListsOnly = true) {
        window = std::make_unique<FinderWindow>();
        window->show();
        QTRY_VERIFY(!window->List()->Loading());
        if (typedListsOnly) SearchTypedListsOnly(*window);
    }
    void SearchTypedListsOnly(FinderWindow &finder) {
        for (QCheckBox *box : {finder.firstNameCharacters, finder.secondNameCharacters, finder.noUnfit, finder.noPuns}) {
            QVERIFY(box->isChecked());
            box->setChecked(false);
        }
    }
    void TypeInto(QLineEdit *edit, const QString &text) {
        Click(edit);
        QTest::keySequence(edit, QKeySequence::SelectAll);
        Press(Qt::Key_Delete);
        Type(text);
    }
    // Picks an item of a choice with the keyboard, as a user does.
    void Choose(QComboBox *choice, int index) {
        choice->setFocus();
        Press(Qt::Key_Home);
        for (int i = 0; i < index; ++i) Press(Qt::Key_Down);
        QCOMPARE(choice->currentIndex(), index);
    }
    // Acts on the next modal dialog once it shows and runs its own loop: a
    // dialog closed while it is still being shown would wait for ever.
    void WhenModal(const std::function<bool(QWidget *)> &act) {
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, poll, [poll, act] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || QThread::currentThread()->loopLevel() == 0) return;
            poll->deleteLater();
            poll->stop();
            act(modal);
        });
        poll->start(20);
    }
    // Closes the next message box once it shows, keeping its text in told.
    void CloseMessageBox(QString &told) {
        WhenModal([&told](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) told = box->text();
            return modal->close();
        });
    }
    // The kinds of file that the dialog for saving, opened by that button, offers; the dialog cancelled.
    QString SaveDialogFilters(QWidget *button) {
        QString asked;
        WhenModal([&asked](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && dialog->acceptMode() == QFileDialog::AcceptSave)
                asked = dialog->nameFilters().join(";;");
            return modal->close();
        });
        Click(button);
        return asked;
    }
    void ClickHeader(int column) {
        QHeaderView *header = window->results->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Exports the results to that file and waits for the export to end: whether it saved them.
    bool ExportAndWait(const QString &path) {
        QSignalSpy finished(window.get(), &FinderWindow::ExportFinished);
        return window->ExportTo(path) && (!finished.isEmpty() || finished.wait(120000)) && finished[0][0].toBool();
    }
    // A row's star, clicked with the mouse.
    void ClickStar(FinderWindow &finder, int row) {
        const QRect star = finder.results->visualRect(finder.Model()->index(row, ResultsModel::kMarkColumn));
        QTest::mouseClick(finder.results->viewport(), Qt::LeftButton, {}, star.center());
    }
    void ShowShortlist() {
        QTest::mouseClick(window->tabs->tabBar(), Qt::LeftButton, {}, window->tabs->tabBar()->tabRect(1).center());
        QCOMPARE(window->tabs->currentIndex(), 1);
    }
    // Types a note into the editor just opened; Return commits it, once the view has its turn.
    void TypeNote(const QString &note) {
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<QLineEdit *>(Focus()); }));
        Type(note);
        Press(Qt::Key_Return);
        QTRY_VERIFY(!qobject_cast<QLineEdit *>(Focus()));
    }
    QPoint ShortlistCell(int row, int column) const {
        return window->shortlistView->visualRect(window->List()->index(row, column)).center();
    }
    // A row of the table, clicked with the mouse.
    QPoint RowCentre(int row) const {
        return window->results->visualRect(window->results->model()->index(row, 1)).center();
    }

private slots:
    void init() {
        QDir(QFileInfo(Shortlist::DefaultPath()).path()).removeRecursively();
        OpenWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        WaitForResults();
    }
    void cleanup() { window.reset(); }

    // A screen smaller than the window's own size (here the test platform's) gets a window that fits.
    void opensWithinTheScreen() {
        const QSize room = window->screen()->availableGeometry().size();
        QVERIFY2(room.width() < 1180, "the test wants a screen narrower than the window's own width");
        QCOMPARE_LE(window->width(), room.width());
        QCOMPARE_LE(window->height(), room.height());
    }

    void namesEveryControlForAScreenReader() {
        QStringList names;
        QList<QAccessibleInterface *> pending = {QAccessible::queryAccessibleInterface(window.get())};
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            names << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
        }
        for (const char *name : {"姓氏", "名字第一字", "名字第二字", "名字第一字常用字", "名字第二字常用字", "排除",
                                 "名字第一字筆畫", "名字第二字筆畫", "天格", "地格", "人格", "總格", "外格",
                                 "天格吉數", "地格吉數", "人格吉數", "總格吉數", "外格吉數", "三才", "筆畫標準", "結果",
                                 "排除讀音", "聲調", "排除不雅諧音", "名字第一字名字用字", "名字第二字名字用字",
                                 "排除不宜用字", "性別", "避開菜市場名", "候選名單", "上移", "下移", "移除", "匯入候選名單",
                                 "匯出候選名單", "列印…", "另存 PDF…", "匯出…"}) {
            QVERIFY2(names.contains(name), name);
        }
        QCOMPARE(window->standard->itemText(0), "Big5 筆畫");
        QCOMPARE(window->standard->itemText(1), "康熙筆畫");
        QCOMPARE(window->elements[2]->count(), 6);
        QCOMPARE(window->sanCai->count(), 3);
        QCOMPARE(window->sanCai->itemText(2), "吉或半吉");
        // Only the window is a window to a screen reader, and each box has its own name.
        QCOMPARE(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Window);
        for (QWidget *box : std::initializer_list<QWidget *>{window->surname, window->first, window->firstStrokes,
                                                              window->excluded, window->elements[0], window->sanCai})
            QVERIFY(QAccessible::queryAccessibleInterface(box)->role() != QAccessible::Window);
        QCOMPARE(names.count("名字第一字筆畫"), 1);
        // The count line, which cannot take the focus, is told by the table, which can.
        SearchFor("陳", "大文", "明");
        QCOMPARE(QAccessible::queryAccessibleInterface(window->results)->text(QAccessible::Description),
                 window->status->text());
        QVERIFY(window->status->text().startsWith("符合的名字：2 個"));
    }

    // Each filter of luck and counts, the rows checked against every pair of
    // the lists judged through the analysis and the tables of luck.
    void filtersAsTheTablesJudge_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("first");         // "*": 常用字
        QTest::addColumn<QString>("firstStrokes");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondStrokes");
        QTest::addColumn<QString>("lucky");         // the grids ticked, by their first character
        QTest::addColumn<int>("sanCai");            // 0 不限, 1 吉, 2 吉或半吉
        QTest::addColumn<int>("standard");
        // clang-format off
        QTest::newRow("a master's counts, 常用字 twice, three lucky grids, 三才 吉")
            << "陳" << "*" << "10" << "*" << "3" << "人地總" << 1 << 0;
        QTest::newRow("several counts") << "林" << "*" << "12,13" << "大文小明志豪美" << "" << "" << 0 << 0;
        QTest::newRow("counts between spaces and 、") << "林" << "大文小明志豪美" << "" << "*" << "4 6、8" << "" << 0 << 0;
        QTest::newRow("天格 lucky") << "王" << "大文小明志豪美" << "" << "大文小明志豪美" << "" << "天" << 0 << 0;
        QTest::newRow("外格 lucky") << "王" << "大文小明志豪美" << "" << "大文小明志豪美" << "" << "外" << 0 << 0;
        QTest::newRow("every grid lucky") << "王" << "*" << "" << "大文小明志豪美宏" << "" << "天地人總外" << 0 << 0;
        QTest::newRow("三才 吉或半吉") << "李" << "大文小明志豪美" << "" << "*" << "" << "" << 2 << 0;
        QTest::newRow("康熙: counts, luck and 三才") << "陳" << "*" << "10,12" << "江十堃大" << "" << "人總" << 1 << 1;
        // clang-format on
    }
    void filtersAsTheTablesJudge() {
        QFETCH(QString, surname);
        QFETCH(QString, first);
        QFETCH(QString, firstStrokes);
        QFETCH(QString, second);
        QFETCH(QString, secondStrokes);
        QFETCH(QString, lucky);
        QFETCH(int, sanCai);
        QFETCH(int, standard);
        Choose(window->standard, standard);
        TypeInto(window->surname, surname);
        if (first == "*")
            Click(window->firstCommon);
        else
            TypeInto(window->first, first);
        if (second == "*")
            Click(window->secondCommon);
        else
            TypeInto(window->second, second);
        TypeInto(window->firstStrokes, firstStrokes);
        TypeInto(window->secondStrokes, secondStrokes);
        const QString gridInitials = "天地人總外";
        for (const QChar grid : lucky) Click(window->lucky[static_cast<std::size_t>(gridInitials.indexOf(grid))]);
        Choose(window->sanCai, sanCai);
        WaitForResults();
        QCOMPARE(window->firstStrokes->text(), firstStrokes);
        QCOMPARE(window->secondStrokes->text(), secondStrokes);

        // Every pair, each character counted alone, each name judged by its grids.
        const StrokeStandard counted = standard == 0 ? StrokeStandard::Big5 : StrokeStandard::KangXi;
        const auto countOf = [&](char32_t c) {
            return counted == StrokeStandard::Big5 ? analysis::GetStrokeCount(ToBig5(QString::fromUcs4(&c, 1)))
                                                   : analysis::CountStrokes(c, counted).strokes;
        };
        const auto listOf = [&](const QString &typed) {
            if (typed != "*") return Characters(typed);
            return analysis::FrequentlyUsedCharacters();
        };
        const auto counts = [](const QString &text) {
            std::set<int> wanted;
            for (const QString &item : text.split(QRegularExpression("[ 、,]"), Qt::SkipEmptyParts)) wanted.insert(item.toInt());
            return wanted;
        };
        const std::set<int> firstWanted = counts(firstStrokes), secondWanted = counts(secondStrokes);
        const char32_t surnameCharacter = surname.toUcs4().front();
        QStringList expected;
        QMap<QString, QStringList> cells;  // of each name: 天格 … 外格, 三才, 吉數
        for (const char32_t a : listOf(first)) {
            const int g1 = countOf(a);
            if (g1 == 0 || (!firstWanted.empty() && !firstWanted.count(g1))) continue;
            for (const char32_t b : listOf(second)) {
                const int g2 = countOf(b);
                if (g2 == 0 || (!secondWanted.empty() && !secondWanted.count(g2))) continue;
                const analysis::NameAnalysis name = analysis::ComputeGrids(countOf(surnameCharacter), g1, g2);
                bool passes = true;
                for (const QChar grid : lucky) {
                    const auto index = static_cast<std::size_t>(gridInitials.indexOf(grid));
                    passes = passes && analysis::GradeOfNumber(name.Grids[index]) == analysis::Grade::Good;
                }
                const analysis::SanCai judged = analysis::SanCaiOf(name);
                if (sanCai == 1) passes = passes && judged.grade == analysis::Grade::Good;
                if (sanCai == 2) passes = passes && judged.grade != analysis::Grade::Bad;
                if (!passes) continue;
                const std::array<char32_t, 3> characters = {surnameCharacter, a, b};
                const QString named = QString::fromUcs4(characters.data(), 3);
                expected << named;
                if (expected.size() > 400) continue;
                QStringList &cellsOf = cells[named];
                for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
                    cellsOf << QString("%1 %2 %3").arg(name.Grids[grid])
                                   .arg(FromBig5(name.Elements[grid]),
                                        QString::fromUtf8(analysis::Utf8NameOf(*analysis::GradeOfNumber(name.Grids[grid]))));
                }
                cellsOf << QString::fromUtf8(analysis::Utf8NameOf(judged)) + " " +
                               QString::fromUtf8(analysis::Utf8NameOf(*judged.grade));
                cellsOf << QString::number(analysis::LuckyGridCount(name));
            }
        }
        QVERIFY(!expected.isEmpty());
        // The same names, in 推薦's order: the most lucky grids first.
        QStringList shown = Shown(window->results);
        const auto luckyGrids = [&](int row) { return window->Model()->index(row, 11).data().toInt(); };
        for (int row = 1; row < window->Model()->rowCount(); ++row) QVERIFY(luckyGrids(row - 1) >= luckyGrids(row));
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
        int checked = 0;
        for (int row = 0; row < window->Model()->rowCount() && checked < 3; ++row) {
            const QString named = window->Model()->Name(row);
            if (!cells.contains(named)) continue;
            QStringList shownCells;
            for (int column = 5; column <= 11; ++column) shownCells << window->Model()->index(row, column).data().toString();
            QCOMPARE(shownCells, cells[named]);
            ++checked;
        }
        QCOMPARE(checked, std::min<int>(3, static_cast<int>(expected.size())));
        QVERIFY2(window->status->text().contains(QLocale(QLocale::Chinese, QLocale::Taiwan).toString(qulonglong(expected.size()))),
                 qPrintable(window->status->text()));
    }

    // A box of counts takes only what the search can use, in the standard chosen.
    void strokeBoxesTakeOnlyCountsTheStandardGives() {
        TypeInto(window->firstStrokes, "1x0,,+3 49");
        QCOMPARE(window->firstStrokes->text(), "10,,3 4");
        TypeInto(window->secondStrokes, "0");
        QCOMPARE(window->secondStrokes->text(), "");
        Choose(window->standard, 1);  // 康熙 counts up to more than code page 950's 48
        const int largest = analysis::MaxStrokes(StrokeStandard::KangXi);
        QVERIFY(largest > 48);
        TypeInto(window->secondStrokes, QString("3,%1,99").arg(largest));
        QCOMPARE(window->secondStrokes->text(), QString("3,%1,9").arg(largest));
        Choose(window->standard, 0);  // a count beyond the standard's largest is dropped, where it shows
        QCOMPARE(window->secondStrokes->text(), "3,9");
        QCOMPARE(window->firstStrokes->text(), "10,3,4");
    }

    void findsWhatTheEngineFinds_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("firstCommon");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondCommon");
        QTest::addColumn<QString>("excluded");
        QTest::addColumn<int>("grid");     // -1: none
        QTest::addColumn<int>("element");  // index of the choice, 1 for 木
        QTest::addColumn<int>("standard");
        QTest::addColumn<QString>("analysed");  // the surname and lists as the boxes show them, "|" between
        // clang-format off
        QTest::newRow("a generation character") << "陳" << "志" << false << "明豪文" << false << "" << -1 << 0 << 0 << "陳|志|明豪文";
        QTest::newRow("a list with repeats") << "王" << "大大文" << false << "文小文" << false << "" << -1 << 0 << 0 << "王|大大文|文小文";
        QTest::newRow("the frequently used block") << "陳" << "志" << false << "" << true << "" << 2 << 1 << 0 << "陳|志|";
        QTest::newRow("exclusions") << "陳" << "大文小" << false << "大文小" << false << "文" << -1 << 0 << 0 << "陳|大文小|大文小";
        QTest::newRow("天格 filter") << "林" << "大文小明" << false << "志豪" << false << "" << 0 << 5 << 0 << "林|大文小明|志豪";
        QTest::newRow("地格 filter") << "林" << "大文小明" << false << "志豪" << false << "" << 1 << 3 << 0 << "林|大文小明|志豪";
        QTest::newRow("總格 filter") << "林" << "大文小明" << false << "志豪" << false << "" << 3 << 5 << 0 << "林|大文小明|志豪";
        QTest::newRow("外格 filter") << "林" << "大文小明" << false << "志豪" << false << "" << 4 << 4 << 0 << "林|大文小明|志豪";
        QTest::newRow("康熙") << "陈" << "江十" << false << "堃" << false << "" << -1 << 0 << 1 << "陳|江十|堃";
        QTest::newRow("simplified input, separators dropped") << "张" << "发, 刘" << false << "黄" << false << "" << -1 << 0 << 0 << "張|發劉|黃";
        // clang-format on
    }
    void findsWhatTheEngineFinds() {
        QFETCH(QString, surname);
        QFETCH(QString, first);
        QFETCH(bool, firstCommon);
        QFETCH(QString, second);
        QFETCH(bool, secondCommon);
        QFETCH(QString, excluded);
        QFETCH(int, grid);
        QFETCH(int, element);
        QFETCH(int, standard);
        QFETCH(QString, analysed);
        Choose(window->standard, standard);
        TypeInto(window->surname, surname);
        TypeInto(window->first, first);
        TypeInto(window->second, second);
        TypeInto(window->excluded, excluded);
        if (firstCommon) Click(window->firstCommon);
        if (secondCommon) Click(window->secondCommon);
        if (grid >= 0) Choose(window->elements[static_cast<std::size_t>(grid)], element);
        WaitForResults();
        QCOMPARE(window->surname->text() + "|" + window->first->text() + "|" + window->second->text(), analysed);

        analysis::CandidateQuery query;
        query.standard = standard == 0 ? StrokeStandard::Big5 : StrokeStandard::KangXi;
        const QStringList boxes = analysed.split('|');
        query.surname = boxes[0].toUcs4().front();
        query.first = Characters(boxes[1]);
        query.second = Characters(boxes[2]);
        const std::vector<char32_t> &block = analysis::FrequentlyUsedCharacters();
        if (firstCommon) query.first.insert(query.first.end(), block.begin(), block.end());
        if (secondCommon) query.second.insert(query.second.end(), block.begin(), block.end());
        query.excluded = Characters(excluded);
        if (grid >= 0) query.filter.elements[static_cast<std::size_t>(grid)] = static_cast<analysis::Element>(element - 1);
        const analysis::Candidates expected(query);
        const auto recommended = expected.Ordered(analysis::CandidateColumn::Recommended, false);
        QCOMPARE(window->Model()->rowCount(), static_cast<int>(expected.Size()));
        QVERIFY(expected.Size() > 0);
        for (int row = 0; row < window->Model()->rowCount(); ++row) {
            const analysis::Candidate candidate = expected.At(*recommended, static_cast<std::size_t>(row));
            QCOMPARE(window->Model()->index(row, 1).data().toString(), NameOf(candidate));
            if (expected.Size() > 100) continue;
            // A small list, each row against the analysis of its name.
            std::array<int, 3> strokes{};
            for (int i = 0; i < 3; ++i)
                strokes[i] = analysis::CountStrokes(candidate.characters[i], query.standard).strokes;
            const analysis::NameAnalysis analysis = standard == 0
                ? analysis::AnalyseName(ToBig5(NameOf(candidate).mid(0, 1)), ToBig5(NameOf(candidate).mid(1, 1)),
                                        ToBig5(NameOf(candidate).mid(2, 1)))
                : analysis::ComputeGrids(strokes[0], strokes[1], strokes[2]);
            QCOMPARE(window->Model()->index(row, 2).data().toInt(), analysis.SurnameStrokes);
            QCOMPARE(window->Model()->index(row, 4).data().toInt(), analysis.Given2Strokes);
            const std::optional<analysis::Grade> grade = analysis::GradeOfNumber(analysis.Grids[2]);
            QCOMPARE(window->Model()->index(row, 7).data().toString(),
                     QString::number(analysis.Grids[2]) + " " + FromBig5(analysis.Elements[2]) +
                         (grade ? " " + QString::fromUtf8(analysis::Utf8NameOf(*grade)) : QString()));
        }
        QVERIFY2(window->status->text().contains(QLocale(QLocale::Chinese, QLocale::Taiwan).toString(qulonglong(expected.Size()))),
                 qPrintable(window->status->text()));
        QVERIFY(window->status->text().contains("毫秒"));
    }

    // A surname is read as a surname and notes no other reading, neither by
    // the 注音 cell's * nor in its tooltip; a given 多音字 keeps both (大
    // ㄉㄚˋ, also ㄉㄞˋ ㄊㄞˋ; 曾 ㄘㄥˊ, also ㄗㄥ), the surname beside it none.
    void notesNoOtherReadingOfTheSurname_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("陳") << "陳志豪" << "ㄔㄣˊ ㄓˋ ㄏㄠˊ" << "ㄔㄣˊ ㄓˋ ㄏㄠˊ";
        QTest::newRow("單 read as a surname") << "單文心" << "ㄕㄢˋ ㄨㄣˊ ㄒㄧㄣ" << "ㄕㄢˋ ㄨㄣˊ ㄒㄧㄣ";
        QTest::newRow("a given 大") << "陳大文" << "ㄔㄣˊ ㄉㄚˋ* ㄨㄣˊ" << "ㄔㄣˊ ㄉㄚˋ* ㄨㄣˊ\n多音字　大：ㄉㄞˋ ㄊㄞˋ";
        QTest::newRow("a given 曾") << "王曾文" << "ㄨㄤˊ ㄘㄥˊ* ㄨㄣˊ" << "ㄨㄤˊ ㄘㄥˊ* ㄨㄣˊ\n多音字　曾：ㄗㄥ";
    }
    void notesNoOtherReadingOfTheSurname() {
        QFETCH(QString, name);
        QFETCH(QString, marked);
        QFETCH(QString, tooltip);
        SearchFor(name.left(1), name.mid(1, 1), name.mid(2, 1));
        QCOMPARE(window->Model()->rowCount(), 1);
        const int zhuyin = name_columns::ColumnOf(analysis::Field::Zhuyin) + 1;  // after ☆
        QCOMPARE(window->Model()->headerData(zhuyin, Qt::Horizontal, Qt::DisplayRole).toString(), "注音");
        QCOMPARE(window->Model()->index(0, zhuyin).data().toString(), marked);
        QCOMPARE(window->Model()->index(0, zhuyin).data(Qt::ToolTipRole).toString(), tooltip);
    }

    // 台語讀音, the last column, as the dictionary reads a name (its rows in
    // data/taigi-readings.tsv): its tooltip lists each character's other
    // readings with their kinds (陳 read Tân as a surname, also tîn 文讀; 大
    // tāi 文讀, also ta 替代字 and tuā 白讀; 王's ông only Ông but for its
    // capital), says that 莉, of a 替代字 reading alone, is not read by a 文讀
    // (nor, as a surname, as a surname is read),
    // that 睿, 毓 and 琅, which the dictionary lacks, are read by their
    // standard forms 叡 (juē/luē 一), 育 (io̍k 一, also io 替) and 瑯 (long 替
    // alone, so not a 文讀), Unihan's kSemanticVariant of each, and that 翊,
    // lacking and of no variant, has no reading, which leaves the cell empty.
    void readsEachNameInTaigi_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("陳志豪") << "陳志豪" << "Tân Tsì-hô" << "Tân Tsì-hô\n其他讀音　陳：tîn（文讀）";
        QTest::newRow("王大文") << "王大文" << "Ông Tāi-bûn" << "Ông Tāi-bûn\n其他讀音　大：ta（替代字）、tuā（白讀）";
        QTest::newRow("王莉豪") << "王莉豪" << "Ông Nī-hô" << "Ông Nī-hô\n莉：讀替代字 nī，不是文讀";
        QTest::newRow("莉大文") << "莉大文" << "Nī Tāi-bûn"
                               << "Nī Tāi-bûn\n其他讀音　大：ta（替代字）、tuā（白讀）\n莉：讀替代字 nī，不是姓氏的讀音";
        QTest::newRow("王睿豪") << "王睿豪" << "Ông Juē-hô" << "Ông Juē-hô\n睿：教育部辭典未收此字，依其正字「叡」讀 juē";
        QTest::newRow("王毓豪") << "王毓豪" << "Ông Io̍k-hô"
                               << "Ông Io̍k-hô\n其他讀音　毓：io（替代字）\n毓：教育部辭典未收此字，依其正字「育」讀 io̍k";
        QTest::newRow("王琅豪") << "王琅豪" << "Ông Long-hô"
                               << "Ông Long-hô\n琅：教育部辭典未收此字，依其正字「瑯」讀替代字 long，不是文讀";
        QTest::newRow("王翊豪") << "王翊豪" << "" << "翊：教育部辭典未收此字";
    }
    void readsEachNameInTaigi() {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QFETCH(QString, tooltip);
        SearchFor(name.left(1), name.mid(1, 1), name.mid(2, 1));
        QCOMPARE(window->Model()->rowCount(), 1);
        const int taigi = name_columns::ColumnOf(analysis::Field::Taigi) + 1;  // after ☆
        QCOMPARE(taigi, window->Model()->columnCount() - 1);
        QCOMPARE(window->Model()->headerData(taigi, Qt::Horizontal, Qt::DisplayRole).toString(), "台語讀音");
        const QString heading = window->Model()->headerData(taigi, Qt::Horizontal, Qt::ToolTipRole).toString();
        for (const char *said : {"名依文讀", "名從主人", "教育部《臺灣台語常用詞辭典》（CC BY-ND 3.0 TW）"})
            QVERIFY2(heading.contains(QString::fromUtf8(said)), qPrintable(heading));
        QCOMPARE(window->Model()->index(0, taigi).data().toString(), cell);
        QCOMPARE(window->Model()->index(0, taigi).data(Qt::ToolTipRole).toString(), tooltip);
    }

    // 諧音 tells both kinds of pun, the Mandarin word first, then the 台語
    // one after 台語：; its tooltip the 台語 word's 臺羅 and meaning, with the
    // name's reading: 杜再南 災難 (ㄗㄞˋ ㄋㄢˊ) and 肚臍 tōo-tsâi (杜 Tōo 姓, 再
    // tsài 一, 南 lâm 一); 杜財旺 肚臍 alone (財 tsâi 一, 旺 ōng 一); 范統一 飯桶
    // alone (Huān Thóng-it, no word).
    void tellsPunsInBothLanguages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("both") << "杜再南" << "災難　台語：肚臍"
                              << "災難　台語：肚臍\n台語「肚臍」tōo-tsâi：肚臍；名字的台語讀音為 Tōo Tsài-lâm，不計聲調";
        QTest::newRow("台語") << "杜財旺" << "台語：肚臍"
                              << "台語：肚臍\n台語「肚臍」tōo-tsâi：肚臍；名字的台語讀音為 Tōo Tsâi-ōng，不計聲調";
        QTest::newRow("華語") << "范統一" << "飯桶" << "飯桶";
    }
    void tellsPunsInBothLanguages() {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QFETCH(QString, tooltip);
        SearchFor(name.left(1), name.mid(1, 1), name.mid(2, 1));
        QCOMPARE(window->Model()->rowCount(), 1);
        const int puns = name_columns::ColumnOf(analysis::Field::UnfortunateWord) + 1;  // after ☆
        QCOMPARE(window->Model()->headerData(puns, Qt::Horizontal, Qt::DisplayRole).toString(), "諧音");
        QCOMPARE(window->Model()->index(0, puns).data().toString(), cell);
        QCOMPARE(window->Model()->index(0, puns).data(Qt::ToolTipRole).toString(), tooltip);
        QCOMPARE(name_columns::ColumnOf(analysis::Field::TaigiUnfortunateWord), -1);  // in 諧音's cell, not a column
    }

    // 排除不雅諧音 leaves out the names heard as a 台語 word too: of 王 with 道
    // or 英 then 濟 or 英, 王道濟 (道 tō, 濟 tsè: 倒債 tó-tsè).
    void noPunsLeavesOutTaigiPuns() {
        SearchFor("王", "道英", "濟英");
        QCOMPARE(window->Model()->rowCount(), 4);
        Click(window->noPuns);
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 3);
        QVERIFY(!Shown(window->results).contains("王道濟"));
    }

    // 性別 through the form, of characters the table has no lean for (丁 女):
    // each suits either sex in a typed list, and a name of two reads 不明,
    // saying why; one of one takes the other's lean (丁豪 男); a common name
    // of one sex is that sex's whatever its characters (秀英 女), and no boy's.
    void sexOfWhatTheTableDoesNotKnow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sex");  // 不限, 男, 女
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("tooltip");
        const QString unknown = "不明\n名字用字表沒有「丁」和「女」的性別傾向（男、女或皆可），無從判斷";
        QTest::newRow("丁女, any") << "王丁女" << 0 << true << "不明" << unknown;
        QTest::newRow("丁女 for a girl") << "王丁女" << 2 << true << "不明" << unknown;
        QTest::newRow("丁女 for a boy") << "王丁女" << 1 << true << "不明" << unknown;
        QTest::newRow("丁豪 for a boy") << "王丁豪" << 1 << true << "男" << "男";
        QTest::newRow("丁豪 for a girl") << "王丁豪" << 2 << false << "" << "";
        QTest::newRow("秀英, any") << "王秀英" << 0 << true << "女" << "女";
        QTest::newRow("秀英 for a boy") << "王秀英" << 1 << false << "" << "";
    }
    void sexOfWhatTheTableDoesNotKnow() {
        QFETCH(QString, name);
        QFETCH(int, sex);
        QFETCH(bool, found);
        QFETCH(QString, cell);
        QFETCH(QString, tooltip);
        Choose(window->sex, sex);
        SearchFor(name.left(1), name.mid(1, 1), name.mid(2, 1));
        QCOMPARE(window->Model()->rowCount(), found ? 1 : 0);
        if (!found) {
            QVERIFY2(window->status->text().contains("性別選「不限」才看得到"), qPrintable(window->status->text()));
            return;
        }
        const int column = name_columns::ColumnOf(analysis::Field::Sex) + 1;  // after ☆
        QCOMPARE(window->Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), "性別");
        QCOMPARE(window->Model()->index(0, column).data().toString(), cell);
        QCOMPARE(window->Model()->index(0, column).data(Qt::ToolTipRole).toString(), tooltip);
    }

    // A pool keeps, for a girl, only the characters whose lean suits: 常用字
    // after 淑 gives 淑安 and 淑芬, never 淑丁 or 淑女, which typed are kept.
    void aPoolForASexKeepsOnlyWhatSuits() {
        Choose(window->sex, 2);
        TypeInto(window->surname, "王");
        TypeInto(window->first, "淑");
        Click(window->secondCommon);
        WaitForResults();
        QStringList names;
        for (int r = 0; r < window->Model()->rowCount(); ++r) names << window->Model()->index(r, 1).data().toString();
        for (const char *name : {"王淑安", "王淑芬"}) QVERIFY2(names.contains(name), name);
        for (const char *name : {"王淑丁", "王淑女", "王淑豪"}) QVERIFY2(!names.contains(name), name);
        TypeInto(window->second, "丁女");
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 2);
    }

    // A new user's search: 陳, 志 and 常用字, then 平仄相間, 排除不雅諧音 and a
    // grandfather's name; each row as the readings judge it.
    void soundsAsTheReadingsJudge() {
        TypeInto(window->surname, "陳");
        TypeInto(window->first, "志");
        Click(window->secondCommon);
        WaitForResults();
        QCOMPARE(window->Model()->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), "注音");
        const auto row = [&](const QString &name) {
            for (int r = 0; r < window->Model()->rowCount(); ++r) {
                if (window->Model()->index(r, 1).data().toString() == name) return r;
            }
            return -1;
        };
        const int hao = row("陳志豪");
        QVERIFY(hao >= 0);
        // The surname 陳 is read as a surname, noting no other reading.
        QCOMPARE(window->Model()->index(hao, 12).data().toString(), "ㄔㄣˊ ㄓˋ ㄏㄠˊ");
        QCOMPARE(window->Model()->index(hao, 12).data(Qt::ToolTipRole).toString(), "ㄔㄣˊ ㄓˋ ㄏㄠˊ");
        QCOMPARE(window->Model()->index(hao, 13).data().toString(), "2-4-2 平仄平");
        QCOMPARE(window->Model()->index(hao, 14).data().toString(), "");
        const int all = window->Model()->rowCount();

        Choose(window->tones, 2);  // 平仄相間
        Click(window->noPuns);
        TypeInto(window->excludedSounds, "陳文雄");
        WaitForResults();
        analysis::CandidateQuery query;
        query.surname = U'陳';
        query.first = {U'志'};
        query.second = analysis::FrequentlyUsedCharacters();
        query.tones = analysis::ToneRule::Alternate;
        query.noUnfortunateWords = true;
        query.excludedSounds = Characters("陳文雄");
        const analysis::Candidates expected(query);
        const auto recommended = expected.Ordered(analysis::CandidateColumn::Recommended, false);
        QCOMPARE(window->Model()->rowCount(), static_cast<int>(expected.Size()));
        QVERIFY(expected.Size() > 0 && window->Model()->rowCount() < all);
        const analysis::Readings &readings = analysis::Readings::Shared();
        for (int r = 0; r < window->Model()->rowCount(); ++r) {
            const QString name = window->Model()->index(r, 1).data().toString();
            QCOMPARE(name, NameOf(expected.At(*recommended, static_cast<std::size_t>(r))));
            QCOMPARE(window->Model()->index(r, 14).data().toString(), "");
            const QString levels = window->Model()->index(r, 13).data().toString().section(' ', 1);
            QVERIFY2(levels == "平仄平" || levels == "仄平仄", qPrintable(name));
            for (const char32_t relative : query.excludedSounds)
                QVERIFY2(!readings.SoundAlike(name.toUcs4()[2], relative), qPrintable(name));
        }

        // 聲調 sorts by the tones, 注音 by the first's reading, then the second's.
        const auto secondTones = [&] {
            std::vector<int> tones;
            for (int r = 0; r < window->Model()->rowCount(); ++r)
                tones.push_back(readings.OfNamePart(window->Model()->index(r, 1).data().toString().toUcs4()[2], 2)->reading.tone);
            return tones;
        };
        ClickHeader(13);
        const std::vector<int> tones = secondTones();  // after 志's 4, in order
        QVERIFY(std::is_sorted(tones.begin(), tones.end()));
        QVERIFY(tones.front() < tones.back());
        ClickHeader(12);
        std::vector<std::pair<int, int>> keys;  // the second character's syllable and tone, row by row
        for (int r = 0; r < window->Model()->rowCount(); ++r) {
            const analysis::CharacterReading *second =
                readings.OfNamePart(window->Model()->index(r, 1).data().toString().toUcs4()[2], 2);
            keys.emplace_back(second->syllable, second->reading.tone);
        }
        QVERIFY(std::is_sorted(keys.begin(), keys.end()));
        QVERIFY(window->Model()->index(0, 12).data().toString().section(' ', 2).startsWith("ㄅ"));
    }

    // 諧音 ranks the names that sound like no unfortunate word first; a second click, those that do.
    void unfortunateWordsSortLastThenFirst() {
        TypeInto(window->surname, "范");
        Click(window->firstCommon);
        TypeInto(window->second, "一");
        WaitForResults();
        const int rows = window->Model()->rowCount();
        ClickHeader(14);
        QCOMPARE(window->Model()->index(0, 14).data().toString(), "");
        QVERIFY(!window->Model()->index(rows - 1, 14).data().toString().isEmpty());
        ClickHeader(14);
        QVERIFY(!window->Model()->index(0, 14).data().toString().isEmpty());
        QCOMPARE(window->Model()->index(rows - 1, 14).data().toString(), "");
        QVERIFY(Shown(window->results).contains("范統一"));
    }

    void headersSortBothWays() {
        SearchFor("林", "大文小明", "志豪一");
        const QStringList listed = Shown(window->results);  // 推薦
        QCOMPARE(listed.size(), 12);
        ClickHeader(7);  // 人格
        QStringList byPerson = Shown(window->results);
        QCOMPARE(byPerson.first(), "林大一");  // 3 + 1
        QCOMPARE(byPerson.last(), "林明豪");   // 8 + 14
        ClickHeader(7);
        QStringList reversed = byPerson;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(Shown(window->results), reversed);
        ClickHeader(1);  // 姓名, by character
        QStringList byName = listed;
        std::sort(byName.begin(), byName.end(), [](const QString &x, const QString &y) { return x.toUcs4() < y.toUcs4(); });
        QCOMPARE(Shown(window->results), byName);
        ClickHeader(0);  // 候選: back to 推薦
        QCOMPARE(Shown(window->results), listed);
        ClickHeader(1);
        // A new search keeps the order the header shows.
        TypeInto(window->excluded, "一");
        WaitForResults();
        byName.removeIf([](const QString &name) { return name.contains("一"); });
        QCOMPARE(Shown(window->results), byName);
    }

    // 吉數 ranks the most lucky first at its first click, 三才 吉 first; a second
    // click reverses each; ties stay in list order.
    void luckColumnsRankTheBestFirst() {
        SearchFor("林", "大文小明志豪美", "宏一二三四五六");
        QStringList listed;  // in the order typed
        for (const QChar first : QString("大文小明志豪美")) {
            for (const QChar second : QString("宏一二三四五六")) listed << QString("林") + first + second;
        }
        const auto value = [&](const QString &name, int column) {
            const analysis::NameAnalysis analysed = analysis::AnalyseName(ToBig5(name.mid(0, 1)), ToBig5(name.mid(1, 1)),
                                                                          ToBig5(name.mid(2, 1)));
            if (column == 11) return -analysis::LuckyGridCount(analysed);
            const analysis::SanCai sanCai = analysis::SanCaiOf(analysed);
            int rank = static_cast<int>(*sanCai.grade);
            for (const analysis::Element element : sanCai.elements) rank = rank * 5 + static_cast<int>(element);
            return rank;
        };
        for (const int column : {11, 10}) {
            QStringList best = listed;
            std::stable_sort(best.begin(), best.end(),
                             [&](const QString &x, const QString &y) { return value(x, column) < value(y, column); });
            QVERIFY(best != listed);
            ClickHeader(1);  // from another column, so that the next click is a first one
            ClickHeader(column);
            QCOMPARE(Shown(window->results), best);
            ClickHeader(column);
            std::reverse(best.begin(), best.end());
            QCOMPARE(Shown(window->results), best);
        }
    }

    void copiesTheSelectedRowsAsTsv() {
        SearchFor("王", "小", "明文");  // 推薦: 王小文's five lucky grids first
        QTest::mouseClick(window->results->viewport(), Qt::LeftButton, {}, RowCentre(0));
        QTest::mouseClick(window->results->viewport(), Qt::LeftButton, Qt::ShiftModifier, RowCentre(1));
        QTest::keySequence(window->results, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(analysis::RowHeader('\t', analysis::GridNaming::Common)) +
                     "王小文\t4\t3\t4\t5\t7\t7\t11\t5\t5\t7\t7\t1\t5\t土\t金\t金\t木\t土\t吉\t吉\t吉\t吉\t吉\t土金金\t吉\t5"
                     "\tㄨㄤˊ ㄒㄧㄠˇ ㄨㄣˊ\t2-3-2\t平仄平\t\t\t小：小巧、細小；文：文采、有學問\t皆可\t\t\t\t\t單姓雙名\tWANG, XIAO-WEN\tÔng Siáu-bûn\t\n"  // its one line, 小人之過也必文, speaks of 小人
                     "王小明\t4\t3\t8\t5\t7\t11\t15\t9\t5\t7\t1\t5\t9\t土\t金\t木\t土\t水\t吉\t吉\t吉\t吉\t凶\t土金木\t凶\t4"
                     "\tㄨㄤˊ ㄒㄧㄠˇ ㄇㄧㄥˊ\t2-3-2\t平仄平\t\t\t小：小巧、細小；明：光亮、明白事理\t皆可\t\t\t\t\t單姓雙名\tWANG, XIAO-MING\tÔng Siáu-bîng\t\n");
    }

    void exportsEveryRowShownOrSaysWhyNot() {
        SearchFor("王", "小", "明文");
        ClickHeader(4);  // 名二, ascending: 文 (4) before 明 (8)
        // 匯出… asks where, in a dialog for saving; cancelled, it writes nothing.
        QTemporaryDir folder;
        QCOMPARE(SaveDialogFilters(window->exportButton), "以 Tab 分隔 (*.tsv);;以逗號分隔 (*.csv)");

        // The file chosen gets every row shown, in the order shown.
        const QString csv = folder.filePath("names.csv");
        QVERIFY(ExportAndWait(csv));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QString::fromStdString(analysis::RowHeader(',', analysis::GridNaming::Common)).toUtf8() +
                                        "王小文,4,3,4,5,7,7,11,5,5,7,7,1,5,土,金,金,木,土,吉,吉,吉,吉,吉,土金金,吉,5,"
                                        "ㄨㄤˊ ㄒㄧㄠˇ ㄨㄣˊ,2-3-2,平仄平,,,小：小巧、細小；文：文采、有學問,皆可,,,,,單姓雙名,\"WANG, XIAO-WEN\",Ông Siáu-bûn,\n"
                                        "王小明,4,3,8,5,7,11,15,9,5,7,1,5,9,土,金,木,土,水,吉,吉,吉,吉,凶,土金木,凶,4,"
                                        "ㄨㄤˊ ㄒㄧㄠˇ ㄇㄧㄥˊ,2-3-2,平仄平,,,小：小巧、細小；明：光亮、明白事理,皆可,,,,,單姓雙名,\"WANG, XIAO-MING\",Ông Siáu-bîng,\n");
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"names.csv"});

        // Where nothing can be written, the window says so and leaves no file.
        QString warning;
        CloseMessageBox(warning);
        QVERIFY(!ExportAndWait("/proc/norvessa-names.tsv"));
        QVERIFY2(warning.startsWith("無法匯出到 /proc/norvessa-names.tsv："), qPrintable(warning));
        QVERIFY(!QFile::exists("/proc/norvessa-names.tsv"));
    }

    void enterAndDoubleClickOpenTheNameInItsStandard() {
        Choose(window->standard, 1);
        SearchFor("陳", "大", "文堃");
        QSignalSpy opened(window.get(), &FinderWindow::OpenRequested);
        QTest::mouseDClick(window->results->viewport(), Qt::LeftButton, {}, RowCentre(1));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), "陳大堃");
        QCOMPARE(opened[0][1].value<StrokeStandard>(), StrokeStandard::KangXi);
        window->results->setFocus();
        Press(Qt::Key_Up);
        Press(Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1][0].toString(), "陳大文");
        // Tab leaves the table, cell by cell though it is, as it leaves a list.
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), window->exportButton);
        Press(Qt::Key_Backtab);
        QCOMPARE(Focus(), window->results);
    }

    // A name opens in the standard of the results it is shown in, though a
    // search in the other standard has started meanwhile.
    void aNameOpensInTheStandardOfItsResults() {
        SearchFor("陳", "大", "文");
        QSignalSpy opened(window.get(), &FinderWindow::OpenRequested);
        Choose(window->standard, 1);  // 康熙筆畫: a new search, not shown yet
        QVERIFY(window->Searching());
        window->results->setFocus();
        window->results->setCurrentIndex(window->Model()->index(0, 1));
        Press(Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][1].value<StrokeStandard>(), StrokeStandard::Big5);
        WaitForResults();
        window->results->setCurrentIndex(window->Model()->index(0, 1));
        Press(Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1][1].value<StrokeStandard>(), StrokeStandard::KangXi);
    }

    // An export writes the rows in the order shown when it started, whatever
    // is sorted while it runs.
    // A parent's first search, as a first run starts: 林, the master's 康熙
    // counts 12 and 4. The names use characters that real names use, none
    // unfit and none that sounds like an unfortunate word, each with its
    // glosses and lean; with 三才 吉 none is left, and
    // the count line says why.
    void aParentsSearchFindsRealNamesAndSaysWhyNoneIsLeft() {
        OpenWindow(false);
        for (QCheckBox *box : {window->firstNameCharacters, window->secondNameCharacters, window->noUnfit, window->noPuns})
            QVERIFY(box->isChecked());
        QVERIFY(!window->firstCommon->isChecked());
        QCOMPARE(window->sex->currentText(), "不限");
        Choose(window->standard, 1);
        TypeInto(window->surname, "林");
        TypeInto(window->firstStrokes, "12");
        TypeInto(window->secondStrokes, "4");
        WaitForResults();
        const int meanings = name_columns::ColumnOf(analysis::Field::Meanings) + 1;
        const int sex = name_columns::ColumnOf(analysis::Field::Sex) + 1;
        QCOMPARE(window->Model()->headerData(meanings, Qt::Horizontal, Qt::DisplayRole).toString(), "字義");
        QCOMPARE(window->Model()->headerData(sex, Qt::Horizontal, Qt::DisplayRole).toString(), "性別");
        QVERIFY(window->Model()->rowCount() > 100);
        for (int row = 0; row < window->Model()->rowCount(); ++row) {
            const QString name = window->Model()->Name(row);
            for (const uint c : name.mid(1).toUcs4()) QVERIFY2(analysis::NameCharacterOf(c), qPrintable(name));
            QVERIFY2(window->Model()->index(row, meanings).data().toString().count("：") == 2, qPrintable(name));
            QVERIFY(!window->Model()->index(row, sex).data().toString().isEmpty());
            QVERIFY2(window->Model()->index(row, name_columns::ColumnOf(analysis::Field::UnfortunateWord) + 1).data().toString().isEmpty(),
                     qPrintable(name));
        }
        // The best first: every grid's luck counted, then tones that alternate.
        const int tones = name_columns::ColumnOf(analysis::Field::Tones) + 1;
        QCOMPARE(window->Model()->index(0, tones).data().toString().section(' ', 1), "平仄平");

        Choose(window->sex, 2);  // 女
        WaitForResults();
        QVERIFY(window->Model()->rowCount() > 0);
        for (int row = 0; row < window->Model()->rowCount(); ++row) {
            const QString lean = window->Model()->index(row, sex).data().toString();
            QVERIFY2(lean == "女" || lean == "皆可", qPrintable(window->Model()->Name(row) + lean));
        }
        Choose(window->sanCai, 1);  // 吉
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY2(window->status->text().contains("三才都是水水土，凶：三才選「不限」才看得到"), qPrintable(window->status->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(window->results)->text(QAccessible::Description),
                 window->status->text());
    }

    // An unfit character typed into a list is left out and said to be; alone
    // at its position, a generation character, it stays, and its row says why.
    void unfitCharactersTypedAreSaidNeverDroppedInSilence() {
        Click(window->noUnfit);
        QVERIFY(window->noUnfit->isChecked());
        SearchFor("王", "死大", "明");
        QCOMPARE(Shown(window->results), QStringList{"王大明"});
        QVERIFY2(window->status->text().contains("已略去所列的不宜用字 死（死喪）"), qPrintable(window->status->text()));
        QVERIFY(window->status->text().contains("已排除不宜用字 1 個"));
        TypeInto(window->first, "死");
        WaitForResults();
        QCOMPARE(Shown(window->results), QStringList{"王死明"});
        QVERIFY2(window->status->text().contains("不宜用字 死（死喪） 為該位置唯一的字，仍保留"), qPrintable(window->status->text()));
        const QString why = window->Model()->index(0, 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(why.startsWith("王死明\n死：不宜用字，死喪"), qPrintable(why));
        TypeInto(window->first, "死死");  // typed twice, still one character
        WaitForResults();
        QCOMPARE(Shown(window->results), QStringList{"王死明"});
        QVERIFY(window->status->text().contains("仍保留"));
        Click(window->noUnfit);
        WaitForResults();
        QVERIFY(!window->status->text().contains("不宜"));
    }

    // 菜市場名: 家豪 is the commonest boys' name of all years, with its
    // people and whose figures they are; 避開菜市場名 leaves it out, and
    // says so where it leaves nothing.
    void commonNamesAreMarkedAndCanBeAvoided() {
        QVERIFY(!window->notPopular->isChecked());
        SearchFor("林", "家", "好豪");
        ClickHeader(1);  // by name: 好 before 豪
        QCOMPARE(Shown(window->results), (QStringList{"林家好", "林家豪"}));
        const int popular = name_columns::ColumnOf(analysis::Field::Popular) + 1;
        QCOMPARE(window->Model()->headerData(popular, Qt::Horizontal, Qt::DisplayRole).toString(), "菜市場名");
        QCOMPARE(window->Model()->index(1, popular).data().toString(), "不分年代男性第 1 名，14,038 人…");
        const QString tip = window->Model()->index(1, popular).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("1981–1990 年出生男性第 1 名，4,864 人") && tip.endsWith("內政部戶政司《全國姓名統計分析》112年版"),
                 qPrintable(tip));
        QCOMPARE(window->Model()->index(0, popular).data().toString(), "");
        QVERIFY(window->Model()->index(0, popular).data(Qt::ToolTipRole).isNull());
        Click(window->notPopular);
        WaitForResults();
        QCOMPARE(Shown(window->results), QStringList{"林家好"});
        TypeInto(window->second, "豪");
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY2(window->status->text().contains("這些名字都是菜市場名：取消「避開菜市場名」才看得到"),
                 qPrintable(window->status->text()));
    }

    // 出處: the first source in the column, the rest in its tooltip;
    // 只要有出處 keeps the names with one; 取自詩句 takes the names from a
    // line in place of the lists, greys them, and refuses a line of no
    // Chinese character, saying so.
    void sourcesShowFilterAndGiveNamesFromALine() {
        SearchFor("王", "靜姝", "姝女");
        ClickHeader(1);
        QCOMPARE(Shown(window->results), (QStringList{"王姝女", "王姝姝", "王靜女", "王靜姝"}));
        const int source = name_columns::ColumnOf(analysis::Field::Source) + 1;
        QCOMPARE(window->Model()->headerData(source, Qt::Horizontal, Qt::DisplayRole).toString(), "出處");
        QCOMPARE(window->Model()->index(3, source).data().toString(), "《詩經·邶風·靜女》「靜女其姝」");
        QVERIFY(window->Model()->index(3, source).data(Qt::ToolTipRole).toString().startsWith(
            "《詩經·邶風·靜女》「靜女其姝」\n出處：\n《詩經·邶風·靜女》"));
        Click(window->withSource);
        WaitForResults();
        QCOMPARE(Shown(window->results), (QStringList{"王靜女", "王靜姝"}));
        Click(window->withSource);

        TypeInto(window->fromLine, "蒹葭苍苍，白露为霜");
        WaitForResults();
        QVERIFY(!window->first->isEnabled() && !window->secondNameCharacters->isEnabled());
        QCOMPARE(window->Model()->rowCount(), 10);  // 蒹葭 蒹蒼 葭蒼 蒼蒼, and the six of 白露為霜
        const int at = static_cast<int>(Shown(window->results).indexOf("王白為"));  // simplified typed, traditional taken
        QVERIFY(at >= 0);
        QCOMPARE(window->Model()->index(at, source).data().toString(), "《詩經·秦風·蒹葭》「白露為霜」");
        TypeInto(window->surname, "");
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);  // a line gives no name without a surname
        QVERIFY2(window->status->text().contains("請先輸入姓氏"), qPrintable(window->status->text()));
        TypeInto(window->surname, "王");
        TypeInto(window->fromLine, "abc");
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY2(window->status->text().contains("「取自詩句」沒有漢字"), qPrintable(window->status->text()));
        TypeInto(window->fromLine, "");
        WaitForResults();
        QVERIFY(window->first->isEnabled());
        QCOMPARE(window->Model()->rowCount(), 4);
        // A line kept from the last run greys the lists as a typed one does.
        window->Form()->SetState({{"取自詩句", "白露為霜"}});
        QVERIFY(!window->first->isEnabled());
        window->Form()->SetState({});
        QVERIFY(window->first->isEnabled());
    }

    // Without its index of the classics (a run of its own, the index pointed
    // elsewhere), the finder still searches and shows its names, without
    // sources; 只要有出處 finds none and the count line says why.
    void withoutItsIndexTheFinderSaysSoAndGoesOn() {
        if (analysis::Classics::IfReadable()) QSKIP("the index is readable: the run without it tells");
        SearchFor("王", "靜", "姝女");
        QCOMPARE(window->Model()->rowCount(), 2);
        const int source = name_columns::ColumnOf(analysis::Field::Source) + 1;
        QCOMPARE(window->Model()->index(0, source).data().toString(), "");
        Click(window->withSource);
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY2(window->status->text().contains("無法搜尋出處") && window->status->text().contains("/nonexistent"),
                 qPrintable(window->status->text()));
    }

    // The save dialog opens in the user's documents, then where the last file
    // went; under a Taiwanese locale (a run of its own) its buttons speak Chinese.
    void fileDialogsOpenWhereTheUserWasAndSpeakTheirLanguage() {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        QFile::remove(finder_settings::Path());
        SearchFor("王", "小", "明文");
        QTemporaryDir elsewhere;
        QString opened, buttons;
        const auto saveInto = [&](const QString &path) {
            WhenModal([&, path](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                if (!dialog) return modal->close();
                opened = dialog->directory().absolutePath();
                for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                    if (!button->text().isEmpty()) buttons += button->text() + ' ';
                if (path.isEmpty()) return dialog->close();
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
                return true;
            });
        };
        saveInto(elsewhere.filePath("names.tsv"));
        QSignalSpy exported(window.get(), &FinderWindow::ExportFinished);
        Click(window->exportButton);
        QCOMPARE(opened, QDir(documents).absolutePath());
        QVERIFY(!exported.isEmpty() || exported.wait(60000));
        QVERIFY(QFile::exists(elsewhere.filePath("names.tsv")));
        saveInto({});
        Click(window->exportButton);
        QCOMPARE(opened, QDir(elsewhere.path()).absolutePath());
        if (QLocale().name() == "zh_TW") {
            QVERIFY2(buttons.contains("儲存") && buttons.contains("取消"), qPrintable(buttons));
        } else {
            QVERIFY2(buttons.contains("Save"), qPrintable(buttons));
        }
    }

    // Closed and opened again, the finder shows the last search: every box,
    // check box and choice, the order and a column widened by hand; 重設
    // returns to the first run's.
    void keepsTheSearchBetweenRunsAndResets() {
        QFile::remove(finder_settings::Path());
        window.reset();
        OpenWindow(false);
        window->KeepBetweenRuns();
        const QVariantMap firstRun = window->Form()->State();
        Choose(window->standard, 1);
        TypeInto(window->surname, "林");
        TypeInto(window->first, "家志");
        TypeInto(window->firstStrokes, "10");
        TypeInto(window->second, "豪明");
        TypeInto(window->excluded, "死");
        TypeInto(window->excludedSounds, "雄");
        for (QCheckBox *box : window->findChildren<QCheckBox *>()) Click(box);
        for (QComboBox *choice : window->findChildren<QComboBox *>()) {
            if (choice != window->standard) Choose(choice, 1);
        }
        WaitForResults();
        ClickHeader(1);  // by name
        QHeaderView *header = window->results->horizontalHeader();
        header->resizeSection(2, header->sectionSize(2) + 40);
        const QVariantMap kept = window->Form()->State();
        QVERIFY(kept != firstRun);
        const int width = header->sectionSize(2);
        window.reset();

        OpenWindow(false);
        window->KeepBetweenRuns();
        WaitForResults();
        QCOMPARE(window->Form()->State(), kept);
        QCOMPARE(window->surname->text(), "林");
        QVERIFY(!window->noUnfit->isChecked());
        QCOMPARE(window->standard->currentIndex(), 1);
        header = window->results->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sectionSize(2), width);

        Click(window->reset);
        WaitForResults();
        QCOMPARE(window->Form()->State(), firstRun);
        QVERIFY(window->surname->text().isEmpty());
        QVERIFY(window->noUnfit->isChecked());
        QCOMPARE(header->sortIndicatorSection(), -1);
        QVERIFY(header->sectionSize(2) < width);
    }

    // The window comes back at the size it was closed at, and in its place
    // (a Wayland client's place is the compositor's; the tests' platform
    // places windows as X11 does).
    void keepsTheWindowsSizeAndPlaceBetweenRuns() {
        QFile::remove(finder_settings::Path());
        window.reset();
        OpenWindow(false);
        window->KeepBetweenRuns();
        QVERIFY(window->size() != QSize(700, 500));
        window->resize(700, 500);
        window->move(30, 40);
        window.reset();

        OpenWindow(false);
        window->KeepBetweenRuns();
        QCOMPARE(window->size(), QSize(700, 500));
        QCOMPARE(window->pos(), QPoint(30, 40));
    }

    // Whatever its settings file holds, the finder starts at once: each value
    // of its kind and in range kept, each other one as on a first run, an
    // older finder's file read; a file that cannot be read is told once, in
    // the foot, and the finder starts as on a first run, and another user's
    // file, or one in another user's folder, is left as it is.
    void startsWhateverTheSettingsFileHolds_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("kind");  // file, unreadable, FIFO, folder, others' file, others' folder, none in others' folder
        QTest::addColumn<QVariantMap>("changes");  // the form's values that are not a first run's
        QTest::addColumn<int>("nameWidth");        // 0: a first run's
        QTest::addColumn<QSize>("size");           // a side of -1: a first run's
        QTest::addColumn<QPoint>("place");         // (-1, -1): a first run's
        QTest::addColumn<QString>("sorted");       // the column sorted by, descending; empty: none, as on a first run
        QTest::addColumn<QString>("folder");       // where the file dialogs open; empty: a first run's
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("leftAsItIs");      // else written anew as the window closes
        const QByteArray kept = "[dialogs]\nfolder=/tmp\n[form]\n姓氏=林\n聲調=1\n[widths]\nname=150\n"
                                "[results]\nsort=name\norder=descending\n[window]\nwidth=700\nheight=500\nx=30\ny=40\n";
        const QVariantMap lin = {{"姓氏", "林"}};
        const QVariantMap linTones = {{"姓氏", "林"}, {"聲調", 1}};
        const QSize first(-1, -1);
        const QPoint firstPlace(-1, -1);
        const QByteArray older = OlderSettings(linTones, HeaderState(150), Geometry({30, 40, 700, 500}), "/tmp");
        QByteArray damagedHeader = HeaderState(150);
        damagedHeader.replace(25, 4, "\x3f\xff\xff\xff");  // the count of the places' sections
        const QByteArray olderCut = older.left(older.indexOf("form=") + 40);
        // clang-format off
        QTest::newRow("kept") << kept << "file" << linTones << 150 << QSize(700, 500) << QPoint(30, 40) << "name" << "/tmp" << false << false;
        QTest::newRow("a text where a number is wanted")
            << QByteArray("[form]\n姓氏=林\n聲調=平仄相間\n[widths]\nname=寬\n[window]\nwidth=七百\nheight=500\nx=三十\ny=40\n")
            << "file" << lin << 0 << QSize(-1, 500) << firstPlace << "" << "" << false << false;
        QTest::newRow("a negative width") << QByteArray("[widths]\nname=-150\n[window]\nwidth=-700\nheight=500\n")
            << "file" << QVariantMap() << 0 << QSize(-1, 500) << firstPlace << "" << "" << false << false;
        QTest::newRow("a size of 100000×100000") << QByteArray("[form]\n姓氏=林\n[window]\nwidth=100000\nheight=100000\n")
            << "file" << lin << 0 << first << firstPlace << "" << "" << false << false;
        QTest::newRow("the form's values of other kinds")
            << QByteArray("[form]\n姓氏=林\n排除不宜用字=0\n只要有出處=yes\n性別=7\n聲調=一\n名字第一字筆畫=十\n名字第二字筆畫=12\n"
                          "名字第二字=@Variant(\\0\\0\\0\\n)\n"
                          "[results]\nsort=nothing\norder=descending\n[dialogs]\nfolder=tmp\n")
            << "file" << QVariantMap{{"姓氏", "林"}, {"名字第二字筆畫", "12"}} << 0 << first << firstPlace << "" << "" << false << false;
        QTest::newRow("cut in the middle of a line") << kept.left(kept.indexOf("height=") + 3)
            << "file" << linTones << 150 << QSize(700, -1) << firstPlace << "name" << "/tmp" << false << false;
        QTest::newRow("an older finder's") << older << "file" << linTones << 150 << QSize(700, 500) << QPoint(30, 40) << "name" << "/tmp" << false << false;
        QTest::newRow("an older finder's, cut in its search") << olderCut << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("an older header of random bytes") << OlderSettings(lin, RandomBytes(200, 7), Geometry({30, 40, 700, 500}))
            << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("an older header with a count damaged") << OlderSettings(lin, damagedHeader, Geometry({30, 40, 700, 500}))
            << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("an older search nested 40,000 deep, within 1 MiB") << NestedForm(40000)
            << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("an older search nested 50,000 deep") << NestedForm(50000)
            << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("50 MB") << "[form]\n姓氏=林\n" + QByteArray("x=y\n").repeated(12'500'000)
            << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("not text") << "[form]\n姓氏=林\n" + RandomBytes(4096, 8)
            << "file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << false;
        QTest::newRow("unreadable") << kept << "unreadable" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << true;
        QTest::newRow("a FIFO") << QByteArray() << "FIFO" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << true;
        QTest::newRow("a folder") << QByteArray() << "folder" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << true;
        QTest::newRow("another user's") << kept << "others' file" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << true;
        QTest::newRow("none, in another user's config folder") << QByteArray() << "none in others' folder" << QVariantMap() << 0 << first << firstPlace << "" << "" << true << true;
        QTest::newRow("in another user's folder") << kept << "others' folder" << linTones << 150 << QSize(700, 500) << QPoint(30, 40) << "name" << "/tmp" << true << true;
        // clang-format on
    }
    void startsWhateverTheSettingsFileHolds() {
        QFETCH(QByteArray, file);
        QFETCH(QString, kind);
        QFETCH(QVariantMap, changes);
        QFETCH(int, nameWidth);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        QFETCH(QString, sorted);
        QFETCH(QString, folder);
        QFETCH(bool, told);
        QFETCH(bool, leftAsItIs);
        if (kind.startsWith("others'") && ::geteuid() != 0)
            QSKIP("another user's file is made by chown, which only root may do (CI runs as root)");
        const QString path = finder_settings::Path();
        const QByteArray encoded = QFile::encodeName(path);
        const QString configFolder = QFileInfo(path).path();
        const QString configsFolder = QFileInfo(configFolder).path();
        const int nameColumn = int(ColumnKeys().indexOf("name"));

        // A first run's, for each value to be told from.
        QFile::remove(path);
        window.reset();
        OpenWindow(false);
        window->KeepBetweenRuns();
        WaitForResults();
        QVariantMap expected = window->Form()->State();
        const int firstWidth = window->results->horizontalHeader()->sectionSize(nameColumn);
        const QSize firstSize = window->size();
        const QPoint firstPlace = window->pos();
        window.reset();
        QFile::remove(path);
        const QString firstFolder = file_dialogs::StartingFolder();

        const auto restore = qScopeGuard([&] {
            window.reset();
            for (const QString &mine : {configFolder, configsFolder})
                if (QFileInfo::exists(mine) && ::chown(QFile::encodeName(mine), ::geteuid(), ::getegid()) != 0)
                    qWarning("chown back: %s", std::strerror(errno));
            QDir(path).removeRecursively();
            QFile::remove(path);
        });
        QVERIFY(QDir().mkpath(configFolder));
        if (kind == "none in others' folder") {
            QVERIFY(QDir(configFolder).removeRecursively());
            QCOMPARE(::chown(QFile::encodeName(configsFolder), 65534, 65534), 0);
        } else if (kind == "FIFO") {
            QCOMPARE(::mkfifo(encoded, 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile written(path);
            QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
        }
        if (kind == "others' file") QCOMPARE(::chown(encoded, 65534, 65534), 0);
        if (kind == "others' folder") QCOMPARE(::chown(QFile::encodeName(configFolder), 65534, 65534), 0);
        // Unreadable to its owner: root too, while the window lives.
        std::optional<AsOrdinaryUser> ordinary;
        if (kind == "unreadable") {
            QVERIFY(QFile::setPermissions(path, {}));
            if (!ordinary.emplace().Binding()) QSKIP("this root cannot give up overriding permissions");
        }

        OpenWindow(false);
        window->KeepBetweenRuns();
        WaitForResults();
        expected.insert(changes);
        QCOMPARE(window->Form()->State(), expected);
        QHeaderView *header = window->results->horizontalHeader();
        QCOMPARE(header->sectionSize(nameColumn), nameWidth ? nameWidth : firstWidth);
        QCOMPARE(header->sortIndicatorSection(), sorted.isEmpty() ? -1 : int(ColumnKeys().indexOf(sorted)));
        if (!sorted.isEmpty()) QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(window->size(), QSize(size.width() < 0 ? firstSize.width() : size.width(),
                                       size.height() < 0 ? firstSize.height() : size.height()));
        QCOMPARE(window->pos(), place == QPoint(-1, -1) ? firstPlace : place);
        QCOMPARE(file_dialogs::StartingFolder(), folder.isEmpty() ? firstFolder : folder);
        if (told) {
            QTRY_VERIFY2(window->notice->isVisible() && window->notice->text().contains(path),
                         qPrintable(window->notice->text()));
        } else {
            QVERIFY2(window->notice->isHidden(), qPrintable(window->notice->text()));
        }
        window.reset();
        ordinary.reset();

        struct stat after {};
        if (kind == "none in others' folder") {
            QVERIFY2(!QFileInfo::exists(configFolder), "a folder made in another user's");
            return;
        }
        QCOMPARE(::lstat(encoded, &after), 0);
        if (!leftAsItIs) {
            const QByteArray written = Contents(path);
            QVERIFY2(written.contains("\n[window]\nheight=") && !written.contains("@Variant(") && !written.contains("@ByteArray("),
                     written.left(400).constData());
        } else if (kind == "FIFO") {
            QVERIFY(S_ISFIFO(after.st_mode));
        } else if (kind == "folder") {
            QVERIFY(S_ISDIR(after.st_mode));
        } else {
            QCOMPARE(Contents(path), file);
            QCOMPARE(after.st_uid, kind == "others' file" ? 65534u : ::geteuid());
        }
    }

    // An older finder's file, as it wrote it, is read once and written anew in
    // plain keys as the window opens, before anything changes: the same
    // search, order, columns, size and place, and the file dialogs' folder.
    void rewritesAnOlderFindersSettingsAtOnce() {
        const QTemporaryDir documents;
        TypeInto(window->surname, "林");
        TypeInto(window->first, "家志");
        Choose(window->tones, 2);
        WaitForResults();
        const QVariantMap form = window->Form()->State();
        QHeaderView *header = window->results->horizontalHeader();
        const int nameColumn = int(ColumnKeys().indexOf("name"));
        header->resizeSection(nameColumn, 150);
        header->setSortIndicator(nameColumn, Qt::DescendingOrder);
        window->resize(700, 500);
        window->move(30, 40);
        const QByteArray older = OlderSettings(form, header->saveState(), window->saveGeometry(), documents.path());
        QVERIFY(older.contains("@Variant(") && older.contains("@ByteArray("));
        window.reset();
        QFile written(finder_settings::Path());
        QVERIFY(QDir().mkpath(QFileInfo(written).path()));
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(older) == older.size());
        written.close();

        OpenWindow(false);
        window->KeepBetweenRuns();
        const QString now = QString::fromUtf8(Contents(finder_settings::Path()));
        QVERIFY2(!now.contains('@'), qPrintable(now));
        for (const QString &lines : {"[dialogs]\nfolder=" + documents.path() + "\n", QString("\n[form]\n"),
                                     QString("\n姓氏=林\n"), QString("\n名字第一字=家志\n"), QString("\n聲調=2\n"),
                                     QString("\n排除不宜用字=false\n"), QString("\n[widths]\n"), QString("\nname=150\n"),
                                     QString("\n[results]\norder=descending\nsort=name\n"),
                                     QString("\n[window]\nheight=500\nmaximized=false\nwidth=700\nx=30\ny=40\n")})
            QVERIFY2(now.contains(lines), qPrintable(lines));
        WaitForResults();
        QCOMPARE(window->Form()->State(), form);
        QCOMPARE(window->results->horizontalHeader()->sectionSize(nameColumn), 150);
        QCOMPARE(window->size(), QSize(700, 500));
        QCOMPARE(window->pos(), QPoint(30, 40));
        QCOMPARE(file_dialogs::StartingFolder(), documents.path());
    }

    // A box's text comes back as it was, whatever it holds, and reads as
    // QSettings reads it, the format an older finder reads: an "@" first,
    // quotes, a comma, a semicolon, an equals sign, a backslash, a tab before
    // a hex digit, a space at the end.
    void keepsAnyTextAsItIs() {
        const QString path = finder_settings::Path();
        const QString line = "@風 \"雨,晴\"; 陰=雪 \\ 霜\tA ";
        QFile::remove(path);
        window.reset();
        OpenWindow(false);
        window->KeepBetweenRuns();
        window->fromLine->setText(line);
        QCOMPARE(window->fromLine->text(), line);
        window.reset();
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("form/取自詩句").toString(), line);

        OpenWindow(false);
        window->KeepBetweenRuns();
        QCOMPARE(window->fromLine->text(), line);
    }

    // 格名: as Taiwan's masters name them, by default, 人格 is 姓＋名一 (林志宏:
    // 8 + 7 = 15, 吉) and 地格 名一＋名二 (7 + 7 = 14, 凶); the window's own
    // naming the other way round; 三才 the same sums either way.
    void namesTheGridsAsTheUserChooses() {
        QCOMPARE(window->naming->currentText(), "通行");
        SearchFor("林", "志", "宏豪");
        ClickHeader(1);  // by name: 宏 before 豪
        QCOMPARE(Shown(window->results), (QStringList{"林志宏", "林志豪"}));
        const int surnameAndFirst = name_columns::ColumnOf(analysis::Field::GroundGrid) + 1;
        const int firstAndSecond = name_columns::ColumnOf(analysis::Field::PersonGrid) + 1;
        const int sanCai = name_columns::ColumnOf(analysis::Field::SanCai) + 1;
        const auto heading = [&](int column, int role = Qt::DisplayRole) {
            return window->Model()->headerData(column, Qt::Horizontal, role).toString();
        };
        const auto cell = [&](int row, int column) { return window->Model()->index(row, column).data().toString(); };
        const auto luckyBox = [&](const QString &name) {
            for (QCheckBox *box : window->lucky)
                if (box->accessibleName() == name) return box;
            return static_cast<QCheckBox *>(nullptr);
        };
        QCOMPARE(heading(surnameAndFirst), "人格");
        QCOMPARE(heading(firstAndSecond), "地格");
        QVERIFY2(heading(surnameAndFirst, Qt::ToolTipRole).startsWith("人格：姓＋名一，主運"), qPrintable(heading(surnameAndFirst, Qt::ToolTipRole)));
        QVERIFY2(cell(0, surnameAndFirst).startsWith("15 "), qPrintable(cell(0, surnameAndFirst)));
        QVERIFY2(cell(0, firstAndSecond).startsWith("14 "), qPrintable(cell(0, firstAndSecond)));
        QCOMPARE(cell(0, sanCai), "水土火 吉");
        QVERIFY(window->Model()->Text({0}, '\t').startsWith("name\tsurname_strokes\tgiven1_strokes\tgiven2_strokes\theaven\tperson\tground"));

        Click(luckyBox("人格吉數"));  // 姓＋名一: 15 and 15, both 吉
        WaitForResults();
        QCOMPARE(Shown(window->results), (QStringList{"林志宏", "林志豪"}));
        Click(luckyBox("人格吉數"));
        Click(luckyBox("地格吉數"));  // 名一＋名二: 14 凶, 21 吉
        WaitForResults();
        QCOMPARE(Shown(window->results), QStringList{"林志豪"});

        // The window's naming: the same grid filtered, now named 人格, and the headers swapped.
        Choose(window->naming, 1);
        WaitForResults();
        QCOMPARE(window->naming->currentText(), "本程式視窗");
        QVERIFY(luckyBox("人格吉數")->isChecked());
        QCOMPARE(Shown(window->results), QStringList{"林志豪"});
        QCOMPARE(heading(surnameAndFirst), "地格");
        QCOMPARE(heading(firstAndSecond), "人格");
        QVERIFY2(heading(surnameAndFirst, Qt::ToolTipRole).startsWith("地格：姓＋名一，一般稱人格"),
                 qPrintable(heading(surnameAndFirst, Qt::ToolTipRole)));
        QCOMPARE(cell(0, sanCai), "水土木 凶");
        QVERIFY(window->Model()->Text({0}, '\t').startsWith("name\tsurname_strokes\tgiven1_strokes\tgiven2_strokes\theaven\tground\tperson"));
        Choose(window->naming, 0);
    }

    // At 1024×768 every column can be read whole (scrolling sideways where it
    // must), every cell's whole text is in its tooltip, a note's too, and
    // every button shows its text whole.
    void readsWholeOnASmallScreen() {
        window->resize(1024, 768);
        SearchFor("林", "志家", "豪");
        ShowShortlist();
        QVERIFY(window->List()->Toggle("林志豪", analysis::StrokeStandard::Big5));
        QVERIFY(window->List()->SetNote(0, "奶奶喜歡，外公說字義好，要再問問算命的老師"));
        for (QTableView *view : {static_cast<QTableView *>(window->results), static_cast<QTableView *>(window->shortlistView)}) {
            const QFontMetrics metrics(view->font());
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QModelIndex cell = view->model()->index(0, column);
                const QString text = cell.data().toString();
                const QString tip = cell.data(Qt::ToolTipRole).toString();
                const bool star = view == window->results && column == ResultsModel::kMarkColumn;  // its tooltip: the keys
                QString whole = text;  // a … says the tooltip has more
                if (whole.endsWith("…")) whole.chop(1);
                if (!text.isEmpty() && !star) QVERIFY2(tip.contains(whole), qPrintable(text + " / " + tip));
                const QFont font = cell.data(Qt::FontRole).isValid() ? cell.data(Qt::FontRole).value<QFont>() : view->font();
                const bool note = view == window->shortlistView && column == Shortlist::kNoteColumn;
                if (!note) QVERIFY2(QFontMetrics(font).horizontalAdvance(text) <= view->horizontalHeader()->sectionSize(column),
                                    qPrintable(QString("%1 cut: %2").arg(view->accessibleName(), text)));
            }
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(window.get()) && !button->text().isEmpty() && !qobject_cast<QCheckBox *>(button))
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
    }

    void anExportKeepsTheOrderItStartedWith() {
        TypeInto(window->surname, "王");
        Click(window->firstCommon);
        TypeInto(window->second, "明文");
        WaitForResults();
        const QList<int> rows = [&] {
            QList<int> all;
            for (int row = 0; row < window->Model()->rowCount(); ++row) all << row;
            return all;
        }();
        const QByteArray listed = window->Model()->Text(rows, '\t');
        QTemporaryDir folder;
        QSignalSpy finished(window.get(), &FinderWindow::ExportFinished);
        QVERIFY(window->ExportTo(folder.filePath("names.tsv")));
        ClickHeader(4);  // 名二, while the export runs
        QVERIFY(window->Model()->Text(rows, '\t') != listed);
        QVERIFY(finished.wait(60000));
        QFile written(folder.filePath("names.tsv"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), listed);
    }

    // The program that a row opens is started on the name in the search's
    // standard: here a stand-in that writes down its arguments.
    void anOpenedNameStartsTheAnalysisWindowInItsStandard() {
        QTemporaryDir folder;
        const QString program = folder.filePath("norvessa"), written = folder.filePath("arguments");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(written).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        connect(window.get(), &FinderWindow::OpenRequested, window.get(),
                [program](const QString &name, StrokeStandard standard) { StartAnalysisWindow(program, name, standard); });
        const auto opened = [&](int standard) {
            QFile::remove(written);
            Choose(window->standard, standard);
            TypeInto(window->surname, "陳");
            TypeInto(window->first, "-");  // dropped: no standard counts it
            TypeInto(window->first, "大");
            TypeInto(window->second, "文");
            WaitForResults();
            QTest::mouseDClick(window->results->viewport(), Qt::LeftButton, {}, RowCentre(0));
            if (!QTest::qWaitFor([&] { return QFile::exists(written); }, 10000)) return QString("(not started)");
            QFile arguments(written);
            return arguments.open(QIODevice::ReadOnly) ? QString::fromUtf8(arguments.readAll()) : QString();
        };
        QCOMPARE(opened(1), "--strokes=kangxi\n--\n陳大文\n");
        QCOMPARE(opened(0), "--\n陳大文\n");
    }

    // ☆ turns ★ by a click on the star, Space or Ctrl+D, and back; a mark
    // follows its name through a sort and a new search, in its standard.
    void marksNamesByClickSpaceAndCtrlD() {
        SearchFor("陳", "志", "豪宏明");  // 推薦 keeps them so
        const auto stars = [&] {
            QString shown;
            for (int row = 0; row < window->Model()->rowCount(); ++row)
                shown += window->Model()->index(row, 0).data().toString();
            return shown;
        };
        QCOMPARE(window->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "候選");
        QCOMPARE(stars(), "☆☆☆");
        ClickStar(*window, 0);
        QCOMPARE(stars(), "★☆☆");
        Press(Qt::Key_Down);
        Press(Qt::Key_Space);
        Press(Qt::Key_Down);
        Press(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(stars(), "★★★");
        Press(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(stars(), "★★☆");
        // What a key did is told at once, for a screen reader to speak wherever the focus is.
        QVERIFY(window->notice->isVisible());
        QCOMPARE(window->notice->text(), "陳志明 已移出候選名單");
        QCOMPARE(QAccessible::queryAccessibleInterface(window->notice)->role(), QAccessible::Notification);
        QCOMPARE(Listed(*window), (QStringList{"陳志豪", "陳志宏"}));
        QCOMPARE(window->tabs->tabText(1), "候選名單（2）");
        QCOMPARE(window->Model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), "已列入候選");
        QCOMPARE(window->Model()->index(2, 0).data(Qt::AccessibleTextRole).toString(), "未列入候選");

        ClickHeader(4);  // 名二: 宏 7, 明 8, 豪 14
        QCOMPARE(Shown(window->results), (QStringList{"陳志宏", "陳志明", "陳志豪"}));
        QCOMPARE(stars(), "★☆★");
        TypeInto(window->second, "豪明");
        WaitForResults();
        QVERIFY(!window->notice->isVisible());
        QCOMPARE(Shown(window->results), (QStringList{"陳志明", "陳志豪"}));
        QCOMPARE(stars(), "☆★");
        Choose(window->standard, 1);  // 康熙: another count, not marked yet
        WaitForResults();
        QCOMPARE(stars(), "☆☆");
        ClickStar(*window, 1);
        QCOMPARE(window->List()->Entries().back(), (ShortlistEntry{"陳志豪", StrokeStandard::KangXi, ""}));
    }

    // A name of another shape on the list is not opened in the analysis
    // window, which takes 單姓雙名 alone: Enter or a double click says why in
    // the status line; a name of three characters opens as before.
    void aNameOfAnotherShapeIsNotOpenedAndSaysWhy() {
        window.reset();
        QDir().mkpath(QFileInfo(Shortlist::DefaultPath()).path());
        QFile file(Shortlist::DefaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Shortlist::Encode({{"歐陽修", StrokeStandard::Big5, "", 2}, {"陳志豪", StrokeStandard::Big5, ""},
                                      {"張簡志明", StrokeStandard::KangXi, "", 2}}));
        file.close();
        OpenWindow();
        QSignalSpy opened(window.get(), &FinderWindow::OpenRequested);
        ShowShortlist();
        QCOMPARE(Shown(window->shortlistView), (QStringList{"歐陽修", "陳志豪", "張簡志明"}));
        QTest::mouseClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(0, 0));
        Press(Qt::Key_Return);
        QVERIFY(opened.isEmpty());
        QCOMPARE(window->notice->text(), "歐陽修是複姓單名：分析視窗只收單姓雙名（一字姓、兩字名），無法開啟");
        QTest::mouseDClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(2, 0));
        QVERIFY(opened.isEmpty());
        QCOMPARE(window->notice->text(), "張簡志明是複姓雙名：分析視窗只收單姓雙名（一字姓、兩字名），無法開啟");
        QVERIFY(window->List()->index(2, 0).data(Qt::ToolTipRole).toString().endsWith("無法開啟"));
        QTest::mouseClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(1, 0));
        Press(Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), "陳志豪");
    }

    // The scenario of a new user: five names marked, reordered, noted, one
    // removed; the finder closed and opened again finds them as they were.
    void theShortlistKeepsItsOrderAndNotes() {
        SearchFor("陳", "志", "豪明宏遠文");
        for (const QString name : {"陳志豪", "陳志明", "陳志宏", "陳志遠", "陳志文"})
            ClickStar(*window, static_cast<int>(Shown(window->results).indexOf(name)));
        QSignalSpy opened(window.get(), &FinderWindow::OpenRequested);
        ShowShortlist();
        QCOMPARE(QAccessible::queryAccessibleInterface(window->shortlistView)->text(QAccessible::Name), "候選名單");
        QCOMPARE(Shown(window->shortlistView), (QStringList{"陳志豪", "陳志明", "陳志宏", "陳志遠", "陳志文"}));
        QCOMPARE(window->shortlistView->model()->index(0, Shortlist::kStandardColumn).data().toString(), "Big5 筆畫");

        // 遠 up two with Alt+Up, and its note typed after F2.
        QTest::mouseClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(3, 0));
        Press(Qt::Key_Up, Qt::AltModifier);
        Press(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(Shown(window->shortlistView), (QStringList{"陳志豪", "陳志遠", "陳志明", "陳志宏", "陳志文"}));
        QCOMPARE(window->shortlistView->currentIndex().row(), 1);
        QCOMPARE(window->notice->text(), "陳志遠 移到第 2 個");
        Press(Qt::Key_F2);
        TypeNote("奶奶喜歡");
        // 文 down is nowhere to go; Delete removes it; 下移 moves 豪 below 遠.
        QTest::mouseClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(4, 0));
        Press(Qt::Key_Down, Qt::AltModifier);
        Press(Qt::Key_Delete);
        QCOMPARE(window->notice->text(), "陳志文 已移出候選名單");
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), window->moveUpButton);
        QTest::mouseClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(0, 0));
        Click(window->moveDownButton);
        // A note is typed where it is double-clicked, too.
        QTest::mouseDClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(2, Shortlist::kNoteColumn));
        TypeNote("爸爸選的");
        const QList<ShortlistEntry> expected = {{"陳志遠", StrokeStandard::Big5, "奶奶喜歡"},
                                                {"陳志豪", StrokeStandard::Big5, ""},
                                                {"陳志明", StrokeStandard::Big5, "爸爸選的"},
                                                {"陳志宏", StrokeStandard::Big5, ""}};
        QCOMPARE(Contents(Shortlist::DefaultPath()), Shortlist::Encode(expected));
        QCOMPARE(window->List()->Entries(), expected);
        QCOMPARE(window->tabs->tabText(1), "候選名單（4）");
        // The results' stars agree: 文 is no longer marked.
        QCOMPARE(window->Model()->index(static_cast<int>(Shown(window->results).indexOf("陳志文")), 0).data().toString(), "☆");

        // A double-click or Enter on a name opens it, in its standard; the Enter that ends a note, nothing.
        QCOMPARE(opened.size(), 0);
        QTest::mouseDClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(1, 0));
        Press(Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0][0].toString(), "陳志豪");
        QCOMPARE(opened[0][1].value<StrokeStandard>(), StrokeStandard::Big5);

        OpenWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->List()->Entries(), expected);
        QCOMPARE(window->tabs->tabText(1), "候選名單（4）");
    }

    // 另存 PDF… asks where in a dialog for saving PDFs; the page holds every name and note.
    void savesTheShortlistAsAPdf() {
        SearchFor("林", "怡", "君安");
        ClickStar(*window, 0);
        ClickStar(*window, 1);
        ShowShortlist();
        QTest::mouseDClick(window->shortlistView->viewport(), Qt::LeftButton, {}, ShortlistCell(0, Shortlist::kNoteColumn));
        TypeNote("外婆喜歡");
        QCOMPARE(SaveDialogFilters(window->pdfButton), "PDF (*.pdf)");
        // 列印… shows the page before it goes to a printer.
        QString previewed;
        WhenModal([&previewed](QWidget *modal) {
            previewed = modal->metaObject()->className() + (" " + modal->windowTitle());
            return modal->close();
        });
        Click(window->printButton);
        QCOMPARE(previewed, "QPrintPreviewDialog 列印候選名單");
        QTemporaryDir folder;
        const QString pdf = folder.filePath("names.pdf");
        QVERIFY(window->SaveShortlistPdfTo(pdf));
        QProcess text;
        text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString read = QString::fromUtf8(text.readAllStandardOutput());
        // Each name's characters apart, each with its 注音 beside it.
        for (const char *expected : {"林姓候選名字", "林 怡 君", "林 怡 安", "外婆喜歡", "共 2 個名字"})
            QVERIFY2(read.contains(expected), expected);
    }

    // A list damaged by hand is kept aside, and the finder says where.
    void aDamagedShortlistIsKeptAsideWithAMessage() {
        window.reset();
        QDir().mkpath(QFileInfo(Shortlist::DefaultPath()).path());
        QFile damaged(Shortlist::DefaultPath());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"format\": \"norvessa-shortlist\", \"version\": 1, \"names\": [{\"name\": \"陳志");
        damaged.close();
        QString told;
        CloseMessageBox(told);
        OpenWindow();
        QTRY_VERIFY(!told.isEmpty());
        const QString aside = QRegularExpression("保留為 (\\S+shortlist-unreadable-\\S+\\.json)").match(told).captured(1);
        QVERIFY2(!aside.isEmpty(), qPrintable(told));
        QVERIFY(Contents(aside).endsWith("陳志"));
        QVERIFY(!QFile::exists(Shortlist::DefaultPath()));
        QVERIFY(window->List()->Entries().isEmpty());
    }

    // A long list is read beside the window, which shows and answers at once.
    void aLongListLoadsBesideTheWindow() {
        window.reset();
        ShortlistEntries entries;
        const std::vector<char32_t> &block = analysis::FrequentlyUsedCharacters();
        for (std::size_t i = 0; entries.size() < 20'000; ++i) {
            const char32_t name[] = {U'陳', block[i % block.size()], block[i / block.size()]};
            entries << ShortlistEntry{QString::fromUcs4(name, 3), StrokeStandard::Big5, {}};
        }
        QVERIFY(QDir().mkpath(QFileInfo(Shortlist::DefaultPath()).absolutePath()));
        QFile file(Shortlist::DefaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Shortlist::Encode(entries)) > 0);
        file.close();
        window = std::make_unique<FinderWindow>();
        QVERIFY(window->List()->Loading());
        window->show();
        QTRY_VERIFY(!window->List()->Loading());
        QCOMPARE(window->List()->Entries(), entries);
        QCOMPARE(window->tabs->tabText(1), "候選名單（20000）");
    }

    // A change that cannot be saved is told without stopping the user, and
    // the telling goes away by itself once the change is saved.
    void anUnsavedChangeIsToldUntilItIsSaved() {
        SearchFor("王", "小", "明");
        const QString data = QFileInfo(Shortlist::DefaultPath()).absolutePath();
        QVERIFY(QDir().mkpath(data));
        const auto writable = [&] { QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); };
        const auto restored = qScopeGuard(writable);
        QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
        {
            const AsOrdinaryUser user;
            if (!user.Binding()) QSKIP("this root cannot give up overriding permissions");
            ClickStar(*window, 0);
        }
        QPointer<QMessageBox> told;
        QTRY_VERIFY((told = window->findChild<QMessageBox *>()) && told->isVisible());
        QCOMPARE(told->text(), QString("無法儲存候選名單 %1：資料夾 %2 無法寫入。").arg(Shortlist::DefaultPath(), data));
        QCOMPARE(told->informativeText(), "名單仍在視窗中，一能寫入就會自動儲存。");
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(told->isActiveWindow());
        window->activateWindow();  // clicked, beside the message
        QTRY_VERIFY(window->isActiveWindow());
        TypeInto(window->first, "大");  // the window still answers
        QCOMPARE(window->first->text(), "大");
        writable();  // room made by hand
        QTRY_VERIFY_WITH_TIMEOUT(!told, 10000);
        QCOMPARE(Shortlist::Decode(Contents(Shortlist::DefaultPath()), nullptr)->value(0).name, "王小明");
    }

    // Closed while another finder window holds the list's lock, the window
    // stays, answering, and closes once the change is saved.
    void closesOnceTheListIsSaved() {
        SearchFor("王", "小", "明");
        QVERIFY(QDir().mkpath(QFileInfo(Shortlist::DefaultPath()).absolutePath()));
        QLockFile held(Shortlist::DefaultPath() + ".lock");
        QVERIFY(held.lock());
        ClickStar(*window, 0);
        QVERIFY(window->List()->Waiting());
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(window->status->text(), "正在儲存候選名單…");
        TypeInto(window->first, "大");  // still answering
        QCOMPARE(window->first->text(), "大");
        held.unlock();
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(Shortlist::Decode(Contents(Shortlist::DefaultPath()), nullptr)->value(0).name, "王小明");
    }

    // A list whose file can be neither read nor set aside stays in the
    // window until the user gives it another place, where it is kept from then on.
    void anUntouchableListGetsAnotherPlace() {
        window.reset();
        QVERIFY(QDir().mkpath(Shortlist::DefaultPath()));  // a folder where the list would be
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath("名單.json");
        QString offered;
        WhenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) return modal->close();
            offered = box->text() + box->informativeText();
            WhenModal([&](QWidget *dialog) {
                auto *files = qobject_cast<QFileDialog *>(dialog);
                if (!files) return dialog->close();
                files->findChild<QLineEdit *>("fileNameEdit")->setText(chosen);  // typed
                QMetaObject::invokeMethod(files, "accept");
                return true;
            });
            for (QAbstractButton *choice : box->buttons()) {
                if (choice->text() == "另選位置…") choice->click();
            }
            return true;
        });
        window = std::make_unique<FinderWindow>();
        window->show();
        SearchTypedListsOnly(*window);
        QTRY_VERIFY(QFile::exists(chosen));
        QVERIFY2(offered.contains("資料夾") && offered.contains("另選存放的位置"), qPrintable(offered));
        QVERIFY(!window->List()->Blocked());
        QCOMPARE(window->List()->Path(), chosen);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        SearchFor("王", "小", "明");
        ClickStar(*window, 0);
        QCOMPARE(Shortlist::Decode(Contents(chosen), nullptr)->value(0).name, "王小明");
        QVERIFY(QFileInfo(Shortlist::DefaultPath()).isDir());  // left as it was
        QDir(Shortlist::DefaultPath()).removeRecursively();
    }

    // A change that cannot be saved is not lost at close: the window asks,
    // and stays open until the user says what becomes of it.
    void aChangeNotSavedIsNotLostAtClose() {
        window.reset();
        QVERIFY(QDir().mkpath(Shortlist::DefaultPath()));  // a folder where the list would be: never written
        QString told;
        CloseMessageBox(told);
        OpenWindow();
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY2(told.contains("資料夾"), qPrintable(told));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        SearchFor("王", "小", "明");
        told.clear();
        CloseMessageBox(told);
        ClickStar(*window, 0);
        QTRY_VERIFY(!told.isEmpty());
        const auto answer = [this](const QString &button, QString &asked) {
            WhenModal([button, &asked](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                if (!box) return modal->close();
                asked = box->text();
                for (QAbstractButton *choice : box->buttons()) {
                    if (choice->text() == button) choice->click();
                }
                return true;
            });
        };
        QString asked;
        answer("取消", asked);
        QVERIFY(!window->close());
        QVERIFY2(asked.startsWith("候選名單的變更還沒有儲存"), qPrintable(asked));
        QVERIFY(window->isVisible());
        QCOMPARE(Listed(*window), QStringList{"王小明"});
        asked.clear();
        answer("放棄變更", asked);
        QVERIFY(window->close());
        QVERIFY(!asked.isEmpty());
        QVERIFY(QFileInfo(Shortlist::DefaultPath()).isDir());
        QDir(Shortlist::DefaultPath()).removeRecursively();
    }

    // Two finders open at once, each marking names: none lost in either.
    void twoFindersKeepEveryName() {
        FinderWindow other;
        other.show();
        SearchTypedListsOnly(other);
        for (FinderWindow *finder : {window.get(), &other}) {
            finder->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(finder));
            for (const auto &[edit, text] : {std::pair(static_cast<QLineEdit *>(finder->surname), "陳"),
                                             std::pair(finder->first, "志"), std::pair(finder->second, "豪明宏遠")}) {
                Click(edit);
                Type(text);
            }
        }
        WaitForResults();
        QTRY_VERIFY(!other.Searching());
        ClickStar(*window, 0);
        ClickStar(other, 1);
        ClickStar(*window, 2);
        ClickStar(other, 3);
        const QStringList all = {"陳志豪", "陳志遠", "陳志宏", "陳志明"};  // rows 0 to 3 in 推薦's order
        QCOMPARE(Listed(other), all);
        QTRY_COMPARE(Listed(*window), all);
        QTRY_COMPARE(window->Model()->index(3, 0).data().toString(), "★");
        QCOMPARE(Shortlist::Decode(Contents(Shortlist::DefaultPath()), nullptr)->size(), 4);
    }

    // 匯出… of the shortlist, then 匯入… in another finder's list: the same names and notes.
    void importsWhatItExports() {
        SearchFor("王", "小", "明文");
        ClickStar(*window, 0);
        ClickStar(*window, 1);
        QVERIFY(window->List()->SetNote(1, "好寫"));
        QTemporaryDir folder;
        const QString moved = folder.filePath("shortlist.json");
        window->ExportShortlistTo(moved);
        const QList<ShortlistEntry> exported = window->List()->Entries();
        ClickStar(*window, 0);
        ClickStar(*window, 1);
        QVERIFY(window->List()->Entries().isEmpty());
        QString told;
        CloseMessageBox(told);
        window->ImportShortlistFrom(moved);
        QVERIFY(!window->importButton->isEnabled());  // read beside the window
        QTRY_COMPARE(told, QString("已從 %1 加入 2 個名字。").arg(moved));
        QVERIFY(window->importButton->isEnabled());
        QCOMPARE(window->List()->Entries(), exported);
        QCOMPARE(window->Model()->index(1, 0).data().toString(), "★");
    }

    // 5.8 million rows go out beside the window: a bar shows how far, the
    // window answers keys, and 取消匯出 leaves no file.
    void aLongExportShowsProgressAndCancels() {
        TypeInto(window->surname, "王");
        Click(window->firstCommon);
        Click(window->secondCommon);
        Choose(window->elements[0], 3);  // 天格 土
        Choose(window->elements[2], 1);  // 人格 木
        WaitForResults();
        QVERIFY(window->Model()->rowCount() > 5'000'000);
        QTemporaryDir folder;
        QSignalSpy finished(window.get(), &FinderWindow::ExportFinished);
        QVERIFY(window->ExportTo(folder.filePath("all.tsv")));
        QVERIFY(window->exportProgress->isVisible());
        QVERIFY(!window->exportButton->isEnabled());
        QTRY_VERIFY(window->exportProgress->value() > 0);
        QTest::mouseClick(window->results->viewport(), Qt::LeftButton, {}, RowCentre(0));
        Press(Qt::Key_Down);
        QCOMPARE(window->results->currentIndex().row(), 1);
        QVERIFY(window->Exporting());
        Click(window->cancelExportButton);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished[0][0].toBool(), false);
        QVERIFY(!window->exportProgress->isVisible());
        QVERIFY(window->exportButton->isEnabled());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    // The results follow the latest change; an earlier search never shows.
    void aNewerChangeSupersedesARunningSearch() {
        QSignalSpy finished(window.get(), &FinderWindow::SearchFinished);
        TypeInto(window->surname, "王");
        Click(window->firstCommon);
        Click(window->secondCommon);  // the largest search: 29 million pairs
        TypeInto(window->excluded, "一");
        Choose(window->elements[0], 3);  // 王's 天格 is 5, 土
        Choose(window->elements[4], 5);
        WaitForResults();
        while (finished.wait(300)) {
        }
        QCOMPARE(finished.size(), 1);
        analysis::CandidateQuery query;
        query.surname = U'王';
        query.first = query.second = analysis::FrequentlyUsedCharacters();
        query.excluded = {U'一'};
        query.filter.elements[analysis::Index(analysis::GridKind::Heaven)] = analysis::Element::Earth;
        query.filter.elements[analysis::Index(analysis::GridKind::Outer)] = analysis::Element::Water;
        QCOMPARE(window->Model()->rowCount(), static_cast<int>(analysis::Candidates(query).Size()));
    }

    // The count line says which choice leaves none: 琪 and 萱 stand in no
    // text of the classics; 王 4 and 大 3 with 明 8, 思 9 and 修 10 give
    // 三才 土金木 and 土金火, both 凶, so none is 吉 and none is said to be
    // every name's.
    void theCountLineSaysWhenNoNameHasASourceOrTheNamesHaveSeveralSanCai() {
        SearchFor("王", "琪", "萱");
        QCOMPARE(Shown(window->results), QStringList{"王琪萱"});
        Click(window->withSource);
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        const QString noSource = "這些名字在古典詩文中都沒有出處：取消「只要有出處」才看得到";
        QVERIFY2(window->status->text().contains(noSource), qPrintable(window->status->text()));
        Click(window->withSource);
        SearchFor("王", "大", "明思修");
        QCOMPARE(window->Model()->rowCount(), 3);
        Choose(window->sanCai, 1);  // 吉
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY2(window->status->text().contains("這些筆畫的名字三才都不是吉：三才選「不限」才看得到"),
                 qPrintable(window->status->text()));
    }

    // 性別 reads both given characters: 志 男, 玲 女, 文 皆可, 豪 男.
    void aNamesLeanIsItsTwoGivenCharacters() {
        SearchFor("林", "志文", "玲豪");
        ClickHeader(1);  // by name: 志 before 文, 玲 before 豪
        QCOMPARE(Shown(window->results), (QStringList{"林志玲", "林志豪", "林文玲", "林文豪"}));
        const int sex = name_columns::ColumnOf(analysis::Field::Sex) + 1;
        QStringList leans;
        for (int row = 0; row < 4; ++row) leans << window->Model()->index(row, sex).data().toString();
        QCOMPARE(leans, (QStringList{"男女不一", "男", "女", "男"}));
    }

    // 推薦 hears 單 as a surname, ㄕㄢˋ: after 文 ㄨㄣˊ, 友 ㄧㄡˇ alternates and
    // comes first, though 心 is typed first and the counts are the same.
    void recommendedHearsTheSurnameAsASurname() {
        SearchFor("單", "文", "心友");
        QCOMPARE(Shown(window->results), (QStringList{"單文友", "單文心"}));
    }

    // Typed characters are the parent's choice: a position with any uses
    // them alone, whatever pools are ticked there, greyed while it has them
    // and saying why; the other position still draws from its pools. One
    // typed character, unfit though it is, stays: a generation character.
    void typedCharactersAloneFillTheirPosition_data() {
        QTest::addColumn<int>("position");  // 1 名字第一字, 2 名字第二字
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("common");          // 常用字 ticked at both
        QTest::addColumn<bool>("nameCharacters");  // 名字用字 ticked at both, as on a first run
        QTest::addColumn<int>("sex");              // 0 不限, 1 男
        // clang-format off
        QTest::newRow("承 first, 名字用字, 男") << 1 << "承" << false << true << 1;
        QTest::newRow("承 first, 常用字, 男") << 1 << "承" << true << false << 1;
        QTest::newRow("承 first, both pools, 男") << 1 << "承" << true << true << 1;
        QTest::newRow("承 second, 名字用字, 男") << 2 << "承" << false << true << 1;
        QTest::newRow("承 second, 常用字, 男") << 2 << "承" << true << false << 1;
        QTest::newRow("承 second, both pools, 男") << 2 << "承" << true << true << 1;
        QTest::newRow("two typed, both pools") << 2 << "承志" << true << true << 0;
        QTest::newRow("an unfit generation character, 名字用字") << 1 << "死" << false << true << 0;
        // clang-format on
    }
    void typedCharactersAloneFillTheirPosition() {
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(bool, common);
        QFETCH(bool, nameCharacters);
        QFETCH(int, sex);
        OpenWindow(false);
        QLineEdit *box = position == 1 ? window->first : window->second;
        QLineEdit *other = position == 1 ? window->second : window->first;
        const QList<QCheckBox *> pools = position == 1 ? QList<QCheckBox *>{window->firstCommon, window->firstNameCharacters}
                                                       : QList<QCheckBox *>{window->secondCommon, window->secondNameCharacters};
        const QList<QCheckBox *> otherPools = position == 1
                                                  ? QList<QCheckBox *>{window->secondCommon, window->secondNameCharacters}
                                                  : QList<QCheckBox *>{window->firstCommon, window->firstNameCharacters};
        for (QCheckBox *pool : {window->firstCommon, window->secondCommon}) {
            if (common) Click(pool);
        }
        for (QCheckBox *pool : {window->firstNameCharacters, window->secondNameCharacters}) {
            if (!nameCharacters) Click(pool);
        }
        TypeInto(window->surname, "張");
        Choose(window->sex, sex);
        TypeInto(box, typed);
        WaitForResults();

        // Greyed, as they were ticked, each saying why, to a screen reader too; a click leaves them so.
        for (QCheckBox *pool : pools) {
            QVERIFY2(!pool->isEnabled(), qPrintable(pool->accessibleName()));
            const QString why = QString("%1已填字，只用所填的字；要用%2，請先清空%1").arg(box->accessibleName(), pool->text());
            QCOMPARE(pool->toolTip(), why);
            QCOMPARE(QAccessible::queryAccessibleInterface(pool)->text(QAccessible::Description), why);
            const bool ticked = pool->isChecked();
            Click(pool);
            QCOMPARE(pool->isChecked(), ticked);
        }
        QCOMPARE(pools[0]->isChecked(), common);
        QCOMPARE(pools[1]->isChecked(), nameCharacters);
        for (QCheckBox *pool : otherPools) QVERIFY(pool->isEnabled());
        QVERIFY(box->isEnabled() && other->isEnabled());

        // Every name holds a typed character there; the other position, its pools.
        const int rows = window->Model()->rowCount();
        QVERIFY(rows > 10);
        QSet<QChar> others;
        for (int row = 0; row < rows; ++row) {
            const QString name = window->Model()->Name(row);
            QVERIFY2(name.startsWith("張") && typed.contains(name[position]), qPrintable(name));
            others << name[3 - position];
        }
        QVERIFY(others.size() > 10);
        if (typed == "死")
            QVERIFY2(window->status->text().contains("不宜用字 死（死喪） 為該位置唯一的字，仍保留"), qPrintable(window->status->text()));
        // The search's names are the engine's for the typed list and the other position's pools.
        analysis::CandidateQuery query;
        query.surname = U'張';
        std::vector<char32_t> pooled;
        if (common) pooled = analysis::FrequentlyUsedCharacters();
        if (nameCharacters) {
            const std::vector<char32_t> pool = analysis::NameCharacterPool(StrokeStandard::Big5);
            pooled.insert(pooled.end(), pool.begin(), pool.end());
        }
        (position == 1 ? query.first : query.second) = Characters(typed);
        (position == 1 ? query.second : query.first) = pooled;
        (position == 1 ? query.secondPooled : query.firstPooled) = true;  // for 男, only the pools' characters that suit
        query.sex = sex == 1 ? analysis::SexWanted::Male : analysis::SexWanted::Any;
        query.noUnfit = query.noUnfortunateWords = true;  // as on a first run
        QCOMPARE(rows, static_cast<int>(analysis::Candidates(query).Size()));

        // Emptied, the box gives its position back to its pools, ticked as they were.
        TypeInto(box, "");
        WaitForResults();
        for (QCheckBox *pool : pools) {
            QVERIFY(pool->isEnabled());
            QVERIFY2(!pool->toolTip().contains("已填字") && pool->toolTip().contains("空白時用"), qPrintable(pool->toolTip()));
        }
        QCOMPARE(pools[0]->isChecked(), common);
        QCOMPARE(pools[1]->isChecked(), nameCharacters);
        QStringList untyped;
        for (int row = 0; row < std::min(window->Model()->rowCount(), 2000); ++row) {
            if (const QString name = window->Model()->Name(row); !typed.contains(name[position])) untyped << name;
        }
        QVERIFY(!untyped.isEmpty());
    }

    // The pools greyed by a typed list come back so with the search kept
    // from the last run, whichever control the settings set first, beside a
    // line of 取自詩句 that greys the lists themselves; 重設 ungreys them.
    void aKeptSearchGreysThePoolsOfATypedList() {
        QFile::remove(finder_settings::Path());
        window.reset();
        OpenWindow(false);
        window->KeepBetweenRuns();
        TypeInto(window->surname, "張");
        TypeInto(window->first, "承");
        WaitForResults();
        window.reset();  // kept as it closes

        OpenWindow(false);
        window->KeepBetweenRuns();
        WaitForResults();
        QCOMPARE(window->first->text(), "承");
        QVERIFY(!window->firstCommon->isEnabled() && !window->firstNameCharacters->isEnabled());
        QVERIFY(window->firstNameCharacters->toolTip().startsWith("名字第一字已填字"));
        QVERIFY(window->secondCommon->isEnabled() && window->secondNameCharacters->isEnabled());
        QVERIFY(window->Model()->rowCount() > 0);
        for (int row = 0; row < window->Model()->rowCount(); ++row) QCOMPARE(window->Model()->Name(row)[1], QChar(u'承'));

        // A line greys the lists and their pools, saying so; cleared, the typed list still greys its own.
        window->Form()->SetState({{"取自詩句", "白露為霜"}, {"名字第二字", "明"}});
        for (QWidget *list : std::initializer_list<QWidget *>{window->first, window->second, window->firstCommon,
                                                              window->secondNameCharacters})
            QVERIFY2(!list->isEnabled() && list->toolTip().startsWith("已填「取自詩句」"), qPrintable(list->accessibleName()));
        window->Form()->SetState({{"名字第二字", "明"}});
        QVERIFY(window->first->isEnabled() && window->second->isEnabled());
        QVERIFY(window->firstCommon->isEnabled() && window->firstNameCharacters->isEnabled());
        QVERIFY(!window->secondCommon->isEnabled() && !window->secondNameCharacters->isEnabled());

        Click(window->reset);
        WaitForResults();
        for (QCheckBox *pool : {window->firstCommon, window->firstNameCharacters, window->secondCommon,
                                window->secondNameCharacters})
            QVERIFY2(pool->isEnabled() && !pool->toolTip().contains("已填"), qPrintable(pool->accessibleName()));
        QVERIFY(window->firstNameCharacters->isChecked() && !window->firstCommon->isChecked());
    }

    // A compound surname and 單名 through the form: 歐陽 with 修 and 傑 typed,
    // in Big5 歐 15, 陽 12, 修 10, 傑 12. 熊崎式 counts a single given name
    // with a notional 1 below it: 天格 15 + 12 = 27; 人格 陽 + 名 (22, 24);
    // 地格 名 + 1 (11, 13); 外格 歐 + 1 = 16; 總格 the three (37, 39). Two
    // characters of no compound surname of the table are taken as typed, and
    // the count line says so.
    void aCompoundSurnameAndASingleNameGiveTheirRows_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("grids");  // 天格 人格 地格 外格 總格, in the common naming
        QTest::addColumn<QString>("strokes");     // the TSV's four counts: surname, given1, given2, surname2
        QTest::addColumn<bool>("noted");
        QTest::newRow("歐陽修") << "歐陽" << "歐陽修" << QStringList{"27", "22", "11", "16", "37"} << "15 10  12" << false;
        QTest::newRow("歐陽傑") << "歐陽" << "歐陽傑" << QStringList{"27", "24", "13", "16", "39"} << "15 12  12" << false;
        // 林 8, 王 4: 天格 12, 人格 王 + 修 14, 地格 11, 外格 林 + 1 = 9, 總格 22.
        QTest::newRow("林王修, no compound surname") << "林王" << "林王修" << QStringList{"12", "14", "11", "9", "22"} << "8 10  4" << true;
    }
    void aCompoundSurnameAndASingleNameGiveTheirRows() {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QStringList, grids);
        QFETCH(QString, strokes);
        QFETCH(bool, noted);
        Choose(window->givenCount, 1);
        QCOMPARE(window->givenCount->currentText(), "單名");
        TypeInto(window->surname, surname);
        TypeInto(window->first, "修傑");
        WaitForResults();
        QCOMPARE(window->surname->text(), surname);
        QStringList shown = Shown(window->results);
        shown.sort();
        QStringList expected = {surname + "修", surname + "傑"};
        expected.sort();
        QCOMPARE(shown, expected);
        QCOMPARE(window->status->text().contains(QString("姓氏「%1」不在複姓表中").arg(surname)), noted);

        const int row = int(Shown(window->results).indexOf(name));
        const auto column = [&](const QString &heading) {
            for (int at = 0; at < window->Model()->columnCount(); ++at)
                if (window->Model()->headerData(at, Qt::Horizontal, Qt::DisplayRole).toString() == heading) return at;
            return -1;
        };
        const QStringList headings = {"天格", "人格", "地格", "外格", "總格"};
        for (int grid = 0; grid < 5; ++grid) {
            const QString cell = window->Model()->index(row, column(headings[grid])).data().toString();
            QVERIFY2(cell.startsWith(grids[grid] + ' '), qPrintable(headings[grid] + "：" + cell));
        }

        // Copied as the command writes it: the name whole, no second given count, the surname's second after.
        const QStringList lines = QString::fromUtf8(window->Model()->Text({row}, '\t')).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList keys = lines[0].split('\t'), fields = lines[1].split('\t');
        QCOMPARE(fields[0], name);
        const auto field = [&](const char *key) { return fields.value(keys.indexOf(key)); };
        QCOMPARE(QStringList({field("surname_strokes"), field("given1_strokes"), field("given2_strokes"),
                              field("surname2_strokes")}).join(' '), strokes);
        QCOMPARE(field("shape"), "複姓單名");
    }

    // Why 單名 finds nothing, never of a second position it has not: 王傑
    // (王 4, 傑 12) is a common one-character name, and its 外格 is the
    // notional 1 above the surname and the one below the name, 2, never lucky.
    void aSingleNameFindingNoneSaysWhyOfItsOnePosition_data() {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("why");
        QTest::newRow("避開菜市場名") << "避開菜市場名" << "這些名字都是菜市場名";
        QTest::newRow("外格吉數") << "外格吉數" << "這些筆畫的名字，外格都不是吉數";
    }
    void aSingleNameFindingNoneSaysWhyOfItsOnePosition() {
        QFETCH(QString, ticked);
        QFETCH(QString, why);
        Choose(window->givenCount, 1);
        SearchFor("王", "傑", "");
        QCOMPARE(Shown(window->results), QStringList{"王傑"});
        auto *box = window->findChild<QCheckBox *>();
        for (QCheckBox *each : window->findChildren<QCheckBox *>())
            if (each->accessibleName() == ticked) box = each;
        QCOMPARE(box->accessibleName(), ticked);
        Click(box);
        WaitForResults();
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY2(window->status->text().contains(why) && !window->status->text().contains("第二字"),
                 qPrintable(window->status->text()));
    }

    // 單名 greys the second position, its box, pools and strokes, saying
    // why; the choice is kept to the next run and 重設 returns it to 雙名;
    // a kept value that is no choice is read as the first run's.
    void aSingleNameGreysTheSecondPositionAndIsKept() {
        QFile::remove(finder_settings::Path());
        window.reset();
        OpenWindow(false);
        window->KeepBetweenRuns();
        QCOMPARE(window->givenCount->currentText(), "雙名");
        // The window's of the moment: a restart makes them anew.
        const auto secondPosition = [&] {
            return QList<QWidget *>{window->second, window->secondStrokes, window->secondCommon, window->secondNameCharacters};
        };
        for (QWidget *control : secondPosition()) QVERIFY(control->isEnabled());
        Choose(window->givenCount, 1);
        const auto greyed = [&] {
            for (QWidget *control : secondPosition()) {
                QVERIFY2(!control->isEnabled(), qPrintable(control->accessibleName()));
                QVERIFY2(control->toolTip().startsWith("名字字數選了「單名」"), qPrintable(control->accessibleName()));
            }
            for (QWidget *control : std::initializer_list<QWidget *>{window->first, window->firstStrokes, window->firstNameCharacters})
                QVERIFY2(control->isEnabled(), qPrintable(control->accessibleName()));
        };
        greyed();
        window.reset();  // kept as it closes
        QVERIFY(Contents(finder_settings::Path()).contains("=1"));

        OpenWindow(false);
        window->KeepBetweenRuns();
        QCOMPARE(window->givenCount->currentText(), "單名");
        greyed();
        Click(window->reset);
        QCOMPARE(window->givenCount->currentText(), "雙名");
        for (QWidget *control : secondPosition()) QVERIFY(control->isEnabled());
        QVERIFY(!window->secondStrokes->toolTip().contains("單名"));

        for (const char *kept : {"2", "-1", "單名", "true"}) {
            window->Form()->SetState({{"名字字數", QString(kept)}});
            QVERIFY2(window->givenCount->currentText() == "雙名", kept);
        }
    }

    // A single given name marked ☆ is on the shortlist with its surname of two
    // characters and its shape; Enter on it in the results says why the
    // analysis window does not open it; marked again, it leaves the list.
    void aSingleNameMarkedIsOnTheShortlistWithItsShape() {
        Choose(window->givenCount, 1);
        TypeInto(window->surname, "歐陽");
        TypeInto(window->first, "修");
        WaitForResults();
        QCOMPARE(Shown(window->results), QStringList{"歐陽修"});
        ClickStar(*window, 0);
        QCOMPARE(window->List()->Entries().size(), 1);
        QCOMPARE(window->List()->Entries()[0].name, "歐陽修");
        QCOMPARE(window->List()->Entries()[0].surnameSize, 2);
        QCOMPARE(window->Model()->index(0, ResultsModel::kMarkColumn).data().toString(), "★");
        ShowShortlist();
        QCOMPARE(Shown(window->shortlistView), QStringList{"歐陽修"});
        // Its shape told by its name's tooltip, which the analysis window would not open.
        const QString told = window->List()->index(0, Shortlist::kNameColumn).data(Qt::ToolTipRole).toString();
        QVERIFY2(told.contains("歐陽修是複姓單名"), qPrintable(told));
        QTest::mouseClick(window->tabs->tabBar(), Qt::LeftButton, {}, window->tabs->tabBar()->tabRect(0).center());
        QSignalSpy opened(window.get(), &FinderWindow::OpenRequested);
        window->results->setFocus();
        window->results->setCurrentIndex(window->Model()->index(0, 1));
        Press(Qt::Key_Return);
        QVERIFY(opened.isEmpty());
        QVERIFY2(window->notice->text().contains("歐陽修是複姓單名"), qPrintable(window->notice->text()));
        ClickStar(*window, 0);
        QVERIFY(window->List()->Entries().isEmpty());
        QCOMPARE(window->Model()->index(0, ResultsModel::kMarkColumn).data().toString(), "☆");
    }

    // A new search shows its first row and column, wherever the last one was
    // scrolled to, and leaves no row current far below.
    void aNewSearchShowsItsFirstRow() {
        window->resize(1024, 768);
        TypeInto(window->surname, "王");
        Click(window->firstCommon);
        TypeInto(window->second, "明");
        WaitForResults();
        QVERIFY(window->Model()->rowCount() > 1000);
        QTest::mouseClick(window->results->viewport(), Qt::LeftButton, {}, RowCentre(0));
        Press(Qt::Key_End, Qt::ControlModifier);  // the last row
        Press(Qt::Key_End);                       // the last column
        QVERIFY(window->results->verticalScrollBar()->value() > 1000);
        QVERIFY(window->results->horizontalScrollBar()->value() > 0);
        // The frozen columns scrolled down with it, row for row.
        const NamesView *frozen = window->results->Frozen();
        const QModelIndex last = window->Model()->index(window->Model()->rowCount() - 1, 1);
        QCOMPARE(frozen->rowAt(0), window->results->rowAt(0));
        QCOMPARE(frozen->visualRect(last).top(), window->results->visualRect(last).top());
        TypeInto(window->second, "文");
        WaitForResults();
        QCOMPARE(window->results->verticalScrollBar()->value(), 0);
        QCOMPARE(window->results->horizontalScrollBar()->value(), 0);
        QCOMPARE(window->results->rowAt(0), 0);
        QCOMPARE(window->results->columnAt(0), 0);
        QVERIFY(window->results->viewport()->rect().contains(window->results->visualRect(window->Model()->index(0, 1))));
        QVERIFY(window->results->currentIndex().row() <= 0);
        QVERIFY(window->results->selectionModel()->selectedRows().isEmpty());
    }

    // At 1024×768 the table scrolls sideways under ☆ and 姓名, which stay at
    // its left edge: a view of their own, drawn as the table's own columns,
    // row for row, that marks, opens and sorts as the table does.
    void theMarkAndNameStayInViewAsTheTableScrolls() {
        window->resize(1024, 768);
        SearchFor("林", "志家", "豪");
        NamesView *table = window->results;
        NamesView *frozen = table->Frozen();
        QVERIFY(frozen && frozen->isVisible());
        const QHeaderView *header = table->horizontalHeader();
        // Drawn as the table's first two columns: over them, as wide, as high, row for row.
        QCOMPARE(frozen->geometry().topLeft(), QPoint(table->viewport()->x(), header->y()));
        QCOMPARE(frozen->width(), header->sectionSize(0) + header->sectionSize(1));
        QCOMPARE(frozen->geometry().bottom(), table->viewport()->geometry().bottom());
        QCOMPARE(frozen->horizontalHeader()->height(), header->height());
        QCOMPARE(frozen->rowHeight(0), table->rowHeight(0));
        QCOMPARE(frozen->frameShape(), QFrame::NoFrame);
        for (int column = 3; column < window->Model()->columnCount(); ++column) QVERIFY(frozen->isColumnHidden(column));
        QCOMPARE(frozen->columnViewportPosition(2), frozen->width());  // beyond its edge
        // Unscrolled, the table looks the same with them as without: no border or line of their own.
        const QRect over = frozen->geometry();
        const QImage with = table->grab().toImage().copy(over);
        frozen->hide();
        const QImage without = table->grab().toImage().copy(over);
        frozen->show();
        QVERIFY(with == without);

        // Scrolled to the far right by the keys, the name of row 0 stays at the left edge, the last column beside it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, RowCentre(0));
        Press(Qt::Key_End);
        const int last = window->Model()->columnCount() - 1;
        QCOMPARE(table->currentIndex().column(), last);
        QCOMPARE(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->maximum());
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        QVERIFY(table->visualRect(window->Model()->index(0, 1)).right() < frozen->width());  // the table's own, beneath
        const QRect name = frozen->visualRect(window->Model()->index(0, 1));
        QVERIFY(frozen->viewport()->rect().contains(name));
        QCOMPARE(frozen->model()->index(0, 1).data().toString(), Shown(table)[0]);
        QVERIFY(table->visualRect(window->Model()->index(0, last)).left() >= frozen->width());
        // Back by the keys: a column comes out whole from beneath them.
        for (int column = last; column > 2; --column) Press(Qt::Key_Left);
        QCOMPARE(table->currentIndex().column(), 2);
        QCOMPARE(table->visualRect(window->Model()->index(0, 2)).left(), frozen->width());

        // ☆ clicked there marks the name, and the focus is the table's, whose keys then act on that row.
        const QString first = Shown(table)[0], second = Shown(table)[1];
        window->exportButton->setFocus();
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(window->Model()->index(0, 0)).center());
        QCOMPARE(Listed(*window), QStringList{first});
        QCOMPARE(window->Model()->index(0, 0).data().toString(), "★");
        QCOMPARE(window->notice->text(), first + " 已列入候選名單");
        QCOMPARE(Focus(), table);
        QCOMPARE(table->currentIndex().row(), 0);
        QVERIFY(table->selectionModel()->isRowSelected(0, {}));
        Press(Qt::Key_Down);
        Press(Qt::Key_Space);
        QCOMPARE(Listed(*window), (QStringList{first, second}));
        // A double-click on a name there opens it, as Enter does.
        QSignalSpy opened(window.get(), &FinderWindow::OpenRequested);
        QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(window->Model()->index(1, 1)).center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), second);
        Press(Qt::Key_Up);
        Press(Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1][0].toString(), first);
        // Its header sorts the table, and follows the table's.
        QHeaderView *frozenHeader = frozen->horizontalHeader();
        const QPoint byName(frozenHeader->sectionViewportPosition(1) + frozenHeader->sectionSize(1) / 2, frozenHeader->height() / 2);
        QTest::mouseClick(frozenHeader->viewport(), Qt::LeftButton, {}, byName);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QStringList names = Shown(table);
        QVERIFY(std::is_sorted(names.begin(), names.end()) && names.size() == 2);
        QTest::mouseClick(frozenHeader->viewport(), Qt::LeftButton, {}, byName);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(Shown(table), (QStringList{names[1], names[0]}));
        ClickHeader(4);
        QCOMPARE(frozenHeader->sortIndicatorSection(), 4);
        // Widened there, the table's column is too, and kept as such.
        frozenHeader->resizeSection(1, frozenHeader->sectionSize(1) + 30);
        QCOMPARE(header->sectionSize(1), frozenHeader->sectionSize(1));
        QCOMPARE(frozen->width(), header->sectionSize(0) + header->sectionSize(1));
        // 重設: the columns as on a first run, in both.
        Click(window->reset);
        WaitForResults();
        QCOMPARE(frozenHeader->sortIndicatorSection(), -1);
        QCOMPARE(frozenHeader->sectionSize(1), header->sectionSize(1));
        QCOMPARE(frozen->width(), header->sectionSize(0) + header->sectionSize(1));
    }

    // A screen reader hears the table alone, each row once: the frozen
    // columns are no part of the accessibility tree. (That they tell nothing
    // of the selection they share, Orca's own test hears: this platform
    // sends no accessibility event.)
    void aScreenReaderHearsEachRowOnce() {
        SearchFor("林", "志家", "豪");
        const NamesView *frozen = window->results->Frozen();
        QVERIFY(frozen);
        QList<QAccessibleInterface *> pending = {QAccessible::queryAccessibleInterface(window.get())};
        QList<QObject *> tables;
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            QVERIFY(node->object() != frozen);
            if (node->role() == QAccessible::Table) tables << node->object();
            for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
        }
        QCOMPARE(tables, (QList<QObject *>{window->results, window->shortlistView}));
        QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(window->results)->tableInterface();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), window->Model()->columnCount());
    }

    // Each cell's tooltip, and its description to a screen reader, begins
    // with its whole text, however narrow its column, and goes on with what
    // more it says: 林 8 and 志 7 make 人格 15, 土 and 吉, which says no more.
    void eachCellsDescriptionBeginsWithItsWholeText() {
        window->resize(1024, 768);
        SearchFor("林", "志", "豪");
        QCOMPARE(Shown(window->results), QStringList{"林志豪"});
        QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(window->results)->tableInterface();
        QVERIFY(table);
        for (int column = 0; column < window->Model()->columnCount(); ++column) {
            const QModelIndex index = window->Model()->index(0, column);
            QAccessibleInterface *cell = table->cellAt(0, column);
            QVERIFY(cell);
            const QString text = cell->text(QAccessible::Name), described = cell->text(QAccessible::Description);
            QCOMPARE(described, index.data(Qt::ToolTipRole).toString());
            QVERIFY2(text.isEmpty() || described.startsWith(text), qPrintable(text + " / " + described));
        }
        const auto described = [&](analysis::Field field) {
            return table->cellAt(0, name_columns::ColumnOf(field) + 1)->text(QAccessible::Description);
        };
        QCOMPARE(described(analysis::GridField(analysis::GridKind::Ground)), "15 土 吉");  // 姓＋名一
        QCOMPARE(described(analysis::Field::Name), "林志豪");
        QCOMPARE(table->cellAt(0, ResultsModel::kMarkColumn)->text(QAccessible::Description),
                 "未列入候選\n按一下、空白鍵或 Ctrl+D：列入或移出候選名單");
        // 志豪, a 菜市場名: its first line, then every line.
        const int popular = name_columns::ColumnOf(analysis::Field::Popular) + 1;
        const QString line = window->Model()->index(0, popular).data().toString();
        QVERIFY(!line.isEmpty());
        QVERIFY2(described(analysis::Field::Popular).startsWith(line + "\n菜市場名：\n"), qPrintable(described(analysis::Field::Popular)));
    }
};

int main(int argc, char **argv) {
    QStandardPaths::setTestModeEnabled(true);  // the shortlist under ~/.qttest, never the user's own
    Application application(argc, argv, kFinder);
    FinderWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FinderWindowTest.moc"
