#pragma once

#include "folders/FolderRecordList.h"
#include "folders/FolderScanner.h"
#include "folders/ui/FolderSearchSink.h"
#include "folders/TreeFolderIndex.h"
#include "folders/UsedNames.h"

#include <QDialog>

#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class FoundFolderTable;
class DialogTemplate;
class QLabel;
class QLineEdit;

// "Add EML Files Folder": the user picks a folder, adds it or searches below
// it for every folder holding message files, gives each a display hierarchy
// and hands the checked rows over as folder records on OK.
class AddFoldersDialog : public QDialog {
    Q_OBJECT
public:
    // Control numbers of the dialog's layout, as its template places them.
    static constexpr int kIdOK = 1, kIdBrowse = 1001, kIdAdd = 1058, kIdFolderPath = 1068, kIdSearch = 1069,
                         kIdStop = 1070, kIdRemove = 1071, kIdRemoveAll = 1072, kIdStatus = 1073,
                         kIdDefaultHierarchy = 1079, kIdFolderList = 1084, kIdHint = 1094;
    // Column numbers of the folder table.
    static constexpr int kColumnPath = 0, kColumnHierarchy = 1, kColumnUpdate = 2;

    explicit AddFoldersDialog(FolderRecordList& treeFolders, QWidget* parent = nullptr);
    ~AddFoldersDialog() override;

    // The records handed over by OK; empty otherwise.
    const FolderRecordList& resultList() const { return m_resultFolders; }

    bool isSearching() const { return m_searching; }
    QWidget* control(int id) const;
    FoundFolderTable& folderGrid() const { return *m_gridFolders; }
    const std::u16string& folderPath() const { return m_folderPath; }

    // Commands of the dialog's buttons.
    void onBrowse();
    void onSearch();
    void onStop();
    void onRemove();
    void onRemoveAll();
    void onAdd();
    void onDefaultHierarchy();
    void onOK();

    // Escape and the close box: while a search runs they stop it, and the
    // dialog closes once the search has ended.
    void reject() override;

    // Display hierarchies.
    void collectUsedNames();
    bool isNameUsed(std::u16string_view name) const;
    std::u16string makeDefaultHierarchy(const std::u16string& path) const;
    std::u16string makeUniqueName(const std::u16string& base);
    void assignDefaultHierarchy(int row, const std::u16string& path);
    void assignMissingHierarchies();
    TreeMatch findInTree(const std::u16string& path, const std::u16string& hierarchy) const;
    void collectCheckedFolders();

private:
    void createControls();
    void enableControls(bool enable);
    void updateRowButtons(bool enable);
    void updateStopButtonText();
    void updateSearchButtons();
    bool isFolderListed(const std::u16string& path) const;
    std::u16string takeDefaultName(const std::u16string& path);
    void setHierarchy(int row, const std::u16string& name, int flag);
    int rowFlag(int row) const;
    std::u16string cellText(int row, int column) const;
    std::vector<std::u16string> listedFolders() const;
    void showNotice(const QString& text);

    void searchThreadProc(std::u16string root);
    void onFoldersFound(std::vector<std::u16string>&& folders);
    void onSearchFinished();
    void endSearch();

    FolderRecordList& m_treeFolders;
    // Path -> hierarchy of the tree's folders, taken when a search starts.
    std::unordered_map<std::u16string, std::u16string> m_treeHierarchies;
    FolderRecordList m_resultFolders;
    bool m_searching = false;
    bool m_closeWhenStopped = false;
    UsedNames m_usedNames;
    FolderScanner m_scanner;
    std::u16string m_folderPath;

    std::unique_ptr<DialogTemplate> m_template;
    QLineEdit* m_editFolderPath = nullptr;
    FoundFolderTable* m_gridFolders = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_hint = nullptr;

    FolderSearchSink m_sink;
    std::thread m_worker;
};
