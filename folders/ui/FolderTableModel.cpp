/*
 * Holds the rows of a folder table for Qt views and keeps a running count of the checked ones.
 * Views read through data() and flags() and write through setData(), while other code uses the row
 * and cell methods, which tolerate positions out of range. appendRows gives each row as many cells
 * as there are headings, and the cell methods index on that basis. m_checkedCount is adjusted
 * along with every change of a check state.
 */
#include "folders/ui/FolderTableModel.h"

#include "uibase/PlainToolTip.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

FolderTableModel::FolderTableModel(const QStringList& headings, bool checkable, QObject* parent)
    : QAbstractTableModel(parent), m_headings(headings), m_checkable(checkable)
{
}

int FolderTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent has to report none.
    return parent.isValid() ? 0 : numberOfRows();
}

int FolderTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

bool FolderTableModel::isValid(int row, int column) const
{
    return row >= 0 && row < numberOfRows() && column >= 0 && column < m_headings.size();
}

QVariant FolderTableModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (!isValid(row, column))
        return QVariant();
    const RowData& rowData = m_rows[row];
    if (m_checkable && column == 0 && role == Qt::CheckStateRole)
        return rowData.check == 1 ? Qt::Checked : Qt::Unchecked;
    if (static_cast<size_t>(column) >= rowData.cells.size())
        return QVariant();
    const Cell& cell = rowData.cells[column];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.value;
    // Only an int value is aligned right, so a number must be stored as int and not as text.
    case Qt::TextAlignmentRole:
        // Counts line up on the right.
        return cell.value.typeId() == QMetaType::Int ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return column == 0 ? QVariant(plainToolTip(cell.value.toString())) : QVariant();
    case Qt::ForegroundRole:
        // Black is the text colour of light looks: the look's own text colour
        // keeps it readable in dark ones. Red marks a row OK refused.
        if (cell.textColour == kGreyed)
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return cell.textColour == kRed ? QVariant(QColor(255, 0, 0)) : QVariant();
    case kTextColourRole:
        return cell.textColour;
    default:
        return QVariant();
    }
}

bool FolderTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    const int column = index.column();
    if (!isValid(row, column))
        return false;
    if (role == Qt::CheckStateRole) {
        if (!m_checkable || column != 0)
            return false;
        // A click in the view changes nothing by itself: the box keeps its mark until setRowCheck
        // or setRowChecks is called.
        emit rowCheckClicked(row);
        return true;
    }
    if (role != Qt::EditRole || !isCellEditable(row, column))
        return false;
    setCellText(row, column, value.toString());
    return true;
}

Qt::ItemFlags FolderTableModel::flags(const QModelIndex& index) const
{
    if (!isValid(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    if (isCellEditable(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant FolderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size())
        return m_headings[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void FolderTableModel::appendRow(Row cells)
{
    std::vector<Row> rows;
    rows.push_back(std::move(cells));
    appendRows(std::move(rows));
}

void FolderTableModel::appendRows(std::vector<Row> rows)
{
    // beginInsertRows takes an inclusive last row, so an empty batch would give a last row before
    // the first. With 5 rows present and 3 added, the range is 5 to 7.
    if (rows.empty())
        return;
    const int first = numberOfRows();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + rows.size());
    for (Row& cells : rows) {
        // Pads a short row with empty cells and cuts a long one, which keeps cells[column] in
        // range for every valid column.
        cells.resize(m_headings.size());
        m_rows.push_back({std::move(cells), 0});
    }
    endInsertRows();
}

// One pass that keeps the remaining rows in order; a reset is cheaper for the
// view than many separate removals.
void FolderTableModel::removeRows(const std::vector<bool>& remove)
{
    // A reset makes attached views drop their selection and current row, so read those beforehand.
    beginResetModel();
    size_t kept = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Rows beyond the end of remove are kept. For four rows and {false, true, false, true},
        // row 2 moves to place 1 and kept ends at 2.
        if (row < remove.size() && remove[row]) {
            m_checkedCount -= m_rows[row].check == 1 ? 1 : 0;
            continue;
        }
        // Skips moving a row onto itself, which could empty its cells.
        if (kept != row)
            m_rows[kept] = std::move(m_rows[row]);
        ++kept;
    }
    m_rows.resize(kept);
    endResetModel();
}

void FolderTableModel::removeAllRows()
{
    beginResetModel();
    m_rows.clear();
    m_checkedCount = 0;
    endResetModel();
}

QVariant FolderTableModel::cellValue(int row, int column) const
{
    return isValid(row, column) ? m_rows[row].cells[column].value : QVariant();
}

QString FolderTableModel::cellText(int row, int column) const
{
    return cellValue(row, column).toString();
}

void FolderTableModel::setCell(int row, int column, const QVariant& value, bool editable)
{
    if (!isValid(row, column))
        return;
    Cell& cell = m_rows[row].cells[column];
    // Unlike setCellText this also sets the editable mark; both leave the text colour alone.
    cell.value = value;
    cell.editable = editable;
    notifyRowChanged(row, column, column);
}

void FolderTableModel::setCellText(int row, int column, const QString& text)
{
    if (!isValid(row, column))
        return;
    m_rows[row].cells[column].value = text;
    notifyRowChanged(row, column, column);
}

bool FolderTableModel::isCellEditable(int row, int column) const
{
    return isValid(row, column) && m_rows[row].cells[column].editable;
}

int FolderTableModel::textColour(int row, int column) const
{
    return isValid(row, column) ? m_rows[row].cells[column].textColour : kDefaultColour;
}

void FolderTableModel::setTextColour(int row, int column, int colour)
{
    // No signal goes out for an unchanged colour, so resetting a whole table costs few repaints.
    if (!isValid(row, column) || m_rows[row].cells[column].textColour == colour)
        return;
    m_rows[row].cells[column].textColour = colour;
    notifyRowChanged(row, column, column);
}

int FolderTableModel::rowCheck(int row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows[row].check : 0;
}

void FolderTableModel::setRowCheck(int row, int state)
{
    if (row < 0 || row >= numberOfRows() || m_rows[row].check == state)
        return;
    // State 1 alone counts as checked: going from 1 to 0 adds -1, from 0 to 1 adds 1, and from 0
    // to 2 adds 0.
    m_checkedCount += (state == 1 ? 1 : 0) - (m_rows[row].check == 1 ? 1 : 0);
    m_rows[row].check = state;
    notifyRowChanged(row, 0, 0);
}

void FolderTableModel::setRowChecks(int firstRow, int state)
{
    firstRow = std::max(firstRow, 0);
    // This also catches an empty table, so the last row named in the signal below exists.
    if (firstRow >= numberOfRows())
        return;
    for (int row = firstRow; row < numberOfRows(); ++row) {
        // A greyed row gets 0 when the others are checked, even if it was checked before.
        const int rowState = state == 1 && textColour(row, 0) == kGreyed ? 0 : state;
        m_checkedCount += (rowState == 1 ? 1 : 0) - (m_rows[row].check == 1 ? 1 : 0);
        m_rows[row].check = rowState;
    }
    // One signal covers the whole block, instead of one for each row as setRowCheck would send.
    emit dataChanged(index(firstRow, 0), index(numberOfRows() - 1, 0), {Qt::CheckStateRole});
}

void FolderTableModel::notifyRowChanged(int row, int firstColumn, int lastColumn)
{
    // Without a role list, dataChanged tells views that any role may have changed. The callers
    // have checked the range.
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}
