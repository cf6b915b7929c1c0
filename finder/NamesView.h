#pragma once
// A table of names, the results or the shortlist: copy copies the selected
// rows, not the current cell; Enter and a double-click open a row's name;
// Space and Ctrl+D mark or unmark it; Alt+Up and Alt+Down move it, Delete
// removes it, F2 edits its note, and a row dragged moves. Each table takes
// the requests it has a use for. Tab leaves it for the next control, as it
// leaves a list; the arrows go from cell to cell.

#include <QTableView>

class NamesView : public QTableView {
    Q_OBJECT
public:
    explicit NamesView(QWidget *parent = nullptr);

    // The column that F2 edits, -1 for none.
    void SetNoteColumn(int column) { noteColumn_ = column; }

signals:
    void CopyRequested();
    void OpenRequested(int row);
    void MarkRequested(int row);
    void MoveRequested(int row, int to);
    void RemoveRequested(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Emits the request that a key makes; false for a key left to the table.
    bool Request(const QKeyEvent &event);

    int noteColumn_ = -1;
};
