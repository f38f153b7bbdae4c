/*
 * Keeps row check boxes and the header's check box in step. A click on a row's box reaches the
 * table as a signal from the model, which leaves its own data alone; the table then flips the row,
 * recounts and updates the header. A click on the header goes the other way, from the header's new
 * state down to the rows. The remembered check decides what a header click does when just some
 * rows are checked. The mouse handlers add editing by a single click on a row that was already
 * current.
 */
#include "folders/ui/CheckableFolderTable.h"

#include "folders/ui/CheckBoxHeaderView.h"
#include "folders/ui/CheckBoxItemDelegate.h"
#include "folders/ui/FolderTableModel.h"

#include <QMouseEvent>

CheckableFolderTable::CheckableFolderTable(const QStringList& headings, QWidget* parent)
    : QTableView(parent),
      m_model(new FolderTableModel(headings, true, this)),
      m_header(new CheckBoxHeaderView(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    setItemDelegate(new CheckBoxItemDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_header->setStretchLastSection(false);
    connect(m_model, &FolderTableModel::rowCheckClicked, this, &CheckableFolderTable::rowCheckClicked);
    connect(m_header, &CheckBoxHeaderView::checkBoxClicked, this, &CheckableFolderTable::headerCheckClicked);
}

CheckableFolderTable::~CheckableFolderTable() = default;

void CheckableFolderTable::mousePressEvent(QMouseEvent* event)
{
    // Must be read before the base class handles the press, because that moves the current cell
    // and the selection to the clicked row.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const bool onCurrentRow = pressed.isValid() && currentIndex().isValid() && pressed.row() == currentIndex().row() &&
                              selectionModel()->isRowSelected(pressed.row(), QModelIndex());
    const bool plainClick = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    m_pressedOnCurrentRow =
        onCurrentRow && plainClick && (m_model->flags(pressed) & Qt::ItemIsEditable) ? pressed : QModelIndex();
    QTableView::mousePressEvent(event);
}

// The click edits at once, unlike Qt's own trigger, which waits out a double-click interval
// and needs the cell itself selected before.
void CheckableFolderTable::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // Press and release must hit the same cell, so a drag does not edit. An editor that is already
    // open, for instance after a double click, is left alone.
    if (m_pressedOnCurrentRow.isValid() && released == m_pressedOnCurrentRow && state() != EditingState)
        edit(released);
    m_pressedOnCurrentRow = QPersistentModelIndex();
}

int CheckableFolderTable::numberOfRows() const
{
    return m_model->numberOfRows();
}

int CheckableFolderTable::headerState() const
{
    return m_header->checkState();
}

void CheckableFolderTable::setHeaderState(int state)
{
    m_header->setCheckState(state);
}

void CheckableFolderTable::rowCheckClicked(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    const int newState = m_model->rowCheck(row) == 0 ? 1 : 0;
    m_model->setRowCheck(row, newState);
    recountChecks();
    // Comes after recountChecks, which stores the header's state in the same field. With 1 of 3
    // rows just checked the header shows 2, but 1 is remembered, so a header click then checks the
    // remaining rows.
    m_headerCheck = newState;
}

void CheckableFolderTable::recountChecks()
{
    const int rows = numberOfRows();
    m_knownRows = rows;
    int state = 0;
    if (rows > 0) {
        const int checked = m_model->checkedCount();
        // With 3 rows, 0 checked gives 0, 3 give 1, and 1 or 2 give 2. An empty table stays at 0.
        state = checked == 0 ? 0 : (checked == rows ? 1 : 2);
    }
    m_headerCheck = state;
    setHeaderState(state);
}

void CheckableFolderTable::headerCheckClicked()
{
    const int shown = headerState();
    int newState = 0;
    if (shown == 0)
        newState = 1;
    else if (shown == 2)
        newState = m_headerCheck != 0 ? 1 : 0;
    m_headerCheck = newState;
    setHeaderState(newState);
    setAllChecks(newState);
}

void CheckableFolderTable::setAllChecks(int state)
{
    m_knownRows = numberOfRows();
    m_model->setRowChecks(0, state);
}

void CheckableFolderTable::setColumnWidths(const std::vector<int>& widths)
{
    for (size_t column = 0; column < widths.size(); ++column) {
        const int logical = static_cast<int>(column);
        if (widths[column] <= 0) {
            setColumnHidden(logical, true);
        } else {
            // Brings back a column that an earlier call has hidden.
            setColumnHidden(logical, false);
            setColumnWidth(logical, widths[column]);
        }
    }
}
