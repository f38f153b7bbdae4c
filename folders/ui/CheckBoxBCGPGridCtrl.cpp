/*
 * Extends the check box grid with checks for newly added rows and a test for a selection.
 */
#include "CheckBoxBCGPGridCtrl.h"

#include "FolderGridModel.h"

#include <QItemSelectionModel>

CCheckBoxBCGPGridCtrl::CCheckBoxBCGPGridCtrl(const QStringList& headings, QWidget* parent)
    : CCheckBoxGridBase(headings, parent)
{
}

CCheckBoxBCGPGridCtrl::~CCheckBoxBCGPGridCtrl() = default;

void CCheckBoxBCGPGridCtrl::CheckNewRows()
{
    // A remembered mixed state cannot be given to a row, so new rows are then checked.
    if (m_nHeaderCheck == 2)
        m_nHeaderCheck = 1;
    Model().SetRowChecks(m_nKnownRows, m_nHeaderCheck);
    m_nKnownRows = RowCount();
    RecountChecks();
}

bool CCheckBoxBCGPGridCtrl::AnyRowSelected() const
{
    if (RowCount() == 0)
        return false;
    return currentIndex().isValid() || selectionModel()->hasSelection();
}
