// The window counting 康熙 strokes, and the window opened with a name,
// driven as a user does.

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "../support/Expected.h"
#include "../support/UserInput.h"
#include "Application.h"
#include "Controls.h"
#include "SimpleExplanation.h"
#include "Unit1.h"

using analysis::StrokeStandard;

// Opens TForm1 with a chosen stroke standard and name, feeds it keys, pastes and input-method
// commits, and compares what its labels, tooltips and memo then show. There is no init() here: a
// test calls Open() itself, because the standard and the name are fixed when the window is built.
// Input goes to whichever widget has the focus, so the tests lean on a full box passing the focus
// to the next and, after the third, to Button1. cleanup() destroys the window after each test or
// data row.
class KangXiWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the window; the global Form1 is a plain pointer to the same object and must never
    // outlive it.
    std::unique_ptr<TForm1> form;

    // A second call within one test builds the new window before the old one is destroyed, and
    // Form1 moves to the new one straight afterwards. The wait matters because Focus() finds no
    // widget to type into until the window is active.
    void Open(StrokeStandard standard, const QString &name = {}) {
        form = std::make_unique<TForm1>(standard, name);
        Form1 = form.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // The leading :: reaches the template in UserInput.h, which this member hides by sharing its
    // name. NameEdit is spelled out because Box cannot be deduced from a braced list.
    void EnterName(const QString &surname, const QString &given1, const QString &given2) {
        ::EnterName<NameEdit>({{form->Edit1, surname}, {form->Edit2, given1}, {form->Edit3, given2}});
    }
    static QString Description(QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }

private slots:
    // Form1 is cleared along with its owner, so no pointer to a destroyed window is left for the
    // next row.
    void cleanup() {
        form.reset();
        Form1 = nullptr;
    }

    void titleSaysHowItCounts() {
        Open(StrokeStandard::KangXi);
        QCOMPARE(form->windowTitle(), "Norvessa（康熙筆畫）");
        Open(StrokeStandard::Big5);
        QCOMPARE(form->windowTitle(), "Norvessa");
    }

    void simpleExplanationCountsKangXiStrokes() {
        Open(StrokeStandard::KangXi);
        EnterName("陳", "大", "文");
        // The third box filled up and passed the focus on, so Return below presses Button1 without
        // a click.
        QCOMPARE(Focus(), form->Button1);
        Press(Qt::Key_Return);
        // 陳 counts 16 here against 11 in the code page 950 window. 天格 adds one to the surname, 16
        // + 1 = 17, and the five-element label keeps the last digit, 7, which is 金.
        QCOMPARE(form->Label2->text(), "16");
        QCOMPARE(form->Label3->text(), "3");
        QCOMPARE(form->Label4->text(), "4");
        QCOMPARE(form->Label5->text(), "天格：17");
        QCOMPARE(form->Label10->text(), "天格：7 (金)");
        QCOMPARE(form->Memo1->toPlainText(),
                 MemoText(analysis::SimpleExplanationTexts(analysis::ComputeGrids(16, 3, 4))));
    }

    // The tooltip and what a screen reader hears say how each count was made,
    // until the window is emptied again.
    void strokeLabelsSayHowTheirCountWasMade() {
        Open(StrokeStandard::KangXi);
        // The simplified 陈 is turned into 陳 on entry, so the explanation expected below speaks of
        // 陳 and its 16 strokes.
        EnterName("陈", "王", "四");
        Click(form->Button1);
        const QStringList how = {"陳：阜 8 + 8 = 16", "王：玉 5 − 1 = 4", "四：數值 4"};
        const QLabel *labels[] = {form->Label2, form->Label3, form->Label4};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labels[i]->toolTip(), how[i]);
            QCOMPARE(Description(const_cast<QLabel *>(labels[i])), how[i]);
        }
        // Emptying removes the tooltip altogether, but the description falls back to the label's
        // fixed text, so a screen reader can still tell what the empty label is for.
        Click(form->Button2);
        QCOMPARE(form->Label2->toolTip(), "");
        QCOMPARE(Description(form->Label2), "姓氏筆畫");
    }

    void boxesHoldOneCountedCharacter_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("strokes");
        struct Row {
            const char *what;
            QString input, shown;
            int strokes;
        };
        const Row rows[] = {
            {"堃, which code page 950 lacks", "堃", "堃", 11},
            {"simplified 陈, as 陳", "陈", "陳", 16},
            {"a character beyond the BMP", "\U00020000", "\U00020000", 2},
            {"a letter, which 康熙 does not count", "a", "?", 0},
            {"emoji", "😀", "?", 0},
        };
        // Three ways of entering times five inputs give fifteen rows; the two below are added
        // apart because typing two characters would spread them over two boxes.
        for (const char *how : {"type", "paste", "commit"}) {
            for (const Row &row : rows) {
                QTest::addRow("%s %s", how, row.what) << how << row.input << row.shown << row.strokes;
            }
        }
        // Typed, the second character goes into the next box.
        QTest::newRow("paste two characters: the first") << "paste" << "堃喆" << "堃" << 11;
        QTest::newRow("commit two characters: the first") << "commit" << "堃喆" << "堃" << 11;
    }
    void boxesHoldOneCountedCharacter() {
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, strokes);
        Open(StrokeStandard::KangXi);
        // The default 王 is selected, so the first input replaces it and needs no deletion
        // beforehand.
        QCOMPARE(form->Edit1->selectedText(), "王");
        Enter(how, input);
        QCOMPARE(form->Edit1->text(), shown);
        // Even a lone ? fills a box here and moves the focus on, where the code page 950 window
        // waits for a second byte.
        QCOMPARE(Focus(), form->Edit2);
        Enter(how, input);  // into the next box too: a full box takes nothing more
        // Back in the first box with the caret at its end, 大 has no room and must leave the text
        // as it was.
        Click(form->Edit1);
        Press(Qt::Key_End);
        Type("大");
        QCOMPARE(form->Edit1->text(), shown);
        Click(form->Button1);
        QCOMPARE(form->Label2->text(), QString::number(strokes));
        // The second box got the same input from the second Enter(), so both labels must show one
        // count, such as 11 for 堃.
        QCOMPARE(form->Label3->text(), QString::number(strokes));
    }

    void opensWithTheNameItIsGiven_data() {
        QTest::addColumn<StrokeStandard>("standard");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("code page 950") << StrokeStandard::Big5 << "陈大文" << QStringList{"陳", "大", "文"};
        // The same name 鄭十堃 keeps its last character under 康熙 but shows ? under code page 950, so
        // the standard must already be in force when the name is put into the boxes.
        QTest::newRow("code page 950 lacks 堃") << StrokeStandard::Big5 << "鄭十堃" << QStringList{"鄭", "十", "?"};
        QTest::newRow("康熙") << StrokeStandard::KangXi << "鄭十堃" << QStringList{"鄭", "十", "堃"};
        QTest::newRow("no name") << StrokeStandard::KangXi << "" << QStringList{"王", "小", "明"};
    }
    void opensWithTheNameItIsGiven() {
        QFETCH(StrokeStandard, standard);
        QFETCH(QString, name);
        QFETCH(QStringList, boxes);
        Open(standard, name);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{form->Edit1->text(), form->Edit2->text(), form->Edit3->text()}), boxes);
        QCOMPARE(Focus(), form->Edit1);
        // A given name fills the boxes but is not analysed until Button1 is pressed.
        QCOMPARE(form->Label2->text(), "");
    }
};

// The Application must exist before any widget is built, and the result of qExec becomes the exit
// code, zero when nothing failed.
int main(int argc, char **argv) {
    Application application(argc, argv);
    KangXiWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KangXiWindowTest.moc"
