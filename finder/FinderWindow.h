#pragma once
// The finder: a surname, the characters to draw each given position from and
// the stroke counts wanted there, characters never to use, and for each grid
// the element wanted and whether its number must be lucky, and the 三才
// wanted, how the name must sound (its tones, no unfortunate word, no sound of
// a relative's name), in either stroke standard; every name that matches, at
// once, in a table that sorts, copies, exports and opens a name in the
// analysis window; and the shortlist, the names marked there, kept between
// runs, noted, reordered and printed for the family.

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <array>
#include <memory>

#include "Candidates.h"
#include "Controls.h"
#include "ExportJob.h"
#include "FinderSettings.h"
#include "QueryForm.h"
#include "SearchRunner.h"
#include "ShortlistTab.h"

class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QTabWidget;
class QTimer;
class QueryForm;
class ResultsModel;
class Shortlist;
class ShortlistTab;

// The window: the form above, the results and the shortlist in tabs below,
// the count line with the export's progress at the foot.
class FinderWindow : public TopWindow, public QueryControls, public ShortlistControls {
    Q_OBJECT

public:
    explicit FinderWindow(QWidget *parent = nullptr);
    ~FinderWindow() override;
    // Restores the last run's search, its order, the columns' widths and the
    // window's size (and place, where the platform lets a window place
    // itself), and keeps them from now on as they change (FinderSettings.h):
    // the program's own window does, not one that a test or a tool builds.
    // Each value is taken only where it is of its kind and in range, else the
    // first run's; a file that cannot be read is told once, in the foot.
    void KeepBetweenRuns();

    // The controls, each named as a screen reader hears it: the form's and
    // the shortlist tab's (QueryControls, ShortlistControls), and these.
    QTabWidget *tabs;                               // 搜尋結果, 候選名單
    NamesView *results;                             // 結果
    QLabel *status;                                 // how many match, how long it took
    Notice *notice;                                 // what a mark did, told at once
    QProgressBar *exportProgress;                   // 匯出進度, while the results are exported
    PushButton *cancelExportButton;                 // 取消匯出
    PushButton *exportButton;                       // 匯出…
    QMenuBar *menus;                                // 檢視
    QMenu *romanizationMenu;                        // 檢視 > 外文拼音: a system a radio item, one checked

    ResultsModel *Model() const { return model_; }
    QueryForm *Form() const { return form_; }
    Shortlist *List() const { return shortlist_; }
    // Whether the results shown are not yet those of the latest change.
    bool Searching() const;
    bool Exporting() const;
    // The system both tables spell 外文拼音 in from now on, checked in the menu;
    // kept between runs.
    void SetRomanization(analysis::RomanizationSystem system);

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

    // The shortlist tab's, from a file without a dialog.
    void ImportShortlistFrom(const QString &path);
    void ExportShortlistTo(const QString &path);
    bool SaveShortlistPdfTo(const QString &path);

protected:
    // A change to the shortlist not saved yet is saved now, or the user says
    // what becomes of it: never lost in silence. While another window holds
    // the list's lock, the window stays, answering, and closes once it is saved.
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateResults();
    void CreateTabs();
    // The tabs, in their order: each page, its text and tooltip.
    struct Tab {
        QWidget *page;
        QString text, tooltip;
    };
    std::array<Tab, 2> Tabs() const;
    QWidget *CreateFoot();
    QMenuBar *CreateMenus();
    // A list that cannot be read, or saved, is told once the window shows.
    void TellShortlistTroubles();
    void CountShortlist();

    void Show(const SearchRunner::Found &found);
    void Open(int row);
    void ToggleMark(int row);
    void ShowExported(const ExportJob::Outcome &exported);
    void Warn(const QString &text);
    // A change not saved yet, told without stopping the user, and the telling
    // taken back by itself once the list is saved.
    void WarnUnsaved(const QString &why);
    // Another file for a list whose own can be neither read nor set aside:
    // offered with that text, and chosen.
    void OfferShortlistPlace(const QString &text);
    void ChooseShortlistPlace();
    // What becomes of a change that could not be saved, at close: whether
    // the window may close now (saved elsewhere, or given up).
    enum class AtClose { Close, Retry, Stay };
    AtClose AskAboutUnsaved(const QString &why);
    // What KeepBetweenRuns keeps, from the file and into it.
    void RestoreColumns(const finder_settings::Values &values);
    void RestoreWindow(const finder_settings::Values &values);
    finder_settings::Values KeptValues() const;
    void Keep() const;
    void TellSettingsTrouble(const QString &text);

    Shortlist *shortlist_;
    ResultsModel *model_;
    SearchRunner *search_;
    ExportJob *export_;
    QueryForm *form_;
    ShortlistTab *shortlistTab_;
    QTimer *keepTimer_ = nullptr;  // a change kept a moment after it, once the window keeps them
    QByteArray firstColumns_;      // the columns as on a first run, for 重設
    bool closeWhenSaved_ = false;  // closed while the list waited for the lock
    bool closeUnsaved_ = false;    // the user gave the change up
    QPointer<QMessageBox> unsavedWarning_;  // while a change waits to be saved
};
