#pragma once

#include "folders/FolderRecordList.h"

#include <string>
#include <string_view>

// What a path handed to the viewer (command line, another start, a drop) is.
enum class OpenTargetKind { Folder, MessageFile, Missing, NotMessage, NoMessageFiles };

struct OpenTarget {
    std::u16string path;    // absolute, as absoluteOpenPath leaves it
    OpenTargetKind kind = OpenTargetKind::Missing;
    std::u16string folder;  // the folder to add: the path itself, or a message file's folder
};

// The argument's bytes as an absolute path (relative ones against the current
// folder) without "." and ".." parts or a trailing "/"; the bytes of every name
// are kept (lossless UTF-16, see NativePath).
std::u16string absoluteOpenPath(std::string_view nativeArgument);

// Looks at the file system once: a folder needs a message file directly in it,
// a file needs a message file name (links are followed, as a file manager does).
OpenTarget classifyOpenTarget(const std::u16string& absolutePath);

// Appends `folder` unless the list holds that path already; true when it was
// appended. Its display hierarchy is `hierarchy`, or the default one when that
// is empty, numbered as the Add dialog numbers a name the list has taken.
bool addFolderOnce(FolderRecordList& folders, const std::u16string& folder, std::u16string_view hierarchy = {});
