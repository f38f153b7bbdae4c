#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <limits>
#include <vector>

struct ListRow;

// The rows of the item list. Each row keeps only the texts its columns show;
// the images are shared by all rows. Rows stay in the order they were added;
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
    void removeAllRows();
    // The text of a cell by display row; empty outside the table.
    QString cellText(int row, int column) const;

    static QString columnName(int column);
    static int columnWidth(int column);
    static bool isWidthLocked(int column);
    static bool isHiddenColumn(int column);

private:
    struct Row {
        QString from;
        QString subject;
        QString dateText;
        QString to;
        QString attachments;
        QString filePath;
        qint64 timeKey;  // orders by the message's local time; kUnknownTime without one
    };
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::max();
    static const QString& text(const Row& row, int column);
    static qint64 timeKey(const ListRow& record);
    void sortOrder(int column, Qt::SortOrder order);
    const Row* rowAt(int displayRow) const;

    std::vector<Row> m_rows;   // in the order added
    std::vector<int> m_order;  // display row -> index into m_rows
    QIcon m_envelope;
    QIcon m_clip;
};
