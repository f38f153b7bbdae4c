#pragma once

#include "FolderEnumerator.h"
#include "HeaderInfo.h"
#include "ListRowInfo.h"
#include "ScannerSinks.h"

#include <atomic>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// Worker-side state of a folder search or of a folder listing. Every loop
// over folder entries reads m_nRunState before each entry: while it is 2
// (paused) it sleeps 200 ms and looks again; then any nonzero value ends the
// loop as if there were no further entries.
class CEMLFolderScanner {
public:
    std::atomic<int> m_nRunState{kRunStateRun};

    // Search
    IFolderListTarget* m_pTargetList = nullptr;
    IStatusText* m_pStatusText = nullptr;
    ISkippedFolders* m_pSkipped = nullptr;

    // Listing
    ST_EML_HEADER_INFO m_header;
    ST_EML_LIST_ROW_INFO m_row;
    IItemList* m_pItemList = nullptr;
    IItemProgressWindow* m_hProgressWnd = nullptr;

    // Sets both run states together, as the owner of a listing does.
    void SetRunState(int state);

    bool FolderHasMessageFile(const std::u16string& folder);
    bool IsFolderListed(const std::u16string& path) const;
    void AddFoundFolder(const std::u16string& path);
    // `skipped`, when given, hears of every folder the search had to leave out.
    void SearchFolders(const std::u16string& root, IFolderListTarget* list, IStatusText* statusText,
                       ISkippedFolders* skipped = nullptr);
    void SearchSubfolders(const std::u16string& folder);

    void ListFolderMessages(const std::u16string& folder, IItemList* list, IItemProgressWindow* progressWnd);
    void ListFile(const std::u16string& path);
    bool ReadAndListMessage(const std::u16string& path);
    void HandOverRow();

private:
    // A folder of the search whose subfolders are being visited.
    struct Level {
        std::u16string folder;
        std::vector<std::u16string> subfolders;
        size_t next = 0;
        CFolderHandle handle;  // open when subfolder paths may be too long to open
    };

    bool GoOn() const;
    void SetStatus(const std::u16string& text);
    void ReportSkipped(const std::u16string& folder, const std::u16string& reason);
    bool HoldsMessageFile(CFolderEnumerator& entries);
    // Subfolders in enumeration order; empty when the folder could not be read.
    std::vector<std::u16string> CollectSubfolders(CFolderEnumerator& entries);
    // False for a folder this search has entered before (by device and inode).
    bool EnterOnce(int base, const std::string& name);
    // Opens `folder` (`name` inside `base`), lists it when it holds a message
    // file, and adds a level for its subfolders; an unreadable folder is reported.
    void VisitFolder(std::vector<Level>& levels, const std::u16string& folder, int base, const std::string& name);
    Level LevelOf(const std::u16string& folder, size_t pathBytes, CFolderEnumerator& entries);
    // Depth first through the levels; `bottomShowsSubfolder`: the status line shows
    // each subfolder of the first level rather than that level's folder.
    void WalkLevels(std::vector<Level>& levels, bool bottomShowsSubfolder);

    std::unordered_set<std::u16string> m_listedPaths;  // rows of m_pTargetList, during a search
    bool m_trackListed = false;
    std::set<std::pair<uint64_t, uint64_t>> m_enteredFolders;
};
