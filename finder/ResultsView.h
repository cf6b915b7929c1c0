#pragma once
// The table of results: a table view whose copy copies the selected rows, not
// the current cell, and where Enter and a double-click open a row's name.

#include <QTableView>

class ResultsView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void CopyRequested();
    void OpenRequested(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
