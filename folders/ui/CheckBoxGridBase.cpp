/*
 * Keeps the check boxes of a table's rows and the box in its header in step. Clicks on either
 * arrive as signals, from the model or the header view, and end in new row checks and a new header
 * state. Beside the state shown, m_nHeaderCheck remembers the last one chosen, which settles what
 * a click on a mixed header does.
 */
#include "CheckBoxGridBase.h"

#include "CheckBoxHeaderView.h"
#include "CheckBoxItemDelegate.h"
#include "FolderGridModel.h"

CCheckBoxGridBase::CCheckBoxGridBase(const QStringList& headings, QWidget* parent)
    : QTableView(parent),
      m_model(new CFolderGridModel(headings, true, this)),
      m_header(new CCheckBoxHeaderView(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    // A view does not own its delegate, so the parent deletes it.
    setItemDelegate(new CCheckBoxItemDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_header->setStretchLastSection(false);
    connect(m_model, &CFolderGridModel::rowCheckClicked, this, &CCheckBoxGridBase::RowCheckClicked);
    connect(m_header, &CCheckBoxHeaderView::checkBoxClicked, this, &CCheckBoxGridBase::HeaderCheckClicked);
}

CCheckBoxGridBase::~CCheckBoxGridBase() = default;

int CCheckBoxGridBase::RowCount() const
{
    return m_model->RowCount();
}

int CCheckBoxGridBase::HeaderState() const
{
    return m_header->CheckState();
}

void CCheckBoxGridBase::SetHeaderState(int state)
{
    m_header->SetCheckState(state);
}

void CCheckBoxGridBase::RowCheckClicked(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    const int newState = m_model->RowCheck(row) == 0 ? 1 : 0;
    m_model->SetRowCheck(row, newState);
    RecountChecks();
    // Must follow RecountChecks, which overwrites the remembered state: unchecking one of 3
    // checked rows shows 2 but remembers 0.
    m_nHeaderCheck = newState;
}

void CCheckBoxGridBase::RecountChecks()
{
    const int rows = RowCount();
    m_nKnownRows = rows;
    int state = 0;
    if (rows > 0) {
        const int checked = m_model->CheckedCount();
        state = checked == 0 ? 0 : (checked == rows ? 1 : 2);
    }
    m_nHeaderCheck = state;
    SetHeaderState(state);
}

void CCheckBoxGridBase::HeaderCheckClicked()
{
    const int shown = HeaderState();
    int newState = 0;
    if (shown == 0)
        newState = 1;
    else if (shown == 2)
        newState = m_nHeaderCheck != 0 ? 1 : 0;
    m_nHeaderCheck = newState;
    SetHeaderState(newState);
    SetAllChecks(newState);
}

// Leaves the header and the remembered state alone; HeaderCheckClicked sets both before calling.
void CCheckBoxGridBase::SetAllChecks(int state)
{
    m_nKnownRows = RowCount();
    m_model->SetRowChecks(0, state);
}

// Columns beyond the end of the list keep their width and visibility.
void CCheckBoxGridBase::SetColumnWidths(const std::vector<int>& widths)
{
    for (size_t column = 0; column < widths.size(); ++column) {
        const int logical = static_cast<int>(column);
        if (widths[column] <= 0) {
            setColumnHidden(logical, true);
        } else {
            setColumnHidden(logical, false);
            setColumnWidth(logical, widths[column]);
        }
    }
}
