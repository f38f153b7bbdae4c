#pragma once

#include "base/TextBlocks.h"
#include "folders/FoldedRow.h"
#include "mailread/LocalDateTime.h"
#include "mailread/MessageDates.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ListRow;

// The rows of the item list. Each row keeps only the texts its columns show,
// in as little memory as a folder of a hundred thousand messages needs: the
// texts that repeat (sender, subject, the folder of the file) once for all
// rows, the others of a row one after the other, all in large blocks rather
// than an allocation per row. The images are shared by all rows. Rows stay in the order they were added;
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
    int appendRows(std::span<const ListRow> records);
    void removeAllRows();
    // The text of a cell by display row; empty outside the table.
    QString cellText(int row, int column) const;

    static QString columnName(int column);
    static int columnWidth(int column);
    static bool isWidthLocked(int column);
    static bool isHiddenColumn(int column);

    // For the quick filter, by the order of addition (which a sort does not change).
    int additionIndex(int displayRow) const { return m_order[displayRow]; }
    // Appends the searchable texts of the row added `index`-th to `store` (FoldedRow::foldInto).
    bool foldInto(int index, std::string& store, FoldedRow::ColumnStarts& starts) const;
    // yyyymmdd of the message's date; -1 when it is not known.
    int dayNumber(int index) const;
    bool hasAttachments(int index) const { return hasAttachments(m_rows[index]); }
    // yyyymmdd of the oldest and of the newest dated message; -1 each when none is dated.
    std::pair<int, int> datedDays() const;

private:
    // A row's texts are kept as UTF-8 (paths as the file system's bytes), which
    // halves them for the common Latin text; they become QStrings when shown.
    struct Row {
        const char* ownBytes;  // in m_texts: To, date text, attachments and file name, one after the other
        uint32_t toEnd;
        uint32_t dateTextEnd;
        uint32_t attachmentsEnd;
        uint32_t fileNameEnd;
        uint32_t from;     // numbers of texts shared in m_texts
        uint32_t subject;
        uint32_t folder;   // the file path up to its last '/'
        bool dateTextFromTime;  // the date text is the usual form of timeKey's time and is not kept
        qint64 timeKey;    // orders by the message's local time; kUnknownTime without one
    };
    QString text(const Row& row, int column) const;
    std::string_view own(const Row& row, uint32_t start, uint32_t end) const
    {
        return std::string_view(row.ownBytes + start, end - start);
    }
    static bool hasAttachments(const Row& row) { return row.attachmentsEnd > row.dateTextEnd; }
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::max();
    static qint64 timeKey(const ListRow& record);
    static std::optional<LocalDateTime> timeOfKey(qint64 key);
    // The usual form of the time of `timeKey`, in `buffer`; empty without a time.
    static std::string_view usualDateText(qint64 timeKey, DateTextBuffer& buffer);
    static QString dateTextOfTime(qint64 timeKey);
    void sortOrder(int column, Qt::SortOrder order);
    const Row* rowAt(int displayRow) const;
    Row makeRow(const ListRow& record);
    uint32_t sharedText(std::u16string_view text);

    TextBlocks m_texts;        // every row's bytes, freed all at once
    std::deque<Row> m_rows;    // in the order added; a deque grows without copying
    std::vector<int> m_order;  // display row -> index into m_rows
    std::string m_rowBytes;     // a row's own texts while it is made, kept for its room
    std::string m_sharedBytes;  // the same for a text that may be shared
    std::u16string m_lastFolder;  // the rows of a folder come one after another: its index once
    uint32_t m_lastFolderIndex = 0;
    QIcon m_envelope;
    QIcon m_clip;
};
