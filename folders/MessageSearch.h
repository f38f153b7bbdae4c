#pragma once

#include "base/RunControl.h"
#include "folders/FolderScanner.h"
#include "folders/MessageQuery.h"
#include "folders/MessageSearchTarget.h"
#include "folders/ScannerSinks.h"

#include <atomic>
#include <string>
#include <unordered_set>
#include <vector>

// Finds the messages that match a query in every message folder below the
// given roots: the folder search walks each tree and every folder it finds is
// listed at once with the item list's reader, so matches arrive while the walk
// goes on. With a text source, words the columns lack are looked for in the
// message's text too. The run control steers it; a stop keeps what was found.
class MessageSearch : private FolderListTarget,
                      private StatusLine,
                      private SkippedFolderSink,
                      private ListRowTarget,
                      private ListingWindow {
public:
    explicit MessageSearch(MessageQuery query, MessageTextSource* textSource = nullptr);

    RunControl& runControl() { return m_control; }
    void run(const std::vector<std::u16string>& roots, MessageSearchTarget& target);
    // Searches exactly these folders, not the folders below them: the viewer
    // searches the folders its tree shows, each as a selection of it lists.
    void runInFolders(const std::vector<std::u16string>& folders, MessageSearchTarget& target);

    // Any thread may ask: a search stopped while stuck in a read is counted without it.
    size_t messagesRead() const { return m_read.load(std::memory_order_relaxed); }
    size_t matchCount() const { return m_matches; }

private:
    int numberOfRows() const override { return 0; }  // folders seen are kept in m_folders
    std::u16string firstCellText(int) const override { return std::u16string(); }
    void appendFolderRow(const std::u16string& path) override;
    void setStatusText(const std::u16string&) override {}
    void folderSkipped(const std::u16string& path, const std::u16string& reason) override;
    void appendRow(const ListRow&) override {}
    void itemFound(ListRow& row) override;

    bool goOn();
    bool rowMatches(const ListRow& row);

    MessageQuery m_query;
    MessageTextSource* m_textSource;
    MessageSearchTarget* m_target = nullptr;
    RunControl m_control;
    FolderScanner m_walker;
    FolderScanner m_lister;
    std::unordered_set<std::u16string> m_folders;  // listed already, when roots overlap
    std::u16string m_folder;
    std::string m_body;
    std::atomic<size_t> m_read{0};
    size_t m_matches = 0;
};
