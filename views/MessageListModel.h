#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <deque>
#include <string>
#include <limits>
#include <vector>

struct ListRow;

// The rows of the item list. Each row keeps only the texts its columns show,
// in as little memory as a folder of a hundred thousand messages needs: the
// texts that repeat (sender, subject, the folder of the file) once for all
// rows, the others of a row in one block. The images are shared by all rows. Rows stay in the order they were added;
// sorting changes only the display order (a permutation), so that sorting a
// hundred thousand rows is quick and a sort by an empty column keeps that order.
class MessageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MessageListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable, from the order of addition: Date/Time by the message's time
    // (messages without a known date after the dated ones when ascending),
    // the other columns by their cell texts.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // False (and no row) when the five shown texts are all empty.
    bool appendRow(const ListRow& record);
    // Those of `records` that show something, in order; returns their number.
    int appendRows(const std::vector<ListRow>& records);
    void removeAllRows();
    // The text of a cell by display row; empty outside the table.
    QString cellText(int row, int column) const;

    static QString columnName(int column);
    static int columnWidth(int column);
    static bool isWidthLocked(int column);
    static bool isHiddenColumn(int column);

private:
    // A row's texts are kept as UTF-8 (paths as the file system's bytes), which
    // halves them for the common Latin text; they become QStrings when shown.
    struct Row {
        QByteArray ownBytes;  // To, date text, attachments and file name, one after the other
        uint32_t toEnd;
        uint32_t dateTextEnd;
        uint32_t attachmentsEnd;
        uint32_t from;     // indexes into m_shared
        uint32_t subject;
        uint32_t folder;   // the file path up to its last '/'
        qint64 timeKey;    // orders by the message's local time; kUnknownTime without one
    };
    QString text(const Row& row, int column) const;
    static bool hasAttachments(const Row& row) { return row.attachmentsEnd > row.dateTextEnd; }
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::max();
    static qint64 timeKey(const ListRow& record);
    void sortOrder(int column, Qt::SortOrder order);
    const Row* rowAt(int displayRow) const;
    Row makeRow(const ListRow& record);
    uint32_t shared(std::string bytes);

    std::deque<Row> m_rows;    // in the order added; a deque grows without copying
    std::vector<int> m_order;  // display row -> index into m_rows
    std::vector<QByteArray> m_shared{QByteArray()};  // each repeated text once; 0 is the empty text
    QHash<QByteArray, uint32_t> m_sharedIndex;
    QIcon m_envelope;
    QIcon m_clip;
};
