#include "MessageFiles.h"

#include "FolderEnumerator.h"
#include "Text.h"

namespace {

bool IsMessageExtension(std::u16string_view afterDot)
{
    const std::u16string_view extension = text::TrimLeft(afterDot);
    return text::EqualsNoCase(extension, u"eml") || text::EqualsNoCase(extension, u"emlx");
}

}  // namespace

bool IsMessageFile(std::u16string_view name)
{
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0)
        return false;
    return IsMessageExtension(name.substr(dot + 1));
}

// In a full path the folder and its separator stand before the name, so a dot
// at the name's start still counts and a name without a dot never matches.
bool IsMessageFileName(std::u16string_view name)
{
    const size_t dot = name.rfind(u'.');
    return dot != std::u16string_view::npos && IsMessageExtension(name.substr(dot + 1));
}

std::u16string JoinPath(const std::u16string& folder, std::u16string_view name)
{
    std::u16string path;
    path.reserve(folder.size() + 1 + name.size());
    path = folder;
    if (path.empty() || path.back() != u'/')
        path.push_back(u'/');
    path.append(name);
    return path;
}

int CountMessageFiles(const std::u16string& folder, const std::atomic<bool>& closeRequested)
{
    int count = 0;
    CFolderEnumerator entries(folder);
    while (!closeRequested.load() && entries.Next()) {
        if (IsMessageFileName(entries.Name()) && !entries.IsDirectory())
            ++count;
    }
    return count;
}
