#include "folders/MessageFiles.h"

#include "folders/FolderEnumerator.h"
#include "base/Text.h"

namespace {

bool isMessageExtension(std::u16string_view afterDot)
{
    const std::u16string_view extension = text::trimLeft(afterDot);
    return text::equalsNoCase(extension, u"eml") || text::equalsNoCase(extension, u"emlx");
}

}  // namespace

bool isMessageFile(std::u16string_view name)
{
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0)
        return false;
    return isMessageExtension(name.substr(dot + 1));
}

// In a full path the folder and its separator stand before the name, so a dot
// at the name's start still counts and a name without a dot never matches.
bool isMessageFileName(std::u16string_view name)
{
    const size_t dot = name.rfind(u'.');
    return dot != std::u16string_view::npos && isMessageExtension(name.substr(dot + 1));
}

bool isMessageFileEntry(const FolderEnumerator& entries)
{
    // The name first: it needs no system call, and most entries that are not messages fail it.
    return isMessageFileName(entries.name()) && !entries.isDirectory();
}

std::u16string joinPath(const std::u16string& folder, std::u16string_view name)
{
    std::u16string path;
    path.reserve(folder.size() + 1 + name.size());
    path = folder;
    if (path.empty() || path.back() != u'/')
        path.push_back(u'/');
    path.append(name);
    return path;
}

std::u16string_view fileNameOf(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view folderOf(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

int countMessageFiles(const std::u16string& folder, const RunControl& run)
{
    int count = 0;
    FolderEnumerator entries(folder);
    while (run.waitWhilePaused() && entries.next()) {
        if (isMessageFileEntry(entries))
            ++count;
    }
    return count;
}
