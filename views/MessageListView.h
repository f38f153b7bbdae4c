#pragma once

#include "folders/ScannerSinks.h"

#include <QPersistentModelIndex>
#include <QTableView>

class MessageListModel;

// The report of one folder's messages: a table view over our own model with
// the eleven columns (3 From, 4 Subject, 5 Date/Time, 6 To, 9 Attachments and
// 10 File Name hidden).
class MessageListView : public QTableView, public ListRowTarget {
    Q_OBJECT
public:
    // Column numbers as the model and the header use them.
    static constexpr int kColumnImportance = 0;
    static constexpr int kColumnIcon = 1;
    static constexpr int kColumnAttachment = 2;
    static constexpr int kColumnFrom = 3;
    static constexpr int kColumnSubject = 4;
    static constexpr int kColumnDateTime = 5;
    static constexpr int kColumnTo = 6;
    static constexpr int kColumnHiddenIcon1 = 7;
    static constexpr int kColumnHiddenIcon2 = 8;
    static constexpr int kColumnAttachments = 9;
    static constexpr int kColumnFileName = 10;
    static constexpr int kColumnCount = 11;

    explicit MessageListView(QWidget* parent = nullptr);

    // Called on the user-interface thread.
    void appendRow(const ListRow& row) override;
    void removeAllRows();  // also forgets m_lastRow
    int numberOfRows() const;
    // Row number (in the current display order) of the first selected row, or -1.
    int getFirstSelectedRow() const;
    // The text of a cell of a displayed row (columns as above; 10 is the file path).
    QString cellText(int row, int column) const;

signals:
    // Emitted on key release and left-button release with the first selected
    // row (-1 for none) when it is none or differs from the last one handed over.
    void itemSelected(int row);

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
    // The row last handed over for preview; follows its row through sorting,
    // becomes invalid when the rows are removed.
    QPersistentModelIndex m_lastRow;
};
