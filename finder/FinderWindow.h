#pragma once
// The finder: a surname, the characters to draw each given position from and
// the stroke counts wanted there, characters never to use, and for each grid
// the element wanted and whether its number must be lucky, and the 三才
// wanted, how the name must sound (its tones, no unfortunate word, no sound of
// a relative's name), in either stroke standard; every name that matches, at
// once, in a table that sorts, copies, exports and opens a name in the
// analysis window; and the shortlist, the names marked there, kept between
// runs, noted, reordered and printed for the family.

#include <QFutureWatcher>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>

#include "Candidates.h"
#include "Controls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class NameEdit;
class NamesView;
class PushButton;
class ResultsModel;
class Shortlist;

class FinderWindow : public TopWindow {
    Q_OBJECT

public:
    explicit FinderWindow(QWidget *parent = nullptr);
    ~FinderWindow() override;

    // The controls, each named as a screen reader hears it.
    NameEdit *surname;                              // 姓氏
    QLineEdit *first;                               // 名字第一字
    QLineEdit *firstStrokes;                        // 名字第一字筆畫: empty, 10 or 12,13
    QCheckBox *firstCommon;                         // 名字第一字常用字
    QLineEdit *second;                              // 名字第二字
    QLineEdit *secondStrokes;                       // 名字第二字筆畫
    QCheckBox *secondCommon;                        // 名字第二字常用字
    QLineEdit *excluded;                            // 排除
    QLineEdit *excludedSounds;                      // 排除讀音: a relative's name, by sound
    QComboBox *tones;                               // 聲調: 不限, 避免三字同調, 平仄相間
    QCheckBox *noPuns;                              // 排除不雅諧音
    std::array<QComboBox *, analysis::kGridCount> elements;  // 天格 地格 人格 總格 外格
    std::array<QCheckBox *, analysis::kGridCount> lucky;     // 天格吉數 … 外格吉數
    QComboBox *sanCai;                              // 三才: 不限, 吉, 吉或半吉
    QComboBox *standard;                            // 筆畫標準
    QTabWidget *tabs;                               // 搜尋結果, 候選名單
    NamesView *results;                             // 結果
    NamesView *shortlistView;                       // 候選名單
    PushButton *moveUpButton;                       // 上移
    PushButton *moveDownButton;                     // 下移
    PushButton *removeButton;                       // 移除
    PushButton *importButton;                       // 匯入… (匯入候選名單)
    PushButton *exportShortlistButton;              // 匯出… (匯出候選名單)
    PushButton *printButton;                        // 列印…
    PushButton *pdfButton;                          // 另存 PDF…
    QLabel *status;                                 // how many match, how long it took
    Notice *notice;                                 // what a mark did, told at once
    QProgressBar *exportProgress;                   // 匯出進度, while the results are exported
    PushButton *cancelExportButton;                 // 取消匯出
    PushButton *exportButton;                       // 匯出…

    ResultsModel *Model() const { return model_; }
    Shortlist *List() const { return shortlist_; }
    // Whether the results shown are not yet those of the latest change.
    bool Searching() const { return shown_ != generation_; }
    bool Exporting() const { return exportWatcher_.isRunning(); }

signals:
    // A name to open in the analysis window, in that standard.
    void OpenRequested(const QString &name, analysis::StrokeStandard standard);
    // A search has shown its results.
    void SearchFinished();
    // An export of the results has ended: saved, or not (cancelled, or told why).
    void ExportFinished(bool saved);

public slots:
    void Search();
    void CopySelection();
    void Export();
    // Starts saving every row shown to that file, TSV or, named .csv, CSV,
    // beside the window; says why not where it cannot. False when one runs already.
    bool ExportTo(const QString &path);
    void CancelExport();

    void ImportShortlist();
    void ImportShortlistFrom(const QString &path);
    void ExportShortlist();
    void ExportShortlistTo(const QString &path);
    void PrintShortlist();
    void SaveShortlistPdf();
    bool SaveShortlistPdfTo(const QString &path);

private:
    struct Found {
        std::shared_ptr<analysis::Candidates> candidates;
        qint64 milliseconds = 0;
        int generation = 0;
    };

    QLineEdit *CreateListEdit(const QString &accessibleName);
    QLineEdit *CreateStrokesEdit(const QString &accessibleName);
    // Keeps in the stroke boxes only the counts that the standard can give.
    void FitStrokesToStandard();
    QComboBox *CreateChoice(const QString &accessibleName, const QStringList &items);
    analysis::CandidateQuery Query() const;
    struct Exported {
        bool saved = false;
        QString path;
        QString why;  // where it was neither saved nor cancelled
    };

    QWidget *CreateShortlistPage();
    void Show(const Found &found);
    void Open(int row);
    void ToggleMark(int row);
    void MoveEntry(int row, int to);
    void RemoveEntry(int row);
    void ShowExported(const Exported &exported);
    void Warn(const QString &text);

    Shortlist *shortlist_;
    ResultsModel *model_;
    QFutureWatcher<Found> watcher_;
    QFutureWatcher<Exported> exportWatcher_;
    std::shared_ptr<std::atomic<bool>> exportCancelled_;
    std::shared_ptr<std::atomic<std::size_t>> exported_;  // rows written so far
    std::shared_ptr<std::atomic<bool>> cancelled_;  // the running search's
    int generation_ = 0;  // of the latest search
    int shown_ = 0;       // of the search whose results are shown
};
