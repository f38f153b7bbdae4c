#pragma once

#include "preview/rendering/AttachmentFiles.h"

#include <cstddef>
#include <map>
#include <string>

// Private copies of one message's attachments, for the desktop's programs to open and for
// dragging out: a folder of their own (mode 0700, a fresh random name) in the private temporary
// folder, files mode 0600 written without following links, all removed by removeAll() or with
// the object. Each attachment is written once.
class AttachmentCopies {
public:
    explicit AttachmentCopies(std::string tempFolder);  // the private temporary folder
    ~AttachmentCopies();
    AttachmentCopies(const AttachmentCopies&) = delete;
    AttachmentCopies& operator=(const AttachmentCopies&) = delete;

    // The copy of attachment `index` under `name` (a clean file name); false with `reason`
    // when it cannot be written.
    bool copyOf(const NewFileWriter& write, std::size_t index, const std::string& name, std::string& path,
                std::string& reason);
    void removeAll();
    const std::string& folder() const { return m_folder; }  // "" until the first copy

private:
    bool makeFolder(std::string& reason);

    std::string m_tempFolder;
    std::string m_folder;
    std::map<std::size_t, std::string> m_copies;  // attachment index -> path
    std::map<std::string, unsigned> m_nextNumbers;  // name -> the next " (n)" to try for it
};
