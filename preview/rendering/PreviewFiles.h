#pragma once

#include <atomic>
#include <string>
#include <string_view>

// Temporary files and folders of the message preview. Paths use "/" and the
// lossless conversion to file-system bytes; failures give "" or false, and where
// the user is told, a reason in plain words.

// The private temporary folder and, when it cannot be used, why and what the user can do.
struct TempFolderState {
    std::u16string path;     // $TMPDIR (else /tmp) + "/zozadizuv-" + the user id
    std::u16string problem;  // "" when usable, else a sentence naming the folder and the reason
    std::u16string remedy;   // the fix, as a sentence ("" when usable)
    bool usable() const { return problem.empty(); }
};

// Makes the folder with mode 0700 when missing; a folder of that name that is a link,
// is not a folder, belongs to someone else or is open to others is refused, and so is a
// path too long for the preview's files (then nothing is made).
TempFolderState inspectTempFolder();
// The folder's path when usable, else "".
std::u16string getTempFolderPath();
std::u16string getProgramFolderPath();  // the folder of /proc/self/exe
std::u16string newGuidString();         // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, random
// The temporary folder + "/VERADazeder" ("" without a temporary folder); nothing is created there.
std::u16string previewFolderPath();
// Empties and recreates the preview folder and returns it ("" without a temporary folder).
std::u16string preparePreviewFolder();
// Removes a folder with everything below it; links are removed, never followed.
// An absolute path is split into parent and name; any other path is a name under the program folder.
void deleteFolderTree(const std::u16string& path);
// Creates the last level of `path` with its name cleaned, when nothing exists there; returns the folder
// path, or "" (and makes nothing) when that path is longer than 240 characters.
std::u16string createFolderIfMissing(const std::u16string& path);
std::u16string cleanFolderName(const std::u16string& name);

// Copies a regular file (a link to one is followed) to a new file `target` (never a link,
// never overwritten, mode 0600). The source is opened without waiting, so a pipe or a
// device is refused by what fstat says, and at most the size fstat reported is copied,
// so a file that keeps growing ends. A failure removes the target and sets `reason`
// (a sentence naming the file); a set `cancel` stops the copy the same way, with no reason.
bool copyFileNoOverwrite(const std::u16string& source, const std::u16string& target, std::u16string* reason = nullptr,
                         const std::atomic<bool>* cancel = nullptr);
bool moveFileNoOverwrite(const std::u16string& source, const std::u16string& target);
bool pathExists(const std::u16string& path);  // anything at the path, a broken link included
// A page's bytes: UTF-16LE code units after a byte-order mark, so the browser knows the encoding.
std::string pageFileBytes(std::u16string_view html);
