#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

// The rows of a folder list: cells with a value, an editable mark and a text
// colour, and (when the list has check boxes) a check state per row shown in
// the first column. Rows are appended at the end in amortised constant time.
class FolderTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Text colours as colour values; kDefaultColour leaves the look's colour.
    static constexpr int kDefaultColour = -1;
    static constexpr int kBlack = 0;
    static constexpr int kRed = 255;
    // The look's grey for text that is not in use: a found folder already in the tree.
    static constexpr int kGreyed = -2;
    static constexpr int kTextColourRole = Qt::UserRole + 1;

    struct Cell {
        QVariant value;
        bool editable = false;
        int textColour = kDefaultColour;
    };
    using Row = std::vector<Cell>;

    FolderTableModel(const QStringList& headings, bool checkable, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int numberOfRows() const { return static_cast<int>(m_rows.size()); }
    void appendRow(Row cells);
    void appendRows(std::vector<Row> rows);
    void removeRows(const std::vector<bool>& remove);  // remove[i] for row i
    void removeAllRows();

    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    void setCell(int row, int column, const QVariant& value, bool editable);
    void setCellText(int row, int column, const QString& text);
    bool isCellEditable(int row, int column) const;
    int textColour(int row, int column) const;
    void setTextColour(int row, int column, int colour);

    int rowCheck(int row) const;
    void setRowCheck(int row, int state);
    // Rows from firstRow to the last; a check leaves out rows whose first cell is greyed.
    void setRowChecks(int firstRow, int state);
    int checkedCount() const { return m_checkedCount; }

signals:
    // The user toggled a row's check box (by mouse or key); the state is not changed here.
    void rowCheckClicked(int row);

private:
    struct RowData {
        Row cells;
        int check = 0;
    };
    bool isValid(int row, int column) const;
    void notifyRowChanged(int row, int firstColumn, int lastColumn);

    QStringList m_headings;
    bool m_checkable;
    std::vector<RowData> m_rows;
    int m_checkedCount = 0;
};
