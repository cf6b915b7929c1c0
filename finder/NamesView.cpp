#include "NamesView.h"

#include <QKeyEvent>
#include <QMouseEvent>

NamesView::NamesView(QWidget *parent) : QTableView(parent) { setTabKeyNavigation(false); }

void NamesView::keyPressEvent(QKeyEvent *event) {
    if (!Request(*event)) QTableView::keyPressEvent(event);
}

bool NamesView::Request(const QKeyEvent &event) {
    // Enter that ends a note reaches here while the note is still being closed: it opens nothing.
    if (state() == EditingState) return false;
    if (event.matches(QKeySequence::Copy)) {
        emit CopyRequested();
        return true;
    }
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (row < 0) return false;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier)
        emit OpenRequested(row);
    else if ((key == Qt::Key_Space && modifiers == Qt::NoModifier) || (key == Qt::Key_D && modifiers == Qt::ControlModifier))
        emit MarkRequested(row);
    else if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::AltModifier)
        emit MoveRequested(row, key == Qt::Key_Up ? row - 1 : row + 1);
    else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier)
        emit RemoveRequested(row);
    else if (key == Qt::Key_F2 && noteColumn_ >= 0)
        edit(model()->index(row, noteColumn_));
    else
        return false;
    return true;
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
    // A table that moves its rows takes drops from itself alone (QAbstractItemView sees to it).
    if (dragDropMode() != InternalMove || !currentIndex().isValid()) return QTableView::dropEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    emit MoveRequested(currentIndex().row(), at.isValid() ? at.row() : model()->rowCount() - 1);
    // Moved by the list itself: the drag must not remove the row it came from.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
