#pragma once

#include "preview/rendering/PageLook.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MessageRenderer;
class OpenedMessage;

// The file steps of previewing one selected message.
struct PreviewPage {
    bool rendered = false;
    std::u16string copyPath;  // preview folder + "/" + GUID + ".eml"
    std::u16string pagePath;  // the page as the message gives it; "" when there is a notice instead
    // The page in the pane's look, which the pane shows instead: "" when the page shows as written.
    std::u16string lookPagePath;
    bool darkRendering = false;  // lookPagePath darkens an HTML body, whose light form is pagePath
    std::u16string notice;    // why the message cannot be shown, in sentences a user reads
    bool emptyBody = false;   // rendered, and the message has no text to show
    // The names the attachment list shows, in its order (the renderer's own when the attachments
    // could not be read).
    std::vector<std::u16string> attachmentNames;
    // From the message's header block, decoded as the list decodes: Cc, a Reply-To other than
    // the sender, and every field as "Name: value" lines.
    std::u16string cc;
    std::u16string replyTo;
    std::u16string allHeaders;
    // The message's attachments to list, open and save; null when it was not rendered.
    std::shared_ptr<OpenedMessage> message;
};

// Empties the preview folder, copies the message file there under a fresh GUID name,
// renders the copy to copy + ".html", opens the copy for its attachments (which stay
// readable after the copy's name is gone) and leaves the page to show: after a failed render
// the copy itself becomes the page. With a `look`, a body the look changes is also written
// in it beside the page (copy + ".look.html"). A refused temporary folder or a file that cannot be
// copied (not a regular file, unreadable) gives a notice and no page.
// Setting `cancel` abandons the cycle at the next point it reaches (between blocks of
// the copy, between reads of the import); the result is then of no use.
PreviewPage previewMessageFile(MessageRenderer& renderer, const std::u16string& messageFile,
                               const std::atomic<bool>* cancel = nullptr,
                               const std::optional<PageLook>& look = std::nullopt);
