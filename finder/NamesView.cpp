#include "NamesView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// A vertical header of no sections, whatever the model: shown by none, it
// gives the rows' height alone.
class RowlessHeader : public QHeaderView {
public:
    RowlessHeader() : QHeaderView(Qt::Vertical) {}
    void setModel(QAbstractItemModel * /*model*/) override {}
    void setSelectionModel(QItemSelectionModel * /*selectionModel*/) override {}
};

int Clamped(qint64 value) { return static_cast<int>(std::clamp<qint64>(value, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace

NamesView::NamesView(QWidget *parent) : QTableView(parent) {
    setTabKeyNavigation(false);
    setVerticalHeader(new RowlessHeader);
    verticalHeader()->hide();
    // Scrolled a row at a time: the scroll bar's value is the first row in view.
    setVerticalScrollMode(ScrollPerItem);
}

int NamesView::RowHeight() const { return std::max(1, verticalHeader()->defaultSectionSize()); }

int NamesView::RowsInView() const { return std::max(1, viewport()->height() / RowHeight()); }

qint64 NamesView::RowTop(int row) const {
    return (static_cast<qint64>(row) - verticalScrollBar()->value()) * RowHeight();
}

int NamesView::rowAt(int y) const {
    const int height = RowHeight();
    const qint64 row = verticalScrollBar()->value() + (y >= 0 ? y / height : (y - height + 1) / height);
    return row >= 0 && model() && row < model()->rowCount(rootIndex()) ? static_cast<int>(row) : -1;
}

int NamesView::rowViewportPosition(int row) const { return Clamped(RowTop(row)); }

int NamesView::rowHeight(int row) const {
    return model() && row >= 0 && row < model()->rowCount(rootIndex()) ? RowHeight() : 0;
}

int NamesView::verticalOffset() const { return Clamped(static_cast<qint64>(verticalScrollBar()->value()) * RowHeight()); }

QRect NamesView::visualRect(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || isIndexHidden(index)) return {};
    const int grid = showGrid() ? 1 : 0;
    return {columnViewportPosition(index.column()), rowViewportPosition(index.row()), columnWidth(index.column()) - grid,
            RowHeight() - grid};
}

QModelIndex NamesView::indexAt(const QPoint &point) const {
    const int row = rowAt(point.y()), column = columnAt(point.x());
    return row >= 0 && column >= 0 ? model()->index(row, column, rootIndex()) : QModelIndex();
}

void NamesView::scrollContentsBy(int dx, int dy) {
    // QTableView scrolls its rows by the vertical header's sections: here, by the view's.
    QTableView::scrollContentsBy(dx, 0);
    if (dy == 0) return;
    viewport()->update();
    updateEditorGeometries();
}

void NamesView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QHeaderView *header = horizontalHeader();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0 || header->count() == 0 || !itemDelegate()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int grid = showGrid() ? 1 : 0, height = RowHeight();
    // Only what lies over rows and columns is drawn, as QTableView does.
    QRect dirty = event->rect();
    dirty.setRight(std::min(dirty.right(), header->length() - header->offset() - 1));
    dirty.setBottom(std::min(dirty.bottom(), Clamped(RowTop(rows) - 1)));
    if (dirty.isEmpty()) return;
    const int top = std::max(0, rowAt(dirty.top())), bottom = rowAt(dirty.bottom()) < 0 ? rows - 1 : rowAt(dirty.bottom());
    int left = header->visualIndexAt(dirty.left()), right = header->visualIndexAt(dirty.right());
    if (left < 0) left = 0;
    if (right < 0) right = header->count() - 1;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    for (int row = top; row <= bottom; ++row) {
        const int y = rowViewportPosition(row);
        option.features.setFlag(QStyleOptionViewItem::Alternate, alternatingRowColors() && row % 2 == 1);
        for (int visual = left; visual <= right; ++visual) {
            const int column = header->logicalIndex(visual);
            if (header->isSectionHidden(column)) continue;
            const QModelIndex index = model()->index(row, column, rootIndex());
            QStyleOptionViewItem cell = option;
            cell.rect = QRect(columnViewportPosition(column), y, columnWidth(column) - grid, height - grid);
            if (selectionModel() && selectionModel()->isSelected(index)) cell.state |= QStyle::State_Selected;
            if (option.state & QStyle::State_Enabled) {
                const bool enabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
                cell.state.setFlag(QStyle::State_Enabled, enabled);
                cell.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (focus && index == current) cell.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
        }
    }
    if (grid) {
        painter.setPen(QPen(QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))),
                            1, gridStyle()));
        for (int row = top; row <= bottom; ++row) {
            const int y = rowViewportPosition(row) + height - 1;
            painter.drawLine(dirty.left(), y, dirty.right(), y);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = header->logicalIndex(visual);
            if (header->isSectionHidden(column)) continue;
            const int x = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.drawLine(x, dirty.top(), x, dirty.bottom());
        }
    }
    if (state() == DraggingState && showDropIndicator() && viewport()->cursor().shape() != Qt::ForbiddenCursor) {
        QStyleOption indicator;
        indicator.initFrom(this);
        indicator.rect = dropIndicator_;
        style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &indicator, &painter, this);
    }
}

void NamesView::dragMoveEvent(QDragMoveEvent *event) {
    QTableView::dragMoveEvent(event);
    // Where the row would go: a line above or below the row under the pointer, or the row itself.
    const QModelIndex at = indexAt(event->position().toPoint());
    const QRect row(0, rowViewportPosition(at.row()), viewport()->width(), RowHeight());
    switch (at.isValid() ? dropIndicatorPosition() : OnViewport) {
        case AboveItem: dropIndicator_ = QRect(row.left(), row.top(), row.width(), 0); break;
        case BelowItem: dropIndicator_ = QRect(row.left(), row.bottom(), row.width(), 0); break;
        case OnItem: dropIndicator_ = row; break;
        case OnViewport: dropIndicator_ = {}; break;
    }
    viewport()->update();
}

QModelIndex NamesView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // As QTableView moves, over the rows as laid out here.
    const QHeaderView *header = horizontalHeader();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const auto shown = [&](int visual) { return !header->isSectionHidden(header->logicalIndex(visual)); };
    int first = 0, last = header->count() - 1;
    while (first <= last && !shown(first)) ++first;
    while (last >= first && !shown(last)) --last;
    if (rows == 0 || first > last) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return model()->index(0, header->logicalIndex(first), rootIndex());
    int row = current.row(), column = header->visualIndex(current.column());
    const auto step = [&](int by) {
        for (int next = column + by; next >= first && next <= last; next += by) {
            if (shown(next)) return next;
        }
        return column;
    };
    switch (action) {
        case MoveUp: row = std::max(0, row - 1); break;
        case MoveDown: row = std::min(rows - 1, row + 1); break;
        case MoveLeft:
        case MovePrevious: column = step(isRightToLeft() && action == MoveLeft ? 1 : -1); break;
        case MoveRight:
        case MoveNext: column = step(isRightToLeft() && action == MoveRight ? -1 : 1); break;
        case MoveHome:
            column = first;
            if (modifiers & Qt::ControlModifier) row = 0;
            break;
        case MoveEnd:
            column = last;
            if (modifiers & Qt::ControlModifier) row = rows - 1;
            break;
        case MovePageUp: row = std::max(0, row - RowsInView()); break;
        case MovePageDown: row = std::min(rows - 1, row + RowsInView()); break;
    }
    return model()->index(row, header->logicalIndex(column), rootIndex());
}

void NamesView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel() || !model()) return;
    const QRect normal = rect.normalized();
    const QModelIndex from = indexAt(normal.topLeft()), to = indexAt(normal.bottomRight());
    if (!from.isValid() || !to.isValid()) return;
    const QItemSelectionRange range(from, to);
    selectionModel()->select(range.isEmpty() ? QItemSelection() : QItemSelection(from, to), command);
}

QRegion NamesView::visualRegionForSelection(const QItemSelection &selection) const {
    // Each range's rows across the view: all that may have changed is drawn again.
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) continue;
        const qint64 top = std::max<qint64>(RowTop(range.top()), view.top() - 1),
                     bottom = std::min<qint64>(RowTop(range.bottom() + 1), view.bottom() + 1);
        if (top < bottom) region += QRect(view.left(), static_cast<int>(top), view.width(), static_cast<int>(bottom - top));
    }
    return region;
}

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

void NamesView::reset() {
    QTableView::reset();
    updateGeometries();  // QTableView's wait for the vertical header to count its sections
}

void NamesView::rowsInserted(const QModelIndex &parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    updateGeometries();
}

void NamesView::updateGeometries() {
    // QTableView sets the vertical scroll bar by the header's sections, none:
    // set again by the rows, where the rows scrolled to stay.
    const int scrolled = verticalScrollBar()->value();
    QTableView::updateGeometries();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    verticalScrollBar()->setRange(0, std::max(0, rows - RowsInView()));
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(RowsInView());
    verticalScrollBar()->setValue(scrolled);
    FitFrozen();
    // Its rows laid out anew after the table's, the frozen columns scroll as far as the table still.
    if (table_) verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
}

void NamesView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (!index.isValid()) return;
    executeDelayedItemsLayout();  // the scroll bar's range set by the rows there are now
    const int sideways = horizontalScrollBar()->value(), top = verticalScrollBar()->value();
    QTableView::scrollTo(index, hint);  // sideways; its rows, by the header, it cannot scroll
    const int row = index.row(), rows = RowsInView();
    int first = top;
    if (hint == PositionAtTop || (hint == EnsureVisible && row < top)) first = row;
    else if (hint == PositionAtBottom || (hint == EnsureVisible && row >= top + rows)) first = row - rows + 1;
    else if (hint == PositionAtCenter) first = row - rows / 2;
    verticalScrollBar()->setValue(first);
    if (!frozen_) return;
    // A frozen column is always in view: the rows scroll to it, not the columns.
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
