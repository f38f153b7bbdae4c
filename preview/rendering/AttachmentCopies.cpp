/*
 * Writes attachment copies on demand and remembers where each one went. copyOf looks the index up
 * first, then creates the folder if there is none yet, then writes the file and records its path.
 * removeAll forgets all of this, so a later copyOf starts a fresh folder.
 */
#include "preview/rendering/AttachmentCopies.h"

#include "base/NativePath.h"
#include "preview/rendering/PreviewFiles.h"

#include <cerrno>

#include <sys/stat.h>

AttachmentCopies::AttachmentCopies(std::string tempFolder)
    : m_tempFolder(std::move(tempFolder))
{
}

AttachmentCopies::~AttachmentCopies()
{
    removeAll();
}

bool AttachmentCopies::makeFolder(std::string& reason)
{
    if (!m_folder.empty())
        return true;
    if (m_tempFolder.empty()) {
        reason = "The private temporary folder cannot be used";
        return false;
    }
    const std::string folder = m_tempFolder + "/Attachments-" + pathToNative(newGuidString());
    // mkdir fails on a name that exists, so a folder or link already there is not taken over.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        reason = describeFileError(errno);
        return false;
    }
    m_folder = folder;
    return true;
}

bool AttachmentCopies::copyOf(const NewFileWriter& write, std::size_t index, const std::string& name,
                              std::string& path, std::string& reason)
{
    if (const auto known = m_copies.find(index); known != m_copies.end()) {
        path = known->second;
        return true;
    }
    if (!makeFolder(reason))
        return false;
    // Two attachments may share a name: the second finds it taken and gets number 1, and the
    // counter then holds 2, where the third starts.
    const SavedFile copy = saveAttachmentFile(write, m_folder, name, ExistingFile::KeepBoth, true, &m_nextNumbers[name]);
    if (!copy.saved) {
        reason = copy.reason;
        return false;
    }
    path = copy.path;
    m_copies.emplace(index, path);
    return true;
}

void AttachmentCopies::removeAll()
{
    if (!m_folder.empty())
        deleteFolderTree(pathFromNative(m_folder));
    m_folder.clear();
    m_copies.clear();
    m_nextNumbers.clear();
}
