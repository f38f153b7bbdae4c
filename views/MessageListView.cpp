#include "views/MessageListView.h"

#include "views/FolderColumnDelegate.h"
#include "views/MessageFilterModel.h"
#include "views/MessageListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

MessageListView::MessageListView(QWidget* parent)
    : QTableView(parent)
    , m_model(new MessageListModel(this))
    , m_filter(new MessageFilterModel(m_model, this))
{
    setModel(m_filter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves the focus on to the next pane instead of from cell to cell.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(qMax(18, fontMetrics().height() + 4));
    setUpColumns();
}

void MessageListView::setUpColumns()
{
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(16);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < kColumnCount; ++column) {
        // A hidden section keeps the width it is given for when it is shown.
        if (MessageListModel::columnWidth(column) > 0)
            header->resizeSection(column, MessageListModel::columnWidth(column));
        if (MessageListModel::isHiddenColumn(column))
            setColumnHidden(column, true);
        header->setSectionResizeMode(column,
                                     MessageListModel::isWidthLocked(column) ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    setItemDelegateForColumn(kColumnFolder, new FolderColumnDelegate(this));
    // Search results show where each message lies next to what it is, not beyond the list's right edge.
    header->moveSection(header->visualIndex(kColumnFolder), header->visualIndex(kColumnDateTime));
    header->setSectionsMovable(true);
    // Sorting: no column at first; the header flips the order on a second
    // click of the same column and starts ascending on another (the model's
    // initial sort order), then the model sorts.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, m_model, &MessageListModel::sort);
}

void MessageListView::appendRow(const ListRow& row)
{
    m_model->appendRow(row);
}

int MessageListView::appendRows(std::span<const ListRow> rows)
{
    return m_model->appendRows(rows);
}

void MessageListView::reapplySort()
{
    const QHeaderView* header = horizontalHeader();
    if (header->sortIndicatorSection() >= 0)
        model()->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void MessageListView::removeAllRows()
{
    m_model->removeAllRows();
    m_lastRow = QPersistentModelIndex();
}

void MessageListView::setFolderColumnShown(bool shown)
{
    setColumnHidden(kColumnFolder, !shown);
}

bool MessageListView::isFolderColumnShown() const
{
    return !isColumnHidden(kColumnFolder);
}

void MessageListView::setFilter(const QString& query, bool attachmentsOnly, const QDate& from, const QDate& to)
{
    const bool previewing = m_lastRow.isValid();
    m_filter->setFilter(query, attachmentsOnly, from, to);
    if (previewing && !m_lastRow.isValid()) {
        emit itemSelected(-1);
        return;
    }
    const int selected = getFirstSelectedRow();
    if (selected < 0)
        return;
    executeDelayedItemsLayout();  // the scroll range of the new rows
    scrollTo(model()->index(selected, currentIndex().isValid() ? currentIndex().column() : 0));
}

int MessageListView::numberOfRows() const
{
    return m_filter->rowCount();
}

int MessageListView::numberOfAllRows() const
{
    return m_model->rowCount();
}

std::pair<QDate, QDate> MessageListView::datedSpan() const
{
    const auto date = [](int day) { return day < 0 ? QDate() : QDate(day / 10000, day / 100 % 100, day % 100); };
    const auto [oldest, newest] = m_model->datedDays();
    return {date(oldest), date(newest)};
}

int MessageListView::getFirstSelectedRow() const
{
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

QString MessageListView::cellText(int row, int column) const
{
    return m_model->cellText(m_filter->mapToSource(m_filter->index(row, 0)).row(), column);
}

void MessageListView::chooseRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    selectRow(row);
    scrollTo(model()->index(row, 0));
    handOverSelection();
}

void MessageListView::chooseNextRow()
{
    const int selected = getFirstSelectedRow();
    chooseRow(selected < 0 ? 0 : qMin(selected + 1, numberOfRows() - 1));
}

void MessageListView::choosePreviousRow()
{
    const int selected = getFirstSelectedRow();
    chooseRow(selected < 0 ? numberOfRows() - 1 : qMax(selected - 1, 0));
}

void MessageListView::handOverSelection()
{
    const int row = getFirstSelectedRow();
    if (row < 0 || row != m_lastRow.row())
        emit itemSelected(row);
    m_lastRow = row >= 0 && row < numberOfRows() ? QPersistentModelIndex(m_filter->index(row, 0)) : QPersistentModelIndex();
}

// The selection is read after the view has handled the release, since a
// click inside a multiple selection narrows it only on release.
void MessageListView::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    // A held key repeats as press/release pairs on some platforms; only the real release counts.
    if (!event->isAutoRepeat())
        handOverSelection();
}

void MessageListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        handOverSelection();
}

// Only the left button selects: the list has no context menu, and a highlight
// moved by another button would disagree with the preview.
bool MessageListView::isSelectingButton(const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton || (event->button() == Qt::NoButton && event->buttons() == Qt::LeftButton);
}

void MessageListView::mousePressEvent(QMouseEvent* event)
{
    if (isSelectingButton(event))
        QTableView::mousePressEvent(event);
    else
        event->accept();
}

void MessageListView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton || isSelectingButton(event))
        QTableView::mouseMoveEvent(event);
}

void MessageListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isSelectingButton(event))
        QTableView::mouseDoubleClickEvent(event);
    else
        event->accept();
}

// With nothing selected the current row is only the view's starting point, not
// a row the user chose: the first Down or Page Down selects row one.
void MessageListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // n and p step through the messages as in many mail readers (instead of a search for the letter).
    if ((key == Qt::Key_N || key == Qt::Key_P) && event->modifiers() == Qt::NoModifier) {
        key == Qt::Key_N ? chooseNextRow() : choosePreviousRow();
        event->accept();
        return;
    }
    // Space reads on through the preview instead of toggling the row's selection.
    if (key == Qt::Key_Space && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        emit previewPageRequested(event->modifiers() == Qt::ShiftModifier);
        event->accept();
        return;
    }
    // Home and End (with Ctrl too) select the first and the last row, which the release then previews.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier);
    if ((key == Qt::Key_Home || key == Qt::Key_End) && modifiers == Qt::NoModifier) {
        if (numberOfRows() > 0) {
            const int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
            const QModelIndex target = model()->index(key == Qt::Key_Home ? 0 : numberOfRows() - 1, column);
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(target);
        }
        event->accept();
        return;
    }
    const bool startsAtTop = key == Qt::Key_Down || key == Qt::Key_PageDown;
    if (!startsAtTop || numberOfRows() == 0 || selectionModel()->hasSelection()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    selectionModel()->setCurrentIndex(model()->index(0, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToTop();
    event->accept();
}
