/*
 * Adds to the check box grid a yes-or-no answer drawn from the model's count of checked rows.
 */
#include "CheckBoxBCGPReportCtrl.h"

#include "FolderGridModel.h"

CCheckBoxBCGPReportCtrl::CCheckBoxBCGPReportCtrl(const QStringList& headings, QWidget* parent)
    : CCheckBoxGridBase(headings, parent)
{
}

CCheckBoxBCGPReportCtrl::~CCheckBoxBCGPReportCtrl() = default;

bool CCheckBoxBCGPReportCtrl::AnyRowChecked() const
{
    return Model().CheckedCount() > 0;
}
