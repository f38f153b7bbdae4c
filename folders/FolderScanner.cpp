#include "folders/FolderScanner.h"

#include "base/LargeFileReader.h"
#include "folders/MessageFiles.h"
#include "folders/ParallelListReader.h"
#include "mailread/MessageHeaderReader.h"
#include "base/NativePath.h"
#include "base/Text.h"

#include <climits>
#include <fcntl.h>

namespace {

// The longest path the system opens is one byte shorter: the limit counts the final NUL.
constexpr size_t kPathLimit = PATH_MAX;

std::u16string pathTooLongReason(size_t pathBytes)
{
    return text::fromAscii("path too long to open (" + std::to_string(pathBytes) + " bytes, the system allows " +
                           std::to_string(kPathLimit - 1) + ")");
}

}  // namespace

FolderScanner::FolderScanner()
    : m_readerCount(defaultReaderCount())
{
    m_header.runControl = &m_runControl;
}

FolderScanner::~FolderScanner() = default;

void FolderScanner::setReaderCount(int readers)
{
    m_readerCount = readers;
    m_readers.reset();
}

void FolderScanner::keepReaders(bool keep)
{
    m_keepReaders = keep;
    if (!keep)
        m_readers.reset();
}

bool FolderScanner::goOn() const
{
    return m_runControl.waitWhilePaused();
}

void FolderScanner::setStatus(const std::u16string& text)
{
    if (m_statusText)
        m_statusText->setStatusText(text);
}

bool FolderScanner::folderHasMessageFile(const std::u16string& folder)
{
    FolderEnumerator entries(folder);
    return holdsMessageFile(entries);
}

bool FolderScanner::holdsMessageFile(FolderEnumerator& entries)
{
    while (goOn() && entries.next()) {
        if (isMessageFileEntry(entries))
            return true;
    }
    return false;
}

bool FolderScanner::isFolderListed(const std::u16string& path) const
{
    // Paths compare exactly: /x/Mail and /x/mail are two folders.
    if (m_trackListed)
        return m_listedPaths.count(path) != 0;
    if (!m_targetList)
        return false;
    for (int row = 0, rows = m_targetList->numberOfRows(); row < rows; ++row)
        if (m_targetList->firstCellText(row) == path)
            return true;
    return false;
}

void FolderScanner::addFoundFolder(const std::u16string& path)
{
    if (!m_targetList || isFolderListed(path))
        return;
    m_targetList->appendFolderRow(path);
    if (m_trackListed)
        m_listedPaths.insert(path);
}

void FolderScanner::reportSkipped(const std::u16string& folder, const std::u16string& reason)
{
    if (m_skipped)
        m_skipped->folderSkipped(folder, reason);
}

std::vector<std::u16string> FolderScanner::collectSubfolders(FolderEnumerator& entries)
{
    std::vector<std::u16string> subfolders;
    entries.rewind();
    while (goOn() && entries.next()) {
        if (entries.isDirectory())
            subfolders.push_back(entries.name());
    }
    return subfolders;
}

bool FolderScanner::enterOnce(int base, const std::string& name)
{
    FolderIdentity identity;
    if (!getFolderIdentity(base, name, identity))
        return true;  // unreadable or gone: opening it fails and is reported
    return m_enteredFolders.insert({identity.device, identity.inode}).second;
}

void FolderScanner::visitFolder(std::vector<Level>& levels, const std::u16string& folder, int base,
                                    const std::string& name)
{
    FolderEnumerator entries(base, name);
    if (!entries.isOpen()) {
        reportSkipped(folder, formatSystemError(entries.openError()));
        return;
    }
    // Checked on the opened folder, so a link into such a file system is caught too.
    if (entries.isOnPseudoFileSystem())
        return;
    const size_t pathBytes = pathToNative(folder).size();
    if (holdsMessageFile(entries)) {
        if (pathBytes < kPathLimit)
            addFoundFolder(folder);
        else
            reportSkipped(folder, pathTooLongReason(pathBytes));
    }
    levels.push_back(levelOf(folder, pathBytes, entries));
}

FolderScanner::Level FolderScanner::levelOf(const std::u16string& folder, size_t pathBytes,
                                                    FolderEnumerator& entries)
{
    Level level{folder, collectSubfolders(entries), 0, FolderHandle()};
    // Below this folder a full path may pass the limit: its subfolders are then
    // opened through its handle. Only such folders hold one, so a deep tree
    // whose paths fit needs no descriptor per level.
    if (pathBytes + 1 + NAME_MAX >= kPathLimit && !level.subfolders.empty())
        level.handle = entries.duplicateHandle();
    return level;
}

// Depth first, each folder before its subfolders, in enumeration order. An
// explicit stack keeps deep trees off the thread's stack.
void FolderScanner::walkLevels(std::vector<Level>& levels, bool bottomShowsSubfolder)
{
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.subfolders.size() || !goOn()) {
            levels.pop_back();
            continue;
        }
        const std::u16string& name = level.subfolders[level.next++];
        std::u16string subfolder = joinPath(level.folder, name);
        const int base = level.handle.isOpen() ? level.handle.descriptor() : AT_FDCWD;
        const std::string nameAtBase = pathToNative(level.handle.isOpen() ? name : subfolder);
        if (!enterOnce(base, nameAtBase))
            continue;
        setStatus(bottomShowsSubfolder && levels.size() == 1 ? subfolder : level.folder);
        visitFolder(levels, subfolder, base, nameAtBase);  // may move `level`
    }
}

void FolderScanner::searchFolders(const std::u16string& root, FolderListTarget* list, StatusLine* statusText,
                                      SkippedFolderSink* skipped)
{
    if (!list || !statusText)
        return;
    m_targetList = list;
    m_statusText = statusText;
    m_skipped = skipped;
    // Rows are only added by this search while it runs, so one pass over the
    // list replaces a walk of every row for each folder found.
    m_listedPaths.clear();
    for (int row = 0, rows = list->numberOfRows(); row < rows; ++row)
        m_listedPaths.insert(list->firstCellText(row));
    m_trackListed = true;
    m_enteredFolders.clear();

    setStatus(root);
    const std::string rootPath = pathToNative(root);
    enterOnce(AT_FDCWD, rootPath);
    std::vector<Level> levels;
    visitFolder(levels, root, AT_FDCWD, rootPath);
    walkLevels(levels, true);

    m_trackListed = false;
    m_listedPaths.clear();
    m_enteredFolders.clear();
    m_targetList = nullptr;
    m_skipped = nullptr;
}

// Below the root level the status line shows the folder whose subfolders are examined.
void FolderScanner::searchSubfolders(const std::u16string& folder)
{
    FolderEnumerator entries(folder);
    std::vector<Level> levels;
    levels.push_back(levelOf(folder, pathToNative(folder).size(), entries));
    walkLevels(levels, false);
}

bool FolderScanner::listFolderMessages(const std::u16string& folder, ListRowTarget* list,
                                           ListingWindow* progressWnd, std::u16string* openFailure)
{
    if (!list)
        return true;
    FolderEnumerator entries(folder);
    if (!entries.isOpen()) {
        if (openFailure)
            *openFailure = formatSystemError(entries.openError());
        return false;
    }
    m_itemList = list;
    m_progressWnd = progressWnd;
    if (m_readerCount <= 1 || !listWithReaders(folder, entries))
        listWithOneReader(folder, entries);
    m_progressWnd = nullptr;
    m_itemList = nullptr;
    return true;
}

// Only message files are read, so only their entries need the folder test.
void FolderScanner::listWithOneReader(const std::u16string& folder, FolderEnumerator& entries)
{
    while (goOn() && entries.next()) {
        if (!isMessageFileEntry(entries))
            continue;
        if (readListRow(m_header, joinPath(folder, entries.name()), m_row) && goOn())
            handOverRow(m_row);  // a stop drops the row of the file it interrupted
    }
}

bool FolderScanner::listWithReaders(const std::u16string& folder, FolderEnumerator& entries)
{
    const auto nextPath = [&](std::u16string& path) {
        while (entries.next()) {
            if (isMessageFileEntry(entries)) {
                path = joinPath(folder, entries.name());
                return true;
            }
        }
        return false;
    };
    if (!m_readers)
        m_readers = std::make_unique<ParallelListReader>(m_readerCount, m_runControl);
    const bool listed = m_readers->run(nextPath, [this](ListRow& row) { handOverRow(row); });
    if (!m_keepReaders)
        m_readers.reset();
    return listed;
}

void FolderScanner::handOverRow(ListRow& row)
{
    if (m_progressWnd && !row.showsNothing())
        m_progressWnd->itemFound(row);
}
