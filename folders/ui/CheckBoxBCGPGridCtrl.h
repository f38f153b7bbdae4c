#pragma once

#include "CheckBoxGridBase.h"

// The folder list of the Add EML Files Folder dialog.
class CCheckBoxBCGPGridCtrl : public CCheckBoxGridBase {
    Q_OBJECT
public:
    explicit CCheckBoxBCGPGridCtrl(const QStringList& headings, QWidget* parent = nullptr);
    ~CCheckBoxBCGPGridCtrl() override;

    // Rows added since the last recount get the remembered state.
    void CheckNewRows();
    // Some row is selected or is the current row.
    bool AnyRowSelected() const;
};
