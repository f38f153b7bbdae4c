/*
 * Keeps the rows in m_rows in order of arrival and shows them through m_order, which holds an
 * m_rows index for each display row. Reading a cell goes through RowAt and then Text, and sorting
 * rearranges m_order alone. AppendRow adds at the end of the display whatever the current sort, so
 * a caller that wants sorted rows must call sort again afterwards. Changes to the rows are framed
 * by the model's begin and end calls or layout signals, which attached views depend on.
 */
#include "ItemListModel.h"

#include "ListRowInfo.h"
#include "SCItemList.h"
#include "ViewIcons.h"

#include <algorithm>
#include <numeric>

namespace {

struct ColumnInfo {
    const char* name;
    // In pixels; 0 marks a hidden column, see IsHiddenColumn.
    int width;
    int headerImage;  // -1: the name shows
    bool widthLocked;
};

// Indexed by column number, so the entries must stay in the order of CSCItemList's columns. Names
// repeat and cannot serve as keys.
constexpr ColumnInfo kColumns[CSCItemList::ColumnCount] = {
    {"Importance", 20, 1, true}, {"Icon", 20, 0, true},   {"Attachment", 20, 2, true},
    {"From", 200, -1, false},    {"Subject", 200, -1, false}, {"Date/Time", 200, -1, false},
    {"To", 200, -1, false},      {"Icon", 0, -1, true},   {"Icon", 0, -1, true},
    {"Attachments", 0, -1, true}, {"File Name", 0, -1, true},
};

constexpr int kEnvelopeImage = 0;
constexpr int kClipImage = 5;

bool ValidColumn(int column)
{
    return column >= 0 && column < CSCItemList::ColumnCount;
}

}  // namespace

// Both images are fetched once here, since data() is asked for them again and again while
// painting.
CItemListModel::CItemListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_envelope(ListRowImage(kEnvelopeImage))
    , m_clip(ListRowImage(kClipImage))
{
}

// A valid parent means a cell, and cells of a table have no children.
int CItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int CItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CSCItemList::ColumnCount;
}

// Supplies both the shown text and the sort key. The static empty string gives columns without
// text something that outlives the call to refer to.
const QString& CItemListModel::Text(const Row& row, int column)
{
    static const QString none;
    switch (column) {
    case CSCItemList::From:
        return row.from;
    case CSCItemList::Subject:
        return row.subject;
    case CSCItemList::DateTime:
        return row.dateText;
    case CSCItemList::To:
        return row.to;
    case CSCItemList::Attachments:
        return row.attachments;
    case CSCItemList::FileName:
        return row.filePath;
    default:
        return none;
    }
}

// The pointer is good only until rows are added or removed, as either can move or free the
// vector's storage.
const CItemListModel::Row* CItemListModel::RowAt(int displayRow) const
{
    if (displayRow < 0 || displayRow >= static_cast<int>(m_order.size()))
        return nullptr;
    return &m_rows[m_order[displayRow]];
}

QVariant CItemListModel::data(const QModelIndex& index, int role) const
{
    const Row* row = index.isValid() ? RowAt(index.row()) : nullptr;
    if (!row)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const QString& text = Text(*row, column);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::DecorationRole:
        // The envelope stands on every row, the clip only where the hidden Attachments column has
        // text.
        if (column == CSCItemList::Icon)
            return m_envelope;
        if (column == CSCItemList::Attachment && !row->attachments.isEmpty())
            return m_clip;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !ValidColumn(section))
        return QVariant();
    const ColumnInfo& info = kColumns[section];
    switch (role) {
    case Qt::DisplayRole:
        // A header image takes the place of the name.
        return info.headerImage >= 0 ? QString() : QString::fromLatin1(info.name);
    case Qt::DecorationRole:
        return info.headerImage >= 0 ? QVariant(ListHeaderImage(info.headerImage)) : QVariant();
    // Names the columns whose header shows only an image.
    case Qt::ToolTipRole:
        return QString::fromLatin1(info.name);
    // The header view asks for this when a new section is clicked, so the first click sorts
    // upwards.
    case Qt::InitialSortOrderRole:
        return static_cast<int>(Qt::AscendingOrder);
    default:
        return QVariant();
    }
}

QString CItemListModel::ColumnName(int column)
{
    return ValidColumn(column) ? QString::fromLatin1(kColumns[column].name) : QString();
}

int CItemListModel::ColumnWidth(int column)
{
    return ValidColumn(column) ? kColumns[column].width : 0;
}

bool CItemListModel::IsWidthLocked(int column)
{
    return ValidColumn(column) && kColumns[column].widthLocked;
}

bool CItemListModel::IsHiddenColumn(int column)
{
    return ValidColumn(column) && kColumns[column].width == 0;
}

bool CItemListModel::AppendRow(const ST_EML_LIST_ROW_INFO& record)
{
    // Refused before beginInsertRows, so views are not told of a row that never comes.
    if (record.ShowsNothing())
        return false;
    // Both vectors have the same length, so this one number is the new display row and also the
    // new row's index in m_rows.
    const int position = static_cast<int>(m_order.size());
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(Row{QString::fromStdU16String(record.from), QString::fromStdU16String(record.subject),
                         QString::fromStdU16String(record.dateText), QString::fromStdU16String(record.to),
                         QString::fromStdU16String(record.attachments), QString::fromStdU16String(record.filePath)});
    m_order.push_back(position);
    endInsertRows();
    return true;
}

void CItemListModel::RemoveAllRows()
{
    beginResetModel();
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<Row>().swap(m_rows);
    std::vector<int>().swap(m_order);
    endResetModel();
}

// A row out of range and a column without text both give an empty string.
QString CItemListModel::CellText(int row, int column) const
{
    const Row* found = RowAt(row);
    return found ? Text(*found, column) : QString();
}

// Compares the shown texts, dates included. A column without text makes all rows equal and so
// brings back the order of arrival, in either direction.
void CItemListModel::sort(int column, Qt::SortOrder order)
{
    if (!ValidColumn(column))
        return;
    // Must come before the persistent indexes are read, because views and proxies may create more
    // of them in answer to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Persistent indexes (selection, current row) follow their rows.
    const QModelIndexList before = persistentIndexList();
    // Display rows are about to change, so each index is remembered by its place in m_rows, which
    // sorting leaves alone.
    std::vector<int> rowsBefore;
    rowsBefore.reserve(before.size());
    for (const QModelIndex& index : before)
        rowsBefore.push_back(m_order[index.row()]);

    // Keys folded once, so that each comparison is a plain code-unit compare.
    std::vector<QString> folded(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        folded[i] = Text(m_rows[i], column).toCaseFolded();
    // Takes m_rows indexes, not display rows. Texts that differ only in letter case are ordered by
    // their exact code units.
    const auto ascending = [&](int left, int right) {
        const int byFolded = folded[left].compare(folded[right]);
        return byFolded != 0 ? byFolded < 0 : Text(m_rows[left], column) < Text(m_rows[right], column);
    };
    // Starting from the order of arrival makes equal rows come out in that order; otherwise the
    // stable sort would carry over the previous sort's order.
    std::iota(m_order.begin(), m_order.end(), 0);
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // order of arrival there too.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), ascending);
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&](int left, int right) { return ascending(right, left); });

    // The inverse of m_order: if that is now 2, 0, 1, then displayRow is 1, 2, 0, and a selected
    // row stored at 1 in m_rows is shown at display row 2.
    std::vector<int> displayRow(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        displayRow[m_order[i]] = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(index(displayRow[rowsBefore[i]], before[i].column()));
    // The two lists are matched by position, so after must have one entry for each in before, in
    // the same order.
    changePersistentIndexList(before, after);

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
