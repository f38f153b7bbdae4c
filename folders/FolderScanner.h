#pragma once

#include "base/RunControl.h"
#include "folders/FolderEnumerator.h"
#include "folders/ListRow.h"
#include "folders/ScannerSinks.h"
#include "mailread/MessageHeader.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class ParallelListReader;

// Worker-side state of a folder search or of a folder listing. Every loop
// over folder entries asks the run control before each entry: while it is
// paused the loop waits; once stopping, the loop ends as if there were no
// further entries. The header reader follows the same run control.
class FolderScanner {
public:
    FolderScanner();
    ~FolderScanner();

    RunControl& runControl() { return m_runControl; }
    // The listing's target while a listing runs; null outside one.
    ListRowTarget* listTarget() const { return m_itemList; }

    bool folderHasMessageFile(const std::u16string& folder);
    bool isFolderListed(const std::u16string& path) const;
    void addFoundFolder(const std::u16string& path);
    // `skipped`, when given, hears of every folder the search had to leave out.
    void searchFolders(const std::u16string& root, FolderListTarget* list, StatusLine* statusText,
                       SkippedFolderSink* skipped = nullptr);
    void searchSubfolders(const std::u16string& folder);

    // Files are read by this many readers at once (1: on the calling thread);
    // the rows reach the window in the same order either way.
    void setReaderCount(int readers);
    // While kept, the reader threads of one listing serve the next (a search
    // lists folder after folder); otherwise each listing ends its threads.
    void keepReaders(bool keep);
    // False when `folder` could not be opened; `openFailure`, when given, then
    // holds the system's reason. Nothing to list into is no failure.
    bool listFolderMessages(const std::u16string& folder, ListRowTarget* list, ListingWindow* progressWnd,
                            std::u16string* openFailure = nullptr);

private:
    RunControl m_runControl;

    // Search
    FolderListTarget* m_targetList = nullptr;
    StatusLine* m_statusText = nullptr;
    SkippedFolderSink* m_skipped = nullptr;

    // Listing
    MessageHeader m_header;
    ListRow m_row;
    ListRowTarget* m_itemList = nullptr;
    ListingWindow* m_progressWnd = nullptr;
    int m_readerCount;
    std::unique_ptr<ParallelListReader> m_readers;  // between listings only while kept
    bool m_keepReaders = false;

    // A folder of the search whose subfolders are being visited.
    struct Level {
        std::u16string folder;
        std::vector<std::u16string> subfolders;
        size_t next = 0;
        FolderHandle handle;  // open when subfolder paths may be too long to open
    };

    bool goOn() const;
    void listWithOneReader(const std::u16string& folder, FolderEnumerator& entries);
    // False when no reader thread could be started and nothing was listed.
    bool listWithReaders(const std::u16string& folder, FolderEnumerator& entries);
    void handOverRow(ListRow& row);
    void setStatus(const std::u16string& text);
    void reportSkipped(const std::u16string& folder, const std::u16string& reason);
    bool holdsMessageFile(FolderEnumerator& entries);
    // Subfolders in enumeration order; empty when the folder could not be read.
    std::vector<std::u16string> collectSubfolders(FolderEnumerator& entries);
    // False for a folder this search has entered before (by device and inode).
    bool enterOnce(int base, const std::string& name);
    // Opens `folder` (`name` inside `base`), lists it when it holds a message
    // file, and adds a level for its subfolders; an unreadable folder is reported,
    // a folder on a pseudo file system left out.
    void visitFolder(std::vector<Level>& levels, const std::u16string& folder, int base, const std::string& name);
    Level levelOf(const std::u16string& folder, size_t pathBytes, FolderEnumerator& entries);
    // Depth first through the levels; `bottomShowsSubfolder`: the status line shows
    // each subfolder of the first level rather than that level's folder.
    void walkLevels(std::vector<Level>& levels, bool bottomShowsSubfolder);

    std::unordered_set<std::u16string> m_listedPaths;  // rows of m_targetList, during a search
    bool m_trackListed = false;
    std::set<std::pair<uint64_t, uint64_t>> m_enteredFolders;
};
