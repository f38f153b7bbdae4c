#pragma once

#include "mailread/AnsiCodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The attachments of one message as the preview lists them, found while the file's bytes stream
// past. The MIME structure (header blocks, boundaries, enclosed messages) is followed line by
// line the way the preview's parser follows it; then the parts a client shows as the body, the
// branches of an alternative it does not show, the related parts a Content-ID points to and the
// signature of a signed part are left out, as the preview leaves them out. Only the header fields
// that decide this are kept, so memory grows with the number of parts, not with their size, and a
// line is looked at where it lies in the block (only a line cut by a block's end is copied).
class MimePartScanner {
public:
    // Parts beyond this many are not followed (the rest of the file is content of the last one).
    static constexpr std::size_t kMaxParts = 10000;
    // A header field keeps at most this many bytes, as the preview keeps them.
    static constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;

    struct Attachment {
        std::string name;        // the name the preview shows (UTF-8, a clean file name)
        std::string partNumber;  // its place in the message as IMAP numbers parts ("2", "1.3")
    };

    // Starts a message file; `ansi` reads header bytes that are not UTF-8.
    void start(const AnsiCodePage& ansi);
    // The file's next bytes, in order.
    void feed(std::string_view bytes);
    // Ends the file and works out its attachments.
    void finish();

    const std::vector<Attachment>& attachments() const { return m_attachments; }
    // Whether the rest of the file can change nothing (it is no message, or has too many parts).
    bool hasEnded() const { return m_state == State::Done; }

private:
    enum class Kind : unsigned char { Leaf, Multipart, Message };
    enum class State : unsigned char { Head, Headers, MessageStart, Content, SkipLine, Done };
    enum class Found : unsigned char { None, Immediate, ImmediateEnd, Parent, ParentEnd, End };

    struct Node {
        int parent = -1;
        int depth = 0;
        Kind kind = Kind::Leaf;
        bool isSigned = false;
        bool isEncrypted = false;
        bool attachmentDisposition = false;
        bool hasFileName = false;
        bool hasContentId = false;
        bool hasSubject = false;
        std::string type;  // "type/subtype" in lower case
        std::string fileName;
        std::string contentId;
        std::string start;
        std::string subject;  // of the enclosed message, for a message part
        std::string partNumber;
        std::vector<int> children;
        int message = -1;  // a message part's enclosed message (its root part)
    };

    // An open part: a multipart with its boundary on the stack, or content being scanned.
    struct Open {
        int node;
        bool hasBoundary;
    };

    struct Field {
        std::string name;
        std::string value;
    };

    void beginMessage();
    void startHeaders(int node, bool messageHeaders, bool topLevel);
    void onLine(std::string_view line, bool complete);
    void headerLine(std::string_view line, bool complete);
    void commitField();
    void endHeaders();
    void contentLine(std::string_view line);
    Found checkBoundary(std::string_view line) const;
    bool matchesTop(std::string_view line, bool final) const;
    void unwind(Found found, std::string_view line, bool complete);
    void nextPart(int multipart);
    int newNode(int parent, int depth);
    void collect();

    const AnsiCodePage* m_ansi = &AnsiCodePage::western();
    State m_state = State::Head;
    std::string m_head;  // the first bytes, until the message's start is known
    std::uint64_t m_left = 0;   // bytes of the message still to read (the byte count of an Apple Mail file)
    bool m_bounded = false;
    std::string m_pending;  // a line cut by the end of a fed block
    bool m_pendingOverflow = false;

    std::vector<Node> m_nodes;
    std::vector<Open> m_open;
    std::vector<std::string> m_boundaries;  // "--boundary", innermost last
    std::vector<Field> m_fields;            // the current header block's fields of interest
    std::string m_fieldName;
    std::string m_fieldValue;
    bool m_inField = false;
    bool m_fieldKept = false;
    bool m_hasFieldPending = false;  // the field being read has a valid name
    bool m_checkFolded = false;
    bool m_hasFields = false;  // a valid field was seen in this header block
    bool m_messageHeaders = false;
    bool m_topLevel = false;
    int m_headerNode = -1;
    bool m_failed = false;  // the message has no header block the preview reads
    bool m_tooMany = false;

    std::vector<Attachment> m_attachments;
};
