#pragma once

#include "CheckBoxGridBase.h"

// The folder list of the Close EML Folders dialog.
class CCheckBoxBCGPReportCtrl : public CCheckBoxGridBase {
    Q_OBJECT
public:
    explicit CCheckBoxBCGPReportCtrl(const QStringList& headings, QWidget* parent = nullptr);
    ~CCheckBoxBCGPReportCtrl() override;

    // Some row is checked; the header box does not count.
    bool AnyRowChecked() const;
};
