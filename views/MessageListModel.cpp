/*
 * Stores the item list's rows compactly and serves them as a table. Rows stay in order of addition
 * in m_rows, and m_order maps display rows to them, so sorting only permutes integers. On arrival
 * a record's From, Subject and folder become numbers of shared texts, and its other texts one run
 * of bytes cut by end offsets; text() turns them back into strings when a cell is asked for. The
 * date becomes one integer key that serves sorting, day numbers and usually the date text itself.
 * Methods must not mix up the two numberings: some take the order of addition, others a display
 * row.
 */
#include "views/MessageListModel.h"

#include "base/NativePath.h"
#include "folders/ListRow.h"
#include "folders/MessageFiles.h"
#include "mailread/MessageDates.h"
#include "views/MessageListView.h"
#include "views/ViewIcons.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// The fixed properties of one column. A width of 0 also makes it hidden, as isHiddenColumn()
// tests.
struct ColumnInfo {
    const char* name;
    int width;
    int headerImage;  // -1: the name shows
    bool widthLocked;
};

// Indexed by column number, so the entries must stand in the order of the view's column constants.
// Too few entries would still compile, with the rest zero-filled and their names null.
constexpr ColumnInfo kColumns[MessageListView::kColumnCount] = {
    {"Importance", 20, 1, true}, {"Icon", 20, 0, true},   {"Attachment", 20, 2, true},
    {"From", 200, -1, false},    {"Subject", 200, -1, false}, {"Date/Time", 200, -1, false},
    {"To", 200, -1, false},      {"Icon", 0, -1, true},   {"Icon", 0, -1, true},
    {"Attachments", 0, -1, true}, {"File Name", 0, -1, true}, {"Folder", 200, -1, false},
};

constexpr int kEnvelopeImage = 0;
constexpr int kClipImage = 5;

// Guards each lookup in kColumns, so that an out-of-range column gets an empty or zero answer.
bool validColumn(int column)
{
    return column >= 0 && column < MessageListView::kColumnCount;
}

}  // namespace

MessageListModel::MessageListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_envelope(listRowImage(kEnvelopeImage))
    , m_clip(listRowImage(kClipImage))
{
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int MessageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : MessageListView::kColumnCount;
}

QString MessageListModel::text(const Row& row, int column) const
{
    const auto shown = [](std::string_view bytes) { return QString::fromStdU16String(pathFromNative(bytes)); };
    switch (column) {
    case MessageListView::kColumnFrom:
        return shown(m_texts.shared(row.from));
    case MessageListView::kColumnSubject:
        return shown(m_texts.shared(row.subject));
    case MessageListView::kColumnDateTime:
        // Nothing was stored for such a row: its date range in the own bytes is empty.
        if (row.dateTextFromTime)
            return dateTextOfTime(row.timeKey);
        return shown(own(row, row.toEnd, row.dateTextEnd));
    case MessageListView::kColumnTo:
        return shown(own(row, 0, row.toEnd));
    case MessageListView::kColumnAttachments:
        return shown(own(row, row.dateTextEnd, row.attachmentsEnd));
    case MessageListView::kColumnFolder: {
        std::string_view folder = m_texts.shared(row.folder);
        // The folder is kept with its last slash so that a file name can be appended directly.
        // "/a/b/" shows as "/a/b", while "/" alone stays whole.
        if (folder.size() > 1 && folder.back() == '/')
            folder.remove_suffix(1);
        return shown(folder);
    }
    case MessageListView::kColumnFileName:
        return shown(std::string(m_texts.shared(row.folder)).append(own(row, row.attachmentsEnd, row.fileNameEnd)));
    default:
        return QString();
    }
}

bool MessageListModel::foldInto(int index, std::string& store, FoldedRow::ColumnStarts& starts) const
{
    // The index counts in order of addition, unlike the display row that cellText() takes.
    const Row& row = m_rows[index];
    return FoldedRow::foldInto({m_texts.shared(row.from), own(row, 0, row.toEnd), m_texts.shared(row.subject),
                                own(row, row.attachmentsEnd, row.fileNameEnd),
                                own(row, row.dateTextEnd, row.attachmentsEnd)},
                               store, starts);
}

int MessageListModel::dayNumber(int index) const
{
    const std::optional<LocalDateTime> time = timeOfKey(m_rows[index].timeKey);
    return time ? time->dayNumber() : -1;
}

std::pair<int, int> MessageListModel::datedDays() const
{
    qint64 oldest = kUnknownTime;
    qint64 newest = kUnknownTime;
    for (const Row& row : m_rows) {
        // The unknown key is no point in time, so it must not take part in the comparison; both
        // variables also use it to mean that no dated row was seen yet.
        if (row.timeKey == kUnknownTime)
            continue;
        if (oldest == kUnknownTime || row.timeKey < oldest)
            oldest = row.timeKey;
        if (newest == kUnknownTime || row.timeKey > newest)
            newest = row.timeKey;
    }
    const auto day = [](qint64 key) {
        const std::optional<LocalDateTime> time = timeOfKey(key);
        return time ? time->dayNumber() : -1;
    };
    // Keys sort as their times do, so only the two extremes need converting. Without a dated row
    // both days are -1.
    return {day(oldest), day(newest)};
}

const MessageListModel::Row* MessageListModel::rowAt(int displayRow) const
{
    // Out-of-range rows give null, which data() and cellText() turn into an empty answer.
    if (displayRow < 0 || displayRow >= static_cast<int>(m_order.size()))
        return nullptr;
    return &m_rows[m_order[displayRow]];
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    const Row* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const QString shown = text(*row, column);
        return shown.isEmpty() ? QVariant() : QVariant(shown);
    }
    case Qt::DecorationRole:
        if (column == MessageListView::kColumnIcon)
            return m_envelope;
        if (column == MessageListView::kColumnAttachment && hasAttachments(*row))
            return m_clip;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !validColumn(section))
        return QVariant();
    const ColumnInfo& info = kColumns[section];
    switch (role) {
    case Qt::DisplayRole:
        // A header image takes the place of the name.
        return info.headerImage >= 0 ? QString() : QString::fromLatin1(info.name);
    case Qt::DecorationRole:
        // Complements the display role: a column has either an image or a name in its header, and
        // the tooltip gives the name in both cases.
        return info.headerImage >= 0 ? QVariant(listHeaderImage(info.headerImage)) : QVariant();
    case Qt::ToolTipRole:
        return QString::fromLatin1(info.name);
    case Qt::InitialSortOrderRole:
        return static_cast<int>(Qt::AscendingOrder);
    default:
        return QVariant();
    }
}

QString MessageListModel::columnName(int column)
{
    return validColumn(column) ? QString::fromLatin1(kColumns[column].name) : QString();
}

int MessageListModel::columnWidth(int column)
{
    return validColumn(column) ? kColumns[column].width : 0;
}

bool MessageListModel::isWidthLocked(int column)
{
    return validColumn(column) && kColumns[column].widthLocked;
}

// The Folder column is shown only while the list holds search results.
bool MessageListModel::isHiddenColumn(int column)
{
    return validColumn(column) && (kColumns[column].width == 0 || column == MessageListView::kColumnFolder);
}

uint32_t MessageListModel::sharedText(std::u16string_view text)
{
    // A member serves as scratch space, so that its memory is reused from row to row.
    m_sharedBytes.clear();
    appendNative(m_sharedBytes, text);
    // The number returned is read back through shared() and also indexes an array of sharedCount()
    // entries in sortOrder().
    return m_texts.share(m_sharedBytes);
}

// appendNative keeps any text, and a path's bytes exactly, in UTF-8.
MessageListModel::Row MessageListModel::makeRow(const ListRow& record)
{
    const std::u16string_view path(record.filePath);
    const std::u16string_view fileName = fileNameOf(path);
    const std::u16string_view folder = path.substr(0, path.size() - fileName.size());  // with its last '/'
    Row row;
    row.timeKey = timeKey(record);
    // Most date texts are the time in the usual form, which is made again when shown.
    DateTextBuffer buffer;
    const std::string_view usual = usualDateText(row.timeKey, buffer);
    // The flag is set only on an exact match, so a text that differs by even a space is stored as
    // it came. An undated row has an empty usual text and keeps its own. The cast stops a byte
    // above 127 from turning negative in the comparison.
    row.dateTextFromTime = !usual.empty() && std::equal(record.dateText.begin(), record.dateText.end(), usual.begin(),
                                                        usual.end(), [](char16_t unit, char byte) {
                                                            return unit == static_cast<unsigned char>(byte);
                                                        });
    // Each end offset is also the start of the next text. With To "Bob", a date text made from the
    // time, attachment "a.pdf" and file "1.eml", the ends are 3, 3, 8 and 13.
    m_rowBytes.clear();
    appendNative(m_rowBytes, record.to);
    row.toEnd = static_cast<uint32_t>(m_rowBytes.size());
    if (!row.dateTextFromTime)
        appendNative(m_rowBytes, record.dateText);
    // Recorded even when no date text was added, since the attachments start here.
    row.dateTextEnd = static_cast<uint32_t>(m_rowBytes.size());
    appendNative(m_rowBytes, record.attachments);
    row.attachmentsEnd = static_cast<uint32_t>(m_rowBytes.size());
    appendNative(m_rowBytes, fileName);
    row.fileNameEnd = static_cast<uint32_t>(m_rowBytes.size());
    row.ownBytes = m_texts.keep(m_rowBytes);
    row.from = sharedText(record.from);
    row.subject = sharedText(record.subject);
    // Neighbouring rows often share a folder, and this spares them the lookup. Index 0 means none
    // is remembered; without that test, an empty first folder would match the empty m_lastFolder
    // and never be stored.
    if (m_lastFolderIndex == 0 || folder != m_lastFolder) {
        m_lastFolder = folder;
        m_lastFolderIndex = sharedText(folder);
    }
    row.folder = m_lastFolderIndex;
    return row;
}

bool MessageListModel::appendRow(const ListRow& record)
{
    return appendRows(std::span<const ListRow>(&record, 1)) == 1;
}

int MessageListModel::appendRows(std::span<const ListRow> records)
{
    const auto shows = [](const ListRow& record) { return !record.showsNothing(); };
    // The exact number must be known before the insertion is announced, so the records are gone
    // through twice with the same test. Three records, one of which shows nothing, added to 10
    // rows announce 10 to 11 and return 2.
    const int count = static_cast<int>(std::count_if(records.begin(), records.end(), shows));
    if (count == 0)
        return 0;
    const int first = static_cast<int>(m_order.size());
    beginInsertRows(QModelIndex(), first, first + count - 1);
    for (const ListRow& record : records) {
        if (!shows(record))
            continue;
        // New rows go last in the display, whatever sort is in force; they take their sorted
        // places only at the next sort().
        m_order.push_back(static_cast<int>(m_rows.size()));
        m_rows.push_back(makeRow(record));
    }
    endInsertRows();
    return count;
}

void MessageListModel::removeAllRows()
{
    beginResetModel();
    std::deque<Row>().swap(m_rows);
    std::vector<int>().swap(m_order);
    m_texts.clear();
    m_lastFolder.clear();
    // Must be reset along with m_texts, because a remembered number would point into the emptied
    // store.
    m_lastFolderIndex = 0;
    endResetModel();
}

QString MessageListModel::cellText(int row, int column) const
{
    const Row* found = rowAt(row);
    return found ? text(*found, column) : QString();
}

void MessageListModel::sort(int column, Qt::SortOrder order)
{
    // Qt uses column -1 for no sorting; the present order then stays and no signal goes out.
    if (!validColumn(column))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Persistent indexes (selection, current row) follow their rows.
    const QModelIndexList before = persistentIndexList();
    // Display rows are about to change, so each index is remembered by its row's place in m_rows.
    std::vector<int> rowsBefore;
    rowsBefore.reserve(before.size());
    for (const QModelIndex& index : before)
        rowsBefore.push_back(m_order[index.row()]);

    sortOrder(column, order);

    // The inverse of m_order: an order of 2, 0, 1 gives display rows 1, 2, 0, so an index on the
    // first row added moves to display row 1.
    std::vector<int> displayRow(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        displayRow[m_order[i]] = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(index(displayRow[rowsBefore[i]], before[i].column()));
    // The two lists correspond by position, so the second must have one entry for each in the
    // first, in the same order.
    changePersistentIndexList(before, after);

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

qint64 MessageListModel::timeKey(const ListRow& record)
{
    const LocalDateTime& d = record.date;
    if (!record.dateKnown || !d.valid)
        return kUnknownTime;
    // Each factor exceeds the largest value of the field added after it (13 for months, 32 for
    // days), so keys compare as the times do. 2024-03-05 06:07:08 gives 72756166028, too large for
    // 32 bits. Months are not all 32 days long, so the difference of two keys is not a duration in
    // seconds.
    return ((((qint64(d.year) * 13 + d.month) * 32 + d.day) * 24 + d.hour) * 60 + d.minute) * 60 + d.second;
}

// The time timeKey() made the key of; none for kUnknownTime (or a key before the year 0).
std::optional<LocalDateTime> MessageListModel::timeOfKey(qint64 key)
{
    if (key < 0 || key == kUnknownTime)
        return std::nullopt;
    LocalDateTime time;
    // The fields come off in reverse order: 72756166028 leaves 8 seconds, then 7 minutes, 6 hours,
    // day 5 and month 3, and the last quotient is 2024.
    time.second = static_cast<int>(key % 60);
    key /= 60;
    time.minute = static_cast<int>(key % 60);
    key /= 60;
    time.hour = static_cast<int>(key % 24);
    key /= 24;
    time.day = static_cast<int>(key % 32);
    key /= 32;
    time.month = static_cast<int>(key % 13);
    time.year = static_cast<int>(key / 13);
    return time;
}

std::string_view MessageListModel::usualDateText(qint64 timeKey, DateTextBuffer& buffer)
{
    const std::optional<LocalDateTime> time = timeOfKey(timeKey);
    return time ? formatDateText(*time, buffer) : std::string_view();
}

QString MessageListModel::dateTextOfTime(qint64 timeKey)
{
    // Kept here for as long as the view is read, since the text may lie in this buffer.
    DateTextBuffer buffer;
    const std::string_view text = usualDateText(timeKey, buffer);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void MessageListModel::sortOrder(int column, Qt::SortOrder order)
{
    // Starts from the order of addition rather than the present one, so that ties fall the same
    // way whatever was sorted before.
    std::iota(m_order.begin(), m_order.end(), 0);
    const auto sortBy = [&](auto ascending) {
        // Descending swaps the arguments instead of reversing the result, which keeps ties in
        // order of addition: keys 5, 5, 7 come out as rows 2, 0, 1.
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_order.begin(), m_order.end(), ascending);
        else
            std::stable_sort(m_order.begin(), m_order.end(), [&](int left, int right) { return ascending(right, left); });
    };
    if (column == MessageListView::kColumnDateTime) {
        // Dates compare by key, not by their displayed text, so rows with unknown times end up
        // together.
        sortBy([&](int left, int right) { return m_rows[left].timeKey < m_rows[right].timeKey; });
        return;
    }
    // Keys made and folded once, so that each comparison is a plain code-unit
    // compare; a shared text once for all rows that show it.
    std::vector<QString> keys(m_rows.size());
    std::vector<QString> folded(m_rows.size());
    const auto sharedText = [column](const Row& row) {
        return column == MessageListView::kColumnFrom ? row.from
               : column == MessageListView::kColumnSubject ? row.subject
                                                             : row.folder;
    };
    const bool keyedByShared = column == MessageListView::kColumnFrom || column == MessageListView::kColumnSubject ||
                               column == MessageListView::kColumnFolder;
    // Stays empty for a column without shared texts, which turns the reuse below off. Otherwise it
    // holds, for each shared text, the first row whose key was made from it, or -1.
    std::vector<int> keyOfShared(keyedByShared ? m_texts.sharedCount() : 0, -1);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        int* made = nullptr;
        if (!keyOfShared.empty()) {
            made = &keyOfShared[sharedText(row)];
            // If rows 0 and 4 have the same From number, row 0 makes the key and row 4 copies it;
            // QString shares the characters, so the copy is cheap.
            if (*made >= 0) {
                keys[i] = keys[*made];
                folded[i] = folded[*made];
                continue;
            }
        }
        // A column without text gives equal empty keys, which leaves the rows in order of
        // addition.
        keys[i] = text(row, column);
        folded[i] = keys[i].toCaseFolded();
        if (made)
            *made = static_cast<int>(i);
    }
    sortBy([&](int left, int right) {
        // Case decides only between texts that are otherwise equal: "ABC" comes before "abc", and
        // both before "abd".
        const int byFolded = folded[left].compare(folded[right]);
        return byFolded != 0 ? byFolded < 0 : keys[left] < keys[right];
    });
}
