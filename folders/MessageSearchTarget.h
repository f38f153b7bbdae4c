#pragma once

#include "folders/ListRow.h"

#include <cstddef>
#include <string>

// What the search across folders reports to. Called on the search's thread;
// an implementation that shows anything hands the call to the user-interface thread.
class MessageSearchTarget {
public:
    virtual ~MessageSearchTarget() = default;
    // A matching message and the folder that holds it.
    virtual void messageFound(const ListRow& row, const std::u16string& folder) = 0;
    // Counts so far, on entering each folder and every few hundred messages.
    virtual void progress(size_t messagesRead, size_t matches, const std::u16string& folder) = 0;
    // A folder that could not be read (or went away); the search goes on.
    virtual void folderSkipped(const std::u16string& folder, const std::u16string& reason) = 0;
    // A message whose text could not be read (gone, or not a regular file); the search goes on.
    virtual void messageSkipped(const std::u16string& path, const std::u16string& reason)
    {
        folderSkipped(path, reason);
    }
};

// The decoded text of a whole message (text and HTML parts, HTML as text), in UTF-8.
class MessageTextSource {
public:
    virtual ~MessageTextSource() = default;
    // False when the file cannot be read as a message; `text` is then empty, and `reason`
    // says why when the file could not be opened (missing, or not a regular file).
    virtual bool readMessageText(const std::u16string& path, std::string& text, std::u16string& reason) = 0;
};
