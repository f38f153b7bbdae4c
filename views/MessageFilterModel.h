#pragma once

#include "folders/FoldedRow.h"
#include "folders/MessageQuery.h"

#include <QAbstractProxyModel>
#include <QDate>
#include <QPersistentModelIndex>
#include <QString>

#include <string>
#include <vector>

class MessageListModel;
class QTimer;

// The rows of the item list that pass the quick filter: a query over From,
// To, Subject, attachment names and file name, "has attachments" and a date
// range. The rows' texts are folded once, when a query first needs them (and
// each row that arrives after that as it comes), so that a listing without a
// filter pays nothing for it and a keystroke only compares bytes; the shown
// rows are then one list of the list model's rows, swapped in by a single
// layout change (selection and current row follow their messages). Without a
// filter every row shows and no list is kept. Sorting stays the list model's:
// the filter follows its order.
class MessageFilterModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit MessageFilterModel(MessageListModel* source, QObject* parent = nullptr);

    // Everything the filter bar sets, in one pass over the rows.
    void setFilter(const QString& query, bool attachmentsOnly, const QDate& from, const QDate& to);
    void setQuery(const QString& text);
    void setAttachmentsOnly(bool only);
    // A null date leaves that end open; the range includes both days.
    void setDateRange(const QDate& from, const QDate& to);

    bool isFiltering() const;
    // Folds the rows in short slices between events, so that a query about to
    // be typed finds them folded (the first query folds the rest at once).
    void foldAhead();
    int sourceRowCount() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool accepts(int sourceRow) const;
    void foldNewRows();
    void foldRowsUpTo(int rows);
    void foldNextSlice();
    void forgetRows();
    void addSourceRows(const QModelIndex& parent, int first, int last);
    void beginLayoutChange();
    void endLayoutChange();
    void refilter();
    void rebuildShownRows();

    MessageListModel* m_source;
    std::vector<FoldedRow::ColumnStarts> m_folded;  // by the list model's order of addition, in m_foldedTexts
    std::string m_foldedTexts;                       // of the folded rows, one after the other
    QTimer* m_foldAheadTimer;
    bool m_filtering = false;        // the shown rows below are in use; otherwise every row shows
    std::vector<int> m_shownRows;    // the list model's rows that pass, in its order
    std::vector<int> m_shownRowOf;   // the list model's row -> shown row, or -1
    MessageQuery m_query;
    bool m_attachmentsOnly = false;
    int m_fromDay = -1;
    int m_toDay = -1;

    // During a layout change: the persistent indexes and the rows they stand for.
    QModelIndexList m_persistentBefore;
    std::vector<QPersistentModelIndex> m_persistentSource;
};
