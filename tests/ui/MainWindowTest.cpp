// Drives the main window as a user does: keys, mouse and clipboard.

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "../support/Expected.h"
#include "../support/UserInput.h"
#include "Application.h"
#include "Controls.h"
#include "DetailedExplanation.h"
#include "InputText.h"
#include "SimpleExplanation.h"
#include "Unit1.h"

namespace {

// Checks the code page 950 window from the outside: input goes in as keys, pastes, commits and
// clicks, and labels, memo, focus, tooltips and accessibility texts are read back. init() gives
// each test and data row a new window holding 王小明 with nothing analysed, and cleanup() takes it
// away. Button1 analyses the boxes, Button3 gives details on the analysis made last, and Button2
// empties the window. Expected memo texts come from the analysis functions through MemoText(),
// while labels are compared with literals. The heading below is the one Button1 sets, even when an
// empty box stops it.
const QString kSimpleHeading = "說明：【簡易解說】-僅供參考！";
const QString kDetailedHeading = "說明：【詳細解說】-僅供參考！";


}  // namespace

// Qt Test runs the private slots in the order they are declared, and the first test here depends
// on that. A slot whose name ends in _data supplies the rows for the slot it is named after, and
// runs before init() has built a window, so rows hold plain values and not widgets.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Replaced for every test and row, so a widget pointer taken from it must not be kept from one
    // to the next.
    std::unique_ptr<TForm1> form;

    // Reads thirteen labels in a fixed order: three stroke counts, five grid numbers, five
    // elements. BareLabels() and DefaultNameLabels() list their texts in this same order, so a
    // change here must be made in both.
    QStringList ResultLabels() const {
        QStringList texts;
        for (QLabel *label : {form->Label2, form->Label3, form->Label4, form->Label5, form->Label6,
                              form->Label7, form->Label8, form->Label9, form->Label10, form->Label11,
                              form->Label12, form->Label13, form->Label14}) {
            texts << label->text();
        }
        return texts;
    }
    // clang-format off
    QStringList BareLabels() const {
        // The three counts are blank, while the ten grid labels keep their captions; the captions
        // come twice, once for the numbers and once for the elements.
        return {"", "", "", "天格：", "地格：", "人格：", "總格：", "外格：",
                "天格：", "地格：", "人格：", "總格：", "外格："};
    }
    QStringList DefaultNameLabels() const {
        // From strokes 4, 3 and 8: 天格 4 + 1 = 5, 地格 4 + 3 = 7, 人格 3 + 8 = 11, 總格 4 + 3 + 8 = 15,
        // 外格 8 + 1 = 9. The element labels show the last digit, so 11 becomes 1 (木) and 15 becomes
        // 5 (土).
        return {"4", "3", "8", "天格：5", "地格：7", "人格：11", "總格：15", "外格：9",
                "天格：5 (土)", "地格：7 (金)", "人格：1 (木)", "總格：5 (土)", "外格：9 (水)"};
    }
    // clang-format on
    void EnterName(const QString &surname, const QString &given1, const QString &given2) {
        ::EnterName<NameEdit>({{form->Edit1, surname}, {form->Edit2, given1}, {form->Edit3, given2}});
    }
    // Built from the stroke counts and not from the window, so it stays right for comparison after
    // the boxes have been changed.
    QString DefaultNameDetailedMemo() const {
        return MemoText(analysis::DetailedExplanationTexts(analysis::ComputeGrids(4, 3, 8)));
    }

private slots:
    // Form1 is set before the window is shown, and the test body starts once the window is active,
    // since keys are sent to the focused widget and there is none before that.
    void init() {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Runs after a failed test too, so a failure leaves no window behind to take the focus from
    // the next one.
    void cleanup() {
        form.reset();
        Form1 = nullptr;
    }

    // First of all, while no test has typed what code page 950 lacks.
    void readsTheSimplifiedTablesOnlyWhenACharacterNeedsThem() {
        // The tables are shared by the whole process and a new window does not unload them, so a
        // test placed before this one that typed something like 陈 would make the first check fail.
        const analysis::TraditionalForms &forms = analysis::TraditionalForms::Shared();
        Type("李");
        // Only 大 fits the box, and 文 is dropped. Neither this nor the analysis below may load the
        // tables, since code page 950 has all these characters.
        Paste("大文");
        Click(form->Button1);
        QVERIFY(!forms.Loaded());
        Click(form->Edit1);
        QTest::keySequence(form->Edit1, QKeySequence::SelectAll);
        // 陈 is not in code page 950, so the box has to look it up, and that loads the tables.
        Type("陈");
        QCOMPARE(form->Edit1->text(), "陳");
        QVERIFY(forms.Loaded());
    }

    void opensWithTheDefaultNameAndTheFocusInTheSurnameBox() {
        QCOMPARE(form->windowTitle(), "Norvessa");
        QCOMPARE(form->Edit1->text(), "王");
        QCOMPARE(form->Edit2->text(), "小");
        QCOMPARE(form->Edit3->text(), "明");
        QCOMPARE(ResultLabels(), BareLabels());
        QCOMPARE(form->Label16->text(), "說明：");
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QVERIFY(!form->Button3->isEnabled());
        QCOMPARE(Focus(), form->Edit1);
        // The selection is what lets a user type straight over the default name, as the next step
        // does with 李.
        QCOMPARE(form->Edit1->selectedText(), "王");

        Type("李");
        QCOMPARE(form->Edit1->text(), "李");
        QCOMPARE(Focus(), form->Edit2);
        // Moving on selects the next box's text as well, so a whole name can be typed without
        // deleting anything.
        QCOMPARE(form->Edit2->selectedText(), "小");
    }

    void showsTheApplicationIconInTwoSizes() {
        QCOMPARE(form->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {48, 48}}));
        // Asks for an actual image, since the list of sizes does not show that one can be drawn.
        QVERIFY(!form->windowIcon().pixmap(48).isNull());
    }

    void isAFixedWindowThatCanBeMinimized() {
        // Equal minimum and maximum sizes are what stop the window from being resized.
        QCOMPARE(form->minimumSize(), QSize(397, 478));
        QCOMPARE(form->maximumSize(), QSize(397, 478));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        const QRect desktop = form->screen()->geometry();
        // Centred by its outer frame, title bar included, on the whole screen rather than the area
        // left by a taskbar. The division drops the remainder: a frame 397 wide on a screen 1920
        // wide starts at (1920 - 397) / 2 = 761.
        QCOMPARE(form->frameGeometry().topLeft(),
                 QPoint((desktop.width() - form->frameGeometry().width()) / 2,
                        (desktop.height() - form->frameGeometry().height()) / 2));
    }

    void simpleExplanationOfTheDefaultName() {
        Click(form->Button1);
        QCOMPARE(ResultLabels(), DefaultNameLabels());
        QCOMPARE(form->Label16->text(), kSimpleHeading);
        QVERIFY(form->Button3->isEnabled());

        QCOMPARE(form->Memo1->toPlainText(),
                 MemoText(analysis::SimpleExplanationTexts(analysis::ComputeGrids(4, 3, 8))));
        // Fourteen lines of text, the caret on the empty line after them.
        const QStringList lines = form->Memo1->toPlainText().split('\n');
        // The text ends with a line break, so splitting gives an empty fifteenth part.
        QCOMPARE(lines.size(), 15);
        // The pattern matches lines with at least one character: ten of the fourteen carry text
        // and four are blank.
        QCOMPARE(lines.filter(QRegularExpression(".")).size(), 10);
        QCOMPARE(lines.first(), "●天格（初運/父母宮）：【1-10歲】");
        QCOMPARE(lines[13], "為人忠厚老實，守信用，重承諾，個性溫和。");
        QVERIFY(lines.last().isEmpty());
        QVERIFY(form->Memo1->textCursor().atEnd());

        // The window keeps the computed grids themselves, and Button3 later works from these and
        // not from the boxes.
        QCOMPARE(form->LastAnalysis(), analysis::ComputeGrids(4, 3, 8));
    }

    // Pressing Button3 must replace the simple text in the memo, not add to it, and must leave the
    // labels from Button1 as they are.
    void detailedExplanationReplacesTheMemoAndKeepsTheLabels() {
        Click(form->Button1);
        Click(form->Button3);
        QCOMPARE(form->Label16->text(), kDetailedHeading);
        QCOMPARE(ResultLabels(), DefaultNameLabels());
        QCOMPARE(form->Memo1->toPlainText(), DefaultNameDetailedMemo());
        // Six paragraphs, each followed by an empty line.
        const QStringList paragraphs = form->Memo1->toPlainText().split("\n\n", Qt::SkipEmptyParts);
        // The last paragraph also ends in an empty line, and SkipEmptyParts drops the empty piece
        // that follows it; otherwise there would be seven.
        QCOMPARE(paragraphs.size(), 6);
        QVERIFY(paragraphs[0].startsWith("●父母親管教嚴厲。"));
        QVERIFY(form->Memo1->toPlainText().endsWith("。\n\n"));
        QVERIFY(form->Button3->isEnabled());
    }

    void anEmptyBoxStopsTheSimpleExplanation_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("analysedBefore");
        // Six rows, each box with and without an earlier analysis, because Button3 ends up
        // different in the two cases.
        for (int box : {1, 2, 3}) {
            QTest::addRow("box %d emptied before any analysis", box) << box << false;
            QTest::addRow("box %d emptied after an analysis", box) << box << true;
        }
    }
    void anEmptyBoxStopsTheSimpleExplanation() {
        QFETCH(int, box);
        QFETCH(bool, analysedBefore);
        // The boxes still hold 王小明 here, so this analysis is the 4, 3, 8 expected further down.
        if (analysedBefore) Click(form->Button1);
        NameEdit *edit = box == 1 ? form->Edit1 : box == 2 ? form->Edit2 : form->Edit3;
        Click(edit);
        Press(Qt::Key_End);
        Press(Qt::Key_Backspace);
        QVERIFY(edit->text().isEmpty());
        Click(form->Button1);

        // Results of an earlier analysis must go too, or the labels would describe a name no
        // longer in the boxes.
        QCOMPARE(ResultLabels(), BareLabels());
        // The heading changes even though no explanation follows it.
        QCOMPARE(form->Label16->text(), kSimpleHeading);
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        // A stopped explanation leaves Button3 as it was: enabled if there had been an analysis,
        // disabled if not.
        QCOMPARE(form->Button3->isEnabled(), analysedBefore);
        if (!analysedBefore) return;
        // The stop must not overwrite the stored grids, since Button3 can still be pressed and
        // describes them.
        QCOMPARE(form->LastAnalysis(), analysis::ComputeGrids(4, 3, 8));
        Click(form->Button3);
        QCOMPARE(form->Memo1->toPlainText(), DefaultNameDetailedMemo());
    }

    void detailedExplanationDescribesTheNameAnalysedLast() {
        Click(form->Button1);
        // Typing a new name changes the boxes alone. Until Button1 is pressed, the labels and
        // Button3 go on describing 王小明.
        EnterName("柯", "文", "明");
        QCOMPARE(form->Edit1->text() + form->Edit2->text() + form->Edit3->text(), "柯文明");
        Click(form->Button3);
        QCOMPARE(form->Memo1->toPlainText(), DefaultNameDetailedMemo());
        QCOMPARE(ResultLabels(), DefaultNameLabels());

        // Now the boxes are read again: 柯文明 counts 9, 4 and 8, and the details follow.
        Click(form->Button1);
        Click(form->Button3);
        QCOMPARE(form->Memo1->toPlainText(),
                 MemoText(analysis::DetailedExplanationTexts(analysis::ComputeGrids(9, 4, 8))));
    }

    void reEnterEmptiesTheWindowButKeepsTheHeading() {
        Click(form->Button1);
        Click(form->Button3);
        Click(form->Button2);
        QCOMPARE(ResultLabels(), BareLabels());
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QVERIFY(form->Edit1->text().isEmpty() && form->Edit2->text().isEmpty() &&
                form->Edit3->text().isEmpty());
        QVERIFY(!form->Button3->isEnabled());
        QCOMPARE(Focus(), form->Edit1);
        // The heading is left from Button3, although the memo under it is now empty.
        QCOMPARE(form->Label16->text(), kDetailedHeading);
        // The stored grids outlast the emptying, but Button3 is disabled, so they cannot be shown
        // from here.
        QCOMPARE(form->LastAnalysis(), analysis::ComputeGrids(4, 3, 8));

        // With all boxes empty, Button1 sets its heading and must not enable Button3, even though
        // stored grids exist. The button's state therefore cannot be worked out from
        // LastAnalysis().
        Click(form->Button1);
        QVERIFY(!form->Button3->isEnabled());
        QCOMPARE(form->Label16->text(), kSimpleHeading);
    }

    void fullBoxesMoveTheFocusOnToTheButton() {
        Type("柯");
        QCOMPARE(Focus(), form->Edit2);
        QCOMPARE(form->Edit2->selectedText(), "小");
        Type("文");
        QCOMPARE(Focus(), form->Edit3);
        Type("明");
        // The third box has no box after it and hands the focus to Button1, so a name and Return
        // are enough for an analysis.
        QCOMPARE(Focus(), form->Button1);
        Press(Qt::Key_Return);
        QCOMPARE(form->Label2->text(), "9");
        // 柯 has 9 strokes, and 天格 adds one.
        QCOMPARE(form->Label5->text(), "天格：10");
    }

    // A box holds two bytes and a letter or space takes one, so the focus must wait for a second
    // character.
    void singleByteCharacters_data() {
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("movesOn");
        QTestEventList letter, space, letters;
        letter.addKeyClick('a');
        space.addKeyClick(Qt::Key_Space);
        letters.addKeyClicks("ab");
        QTest::newRow("one letter stays") << letter << "a" << false;
        QTest::newRow("a space stays") << space << " " << false;
        QTest::newRow("two letters move on") << letters << "ab" << true;
    }
    void singleByteCharacters() {
        QFETCH(QTestEventList, events);
        QFETCH(QString, text);
        QFETCH(bool, movesOn);
        // The default 王 is selected, so one Delete empties the box.
        Press(Qt::Key_Delete);
        events.simulate(form->Edit1);
        QCOMPARE(form->Edit1->text(), text);
        // The cast gives the conditional the type that Focus() returns, so the macro compares like
        // with like.
        QCOMPARE(Focus(), movesOn ? static_cast<QWidget *>(form->Edit2) : form->Edit1);

        Click(form->Button1);
        // Letters and spaces are accepted but count no strokes, and 天格 is then 0 + 1 = 1. A box
        // with a space in it is not an empty box and does not stop the explanation.
        QCOMPARE(form->Label2->text(), "0");
        QCOMPARE(form->Label5->text(), "天格：1");
    }

    // The focus moves on when input fills a box, not whenever the text changes, so a user can
    // correct a box without being carried away from it.
    void deletingNeverMovesTheFocus() {
        Click(form->Edit2);
        Press(Qt::Key_End);
        Press(Qt::Key_Backspace);
        QCOMPARE(Focus(), form->Edit2);
        Type("a");
        Press(Qt::Key_Backspace);
        QCOMPARE(Focus(), form->Edit2);
    }

    // Input is first converted to what the analysis receives, then cut to the longest beginning
    // that fits in two bytes beside the text that stays. In these rows the focus moves on exactly
    // when the edit is accepted and the box ends up full.
    void boxesHoldTwoBytes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");  // selected at the end of the box before the edit
        QTest::addColumn<bool>("movesOn");
        // clang-format off
        QTest::newRow("typing into a full box") << "王" << "type" << "李" << "王" << "" << false;
        QTest::newRow("typing a letter into a full box") << "王" << "type" << "a" << "王" << "" << false;
        QTest::newRow("typing into a box with one letter") << "a" << "type" << "李" << "a" << "" << false;
        QTest::newRow("pasting two characters") << "" << "paste" << "李四" << "李" << "" << true;
        QTest::newRow("pasting letters") << "" << "paste" << "abcdef" << "ab" << "" << true;
        // a takes one byte and 李 would make three, so the cut comes after a. The box still has a
        // byte free, and the focus stays.
        QTest::newRow("pasting a letter and a character") << "" << "paste" << "a李" << "a" << "" << false;
        QTest::newRow("pasting beside a letter") << "a" << "paste" << "bcd" << "ab" << "" << true;
        QTest::newRow("pasting emoji, a ? each") << "" << "paste" << "😀😀😀" << "??" << "" << true;
        QTest::newRow("pasting a long text") << "" << "paste" << QString(100000, QChar(0x738B)) << "王" << "" << true;
        QTest::newRow("pasting invisible characters") << "" << "paste" << "\u200B\uFEFF\u200B" << "??" << "" << true;
        QTest::newRow("pasting simplified characters") << "" << "paste" << "陈大文" << "陳" << "" << true;
        QTest::newRow("pasting what fits only once converted") << "" << "paste" << "陈陈" << "陳" << "" << true;
        QTest::newRow("typing a simplified character into a full box") << "王" << "type" << "陈" << "王" << "" << false;
        QTest::newRow("pasting into a full box") << "王" << "paste" << "李" << "王" << "" << false;
        QTest::newRow("input method commit") << "" << "commit" << "李四" << "李" << "" << true;
        QTest::newRow("input method commit into a full box") << "王" << "commit" << "李" << "王" << "" << false;
        QTest::newRow("typing over the selected letter") << "ab" << "type" << "c" << "ac" << "b" << true;
        QTest::newRow("typing what cannot replace the selection") << "ab" << "type" << "李" << "ab" << "b" << false;
        QTest::newRow("pasting over the selected letter") << "ab" << "paste" << "c李" << "ac" << "b" << true;
        // The text ends as it began, but the paste was accepted, so it counts as an edit and moves
        // the focus on.
        QTest::newRow("pasting over a selection it begins with") << "王" << "paste" << "王李" << "王" << "王" << true;
        // Beside the a that stays, 李 would make three bytes. Nothing after it is tried, although c
        // alone would fit.
        QTest::newRow("pasting what cannot replace the selection") << "ab" << "paste" << "李c" << "ab" << "b" << false;
        // clang-format on
    }
    void boxesHoldTwoBytes() {
        QFETCH(QString, before);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        QFETCH(bool, movesOn);
        // Sets the starting text before the spy below exists, so it is not counted as a change,
        // and before the click that fixes where the focus is.
        form->Edit3->setText(before);
        Click(form->Edit3);
        Press(Qt::Key_End);
        // Extends the selection leftwards from the end, one character for each in the selected
        // column; the check below makes sure the row starts as it says.
        for (qsizetype i = 0; i < selected.size(); ++i) Press(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(form->Edit3->selectedText(), selected);
        QSignalSpy changes(form->Edit3, &QLineEdit::textChanged);
        Enter(how, input);
        QCOMPARE(form->Edit3->text(), after);
        // An edit of which nothing fits is refused whole: no change at all. Any
        // other is one change, even back to the same text.
        QCOMPARE(changes.size(), before != after || movesOn ? 1 : 0);
        // A refused edit must not cost the user the selection either.
        if (changes.isEmpty()) QCOMPARE(form->Edit3->selectedText(), selected);
        // Edit3 is the last box, so a full one passes the focus to Button1.
        QCOMPARE(Focus(), movesOn ? static_cast<QWidget *>(form->Button1) : form->Edit3);
    }

    // What enters a box is held as the analysis receives it.
    void boxesShowWhatIsAnalysed_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("strokes");
        struct Row {
            const char *what;
            QString input, shown;
            int strokes;
        };
        // 后 and 干 are in Big5 and stay as typed, though they are also simplified forms of other
        // characters; conversion is for characters the code page lacks. What has no counterpart
        // there becomes ?, one byte and no strokes.
        const Row rows[] = {
            {"simplified 陈", "陈", "陳", 11},
            {"simplified 张", "张", "張", 11},
            {"simplified 发", "发", "發", 12},
            {"variant 峯", "峯", "峰", 10},
            {"Big5 后, also a simplified form", "后", "后", 6},
            {"Big5 干, also a simplified form", "干", "干", 3},
            {"Big5 王", "王", "王", 4},
            {"堃, not in code page 950", "堃", "?", 0},
            {"emoji", "😀", "?", 0},
            {"zero-width space", "\u200B", "?", 0},
            {"two unrepresentable characters fill the box", "堃喆", "??", 0},
        };
        // Typing 堃喆 works here as pasting does: the first ? takes one byte and leaves the focus,
        // so the second lands in the same box.
        for (const char *how : {"type", "paste", "commit"}) {
            for (const Row &row : rows) {
                QTest::addRow("%s %s", how, row.what) << how << row.input << row.shown << row.strokes;
            }
        }
    }
    void boxesShowWhatIsAnalysed() {
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, strokes);
        QCOMPARE(form->Edit1->selectedText(), "王");
        Enter(how, input);
        QCOMPARE(form->Edit1->text(), shown);
        QCOMPARE(Focus(), ToBig5(shown).size() == 2 ? static_cast<QWidget *>(form->Edit2) : form->Edit1);
        Click(form->Button1);
        QCOMPARE(form->Label2->text(), QString::number(strokes));
        // An uncounted character gives 0, so 天格 shows 1.
        QCOMPARE(form->Label5->text(), "天格：" + QString::number(strokes + 1));
    }

    void enterAndSpaceClickTheFocusedButton_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }
    void enterAndSpaceClickTheFocusedButton() {
        QFETCH(Qt::Key, key);
        // Focuses the button without a click, which would already run the explanation this test
        // expects from the key.
        form->Button1->setFocus();
        QTest::keyClick(form->Button1, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(form->Label16->text(), kSimpleHeading);
        QVERIFY(form->Button3->isEnabled());
        // The focus must stay on the pressed button, so that Tab leads on to Button3, which the
        // explanation has just enabled.
        QCOMPARE(Focus(), form->Button1);
        QTest::keyClick(form->Button1, Qt::Key_Tab);
        QCOMPARE(Focus(), form->Button3);
        QTest::keyClick(form->Button3, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(form->Label16->text(), kDetailedHeading);
    }

    void tabCycle_data() {
        QTest::addColumn<bool>("button3Enabled");
        QTest::newRow("Button3 disabled") << false;
        QTest::newRow("Button3 enabled") << true;
    }
    void tabCycle() {
        QFETCH(bool, button3Enabled);
        if (button3Enabled) {
            Click(form->Button1);
            // The click on Button1 took the focus, and the walk has to start from the first box.
            Click(form->Edit1);
        }
        // The order expected after Edit1. Button2 comes before Button1, and Tab must leave the
        // memo instead of writing a tab into it.
        QList<QWidget *> cycle = {form->Edit2, form->Edit3, form->Memo1, form->Button2, form->Button1};
        // A disabled button is passed over, so it is in the list only for the enabled row.
        if (button3Enabled) cycle << form->Button3;
        cycle << form->Edit1;
        QCOMPARE(Focus(), form->Edit1);
        for (QWidget *next : cycle) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        // Makes the way back: reversing puts Edit1 first, but the focus is already there, so it
        // moves to the end. With Button3 disabled this gives Button1, Button2, Memo1, Edit3,
        // Edit2, Edit1.
        std::reverse(cycle.begin(), cycle.end());
        cycle.removeFirst();
        cycle << form->Edit1;
        for (QWidget *previous : cycle) {
            // Qt reports Shift+Tab as the key Backtab with Shift held.
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focus(), previous);
        }
    }

    void tabSelectsTheBoxAndTheMouseDoesNot() {
        Press(Qt::Key_Tab);
        QCOMPARE(form->Edit2->selectedText(), "小");
        Click(form->Edit3);
        QCOMPARE(Focus(), form->Edit3);
        // A click places the caret, so that a user can add to or correct a box without replacing
        // its text.
        QVERIFY(!form->Edit3->hasSelectedText());
    }

    // The memo can be written in, but what a user writes there lasts only until the next
    // explanation replaces it.
    void memoTakesTypingAndTheNextButtonClearsIt() {
        Click(form->Memo1);
        Type("筆記");
        Press(Qt::Key_Return);
        QCOMPARE(form->Memo1->toPlainText(), "筆記\n");
        // Tab moves on from the memo, and the unchanged text checked below shows that no tab was
        // written into it.
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), form->Button2);
        Click(form->Button3);  // disabled: nothing happens
        QCOMPARE(form->Memo1->toPlainText(), "筆記\n");
        Click(form->Button1);
        QVERIFY(form->Memo1->toPlainText().startsWith("●天格"));
    }

    void labelsGrowToTheRight() {
        const QRect before = form->Label10->geometry();
        Click(form->Button1);
        const QRect after = form->Label10->geometry();
        // The text grows from 天格： to 天格：5 (土); the label must widen without its left edge moving,
        // or it would drift out of line with the others.
        QCOMPARE(after.topLeft(), before.topLeft());
        QVERIFY(after.width() > before.width());
        // At least the width the text asks for, so nothing is cut off.
        QVERIFY(form->Label10->width() >= form->Label10->sizeHint().width());
        QCOMPARE(form->Label16->pos(), QPoint(6, 187));
        QVERIFY(form->Label16->width() >= form->Label16->sizeHint().width());
    }

    void boxesSitInsideTheirFrame() {
        const QRect frame = form->Shape1->geometry();
        for (NameEdit *edit : {form->Edit1, form->Edit2, form->Edit3}) {
            // geometry() is measured from the parent, so the frame and a box can be compared only
            // while they share one.
            QCOMPARE(edit->parentWidget(), form->Shape1->parentWidget());
            QVERIFY(frame.contains(edit->geometry()));
        }
        QVERIFY(form->Edit1->y() < form->Edit2->y() && form->Edit2->y() < form->Edit3->y());
    }

    // What a screen reader hears of each control: its name and description.
    void speaksToScreenReaders_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // clang-format off
        // The grid labels' description is what the grid sums, after the number's grade once
        // analysed; the boxes' their reading and gloss.
        const struct { const char *control; QString before, after, description, analysedDescription = {}; } rows[] = {
            {"Edit1", "姓氏", "姓氏", "", "王：ㄨㄤˊ（又讀 ㄨㄤˋ ㄩˋ）\n字義：君王、旺盛"},
            {"Edit2", "名字第一字", "名字第一字", "", "小：ㄒㄧㄠˇ\n字義：小巧、細小"},
            {"Edit3", "名字第二字", "名字第二字", "", "明：ㄇㄧㄥˊ\n字義：光亮、明白事理"},
            {"Label2", "", "4", "姓氏筆畫"},
            {"Label3", "", "3", "名字第一字筆畫"},
            {"Label4", "", "8", "名字第二字筆畫"},
            {"Label5", "天格：", "天格：5", "天格：姓＋1", "天格：5 吉\n天格：姓＋1"},
            {"Label10", "天格：", "天格：5 (土)", ""},
            {"Label14", "外格：", "外格：9 (水)", ""},
            {"Label15", "筆畫", "筆畫", ""},
            {"Label16", "說明：", "說明：【簡易解說】-僅供參考！", ""},
            {"Shape1", "", "", ""},
            {"Panel1", "", "", ""},
            {"Panel4", "", "", ""},
            {"GroupBox1", "五行分析", "五行分析", ""},
            {"GroupBox2", "格局分析", "格局分析", ""},
            {"Memo1", "說明", "說明", "",
             "說明：【簡易解說】-僅供參考！ 姓氏 4 畫，名字第一字 3 畫，名字第二字 8 畫；"
             "天格 5 土，地格 7 金，人格 11 木，總格 15 土，外格 9 水。"},
            {"Button1", "簡易解說", "簡易解說", ""},
            {"Button2", "重新輸入", "重新輸入", ""},
            {"Button3", "詳細解說", "詳細解說", ""},
        };
        // clang-format on
        for (const auto &row : rows) {
            // Every control gets two rows, one for the new window and one after Button1, so texts
            // that must not change are checked as well.
            QTest::addRow("%s at start", row.control)
                << row.control << false << row.before << row.description;
            QTest::addRow("%s analysed", row.control)
                << row.control << true << row.after
                << (row.analysedDescription.isEmpty() ? row.description : row.analysedDescription);
        }
    }
    void speaksToScreenReaders() {
        QFETCH(QString, control);
        QFETCH(bool, analysed);
        QFETCH(QString, name);
        QFETCH(QString, description);
        if (analysed) Click(form->Button1);
        // Turns the name in the data row into the widget of the current window. A control added to
        // the rows needs an entry here too.
        const std::pair<const char *, QWidget *> controls[] = {
            {"Edit1", form->Edit1},         {"Edit2", form->Edit2},     {"Edit3", form->Edit3},
            {"Label2", form->Label2},       {"Label3", form->Label3},   {"Label4", form->Label4},
            {"Label5", form->Label5},       {"Label10", form->Label10}, {"Label14", form->Label14},
            {"Label15", form->Label15},     {"Label16", form->Label16}, {"Shape1", form->Shape1},
            {"Panel1", form->Panel1},       {"Panel4", form->Panel4},   {"GroupBox1", form->GroupBox1},
            {"GroupBox2", form->GroupBox2}, {"Memo1", form->Memo1},     {"Button1", form->Button1},
            {"Button2", form->Button2},     {"Button3", form->Button3},
        };
        const auto named = std::find_if(std::begin(controls), std::end(controls),
                                        [&](const auto &entry) { return control == entry.first; });
        // Stops at a row whose control is missing from the list, before the end iterator would be
        // followed.
        QVERIFY(named != std::end(controls));
        QWidget *widget = named->second;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }

    // Each grid label's tooltip, and what a screen reader hears of it, give the
    // grade of its number after a simple explanation, until the window is emptied.
    void gridLabelsTellTheGradeOfTheirNumber_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("grades");
        QTest::newRow("王小明") << "王小明" << QStringList{"天格：5 吉", "地格：7 吉", "人格：11 吉", "總格：15 吉", "外格：9 凶"};
        // From strokes 11, 3 and 4: 11 + 1 = 12, 11 + 3 = 14, 3 + 4 = 7, 11 + 3 + 4 = 18 and 4 + 1
        // = 5.
        QTest::newRow("陳大文") << "陳大文" << QStringList{"天格：12 凶", "地格：14 凶", "人格：7 吉", "總格：18 吉", "外格：5 吉"};
        // A grid of 0 has no grade.
        QTest::newRow("uncounted") << "abc" << QStringList{"天格：1 吉", "", "", "", "外格：1 吉"};
    }
    void gridLabelsTellTheGradeOfTheirNumber() {
        QFETCH(QString, name);
        QFETCH(QStringList, grades);
        // Splits the name into one character for each box.
        EnterName(name.mid(0, 1), name.mid(1, 1), name.mid(2, 1));
        Click(form->Button1);
        const QLabel *labels[] = {form->Label5, form->Label6, form->Label7, form->Label8, form->Label9};
        // Each tooltip says too what its grid sums, and what the usual naming calls it.
        const QStringList sums = {"天格：姓＋1", "地格：姓＋名一，一般稱人格", "人格：名一＋名二，一般稱地格",
                                  "總格：三字筆畫之和", "外格：名二＋1"};
        for (int grid = 0; grid < 5; ++grid) {
            // The grade comes first and the sum on a line of its own; for 王小明 the first label
            // tells 天格：5 吉, then 天格：姓＋1.
            const QString told = grades[grid].isEmpty() ? sums[grid] : grades[grid] + '\n' + sums[grid];
            QCOMPARE(labels[grid]->toolTip(), told);
            QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel *>(labels[grid]))->text(QAccessible::Description),
                     told);
        }
        QCOMPARE(form->Label10->toolTip(), "");  // the five-element box shows digits, not numbers
        // Takes the part before the space, so 天格：5 吉 becomes 天格：5, the text expected on the label
        // itself.
        QCOMPARE(form->Label5->text(), grades[0].section(" ", 0, 0));  // the window shows the number alone
        Click(form->Button2);
        for (int grid = 0; grid < 5; ++grid) {
            const QLabel *label = labels[grid];
            // Only the grade goes when the window is emptied; what a grid sums holds without a
            // name.
            QCOMPARE(label->toolTip(), sums[grid]);
            QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label))->text(QAccessible::Description),
                     sums[grid]);
        }
        // An empty box stops the next explanation after the grades are taken away.
        EnterName("王", "小", "明");
        Click(form->Button1);
        QCOMPARE(form->Label5->toolTip(), "天格：5 吉\n天格：姓＋1");
        EnterName("王", "小", "");
        Click(form->Button1);
        // The stopped explanation must take the old grade away, or the tooltip would grade a
        // number no longer shown.
        QCOMPARE(form->Label5->toolTip(), "天格：姓＋1");
    }

    // Each box's reading, the surname read as a surname, and its character's
    // gloss, in its tooltip and to a screen reader, once the name is
    // explained; gone when the window is emptied.
    void boxesTellTheirReadingsOnceExplained() {
        // 沈 has a reading of its own as a surname, so ㄕㄣˇ must come first and ㄔㄣˊ be given as the
        // other one.
        EnterName("沈", "大", "文");
        const auto description = [](NameEdit *edit) {
            return QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description);
        };
        // The name is already in the boxes, but nothing is told until it is explained.
        QCOMPARE(form->Edit1->toolTip(), "");
        Click(form->Button1);
        const QStringList readings = {"沈：ㄕㄣˇ（又讀 ㄔㄣˊ）", "大：ㄉㄚˋ（又讀 ㄉㄞˋ ㄊㄞˋ）\n字義：廣大、偉大",
                                      "文：ㄨㄣˊ\n字義：文采、有學問"};
        const NameEdit *edits[] = {form->Edit1, form->Edit2, form->Edit3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(edits[i]->toolTip(), readings[i]);
            QCOMPARE(description(const_cast<NameEdit *>(edits[i])), readings[i]);
        }
        // The detailed explanation concerns the same name, so the tooltips must outlast it.
        Click(form->Button3);
        QCOMPARE(form->Edit3->toolTip(), readings[2]);
        Click(form->Button2);
        for (const NameEdit *edit : edits) {
            QCOMPARE(edit->toolTip(), "");
            QCOMPARE(description(const_cast<NameEdit *>(edit)), "");
        }
        EnterName("王", "a", "明");  // a character with no reading tells none
        Click(form->Button1);
        QCOMPARE(form->Edit2->toolTip(), "");
        QCOMPARE(form->Edit3->toolTip(), "明：ㄇㄧㄥˊ\n字義：光亮、明白事理");
        EnterName("王", "死", "明");  // and one unfit for a name says why
        Click(form->Button1);
        QCOMPARE(form->Edit2->toolTip(), "死：ㄙˇ\n不宜用於名字：死喪（生命終結）");
        // The warning must reach a screen reader word for word as the tooltip shows it.
        QCOMPARE(description(form->Edit2), form->Edit2->toolTip());
    }

    // The whole tree, as a screen reader walks it: no control is named after
    // another's caption, and what it holds is told as its value.
    void theAccessibilityTreeNamesEachControlByItself() {
        QStringList names;
        // The list works as a queue, nodes taken from the front and children added at the back, so
        // the tree is walked level by level. The interfaces belong to Qt and are not deleted here.
        QList<QAccessibleInterface *> pending = {QAccessible::queryAccessibleInterface(form.get())};
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            // GroupBox2 rightly bears the caption 格局分析, so it is left out; any count above zero
            // below means that another control has taken over its name.
            if (node->object() != form->GroupBox2) names << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
        }
        QCOMPARE(names.count("格局分析"), 0);
        // Exactly one: none would mean a box without its name, two that something else shares it.
        for (const char *box : {"姓氏", "名字第一字", "名字第二字"}) QCOMPARE(names.count(box), 1);

        auto value = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Value);
        };
        // The box's name says what it is for and its value what it holds, and the two must not be
        // mixed.
        QCOMPARE(value(form->Edit1), "王");
        Click(form->Button1);
        QVERIFY(value(form->Memo1).startsWith("●天格"));
    }

    // A screen reader follows the focus only inside what it takes for a
    // window: the window is one, and no panel inside it claims to be one.
    void onlyTheWindowIsAWindowToAScreenReader() {
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
        QList<QAccessibleInterface *> pending = {QAccessible::queryAccessibleInterface(form.get())};
        int nodes = 0;
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                // The root is checked above and not here, since it is the one node allowed to be a
                // window. The message names the offending control, which a bare failure inside a
                // loop would not.
                QVERIFY2(child->role() != QAccessible::Window && child->role() != QAccessible::Border,
                         qPrintable(child->object()->objectName() + child->text(QAccessible::Name)));
                pending << child;
                ++nodes;
            }
        }
        // An empty or broken tree would pass the loop without checking anything, so a least number
        // of nodes is required.
        QVERIFY(nodes > 20);
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Panel1)->role(), QAccessible::Grouping);
    }

    // What the memo tells when the focus comes to it follows the heading and
    // the analysis shown, and is gone with them.
    void theMemoTellsTheResultShown() {
        // Asks again at each call, since the description changes with the buttons pressed between
        // the checks.
        const auto description = [this] {
            return QAccessible::queryAccessibleInterface(form->Memo1)->text(QAccessible::Description);
        };
        EnterName("陳", "大", "文");
        Click(form->Button1);
        // 陳大文 counts 11, 3 and 4. The numbers are given whole, but the element follows the last
        // digit, so 18 goes by 8 and is 金.
        QCOMPARE(description(), "說明：【簡易解說】-僅供參考！ 姓氏 11 畫，名字第一字 3 畫，名字第二字 4 畫；"
                                "天格 12 木，地格 14 火，人格 7 金，總格 18 金，外格 5 土。");
        Click(form->Button3);
        QVERIFY(description().startsWith("說明：【詳細解說】-僅供參考！ 姓氏 11 畫"));
        Click(form->Button2);
        QCOMPARE(description(), "");
        // Button3 stays enabled after an empty box; its texts are the last analysis's, and so is what is told.
        EnterName("王", "小", "明");
        Click(form->Button1);
        EnterName("王", "小", "");
        Click(form->Button1);
        // The stopped explanation empties the memo, so there is no result left to tell, although
        // the grids of 王小明 are still stored.
        QCOMPARE(description(), "");
        Click(form->Button3);
        // Eight strokes are told for the third box although it is empty: the description goes with
        // the stored analysis that the memo shows.
        QVERIFY(description().contains("姓氏 4 畫，名字第一字 3 畫，名字第二字 8 畫"));
    }
};

// Widgets need the Application to exist first; it outlives the test object, which is destroyed
// before it.
int main(int argc, char **argv) {
    Application application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
