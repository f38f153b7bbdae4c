#pragma once

#include <QTableView>

#include <vector>

class CCheckBoxHeaderView;
class CFolderGridModel;

// A folder list with a check box on every row and a three-state check box in
// the header, keeping the two consistent. Rows are selected whole; cells
// marked editable are edited in place.
class CCheckBoxGridBase : public QTableView {
    Q_OBJECT
public:
    CCheckBoxGridBase(const QStringList& headings, QWidget* parent = nullptr);
    ~CCheckBoxGridBase() override;

    CFolderGridModel& Model() const { return *m_model; }
    CCheckBoxHeaderView& CheckHeader() const { return *m_header; }
    int RowCount() const;

    // The user toggled the row's box: the row flips, the header is recounted,
    // and the row's new state is remembered.
    void RowCheckClicked(int row);
    // The user clicked the header box: every row gets the state it now shows.
    void HeaderCheckClicked();
    void RecountChecks();
    void SetAllChecks(int state);

    int HeaderState() const;  // what the header box shows: 0 none, 1 all, 2 some
    int RememberedCheck() const { return m_nHeaderCheck; }
    int KnownRows() const { return m_nKnownRows; }

    // Pixel widths; a width of 0 hides the column.
    void SetColumnWidths(const std::vector<int>& widths);

protected:
    void SetHeaderState(int state);

    int m_nHeaderCheck = 1;
    int m_nKnownRows = 0;

private:
    CFolderGridModel* m_model;
    CCheckBoxHeaderView* m_header;
};
