#pragma once

#include <string>

// The page the preview shows for one message file, for the command-line tool: the mail
// component's HTML body (UTF-8, "" when the message has no body). The message is read from a
// copy in a folder of its own in the private temporary folder, named "message.eml" there, so
// the images its HTML shows by cid: are written there (and referenced as "message.eml.N.ext"),
// never beside the user's file; the folder is removed before this returns.
struct BodyPage {
    bool read = false;
    std::string html;
    std::string reason;  // why the message could not be read, in words, when not `read`
};

BodyPage readBodyPage(const std::string& messagePath);
