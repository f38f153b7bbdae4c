#pragma once

#include "preview/rendering/PageLook.h"

#include <string>
#include <vector>

// The page of a body as the pane's look shows it, written beside the page as the message gives it
// (which printing and the "Light background" toggle use).
struct LookPage {
    PageLook look;
    std::u16string path;         // where it goes
    bool written = false;        // the look changes how this body shows: a plain-text body, or HTML in a dark look
    bool darkRendering = false;  // an HTML body in its dark rendering
};

// Turns one message file into the page the preview pane shows. The preview cycle asks
// only this, so any reader of message files can stand behind it.
class MessageRenderer {
public:
    virtual ~MessageRenderer() = default;

    // Writes the page of `messagePath` to `pagePath` (no file when the message has no body)
    // and appends the names of its attachments, in order, to `attachmentNames`. With a
    // `lookPage`, a body its look changes is also written there in that look.
    // False when the message could not be read; a page may have been written all the same.
    virtual bool render(const std::u16string& messagePath, const std::u16string& pagePath,
                        std::vector<std::u16string>& attachmentNames, LookPage* lookPage = nullptr) = 0;
};
