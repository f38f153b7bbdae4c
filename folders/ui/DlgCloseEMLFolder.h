#pragma once

#include "EMLFolderList.h"

#include <QDialog>

#include <memory>

class CCheckBoxBCGPReportCtrl;
class CDialogTemplate;
class QLabel;

// "Close EML Folders": every added folder with a check box; OK removes the
// checked ones from the tree's list (the opener then rebuilds the tree).
class CDlgCloseEMLFolder : public QDialog {
    Q_OBJECT
public:
    enum ControlId { kIdOK = 1, kIdCancel = 2, kIdFolderList = 1084, kIdPrompt = 1093 };

    explicit CDlgCloseEMLFolder(CEMLFolderList& treeFolders, QWidget* parent = nullptr);
    ~CDlgCloseEMLFolder() override;

    QWidget* Control(int id) const;
    CCheckBoxBCGPReportCtrl& FolderGrid() const { return *m_gridFolders; }

    void OnOK();

private:
    void CreateControls();
    void FillRows();

    CEMLFolderList& m_pTreeFolders;
    std::unique_ptr<CDialogTemplate> m_template;
    QLabel* m_stcPrompt = nullptr;
    CCheckBoxBCGPReportCtrl* m_gridFolders = nullptr;
};
