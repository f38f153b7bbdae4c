#pragma once

#include <string>
#include <vector>

// Turns one message file into the page the preview pane shows. The preview cycle asks
// only this, so any reader of message files can stand behind it.
class MessageRenderer {
public:
    virtual ~MessageRenderer() = default;

    // Writes the page of `messagePath` to `pagePath` (no file when the message has no body)
    // and appends the names of its attachments, in order, to `attachmentNames`.
    // False when the message could not be read; a page may have been written all the same.
    virtual bool render(const std::u16string& messagePath, const std::u16string& pagePath,
                        std::vector<std::u16string>& attachmentNames) = 0;
};
