#pragma once

#include "base/RunControl.h"
#include "folders/FolderRecordList.h"

#include <QDialog>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class DialogTemplate;
class FolderTableModel;
class QTableView;

// "EML Folders Property": every added folder with the number of message files
// it directly holds, counted on a worker thread. It changes nothing. A close
// asked for while counting waits until the worker has stopped.
class FolderPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // Control numbers of the dialog's layout, as its template places them.
    static constexpr int kIdOK = 1, kIdCancel = 2, kIdFolderList = 1084;
    // Column numbers of the folder table.
    static constexpr int kColumnPath = 0, kColumnHierarchy = 1, kColumnItemCount = 2;

    explicit FolderPropertiesDialog(const FolderRecordList& treeFolders, QWidget* parent = nullptr);
    ~FolderPropertiesDialog() override;

    QWidget* control(int id) const;
    QTableView& folderGrid() const { return *m_gridFolders; }
    const FolderTableModel& folderRows() const { return *m_rows; }
    bool isCounting() const { return m_counting != 0; }
    bool isCloseRequested() const { return m_countRun.state() == RunState::Stopping; }

    void onOK();
    void onCancel();
    void accept() override { onOK(); }
    void reject() override { onCancel(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void fillRows();
    void countThreadProc(std::vector<std::u16string> folders);
    void fillItemCounts(const std::vector<std::u16string>& folders);
    void setItemCount(int row, int count);
    void onCountFinished();

    int m_counting = 1;
    RunControl m_countRun;  // stopped when the dialog closes during the count
    const FolderRecordList& m_treeFolders;
    std::unique_ptr<DialogTemplate> m_template;
    QTableView* m_gridFolders = nullptr;
    FolderTableModel* m_rows = nullptr;
    std::thread m_worker;
};
