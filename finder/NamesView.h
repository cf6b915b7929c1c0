#pragma once
// A table of names, the results or the shortlist: copy copies the selected
// rows, not the current cell; Enter and a double-click open a row's name;
// Space and Ctrl+D mark or unmark it; Alt+Up and Alt+Down move it, Delete
// removes it, F2 edits its note, and a row dragged moves. Each table takes
// the requests it has a use for. Tab leaves it for the next control, as it
// leaves a list; the arrows go from cell to cell. Its first columns may
// stay in view as it scrolls sideways. Its rows are all one height, the
// vertical header's default section size, and laid out by the view itself:
// QHeaderView keeps state for each of its sections, hidden or not (8 bytes
// a row, 233 MiB for 29 million names), so its vertical header keeps none.

#include <QTableView>

class NamesView : public QTableView {
    Q_OBJECT
public:
    explicit NamesView(QWidget *parent = nullptr);

    // The column that F2 edits, -1 for none.
    void SetNoteColumn(int column) { noteColumn_ = column; }
    // Keeps the first columns in view as the table scrolls sideways: a view
    // of its own over the same model and selection, laid over the table's
    // left edge, that keeps nothing a row either. Clicked, double-clicked and
    // sorted as the table, whose keyboard focus it gives; a screen reader
    // hears the table alone. Once its model and its sorting are set.
    void FreezeColumns(int count);
    // The view of those columns, or none.
    NamesView *Frozen() const { return frozen_; }
    // The frozen columns never scrolled sideways to, another column clear of them.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // QTableView's own ask the vertical header, which has no sections: these are the rows as laid out.
    int rowAt(int y) const;
    int rowViewportPosition(int row) const;
    int rowHeight(int row) const;
    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void reset() override;

signals:
    void CopyRequested();
    void OpenRequested(int row);
    void MarkRequested(int row);
    void MoveRequested(int row, int to);
    void RemoveRequested(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // Emits the request that a key makes; false for a key left to the table.
    bool Request(const QKeyEvent &event);
    // The frozen columns as wide as the table's, their header as high, their
    // rows as high and as far scrolled, over the table's left edge.
    void FitFrozen();
    int FrozenWidth() const;
    // Each row's height, and the rows that fit whole in the viewport (one at least).
    int RowHeight() const;
    int RowsInView() const;
    // A row's top in the viewport, as far from it as it is.
    qint64 RowTop(int row) const;

    int noteColumn_ = -1;
    int frozenCount_ = 0;
    NamesView *frozen_ = nullptr;  // the view of the frozen columns
    NamesView *table_ = nullptr;   // in that view, the table it is part of
    QRect dropIndicator_;          // where a dragged row would go, as QAbstractItemView draws it
};
