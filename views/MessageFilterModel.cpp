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
    : QAbstractProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
    connect(source, &QAbstractItemModel::rowsInserted, this, &MessageFilterModel::addSourceRows);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &MessageFilterModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        forgetRows();
        rebuildShownRows();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        rememberSourceOrder();
        beginLayoutChange();
    });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        followSourceOrder();
        endLayoutChange();
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (!m_shownRows.empty())
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
            });
}

void MessageFilterModel::addRow(const ListRow& row)
{
    if (row.showsNothing())
        return;  // the list model refuses such a row
    Entry added{{}, dayNumber(row), !row.attachments.empty()};
    FoldedRow::foldInto(row, m_foldedTexts, added.folded);
    m_entries.push_back(added);
}

// The list model adds rows at the end of its display order, in the order addRow saw them.
void MessageFilterModel::addSourceRows(const QModelIndex&, int first, int last)
{
    std::vector<int> shown;
    for (int row = first; row <= last; ++row) {
        m_entryOfRow.push_back(row < static_cast<int>(m_entries.size()) ? row : static_cast<int>(m_entries.size()) - 1);
        m_shownRowOf.push_back(-1);
        if (accepts(row))
            shown.push_back(row);
    }
    if (shown.empty())
        return;
    const int position = static_cast<int>(m_shownRows.size());
    beginInsertRows(QModelIndex(), position, position + static_cast<int>(shown.size()) - 1);
    for (const int row : shown) {
        m_shownRowOf[row] = static_cast<int>(m_shownRows.size());
        m_shownRows.push_back(row);
    }
    endInsertRows();
}

void MessageFilterModel::forgetRows()
{
    std::vector<Entry>().swap(m_entries);
    std::string().swap(m_foldedTexts);
    std::vector<int>().swap(m_entryOfRow);
    m_entryOfPath.clear();
}

// Before the list model sorts: which entry each file path has (the paths share the list's texts).
void MessageFilterModel::rememberSourceOrder()
{
    m_entryOfPath.clear();
    m_entryOfPath.reserve(static_cast<qsizetype>(m_entryOfRow.size()));
    for (int row = 0; row < static_cast<int>(m_entryOfRow.size()); ++row)
        m_entryOfPath.insert(m_source->cellText(row, MessageListView::kColumnFileName), m_entryOfRow[row]);
}

// After it sorted: its display rows are found again by their file paths.
void MessageFilterModel::followSourceOrder()
{
    const int rows = std::min(m_source->rowCount(), static_cast<int>(m_entryOfRow.size()));
    for (int row = 0; row < rows; ++row)
        m_entryOfRow[row] = m_entryOfPath.value(m_source->cellText(row, MessageListView::kColumnFileName), row);
    QHash<QString, int>().swap(m_entryOfPath);
}

void MessageFilterModel::beginLayoutChange()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_persistentBefore = persistentIndexList();
    m_persistentSource.clear();
    m_persistentSource.reserve(m_persistentBefore.size());
    for (const QModelIndex& proxyIndex : m_persistentBefore)
        m_persistentSource.emplace_back(mapToSource(proxyIndex));
}

void MessageFilterModel::endLayoutChange()
{
    rebuildShownRows();
    QModelIndexList after;
    after.reserve(m_persistentBefore.size());
    for (const QPersistentModelIndex& sourceIndex : m_persistentSource)
        after.push_back(mapFromSource(sourceIndex));
    changePersistentIndexList(m_persistentBefore, after);
    m_persistentBefore.clear();
    m_persistentSource.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MessageFilterModel::rebuildShownRows()
{
    const int rows = static_cast<int>(m_entryOfRow.size());
    m_shownRows.clear();
    m_shownRowOf.assign(rows, -1);
    for (int row = 0; row < rows; ++row) {
        if (accepts(row)) {
            m_shownRowOf[row] = static_cast<int>(m_shownRows.size());
            m_shownRows.push_back(row);
        }
    }
}

void MessageFilterModel::refilter()
{
    beginLayoutChange();
    endLayoutChange();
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

bool MessageFilterModel::isFiltering() const
{
    return !m_query.isEmpty() || m_attachmentsOnly || m_fromDay >= 0 || m_toDay >= 0;
}

int MessageFilterModel::sourceRowCount() const
{
    return m_source->rowCount();
}

bool MessageFilterModel::accepts(int sourceRow) const
{
    const Entry& entry = m_entries[m_entryOfRow[sourceRow]];
    if (m_attachmentsOnly && !entry.hasAttachments)
        return false;
    if ((m_fromDay >= 0 || m_toDay >= 0) && entry.day < 0)
        return false;
    if ((m_fromDay >= 0 && entry.day < m_fromDay) || (m_toDay >= 0 && entry.day > m_toDay))
        return false;
    return m_query.matches(m_foldedTexts, entry.folded);
}

QModelIndex MessageFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex MessageFilterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int MessageFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shownRows.size());
}

int MessageFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

QModelIndex MessageFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount())
        return QModelIndex();
    return m_source->index(m_shownRows[proxyIndex.row()], proxyIndex.column());
}

QModelIndex MessageFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= static_cast<int>(m_shownRowOf.size()))
        return QModelIndex();
    const int shown = m_shownRowOf[sourceIndex.row()];
    return shown < 0 ? QModelIndex() : index(shown, sourceIndex.column());
}

void MessageFilterModel::sort(int column, Qt::SortOrder order)
{
    m_source->sort(column, order);
}
