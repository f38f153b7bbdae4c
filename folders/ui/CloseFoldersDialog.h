#pragma once

#include "folders/FolderRecordList.h"

#include <QDialog>

#include <memory>

class AddedFolderTable;
class DialogTemplate;
class QLabel;

// "Close EML Folders": every added folder with a check box; OK removes the
// checked ones from the tree's list (the opener then rebuilds the tree).
class CloseFoldersDialog : public QDialog {
    Q_OBJECT
public:
    // Control numbers of the dialog's layout, as its template places them.
    static constexpr int kIdOK = 1, kIdCancel = 2, kIdFolderList = 1084, kIdPrompt = 1093;

    explicit CloseFoldersDialog(FolderRecordList& treeFolders, QWidget* parent = nullptr);
    ~CloseFoldersDialog() override;

    QWidget* control(int id) const;
    AddedFolderTable& folderGrid() const { return *m_gridFolders; }

    void onOK();

private:
    void createControls();
    void fillRows();

    FolderRecordList& m_treeFolders;
    std::unique_ptr<DialogTemplate> m_template;
    QLabel* m_prompt = nullptr;
    AddedFolderTable* m_gridFolders = nullptr;
};
