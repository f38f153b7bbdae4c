#include "SCItemList.h"

#include "ItemListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

CSCItemList::CSCItemList(QWidget* parent)
    : QTableView(parent)
    , m_model(new CItemListModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(qMax(18, fontMetrics().height() + 4));
    SetUpColumns();
}

void CSCItemList::SetUpColumns()
{
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(16);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < ColumnCount; ++column) {
        if (CItemListModel::IsHiddenColumn(column))
            setColumnHidden(column, true);
        else
            header->resizeSection(column, CItemListModel::ColumnWidth(column));
        header->setSectionResizeMode(column,
                                     CItemListModel::IsWidthLocked(column) ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    header->setSectionsMovable(true);
    // Sorting: no column at first; the header flips the order on a second
    // click of the same column and starts ascending on another (the model's
    // initial sort order), then the model sorts.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, m_model, &CItemListModel::sort);
}

void CSCItemList::AppendRow(const ST_EML_LIST_ROW_INFO& row)
{
    m_model->AppendRow(row);
}

void CSCItemList::RemoveAllRows()
{
    m_model->RemoveAllRows();
    m_pLastRow = QPersistentModelIndex();
}

int CSCItemList::RowCount() const
{
    return m_model->rowCount();
}

int CSCItemList::GetFirstSelectedRow() const
{
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

QString CSCItemList::CellText(int row, int column) const
{
    return m_model->CellText(row, column);
}

void CSCItemList::HandOverSelection()
{
    const int row = GetFirstSelectedRow();
    if (row < 0 || row != m_pLastRow.row())
        emit itemSelected(row);
    m_pLastRow = row >= 0 && row < RowCount() ? QPersistentModelIndex(m_model->index(row, 0)) : QPersistentModelIndex();
}

// The selection is read after the view has handled the release, since a
// click inside a multiple selection narrows it only on release.
void CSCItemList::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    // A held key repeats as press/release pairs on some platforms; only the real release counts.
    if (!event->isAutoRepeat())
        HandOverSelection();
}

void CSCItemList::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        HandOverSelection();
}
