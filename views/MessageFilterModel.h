#pragma once

#include "folders/FoldedRow.h"
#include "folders/MessageQuery.h"

#include <QAbstractProxyModel>
#include <QDate>
#include <QHash>
#include <QPersistentModelIndex>
#include <QString>

#include <string>
#include <vector>

class MessageListModel;

// The rows of the item list that pass the quick filter: a query over From,
// To, Subject, attachment names and file name, "has attachments" and a date
// range. Each row's texts are folded once when it arrives (addRow, called just
// before the list model appends it), so a keystroke only compares bytes; the
// shown rows are then one list of the list model's rows, swapped in by a
// single layout change (selection and current row follow their messages).
// Sorting stays the list model's: the filter follows its order.
class MessageFilterModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit MessageFilterModel(MessageListModel* source, QObject* parent = nullptr);

    void addRow(const ListRow& row);
    void setQuery(const QString& text);
    void setAttachmentsOnly(bool only);
    // A null date leaves that end open; the range includes both days.
    void setDateRange(const QDate& from, const QDate& to);

    bool isFiltering() const;
    int sourceRowCount() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Entry {
        FoldedRow::ColumnStarts folded;  // in m_foldedTexts
        int day;  // yyyymmdd of the message's date, -1 when it is not known
        bool hasAttachments;
    };

    bool accepts(int sourceRow) const;
    void forgetRows();
    void addSourceRows(const QModelIndex& parent, int first, int last);
    void beginLayoutChange();
    void endLayoutChange();
    void rememberSourceOrder();
    void followSourceOrder();
    void refilter();
    void rebuildShownRows();

    MessageListModel* m_source;
    std::vector<Entry> m_entries;       // in the order added, as the list model keeps them
    std::string m_foldedTexts;          // of all entries, one after the other
    std::vector<int> m_entryOfRow;      // the list model's display row -> entry
    QHash<QString, int> m_entryOfPath;  // while the list model sorts; a folder has each file once
    std::vector<int> m_shownRows;       // the list model's rows that pass, in its order
    std::vector<int> m_shownRowOf;      // the list model's row -> shown row, or -1
    MessageQuery m_query;
    bool m_attachmentsOnly = false;
    int m_fromDay = -1;
    int m_toDay = -1;

    // During a layout change: the persistent indexes and the rows they stand for.
    QModelIndexList m_persistentBefore;
    std::vector<QPersistentModelIndex> m_persistentSource;
};
