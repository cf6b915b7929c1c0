/*
 * Turns the copy keys, Enter and a left double-click into signals and ends the handling there, so
 * that the base class, which would copy one cell or start editing, gets just the events left over.
 */
#include "ResultsView.h"

#include <QKeyEvent>
#include <QMouseEvent>

void ResultsView::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        emit CopyRequested();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit OpenRequested(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void ResultsView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit OpenRequested(index.row());
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
