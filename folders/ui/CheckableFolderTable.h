#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include <vector>

class CheckBoxHeaderView;
class FolderTableModel;

// A folder list with a check box on every row and a three-state check box in
// the header, keeping the two consistent. Rows are selected whole; cells
// marked editable are edited in place: a click on such a cell of the current
// row, a double click, or a key.
class CheckableFolderTable : public QTableView {
    Q_OBJECT
public:
    CheckableFolderTable(const QStringList& headings, QWidget* parent = nullptr);
    ~CheckableFolderTable() override;

    FolderTableModel& folderModel() const { return *m_model; }
    CheckBoxHeaderView& checkHeader() const { return *m_header; }
    int numberOfRows() const;

    // The user toggled the row's box: the row flips, the header is recounted,
    // and the row's new state is remembered.
    void rowCheckClicked(int row);
    // The user clicked the header box: every row gets the state it now shows.
    void headerCheckClicked();
    void recountChecks();
    void setAllChecks(int state);

    int headerState() const;  // what the header box shows: 0 none, 1 all, 2 some
    int rememberedCheck() const { return m_headerCheck; }
    int knownRows() const { return m_knownRows; }

    // Pixel widths; a width of 0 hides the column.
    void setColumnWidths(const std::vector<int>& widths);

protected:
    void setHeaderState(int state);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    int m_headerCheck = 1;
    int m_knownRows = 0;

private:
    // The editable cell pressed in the row that was already current and selected.
    QPersistentModelIndex m_pressedOnCurrentRow;
    FolderTableModel* m_model;
    CheckBoxHeaderView* m_header;
};
