/*
 * Holds the folder rows for a table view, with a value, an editable flag and a text colour for
 * each cell and a check state for each row. Changes go through methods that tell the view what to
 * redraw and keep a running count of checked rows, so that asking for the count needs no pass over
 * the rows. Row numbers and columns outside the table are tolerated: reads give a default and
 * writes do nothing. A click on a check box is passed on as a signal, and the receiver decides
 * what to set.
 */
#include "FolderGridModel.h"

#include "PlainToolTip.h"

#include <QColor>

CFolderGridModel::CFolderGridModel(const QStringList& headings, bool checkable, QObject* parent)
    : QAbstractTableModel(parent), m_headings(headings), m_checkable(checkable)
{
}

int CFolderGridModel::rowCount(const QModelIndex& parent) const
{
    // Cells of a table have no children, so a valid parent yields 0; otherwise a view could take
    // each cell for a nested table.
    return parent.isValid() ? 0 : RowCount();
}

int CFolderGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

bool CFolderGridModel::IsValid(int row, int column) const
{
    return row >= 0 && row < RowCount() && column >= 0 && column < m_headings.size();
}

QVariant CFolderGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (!IsValid(row, column))
        return QVariant();
    const RowData& rowData = m_rows[row];
    // Answered before the cell is looked at, because the check belongs to the row and is merely
    // shown in column 0.
    if (m_checkable && column == 0 && role == Qt::CheckStateRole)
        return rowData.check == 1 ? Qt::Checked : Qt::Unchecked;
    if (static_cast<size_t>(column) >= rowData.cells.size())
        return QVariant();
    const Cell& cell = rowData.cells[column];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.value;
    case Qt::TextAlignmentRole:
        // Counts line up on the right.
        return cell.value.typeId() == QMetaType::Int ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return column == 0 ? QVariant(PlainToolTip(cell.value.toString())) : QVariant();
    case Qt::ForegroundRole:
        // Black is the text colour of light looks: the look's own text colour
        // keeps it readable in dark ones. Red marks a row OK refused.
        return cell.textColour == kRed ? QVariant(QColor(255, 0, 0)) : QVariant();
    case kTextColourRole:
        // Gives the stored colour number itself, whereas the foreground role answers for red
        // alone.
        return cell.textColour;
    default:
        return QVariant();
    }
}

bool CFolderGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    const int column = index.column();
    if (!IsValid(row, column))
        return false;
    if (role == Qt::CheckStateRole) {
        if (!m_checkable || column != 0)
            return false;
        // The stored check is not changed here. The receiver of the signal has to call
        // SetRowCheck, so true means that the click was taken, not that the box has flipped.
        emit rowCheckClicked(row);
        return true;
    }
    if (role != Qt::EditRole || !IsCellEditable(row, column))
        return false;
    // Turns whatever was entered into text, so an edited int cell would lose its right alignment.
    SetCellText(row, column, value.toString());
    return true;
}

Qt::ItemFlags CFolderGridModel::flags(const QModelIndex& index) const
{
    if (!IsValid(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    if (IsCellEditable(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CFolderGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size())
        return m_headings[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CFolderGridModel::AppendRow(Row cells)
{
    std::vector<Row> rows;
    rows.push_back(std::move(cells));
    AppendRows(std::move(rows));
}

void CFolderGridModel::AppendRows(std::vector<Row> rows)
{
    // An empty batch would announce a range that ends before it starts, such as 3 to 2 for a table
    // of 3 rows. Two new rows there give 3 to 4.
    if (rows.empty())
        return;
    const int first = RowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + rows.size());
    for (Row& cells : rows) {
        // Makes the row as wide as the headings, padding with empty cells or dropping extra ones.
        // The accessors rely on this: they check a column against the headings and then index the
        // cells directly.
        cells.resize(m_headings.size());
        // New rows start unchecked, so the checked count stays right without an update.
        m_rows.push_back({std::move(cells), 0});
    }
    endInsertRows();
}

// One pass that keeps the remaining rows in order; a reset is cheaper for the
// view than many separate removals.
void CFolderGridModel::RemoveRows(const std::vector<bool>& remove)
{
    beginResetModel();
    size_t kept = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Rows beyond the end of the vector are kept: for A, B, C, D and the flags false, true,
        // the result is A, C, D.
        if (row < remove.size() && remove[row]) {
            m_checkedCount -= m_rows[row].check == 1 ? 1 : 0;
            continue;
        }
        // Until a row has been dropped both positions are equal, and moving a row onto itself
        // could empty its cells.
        if (kept != row)
            m_rows[kept] = std::move(m_rows[row]);
        ++kept;
    }
    m_rows.resize(kept);
    endResetModel();
}

void CFolderGridModel::RemoveAllRows()
{
    beginResetModel();
    m_rows.clear();
    m_checkedCount = 0;
    endResetModel();
}

QVariant CFolderGridModel::CellValue(int row, int column) const
{
    return IsValid(row, column) ? m_rows[row].cells[column].value : QVariant();
}

QString CFolderGridModel::CellText(int row, int column) const
{
    return CellValue(row, column).toString();
}

void CFolderGridModel::SetCell(int row, int column, const QVariant& value, bool editable)
{
    if (!IsValid(row, column))
        return;
    Cell& cell = m_rows[row].cells[column];
    // Replaces value and editable flag but keeps the text colour, so a red cell stays red until
    // SetTextColour is called.
    cell.value = value;
    cell.editable = editable;
    NotifyRowChanged(row, column, column);
}

void CFolderGridModel::SetCellText(int row, int column, const QString& text)
{
    if (!IsValid(row, column))
        return;
    m_rows[row].cells[column].value = text;
    NotifyRowChanged(row, column, column);
}

bool CFolderGridModel::IsCellEditable(int row, int column) const
{
    return IsValid(row, column) && m_rows[row].cells[column].editable;
}

int CFolderGridModel::TextColour(int row, int column) const
{
    return IsValid(row, column) ? m_rows[row].cells[column].textColour : kDefaultColour;
}

void CFolderGridModel::SetTextColour(int row, int column, int colour)
{
    if (!IsValid(row, column) || m_rows[row].cells[column].textColour == colour)
        return;
    m_rows[row].cells[column].textColour = colour;
    NotifyRowChanged(row, column, column);
}

int CFolderGridModel::RowCheck(int row) const
{
    // A row outside the table reads as unchecked.
    return row >= 0 && row < RowCount() ? m_rows[row].check : 0;
}

void CFolderGridModel::SetRowCheck(int row, int state)
{
    if (row < 0 || row >= RowCount() || m_rows[row].check == state)
        return;
    // Adds the difference between new and old: 0 to 1 gives +1, 1 to 0 gives -1. Only state 1
    // counts as checked.
    m_checkedCount += (state == 1 ? 1 : 0) - (m_rows[row].check == 1 ? 1 : 0);
    m_rows[row].check = state;
    NotifyRowChanged(row, 0, 0);
}

void CFolderGridModel::SetRowChecks(int firstRow, int state)
{
    // A negative start means the whole table. A start past the end, as in an empty table, returns
    // before an invalid range could be signalled.
    firstRow = std::max(firstRow, 0);
    if (firstRow >= RowCount())
        return;
    for (int row = firstRow; row < RowCount(); ++row) {
        m_checkedCount += (state == 1 ? 1 : 0) - (m_rows[row].check == 1 ? 1 : 0);
        m_rows[row].check = state;
    }
    // One signal covers the whole range, so a header click on a long list does not notify the view
    // row by row.
    emit dataChanged(index(firstRow, 0), index(RowCount() - 1, 0), {Qt::CheckStateRole});
}

void CFolderGridModel::NotifyRowChanged(int row, int firstColumn, int lastColumn)
{
    // Without a list of roles the view takes everything about these cells as changed.
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}
