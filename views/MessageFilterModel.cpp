#include "views/MessageFilterModel.h"

#include "views/MessageListModel.h"
#include "views/MessageListView.h"

namespace {

// Days as yyyymmdd, so that a range check compares two integers; -1 for none.
int dayNumber(const QDate& date)
{
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : -1;
}

int dayNumber(const ListRow& row)
{
    return row.dateKnown && row.date.valid ? row.date.year * 10000 + row.date.month * 100 + row.date.day : -1;
}

}  // namespace

MessageFilterModel::MessageFilterModel(MessageListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    // Connected before the proxy's own handlers, so the rows are mapped again
    // before it filters them anew.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &MessageFilterModel::forgetRows);
    connect(source, &QAbstractItemModel::layoutChanged, this, &MessageFilterModel::followSourceOrder);
    setSourceModel(source);
}

void MessageFilterModel::addRow(const ListRow& row)
{
    if (row.showsNothing())
        return;  // the list model refuses such a row
    const int entry = static_cast<int>(m_entries.size());
    m_entries.push_back(Entry{FoldedRow(row), dayNumber(row), !row.attachments.empty()});
    m_entryOfRow.push_back(entry);  // the list model appends at the end of its display order
    m_entryOfPath.insert(QString::fromStdU16String(row.filePath), entry);
}

void MessageFilterModel::forgetRows()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_entryOfRow.clear();
    m_entryOfRow.shrink_to_fit();
    m_entryOfPath.clear();
}

// After the list model sorted: its display rows are found again by their file paths.
void MessageFilterModel::followSourceOrder()
{
    const int rows = m_source->rowCount();
    for (int row = 0; row < rows && row < static_cast<int>(m_entryOfRow.size()); ++row)
        m_entryOfRow[row] = m_entryOfPath.value(m_source->cellText(row, MessageListView::kColumnFileName), row);
}

void MessageFilterModel::setQuery(const QString& text)
{
    m_query = MessageQuery::parse(text.toStdU16String());
    refilter();
}

void MessageFilterModel::setAttachmentsOnly(bool only)
{
    m_attachmentsOnly = only;
    refilter();
}

void MessageFilterModel::setDateRange(const QDate& from, const QDate& to)
{
    m_fromDay = dayNumber(from);
    m_toDay = dayNumber(to);
    refilter();
}

void MessageFilterModel::refilter()
{
    invalidateRowsFilter();
}

bool MessageFilterModel::isFiltering() const
{
    return !m_query.isEmpty() || m_attachmentsOnly || m_fromDay >= 0 || m_toDay >= 0;
}

int MessageFilterModel::sourceRowCount() const
{
    return m_source->rowCount();
}

void MessageFilterModel::sort(int column, Qt::SortOrder order)
{
    m_source->sort(column, order);
}

bool MessageFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (sourceRow < 0 || sourceRow >= static_cast<int>(m_entryOfRow.size()))
        return true;
    const Entry& entry = m_entries[m_entryOfRow[sourceRow]];
    if (m_attachmentsOnly && !entry.hasAttachments)
        return false;
    if ((m_fromDay >= 0 || m_toDay >= 0) && entry.day < 0)
        return false;
    if ((m_fromDay >= 0 && entry.day < m_fromDay) || (m_toDay >= 0 && entry.day > m_toDay))
        return false;
    return m_query.matches(entry.folded);
}
