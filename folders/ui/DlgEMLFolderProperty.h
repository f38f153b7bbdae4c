#pragma once

#include "EMLFolderList.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CDialogTemplate;
class CFolderGridModel;
class QTableView;

// "EML Folders Property": every added folder with the number of message files
// it directly holds, counted on a worker thread. It changes nothing. A close
// asked for while counting waits until the worker has stopped.
class CDlgEMLFolderProperty : public QDialog {
    Q_OBJECT
public:
    enum ControlId { kIdOK = 1, kIdCancel = 2, kIdFolderList = 1084 };
    enum Column { kColumnPath = 0, kColumnHierarchy = 1, kColumnItemCount = 2 };

    explicit CDlgEMLFolderProperty(const CEMLFolderList& treeFolders, QWidget* parent = nullptr);
    ~CDlgEMLFolderProperty() override;

    QWidget* Control(int id) const;
    QTableView& FolderGrid() const { return *m_gridFolders; }
    const CFolderGridModel& Rows() const { return *m_rows; }
    bool IsCounting() const { return m_bCounting != 0; }
    bool IsCloseRequested() const { return m_bCloseRequested; }

    void OnOK();
    void OnCancel();
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void FillRows();
    void CountThreadProc(std::vector<std::u16string> folders);
    void FillItemCounts(const std::vector<std::u16string>& folders);
    void SetItemCount(int row, int count);
    void OnCountFinished();

    int m_bCounting = 1;
    std::atomic<bool> m_bCloseRequested{false};
    const CEMLFolderList& m_pTreeFolders;
    std::unique_ptr<CDialogTemplate> m_template;
    QTableView* m_gridFolders = nullptr;
    CFolderGridModel* m_rows = nullptr;
    std::thread m_worker;
};
