/*
 * Filters a list model's rows by query, attachments and day range, and hands the survivors on as a
 * flat table. The source's signals drive it: new rows are tested and appended, while resets and
 * layout changes rebuild m_shownRows and m_shownRowOf, which map in opposite directions and are
 * filled only while m_filtering is set. Changing a criterion runs the same layout change without
 * the source, so held indexes follow their messages. Folded texts are numbered by order of
 * addition, not by display row, so they stay valid when the source sorts.
 */
#include "views/MessageFilterModel.h"

#include "mailread/LocalDateTime.h"
#include "views/MessageListModel.h"
#include "views/MessageListView.h"

#include <QTimer>

#include <algorithm>

namespace {

// The day of a chosen date as the list gives its rows' days; -1 for none.
int dayNumber(const QDate& date)
{
    return date.isValid() ? LocalDateTime{date.year(), date.month(), date.day()}.dayNumber() : -1;
}

}  // namespace

MessageFilterModel::MessageFilterModel(MessageListModel* source, QObject* parent)
    : QAbstractProxyModel(parent)
    , m_source(source)
    , m_foldAheadTimer(new QTimer(this))
{
    setSourceModel(source);
    m_foldAheadTimer->setSingleShot(true);
    connect(m_foldAheadTimer, &QTimer::timeout, this, &MessageFilterModel::foldNextSlice);
    // Without a filter the rows show as they come, announced as the list model announces them.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int last) {
        // Tests the stored flag, which changes only in rebuildShownRows(), so that this begin and
        // the matching end in addSourceRows() agree.
        if (!m_filtering)
            beginInsertRows(QModelIndex(), first, last);
    });
    connect(source, &QAbstractItemModel::rowsInserted, this, &MessageFilterModel::addSourceRows);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &MessageFilterModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        // Must come before the rebuild: folding continues from m_folded.size(), so leftover
        // entries would be matched against the new rows.
        forgetRows();
        rebuildShownRows();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &MessageFilterModel::beginLayoutChange);
    connect(source, &QAbstractItemModel::layoutChanged, this, &MessageFilterModel::endLayoutChange);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // A source range need not be one unbroken range here, so the change is announced
                // for all shown rows. With none shown there is no valid index to send.
                if (rowCount() > 0)
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
            });
}

// The list model adds rows at the end of its display order.
void MessageFilterModel::addSourceRows(const QModelIndex&, int first, int last)
{
    if (!m_filtering) {
        endInsertRows();
        return;
    }
    // Comes before accepts(), which reads the folded entry of each new row.
    foldNewRows();
    std::vector<int> shown;
    for (int row = first; row <= last; ++row) {
        // Rejected rows get an entry too, so that the vector stays indexable by source row.
        m_shownRowOf.push_back(-1);
        if (accepts(row))
            shown.push_back(row);
    }
    // An insertion range cannot be empty, so nothing is announced when no new row passes.
    if (shown.empty())
        return;
    const int position = static_cast<int>(m_shownRows.size());
    // With 5 rows shown and source rows 10 and 12 passing out of 10 to 12, this announces 5 to 6;
    // m_shownRowOf then holds 5, -1 and 6 for the three.
    beginInsertRows(QModelIndex(), position, position + static_cast<int>(shown.size()) - 1);
    for (const int row : shown) {
        m_shownRowOf[row] = static_cast<int>(m_shownRows.size());
        m_shownRows.push_back(row);
    }
    endInsertRows();
}

// Folds the rows the list model added since the last call, when a query needs them.
void MessageFilterModel::foldNewRows()
{
    if (!m_query.isEmpty())
        foldRowsUpTo(m_source->rowCount());
}

void MessageFilterModel::foldRowsUpTo(int rows)
{
    // Resumes where the last call ended, so no row is folded twice and entry n belongs to the nth
    // row added.
    for (int index = static_cast<int>(m_folded.size()); index < rows; ++index) {
        FoldedRow::ColumnStarts starts{};
        m_source->foldInto(index, m_foldedTexts, starts);
        m_folded.push_back(starts);
    }
}

void MessageFilterModel::foldAhead()
{
    // The timer has one shot, and starting it again replaces a pending one, so repeated calls do
    // not pile up slices.
    if (static_cast<int>(m_folded.size()) < m_source->rowCount())
        m_foldAheadTimer->start(0);
}

void MessageFilterModel::foldNextSlice()
{
    constexpr int kRowsPerSlice = 2000;  // a few milliseconds, so typing stays smooth
    // 4500 unfolded rows take three slices, ending at 2000, 4000 and 4500; after that foldAhead()
    // leaves the timer idle.
    foldRowsUpTo(std::min(m_source->rowCount(), static_cast<int>(m_folded.size()) + kRowsPerSlice));
    foldAhead();
}

void MessageFilterModel::forgetRows()
{
    m_foldAheadTimer->stop();
    // Swapping with an empty temporary gives the memory back, which clear() would not promise.
    std::vector<FoldedRow::ColumnStarts>().swap(m_folded);
    std::string().swap(m_foldedTexts);
}

void MessageFilterModel::beginLayoutChange()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, because a view may create persistent indexes in answer to it.
    m_persistentBefore = persistentIndexList();
    m_persistentSource.clear();
    m_persistentSource.reserve(m_persistentBefore.size());
    // Mapped while the old row maps still stand. The results are persistent indexes of the source,
    // so they move along when the source sorts before endLayoutChange() runs.
    for (const QModelIndex& proxyIndex : m_persistentBefore)
        m_persistentSource.emplace_back(mapToSource(proxyIndex));
}

void MessageFilterModel::endLayoutChange()
{
    rebuildShownRows();
    QModelIndexList after;
    after.reserve(m_persistentBefore.size());
    // A row that no longer passes maps to an invalid index, which drops it from the selection.
    for (const QPersistentModelIndex& sourceIndex : m_persistentSource)
        after.push_back(mapFromSource(sourceIndex));
    changePersistentIndexList(m_persistentBefore, after);
    m_persistentBefore.clear();
    m_persistentSource.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MessageFilterModel::rebuildShownRows()
{
    // From here on, every mapping method answers by the new state.
    m_filtering = isFiltering();
    if (!m_filtering) {
        std::vector<int>().swap(m_shownRows);
        std::vector<int>().swap(m_shownRowOf);
        return;
    }
    m_shownRows.clear();
    foldNewRows();
    const int rows = m_source->rowCount();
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
    // The source does not move between the two calls; only the set of shown rows changes.
    beginLayoutChange();
    endLayoutChange();
}

void MessageFilterModel::setFilter(const QString& query, bool attachmentsOnly, const QDate& from, const QDate& to)
{
    m_query = MessageQuery::parse(query.toStdU16String());
    m_attachmentsOnly = attachmentsOnly;
    m_fromDay = dayNumber(from);
    m_toDay = dayNumber(to);
    refilter();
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
    const int index = m_source->additionIndex(sourceRow);
    // The cheap tests come first, so the text match runs only for rows that pass them.
    if (m_attachmentsOnly && !m_source->hasAttachments(index))
        return false;
    if (m_fromDay >= 0 || m_toDay >= 0) {
        const int day = m_source->dayNumber(index);
        // A row without a known day fails as soon as either end is set. With m_fromDay 100 and no
        // end day, 100 passes while 99 and -1 fail.
        if (day < 0 || (m_fromDay >= 0 && day < m_fromDay) || (m_toDay >= 0 && day > m_toDay))
            return false;
    }
    // The empty query is tested first because m_folded may have no entry for this row then.
    return m_query.isEmpty() || m_query.matches(m_foldedTexts, m_folded[index]);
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
    if (parent.isValid())
        return 0;
    return m_filtering ? static_cast<int>(m_shownRows.size()) : m_source->rowCount();
}

int MessageFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

QModelIndex MessageFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount())
        return QModelIndex();
    return m_source->index(m_filtering ? m_shownRows[proxyIndex.row()] : proxyIndex.row(), proxyIndex.column());
}

QModelIndex MessageFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    if (!m_filtering)
        return index(sourceIndex.row(), sourceIndex.column());
    // The source can hold rows that addSourceRows() has not entered yet; they count as not shown.
    if (sourceIndex.row() >= static_cast<int>(m_shownRowOf.size()))
        return QModelIndex();
    const int shown = m_shownRowOf[sourceIndex.row()];
    return shown < 0 ? QModelIndex() : index(shown, sourceIndex.column());
}

void MessageFilterModel::sort(int column, Qt::SortOrder order)
{
    // The source's layout signals come back through beginLayoutChange() and endLayoutChange(),
    // which bring the shown rows into the new order.
    m_source->sort(column, order);
}
