#include "NamesView.h"

#include <QKeyEvent>
#include <QMouseEvent>

void NamesView::keyPressEvent(QKeyEvent *event) {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Enter that ends a note reaches here while the note is still being closed: it opens nothing.
    const bool editing = state() == EditingState;
    if (!editing && event->matches(QKeySequence::Copy)) {
        emit CopyRequested();
    } else if (editing || row < 0) {
        QTableView::keyPressEvent(event);
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        emit OpenRequested(row);
    } else if ((event->key() == Qt::Key_Space && modifiers == Qt::NoModifier) ||
               (event->key() == Qt::Key_D && modifiers == Qt::ControlModifier)) {
        emit MarkRequested(row);
    } else if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && modifiers == Qt::AltModifier) {
        emit MoveRequested(row, event->key() == Qt::Key_Up ? row - 1 : row + 1);
    } else if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        emit RemoveRequested(row);
    } else if (event->key() == Qt::Key_F2 && noteColumn_ >= 0) {
        edit(model()->index(row, noteColumn_));
    } else {
        QTableView::keyPressEvent(event);
    }
}

void NamesView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) return QTableView::mouseDoubleClickEvent(event);
    // A note is edited where it is double-clicked; any other cell opens the name.
    setCurrentIndex(index);
    if (index.flags() & Qt::ItemIsEditable)
        edit(index);
    else
        emit OpenRequested(index.row());
}

void NamesView::dropEvent(QDropEvent *event) {
    if (event->source() != this || !currentIndex().isValid()) return QTableView::dropEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    emit MoveRequested(currentIndex().row(), at.isValid() ? at.row() : model()->rowCount() - 1);
    // Moved by the list itself: the drag must not remove the row it came from.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
