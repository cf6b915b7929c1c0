// The shortlist as a model with its file, and its printed page, without a window.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>
#include <csignal>

#include "NameColumns.h"
#include "NameFields.h"
#include "Shortlist.h"
#include "ShortlistPage.h"
#include "../support/Privileges.h"

using analysis::StrokeStandard;

Q_DECLARE_METATYPE(ShortlistEntry)

namespace {

QByteArray Contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void Write(const QString &path, const QByteArray &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QStringList Names(const Shortlist &list) {
    QStringList names;
    for (const ShortlistEntry &entry : list.Entries()) names << entry.name;
    return names;
}

// A program of poppler-utils on a PDF: what it prints.
QString Poppler(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return "(" + program + " failed)";
    return QString::fromUtf8(process.readAllStandardOutput());
}

const QList<ShortlistEntry> kFive = {
    {"陳志豪", StrokeStandard::Big5, "奶奶喜歡"},
    {"陳志明", StrokeStandard::Big5, ""},
    {"陳志宏", StrokeStandard::Big5, "爸爸選的"},
    {"陳志遠", StrokeStandard::KangXi, "外公：字義好"},
    {"陳志文", StrokeStandard::Big5, "好寫"},
};

}  // namespace

class ShortlistTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;
    QString Path() const { return folder.filePath("data/shortlist.json"); }

private slots:
    void init() { QDir(folder.filePath("data")).removeRecursively(); }

    // Every change is in the file at once, whole, in its documented form.
    void savesEveryChangeWithItsExactBytes() {
        Shortlist list(Path());
        list.Load();
        QVERIFY(!QFile::exists(Path()));  // nothing written before a change
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        QCOMPARE(Contents(Path()), QByteArray(R"({
    "format": "norvessa-shortlist",
    "names": [
        {
            "name": "陳志豪",
            "note": "",
            "standard": "big5"
        }
    ],
    "version": 1
}
)"));
        QVERIFY(list.Toggle("陳志遠", StrokeStandard::KangXi));
        QVERIFY(list.setData(list.index(1, Shortlist::kNoteColumn), "  外公：字義好 ", Qt::EditRole));
        QVERIFY(list.Toggle("陳志明", StrokeStandard::Big5));
        QVERIFY(list.Move(2, 0));
        QCOMPARE(Contents(Path()), QByteArray(R"({
    "format": "norvessa-shortlist",
    "names": [
        {
            "name": "陳志明",
            "note": "",
            "standard": "big5"
        },
        {
            "name": "陳志豪",
            "note": "",
            "standard": "big5"
        },
        {
            "name": "陳志遠",
            "note": "外公：字義好",
            "standard": "kangxi"
        }
    ],
    "version": 1
}
)"));
        QVERIFY(list.Remove(1));
        QVERIFY(list.Toggle("陳志明", StrokeStandard::Big5));  // marked again: unmarked
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr).value(),
                 (QList<ShortlistEntry>{{"陳志遠", StrokeStandard::KangXi, "外公：字義好"}}));
        // The same name in the other standard is another entry, which says its standard.
        QVERIFY(list.Toggle("陳志遠", StrokeStandard::Big5));
        QCOMPARE(list.index(1, Shortlist::kStandardColumn).data().toString(), "Big5 筆畫");
        QCOMPARE(list.index(0, Shortlist::kStandardColumn).data().toString(), "康熙筆畫");
        QCOMPARE(list.headerData(Shortlist::kStandardColumn + 1, Qt::Horizontal, Qt::DisplayRole).toString(), "姓");
        QCOMPARE(list.index(0, Shortlist::kStandardColumn + 1).data().toInt(), 16);  // 陳 in 康熙
        QCOMPARE(list.index(1, Shortlist::kStandardColumn + 1).data().toInt(), 11);
        QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::Files), QStringList{"shortlist.json"});
    }

    void readsBackASavedList() {
        {
            Shortlist list(Path());
            list.Load();
            for (const ShortlistEntry &entry : kFive) QVERIFY(list.Toggle(entry.name, entry.standard));
            for (int row = 0; row < kFive.size(); ++row) QVERIFY(list.SetNote(row, kFive[row].note));
        }
        Shortlist again(Path());
        QSignalSpy setAside(&again, &Shortlist::SetAside);
        again.Load();
        QCOMPARE(again.Entries(), kFive);
        QCOMPARE(again.index(0, Shortlist::kNoteColumn).data().toString(), "奶奶喜歡");
        QVERIFY(setAside.isEmpty());
    }

    // A file it cannot read is moved aside, dated, byte for byte, and never written over.
    void keepsAnUnreadableFileAside_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        const QByteArray good = Shortlist::Encode(kFive);
        QTest::newRow("cut short") << good.left(good.size() / 2) << "不是完整的 JSON";
        QTest::newRow("newer") << QByteArray(good).replace("\"version\": 1", "\"version\": 3") << "第 3 版的候選名單";
        QTest::newRow("not ours") << QByteArray(R"({"names": [], "version": 1})") << "不是 Norvessa 的候選名單";
        QTest::newRow("a name of two") << QByteArray(good).replace("陳志豪", "陳志") << "第 1 個名字有誤";
        QTest::newRow("no standard") << QByteArray(good).replace("\"kangxi\"", "\"pinyin\"") << "第 4 個名字有誤";
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "不是完整的 JSON";
        QTest::newRow("version 2.5") << QByteArray(good).replace("\"version\": 1", "\"version\": 2.5")
                                     << "第 2.5 版的候選名單";
        QTest::newRow("version 1.5") << QByteArray(good).replace("\"version\": 1", "\"version\": 1.5")
                                     << "不明的版本 1.5";
        // Of version 2, each name with a surname at its head, of one or two
        // characters before a given name of one or two.
        const auto second = [](const QByteArray &names) {
            return R"({"format": "norvessa-shortlist", "version": 2, "names": [)" + names + "]}";
        };
        QTest::newRow("version 2 without a surname") << second(R"({"name": "歐陽修", "note": "", "standard": "big5"})")
                                                     << "第 1 個名字有誤";
        QTest::newRow("a surname not at its head")
            << second(R"({"name": "歐陽修", "note": "", "standard": "big5", "surname": "陳"})") << "第 1 個名字有誤";
        QTest::newRow("a surname of three")
            << second(R"({"name": "張簡志明", "note": "", "standard": "big5", "surname": "張簡志"})") << "第 1 個名字有誤";
        QTest::newRow("a given name of three")
            << second(R"({"name": "王志明豪", "note": "", "standard": "big5", "surname": "王"})") << "第 1 個名字有誤";
        QTest::newRow("no given name") << second(R"({"name": "歐陽", "note": "", "standard": "big5", "surname": "歐陽"})")
                                       << "第 1 個名字有誤";
        QTest::newRow("a surname's name twice")
            << second(R"({"name": "歐陽修", "note": "", "standard": "big5", "surname": "歐陽"},)"
                      R"({"name": "歐陽修", "note": "", "standard": "big5", "surname": "歐陽"})")
            << "第 2 個名字有誤";
        QTest::newRow("version 0.5") << QByteArray(good).replace("\"version\": 1", "\"version\": 0.5")
                                     << "不明的版本 0.5";
    }
    void keepsAnUnreadableFileAside() {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        QDir().mkpath(folder.filePath("data"));
        Write(Path(), text);
        Shortlist list(Path());
        QSignalSpy setAside(&list, &Shortlist::SetAside);
        list.Load();
        QCOMPARE(setAside.size(), 1);
        const QString aside = setAside[0][1].toString();
        QVERIFY2(setAside[0][2].toString().startsWith(why), qPrintable(setAside[0][2].toString()));
        QVERIFY2(QFileInfo(aside).fileName().startsWith("shortlist-unreadable-" + QDate::currentDate().toString("yyyy-MM-dd")),
                 qPrintable(aside));
        QCOMPARE(Contents(aside), text);
        QVERIFY(list.Entries().isEmpty());
        // The new list is saved in its place; the old one stays as it was.
        QVERIFY(list.Toggle("林怡君", StrokeStandard::Big5));
        QCOMPARE(Names(list), QStringList{"林怡君"});
        QCOMPARE(Contents(aside), text);
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr)->size(), 1);
    }

    // The list however it is written, by another program or by hand: read as
    // JSON reads it, in any spacing and order, with escapes, a byte order mark,
    // a key given twice (the last counts) and keys of its own whatever they
    // hold, and refused where JSON refuses it.
    void readsTheListAsJsonReadsIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<ShortlistEntry>>("entries");
        QTest::addColumn<QString>("why");
        const auto first = [](const QByteArray &names, const QByteArray &version = "1") {
            return R"({"format": "norvessa-shortlist", "version": )" + version + R"(, "names": [)" + names +
                   "]}";
        };
        const QByteArray good = first(R"({"name": "陳志豪", "note": "", "standard": "big5"})");
        const QList<ShortlistEntry> chen = {{"陳志豪", StrokeStandard::Big5, ""}};
        QTest::newRow("compact, its keys in another order")
            << QByteArray(R"({"version":1,"names":[{"standard":"kangxi","note":"好","name":"陳志遠"},)"
                          R"({"note":"","name":"陳志明","standard":"big5"}],"format":"norvessa-shortlist"})")
            << QList<ShortlistEntry>{{"陳志遠", StrokeStandard::KangXi, "好"},
                                     {"陳志明", StrokeStandard::Big5, ""}}
            << "";
        QTest::newRow("escapes in a note")
            << first("{\"name\": \"陳志豪\", \"note\": \"他說\\\"\\u597d\\\"\\n\", \"standard\": \"big5\"}")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "他說\"好\"\n"}} << "";
        QTest::newRow("every escape of one character in a note")
            << first(
                   "{\"name\": \"陳志豪\", \"note\": \"\\\"好\\\" \\\\ \\/ \\b\\f\\n\\r\\t\", \"standard\": "
                   "\"big5\"}")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "\"好\" \\ / \b\f\n\r\t"}} << "";
        QTest::newRow("a quote escaped at a note's end")
            << first("{\"name\": \"陳志豪\", \"note\": \"好\\\"\", \"standard\": \"big5\"}")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "好\""}} << "";
        QTest::newRow("an escape JSON has not, read as its letter")
            << first(R"({"name": "陳志豪", "note": "\q", "standard": "big5"})")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "q"}} << "";
        QTest::newRow("a tab as it is in a note")
            << first("{\"name\": \"陳志豪\", \"note\": \"好\t寫\", \"standard\": \"big5\"}")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "好\t寫"}} << "";
        QTest::newRow("no note, a key of its own")
            << first(R"({"name": "陳志豪", "standard": "big5", "colour": "red"})") << chen << "";
        QTest::newRow("a name given twice")
            << first(R"({"name": "陳志明", "note": "", "standard": "big5", "name": "陳志豪"})") << chen << "";
        QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + good << chen << "";
        QTest::newRow("version 1 written 1e0")
            << first(R"({"name": "陳志豪", "note": "", "standard": "big5"})", "1e0") << chen << "";
        QTest::newRow("a character beyond the first plane")
            << first(R"({"name": "陳𠀋豪", "note": "", "standard": "big5"})")
            << QList<ShortlistEntry>{{"陳𠀋豪", StrokeStandard::Big5, ""}} << "";
        QTest::newRow("of version 2, each with its surname")
            << first(R"({"name": "歐陽修", "note": "", "standard": "big5", "surname": "歐陽"},)"
                     R"({"surname": "王", "name": "王傑", "note": "", "standard": "kangxi"})",
                     "2")
            << QList<ShortlistEntry>{{"歐陽修", StrokeStandard::Big5, "", 2},
                                     {"王傑", StrokeStandard::KangXi, "", 1}}
            << "";
        QTest::newRow("a surrogate in UTF-8")
            << first("{\"name\": \"陳志豪\", \"note\": \"\xED\xA0\x80\", \"standard\": \"big5\"}")
            << QList<ShortlistEntry>{} << "不是完整的 JSON";
        QTest::newRow("an overlong byte sequence")
            << first("{\"name\": \"陳志豪\", \"note\": \"\xC0\xAF\", \"standard\": \"big5\"}")
            << QList<ShortlistEntry>{} << "不是完整的 JSON";
        QTest::newRow("something after it") << good + " x" << QList<ShortlistEntry>{} << "不是完整的 JSON";
        QTest::newRow("its version as text")
            << first(R"({"name": "陳志豪", "note": "", "standard": "big5"})", R"("1")")
            << QList<ShortlistEntry>{} << "不是 Norvessa 的候選名單";
        QTest::newRow("version 10") << first(R"({"name": "陳志豪", "note": "", "standard": "big5"})", "10")
                                    << QList<ShortlistEntry>{} << "第 10 版的候選名單";
        QTest::newRow("its names no list")
            << QByteArray(R"({"format": "norvessa-shortlist", "version": 1, "names": {}})")
            << QList<ShortlistEntry>{} << "不是 Norvessa 的候選名單";
        QTest::newRow("its format given twice, the last another's")
            << QByteArray(good).replace(R"("version")", R"("format": "norvessa-settings", "version")")
            << QList<ShortlistEntry>{} << "不是 Norvessa 的候選名單";
        QTest::newRow("a name that is no text") << first(R"({"name": 7, "note": "", "standard": "big5"})")
                                                << QList<ShortlistEntry>{} << "第 1 個名字有誤";
        QTest::newRow("\\u escapes in a key, a name and a note, a pair beyond the first plane")
            << first(
                   R"({"\u006eame": "\u9673\u5fd7\u8c6a", "note": "\ud840\udc0b\u597d", "standard": "big5"})")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "𠀋好"}} << "";
        QTest::newRow("a NUL escaped in a note")
            << first(R"({"name": "陳志豪", "note": "\u0000好", "standard": "big5"})")
            << QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, QString(QChar(0)) + "好"}} << "";
        QTest::newRow("keys of its own holding lists and objects with keys of ours")
            << QByteArray(
                   R"({"extra": {"names": [], "version": 10, "format": "x"}, "format": "norvessa-shortlist",)"
                   R"( "version": 1, "names": [{"name": "陳志豪", "more": {"name": "陳志明", "standard": "kangxi",)"
                   R"( "deeper": [{"note": "壞"}]}, "note": "", "standard": "big5", "list": [1, "王小明", {"name": "王"}]}]})")
            << chen << "";
        QTest::newRow("a key of its own holding a name, after the list's names")
            << QByteArray(good).replace("]}",
                                        R"(], "more": [{"name": "王小明", "note": "", "standard": "big5"}]})")
            << chen << "";
        QTest::newRow("its names given twice, the last counts")
            << QByteArray(
                   R"({"names": [{"name": "王小明", "note": "", "standard": "big5"}], "format": "norvessa-shortlist",)"
                   R"( "version": 1, "names": [{"name": "陳志豪", "note": "", "standard": "big5"}]})")
            << chen << "";
        QTest::newRow("of version 2, its names given twice, the last with their own surnames")
            << QByteArray(
                   R"({"names": [{"name": "歐陽修", "note": "", "standard": "big5", "surname": "歐"}],)"
                   R"( "format": "norvessa-shortlist", "version": 2,)"
                   R"( "names": [{"name": "歐陽修", "note": "", "standard": "big5", "surname": "歐陽"}]})")
            << QList<ShortlistEntry>{{"歐陽修", StrokeStandard::Big5, "", 2}} << "";
        QTest::newRow("a name's standard and note given twice, the last counts")
            << first(
                   R"({"standard": "kangxi", "note": "好", "name": "陳志豪", "note": "", "standard": "big5"})")
            << chen << "";
        QTest::newRow("its version given twice, the last counts")
            << QByteArray(good).replace(R"("version": 1)", R"("version": 10, "version": 1)") << chen << "";
        QTest::newRow("a note given twice, the last no text, read as none")
            << first(R"({"name": "陳志豪", "note": "好", "standard": "big5", "note": 5})") << chen << "";
        QTest::newRow("a key of its own nested 100 deep")
            << first(R"({"name": "陳志豪", "note": "", "standard": "big5", "deep": )" + QByteArray(100, '[') +
                     QByteArray(100, ']') + "}")
            << chen << "";
        QTest::newRow("its version given twice, the last 10")
            << QByteArray(good).replace(R"("version": 1)", R"("version": 1, "version": 10)")
            << QList<ShortlistEntry>{} << "第 10 版的候選名單";
        QTest::newRow("its names a list, then no list")
            << QByteArray(good)
                   .replace(R"("version")", R"("names": {}, "version")")
                   .replace("]}", R"(], "names": 1})")
            << QList<ShortlistEntry>{} << "不是 Norvessa 的候選名單";
        QTest::newRow("a list, not an object")
            << QByteArray("[" + good + "]") << QList<ShortlistEntry>{} << "不是 Norvessa 的候選名單";
        QTest::newRow("a name that is a list")
            << first(R"(["陳志豪", "", "big5"])") << QList<ShortlistEntry>{} << "第 1 個名字有誤";
        QTest::newRow("a standard given twice, the last no text")
            << first(R"({"name": "陳志豪", "note": "", "standard": "big5", "standard": 5})")
            << QList<ShortlistEntry>{} << "第 1 個名字有誤";
        QTest::newRow("a surname that is no text, of version 2")
            << first(R"({"name": "王傑", "note": "", "standard": "big5", "surname": ["王"]})", "2")
            << QList<ShortlistEntry>{} << "第 1 個名字有誤";
        QTest::newRow("a key of its own nested 2,000 deep")
            << first(R"({"name": "陳志豪", "note": "", "standard": "big5", "deep": )" +
                     QByteArray(2000, '[') + QByteArray(2000, ']') + "}")
            << QList<ShortlistEntry>{} << "不是完整的 JSON";
    }
    void readsTheListAsJsonReadsIt() {
        QFETCH(QByteArray, text);
        QFETCH(QList<ShortlistEntry>, entries);
        QFETCH(QString, why);
        QString said;
        const std::optional<QList<ShortlistEntry>> read = Shortlist::Decode(text, &said);
        QVERIFY2(why.isEmpty() ? said.isEmpty() : said.startsWith(why), qPrintable(said));
        QCOMPARE(read.has_value(), why.isEmpty());
        if (read) {
            QCOMPARE(*read, entries);
        }
    }

    // A list read as the finder opens it finds each of its names at its row,
    // however it was read, and then each name as it is marked and unmarked.
    void findsEachNameOfAListItOpens_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<ShortlistEntry>>("listed");
        QTest::addColumn<ShortlistEntry>("absent");
        const QList<ShortlistEntry> three = {{"陳志豪", StrokeStandard::Big5, "奶奶喜歡"},
                                             {"陳志遠", StrokeStandard::KangXi, ""},
                                             {"陳志明", StrokeStandard::Big5, ""}};
        QTest::newRow("as the finder writes it")
            << Shortlist::Encode(three) << three << ShortlistEntry{"陳志遠", StrokeStandard::Big5, ""};
        QList<ShortlistEntry> quoted = three;
        quoted[0].note = "他說\"好\"";
        QTest::newRow("a note with an escape")
            << Shortlist::Encode(quoted) << quoted << ShortlistEntry{"陳志遠", StrokeStandard::Big5, ""};
        QList<ShortlistEntry> controlled = three;
        controlled[2].note = QString("好") + QChar(1);  // written \u0001
        QTest::newRow("a note with a \\u escape") << Shortlist::Encode(controlled) << controlled
                                                  << ShortlistEntry{"陳志遠", StrokeStandard::Big5, ""};
        const QList<ShortlistEntry> shapes = {{"歐陽修", StrokeStandard::Big5, "", 2},
                                              {"王傑", StrokeStandard::Big5, "", 1},
                                              {"歐陽修", StrokeStandard::KangXi, "", 1}};
        QTest::newRow("of version 2")
            << Shortlist::Encode(shapes) << shapes << ShortlistEntry{"歐陽修", StrokeStandard::Big5, "", 1};
    }
    void findsEachNameOfAListItOpens() {
        QFETCH(QByteArray, text);
        QFETCH(QList<ShortlistEntry>, listed);
        QFETCH(ShortlistEntry, absent);
        QDir().mkpath(folder.filePath("data"));
        Write(Path(), text);
        Shortlist list(Path());
        QSignalSpy loaded(&list, &Shortlist::Loaded);
        list.StartLoading();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(list.Entries(), listed);
        for (int row = 0; row < listed.size(); ++row)
            QCOMPARE(list.IndexOf(listed[row].name, listed[row].standard, listed[row].surnameSize), row);
        QCOMPARE(list.IndexOf(absent.name, absent.standard, absent.surnameSize), -1);
        QVERIFY(list.Toggle(listed[1].name, listed[1].standard, listed[1].surnameSize));
        QCOMPARE(list.IndexOf(listed[1].name, listed[1].standard, listed[1].surnameSize), -1);
        QCOMPARE(list.IndexOf(listed[2].name, listed[2].standard, listed[2].surnameSize), 1);
        QVERIFY(list.Toggle(absent.name, absent.standard, absent.surnameSize));
        QCOMPARE(list.IndexOf(absent.name, absent.standard, absent.surnameSize), 2);
    }

    // A note changed in another window keeps the rows; a name marked after it
    // is found where it was added, not by the places that the note's read found.
    void findsANameMarkedAfterAnotherWindowsNote() {
        Shortlist first(Path()), second(Path());
        first.Load();
        QVERIFY(first.Toggle("陳志豪", StrokeStandard::Big5));
        second.Load();
        QVERIFY(second.SetNote(0, "奶奶喜歡"));
        QTRY_COMPARE(first.Entries()[0].note, "奶奶喜歡");
        QVERIFY(first.Toggle("陳志明", StrokeStandard::Big5));
        QCOMPARE(first.IndexOf("陳志明", StrokeStandard::Big5), 1);
        QVERIFY(first.Toggle("陳志明", StrokeStandard::Big5));  // unmarked, as it is found there
        QCOMPARE(Names(first), QStringList{"陳志豪"});
    }

    // Damaged while a window has it open: set aside at the next change, which
    // keeps the names shown and itself.
    void aFileDamagedWhileOpenIsKeptAsideToo() {
        Shortlist list(Path());
        list.Load();
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        Write(Path(), "{");
        QSignalSpy setAside(&list, &Shortlist::SetAside);
        QVERIFY(list.Toggle("陳志明", StrokeStandard::Big5));
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(Contents(setAside[0][1].toString()), QByteArray("{"));
        QCOMPARE(Names(list), (QStringList{"陳志豪", "陳志明"}));
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr).value(), list.Entries());
    }

    // Two windows on one file: each change starts from the file, under its lock.
    void twoListsOnOneFileLoseNothing() {
        Shortlist first(Path()), second(Path());
        first.Load();
        second.Load();
        QVERIFY(first.Toggle("陳志豪", StrokeStandard::Big5));
        QVERIFY(second.Toggle("陳志明", StrokeStandard::Big5));  // without having seen the other's name
        QVERIFY(first.SetNote(0, "奶奶喜歡"));
        QCOMPARE(Names(first), (QStringList{"陳志豪", "陳志明"}));
        QCOMPARE(first.Entries()[0].note, "奶奶喜歡");
        QVERIFY(second.Remove(1));  // 陳志明, the other's name staying
        // While another holds the lock, a change is shown at once, never
        // waited for, and saved with the rest as soon as the lock is free.
        {
            QLockFile held(Path() + ".lock");
            QVERIFY(held.lock());
            QSignalSpy failed(&first, &Shortlist::SaveFailed), saved(&first, &Shortlist::Saved);
            QElapsedTimer took;
            took.start();
            QVERIFY(first.Toggle("陳志宏", StrokeStandard::Big5));
            QVERIFY(first.Toggle("陳志文", StrokeStandard::Big5));
            QCOMPARE_LT(took.elapsed(), 500);
            QVERIFY(first.Unsaved() && first.Waiting());
            QCOMPARE(Names(first), (QStringList{"陳志豪", "陳志明", "陳志宏", "陳志文"}));  // not yet read again
            QTest::qWait(300);
            QCOMPARE(failed.size(), 0);
            QCOMPARE(saved.size(), 0);
            held.unlock();
            QTRY_COMPARE(saved.size(), 1);
            QVERIFY(!first.Unsaved());
        }
        QCOMPARE(Names(first), (QStringList{"陳志豪", "陳志宏", "陳志文"}));
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr).value(), first.Entries());
        Shortlist third(Path());
        third.Load();
        QCOMPARE(third.Entries(), first.Entries());
        // The other sees it when the file changes.
        QTRY_COMPARE(second.Entries(), first.Entries());
    }

    // Two lists adding names at the same time, each in a thread of its own: every name is kept.
    void namesAddedAtOnceAreAllKept() {
        const QString path = Path();
        const auto add = [path](const QString &given) {
            Shortlist list(path);
            list.Load();
            for (const QChar character : given) {
                if (!list.Toggle(QString("陳志") + character, StrokeStandard::Big5)) return false;
            }
            // What waited for the other's lock is saved as soon as it is free.
            while (list.Unsaved()) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
            return true;
        };
        const QString first = "一二三四五六七八九十上下大小山川工己", second = "中丹之井仁元公分化午天太夫孔少尤尹巴";
        QFuture<bool> one = QtConcurrent::run(add, first), other = QtConcurrent::run(add, second);
        QVERIFY(one.result() && other.result());
        QCOMPARE(Shortlist::Decode(Contents(path), nullptr)->size(), first.size() + second.size());
        Shortlist list(path);
        list.Load();
        QCOMPARE(list.Entries().size(), first.size() + second.size());
        for (const QChar character : first + second) QVERIFY(list.IndexOf(QString("陳志") + character, StrokeStandard::Big5) >= 0);
    }

    // 匯出 writes the same file; 匯入 adds the names not yet listed, after the others.
    void importsWhatItExports() {
        const QString exported = folder.filePath("from another computer.json");
        {
            Shortlist list(folder.filePath("other/shortlist.json"));
            list.Load();
            for (const ShortlistEntry &entry : kFive) QVERIFY(list.Toggle(entry.name, entry.standard));
            for (int row = 0; row < kFive.size(); ++row) QVERIFY(list.SetNote(row, kFive[row].note));
            QString why;
            QVERIFY(list.Export(exported, &why));
            QCOMPARE(Contents(exported), Contents(folder.filePath("other/shortlist.json")));
        }
        Shortlist list(Path());
        list.Load();
        QVERIFY(list.Toggle("林怡君", StrokeStandard::Big5));
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        QVERIFY(list.Toggle("陳志宏", StrokeStandard::Big5));
        QVERIFY(list.SetNote(2, "我們的"));
        QString why;
        QCOMPARE(list.Import(exported, &why), std::optional<int>(3));
        QCOMPARE(Names(list), (QStringList{"林怡君", "陳志豪", "陳志宏", "陳志明", "陳志遠", "陳志文"}));
        QCOMPARE(list.Entries()[1].note, "奶奶喜歡");  // its note came with it
        QCOMPARE(list.Entries()[2].note, "我們的");    // a note of this list's own stays
        QCOMPARE(list.Import(exported, &why), std::optional<int>(0));
        Write(folder.filePath("broken.json"), "{");
        QCOMPARE(list.Import(folder.filePath("broken.json"), &why), std::nullopt);
        QVERIFY(why.startsWith("不是完整的 JSON"));
        QCOMPARE(list.Entries().size(), 6);
    }

    // A list that holds a name of another shape is of version 2, each name
    // with its surname, so that 歐陽修 and 歐 + 陽修 are two names, each
    // counted as its own: without such names it is of version 1 again, which
    // an older finder reads.
    void keepsEachNameWithItsSurname() {
        {
            Shortlist list(Path());
            list.Load();
            QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
            QVERIFY(list.Toggle("歐陽修", StrokeStandard::Big5, 2));
            QVERIFY(list.Toggle("歐陽修", StrokeStandard::Big5));
            QVERIFY(list.Toggle("王傑", StrokeStandard::Big5));
            QCOMPARE(Contents(Path()), QByteArray(R"({
    "format": "norvessa-shortlist",
    "names": [
        {
            "name": "陳志豪",
            "note": "",
            "standard": "big5",
            "surname": "陳"
        },
        {
            "name": "歐陽修",
            "note": "",
            "standard": "big5",
            "surname": "歐陽"
        },
        {
            "name": "歐陽修",
            "note": "",
            "standard": "big5",
            "surname": "歐"
        },
        {
            "name": "王傑",
            "note": "",
            "standard": "big5",
            "surname": "王"
        }
    ],
    "version": 2
}
)"));
        }
        Shortlist list(Path());
        list.Load();
        QCOMPARE(list.Entries(), (QList<ShortlistEntry>{{"陳志豪", StrokeStandard::Big5, "", 1},
                                                        {"歐陽修", StrokeStandard::Big5, "", 2},
                                                        {"歐陽修", StrokeStandard::Big5, "", 1},
                                                        {"王傑", StrokeStandard::Big5, "", 1}}));
        QCOMPARE(list.IndexOf("歐陽修", StrokeStandard::Big5, 2), 1);
        QCOMPARE(list.IndexOf("歐陽修", StrokeStandard::Big5), 2);
        // 歐 15, 陽 12, 修 10, 王 4, 傑 12 in Big5: the last surname
        // character and the first given one (陽修 22, 歐陽 27, 王傑 16); a
        // single given name has no second count.
        const name_columns::ColumnMap &columns = name_columns::ShortlistColumns();
        const int strokes = columns.Of(analysis::Field::SurnameStrokes), given2 = columns.Of(analysis::Field::Given2Strokes),
                  sum = columns.Of(analysis::Field::GroundGrid), sex = columns.Of(analysis::Field::Sex);
        QCOMPARE(list.index(1, sum).data().toString().section(' ', 0, 0), "22");
        QCOMPARE(list.index(2, sum).data().toString().section(' ', 0, 0), "27");
        QCOMPARE(list.index(3, sum).data().toString().section(' ', 0, 0), "16");
        QCOMPARE(list.index(1, strokes).data().toInt(), 15);
        QCOMPARE(list.index(1, given2).data().toString(), "");
        QCOMPARE(list.index(2, given2).data().toInt(), 10);
        QCOMPARE(list.index(3, given2).data().toString(), "");
        QCOMPARE(list.index(3, sex).data().toString(), "男");  // 傑, a boy's name of one character
        // Every cell of every shape, in every role a view asks for.
        for (int row = 0; row < list.rowCount(); ++row) {
            for (int column = 0; column < list.columnCount(); ++column) {
                for (const int role : {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole, Qt::TextAlignmentRole})
                    list.index(row, column).data(role);
            }
        }
        QVERIFY(list.Toggle("歐陽修", StrokeStandard::Big5, 2));
        QVERIFY(list.Toggle("王傑", StrokeStandard::Big5));
        QCOMPARE(Contents(Path()), Shortlist::Encode({{"陳志豪", StrokeStandard::Big5, ""}, {"歐陽修", StrokeStandard::Big5, ""}}));
        QVERIFY(Contents(Path()).contains("\"version\": 1"));
        QVERIFY(!Contents(Path()).contains("surname"));
    }

    // A name of another shape is not opened in the analysis window, which
    // takes three characters: its cell says why.
    void aNameOfAnotherShapeSaysWhyItCannotBeOpened_data() {
        QTest::addColumn<ShortlistEntry>("entry");
        QTest::addColumn<QString>("why");
        QTest::newRow("單姓雙名") << ShortlistEntry{"陳志豪", StrokeStandard::Big5, ""} << "";
        QTest::newRow("歐 + 陽修") << ShortlistEntry{"歐陽修", StrokeStandard::Big5, ""} << "";
        QTest::newRow("單姓單名") << ShortlistEntry{"王傑", StrokeStandard::Big5, ""}
                              << "王傑是單姓單名：分析視窗只收單姓雙名（一字姓、兩字名），無法開啟";
        QTest::newRow("複姓單名") << ShortlistEntry{"歐陽修", StrokeStandard::Big5, "", 2}
                              << "歐陽修是複姓單名：分析視窗只收單姓雙名（一字姓、兩字名），無法開啟";
        QTest::newRow("複姓雙名") << ShortlistEntry{"張簡志明", StrokeStandard::KangXi, "", 2}
                              << "張簡志明是複姓雙名：分析視窗只收單姓雙名（一字姓、兩字名），無法開啟";
    }
    void aNameOfAnotherShapeSaysWhyItCannotBeOpened() {
        QFETCH(ShortlistEntry, entry);
        QFETCH(QString, why);
        QCOMPARE(Shortlist::WhyNotOpened(entry), why);
        Shortlist list(Path());
        list.Load();
        QVERIFY(list.Toggle(entry.name, entry.standard, entry.surnameSize));
        const QString tooltip = list.index(0, Shortlist::kNameColumn).data(Qt::ToolTipRole).toString();
        QCOMPARE(tooltip.contains("無法開啟"), !why.isEmpty());
        if (!why.isEmpty()) QVERIFY2(tooltip.endsWith(why), qPrintable(tooltip));
    }

    // A list of every shape saved, read back and printed: each name spaced
    // with its 注音, its counts as many as it has, its grids as 熊崎式 counts
    // them (a notional 1 beside a side of one character), its surname whole in the title.
    void printsNamesOfEveryShape() {
        {
            Shortlist list(Path());
            list.Load();
            QVERIFY(list.Toggle("王傑", StrokeStandard::Big5));
            QVERIFY(list.Toggle("歐陽修", StrokeStandard::Big5, 2));
            QVERIFY(list.Toggle("張簡志明", StrokeStandard::Big5, 2));
            QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
            QVERIFY(list.SetNote(1, "文忠公"));
        }
        Shortlist list(Path());
        list.Load();
        QCOMPARE(list.rowCount(), 4);
        const ShortlistPage page(list.Entries(), QDate(2026, 12, 17));
        QCOMPARE(page.Title(), "王、歐陽、張簡、陳姓候選名字");
        const QString pdf = qEnvironmentVariable("NORVESSA_KEEP_PDF", folder.filePath("shapes.pdf"));
        QString why;
        QVERIFY2(page.SavePdf(pdf, &why), qPrintable(why));
        const QString text = Poppler("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        for (const char *expected : {"王 傑", "歐 陽 修", "張 簡 志 明", "陳 志 豪", "文忠公", "共 4 個名字",
                                     // 王 4, 傑 12: 天格 5, 人格 16, 地格 13, 外格 2, 總格 16
                                     "筆畫 4・12", "天格 5 土", "人格 16 土", "地格 13 火", "外格 2 木", "總格 16 土",
                                     // 歐 15, 陽 12, 修 10: 天格 27, 人格 22, 地格 11, 外格 16, 總格 37
                                     "筆畫 15・12・10", "天格 27 金", "人格 22 木", "地格 11 木", "外格 16 土", "總格 37 金",
                                     // 張 11, 簡 18, 志 7, 明 8: 天格 29, 人格 25, 地格 15, 外格 19, 總格 44
                                     "筆畫 11・18・7・8", "天格 29 水", "人格 25 土", "地格 15 土", "外格 19 水", "總格 44 火",
                                     // its verdict whole, no 注音 of a fourth character laid over it
                                     "五格 3 吉 2 凶（凶：總格 44、外格 19）",
                                     "筆畫 11・7・14"})
            QVERIFY2(text.contains(expected), expected);
        // Each character's 注音 beside it, a compound surname's as a surname: 簡 ㄐㄧㄢˇ, 歐 ㄡ.
        const QString symbols = QString(text).remove(QRegularExpression("\\s"));
        for (const char *reading : {"ㄐㄧㄢ", "ㄓㄤ", "ㄒㄧㄡ", "ㄐㄧㄝ", "ㄨㄤ"}) QVERIFY2(symbols.contains(reading), reading);
    }

    // A dozen names with notes, the most a family compares at once, fit one page.
    void aDozenNamesWithNotesFitOnePage() {
        QList<ShortlistEntry> dozen;
        for (const QChar given : QString("一二三四五六七八九十上下"))
            dozen << ShortlistEntry{QString("林美") + given, StrokeStandard::Big5, "奶奶喜歡，字義也好"};
        const QString pdf = folder.filePath("dozen.pdf");
        QString why;
        QVERIFY2(ShortlistPage(dozen, QDate(2026, 12, 17)).SavePdf(pdf, &why), qPrintable(why));
        const QString info = Poppler("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages: +1\n")), qPrintable(info));
    }

    // A save that cannot be written whole (here the file size limit stands
    // in for a full disk) leaves the old file byte for byte, no temporary
    // file beside it, and says it could not save.
    void aSaveThatCannotBeWrittenLeavesTheOldFile() {
        Shortlist list(Path());
        list.Load();
        for (const QChar given : QString("一二三四五六七八九十上下大小山川工己干弓"))
            QVERIFY(list.Toggle(QString("林美") + given, StrokeStandard::Big5));
        const QByteArray before = Contents(Path());
        QSignalSpy failed(&list, &Shortlist::SaveFailed);
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit unlimited = limit;
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = static_cast<rlim_t>(before.size() + 100);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const bool saved = list.SetNote(3, QString(400, QChar(u'好')));
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, ignored);
        QVERIFY(!saved);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(Contents(Path()), before);
        QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"shortlist.json"});
        QCOMPARE(list.Entries()[3].note, QString(400, QChar(u'好')));  // still shown, saved at the next change
        QVERIFY(list.SetNote(0, "好"));
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr)->at(3).note, QString(400, QChar(u'好')));
    }

    // A full disk is said to be full, and the change is saved by itself once
    // there is room, without another change. The disk is a tmpfs of 64 KiB in
    // a mount name space of its own: this test runs itself again inside one.
    void aFullDiskIsSaidSoAndSavedOnceThereIsRoom() {
        const QString disk = qEnvironmentVariable("NORVESSA_SMALL_DISK");
        if (disk.isEmpty()) {
            QProcess inner;
            QStringList unshare = {"--mount", "--propagation", "private"};
            if (geteuid() != 0) unshare = QStringList{"--user", "--map-root-user"} + unshare;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("NORVESSA_SMALL_DISK", folder.filePath("disk"));
            inner.setProcessEnvironment(environment);
            QVERIFY(QDir().mkpath(folder.filePath("disk")));
            // In a chroot, as in the other release's root, the root is no mount to make private.
            QProcess trial;
            trial.start("unshare", unshare + QStringList{"true"});
            if (!trial.waitForFinished(60000) || trial.exitCode() != 0)
                QSKIP(qPrintable("no mount name space of its own can be made here: " + trial.readAllStandardError().trimmed()));
            inner.start("unshare", unshare + QStringList{"sh", "-c", R"(mount -t tmpfs -o size=64k none "$0" || exit 77; exec "$1" "$2")",
                                                         folder.filePath("disk"), QCoreApplication::applicationFilePath(),
                                                         QTest::currentTestFunction()});
            QVERIFY(inner.waitForFinished(60000));
            if (inner.exitCode() == 77) QSKIP("no mount name space can be made here for a disk of its own");
            QVERIFY2(inner.exitCode() == 0, inner.readAllStandardOutput() + inner.readAllStandardError());
            return;
        }
        const QString path = disk + "/data/shortlist.json";
        Shortlist list(path);
        list.Load();
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        const QByteArray before = Contents(path);
        // The rest of the disk filled, but for less than a page.
        {
            QFile filler(disk + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
        QSignalSpy failed(&list, &Shortlist::SaveFailed), saved(&list, &Shortlist::Saved);
        QVERIFY(!list.SetNote(0, QString(4000, QChar(u'好'))));
        QCOMPARE(failed.value(0).value(0).toString(), QString("磁碟已滿"));
        QCOMPARE(Contents(path), before);
        QCOMPARE(QDir(disk + "/data").entryList(QDir::Files | QDir::Hidden), QStringList{"shortlist.json"});
        QVERIFY(QFile::remove(disk + "/filler"));  // room made by hand
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
        QCOMPARE(failed.size(), 1);  // told once
        QVERIFY(!list.Unsaved());
        QCOMPARE(Shortlist::Decode(Contents(path), nullptr)->value(0).note, QString(4000, QChar(u'好')));
    }

    // A mark on a long list is encoded and written beside the window, which
    // goes on answering meanwhile; a change made while it is written is
    // saved after it, in order.
    void aLongListIsSavedBesideTheWindow() {
        QList<ShortlistEntry> entries;
        for (char32_t i = 0; i < 200'000; ++i) {
            const char32_t name[] = {U'陳', U'\u4E00' + i % 500, U'\u4E00' + i / 500};
            entries << ShortlistEntry{QString::fromUcs4(name, 3), StrokeStandard::Big5, {}};
        }
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        Write(Path(), Shortlist::Encode(entries));
        Shortlist list(Path());
        list.Load();
        QSignalSpy saved(&list, &Shortlist::Saved);
        int ticks = 0, ticksWhenSaved = -1;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        connect(&list, &Shortlist::Saved, this, [&] { ticksWhenSaved = ticks; });
        tick.start(0);
        QVERIFY(list.Toggle("林怡君", StrokeStandard::Big5));
        QVERIFY(list.Store().SavingBeside());
        QVERIFY(list.SetNote(200'000, "奶奶喜歡"));  // while the mark is written
        QCOMPARE(list.Entries().value(200'000).note, "奶奶喜歡");
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 60000);
        QCOMPARE_GT(ticksWhenSaved, 0);  // the event loop ran while it was written
        QVERIFY(!list.Unsaved());
        entries << ShortlistEntry{"林怡君", StrokeStandard::Big5, "奶奶喜歡"};
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr).value(), entries);
        QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"shortlist.json"});
    }

    // A folder that cannot be written is said to be so, not taken for another
    // window's lock; the list stays shown, and the file as it was.
    void aFolderThatCannotBeWrittenIsSaidToBeSo() {
        Shortlist list(Path());
        list.Load();
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        const QByteArray before = Contents(Path());
        QFile::setPermissions(folder.filePath("data"), QFile::ReadOwner | QFile::ExeOwner);
        QSignalSpy failed(&list, &Shortlist::SaveFailed);
        bool saved = false;
        {
            const AsOrdinaryUser user;
            if (!user.Binding()) {
                QFile::setPermissions(folder.filePath("data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this root cannot give up overriding permissions");
            }
            saved = list.Toggle("陳志明", StrokeStandard::Big5);
        }
        QFile::setPermissions(folder.filePath("data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!saved);
        QCOMPARE(failed.value(0).value(0).toString(), QString("資料夾 %1 無法寫入").arg(folder.filePath("data")));
        QCOMPARE(Contents(Path()), before);
        QCOMPARE(Names(list), QStringList({"陳志豪", "陳志明"}));
    }

    // At a start, only what the finder's own saves left beside the list, cut
    // short by a crash over a minute ago, is removed: never a copy a user
    // made, whatever its name, nor what an older version left, nor another's.
    void removesOnlyWhatItsOwnSavesLeft_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<bool>("others");
        QTest::addColumn<bool>("survives");
        QTest::addRow("a user's backup") << "shortlist.json.backup" << 600 << false << true;
        QTest::addRow("a user's copy of six letters") << "shortlist.json.orig01" << 600 << false << true;
        QTest::addRow("a user's dated copy") << "shortlist.json.2024v1" << 600 << false << true;
        QTest::addRow("an older version's leftover") << "shortlist.json.Xq3kP9" << 600 << false << true;
        QTest::addRow("a hidden copy of the user's") << ".shortlist.json.norvessa-copy" << 600 << false << true;
        QTest::addRow("another lock") << "shortlist.json.lock.other" << 600 << false << true;
        QTest::addRow("its own, old") << ".shortlist.json.norvessa-Xq3kP9" << 10 << false << false;
        QTest::addRow("its own, being written now") << ".shortlist.json.norvessa-Ab12Cd" << 0 << false << true;
        QTest::addRow("its own name, another user's file") << ".shortlist.json.norvessa-Zz99zz" << 600 << true << true;
    }
    void removesOnlyWhatItsOwnSavesLeft() {
        QFETCH(QString, name);
        QFETCH(int, minutesOld);
        QFETCH(bool, others);
        QFETCH(bool, survives);
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        const QString beside = folder.filePath("data/" + name);
        Write(beside, Shortlist::Encode(kFive));
        if (others && (geteuid() != 0 || chown(QFile::encodeName(beside).constData(), 65534, 65534) != 0))
            QSKIP("only root can give a file to another user");
        QFile file(beside);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(qint64{-60} * minutesOld), QFileDevice::FileModificationTime));
        file.close();
        Shortlist list(Path());
        list.Load();
        QCOMPARE(QFile::exists(beside), survives);
        if (survives) QCOMPARE(Contents(beside), Shortlist::Encode(kFive));
    }

    // A save leaves nothing beside the list but the list: its temporary
    // takes the list's place, with the list's own permissions.
    void aSaveLeavesOnlyTheListWithItsPermissions() {
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        Write(Path(), Shortlist::Encode(kFive));
        QVERIFY(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
        Shortlist list(Path());
        list.Load();
        QVERIFY(list.Toggle("林怡君", StrokeStandard::Big5));
        QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"shortlist.json"});
        QCOMPARE(QFile::permissions(Path()) & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner);  // owner, group, others
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr)->size(), 6);
    }

    // The file is written with its lock held, so that no other window reads
    // it, changes it and writes it back over this one's change meanwhile.
    void writesUnderTheLock() {
        Shortlist list(Path());
        list.Load();
        int writes = 0;
        list.Store().whileWriting = [&] {
            ++writes;
            QLockFile other(Path() + ".lock");
            QVERIFY(!other.tryLock(0));
            QCOMPARE(other.error(), QLockFile::LockFailedError);
        };
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        QVERIFY(list.SetNote(0, "奶奶喜歡"));
        QCOMPARE(writes, 2);
    }

    // An empty lock file, left by a window killed as it made it, holds a change
    // back for a second at most, not half a minute.
    void takesOverAnEmptyLockFile() {
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        Write(Path() + ".lock", "");
        QFile lock(Path() + ".lock");
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-2), QFileDevice::FileModificationTime));
        lock.close();
        Shortlist list(Path());
        list.Load();
        QSignalSpy failed(&list, &Shortlist::SaveFailed);
        QVERIFY(list.Toggle("陳志豪", StrokeStandard::Big5));
        QCOMPARE(failed.size(), 0);
        QVERIFY(!list.Unsaved());
        QCOMPARE(Shortlist::Decode(Contents(Path()), nullptr)->size(), 1);
    }

    // Only a regular file is read or replaced: a folder, a FIFO or a device at
    // the list's place, or a link to one, is left as it is and never written
    // through, and the finder says what it found (never reading a FIFO, which
    // would wait for ever, nor a device, which may never end).
    void leavesWhatIsNoRegularFileAsItIs_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("linked");
        for (const char *kind : {"folder", "fifo", "device"}) {
            QTest::addRow("a %s", kind) << kind << false;
            QTest::addRow("a link to a %s", kind) << kind << true;
        }
    }
    void leavesWhatIsNoRegularFileAsItIs() {
        QFETCH(QString, kind);
        QFETCH(bool, linked);
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        QFile::remove(folder.filePath("elsewhere"));  // what a row before left, had it failed
        QDir(folder.filePath("elsewhere")).removeRecursively();
        const QByteArray target = (linked ? folder.filePath("elsewhere") : Path()).toLocal8Bit();
        QFile::remove(QString::fromLocal8Bit(target));
        if (kind == "folder") QVERIFY(QDir().mkpath(QString::fromLocal8Bit(target)));
        if (kind == "fifo") QCOMPARE(mkfifo(target.constData(), 0600), 0);
        // A device of our own making, never a real one: where this file system
        // or user may not make one, there is nothing to test.
        if (kind == "device" && mknod(target.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here");
        if (linked) QVERIFY(QFile::link(QString::fromLocal8Bit(target), Path()));
        struct stat before {};
        QCOMPARE(stat(target.constData(), &before), 0);

        Shortlist list(Path());
        QSignalSpy setAside(&list, &Shortlist::SetAside);
        list.Load();
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(setAside[0][1].toString(), QString());  // not moved aside: left where it is
        QVERIFY2(setAside[0][2].toString().startsWith("它"), qPrintable(setAside[0][2].toString()));
        QSignalSpy failed(&list, &Shortlist::SaveFailed);
        QVERIFY(!list.Toggle("陳志豪", StrokeStandard::Big5));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(Names(list), QStringList{"陳志豪"});  // kept in the window
        struct stat after {};
        QCOMPARE(stat(target.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(QFileInfo(Path()).isSymLink(), linked);
        QFile::remove(Path());
        if (kind == "folder") QDir(QString::fromLocal8Bit(target)).removeRecursively();
        QFile::remove(QString::fromLocal8Bit(target));
    }

    // A file that cannot be read is reported and left exactly as it is:
    // neither renamed aside nor replaced.
    void leavesAnUnreadableFileAsItIs() {
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        Write(Path(), Shortlist::Encode(kFive));
        QFile::setPermissions(Path(), QFile::WriteOwner);
        Shortlist list(Path());
        QSignalSpy setAside(&list, &Shortlist::SetAside);
        bool saved = true;
        {
            const AsOrdinaryUser user;
            if (!user.Binding()) QSKIP("this root cannot give up overriding permissions");
            list.Load();
            saved = list.Toggle("陳志豪", StrokeStandard::Big5);
        }
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(setAside[0][1].toString(), QString());
        QCOMPARE(setAside[0][2].toString(), QString("沒有讀取它的權限"));
        QVERIFY(!saved);
        QCOMPARE(Contents(Path()), Shortlist::Encode(kFive));
        QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"shortlist.json"});
    }

    // Run as root with a user's home, the finder writes nothing of that
    // user's: a list, or its folder, of another user's is left as it is, said
    // once, and no lock or temporary is made beside it.
    void neverWritesAnotherUsersListOrFolder_data() {
        QTest::addColumn<bool>("folderToo");
        QTest::addColumn<bool>("linked");
        QTest::addRow("another's list") << false << false;
        QTest::addRow("a link to another's list") << false << true;
        QTest::addRow("another's folder") << true << false;
    }
    void neverWritesAnotherUsersListOrFolder() {
        QFETCH(bool, folderToo);
        QFETCH(bool, linked);
        if (geteuid() != 0) QSKIP("only root can give a file to another user");
        QVERIFY(QDir().mkpath(folder.filePath("data")));
        const QString theirs = linked ? folder.filePath("data/theirs.json") : Path();
        Write(theirs, Shortlist::Encode(kFive));
        QCOMPARE(chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        if (linked) QVERIFY(QFile::link("theirs.json", Path()));
        if (folderToo) QCOMPARE(chown(QFile::encodeName(folder.filePath("data")).constData(), 65534, 65534), 0);
        Shortlist list(Path());
        QSignalSpy setAside(&list, &Shortlist::SetAside);
        list.Load();
        const bool first = list.Toggle("陳志豪", StrokeStandard::Big5), second = list.Toggle("陳志明", StrokeStandard::Big5);
        struct stat after {};
        QCOMPARE(stat(QFile::encodeName(theirs).constData(), &after), 0);
        const uid_t owner = after.st_uid;
        QCOMPARE(chown(QFile::encodeName(folder.filePath("data")).constData(), 0, 0), 0);
        QVERIFY(!first);
        QVERIFY(!second);
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(setAside[0][1].toString(), QString());  // not moved aside
        QCOMPARE(setAside[0][2].toString(), QString("它是別人的檔案（或指向別人的檔案），保持原樣"));
        QCOMPARE(owner, uid_t{65534});
        QCOMPARE(Contents(theirs), Shortlist::Encode(kFive));
        QCOMPARE(QFileInfo(Path()).isSymLink(), linked);
        QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 linked ? QStringList({"shortlist.json", "theirs.json"}) : QStringList{"shortlist.json"});
        QCOMPARE(Names(list), QStringList({"陳志豪", "陳志明"}));  // kept in the window
    }

    // A new list is never made in a folder of another user's (root with the
    // user's home, their data folder not made yet).
    void makesNoListInAnotherUsersFolder() {
        if (geteuid() != 0) QSKIP("only root can give a folder to another user");
        const QString theirs = folder.filePath("theirs");
        QVERIFY(QDir().mkpath(theirs));
        QCOMPARE(chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        Shortlist list(theirs + "/norvessa-finder/shortlist.json");
        list.Load();
        QSignalSpy failed(&list, &Shortlist::SaveFailed);
        const bool saved = list.Toggle("陳志豪", StrokeStandard::Big5);
        const QStringList left = QDir(theirs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(chown(QFile::encodeName(theirs).constData(), 0, 0), 0);
        QVERIFY(!saved);
        QCOMPARE(failed.value(0).value(0).toString(), QString("資料夾 %1/norvessa-finder 是別人的，不在其中寫入").arg(theirs));
        QCOMPARE(left, QStringList());
    }

    // The shortlist's cells and the printed page show each field of a name as
    // the analysis gives it, the 注音 cell with each given 多音字 marked *:
    // a surname is read as a surname (沈 ㄕㄣˇ, 曾 ㄗㄥ), noting no other
    // reading, on the page either; 一 and 大 are given 多音字.
    void showsEachFieldAsTheAnalysisGivesIt() {
        const QList<ShortlistEntry> names = {{"甘蝶美", StrokeStandard::Big5, ""}, {"沈京兵", StrokeStandard::Big5, ""},
                                             {"曾一心", StrokeStandard::KangXi, ""}, {"陳大文", StrokeStandard::KangXi, ""}};
        const QStringList readings = {"ㄍㄢ ㄉㄧㄝˊ ㄇㄟˇ", "ㄕㄣˇ ㄐㄧㄥ ㄅㄧㄥ", "ㄗㄥ ㄧ* ㄒㄧㄣ", "ㄔㄣˊ ㄉㄚˋ* ㄨㄣˊ"};
        Shortlist list(Path());
        list.Load();
        for (const ShortlistEntry &entry : names) QVERIFY(list.Toggle(entry.name, entry.standard));
        const QString pdf = folder.filePath("fields.pdf");
        QString why;
        QVERIFY2(ShortlistPage(list.Entries(), QDate(2026, 12, 17)).SavePdf(pdf, &why), qPrintable(why));
        const QString page = Poppler("pdftotext", {"-enc", "UTF-8", "-raw", pdf, "-"}).remove('\n');
        const auto &columns = analysis::ColumnsOf(analysis::View::Finder);
        for (int row = 0; row < names.size(); ++row) {
            std::u32string characters;
            for (const uint c : names[row].name.toUcs4()) characters += static_cast<char32_t>(c);
            const analysis::NameRow fields(characters, names[row].standard);
            for (std::size_t column = 0; column < columns.size(); ++column) {
                std::string expected;
                analysis::AppendText(expected, columns[column], fields);
                if (columns[column].field == analysis::Field::Zhuyin) expected = readings[row].toStdString();
                const int shown = column == 0 ? Shortlist::kNameColumn : Shortlist::kStandardColumn + static_cast<int>(column);
                QCOMPARE(list.index(row, shown).data().toString(), QString::fromStdString(expected));
                // A grid on the page: its number and element, the grades told once in the verdict.
                std::string onPage = expected;
                for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
                    const auto kind = static_cast<analysis::GridKind>(grid);
                    if (columns[column].field == analysis::GridField(kind))
                        onPage = std::string(analysis::GridHeading(kind, analysis::GridNaming::Common)) + ' ' +
                                 analysis::TextOf(analysis::GridField(kind), fields) + ' ' +
                                 analysis::TextOf(analysis::ElementField(kind), fields);
                }
                // 出處 on the page: its phrase within its sentence.
                if (columns[column].field == analysis::Field::Source && !onPage.empty())
                    onPage = analysis::SourcesOf(fields, 1).first.at(0).sentence;
                if (column > 0 && !onPage.empty() && columns[column].field != analysis::Field::Zhuyin)
                    QVERIFY2(page.contains(QString::fromStdString(onPage)), onPage.c_str());
            }
            // Each character's 注音 beside it: its symbols, then its tone mark.
            for (std::size_t at = 0; at < characters.size(); ++at)
                QVERIFY2(page.contains(QString::fromStdString(fields.Sound().readings[at]->reading.syllable).right(1)),
                         fields.Sound().readings[at]->text.c_str());
            QVERIFY(page.contains(QString::fromStdString(analysis::LuckVerdict(fields.Analysis(), analysis::GridNaming::Common))));
            QVERIFY2(!page.contains(names[row].name.left(1) + "："), qPrintable(names[row].name));
        }
    }

    // The page for the family: one A4 page for five names, each name and note
    // searchable in the PDF, its fonts embedded; more pages only for more names.
    void printsOneSearchablePage() {
        const QString pdf = qEnvironmentVariable("NORVESSA_KEEP_PDF", folder.filePath("候選名字.pdf"));
        QString why;
        const ShortlistPage page(kFive, QDate(2026, 12, 17));
        QCOMPARE(page.Title(), "陳姓候選名字");
        QVERIFY2(page.SavePdf(pdf, &why), qPrintable(why));
        const QString info = Poppler("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages: +1\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")), qPrintable(info));
        const QString text = Poppler("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        // A name's characters stand apart, each with its 注音 at its right: read back with their spaces.
        const auto spaced = [](const QString &name) { return name.split("", Qt::SkipEmptyParts).join(' '); };
        for (const ShortlistEntry &entry : kFive) {
            QVERIFY2(text.contains(spaced(entry.name)), qPrintable(entry.name));
            if (!entry.note.isEmpty()) QVERIFY2(text.contains(entry.note), qPrintable(entry.note));
        }
        for (const char *expected : {"陳姓候選名字", "2026 年 12 月 17 日", "共 5 個名字", "Big5 筆畫、康熙筆畫",
                                     "天格 12 木", "五格 4 吉 1 凶（凶：天格 12，由姓氏決定），三才 木金木 凶",
                                     "ㄓˋ", "第 1 頁，共 1 頁",
                                     "菜市場名 不分年代男性第 6 名，10,676 人", "內政部戶政司《全國姓名統計分析》112年版"})
            QVERIFY2(text.contains(expected), expected);
        const QString fonts = Poppler("pdffonts", {pdf});
        QVERIFY2(fonts.contains("UKai"), qPrintable(fonts));  // 楷書
        for (const QString &line : fonts.split('\n').mid(2, -1)) {
            if (!line.isEmpty()) QVERIFY2(line.contains(QRegularExpression(" yes +(yes|no) +yes ")), qPrintable(line));
        }

        QList<ShortlistEntry> many;
        for (const QChar given : QString("一二三四五六七八九十上下大小山川工己干弓才中丹之井仁元公"))
            many << ShortlistEntry{QString("林美") + given, StrokeStandard::Big5, "第 " + QString(given) + " 個"};
        QVERIFY(ShortlistPage(many, QDate(2026, 12, 17)).SavePdf(pdf, &why));
        const QString pages = Poppler("pdfinfo", {pdf});
        const int count = QRegularExpression("Pages: +(\\d+)").match(pages).captured(1).toInt();
        QVERIFY2(count >= 2 && count <= 3, qPrintable(pages));
        const QString all = Poppler("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        for (const ShortlistEntry &entry : many) QVERIFY2(all.contains(spaced(entry.name)), qPrintable(entry.name));
        QVERIFY(all.contains(QString("第 %1 頁，共 %1 頁").arg(count)));
    }
};

QTEST_MAIN(ShortlistTest)
#include "ShortlistTest.moc"
