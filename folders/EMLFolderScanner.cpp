#include "EMLFolderScanner.h"

#include "FileLarge.h"
#include "MessageFiles.h"
#include "MessageHeaderReader.h"
#include "NativePath.h"
#include "Text.h"

#include <chrono>
#include <climits>
#include <fcntl.h>
#include <thread>

namespace {

// The longest path the system opens is one byte shorter: the limit counts the final NUL.
constexpr size_t kPathLimit = PATH_MAX;

std::u16string PathTooLongReason(size_t pathBytes)
{
    return text::FromAscii("path too long to open (" + std::to_string(pathBytes) + " bytes, the system allows " +
                           std::to_string(kPathLimit - 1) + ")");
}

}  // namespace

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
    return HoldsMessageFile(entries);
}

bool CEMLFolderScanner::HoldsMessageFile(CFolderEnumerator& entries)
{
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

void CEMLFolderScanner::ReportSkipped(const std::u16string& folder, const std::u16string& reason)
{
    if (m_pSkipped)
        m_pSkipped->FolderSkipped(folder, reason);
}

std::vector<std::u16string> CEMLFolderScanner::CollectSubfolders(CFolderEnumerator& entries)
{
    std::vector<std::u16string> subfolders;
    entries.Rewind();
    while (GoOn() && entries.Next()) {
        if (entries.IsDirectory())
            subfolders.push_back(entries.Name());
    }
    return subfolders;
}

bool CEMLFolderScanner::EnterOnce(int base, const std::string& name)
{
    FolderIdentity identity;
    if (!GetFolderIdentity(base, name, identity))
        return true;  // unreadable or gone: opening it fails and is reported
    return m_enteredFolders.insert({identity.device, identity.inode}).second;
}

void CEMLFolderScanner::VisitFolder(std::vector<Level>& levels, const std::u16string& folder, int base,
                                    const std::string& name)
{
    CFolderEnumerator entries(base, name);
    if (!entries.IsOpen()) {
        ReportSkipped(folder, FormatSystemError(entries.OpenError()));
        return;
    }
    const size_t pathBytes = PathToNative(folder).size();
    if (HoldsMessageFile(entries)) {
        if (pathBytes < kPathLimit)
            AddFoundFolder(folder);
        else
            ReportSkipped(folder, PathTooLongReason(pathBytes));
    }
    levels.push_back(LevelOf(folder, pathBytes, entries));
}

CEMLFolderScanner::Level CEMLFolderScanner::LevelOf(const std::u16string& folder, size_t pathBytes,
                                                    CFolderEnumerator& entries)
{
    Level level{folder, CollectSubfolders(entries), 0, CFolderHandle()};
    // Below this folder a full path may pass the limit: its subfolders are then
    // opened through its handle. Only such folders hold one, so a deep tree
    // whose paths fit needs no descriptor per level.
    if (pathBytes + 1 + NAME_MAX >= kPathLimit && !level.subfolders.empty())
        level.handle = entries.DuplicateHandle();
    return level;
}

// Depth first, each folder before its subfolders, in enumeration order. An
// explicit stack keeps deep trees off the thread's stack.
void CEMLFolderScanner::WalkLevels(std::vector<Level>& levels, bool bottomShowsSubfolder)
{
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.subfolders.size() || !GoOn()) {
            levels.pop_back();
            continue;
        }
        const std::u16string& name = level.subfolders[level.next++];
        std::u16string subfolder = JoinPath(level.folder, name);
        const int base = level.handle.IsOpen() ? level.handle.Descriptor() : AT_FDCWD;
        const std::string nameAtBase = PathToNative(level.handle.IsOpen() ? name : subfolder);
        if (!EnterOnce(base, nameAtBase))
            continue;
        SetStatus(bottomShowsSubfolder && levels.size() == 1 ? subfolder : level.folder);
        VisitFolder(levels, subfolder, base, nameAtBase);  // may move `level`
    }
}

void CEMLFolderScanner::SearchFolders(const std::u16string& root, IFolderListTarget* list, IStatusText* statusText,
                                      ISkippedFolders* skipped)
{
    if (!list || !statusText)
        return;
    m_pTargetList = list;
    m_pStatusText = statusText;
    m_pSkipped = skipped;
    // Rows are only added by this search while it runs, so one pass over the
    // list replaces a walk of every row for each folder found.
    m_listedPaths.clear();
    for (int row = 0, rows = list->RowCount(); row < rows; ++row)
        m_listedPaths.insert(list->FirstCellText(row));
    m_trackListed = true;
    m_enteredFolders.clear();

    SetStatus(root);
    const std::string rootPath = PathToNative(root);
    EnterOnce(AT_FDCWD, rootPath);
    std::vector<Level> levels;
    VisitFolder(levels, root, AT_FDCWD, rootPath);
    WalkLevels(levels, true);

    m_trackListed = false;
    m_listedPaths.clear();
    m_enteredFolders.clear();
    m_pTargetList = nullptr;
    m_pSkipped = nullptr;
}

// Below the root level the status line shows the folder whose subfolders are examined.
void CEMLFolderScanner::SearchSubfolders(const std::u16string& folder)
{
    CFolderEnumerator entries(folder);
    std::vector<Level> levels;
    levels.push_back(LevelOf(folder, PathToNative(folder).size(), entries));
    WalkLevels(levels, false);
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
