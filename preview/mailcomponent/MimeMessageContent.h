#pragma once

#include <gmime/gmime.h>

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

class CidImageWriter;

// What the preview shows of one MIME message file: its body as an HTML page
// and its attachment names in MIME order, read with GMime. Images the HTML body
// shows by cid: URLs are written as files beside the message file and referenced there.
// The file is parsed with its part contents left on disk; the body text shown stops
// after kMaxBodyBytes with a line saying so, and header fields keep their first kMaxHeaderBytes.
class MimeMessageContent {
public:
    static constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxHeaderBytes = std::size_t{1} << 20;

    // False when the file cannot be opened, holds no message or the caller abandoned
    // the call (CallCancellation); the content is then empty.
    bool load(const std::string& path);

    const std::string& htmlBody() const { return m_htmlBody; }                          // UTF-8, "" when none
    const std::vector<std::string>& attachmentNames() const { return m_attachmentNames; }  // UTF-8

private:
    void readBody(const std::vector<GMimeObject*>& bodies, CidImageWriter& images);
    void collectAttachments(GMimeObject* root, const std::unordered_set<GMimeObject*>& bodies);
    void addAttachment(GMimeObject* object);

    std::string m_htmlBody;
    std::vector<std::string> m_attachmentNames;
    std::string m_undeclaredCharset;  // iconv name of the file's text without a charset
};
