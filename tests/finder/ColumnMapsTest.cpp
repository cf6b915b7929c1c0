// The finder's views of a name held against each other and the field table:
// the results, the shortlist and the printed page head and fill their
// columns as the table says; and an export keeps the grids' naming and the
// passport spelling's system it began with.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include "../support/UserInput.h"
#include "Application.h"
#include "Candidates.h"
#include "FinderSettings.h"
#include "FinderWindow.h"
#include "NameColumns.h"
#include "NameFields.h"
#include "ResultsModel.h"
#include "Shortlist.h"
#include "ShortlistPage.h"

namespace {

// 王小明 and 王小文, as a search of those lists finds them.
std::shared_ptr<const analysis::Candidates> WangXiao() {
    analysis::CandidateQuery query;
    query.surname = U'王';
    query.first = {U'小'};
    query.second = {U'明', U'文'};
    return std::make_shared<const analysis::Candidates>(query);
}

// 陳志豪, as a search of its characters finds it.
std::shared_ptr<const analysis::Candidates> ChenZhiHao() {
    analysis::CandidateQuery query;
    query.surname = U'陳';
    query.first = {U'志'};
    query.second = {U'豪'};
    return std::make_shared<const analysis::Candidates>(query);
}

// What pdftotext reads of a PDF; empty, with why, where it did not finish.
QString PdfText(const QString &pdf, QString *why) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    if (!pdftotext.waitForFinished(60000)) {
        *why = "pdftotext did not finish";
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// What pdftotext reads of the printed page of these names, spelt in that
// system; empty, with why, where the page was not saved or pdftotext did not finish.
QString PageText(QList<ShortlistEntry> names, QString *why,
                 analysis::RomanizationSystem romanization = analysis::RomanizationSystem::Pinyin) {
    const QTemporaryDir folder;
    const QString pdf = folder.filePath("page.pdf");
    if (!ShortlistPage(std::move(names), QDate(2026, 12, 17), romanization).SavePdf(pdf, why)) return {};
    return PdfText(pdf, why);
}

// 檢視 > 外文拼音 > that system, by keys as a user chooses it: Alt+V, R and the system's letter.
void ChooseRomanization(FinderWindow &window, Qt::Key letter) {
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    QTRY_COMPARE(QApplication::activePopupWidget(), window.romanizationMenu);
    QTest::keyClick(window.romanizationMenu, letter);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The menu's checked system, as its item reads.
QString Checked(const FinderWindow &window) {
    for (const QAction *item : window.romanizationMenu->actions()) {
        if (item->isChecked()) return item->text();
    }
    return {};
}

// A window as the program opens one, with what it kept; its first search shown.
void Open(FinderWindow &window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.KeepBetweenRuns();
    QTRY_VERIFY(!window.List()->Loading());
    QTRY_VERIFY(!window.Searching());
}

QStringList Headings(const QAbstractItemModel &model) {
    QStringList headings;
    for (int column = 0; column < model.columnCount(); ++column)
        headings << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return headings;
}

// The name's columns as the finder heads them, 人格 姓＋名一 as Taiwan names it.
const QStringList kNameHeadings = {"姓名", "姓", "名一", "名二", "天格", "人格", "地格", "總格", "外格", "三才",
                                   "吉數", "注音", "聲調", "諧音", "字義", "性別", "菜市場名", "出處", "外文拼音", "台語讀音"};

QString Contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("(no file)");
}

// Every thread of the global pool held until released (or the end of the
// scope), so that an export started meanwhile writes no line yet.
class PoolHeld {
public:
    PoolHeld() {
        QThreadPool *pool = QThreadPool::globalInstance();
        for (int thread = 0; thread < threads_; ++thread) {
            pool->start([this] {
                holding_.release();
                go_.acquire();
            });
        }
        holding_.acquire(threads_);
    }
    ~PoolHeld() { Release(); }
    PoolHeld(const PoolHeld &) = delete;
    PoolHeld &operator=(const PoolHeld &) = delete;
    void Release() {
        if (!released_) go_.release(threads_);
        released_ = true;
    }

private:
    const int threads_ = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore holding_, go_;
    bool released_ = false;
};

}  // namespace

class ColumnMapsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QDir(QFileInfo(Shortlist::DefaultPath()).path()).removeRecursively(); }

    void eachTableHeadsItsColumnsAsTheFieldTableDoes() {
        const QTemporaryDir folder;
        Shortlist list(folder.filePath("shortlist.json"));
        ResultsModel results(&list);
        results.SetCandidates(WangXiao());
        QCOMPARE(Headings(results), QStringList{"候選"} + kNameHeadings);
        QStringList shortlisted = kNameHeadings;
        shortlisted.insert(1, "附註");
        shortlisted.insert(2, "筆畫標準");
        QCOMPARE(Headings(list), shortlisted);
        // Each field column's heading is its field's, in the naming shown.
        for (const analysis::ViewColumn &column : analysis::ColumnsOf(analysis::View::Finder)) {
            const QString heading = QString::fromUtf8(
                analysis::InfoOf(analysis::NamedAs(column.field, analysis::GridNaming::Common)).heading.data());
            QCOMPARE(results.headerData(name_columns::ResultsColumns().Of(column.field), Qt::Horizontal, Qt::DisplayRole).toString(), heading);
            QCOMPARE(list.headerData(name_columns::ShortlistColumns().Of(column.field), Qt::Horizontal, Qt::DisplayRole).toString(), heading);
        }
    }

    // A name's cells read alike in the results and the shortlist, each its field column's text.
    void bothTablesShowANameAlike() {
        const QTemporaryDir folder;
        Shortlist list(folder.filePath("shortlist.json"));
        ResultsModel results(&list);
        results.SetCandidates(WangXiao());
        QCOMPARE(results.rowCount(), 2);
        for (int row = 0; row < results.rowCount(); ++row) QVERIFY(list.Toggle(results.Name(row), analysis::StrokeStandard::Big5));
        QCOMPARE(list.rowCount(), 2);
        for (int row = 0; row < results.rowCount(); ++row) {
            const int listed = list.IndexOf(results.Name(row), analysis::StrokeStandard::Big5);
            for (const analysis::ViewColumn &column : analysis::ColumnsOf(analysis::View::Finder)) {
                const QString shown = results.index(row, name_columns::ResultsColumns().Of(column.field)).data().toString();
                QCOMPARE(list.index(listed, name_columns::ShortlistColumns().Of(column.field)).data().toString(), shown);
            }
        }
        // By hand: 王小明's counts, its 人格 (姓＋名一, 4 + 3) and its 聲調.
        const int ming = results.Name(0) == "王小明" ? 0 : 1;
        QCOMPARE(results.index(ming, name_columns::ResultsColumns().Of(analysis::Field::Name)).data().toString(), "王小明");
        QCOMPARE(results.index(ming, name_columns::ResultsColumns().Of(analysis::Field::Given2Strokes)).data().toInt(), 8);
        QCOMPARE(results.index(ming, name_columns::ResultsColumns().Of(analysis::Field::GroundGrid)).data().toString(), "7 金 吉");
        QCOMPARE(results.index(ming, name_columns::ResultsColumns().Of(analysis::Field::Tones)).data().toString(), "2-3-2 平仄平");
        QCOMPARE(list.index(0, Shortlist::kStandardColumn).data().toString(), "Big5 筆畫");
    }

    // The printed page heads what it tells of a name as the tables head those columns.
    void thePageHeadsItsDetailsAsTheTablesDo() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        QString why;
        const QString page =
            PageText({{"王小明", analysis::StrokeStandard::Big5, {}}, {"陳大文", analysis::StrokeStandard::Big5, {}}}, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        for (const char *expected : {"聲調 2-3-2 平仄平", "性別 皆可", "聲調 2-4-2 平仄平", "性別 男",
                                     // 陳大文's 出處, its phrase within the sentence of 論語 that holds it.
                                     "出處 《論語·憲問》「公叔文子之臣大夫僎與文子同升諸公，子聞之,曰：“可以為‘文’矣。”」"})
            QVERIFY2(page.contains(expected), qPrintable(QString(expected) + " in\n" + page));
        for (const analysis::Field field : name_columns::PageFields())
            QVERIFY(kNameHeadings.contains(name_columns::HeadingOf(field)));
    }

    // Each name's sounds on a line beside its 注音: in 台語 where each
    // character has a reading (陳志豪 Tân Tsì-hô; 王傑 Ông Kia̍t; 歐陽修 by
    // its compound surname's row, Au-iông Siu; 翊 has none, so 王翊豪 has no
    // such line) and as a passport spells it, in 漢語拼音 unless given
    // another, which it names; the dictionary in the footer.
    void thePageTellsEachNameInTaigiAndAsAPassportSpellsIt() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        QString why;
        const analysis::StrokeStandard big5 = analysis::StrokeStandard::Big5;
        // Its lines joined, as pdftotext breaks a line before a combining mark (Kia̍t) and in the footer.
        const QString page =
            PageText({{"陳志豪", big5, {}}, {"王傑", big5, {}}, {"歐陽修", big5, {}, 2}, {"王翊豪", big5, {}}}, &why)
                .remove('\n');
        QVERIFY2(why.isEmpty(), qPrintable(why));
        for (const char *expected : {"台語 Tân Tsì-hô", "外文拼音（漢語拼音） CHEN, ZHI-HAO", "台語 Ông Kia̍t",
                                     "外文拼音（漢語拼音） WANG, JIE", "台語 Au-iông Siu", "外文拼音（漢語拼音） OUYANG, XIU",
                                     "外文拼音（漢語拼音） WANG, YI-HAO"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), qPrintable(QString(expected) + " in\n" + page));
        QCOMPARE(page.count("台語 "), 3);
        QVERIFY2(page.contains("台語讀音：教育部《臺灣台語常用詞辭典》（CC BY-ND 3.0 TW）"), qPrintable(page));
        const QString wadeGiles =
            PageText({{"陳志豪", big5, {}}, {"歐陽修", big5, {}, 2}}, &why, analysis::RomanizationSystem::WadeGiles).remove('\n');
        QVERIFY2(why.isEmpty(), qPrintable(why));
        for (const char *expected : {"外文拼音（威妥瑪） CHEN, CHIH-HAO", "外文拼音（威妥瑪） OUYANG, HSIU"})
            QVERIFY2(wadeGiles.contains(QString::fromUtf8(expected)), qPrintable(QString(expected) + " in\n" + wadeGiles));
        QVERIFY2(!wadeGiles.contains("漢語拼音"), qPrintable(wadeGiles));
    }

    // The grids named as they were when the export started, though the form
    // names them the other way before a line is written: every thread of the
    // pool that the export runs on is held until the form has changed.
    void anExportKeepsTheNamingItStartedWith() {
        FinderWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(!window.List()->Loading());
        QTRY_VERIFY(!window.Searching());  // its first search shown, not to come after these names
        QCOMPARE(window.naming->currentText(), "通行");
        window.Model()->SetCandidates(WangXiao());
        const QByteArray listed = window.Model()->Text({0, 1}, '\t');
        QVERIFY(listed.startsWith("name\tsurname_strokes\tgiven1_strokes\tgiven2_strokes\theaven\tperson\tground\t"));
        PoolHeld held;
        auto namedBack = qScopeGuard([&window] { window.naming->setCurrentIndex(0); });
        const QTemporaryDir folder;
        QSignalSpy finished(&window, &FinderWindow::ExportFinished);
        QVERIFY(window.ExportTo(folder.filePath("names.tsv")));
        window.naming->setFocus();
        Press(Qt::Key_Down);  // 本程式視窗
        QCOMPARE(window.naming->currentText(), "本程式視窗");
        QVERIFY(window.Model()->Text({0, 1}, '\t').startsWith("name\tsurname_strokes\tgiven1_strokes\tgiven2_strokes\theaven\tground\tperson\t"));
        held.Release();
        QVERIFY(!finished.isEmpty() || finished.wait(60000));
        QVERIFY(finished[0][0].toBool());
        QCOMPARE(Contents(folder.filePath("names.tsv")), QString::fromUtf8(listed));
        QTRY_VERIFY(!window.Searching());
    }

    // 威妥瑪 chosen through 檢視 > 外文拼音 by keys: both tables spell their
    // names so (陳志豪 CHEN, CHIH-HAO; 蔡英文 TSAI, YING-WEN), 外文拼音's
    // header names it, the menu checks it, a copy and the printed page write it.
    void aSystemChosenInTheMenuSpellsTheTablesACopyAndThePage() {
        QFile::remove(finder_settings::Path());
        FinderWindow window;
        Open(window);
        const analysis::StrokeStandard big5 = analysis::StrokeStandard::Big5;
        QVERIFY(window.List()->Toggle("蔡英文", big5));
        window.Model()->SetCandidates(ChenZhiHao());
        const int results = name_columns::ResultsColumns().Of(analysis::Field::Romanization);
        const int listed = name_columns::ShortlistColumns().Of(analysis::Field::Romanization);
        QCOMPARE(Checked(window), "漢語拼音(&P)");
        QCOMPARE(window.Model()->index(0, results).data().toString(), "CHEN, ZHI-HAO");
        QCOMPARE(window.List()->index(0, listed).data().toString(), "CAI, YING-WEN");
        QVERIFY(window.Model()->headerData(results, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith("外文拼音（漢語拼音）："));

        ChooseRomanization(window, Qt::Key_W);
        QCOMPARE(Checked(window), "威妥瑪(&W)");
        QCOMPARE(window.Model()->index(0, results).data().toString(), "CHEN, CHIH-HAO");
        QCOMPARE(window.List()->index(0, listed).data().toString(), "TSAI, YING-WEN");
        QVERIFY(window.Model()->headerData(results, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith("外文拼音（威妥瑪）："));
        QVERIFY(window.List()->headerData(listed, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith("外文拼音（威妥瑪）："));
        QVERIFY(window.Model()->Text({0}, '\t').contains("\tCHEN, CHIH-HAO\t"));

        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        const QTemporaryDir folder;
        QVERIFY(window.SaveShortlistPdfTo(folder.filePath("page.pdf")));
        QString why;
        const QString page = PdfText(folder.filePath("page.pdf"), &why).remove('\n');
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(page.contains("外文拼音（威妥瑪） TSAI, YING-WEN"), qPrintable(page));
        ChooseRomanization(window, Qt::Key_P);
        QCOMPARE(window.Model()->index(0, results).data().toString(), "CHEN, ZHI-HAO");
    }

    // Closed and opened again, the finder spells in the system last chosen;
    // the file keeps it by its key.
    void theSystemChosenIsKeptBetweenRuns() {
        QFile::remove(finder_settings::Path());
        const int results = name_columns::ResultsColumns().Of(analysis::Field::Romanization);
        {
            FinderWindow window;
            Open(window);
            ChooseRomanization(window, Qt::Key_M);
            QCOMPARE(Checked(window), "國音第二式(&M)");
        }
        QCOMPARE(finder_settings::Read().values.value("view/romanization"), "mps2");
        FinderWindow window;
        Open(window);
        QCOMPARE(Checked(window), "國音第二式(&M)");
        window.Model()->SetCandidates(ChenZhiHao());
        QCOMPARE(window.Model()->index(0, results).data().toString(), "CHEN, JR-HAU");
    }

    // A kept system of no key the finder knows, whatever it holds, is 漢語拼音;
    // the rest of the file is taken as ever.
    void aDamagedKeptSystemIsPinyin_data() {
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("another system") << QByteArray("yale");
        QTest::newRow("a key in capitals") << QByteArray("WADE-GILES");
        QTest::newRow("a system's name") << QByteArray("威妥瑪");
        QTest::newRow("a number") << QByteArray("2");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("a quote left open") << QByteArray("\"wade-giles");
        QTest::newRow("a typed value") << QByteArray("@Variant(\\0\\0\\0\\x2)");
        QTest::newRow("long") << QByteArray(200000, 'w');
    }
    void aDamagedKeptSystemIsPinyin() {
        QFETCH(QByteArray, kept);
        QVERIFY(QDir().mkpath(QFileInfo(finder_settings::Path()).path()));
        QFile file(finder_settings::Path());
        const QByteArray text = "[form]\n姓氏=蔡\n[view]\nromanization=" + kept + "\n";
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        FinderWindow window;
        Open(window);
        QCOMPARE(Checked(window), "漢語拼音(&P)");
        QCOMPARE(window.surname->text(), "蔡");
        window.Model()->SetCandidates(ChenZhiHao());
        QCOMPARE(window.Model()->index(0, name_columns::ResultsColumns().Of(analysis::Field::Romanization)).data().toString(),
                 "CHEN, ZHI-HAO");
    }

    // An export started in 威妥瑪 writes it, though the menu turns to 漢語拼音
    // before a line is written: every thread of the pool is held meanwhile.
    void anExportKeepsTheSystemItStartedWith() {
        QFile::remove(finder_settings::Path());
        FinderWindow window;
        Open(window);
        ChooseRomanization(window, Qt::Key_W);
        window.Model()->SetCandidates(ChenZhiHao());
        PoolHeld held;
        const QTemporaryDir folder;
        QSignalSpy finished(&window, &FinderWindow::ExportFinished);
        QVERIFY(window.ExportTo(folder.filePath("names.tsv")));
        ChooseRomanization(window, Qt::Key_P);
        QVERIFY(window.Model()->Text({0}, '\t').contains("\tCHEN, ZHI-HAO\t"));
        held.Release();
        QVERIFY(!finished.isEmpty() || finished.wait(60000));
        QVERIFY(finished[0][0].toBool());
        const QString exported = Contents(folder.filePath("names.tsv"));
        QVERIFY2(exported.contains("\tCHEN, CHIH-HAO\t"), qPrintable(exported));
        QVERIFY2(!exported.contains("ZHI-HAO"), qPrintable(exported));
    }
};

int main(int argc, char **argv) {
    QStandardPaths::setTestModeEnabled(true);
    Application application(argc, argv, kFinder);
    ColumnMapsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ColumnMapsTest.moc"
