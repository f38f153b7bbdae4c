#include "views/MessageListModel.h"

#include "folders/ListRow.h"
#include "views/MessageListView.h"
#include "views/ViewIcons.h"

#include <algorithm>
#include <numeric>

namespace {

struct ColumnInfo {
    const char* name;
    int width;
    int headerImage;  // -1: the name shows
    bool widthLocked;
};

constexpr ColumnInfo kColumns[MessageListView::kColumnCount] = {
    {"Importance", 20, 1, true}, {"Icon", 20, 0, true},   {"Attachment", 20, 2, true},
    {"From", 200, -1, false},    {"Subject", 200, -1, false}, {"Date/Time", 200, -1, false},
    {"To", 200, -1, false},      {"Icon", 0, -1, true},   {"Icon", 0, -1, true},
    {"Attachments", 0, -1, true}, {"File Name", 0, -1, true},
};

constexpr int kEnvelopeImage = 0;
constexpr int kClipImage = 5;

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

const QString& MessageListModel::text(const Row& row, int column)
{
    static const QString none;
    switch (column) {
    case MessageListView::kColumnFrom:
        return row.from;
    case MessageListView::kColumnSubject:
        return row.subject;
    case MessageListView::kColumnDateTime:
        return row.dateText;
    case MessageListView::kColumnTo:
        return row.to;
    case MessageListView::kColumnAttachments:
        return row.attachments;
    case MessageListView::kColumnFileName:
        return row.filePath;
    default:
        return none;
    }
}

const MessageListModel::Row* MessageListModel::rowAt(int displayRow) const
{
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
        const QString& shown = text(*row, column);
        return shown.isEmpty() ? QVariant() : QVariant(shown);
    }
    case Qt::DecorationRole:
        if (column == MessageListView::kColumnIcon)
            return m_envelope;
        if (column == MessageListView::kColumnAttachment && !row->attachments.isEmpty())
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

bool MessageListModel::isHiddenColumn(int column)
{
    return validColumn(column) && kColumns[column].width == 0;
}

bool MessageListModel::appendRow(const ListRow& record)
{
    if (record.showsNothing())
        return false;
    const int position = static_cast<int>(m_order.size());
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(Row{QString::fromStdU16String(record.from), QString::fromStdU16String(record.subject),
                         QString::fromStdU16String(record.dateText), QString::fromStdU16String(record.to),
                         QString::fromStdU16String(record.attachments), QString::fromStdU16String(record.filePath),
                         timeKey(record)});
    m_order.push_back(position);
    endInsertRows();
    return true;
}

void MessageListModel::removeAllRows()
{
    beginResetModel();
    std::vector<Row>().swap(m_rows);
    std::vector<int>().swap(m_order);
    endResetModel();
}

QString MessageListModel::cellText(int row, int column) const
{
    const Row* found = rowAt(row);
    return found ? text(*found, column) : QString();
}

void MessageListModel::sort(int column, Qt::SortOrder order)
{
    if (!validColumn(column))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Persistent indexes (selection, current row) follow their rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rowsBefore;
    rowsBefore.reserve(before.size());
    for (const QModelIndex& index : before)
        rowsBefore.push_back(m_order[index.row()]);

    sortOrder(column, order);

    std::vector<int> displayRow(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        displayRow[m_order[i]] = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(index(displayRow[rowsBefore[i]], before[i].column()));
    changePersistentIndexList(before, after);

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

qint64 MessageListModel::timeKey(const ListRow& record)
{
    const LocalDateTime& d = record.date;
    if (!record.dateKnown || !d.valid)
        return kUnknownTime;
    return ((((qint64(d.year) * 13 + d.month) * 32 + d.day) * 24 + d.hour) * 60 + d.minute) * 60 + d.second;
}

void MessageListModel::sortOrder(int column, Qt::SortOrder order)
{
    std::iota(m_order.begin(), m_order.end(), 0);
    const auto sortBy = [&](auto ascending) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_order.begin(), m_order.end(), ascending);
        else
            std::stable_sort(m_order.begin(), m_order.end(), [&](int left, int right) { return ascending(right, left); });
    };
    if (column == MessageListView::kColumnDateTime) {
        sortBy([&](int left, int right) { return m_rows[left].timeKey < m_rows[right].timeKey; });
        return;
    }
    // Keys folded once, so that each comparison is a plain code-unit compare.
    std::vector<QString> folded(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        folded[i] = text(m_rows[i], column).toCaseFolded();
    sortBy([&](int left, int right) {
        const int byFolded = folded[left].compare(folded[right]);
        return byFolded != 0 ? byFolded < 0 : text(m_rows[left], column) < text(m_rows[right], column);
    });
}
