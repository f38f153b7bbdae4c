#pragma once

#include <string>

// Temporary files and folders of the message preview. Paths use "/" and the
// lossless conversion to file-system bytes; every failure is ignored or gives "".

// $TMPDIR (else /tmp) + "/zozadizuv-" + the user id, made with mode 0700. A folder of
// that name that is a link, belongs to someone else or is open to others gives "".
std::u16string GetTempFolderPath();
std::u16string GetProgramFolderPath();  // the folder of /proc/self/exe
std::u16string NewGuidString();         // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, random
// The temporary folder + "/VERADazeder" ("" without a temporary folder); nothing is created there.
std::u16string PreviewFolderPath();
// Empties and recreates the preview folder and returns it ("" without a temporary folder).
std::u16string PreparePreviewFolder();
// Removes a folder with everything below it; links are removed, never followed.
// An absolute path is split into parent and name; any other path is a name under the program folder.
void DeleteFolderTree(const std::u16string& path);
// Creates the last level of `path` with its name cleaned, when nothing exists there; returns the folder path.
std::u16string CreateFolderIfMissing(const std::u16string& path);
std::u16string CleanFolderName(const std::u16string& name);

bool CopyFileNoOverwrite(const std::u16string& source, const std::u16string& target);
bool MoveFileNoOverwrite(const std::u16string& source, const std::u16string& target);
bool PathExists(const std::u16string& path);  // anything at the path, a broken link included
