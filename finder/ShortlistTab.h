#pragma once
// The finder's tab 候選名單: the shortlist's table, its order changed by keys,
// buttons and a drag, its names removed and opened, the list imported,
// exported, printed and saved as a PDF.

#include <QWidget>

#include "Strokes.h"

class NamesView;
class Notice;
class PushButton;
class Shortlist;

// The tab's table and buttons, each named as a screen reader hears it.
struct ShortlistControls {
    NamesView *shortlistView;           // 候選名單
    PushButton *moveUpButton;           // 上移
    PushButton *moveDownButton;         // 下移
    PushButton *removeButton;           // 移除
    PushButton *importButton;           // 匯入… (匯入候選名單)
    PushButton *exportShortlistButton;  // 匯出… (匯出候選名單)
    PushButton *printButton;            // 列印…
    PushButton *pdfButton;              // 另存 PDF…
};

class ShortlistTab : public QWidget, public ShortlistControls {
    Q_OBJECT

public:
    // What it did is told by the notice.
    ShortlistTab(Shortlist *shortlist, Notice *notice, QWidget *parent = nullptr);

signals:
    void OpenRequested(const QString &name, analysis::StrokeStandard standard);

public slots:
    void Import();
    // Told when done, in a message.
    void ImportFrom(const QString &path);
    // Whether the list was written.
    bool Export();
    bool ExportTo(const QString &path);
    void Print();
    void SavePdf();
    bool SavePdfTo(const QString &path);

private:
    void MoveEntry(int row, int to);
    void RemoveEntry(int row);
    void Warn(const QString &text);

    Shortlist *shortlist_;
    Notice *notice_;
};
