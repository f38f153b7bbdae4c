#pragma once

#include "EMLFolderList.h"
#include "EMLFolderScanner.h"
#include "FolderSearchSink.h"
#include "TreeFolderIndex.h"
#include "UsedNames.h"

#include <QDialog>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class CCheckBoxBCGPGridCtrl;
class CDialogTemplate;
class QLabel;
class QLineEdit;

// "Add EML Files Folder": the user picks a folder, adds it or searches below
// it for every folder holding message files, gives each a display hierarchy
// and hands the checked rows over as folder records on OK.
class CSearchEMLFolders : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        kIdOK = 1,
        kIdBrowse = 1001,
        kIdAdd = 1058,
        kIdFolderPath = 1068,
        kIdSearch = 1069,
        kIdStop = 1070,
        kIdRemove = 1071,
        kIdRemoveAll = 1072,
        kIdStatus = 1073,
        kIdDefaultHierarchy = 1079,
        kIdFolderList = 1084,
        kIdHint = 1094,
    };
    enum Column { kColumnPath = 0, kColumnHierarchy = 1, kColumnUpdate = 2 };

    explicit CSearchEMLFolders(CEMLFolderList& treeFolders, QWidget* parent = nullptr);
    ~CSearchEMLFolders() override;

    // The records handed over by OK; empty otherwise.
    const CEMLFolderList& ResultList() const { return m_pResultFolders; }

    bool IsSearching() const { return m_bSearching; }
    QWidget* Control(int id) const;
    CCheckBoxBCGPGridCtrl& FolderGrid() const { return *m_gridFolders; }
    const std::u16string& FolderPath() const { return m_strFolderPath; }

    // Commands of the dialog's buttons.
    void OnBrowse();
    void OnSearch();
    void OnStop();
    void OnRemove();
    void OnRemoveAll();
    void OnAdd();
    void OnDefaultHierarchy();
    void OnOK();

    // Escape and the close box: while a search runs they stop it, and the
    // dialog closes once the search has ended.
    void reject() override;

    // Display hierarchies.
    void CollectUsedNames();
    bool IsNameUsed(std::u16string_view name) const;
    std::u16string MakeDefaultHierarchy(const std::u16string& path) const;
    std::u16string MakeUniqueName(const std::u16string& base);
    void AssignDefaultHierarchy(int row, const std::u16string& path);
    void AssignMissingHierarchies();
    TreeMatch FindInTree(const std::u16string& path, const std::u16string& hierarchy) const;
    void CollectCheckedFolders();

private:
    void CreateControls();
    void EnableControls(bool enable);
    void UpdateRowButtons(bool enable);
    void UpdateStopButtonText();
    void UpdateSearchButtons();
    bool IsFolderListed(const std::u16string& path) const;
    std::u16string TakeDefaultName(const std::u16string& path);
    void SetHierarchy(int row, const std::u16string& name, int flag);
    int RowFlag(int row) const;
    std::u16string CellText(int row, int column) const;
    std::vector<std::u16string> ListedFolders() const;
    void ShowNotice(const QString& text);

    void SearchThreadProc(std::u16string root);
    void OnFoldersFound(std::vector<std::u16string>&& folders);
    void OnSearchFinished();

    CEMLFolderList& m_pTreeFolders;
    CEMLFolderList m_pResultFolders;
    bool m_bSearching = false;
    bool m_bCloseWhenStopped = false;
    CUsedNames m_lstUsedNames;
    CEMLFolderScanner m_scanner;
    std::u16string m_strFolderPath;

    std::unique_ptr<CDialogTemplate> m_template;
    QLineEdit* m_editFolderPath = nullptr;
    CCheckBoxBCGPGridCtrl* m_gridFolders = nullptr;
    QLabel* m_stcStatus = nullptr;
    QLabel* m_stcHint = nullptr;

    CFolderSearchSink m_sink;
    std::thread m_worker;
};
