/*
 * Builds a fixed-size window in which three small boxes take a name, and shows the analysis of it
 * in labels and a memo. Filling a box moves the focus on, to Button1 after the third. Button1
 * clears the old results, analyses the boxes by the window's stroke standard and stores the
 * outcome in lastAnalysis_, from which the labels, the memo and the screen reader's summary are
 * filled. Button3 explains that stored analysis at length without reading the boxes again, so it
 * is enabled only once there is one. Button2 empties the boxes and disables Button3, but keeps the
 * stored analysis and the heading.
 */
#include "Unit1.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

#include "Controls.h"
#include "DetailedExplanation.h"
#include "Cp950.h"
#include "Luck.h"
#include "NameCharacters.h"
#include "NameFields.h"
#include "Readings.h"
#include "SimpleExplanation.h"

TForm1 *Form1 = nullptr;

namespace {

// In grid order: heaven, ground, person, total, outer.
const QString kBareTexts[analysis::kGridCount] = {"天格：", "地格：", "人格：", "總格：", "外格："};
const QString kSimpleHeading = "說明：【簡易解說】-僅供參考！";
const QString kDetailedHeading = "說明：【詳細解說】-僅供參考！";
// Empty until an analysis: a screen reader hears whose count each one is.
const QString kStrokeDescriptions[3] = {"姓氏筆畫", "名字第一字筆畫", "名字第二字筆畫"};

}  // namespace

// Children are created before whatever refers to them: the group boxes before their labels, the
// grid labels before SetGrade, the controls before the tab order. Parents own them, so nothing is
// deleted by hand.
TForm1::TForm1(analysis::StrokeStandard standard, const QString &name, QWidget *parent)
    : TopWindow(parent), standard_(standard) {
    setWindowTitle(Title(standard));
    // CustomizeWindowHint switches off the default decorations, so the title bar has just what is
    // listed: there is no maximise button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(397, 478);
    setFont(MingFont(13));

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 397, 478);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    Label16 = CreateLabel(Panel1, 6, 187, "說明：", MingFont(16, true), clNavy);

    GroupBox1 = CreateGroupBox("五行分析", QRect(261, 4, 132, 179));
    // The rows do not follow grid order: from top to bottom they are heaven, ground, person,
    // outer, total, at 27, 57, 86, 116 and 146. The index into kBareTexts says which grid a label
    // belongs to.
    Label10 = CreateLabel(GroupBox1, 9, 27, kBareTexts[0], MingFont(16), clBlue);
    Label12 = CreateLabel(GroupBox1, 9, 86, kBareTexts[2], MingFont(16), clBlue);
    Label14 = CreateLabel(GroupBox1, 9, 116, kBareTexts[4], MingFont(16), clBlue);
    Label13 = CreateLabel(GroupBox1, 9, 146, kBareTexts[3], MingFont(16), clBlue);
    Label11 = CreateLabel(GroupBox1, 9, 57, kBareTexts[1], MingFont(16), clBlue);

    GroupBox2 = CreateGroupBox("格局分析", QRect(3, 4, 254, 179));
    // Created before the three boxes, which share its parent and so are stacked above it. It
    // frames them: it spans 83 to 124 across and 61 to 171 down, while they span 88 to 120 and 65
    // to 167.
    Shape1 = new QFrame(GroupBox2);
    Shape1->setGeometry(83, 61, 41, 110);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    SetColour(Shape1, QPalette::WindowText, Qt::black);
    Label1 = CreateLabel(GroupBox2, 132, 32, "1", MingFont(19, true), clRed);
    Label3 = CreateLabel(GroupBox2, 133, 107, "", MingFont(19, true), clGreen);
    Label4 = CreateLabel(GroupBox2, 133, 144, "", MingFont(19, true), clGreen);
    Label2 = CreateLabel(GroupBox2, 133, 70, "", MingFont(19, true), clGreen);
    Label5 = CreateLabel(GroupBox2, 162, 69, kBareTexts[0], MingFont(16), clBlue);
    Label9 = CreateLabel(GroupBox2, 4, 104, kBareTexts[4], MingFont(16), clBlue);
    Label6 = CreateLabel(GroupBox2, 162, 104, kBareTexts[1], MingFont(16), clBlue);
    Label8 = CreateLabel(GroupBox2, 4, 144, kBareTexts[3], MingFont(16), clBlue);
    Label7 = CreateLabel(GroupBox2, 162, 143, kBareTexts[2], MingFont(16), clBlue);
    Label15 = CreateLabel(GroupBox2, 126, 13, "筆畫", MingFont(15), clTeal);
    // SetGrade finds a label by its place in GridLabels, so all five have to exist by now.
    for (QLabel *label : GridLabels()) SetGrade(label, QString());  // what each grid sums, before any grade
    // value() gives an empty text where the list is too short, so a name that yields fewer than
    // three characters leaves the remaining boxes empty.
    const QStringList characters = name.isEmpty() ? QStringList{"王", "小", "明"} : AnalysedName(name, standard);
    Edit2 = CreateNameEdit(101, characters.value(1), "名字第一字");
    Edit3 = CreateNameEdit(138, characters.value(2), "名字第二字");
    Edit1 = CreateNameEdit(65, characters.value(0), "姓氏");
    for (std::size_t i = 0; i < 3; ++i) StrokeLabels()[i]->setAccessibleDescription(kStrokeDescriptions[i]);

    // Not read-only: the user can type into it, and the text stays until one of the three buttons
    // clears the memo.
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setGeometry(4, 209, 388, 223);
    Memo1->setAccessibleName("說明");
    Memo1->setFont(MingFont(15));
    SetColour(Memo1, QPalette::Text, clMaroon);
    SetColour(Memo1, QPalette::Base, palette().color(QPalette::ToolTipBase));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Otherwise Tab would insert a tab character and the keyboard could not move on to the buttons
    // with it.
    Memo1->setTabChangesFocus(true);

    Panel4 = new QFrame(Panel1);
    Panel4->setGeometry(1, 435, 395, 42);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setLineWidth(1);
    SetColour(Panel4, QPalette::Window, clNavy);
    // A plain child frame does not paint its Window colour unless this is on; the navy bar would
    // be missing.
    Panel4->setAutoFillBackground(true);
    Button2 = CreateButton(8, "重新輸入");
    Button1 = CreateButton(142, "簡易解說");
    Button3 = CreateButton(277, "詳細解說");
    // lastAnalysis_ holds no result yet, so there is nothing to explain in detail.
    Button3->setEnabled(false);

    // Without these calls Tab would follow the order of creation, Edit2, Edit3, Edit1. Each call
    // puts its second control behind its first, so the pairs have to run in sequence.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Memo1);
    setTabOrder(Memo1, Button2);
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button3);

    // Bound only now, so that the initial texts raise no change.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

    // Comes after the window flags and the fixed size, since both decide the frame that is
    // centred.
    CentreOnDesktop();
}

QString TForm1::Title(analysis::StrokeStandard standard) {
    return standard == analysis::StrokeStandard::KangXi ? "Norvessa（康熙筆畫）" : "Norvessa";
}

QLabel *TForm1::CreateLabel(QWidget *parent, int left, int top, const QString &text, const QFont &font,
                            const QColor &colour) {
    // The font is set before the caption because SetCaption sizes the label by measuring its text
    // in the current font.
    auto *label = new QLabel(parent);
    label->move(left, top);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    SetColour(label, QPalette::WindowText, colour);
    SetCaption(label, text);
    return label;
}

QGroupBox *TForm1::CreateGroupBox(const QString &title, const QRect &geometry) {
    auto *box = new QGroupBox(title, Panel1);
    box->setGeometry(geometry);
    box->setFont(MingFont(16, true));
    SetColour(box, QPalette::WindowText, clNavy);
    return box;
}

NameEdit *TForm1::CreateNameEdit(int top, const QString &text, const QString &accessibleName) {
    auto *edit = new NameEdit(text, KaiFont(24), GroupBox2, standard_);
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(88, top, 32, 29);
    return edit;
}

PushButton *TForm1::CreateButton(int left, const QString &caption) {
    auto *button = new PushButton(caption, Panel4);
    button->setGeometry(left, 4, 108, 35);
    button->setFont(MingFont(15));
    button->setAutoDefault(false);
    return button;
}

// The whole window, frame included, where the platform knows its frame before
// the window is shown.
void TForm1::CentreOnDesktop() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the window is not moved, and its place is left to the platform.
    if (!screen) return;
    winId();  // the native window, and with it the frame
    // The whole screen, with the parts that panels or a task bar cover.
    const QRect desktop = screen->geometry();
    const QSize window = frameGeometry().size();
    // The floor of 0 keeps the title bar's left end in view on a small screen: a window 397 wide
    // on a screen 320 wide would give (320 - 397) / 2 = -38, so it starts at the left edge
    // instead.
    move(desktop.left() + std::max(0, (desktop.width() - window.width()) / 2),
         desktop.top() + std::max(0, (desktop.height() - window.height()) / 2));
}

// The position is the grid's number: callers pair it with kBareTexts and Grids, and SetGrade turns
// it back into a GridKind. Reordering this array would put numbers and explanations on the wrong
// labels.
std::array<QLabel *, analysis::kGridCount> TForm1::GridLabels() const {
    return {Label5, Label6, Label7, Label8, Label9};
}

// In the same grid order, to be paired with Digits and Elements.
std::array<QLabel *, analysis::kGridCount> TForm1::ElementLabels() const {
    return {Label10, Label11, Label12, Label13, Label14};
}

// Labels fit themselves to their text and grow to the right.
void TForm1::SetCaption(QLabel *label, const QString &text) {
    label->setText(text);
    // No layout manages these labels, so without this a longer caption would be cut off at the old
    // width.
    label->adjustSize();
}

// Takes away what an earlier analysis left on the labels, tooltips and descriptions. The heading,
// the memo's text and lastAnalysis_ are not touched; the callers deal with those as they need.
void TForm1::ResetResultLabels() {
    Memo1->setAccessibleDescription("");
    for (NameEdit *edit : NameEdits()) {
        edit->setToolTip("");
        edit->setAccessibleDescription("");
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SetCaption(StrokeLabels()[i], "");
        // AnalyseBoxes writes to these tooltips and descriptions only when counting by 康熙, so only
        // then is there something to put back.
        if (standard_ == analysis::StrokeStandard::KangXi) {
            StrokeLabels()[i]->setToolTip("");
            StrokeLabels()[i]->setAccessibleDescription(kStrokeDescriptions[i]);
        }
    }
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        SetCaption(GridLabels()[grid], kBareTexts[grid]);
        // An empty grade still leaves the explanation of what the grid sums.
        SetGrade(GridLabels()[grid], QString());
    }
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        SetCaption(ElementLabels()[grid], kBareTexts[grid]);
    }
}

// Heard and seen as a tooltip only: the window itself shows no grade. The
// tooltip, and what a screen reader hears, also say what the grid sums and
// what the usual naming calls it, for this window names 地格 and 人格 the
// other way round.
void TForm1::SetGrade(QLabel *label, const QString &grade) {
    const std::array<QLabel *, analysis::kGridCount> labels = GridLabels();
    // The label's position is its grid. For a label that is not among the five, find gives the
    // end, the index is 5 and the sum stays empty.
    const auto grid = static_cast<std::size_t>(std::find(labels.begin(), labels.end(), label) - labels.begin());
    const QString sum =
        grid < labels.size()
            ? QString::fromUtf8(analysis::GridSum(static_cast<analysis::GridKind>(grid), analysis::GridNaming::Window).data())
            : QString();
    // The line break is added only between two texts; with either one missing, the other stands
    // alone.
    const QString told = grade.isEmpty() || sum.isEmpty() ? grade + sum : grade + '\n' + sum;
    label->setToolTip(told);
    label->setAccessibleDescription(told);
}

// The text and a line break, at the end of the memo, with the caret behind them.
void TForm1::AppendToMemo(const std::string &big5) {
    // The user may have moved the caret or selected text in the memo; without this the insertion
    // would land there or replace the selection.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(FromBig5(big5 + "\r\n"));
}

void TForm1::MoveOnWhenFull(const NameEdit *edit, QWidget *next) {
    if (edit->IsFull()) next->setFocus();
}

// The analysis of the three boxes, none of them empty. Counting by 康熙, each
// stroke label also says how its count was made.
analysis::NameAnalysis TForm1::AnalyseBoxes() {
    if (standard_ == analysis::StrokeStandard::Big5) {
        // Here the analysis gets code page 950 bytes and counts the strokes itself; below, the
        // strokes are counted per character first and only the three numbers are passed on.
        return analysis::AnalyseName(Edit1->Big5Text(), Edit2->Big5Text(), Edit3->Big5Text());
    }
    std::array<int, 3> strokes{};
    for (std::size_t i = 0; i < 3; ++i) {
        const char32_t character = NameEdits()[i]->Character();
        const analysis::StrokeCount count = analysis::CountStrokes(character, standard_);
        strokes[i] = count.strokes;
        const QString how = QString::fromStdString(analysis::HowCounted(character, count));
        StrokeLabels()[i]->setToolTip(how);
        // Where there is nothing to tell about the count, the description falls back to whose
        // count it is, while the tooltip stays empty.
        StrokeLabels()[i]->setAccessibleDescription(how.isEmpty() ? kStrokeDescriptions[i] : how);
    }
    return analysis::ComputeGrids(strokes[0], strokes[1], strokes[2]);
}

void TForm1::Button1Click() {
    // Clearing comes before the check for empty boxes, so an incomplete name shows bare labels and
    // an empty memo, not the results of the name before it. In that case Button3 and lastAnalysis_
    // stay as they were.
    ResetResultLabels();
    SetCaption(Label16, kSimpleHeading);
    Memo1->clear();
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) return;
    Button3->setEnabled(true);
    // Stored before anything is shown, because the captions, the memo and Summary all read it from
    // here.
    lastAnalysis_ = AnalyseBoxes();

    SetCaption(Label2, QString::number(lastAnalysis_.SurnameStrokes));
    SetCaption(Label3, QString::number(lastAnalysis_.Given1Strokes));
    SetCaption(Label4, QString::number(lastAnalysis_.Given2Strokes));
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        const QString caption = kBareTexts[grid] + QString::number(lastAnalysis_.Grids[grid]);
        SetCaption(GridLabels()[grid], caption);
        // A number without a grade keeps the tooltip that ResetResultLabels gave it. With one, the
        // tooltip repeats the caption, as in "天格：5", followed by the grade's name.
        if (const std::optional<analysis::Grade> grade = analysis::GradeOfNumber(lastAnalysis_.Grids[grid]))
            SetGrade(GridLabels()[grid], caption + ' ' + QString::fromUtf8(analysis::Utf8NameOf(*grade)));
    }
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        SetCaption(ElementLabels()[grid], kBareTexts[grid] + QString::number(lastAnalysis_.Digits[grid]) +
                                              " (" + FromBig5(lastAnalysis_.Elements[grid]) + ")");
    }
    for (const std::string &text : analysis::SimpleExplanationTexts(lastAnalysis_)) AppendToMemo(text);
    // Summary takes its first words from Label16, so the heading must be in place before this.
    Memo1->setAccessibleDescription(Summary());
    ShowCharacters();
}

// The character as analysed: code page 950's form, or the 康熙 count's.
char32_t TForm1::AnalysedCharacter(const NameEdit *edit) const {
    if (standard_ == analysis::StrokeStandard::KangXi) return edit->Character();
    // Going through the bytes means that a character code page 950 lacks is looked up in the form
    // the analysis counted. Of two ASCII letters, such as "ab", just the first is taken.
    const std::u16string analysed = analysis::Utf16FromCp950(edit->Big5Text());
    return analysed.empty() ? 0 : analysed.front();
}

void TForm1::ShowCharacters() {
    // Gathers up to three lines for each box: reading, meaning, and why a character is unfit for a
    // name. What is not known is left out, and with no line at all the tooltip is cleared.
    for (std::size_t at = 0; at < NameEdits().size(); ++at) {
        NameEdit *edit = NameEdits()[at];
        const char32_t character = AnalysedCharacter(edit);
        QStringList lines;
        // The position goes along with the character: 0 is the surname, 1 and 2 the given name.
        if (const analysis::CharacterReading *reading = analysis::Readings::Shared().OfNamePart(character, at))
            lines << QString::fromStdString(analysis::CharacterReadingText(character, *reading));
        if (const analysis::NameCharacter *known = analysis::NameCharacterOf(character))
            lines << "字義：" + QString::fromUtf8(known->gloss.data(), static_cast<qsizetype>(known->gloss.size()));
        if (const analysis::UnfitCharacter *unfit = analysis::UnfitCharacterOf(character))
            lines << "不宜用於名字：" + QString::fromStdString(analysis::Utf8WhyUnfit(*unfit));
        edit->setToolTip(lines.join('\n'));
        edit->setAccessibleDescription(lines.join('\n'));
    }
}

// The result as one line for a screen reader, told when the focus comes to
// the memo: the heading, the counts, then each grid's number and element in
// the order the labels show them.
QString TForm1::Summary() const {
    QString summary = Label16->text() + QString(" 姓氏 %1 畫，名字第一字 %2 畫，名字第二字 %3 畫；")
                          .arg(lastAnalysis_.SurnameStrokes)
                          .arg(lastAnalysis_.Given1Strokes)
                          .arg(lastAnalysis_.Given2Strokes);
    QStringList grids;
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        // chopped(1) drops the full-width colon, so "天格：" with the number 5 and the element 土 is
        // read as "天格 5 土".
        grids << kBareTexts[grid].chopped(1) + ' ' + QString::number(lastAnalysis_.Grids[grid]) + ' ' +
                     FromBig5(lastAnalysis_.Elements[grid]);
    }
    return summary + grids.join("，") + "。";
}

void TForm1::Button2Click() {
    // lastAnalysis_ is kept, so disabling the button is what stops the old analysis from being
    // explained beside empty boxes.
    Button3->setEnabled(false);
    ResetResultLabels();
    Memo1->clear();
    // Each change of text runs the slots below, which may move the focus; setting it on Edit1
    // comes last and so decides.
    Edit1->setText("");
    Edit2->setText("");
    Edit3->setText("");
    Edit1->setFocus();
}

void TForm1::Edit1Change() { MoveOnWhenFull(Edit1, Edit2); }
void TForm1::Edit2Change() { MoveOnWhenFull(Edit2, Edit3); }
// Skips the memo and Button2, next in tab order, so that Enter right after the last character
// starts the analysis.
void TForm1::Edit3Change() { MoveOnWhenFull(Edit3, Button1); }

// Works from the stored analysis: what was typed into the boxes since then has no effect, and the
// labels keep their numbers. The heading is set first because Summary reads it.
void TForm1::Button3Click() {
    SetCaption(Label16, kDetailedHeading);
    Memo1->clear();
    for (const std::string &text : analysis::DetailedExplanationTexts(lastAnalysis_)) AppendToMemo(text);
    Memo1->setAccessibleDescription(Summary());  // of the analysis whose texts these are
}
