#pragma once

#include <string>
#include <vector>

// What the preview's page takes from one message file: the body as an HTML page and the shown
// names of its attachments in MIME order, as UTF-16 text, read by MessageContent (which writes
// the body's cid: images beside the file).
struct ImportedMessage {
    std::u16string bodyHtml;                      // "" when the message has no body
    std::vector<std::u16string> attachmentNames;  // "" for a part without a name

    // Reads the message file at `path` (file-system bytes). False when it cannot be opened,
    // holds no message or the caller abandoned the read (CallCancellation); `message` is then empty.
    static bool import(const std::string& path, ImportedMessage& message);
};
