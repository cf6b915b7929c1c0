// A seeded random walk of user actions on the real window, checked after every
// step against a small model of how the window must behave. A failure names
// its seed and step; NORVESSA_WALK_SEED and NORVESSA_WALK_STEPS replay one walk.

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <random>

#include "../support/Expected.h"
#include "Application.h"
#include "Controls.h"
#include "DetailedExplanation.h"
#include "SimpleExplanation.h"
#include "Unit1.h"

namespace {

// In tab order.
enum Control { Edit1, Edit2, Edit3, Memo1, Button2, Button1, Button3, ControlCount };

// Two bytes are one Chinese character, or two ASCII characters at one byte each.
constexpr int kLimit = 2;  // bytes of code page 950 a box holds
// Labels indexes this array with the same number as Grids, Digits and Elements, so it has to keep
// the order of the analysis.
const QString kBare[5] = {"天格：", "地格：", "人格：", "總格：", "外格："};

// Both tests lean on the order of the enum: boxes first, buttons last, and the memo in between
// answering false to both.
bool IsBox(Control control) { return control <= Edit3; }
bool IsButton(Control control) { return control >= Button2; }
std::size_t Bytes(const QString &text) { return ToBig5(text).size(); }

// What the window must show. The walk only ever leaves a box's caret at its end.
struct Model {
    struct Box {
        QString text;
        // Can be true for an empty box entered by Tab, so Mismatch expects a visible selection
        // only where there is text as well.
        bool selected = false;
    };
    std::array<Box, 3> boxes{{{"王", true}, {"小", false}, {"明", false}}};
    Control focus = Edit1;
    bool button3Enabled = false;
    // The latest complete analysis. Unlike shown, it outlives Button2 and a click on Button1 with
    // an empty box.
    analysis::NameAnalysis last;
    std::optional<analysis::NameAnalysis> shown;  // in the labels; none: bare
    QString heading = "說明：";
    QString memo;

    void Focus(Control to, bool selectAll) {
        // A control that already has the focus keeps its selection; a caller that wants it gone
        // clears it itself.
        if (to == focus) return;
        if (IsBox(focus)) boxes[focus].selected = false;
        focus = to;
        if (IsBox(to)) boxes[to].selected = selectAll;
    }
    void Tab(int direction) {
        int next = focus;
        // Adding ControlCount keeps a step back from Edit1 positive: (0 - 1 + 7) % 7 is 6,
        // Button3, and while that is disabled a second turn gives 5, Button1.
        do next = (next + direction + ControlCount) % ControlCount;
        while (next == Button3 && !button3Enabled);
        Focus(static_cast<Control>(next), true);
    }
    void Changed(Control box) {
        // The third box hands the focus to Button1, past the memo and Button2 that follow it in
        // tab order. A single letter is one byte short and moves nothing.
        if (Bytes(boxes[box].text) >= kLimit)
            Focus(box == Edit3 ? Button1 : static_cast<Control>(box + 1), true);
    }
    // Typed, pasted or committed: the longest beginning that fits, or nothing at all.
    void Insert(Control box, const QString &text) {
        // An insertion replaces a selection, so it starts from nothing; otherwise it goes behind
        // the text. With "a" unselected, "bc" leaves "ab", while "王" would make three bytes and is
        // refused.
        const QString base = boxes[box].selected ? QString() : boxes[box].text;
        const QString kept = AfterInsertAtEnd(base, text, kLimit);
        // A refusal leaves the selection too: a selected "王" stays selected and the focus stays
        // put.
        if (kept == base && !text.isEmpty()) return;  // refused whole
        boxes[box] = {kept, false};
        Changed(box);
    }
    void Erase(Control box, bool backwards) {
        Box &b = boxes[box];
        // Either key deletes a selection whole. Without one the caret is at the end, so Delete has
        // nothing in front of it and ends in the return below.
        if (b.selected && !b.text.isEmpty()) {
            b = {};
        } else if (backwards && !b.text.isEmpty()) {
            const qsizetype n = b.text.size();
            // A character outside the basic plane is two UTF-16 units and goes as one; a lone
            // surrogate or a combining mark is a single unit and goes by itself.
            const bool pair = n >= 2 && b.text[n - 1].isLowSurrogate() && b.text[n - 2].isHighSurrogate();
            b.text.chop(pair ? 2 : 1);
        } else {
            return;
        }
        Changed(box);
    }
    void Click(Control button) {
        if (button == Button1) {
            shown.reset();
            heading = "說明：【簡易解說】-僅供參考！";
            memo.clear();
            // An empty box ends the click with bare labels, the new heading and no memo text.
            // button3Enabled and last keep their values, so Button3 can still explain the previous
            // analysis.
            for (const Box &b : boxes)
                if (b.text.isEmpty()) return;
            button3Enabled = true;
            last = analysis::AnalyseName(ToBig5(boxes[0].text), ToBig5(boxes[1].text), ToBig5(boxes[2].text));
            shown = last;
            memo = MemoText(analysis::SimpleExplanationTexts(last));
        } else if (button == Button2) {
            button3Enabled = false;
            shown.reset();
            memo.clear();
            for (Box &b : boxes) b = {};
            // The clicked button has the focus by now, so this is a real move and not the early
            // return in Focus. The heading and last are left as they were.
            Focus(Edit1, true);
        } else {
            heading = "說明：【詳細解說】-僅供參考！";
            // Explains last, whatever the boxes hold by now, and leaves the number labels alone.
            memo = MemoText(analysis::DetailedExplanationTexts(last));
        }
    }

    QStringList Labels() const {
        // Thirteen texts in the order Mismatch reads Label2 to Label14: three stroke counts, five
        // grids, five elements.
        if (!shown)
            return {"",       "",       "",       kBare[0], kBare[1], kBare[2], kBare[3],
                    kBare[4], kBare[0], kBare[1], kBare[2], kBare[3], kBare[4]};
        QStringList labels = {QString::number(shown->SurnameStrokes), QString::number(shown->Given1Strokes),
                              QString::number(shown->Given2Strokes)};
        for (int grid = 0; grid < 5; ++grid) labels << kBare[grid] + QString::number(shown->Grids[grid]);
        for (int grid = 0; grid < 5; ++grid) {
            labels << kBare[grid] + QString::number(shown->Digits[grid]) + " (" +
                          FromBig5(shown->Elements[grid]) + ")";
        }
        return labels;
    }
};

// Random user input: Chinese, ASCII, characters code page 950 lacks, emoji,
// combining and invisible marks, lone surrogates.
class Inputs {
public:
    explicit Inputs(unsigned seed) : random_(seed) {}

    // Gives 0 to count - 1, so count must be at least 1. The standard fixes the output of mt19937
    // but not how the distribution maps it, so a seed repeats its walk only with the same standard
    // library.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // Plain: Chinese and ASCII only. A keyboard never sends a lone surrogate.
    QString Character(bool plain, bool typed = true) {
        static const QString common = "王小明李柯文一乙丙龘碁兙";
        switch (plain ? Pick(2) : typed ? Pick(7) : Pick(8)) {
            case 0: return common.mid(Pick(static_cast<int>(common.size())), 1);
            case 1: return QString(QChar(0x21 + Pick(0x5E)));
            case 2: return QString(QChar(0x4E00 + Pick(0x5200)));  // CJK, in code page 950 or not
            case 3: return QString(QChar(0x0E01 + Pick(40)));      // Thai
            case 4: return QString::fromUcs4(std::array<char32_t, 1>{char32_t(0x1F600 + Pick(64))}.data(), 1);
            case 5: return " ";
            case 6: return QString(QChar(Pick(2) ? 0x0301 : 0x200B));
            // One half of a pair alone. Two in a row in a pasted text can still join: D83D then
            // DE00 is a valid emoji.
            default: return QString(QChar(Pick(2) ? 0xD83D : 0xDE00));
        }
    }
    QString Text(bool plain) {
        QString text;
        // One text in ten runs to 200 units, far past what a box holds. An emoji adds two units,
        // so a text may end one over its length.
        const int length = Pick(10) == 0 ? 200 : 1 + Pick(5);
        while (text.size() < length) text += Character(plain, false);
        return text;
    }

private:
    std::mt19937 random_;
};

}  // namespace

class WindowWalkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    QWidget *Widget(Control control) const {
        // Indexed by the enum, so the order must be that of Control.
        QWidget *const widgets[] = {form->Edit1,   form->Edit2,   form->Edit3,  form->Memo1,
                                    form->Button2, form->Button1, form->Button3};
        return widgets[control];
    }
    NameEdit *Box(Control control) const { return static_cast<NameEdit *>(Widget(control)); }

    // An empty result means window and model agree; otherwise it describes the first difference
    // found.
    QString Mismatch(const Model &model) const {
        for (Control box : {Edit1, Edit2, Edit3}) {
            const NameEdit *edit = Box(box);
            const Model::Box &expected = model.boxes[box];
            if (edit->text() != expected.text)
                return QString("box %1 holds %2, not %3").arg(box + 1).arg(edit->text(), expected.text);
            if (edit->hasSelectedText() != (expected.selected && !expected.text.isEmpty()))
                return QString("box %1 selection: %2").arg(box + 1).arg(edit->selectedText());
            if (edit->cursorPosition() != edit->text().size())
                return QString("box %1 caret not at the end").arg(box + 1);
        }
        if (QApplication::focusWidget() != Widget(model.focus))
            return QString("focus on %1, not control %2")
                .arg(QApplication::focusWidget()->metaObject()->className())
                .arg(model.focus);
        if (form->Button3->isEnabled() != model.button3Enabled) return "Button3 enabled state";
        QStringList labels;
        for (QLabel *label : {form->Label2, form->Label3, form->Label4, form->Label5, form->Label6,
                              form->Label7, form->Label8, form->Label9, form->Label10, form->Label11,
                              form->Label12, form->Label13, form->Label14}) {
            labels << label->text();
        }
        if (labels != model.Labels())
            return "labels: " + labels.join(' ') + " | expected " + model.Labels().join(' ');
        if (form->Label16->text() != model.heading) return "heading " + form->Label16->text();
        if (form->Memo1->toPlainText() != model.memo) return "memo: " + form->Memo1->toPlainText().left(40);
        if (!(form->LastAnalysis() == model.last)) return "last analysis";
        return {};
    }

    // Performs one random action on the window and on the model; says what it did.
    QString Step(Model &model, Inputs &inputs) {
        // The last Mismatch confirmed that this widget is the one model.focus names, so both sides
        // get the same input. The focus is copied because the model's may move during the step.
        QWidget *focused = QApplication::focusWidget();
        const Control focus = model.focus;
        // Plain characters are one UTF-16 unit each, which makes chop(1) the exact counterpart of
        // Backspace in the memo.
        const bool plain = focus == Memo1;  // the memo gets plain text only
        switch (inputs.Pick(12)) {
            case 0:
            case 1:
            case 2: {
                const QString text = inputs.Character(plain);
                // Key_unknown delivers the text without the meaning of a key, so a typed space
                // does not click a focused button.
                QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, text, Qt::NoModifier);
                if (IsBox(focus))
                    model.Insert(focus, text);
                else if (focus == Memo1)
                    model.memo += text;
                return "type " + text;
            }
            case 3: {
                const QString text = inputs.Text(plain);
                QGuiApplication::clipboard()->setText(text);
                QTest::keySequence(focused, QKeySequence::Paste);
                if (IsBox(focus))
                    model.Insert(focus, text);
                else if (focus == Memo1)
                    model.memo += text;
                return "paste " + text.left(12);
            }
            case 4:
                QTest::keyClick(focused, Qt::Key_Backspace);
                if (IsBox(focus))
                    model.Erase(focus, true);
                else if (focus == Memo1)
                    model.memo.chop(1);
                return "Backspace";
            case 5:
                QTest::keyClick(focused, Qt::Key_Delete);
                // The memo's caret stays at its end, where Delete has nothing to remove.
                if (IsBox(focus)) model.Erase(focus, false);
                return "Delete";
            case 6: {
                const Control box = static_cast<Control>(inputs.Pick(3));
                QTest::mouseClick(Box(box), Qt::LeftButton);
                // The click leaves the caret wherever it landed; End restores the model's
                // assumption that it is behind the text.
                QTest::keyClick(Box(box), Qt::Key_End);
                model.Focus(box, false);
                // Needed when the box already had the focus, since Focus then returns without
                // touching the selection.
                model.boxes[box].selected = false;
                return QString("click box %1, End").arg(box + 1);
            }
            case 7: {
                const bool back = inputs.Pick(2);
                QTest::keyClick(focused, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                back ? Qt::ShiftModifier : Qt::NoModifier);
                model.Tab(back ? -1 : 1);
                return back ? "Shift+Tab" : "Tab";
            }
            case 8: {
                const bool space = inputs.Pick(2);
                QTest::keyClick(focused, space ? Qt::Key_Space : Qt::Key_Return);
                // Both keys click a button. In a box Enter changes nothing, while Space is typed
                // like other text.
                if (IsButton(focus))
                    model.Click(focus);
                else if (focus == Memo1)
                    model.memo += space ? " " : "\n";
                else if (space)
                    model.Insert(focus, " ");
                return space ? "Space" : "Enter";
            }
            default: {
                const Control button = static_cast<Control>(Button2 + inputs.Pick(3));
                QTest::mouseClick(Widget(button), Qt::LeftButton);
                // A disabled Button3 takes neither the click nor the focus, so the model stays as
                // it is.
                if (button != Button3 || model.button3Enabled) {
                    model.Focus(button, false);
                    model.Click(button);
                }
                return QString("click button %1").arg(button == Button2 ? 2 : button == Button1 ? 1 : 3);
            }
        }
    }

private slots:
    void walk_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("steps");
        const QByteArray seed = qgetenv("NORVESSA_WALK_SEED");
        // A value that is no number reads as 0, which leaves only the check of the opening state.
        const int steps = qEnvironmentVariableIsSet("NORVESSA_WALK_STEPS")
                              ? qEnvironmentVariableIntValue("NORVESSA_WALK_STEPS")
                              : 3000;
        if (!seed.isEmpty()) {
            QTest::addRow("seed %s", seed.constData()) << seed.toUInt() << steps;
            return;
        }
        for (unsigned s : {1u, 2u, 3u, 4u}) QTest::addRow("seed %u", s) << s << steps;
    }
    void walk() {
        QFETCH(unsigned, seed);
        QFETCH(int, steps);
        form = std::make_unique<TForm1>();
        form->show();
        // No widget has the focus until the window is active, so the first comparison has to wait
        // for it.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Model model;
        Inputs inputs(seed);
        std::deque<QString> recent;
        QString mismatch = Mismatch(model);
        for (int step = 1; step <= steps && mismatch.isEmpty(); ++step) {
            recent.push_back(QString::number(step) + ": " + Step(model, inputs));
            if (recent.size() > 12) recent.pop_front();
            mismatch = Mismatch(model);
        }
        // Destroyed before QFAIL, which returns from the function; the mismatch is already held as
        // text.
        form.reset();
        if (!mismatch.isEmpty()) {
            QStringList log(recent.begin(), recent.end());
            // The mismatch and the log go in through one arg call because both can contain typed
            // percent signs: in separate calls a "%3" inside the mismatch would be replaced by the
            // log.
            QFAIL(qPrintable(QString("seed %1 (NORVESSA_WALK_SEED=%1 to replay): %2\nlast actions:\n%3")
                                 .arg(seed)
                                 .arg(mismatch, log.join('\n'))));
        }
    }
};

int main(int argc, char **argv) {
    Application application(argc, argv);
    // Declared after the application, so a window still held when main ends is destroyed while the
    // application exists.
    WindowWalkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowWalkTest.moc"
