#pragma once

#include <gmime/gmime.h>

#include <string>
#include <unordered_set>
#include <vector>

class CidImageWriter;

// What the preview shows of one MIME message file: its body as an HTML page
// and its attachment names in MIME order, read with GMime. Images the HTML body
// shows by cid: URLs are written as files beside the message file and referenced there.
class MimeMessageContent {
public:
    // False when the file cannot be opened or holds no message; the content is then empty.
    bool Load(const std::string& path);

    const std::string& HtmlBody() const { return m_htmlBody; }                          // UTF-8, "" when none
    const std::vector<std::string>& AttachmentNames() const { return m_attachmentNames; }  // UTF-8

private:
    void ReadBody(const std::vector<GMimeObject*>& bodies, CidImageWriter& images);
    void CollectAttachments(GMimeObject* root, const std::unordered_set<GMimeObject*>& bodies);
    void AddAttachment(GMimeObject* object);

    std::string m_htmlBody;
    std::vector<std::string> m_attachmentNames;
};
