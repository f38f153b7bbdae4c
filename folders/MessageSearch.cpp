/*
 * Lists folders one at a time and passes each row the lister reports through the query, handing
 * matches to the caller's target. Both entry points end in appendFolderRow; the rows come back
 * through itemFound, where they are counted and then tested, columns first and message text
 * second. The target pointer is set only while a run lasts, so the callbacks rely on being called
 * from within one.
 */
#include "folders/MessageSearch.h"

#include "folders/SearchText.h"

namespace {

constexpr size_t kProgressEvery = 256;

}  // namespace

MessageSearch::MessageSearch(MessageQuery query, MessageTextSource* textSource)
    : m_query(std::move(query)), m_textSource(textSource)
{
}

void MessageSearch::run(const std::vector<std::u16string>& roots, MessageSearchTarget& target)
{
    m_target = &target;
    m_lister.keepReaders(true);
    for (const std::u16string& root : roots) {
        if (!goOn())
            break;
        // A root that cannot be opened reaches folderSkipped from the walk.
        m_walker.searchFolders(root, this, this, this);
    }
    m_lister.keepReaders(false);
    m_target = nullptr;
}

void MessageSearch::runInFolders(const std::vector<std::u16string>& folders, MessageSearchTarget& target)
{
    m_target = &target;
    m_lister.keepReaders(true);
    for (const std::u16string& folder : folders)
        appendFolderRow(folder);
    m_lister.keepReaders(false);
    m_target = nullptr;
}

// Asked between steps: waits while paused, and passes a stop on to both scanners.
bool MessageSearch::goOn()
{
    if (m_control.waitWhilePaused())
        return true;
    m_walker.runControl().stop();
    m_lister.runControl().stop();
    return false;
}

void MessageSearch::appendFolderRow(const std::u16string& path)
{
    // The stop check comes first, so a folder passed over by a stop is not marked as listed.
    if (!goOn() || !m_folders.insert(path).second)
        return;
    m_folder = path;
    m_target->progress(m_read, m_matches, m_folder);
    // The folder may have gone, or lost its permissions, since the walk found it.
    std::u16string failure;
    if (!m_lister.listFolderMessages(path, this, this, &failure))
        m_target->folderSkipped(path, failure);
}

void MessageSearch::folderSkipped(const std::u16string& path, const std::u16string& reason)
{
    m_target->folderSkipped(path, reason);
}

void MessageSearch::itemFound(ListRow& row)
{
    if (!goOn())
        return;
    ++m_read;
    if (rowMatches(row)) {
        ++m_matches;
        m_target->messageFound(row, m_folder);
    }
    // Counts rows read, matching or not: reports follow rows 256, 512 and so on.
    if (m_read % kProgressEvery == 0)
        m_target->progress(m_read, m_matches, m_folder);
}

bool MessageSearch::rowMatches(const ListRow& row)
{
    const FoldedRow folded(row);
    if (m_query.matches(folded))
        return true;
    // Reading the text costs a file access, so it waits until the columns have failed and an
    // unprefixed word is still missing.
    if (!m_textSource || !m_query.needsBody(folded))
        return false;
    m_body.clear();
    std::u16string reason;
    if (!m_textSource->readMessageText(row.filePath, m_body, reason)) {
        // Without a reason the file is simply no match, and nothing is reported.
        if (!reason.empty())
            m_target->messageSkipped(row.filePath, reason);
        return false;
    }
    return m_query.matches(folded, searchtext::foldUtf8(m_body));
}
