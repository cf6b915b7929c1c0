#include "NamesView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

NamesView::NamesView(QWidget *parent) : QTableView(parent) { setTabKeyNavigation(false); }

void NamesView::FreezeColumns(int count) {
    frozenCount_ = count;
    frozen_ = new NamesView(this);
    frozen_->table_ = this;
    frozen_->setModel(model());
    frozen_->setSelectionModel(selectionModel());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setEditTriggers(editTriggers());
    // Scrolled by the table alone, whose focus a click gives.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setAutoScroll(false);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->verticalHeader()->hide();  // the table's own, where it shows one, is left of it
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = frozen_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsClickable(horizontalHeader()->sectionsClickable());
    header->setSortIndicatorShown(isSortingEnabled());
    header->setSortIndicator(horizontalHeader()->sortIndicatorSection(), horizontalHeader()->sortIndicatorOrder());
    // The column after them stays, beyond the view's edge: the last frozen
    // header is drawn as one between others, as it is in the table's.
    for (int column = count + 1; column < model()->columnCount(); ++column) frozen_->setColumnHidden(column, true);

    // Each header sorts and sizes both; the table's rows scroll both.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, header, &QHeaderView::setSortIndicator);
    connect(header, &QHeaderView::sortIndicatorChanged, horizontalHeader(), &QHeaderView::setSortIndicator);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column < frozenCount_) FitFrozen();
    });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { horizontalHeader()->resizeSection(column, size); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    // What a click or a double-click there asks, the table asks.
    connect(frozen_, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
    connect(frozen_, &NamesView::OpenRequested, this, &NamesView::OpenRequested);

    // Sideways by the pixel: a column comes out from beneath the frozen ones whole.
    setHorizontalScrollMode(ScrollPerPixel);
    viewport()->stackUnder(frozen_);
    FitFrozen();
    frozen_->show();
}

int NamesView::FrozenWidth() const {
    int width = 0;
    for (int column = 0; column < frozenCount_; ++column) width += columnWidth(column);
    return width;
}

void NamesView::FitFrozen() {
    if (!frozen_) return;
    for (int column = 0; column < frozenCount_; ++column)
        frozen_->horizontalHeader()->resizeSection(column, columnWidth(column));
    QFont font = horizontalHeader()->font();  // whatever the table's header takes its font from
    font.setResolveMask(QFont::AllPropertiesResolved);
    if (frozen_->horizontalHeader()->font() != font) frozen_->horizontalHeader()->setFont(font);
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    const QRect rows = viewport()->geometry();
    frozen_->setGeometry(rows.left(), horizontalHeader()->y(), std::min(FrozenWidth(), rows.width()),
                         rows.bottom() - horizontalHeader()->y() + 1);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void NamesView::updateGeometries() {
    QTableView::updateGeometries();
    FitFrozen();
    // Its rows laid out anew after the table's, the frozen columns scroll as far as the table still.
    if (table_) verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
}

void NamesView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (!frozen_ || !index.isValid()) return QTableView::scrollTo(index, hint);
    // A frozen column is always in view: the rows scroll to it, not the columns.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < frozenCount_) return horizontalScrollBar()->setValue(sideways);
    // Any other cell clear of the frozen columns, not beneath them.
    if (const int beneath = FrozenWidth() - visualRect(index).left(); beneath > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - beneath);
}

// The frozen columns share the table's current row and selection, which the
// table tells a screen reader of: QTableView's own would tell them again, as
// the focus of a table no screen reader can reach (Orca then read the row as
// the frozen columns alone), so theirs skips it.
void NamesView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): past QTableView's, which tells a screen reader
    if (table_) return QAbstractItemView::selectionChanged(selected, deselected);
    QTableView::selectionChanged(selected, deselected);
}

void NamesView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): past QTableView's, which tells a screen reader
    if (table_) return QAbstractItemView::currentChanged(current, previous);
    QTableView::currentChanged(current, previous);
}

void NamesView::mousePressEvent(QMouseEvent *event) {
    // Pressed, a row half in view stays where it is, as it does in the table itself.
    if (!table_) return QTableView::mousePressEvent(event);
    const bool scrolls = table_->hasAutoScroll();
    table_->setAutoScroll(false);
    QTableView::mousePressEvent(event);
    table_->setAutoScroll(scrolls);
}

void NamesView::wheelEvent(QWheelEvent *event) {
    if (table_) return table_->wheelEvent(event);
    QTableView::wheelEvent(event);
}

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
