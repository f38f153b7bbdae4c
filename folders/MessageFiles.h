#pragma once

#include "base/RunControl.h"

#include <string>
#include <string_view>

class FolderEnumerator;

// True when the name ends in a dot followed by EML or EMLX in any letter case
// (white space after the dot is ignored). Callers pass full paths.
bool isMessageFile(std::u16string_view name);

// What isMessageFile answers for the full path of a file of this name in any folder.
bool isMessageFileName(std::u16string_view name);

// True when the entry `entries` stands on is a message file: a message file
// name, and not a folder (a link counts as what it leads to).
bool isMessageFileEntry(const FolderEnumerator& entries);

// `name` appended to `folder` with one separator.
std::u16string joinPath(const std::u16string& folder, std::u16string_view name);
// The text after the last '/' of `path`; all of `path` when it has none.
std::u16string_view fileNameOf(std::u16string_view path);
// The text before the last '/' of `path`; "" when it has none or only the one at its start.
std::u16string_view folderOf(std::u16string_view path);

// Message files directly in `folder`; stops early, returning the count so far,
// once `run` is stopped. A folder that cannot be read counts 0.
int countMessageFiles(const std::u16string& folder, const RunControl& run);
