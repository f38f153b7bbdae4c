#include "EMLFolderScanner.h"

#include "MessageFiles.h"
#include "MessageHeaderReader.h"

#include <chrono>
#include <thread>

void CEMLFolderScanner::SetRunState(int state)
{
    m_nRunState = state;
    m_header.runState = state;
}

bool CEMLFolderScanner::GoOn() const
{
    return WaitWhilePaused(m_nRunState);
}

void CEMLFolderScanner::SetStatus(const std::u16string& text)
{
    if (m_pStatusText)
        m_pStatusText->SetStatusText(text);
}

bool CEMLFolderScanner::FolderHasMessageFile(const std::u16string& folder)
{
    CFolderEnumerator entries(folder);
    while (GoOn() && entries.Next()) {
        if (IsMessageFileName(entries.Name()) && !entries.IsDirectory())
            return true;
    }
    return false;
}

bool CEMLFolderScanner::IsFolderListed(const std::u16string& path) const
{
    // Paths compare exactly: /x/Mail and /x/mail are two folders.
    if (m_trackListed)
        return m_listedPaths.count(path) != 0;
    if (!m_pTargetList)
        return false;
    for (int row = 0, rows = m_pTargetList->RowCount(); row < rows; ++row)
        if (m_pTargetList->FirstCellText(row) == path)
            return true;
    return false;
}

void CEMLFolderScanner::AddFoundFolder(const std::u16string& path)
{
    if (!m_pTargetList || IsFolderListed(path))
        return;
    m_pTargetList->AppendFolderRow(path);
    if (m_trackListed)
        m_listedPaths.insert(path);
}

std::vector<std::u16string> CEMLFolderScanner::CollectSubfolders(const std::u16string& folder)
{
    std::vector<std::u16string> subfolders;
    CFolderEnumerator entries(folder);
    while (GoOn() && entries.Next()) {
        if (entries.IsDirectory())
            subfolders.push_back(entries.Name());
    }
    return subfolders;
}

bool CEMLFolderScanner::EnterOnce(const std::u16string& folder)
{
    FolderIdentity identity;
    if (!GetFolderIdentity(folder, identity))
        return true;  // unreadable or gone: it yields no entries anyway
    return m_enteredFolders.insert({identity.device, identity.inode}).second;
}

void CEMLFolderScanner::ExamineSubfolder(const std::u16string& subfolder)
{
    if (FolderHasMessageFile(subfolder))
        AddFoundFolder(subfolder);
}

void CEMLFolderScanner::SearchFolders(const std::u16string& root, IFolderListTarget* list, IStatusText* statusText)
{
    if (!list || !statusText)
        return;
    m_pTargetList = list;
    m_pStatusText = statusText;
    // Rows are only added by this search while it runs, so one pass over the
    // list replaces a walk of every row for each folder found.
    m_listedPaths.clear();
    for (int row = 0, rows = list->RowCount(); row < rows; ++row)
        m_listedPaths.insert(list->FirstCellText(row));
    m_trackListed = true;
    m_enteredFolders.clear();

    SetStatus(root);
    EnterOnce(root);
    ExamineSubfolder(root);
    for (const std::u16string& name : CollectSubfolders(root)) {
        if (!GoOn())
            break;
        const std::u16string subfolder = JoinPath(root, name);
        if (!EnterOnce(subfolder))
            continue;
        SetStatus(subfolder);
        ExamineSubfolder(subfolder);
        SearchSubfolders(subfolder);
    }

    m_trackListed = false;
    m_listedPaths.clear();
    m_enteredFolders.clear();
    m_pTargetList = nullptr;
}

// Depth first, each folder before its subfolders, in enumeration order. An
// explicit stack keeps deep trees off the thread's stack.
void CEMLFolderScanner::SearchSubfolders(const std::u16string& folder)
{
    struct Level {
        std::u16string folder;
        std::vector<std::u16string> subfolders;
        size_t next = 0;
    };
    std::vector<Level> levels;
    levels.push_back({folder, CollectSubfolders(folder), 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.subfolders.size() || !GoOn()) {
            levels.pop_back();
            continue;
        }
        std::u16string subfolder = JoinPath(level.folder, level.subfolders[level.next++]);
        if (!EnterOnce(subfolder))
            continue;
        SetStatus(level.folder);
        ExamineSubfolder(subfolder);
        std::vector<std::u16string> below = CollectSubfolders(subfolder);
        levels.push_back({std::move(subfolder), std::move(below), 0});
    }
}

void CEMLFolderScanner::ListFolderMessages(const std::u16string& folder, IItemList* list,
                                           IItemProgressWindow* progressWnd)
{
    if (!list)
        return;
    m_pItemList = list;
    m_hProgressWnd = progressWnd;
    CFolderEnumerator entries(folder);
    while (GoOn() && entries.Next()) {
        // Only message files are read, so only their entries need the folder test.
        if (!IsMessageFileName(entries.Name()) || entries.IsDirectory())
            continue;
        ListFile(JoinPath(folder, entries.Name()));
    }
    m_hProgressWnd = nullptr;
    m_pItemList = nullptr;
}

void CEMLFolderScanner::ListFile(const std::u16string& path)
{
    ResetListRow(m_row);
    if (IsMessageFile(path))
        ReadAndListMessage(path);
}

bool CEMLFolderScanner::ReadAndListMessage(const std::u16string& path)
{
    std::u16string baseName;
    const size_t slash = path.rfind(u'/');
    if (slash != std::u16string::npos && slash >= 1)
        baseName = path.substr(slash + 1);
    const size_t dot = baseName.rfind(u'.');
    if (dot != std::u16string::npos && dot >= 1)
        baseName.resize(dot);
    m_row.subject = std::move(baseName);

    m_header.runState = kRunStateRun;
    ResetHeaderRecord(m_header);
    ReadMessageFile(m_header, path);

    CopyHeaderFields(m_header, m_row);
    if (!m_header.subject.empty())
        m_row.subject = m_header.subject;
    if (m_row.ShowsNothing()) {
        ResetListRow(m_row);
        return false;
    }
    m_row.filePath = path;
    while (m_nRunState == kRunStatePause)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (m_nRunState == kRunStateRun)
        HandOverRow();  // a stop drops the row of the file it interrupted
    return true;
}

void CEMLFolderScanner::HandOverRow()
{
    if (m_row.ShowsNothing() || !m_pItemList) {
        ResetListRow(m_row);
        return;
    }
    if (m_hProgressWnd)
        m_hProgressWnd->SendItemFound(m_row);
    ResetListRow(m_row);
}
