#pragma once

#include <string>
#include <vector>

class COutlookSession;

// The file steps of previewing one selected message.
struct PreviewPage {
    bool rendered = false;
    std::u16string copyPath;  // preview folder + "/" + GUID + ".eml"
    std::u16string pagePath;  // what the pane shows
    std::vector<std::u16string> attachmentNames;
};

// Empties the preview folder, copies the message file there under a fresh GUID name,
// renders the copy to copy + ".html" and leaves the page to show: after a failed render
// the copy itself becomes the page. Without a private temporary folder nothing is
// copied or rendered and the page path is the (missing) copy path.
PreviewPage PreviewMessageFile(COutlookSession& session, const std::u16string& messageFile);
