#pragma once

#include <functional>
#include <string>

// Writing an attachment under a name of the user's folder. Paths are the file system's bytes.

// What to do when the name is taken in the folder.
enum class ExistingFile {
    Refuse,    // write nothing and report it, so the user can be asked
    KeepBoth,  // write under the first free "name (n).ext"
    Replace,   // write beside it, then put the new file in its place (a link there is replaced, not followed)
};

struct SavedFile {
    bool saved = false;
    bool exists = false;  // the name was taken and nothing was written (ExistingFile::Refuse)
    std::string path;     // where it was written, or where it would have gone
    std::string reason;   // why it failed, in words ("No space left on device")
};

// Writes one attachment into a new file at `path` (never over anything, never through a link)
// with `mode` before the umask; on failure removes what it wrote and sets `error` (errno).
using NewFileWriter = std::function<bool(const std::string& path, int* error, int mode)>;

// Writes an attachment as `folder`/`name` (a clean file name). Never writes through a link or
// over a file unless told to; a failed write leaves no partial file behind. A private file gets
// mode 0600, any other the user's usual mode (0666 less the umask). A caller that writes many
// files of one name into a folder keeps `nextNumber` for that name: the numbered names are then
// tried from it on (and it is moved past the one taken), rather than from " (1)" each time.
SavedFile saveAttachmentFile(const NewFileWriter& write, const std::string& folder, const std::string& name,
                             ExistingFile existing, bool privateFile = false, unsigned* nextNumber = nullptr);

// A NewFileWriter's work for bytes in memory is writeNewFile (base/FileWrite.h); this one's is
// for a regular file kept beside the message, copied as far as the size it had when opened.
bool copyToNewFile(const std::string& source, const std::string& path, int* error, int mode);

// The reason of a failed file operation in words.
std::string describeFileError(int error);
