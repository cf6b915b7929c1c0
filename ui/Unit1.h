#pragma once
// The main window: the name boxes, the grid diagram, the five-element box, the
// explanation memo and the button bar, with the six handlers behind them.

#include <QWidget>
#include <array>
#include <string>

#include "Grids.h"
#include "Controls.h"
#include "Strokes.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class NameEdit;
class PushButton;

class TForm1 : public TopWindow {
    Q_OBJECT

public:
    // Counting strokes in that standard, the code page's table unless told,
    // and with a three-character name in its boxes, 王小明 unless told.
    explicit TForm1(analysis::StrokeStandard standard = analysis::StrokeStandard::Big5,
                    const QString &name = {}, QWidget *parent = nullptr);

    analysis::StrokeStandard Standard() const { return standard_; }
    // The window's title when it counts in that standard.
    static QString Title(analysis::StrokeStandard standard);

    // The result of the last completed simple explanation.
    const analysis::NameAnalysis &LastAnalysis() const { return lastAnalysis_; }

    // Controls, as the window declares them.
    // clang-format off
    NameEdit *Edit1;          // surname character
    NameEdit *Edit2;          // first given-name character
    NameEdit *Edit3;          // second given-name character
    QLabel *Label1;           // the red "1" above the surname's count
    QLabel *Label2;           // strokes of Edit1
    QLabel *Label3;           // strokes of Edit2
    QLabel *Label4;           // strokes of Edit3
    PushButton *Button1;      // 簡易解說, simple explanation
    QLabel *Label5;           // diagram: 天格 and its number
    QLabel *Label6;           // diagram: 地格
    QLabel *Label7;           // diagram: 人格
    QLabel *Label8;           // diagram: 總格
    QLabel *Label9;           // diagram: 外格
    QFrame *Shape1;           // outline around the three boxes
    QGroupBox *GroupBox1;     // 五行分析, the five-element box
    QGroupBox *GroupBox2;     // 格局分析, the grid diagram
    PushButton *Button2;      // 重新輸入, re-enter
    QLabel *Label10;          // five elements: 天格, its digit and element
    QLabel *Label11;          // five elements: 地格
    QLabel *Label12;          // five elements: 人格
    QLabel *Label13;          // five elements: 總格
    QLabel *Label14;          // five elements: 外格
    QLabel *Label15;          // 筆畫, heading of the stroke column
    QLabel *Label16;          // explanation heading
    QPlainTextEdit *Memo1;    // the explanation texts
    QFrame *Panel1;           // raised edge around the whole window
    PushButton *Button3;      // 詳細解說, detailed explanation
    QFrame *Panel4;           // the navy button bar
    // clang-format on

public slots:
    void Button1Click();
    void Button2Click();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Button3Click();

private:
    QLabel *CreateLabel(QWidget *parent, int left, int top, const QString &text, const QFont &font,
                        const QColor &colour);
    QGroupBox *CreateGroupBox(const QString &title, const QRect &geometry);
    NameEdit *CreateNameEdit(int top, const QString &text, const QString &accessibleName);
    PushButton *CreateButton(int left, const QString &caption);
    void CentreOnDesktop();

    // Label pairs of each grid, in grid order: heaven, ground, person, total, outer.
    std::array<QLabel *, analysis::kGridCount> GridLabels() const;
    std::array<QLabel *, analysis::kGridCount> ElementLabels() const;
    std::array<QLabel *, 3> StrokeLabels() const { return {Label2, Label3, Label4}; }
    std::array<NameEdit *, 3> NameEdits() const { return {Edit1, Edit2, Edit3}; }

    analysis::NameAnalysis AnalyseBoxes();

    void SetCaption(QLabel *label, const QString &text);
    // A grid label's tooltip and description: its number's grade (天格：5 吉), or nothing.
    void SetGrade(QLabel *label, const QString &grade);
    void ResetResultLabels();
    // Each box's character on its tooltip and for a screen reader: its
    // reading in 注音, "陳：ㄔㄣˊ", its gloss, and why it is unfit for a name.
    void ShowCharacters();
    char32_t AnalysedCharacter(const NameEdit *edit) const;
    QString Summary() const;
    void AppendToMemo(const std::string &big5);
    void MoveOnWhenFull(const NameEdit *edit, QWidget *next);

    analysis::StrokeStandard standard_;
    analysis::NameAnalysis lastAnalysis_;
};

extern TForm1 *Form1;
