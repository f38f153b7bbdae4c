#pragma once

#include "preview/mailcomponent/MessageAttachment.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the preview shows of one MIME message file: its body as an HTML page and its
// attachments in MIME order, with each attachment's bytes read from the file when asked.
// Images the HTML body shows by cid: URLs are written as files beside the message file and
// referenced there. The parse leaves part contents on disk and keeps the file open while the
// content lives; the body text shown stops after kMaxBodyBytes with a line saying so, header
// fields keep their first kMaxHeaderBytes and the header block its first kMaxHeaderFields fields.
// A message with no text part of its own whose TNEF part (winmail.dat) carries an HTML body,
// or RTF holding one, shows that body.
// One thread at a time reads a content.
class MessageContent {
public:
    static constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxHeaderBytes = std::size_t{1} << 20;
    // The message's header block is read up to this many fields (GMime's work and memory grow
    // with the number of fields, several times the block's size).
    static constexpr std::size_t kMaxHeaderFields = 10000;
    // A TNEF part (winmail.dat) larger than this is listed and saved as it is, but not read into
    // memory for the files and the body inside it.
    static constexpr std::size_t kMaxTnefBytes = std::size_t{64} << 20;
    // Parts and enclosed messages beyond this many are not read (the page says so).
    static constexpr std::size_t kMaxParts = 10000;

    MessageContent();
    ~MessageContent();
    MessageContent(MessageContent&&) noexcept;
    MessageContent& operator=(MessageContent&&) noexcept;

    // What load() reads: the body page too (writing its cid: images beside the file), or only
    // the attachments, for a reader that lists and writes them.
    enum class Reading { BodyAndAttachments, AttachmentsOnly };

    // False when the file cannot be opened, holds no message or the caller abandoned
    // the call (CallCancellation); the content is then empty. A file that cannot be opened
    // (missing, or not a regular file) sets `reason`, a sentence naming it.
    bool load(const std::string& path, Reading reading = Reading::BodyAndAttachments,
              std::u16string* reason = nullptr);

    // The text of the message's body parts (or of the body its TNEF part carries, when it has
    // none), as the page would show it but as plain UTF-8 text (HTML reduced to its text), for
    // searching; nothing is written beside the file.
    // False when the file cannot be opened (`reason` then says why) or holds no message.
    static bool readText(const std::string& path, std::string& text, std::u16string* reason = nullptr);

    const std::string& bodyHtml() const { return m_bodyHtml; }  // UTF-8, "" when none
    const std::vector<MessageAttachment>& attachments() const { return m_attachments; }
    // The message has more than kMaxParts parts: only those were read.
    bool isPartsCut() const { return m_partsCut; }

    // The attachment's content with its transfer encoding undone (an enclosed message as
    // written); false for an unknown index, when the file can no longer be read or when the
    // content is larger than `maxBytes` (found out while decoding, without holding more).
    bool attachmentBytes(std::size_t index, std::string& bytes, std::size_t maxBytes = SIZE_MAX) const;
    // The same bytes streamed into a new file at `path` (never over an existing file or
    // through a link; `mode` before the umask), so memory stays small whatever the attachment's
    // size. A failure removes what was written and sets `error` to the errno value (EEXIST
    // when something is at `path`; EIO when the message can no longer be read).
    bool writeAttachment(std::size_t index, const std::string& path, int* error = nullptr, int mode = 0600) const;
    // Fills in the size of every attachment whose size needs decoding (base64, quoted-
    // printable), by decoding it without keeping the bytes.
    void measureAttachmentSizes();

private:
    struct Parse;

    void clear();
    void readBody(const Parse& parse);
    void collectAttachments(Parse& parse);

    std::unique_ptr<Parse> m_parse;  // the parsed message, kept for the attachments' bytes
    bool m_partsCut = false;
    std::string m_bodyHtml;
    std::vector<MessageAttachment> m_attachments;
};
