#pragma once
// The finder's form: the surname (one character or a compound one of two),
// whether the given name is of one character or two, the characters to draw each given position
// from (typed, 常用字, 名字用字) and the stroke counts wanted there,
// characters never to use and whether unfit ones are, the sex the name must
// suit, how it must sound, each grid's element and luck, 三才 and the stroke
// standard; the query they make, and a signal at every change.

#include <QWidget>
#include <array>

#include "Candidates.h"
#include "WhyNoNames.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class NameEdit;

// The form's controls, each named as a screen reader hears it.
struct QueryControls {
    NameEdit *surname;                                       // 姓氏: one character, or two of a compound surname
    QComboBox *givenCount;                                   // 名字字數: 雙名, 單名
    QLineEdit *first;                                        // 名字第一字
    QLineEdit *firstStrokes;                                 // 名字第一字筆畫: empty, 10 or 12,13
    QCheckBox *firstCommon;                                  // 名字第一字常用字
    QCheckBox *firstNameCharacters;                          // 名字第一字名字用字
    QLineEdit *second;                                       // 名字第二字
    QLineEdit *secondStrokes;                                // 名字第二字筆畫
    QCheckBox *secondCommon;                                 // 名字第二字常用字
    QCheckBox *secondNameCharacters;                         // 名字第二字名字用字
    QLineEdit *fromLine;                                     // 取自詩句: names from a line, in place of the lists
    QCheckBox *withSource;                                   // 只要有出處
    QLineEdit *excluded;                                     // 排除
    QCheckBox *noUnfit;                                      // 排除不宜用字
    QComboBox *sex;                                          // 性別: 不限, 男, 女
    QCheckBox *notPopular;                                   // 避開菜市場名
    QLineEdit *excludedSounds;                               // 排除讀音: a relative's name, by sound
    QComboBox *tones;                                        // 聲調: 不限, 避免三字同調, 平仄相間
    QCheckBox *noPuns;                                       // 排除不雅諧音
    std::array<QComboBox *, analysis::kGridCount> elements;  // 天格 地格 人格 總格 外格
    std::array<QCheckBox *, analysis::kGridCount> lucky;     // 天格吉數 … 外格吉數
    QComboBox *sanCai;                                       // 三才: 不限, 吉, 吉或半吉
    QComboBox *standard;                                     // 筆畫標準
    QComboBox *naming;                                       // 格名: 通行, 本程式視窗
    QPushButton *reset;                                      // 重設: the form as on a first run
};

class QueryForm : public QWidget, public QueryControls {
    Q_OBJECT

public:
    explicit QueryForm(QWidget *parent = nullptr);

    analysis::CandidateQuery Query() const;
    analysis::StrokeStandard Standard() const;
    // What the count line tells of a query of this form beside its count:
    // the unfit characters typed into a list, left out or, a generation
    // character, kept.
    QString TypedUnfit(const analysis::CandidateQuery &query) const;
    // What the count line tells of a surname of two characters that the
    // table of compound surnames does not hold: taken as typed. Else nothing.
    static QString SurnameNote(const analysis::CandidateQuery &query);
    // Why the line of 取自詩句 cannot be taken, or nothing: its query finds no name.
    QString LineProblem() const;
    // Why a query of this form found no name, in the words of its controls.
    static QString WhyNoNames(const analysis::NoNamesReason &reason, const analysis::CandidateQuery &query);

    // Every box, check box and choice by its accessible name: what is kept
    // between runs. Set, the form tells one change; a value of the wrong
    // kind, or out of range, leaves that control as on a first run.
    QVariantMap State() const;
    void SetState(const QVariantMap &state);

signals:
    void Changed();
    // 重設 pressed: the form is as on a first run.
    void ResetRequested();
    // 格名 chose another naming of the grids (name_columns::Naming).
    void NamingChanged();

private:
    // The line of 取自詩句 in its traditional form.
    std::u32string LineText() const;
    QLineEdit *CreateListEdit(const QString &accessibleName);
    QLineEdit *CreateStrokesEdit(const QString &accessibleName);
    QComboBox *CreateChoice(const QString &accessibleName, const QStringList &items);
    // Keeps in the stroke boxes only the counts that the standard can give.
    void FitStrokesToStandard();
    // A line of 取自詩句 takes the place of the positions' lists, and a
    // position's typed characters the place of its pools: each waits, greyed
    // and saying why, until what stands for it is cleared. 單名 greys the
    // second position whole, its strokes too.
    void FitLists();
    bool Single() const;
    // The controls whose values State holds, the standard first, for the
    // stroke boxes take only the counts it gives.
    QList<QWidget *> KeptControls() const;
    // Names the grids' captions and controls as 格名 chooses.
    void NameGrids();
    // The constructor's steps after the controls are made: the two groups
    // laid out, 姓名 beside 五行, then the query following every change.
    void LayOut();
    void FollowChanges();

    QVariantMap firstRun_;
    std::array<QLabel *, analysis::kGridCount> gridCaptions_{};
};
