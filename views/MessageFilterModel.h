#pragma once

#include "folders/FoldedRow.h"
#include "folders/MessageQuery.h"

#include <QDate>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QString>

#include <vector>

class MessageListModel;

// The rows of the item list that pass the quick filter: a query over From,
// To, Subject, attachment names and file name, "has attachments" and a date
// range. Each row's texts are folded once when it arrives (addRow, called just
// before the list model appends it), so a keystroke only compares bytes.
// Sorting stays the list model's: the filter follows its order.
class MessageFilterModel : public QSortFilterProxyModel {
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
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    struct Entry {
        FoldedRow folded;
        int day;  // yyyymmdd of the message's date, -1 when it is not known
        bool hasAttachments;
    };

    void forgetRows();
    void followSourceOrder();
    void refilter();

    MessageListModel* m_source;
    std::vector<Entry> m_entries;        // in the order added, as the list model keeps them
    std::vector<int> m_entryOfRow;       // the list model's display row -> entry
    QHash<QString, int> m_entryOfPath;   // a folder or a search result has each file once
    MessageQuery m_query;
    bool m_attachmentsOnly = false;
    int m_fromDay = -1;
    int m_toDay = -1;
};
