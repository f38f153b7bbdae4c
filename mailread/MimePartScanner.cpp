/*
 * Finds the attachments of a mail file and their IMAP part numbers while the file streams through,
 * without keeping its content. start comes first, then feed with the bytes in order, then finish,
 * which builds the result. feed cuts the bytes into lines and onLine passes them on by state:
 * header lines build up fields, from which endHeaders makes a node, and content lines matter as
 * boundaries, at which unwind closes parts. m_open holds the nested open parts and m_boundaries
 * the boundaries of those that have one, so the two have to stay in step. collect sorts the
 * finished tree.
 */
#include "mailread/MimePartScanner.h"

#include "mailread/AttachmentFileName.h"
#include "mailread/MimeParameters.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_set>

namespace {

// The first bytes in which the start of the message is looked for (a mailbox "From " line, the
// byte count of an Apple Mail file, blank lines), as the preview looks for it.
constexpr std::size_t kHeadBytes = 4096;
// Deeper multiparts are read as one part, as the preview's parser reads them.
constexpr int kMaxLevel = 100;
// Nesting deeper than this is not followed when the parts are sorted into body and attachments.
constexpr int kMaxDepth = 64;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLinearSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// The start of the first line after the first of `bytes` that starts with "--"; nullptr when
// none does. A hyphen is rare enough (never in base64) that looking for it is fast.
const char* nextDashesLine(std::string_view bytes)
{
    const char* end = bytes.data() + bytes.size();
    for (const char* p = bytes.data() + 1; p + 1 < end;) {
        p = static_cast<const char*>(std::memchr(p, '-', static_cast<std::size_t>(end - p - 1)));
        if (!p)
            return nullptr;
        if (p[1] == '-' && p[-1] == '\n')
            return p;
        p += p[1] == '-' ? 2 : 1;
    }
    return nullptr;
}

std::string_view withoutCr(std::string_view line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

std::string lowerCopy(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return result;
}

}  // namespace

// Puts the scanner back to its first state, so one object can read several files in turn. The code
// page is held by pointer, so ansi has to live until finish has returned.
void MimePartScanner::start(const AnsiCodePage& ansi)
{
    m_ansi = &ansi;
    m_state = State::Head;
    m_head.clear();
    m_left = 0;
    m_bounded = false;
    m_pending.clear();
    m_pendingOverflow = false;
    m_nodes.clear();
    m_open.clear();
    m_boundaries.clear();
    m_fields.clear();
    m_inField = false;
    m_failed = false;
    m_tooMany = false;
    m_attachments.clear();
}

void MimePartScanner::feed(std::string_view bytes)
{
    if (m_state == State::Head) {
        // m_head never exceeds kHeadBytes, as this state is left when it is full, so the
        // subtraction cannot wrap. beginMessage feeds the collected bytes back through this
        // method, and the rest of the block follows them below.
        const std::size_t taken = std::min(bytes.size(), kHeadBytes - m_head.size());
        m_head.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (m_head.size() < kHeadBytes)
            return;
        beginMessage();
    }
    // m_left is what the byte count still allows. With a count of 5000 and 4091 bytes of the
    // message in the head, 909 more are read; what comes after them in the file is ignored.
    if (m_bounded) {
        if (m_left < bytes.size())
            bytes = bytes.substr(0, static_cast<std::size_t>(m_left));
        m_left -= bytes.size();
    }
    while (!bytes.empty() && m_state != State::Done) {
        // The shortcut needs a position at the start of a line, hence the tests on the pending
        // line. A single "-" at the end of the block goes the long way, as the next block may make
        // it "--".
        if (m_state == State::Content && m_pending.empty() && !m_pendingOverflow &&
            !(bytes.size() >= 2 && bytes[0] == '-' && bytes[1] == '-') && !(bytes.size() == 1 && bytes[0] == '-')) {
            // In content only a line that starts with "--" can matter: go to the next one.
            if (const char* next = nextDashesLine(bytes)) {
                bytes.remove_prefix(next - bytes.data());
                continue;
            }
            // With no such line in this block, all but its unfinished last line is dropped. That
            // line is kept, since it may be the beginning of a boundary that goes on in the next
            // block.
            if (const void* last = memrchr(bytes.data(), '\n', bytes.size()))
                bytes.remove_prefix(static_cast<const char*>(last) - bytes.data() + 1);
            if (bytes.empty())
                return;
        }
        const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
        const std::size_t end = lf ? static_cast<const char*>(lf) - bytes.data() : bytes.size();
        const std::string_view line = bytes.substr(0, end);
        if (!lf || !m_pending.empty() || m_pendingOverflow) {
            // A line that spans blocks is collected up to a fixed size, so a file without line
            // breaks does not fill the memory. The inner minimum keeps room at 0 once the size is
            // reached, and m_pendingOverflow records that something was cut.
            const std::size_t room = kMaxFieldBytes + 8 - std::min(kMaxFieldBytes + 8, m_pending.size());
            m_pending.append(line.substr(0, room));
            m_pendingOverflow = m_pendingOverflow || line.size() > room;
            if (!lf)
                return;
            onLine(m_pending, true);
            m_pending.clear();
            m_pendingOverflow = false;
        } else {
            onLine(line, true);
        }
        bytes.remove_prefix(end + 1);
    }
}

// The message starts after a mailbox "From " line or an Apple Mail byte count (which also gives
// its length) and after the blank space before its header, looked for in its first bytes.
void MimePartScanner::beginMessage()
{
    std::string head;
    head.swap(m_head);
    std::size_t start = 0;
    const std::size_t lineEnd = head.find('\n');
    if (lineEnd != std::string::npos) {
        // At most 12 digits are taken, which std::stoull can hold. In a line with nothing but
        // blanks after the digits the search below stops at the line feed itself, so "1234 \r\n"
        // is a byte count and "1234 x" is not.
        std::size_t digits = 0;
        while (digits < lineEnd && head[digits] >= '0' && head[digits] <= '9')
            ++digits;
        if (head.compare(0, 5, "From ") == 0) {
            start = lineEnd + 1;
        } else if (digits > 0 && digits <= 12 && head.find_first_not_of(" \t\r", digits) >= lineEnd) {
            start = lineEnd + 1;
            m_bounded = true;
            m_left = std::stoull(head.substr(0, digits));
        }
    }
    const std::size_t firstHeader = head.find_first_not_of(" \t\r\n", start);
    const std::size_t skipped = firstHeader == std::string::npos ? start : firstHeader;
    if (m_bounded)
        m_left -= std::min<std::uint64_t>(m_left, skipped - start);
    // The state has to change before feed is called, or the bytes would be collected as the head
    // again.
    startHeaders(-1, true, true);
    feed(std::string_view(head).substr(skipped));
}

// Handles what the end of the file leaves open, in this order: a message shorter than the head, a
// last line without a line break, a header block without its blank line. After that the tree is
// complete and collect can sort it.
void MimePartScanner::finish()
{
    if (m_state == State::Head)
        beginMessage();
    if (m_state != State::Done && (!m_pending.empty() || m_pendingOverflow))
        onLine(m_pending, false);
    m_pending.clear();
    if (m_state == State::Headers) {
        // The file ends inside a header block: what it has is the whole header.
        commitField();
        endHeaders();
    }
    m_state = State::Done;
    collect();
}

// Returns an index, which stays valid while m_nodes grows. A node is added after its parent, so a
// parent has the smaller index, and collect relies on that for the part numbers.
int MimePartScanner::newNode(int parent, int depth)
{
    m_nodes.emplace_back();
    m_nodes.back().parent = parent;
    m_nodes.back().depth = depth;
    return static_cast<int>(m_nodes.size() - 1);
}

// node is the part under which the coming block will hang, or -1 for the file's message; the
// block's own node is made in endHeaders. messageHeaders marks the header of a message, as against
// that of a part in a multipart.
void MimePartScanner::startHeaders(int node, bool messageHeaders, bool topLevel)
{
    m_state = State::Headers;
    m_headerNode = node;
    m_messageHeaders = messageHeaders;
    m_topLevel = topLevel;
    m_fields.clear();
    m_inField = false;
    m_checkFolded = false;
    m_hasFields = false;
}

void MimePartScanner::onLine(std::string_view line, bool complete)
{
    switch (m_state) {
    case State::Headers:
        headerLine(line, complete);
        break;
    case State::MessageStart:
        // A boundary directly after the header of a message part means that the enclosed message
        // is empty. Another line is already the first of that message's header, so it is passed to
        // headerLine and not lost.
        if (!m_boundaries.empty()) {
            const Found found = checkBoundary(line);
            if (found != Found::None) {
                m_state = State::Content;
                unwind(found, line, complete);
                break;
            }
        }
        startHeaders(m_open.back().node, true, false);
        headerLine(line, complete);
        break;
    case State::Content:
        // A line cut for length is not compared, as its missing end could hold text that makes it
        // no boundary.
        if (!m_boundaries.empty() && !m_pendingOverflow) {
            const Found found = checkBoundary(line);
            if (found != Found::None)
                unwind(found, line, complete);
        }
        break;
    default:
        break;
    }
}

void MimePartScanner::headerLine(std::string_view line, bool complete)
{
    // A field is committed when the next line shows that it is complete: a line starting with a
    // blank continues it, and anything else ends it.
    if (m_checkFolded && (line.empty() || !isBlank(line.front()))) {
        commitField();
        m_checkFolded = false;
    }
    const bool fieldStart = !m_checkFolded;
    if (fieldStart && m_hasFields && !m_boundaries.empty() && checkBoundary(line) != Found::None) {
        // A boundary ends a header block that has no blank line once a field was read (before
        // any, the preview's parser takes the line as one more line of the block); the line
        // belongs to what follows.
        commitField();
        endHeaders();
        onLine(line, complete);
        return;
    }
    const bool endOfBlock = line.empty() || line == "\r";
    bool valid = true;
    std::size_t colon = std::string_view::npos;
    if (fieldStart && !endOfBlock) {
        if (line.front() == ':') {
            valid = false;
        } else {
            // Blanks are allowed between the name and the colon but not within the name: "Subject
            // : x" is a field, "Dear Sir: x" is none.
            bool blank = false;
            std::size_t i = 0;
            for (; i < line.size() && line[i] != ':'; ++i) {
                if (isBlank(line[i])) {
                    blank = true;
                } else if (blank || isControl(line[i])) {
                    valid = false;
                    break;
                }
            }
            if (valid && i == line.size()) {
                if (!complete) {
                    // The file ends in the middle of a field name: the preview's parser gives up.
                    if (m_headerNode < 0)
                        m_failed = true;
                    m_state = State::Done;
                    return;
                }
                valid = false;  // the line break is a control character
            }
            if (valid)
                colon = i;
        }
        if (!valid && !m_hasFields && m_messageHeaders && m_topLevel) {
            // A message whose first line is no header field, nor a mailbox "From " line, is none.
            const std::string_view marker = !line.empty() && line.front() == '>' ? line.substr(1) : line;
            if (marker.substr(0, 5) != "From ") {
                m_failed = true;
                m_state = State::Done;
                return;
            }
        }
    }
    if (!complete || endOfBlock) {
        if (!complete && !endOfBlock && fieldStart && valid) {
            m_inField = true;
            m_fieldName = lowerCopy(line.substr(0, colon));
            while (!m_fieldName.empty() && isBlank(m_fieldName.back()))
                m_fieldName.pop_back();
            m_fieldKept = true;
            m_fieldValue.assign(line.substr(colon + 1).substr(0, kMaxFieldBytes));
        } else if (!complete && m_inField && m_fieldKept) {
            m_fieldValue.append(line.substr(0, kMaxFieldBytes - std::min(kMaxFieldBytes, m_fieldValue.size())));
        }
        commitField();
        endHeaders();
        return;
    }
    if (!valid && !m_hasFields && fieldStart) {
        return;  // a line before the first field is skipped
    }
    if (fieldStart) {
        // A line that is no field is followed up too: with m_inField set and m_fieldKept clear its
        // continuation lines are swallowed, and with m_hasFieldPending clear it does not count as
        // a field read.
        m_inField = true;
        m_fieldKept = valid;
        if (valid) {
            m_fieldName = lowerCopy(line.substr(0, colon));
            while (!m_fieldName.empty() && isBlank(m_fieldName.back()))
                m_fieldName.pop_back();
            static const std::string_view kKept[] = {"content-type", "content-disposition", "content-id",
                                                     "content-transfer-encoding", "subject"};
            // Other fields lose their value but still count as read, which is what lets a boundary
            // end the block.
            m_fieldKept = std::find(std::begin(kKept), std::end(kKept), m_fieldName) != std::end(kKept);
            m_hasFieldPending = true;
            if (m_fieldKept)
                m_fieldValue.assign(withoutCr(line).substr(colon + 1).substr(0, kMaxFieldBytes));
        } else {
            m_hasFieldPending = false;
        }
    } else if (m_inField && m_fieldKept) {
        // A folded field reads unfolded: its line breaks go, the blanks after them stay.
        m_fieldValue.append(withoutCr(line).substr(0, kMaxFieldBytes - std::min(kMaxFieldBytes, m_fieldValue.size())));
    }
    m_checkFolded = true;
}

void MimePartScanner::commitField()
{
    if (!m_inField)
        return;
    m_inField = false;
    if (!m_hasFieldPending)
        return;
    m_hasFields = true;
    if (!m_fieldKept)
        return;
    // A field's value ends at a NUL byte, as the preview's parser keeps it.
    const std::size_t nul = m_fieldValue.find('\0');
    if (nul != std::string::npos)
        m_fieldValue.resize(nul);
    m_fields.push_back({m_fieldName, m_fieldValue});
}

void MimePartScanner::endHeaders()
{
    m_state = State::Content;
    if (m_nodes.size() >= kMaxParts) {
        // The part that exceeds the limit gets no node and the scan stops; the nodes made so far
        // are still sorted by collect.
        m_tooMany = true;
        m_state = State::Done;
        return;
    }
    const Field* contentType = nullptr;
    const Field* disposition = nullptr;
    const Field* contentId = nullptr;
    const Field* subject = nullptr;
    const Field* encoding = nullptr;
    // Of repeated fields the last one counts, except for the transfer encoding, where the first
    // does.
    for (const Field& field : m_fields) {
        if (field.name == "content-type")
            contentType = &field;
        else if (field.name == "content-disposition")
            disposition = &field;
        else if (field.name == "content-id")
            contentId = &field;
        else if (field.name == "subject")
            subject = &field;
        else if (field.name == "content-transfer-encoding" && !encoding)
            encoding = &field;
    }

    // Where the part hangs: the root of the file's message, a part of a multipart, or the
    // message a message part encloses.
    int parent = -1;
    int depth = 0;
    bool enclosed = false;
    if (m_headerNode >= 0) {
        parent = m_headerNode;
        enclosed = m_messageHeaders;
        // An enclosed message lies two levels below its message part, a part one level below its
        // multipart; this depth is what kMaxLevel limits.
        depth = m_nodes[parent].depth + (enclosed ? 2 : 1);
    }
    const int index = newNode(parent, depth);
    Node& node = m_nodes[index];
    if (parent >= 0) {
        Node& owner = m_nodes[parent];
        if (enclosed) {
            owner.message = index;
            if (subject) {
                owner.hasSubject = true;
                owner.subject = decodeHeaderText(unfoldHeaderValue(subject->value), *m_ansi);
                // An encoded NUL shows as "_" in the name made from it, as the preview shows it.
                std::replace(owner.subject.begin(), owner.subject.end(), '\0', '_');
            }
        } else {
            owner.children.push_back(index);
        }
    }

    std::string fallback = "text/plain";
    if (parent >= 0 && !enclosed && m_nodes[parent].type == "multipart/digest")
        fallback = "message/rfc822";
    std::string named;
    const MimeParameters typeParameters =
        MimeParameters::ofContentType(contentType ? std::string_view(contentType->value) : std::string_view(), *m_ansi, named);
    // Two types are kept apart: parsedType decides how the content is read, node.type how the part
    // is sorted and named. For a Content-Type such as "garbage" outside a digest they are
    // "text/plain" and "application/octet-stream", so the part is a leaf that is never taken as
    // body text.
    const std::string parsedType = named.empty() ? fallback : named;
    // The part's own type: a Content-Type that names none makes it an unknown part.
    node.type = contentType && named.empty() ? std::string("application/octet-stream") : parsedType;
    if (disposition) {
        const MimeParameters parameters =
            MimeParameters::ofDisposition(disposition->value, *m_ansi, node.attachmentDisposition);
        if (const std::string* name = parameters.find("filename")) {
            node.hasFileName = true;
            node.fileName = *name;
        }
    }
    if (!node.hasFileName) {
        if (const std::string* name = typeParameters.find("name")) {
            node.hasFileName = true;
            node.fileName = *name;
        }
    }
    if (contentId) {
        node.contentId = contentIdOf(contentId->value);
        node.hasContentId = !node.contentId.empty();
    }
    if (const std::string* start = typeParameters.find("start"))
        node.start = *start;

    const bool multipart = parsedType.compare(0, 10, "multipart/") == 0;
    if (multipart) {
        node.kind = Kind::Multipart;
        node.isSigned = parsedType == "multipart/signed";
        node.isEncrypted = parsedType == "multipart/encrypted";
        const std::string* boundary = typeParameters.find("boundary");
        if (boundary && depth < kMaxLevel) {
            // Both stacks grow together: m_boundaries has one entry for each Open whose
            // hasBoundary is set, in the same order. unwind depends on that.
            m_boundaries.push_back("--" + *boundary);
            m_open.push_back({index, true});
        } else {
            m_open.push_back({index, false});  // everything up to an outer boundary is its prologue
        }
        return;
    }
    static const std::string_view kMessageTypes[] = {"message/rfc822", "message/rfc2822", "message/global",
                                                     "message/news"};
    bool message = std::find(std::begin(kMessageTypes), std::end(kMessageTypes), parsedType) != std::end(kMessageTypes);
    if (message && depth >= kMaxLevel)
        message = false;
    // The scanner reads raw lines and does not undo a transfer encoding, so an encoded message
    // cannot be followed; it stays a leaf and is treated as one file.
    if (message && encoding) {
        const std::string name = transferEncodingOf(encoding->value);
        if (name == "base64" || name == "quoted-printable" || name == "x-uuencode" || name == "uuencode" ||
            name == "x-uue")
            message = false;
    }
    m_open.push_back({index, false});
    if (message) {
        node.kind = Kind::Message;
        m_state = State::MessageStart;
    }
}

bool MimePartScanner::matchesTop(std::string_view line, bool final) const
{
    if (m_boundaries.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::string& boundary = m_boundaries.back();
    const std::size_t length = boundary.size() + (final ? 2 : 0);
    if (line.size() < length || line.compare(0, boundary.size(), boundary) != 0)
        return false;
    if (final && line.compare(boundary.size(), 2, "--") != 0)
        return false;
    for (std::size_t i = length; i < line.size(); ++i)
        if (!isLinearSpace(line[i]))
            return false;
    return true;
}

MimePartScanner::Found MimePartScanner::checkBoundary(std::string_view line) const
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() < 2 || line[0] != '-' || line[1] != '-')
        return Found::None;
    // Goes from the innermost boundary outwards. With "--out" and "--in" open, "--out--" fails on
    // "--in", matches "--out" and gives ParentEnd. Text after the boundary rules a match out, so
    // "--inner" does not match "--in".
    for (std::size_t i = m_boundaries.size(); i-- > 0;) {
        const std::string& boundary = m_boundaries[i];
        if (line.size() < boundary.size() || line.compare(0, boundary.size(), boundary) != 0)
            continue;
        const bool innermost = i + 1 == m_boundaries.size();
        std::size_t end = boundary.size();
        bool final = line.size() >= end + 2 && line[end] == '-' && line[end + 1] == '-';
        const auto restIsSpace = [&line](std::size_t from) {
            for (std::size_t k = from; k < line.size(); ++k)
                if (!isLinearSpace(line[k]))
                    return false;
            return true;
        };
        if (final && restIsSpace(end + 2))
            return innermost ? Found::ImmediateEnd : Found::ParentEnd;
        if (restIsSpace(end))
            return innermost ? Found::Immediate : Found::Parent;
    }
    return Found::None;
}

// A boundary line ends the parts inside the multipart it belongs to; `line` is that line.
void MimePartScanner::unwind(Found found, std::string_view line, bool complete)
{
    // A Parent result is resolved one level a round: the inner multipart is closed, and when the
    // line fits the boundary now on top, found becomes the Immediate form for the next round. For
    // "--out--" read inside "--in", the first round drops "--in" and the second closes "--out".
    for (;;) {
        while (!m_open.empty() && !m_open.back().hasBoundary)
            m_open.pop_back();
        if (m_open.empty()) {
            m_state = State::Done;
            return;
        }
        Open& owner = m_open.back();
        switch (found) {
        case Found::Immediate:
            if (!complete) {
                m_state = State::Done;  // no line follows the boundary
                return;
            }
            startHeaders(owner.node, false, false);
            return;
        case Found::ImmediateEnd:
            // What follows the closing boundary is the multipart's epilogue.
            m_boundaries.pop_back();
            // The multipart stays in m_open without a boundary, so its epilogue is skipped as
            // content until an outer boundary removes it.
            owner.hasBoundary = false;
            m_state = State::Content;
            return;
        case Found::Parent:
        case Found::ParentEnd: {
            const bool final = found == Found::ParentEnd;
            m_boundaries.pop_back();
            m_open.pop_back();
            if (matchesTop(line, final))
                found = final ? Found::ImmediateEnd : Found::Immediate;
            break;
        }
        default:
            return;
        }
    }
}

// Sorts the nodes in two passes: findBodies picks the texts shown as the message, then a walk from
// the root lists other parts in file order. The walk follows children and not message, so the
// parts inside an enclosed message are not listed by themselves.
void MimePartScanner::collect()
{
    m_attachments.clear();
    if (m_failed || m_nodes.empty())
        return;
    const auto isTextBody = [this](int i) {
        const Node& node = m_nodes[i];
        return node.kind == Kind::Leaf && !node.attachmentDisposition &&
               (node.type == "text/plain" || node.type == "text/html");
    };
    std::vector<int> bodies;
    // Appends the text parts shown as the message body (the preview's rule).
    std::function<void(int, int, std::vector<int>&)> findBodies;
    // The last branch with HTML wins, or the last one with text when none has HTML: plain, html,
    // plain gives the html branch, as choiceHtml keeps the third from replacing it. The result is
    // -1 when no branch has text.
    const auto chooseAlternative = [&](int i, int depth, std::vector<int>& chosen) {
        int choice = -1;
        bool choiceHtml = false;
        chosen.clear();
        for (int child : m_nodes[i].children) {
            std::vector<int> found;
            findBodies(child, depth + 1, found);
            if (found.empty())
                continue;
            const bool html = std::any_of(found.begin(), found.end(),
                                          [this](int b) { return m_nodes[b].type == "text/html"; });
            if (html || !choiceHtml) {
                choice = child;
                chosen = std::move(found);
                choiceHtml = html;
            }
        }
        return choice;
    };
    // The root is the child whose Content-ID equals start, or else the first child. Brackets are
    // cut from start because contentId is stored without them.
    const auto relatedRoot = [this](int i) {
        const Node& node = m_nodes[i];
        if (node.children.empty())
            return -1;
        std::string id = node.start;
        if (!id.empty()) {
            if (id.size() > 2 && id.front() == '<' && id.back() == '>')
                id = id.substr(1, id.size() - 2);
            for (int child : node.children)
                if (m_nodes[child].hasContentId && m_nodes[child].contentId == id)
                    return child;
        }
        return node.children.front();
    };
    findBodies = [&](int i, int depth, std::vector<int>& found) {
        if (i < 0 || depth > kMaxDepth)
            return;
        const Node& node = m_nodes[i];
        if (node.kind != Kind::Multipart) {
            if (isTextBody(i))
                found.push_back(i);
            return;
        }
        // No text is taken from an encrypted multipart; its parts are left to the walk below,
        // which treats them like other parts.
        if (node.isEncrypted)
            return;
        if (node.type == "multipart/alternative") {
            std::vector<int> chosen;
            chooseAlternative(i, depth, chosen);
            found.insert(found.end(), chosen.begin(), chosen.end());
        } else if (node.type == "multipart/related") {
            findBodies(relatedRoot(i), depth + 1, found);
        } else {
            std::size_t count = node.children.size();
            if (node.isSigned)
                count = std::min<std::size_t>(count, 1);
            for (std::size_t k = 0; k < count; ++k) {
                const Node& part = m_nodes[node.children[k]];
                // A text leaf with a file name is body text just when nothing was found before it:
                // a message text followed by notes.txt shows the first and lists the second.
                if (part.attachmentDisposition || (!found.empty() && part.kind == Kind::Leaf && part.hasFileName))
                    continue;
                findBodies(node.children[k], depth + 1, found);
            }
        }
    };
    findBodies(0, 0, bodies);
    const std::unordered_set<int> bodySet(bodies.begin(), bodies.end());

    // IMAP part numbers of the file's message; a part comes after its multipart.
    m_nodes[0].partNumber = m_nodes[0].kind == Kind::Multipart ? "" : "1";
    for (const Node& node : m_nodes) {
        if (node.kind != Kind::Multipart)
            continue;
        for (std::size_t k = 0; k < node.children.size(); ++k) {
            const std::string number = std::to_string(k + 1);
            // The number of a multipart root is empty, so its children are "1" and "2", and those
            // of a multipart in second place "2.1" and "2.2".
            m_nodes[node.children[k]].partNumber = node.partNumber.empty() ? number : node.partNumber + "." + number;
        }
    }

    struct Pending {
        int node;
        int depth;
    };
    // The stack gives back its last entry first, so children are pushed from the last to the first
    // to come out in file order.
    std::vector<Pending> stack{{0, 0}};
    while (!stack.empty()) {
        const Pending current = stack.back();
        stack.pop_back();
        if (current.node < 0 || current.depth > kMaxDepth || bodySet.count(current.node) > 0)
            continue;
        const Node& node = m_nodes[current.node];
        if (node.kind != Kind::Multipart) {
            std::string name;
            // A message without a file name is named after its subject; the name stays empty when
            // it has neither.
            if (node.kind == Kind::Message) {
                if (node.hasFileName)
                    name = node.fileName;
                else if (node.hasSubject && !node.subject.empty())
                    name = node.subject + ".eml";
            } else {
                name = node.fileName;
            }
            m_attachments.push_back(
                {cleanAttachmentFileName(name, m_attachments.size() + 1, node.type), node.partNumber});
            continue;
        }
        std::size_t count = node.children.size();
        if (node.isSigned && count > 1)
            count = 1;
        if (node.type == "multipart/alternative") {
            // The branch shown, and the parts that are no version of the message: without
            // text, and sent as an attachment or of a type other than text.
            std::vector<int> shown;
            // The same call at the same depth as in findBodies gives the same branch, so the text
            // shown is not listed as a file.
            const int chosen = chooseAlternative(current.node, current.depth, shown);
            if (chosen >= 0) {
                for (std::size_t k = count; k-- > 0;) {
                    const int child = node.children[k];
                    std::vector<int> texts;
                    if (child != chosen)
                        findBodies(child, current.depth + 1, texts);
                    const Node& part = m_nodes[child];
                    // With an html branch chosen, a plain version is dropped because it has text,
                    // a text/calendar part not marked as an attachment because of its type, while
                    // a PDF is listed.
                    const bool file =
                        texts.empty() && (part.attachmentDisposition || part.type.compare(0, 5, "text/") != 0);
                    if (child == chosen || file)
                        stack.push_back({child, current.depth + 1});
                }
                continue;
            }
        }
        const bool related = node.type == "multipart/related";
        const int root = related ? relatedRoot(current.node) : -1;
        for (std::size_t k = count; k-- > 0;) {
            const int child = node.children[k];
            const Node& part = m_nodes[child];
            // A part with a Content-ID is one the root can refer to, such as a picture in the
            // text, so it is left out unless it is marked as an attachment.
            if (related && child != root && part.hasContentId && !part.attachmentDisposition)
                continue;
            stack.push_back({child, current.depth + 1});
        }
    }
}
