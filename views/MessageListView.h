#pragma once

#include "folders/ScannerSinks.h"

#include <QDate>
#include <QPersistentModelIndex>
#include <QString>
#include <QTableView>

#include <span>
#include <utility>

class MessageFilterModel;
class MessageListModel;

// The report of one folder's messages: a table view over our own model with
// the twelve columns (3 From, 4 Subject, 5 Date/Time, 6 To, 9 Attachments and
// 10 File Name hidden, 11 Folder shown only for search results).
class MessageListView : public QTableView, public ListRowTarget {
    Q_OBJECT
public:
    // Column numbers as the model and the header use them.
    static constexpr int kColumnImportance = 0, kColumnIcon = 1, kColumnAttachment = 2, kColumnFrom = 3,
                         kColumnSubject = 4, kColumnDateTime = 5, kColumnTo = 6, kColumnHiddenIcon1 = 7,
                         kColumnHiddenIcon2 = 8, kColumnAttachments = 9, kColumnFileName = 10, kColumnFolder = 11,
                         kColumnCount = 12;

    explicit MessageListView(QWidget* parent = nullptr);

    // Called on the user-interface thread.
    void appendRow(const ListRow& row) override;
    // Those of `rows` that show something, in one insertion; returns their number.
    int appendRows(std::span<const ListRow> rows);
    // Rows added while the list was sorted came at its end: puts them in place.
    void reapplySort();
    void removeAllRows();  // also forgets m_lastRow
    // The Folder column, for rows from many folders (search results).
    void setFolderColumnShown(bool shown);
    bool isFolderColumnShown() const;
    int numberOfRows() const;  // the rows shown, those the quick filter lets through
    int numberOfAllRows() const;
    // The days of the oldest and the newest dated message listed; null dates when none is dated.
    std::pair<QDate, QDate> datedSpan() const;
    MessageFilterModel* filter() const { return m_filter; }
    // The quick filter's rows: a previewed message it hides is no longer previewed (itemSelected(-1)),
    // and a selected row it shows is scrolled into sight.
    void setFilter(const QString& query, bool attachmentsOnly, const QDate& from, const QDate& to);
    // Row number (in the current display order) of the first selected row, or -1.
    int getFirstSelectedRow() const;
    // The text of a cell of a displayed row (columns as above; 10 is the file path).
    QString cellText(int row, int column) const;
    // Selects the row and hands it over for preview, as a click on it does.
    void chooseRow(int row);
    // The row after (before) the selected one, chosen as above; the first (last) row when none is selected.
    void chooseNextRow();
    void choosePreviousRow();

signals:
    // Emitted on key release and left-button release with the first selected
    // row (-1 for none) when it is none or differs from the last one handed over.
    void itemSelected(int row);
    // Space (Shift+Space): the reader asks for the preview a page further down (up).
    void previewPageRequested(bool up);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUpColumns();
    void handOverSelection();
    static bool isSelectingButton(const QMouseEvent* event);

    MessageListModel* m_model;
    MessageFilterModel* m_filter;  // what the view shows
    // The row last handed over for preview; follows its row through sorting,
    // becomes invalid when the rows are removed.
    QPersistentModelIndex m_lastRow;
};
