#include "preview/mailcomponent/MessageContent.h"

#include "base/FileWrite.h"
#include "mailread/AnsiCodePage.h"
#include "mailread/MimeParameters.h"
#include "preview/mailcomponent/CallCancellation.h"
#include "preview/mailcomponent/CancellableFileStream.h"
#include "preview/mailcomponent/CidImageWriter.h"
#include "preview/mailcomponent/FrameDocuments.h"
#include "preview/mailcomponent/HtmlText.h"
#include "preview/mailcomponent/LongHeaderCuts.h"
#include "preview/mailcomponent/MimeText.h"
#include "preview/mailcomponent/PartLimit.h"
#include "preview/mailcomponent/PlainTextHtml.h"
#include "preview/mailcomponent/TnefReader.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

// Nesting deeper than this is not followed (hostile messages nest thousands deep).
constexpr int kMaxDepth = 64;

using BodyParts = std::vector<GMimeObject*>;

bool isType(GMimeObject* object, const char* type, const char* subtype)
{
    GMimeContentType* contentType = g_mime_object_get_content_type(object);
    return contentType && g_mime_content_type_is_type(contentType, type, subtype);
}

bool isAttachmentDisposition(GMimeObject* object)
{
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(object);
    return disposition && g_mime_content_disposition_is_attachment(disposition);
}

bool isTextBody(GMimeObject* object)
{
    return GMIME_IS_PART(object) && !isAttachmentDisposition(object)
        && (isType(object, "text", "plain") || isType(object, "text", "html"));
}

void findBodies(GMimeObject* object, int depth, BodyParts& bodies);

bool hasHtml(const BodyParts& bodies)
{
    for (GMimeObject* body : bodies) {
        if (isType(body, "text", "html"))
            return true;
    }
    return false;
}

// The child of a multipart/alternative a client shows: the last one with an HTML
// body, else the last one with any text body; -1 when none. `chosenBodies` gets its body parts.
int chooseAlternative(GMimeMultipart* multipart, int depth, BodyParts& chosenBodies)
{
    int chosen = -1;
    bool chosenHtml = false;
    chosenBodies.clear();
    int count = g_mime_multipart_get_count(multipart);
    for (int i = 0; i < count; ++i) {
        BodyParts bodies;
        findBodies(g_mime_multipart_get_part(multipart, i), depth + 1, bodies);
        if (bodies.empty())
            continue;
        bool html = hasHtml(bodies);
        if (html || !chosenHtml) {
            chosen = i;
            chosenBodies = std::move(bodies);
            chosenHtml = html;
        }
    }
    return chosen;
}

// The root of a multipart/related: the part its "start" parameter names, else the first.
GMimeObject* findRelatedRoot(GMimeMultipart* multipart)
{
    const char* start = g_mime_object_get_content_type_parameter(GMIME_OBJECT(multipart), "start");
    int count = g_mime_multipart_get_count(multipart);
    if (start && *start) {
        std::string id(start);
        if (id.size() > 2 && id.front() == '<' && id.back() == '>')
            id = id.substr(1, id.size() - 2);
        for (int i = 0; i < count; ++i) {
            GMimeObject* part = g_mime_multipart_get_part(multipart, i);
            const char* partId = g_mime_object_get_content_id(part);
            if (partId && id == partId)
                return part;
        }
    }
    return count > 0 ? g_mime_multipart_get_part(multipart, 0) : nullptr;
}

// The value of the last `name` field of the object's header as it stands in the file, its line
// breaks dropped; false when there is none.
bool lastHeaderValue(GMimeObject* object, const char* name, std::string& value)
{
    GMimeHeaderList* headers = object ? g_mime_object_get_header_list(object) : nullptr;
    for (int i = headers ? g_mime_header_list_get_count(headers) - 1 : -1; i >= 0; --i) {
        GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
        if (g_ascii_strcasecmp(g_mime_header_get_name(header), name) != 0)
            continue;
        const char* raw = g_mime_header_get_raw_value(header);
        value.clear();
        for (const char* c = raw ? raw : ""; *c; ++c) {
            if (*c == '\n' || (*c == '\r' && c[1] == '\n'))
                continue;
            value.push_back(*c);
        }
        return true;
    }
    return false;
}

// The file name a part's header gives it (Content-Disposition's filename, else Content-Type's
// name), read as the list reads it; false when it gives none.
bool partFileName(GMimeObject* object, const AnsiCodePage& ansi, std::string& name)
{
    std::string value;
    if (lastHeaderValue(object, "Content-Disposition", value)) {
        bool attachment = false;
        const MimeParameters parameters = MimeParameters::ofDisposition(value, ansi, attachment);
        if (const std::string* found = parameters.find("filename")) {
            name = *found;
            return true;
        }
    }
    if (lastHeaderValue(object, "Content-Type", value)) {
        std::string type;
        const MimeParameters parameters = MimeParameters::ofContentType(value, ansi, type);
        if (const std::string* found = parameters.find("name")) {
            name = *found;
            return true;
        }
    }
    return false;
}

// The code page the list reads the message's undeclared text in.
const AnsiCodePage& listCodePage(const std::string& undeclaredCharset)
{
    if (undeclaredCharset == AnsiCodePage::western().charsetName())
        return AnsiCodePage::western();
    const AnsiCodePage* codePage = AnsiCodePage::forCharset(undeclaredCharset);
    return codePage ? *codePage : AnsiCodePage::western();
}

// Whether a part is named does not depend on the code page its name is read in.
bool hasFileName(GMimeObject* object)
{
    std::string name;
    return GMIME_IS_PART(object) && partFileName(object, AnsiCodePage::western(), name);
}

// Of a mixed (or unknown) multipart every inline text part is shown, in order, the way
// clients show text interleaved with attachments; after the first, named text parts count as attachments.
void findBodiesInMixed(GMimeMultipart* multipart, int depth, BodyParts& bodies)
{
    int count = g_mime_multipart_get_count(multipart);
    if (GMIME_IS_MULTIPART_SIGNED(multipart))
        count = count > 0 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        GMimeObject* part = g_mime_multipart_get_part(multipart, i);
        if (isAttachmentDisposition(part) || (!bodies.empty() && hasFileName(part)))
            continue;
        findBodies(part, depth + 1, bodies);
    }
}

// Appends the text parts shown as the message body.
void findBodies(GMimeObject* object, int depth, BodyParts& bodies)
{
    if (!object || depth > kMaxDepth)
        return;
    if (!GMIME_IS_MULTIPART(object)) {
        if (isTextBody(object))
            bodies.push_back(object);
        return;
    }
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    if (GMIME_IS_MULTIPART_ENCRYPTED(object))
        return;
    if (isType(object, "multipart", "alternative")) {
        BodyParts chosen;
        chooseAlternative(multipart, depth, chosen);
        bodies.insert(bodies.end(), chosen.begin(), chosen.end());
    } else if (isType(object, "multipart", "related")) {
        findBodies(findRelatedRoot(multipart), depth + 1, bodies);
    } else {
        findBodiesInMixed(multipart, depth, bodies);
    }
}

std::string parameterValue(GMimeObject* object, const char* name)
{
    const char* value = g_mime_object_get_content_type_parameter(object, name);
    return value ? std::string(value) : std::string();
}

// An enclosed message is named by its part's file name, else by its subject.
std::string enclosedMessageName(GMimeMessagePart* part, const AnsiCodePage& ansi)
{
    std::string name;
    if (partFileName(GMIME_OBJECT(part), ansi, name))
        return name;
    GMimeMessage* message = g_mime_message_part_get_message(part);
    std::string subject;
    if (!message || !lastHeaderValue(GMIME_OBJECT(message), "Subject", subject))
        return {};
    subject = decodeHeaderText(unfoldHeaderValue(subject), ansi);
    // An encoded NUL would end the name wherever it is taken as a C string; it shows as "_", as
    // the name cleaning shows it.
    std::replace(subject.begin(), subject.end(), '\0', '_');
    return subject.empty() ? std::string() : subject + ".eml";
}

// Bytes before the message proper: an mbox "From " line, or the byte-count
// line of an Apple Mail file, which also gives the message's length.
void skipPrefixLine(const std::string& head, gint64& start, gint64& end)
{
    std::size_t lineEnd = head.find('\n');
    if (lineEnd == std::string::npos)
        return;
    if (head.compare(0, 5, "From ") == 0) {
        start = static_cast<gint64>(lineEnd + 1);
        return;
    }
    std::size_t digits = 0;
    while (digits < lineEnd && std::isdigit(static_cast<unsigned char>(head[digits])))
        ++digits;
    bool onlyDigits = digits > 0 && digits <= 12 && head.find_first_not_of(" \t\r", digits) >= lineEnd;
    if (!onlyDigits)
        return;
    start = static_cast<gint64>(lineEnd + 1);
    end = start + std::stoll(head.substr(0, digits));
}

// Where the headers start and (-1: the end of the file) where the message ends.
// White space before the first header is skipped, as clients do.
void messageBounds(const std::string& head, gint64& start, gint64& end)
{
    start = 0;
    end = -1;
    skipPrefixLine(head, start, end);
    std::size_t firstHeader = head.find_first_not_of(" \t\r\n", static_cast<std::size_t>(start));
    if (firstHeader != std::string::npos)
        start = static_cast<gint64>(firstHeader);
}

// The first MiB of the file, where the list looks for the charset a message declares.
std::string readFirstBlock(GMimeStream* stream)
{
    constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    std::string block(kBlockSize, '\0');
    std::size_t used = 0;
    while (used < kBlockSize) {
        const ssize_t read = g_mime_stream_read(stream, block.data() + used, kBlockSize - used);
        if (read <= 0)
            break;
        used += static_cast<std::size_t>(read);
    }
    g_mime_stream_reset(stream);
    block.resize(used);
    return block;
}

std::string readHead(GMimeStream* stream)
{
    char buffer[4096];
    ssize_t read = g_mime_stream_read(stream, buffer, sizeof buffer);
    g_mime_stream_reset(stream);
    return read > 0 ? std::string(buffer, static_cast<std::size_t>(read)) : std::string();
}

// GMime ends a part's content two bytes before a delimiter line that ends in CRLF, taking for
// granted that the line before it ends in CRLF too. Where that line ends in a bare LF (a CRLF
// message with LF-only base64 lines), the content's last byte is cut off: "b2sK" decodes as
// "ok" without its line break, and a shorter last line decodes to nothing. Such a content is
// given its last byte back.
void restoreCutLastByte(GMimePart* part, GMimeStream* parsed)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    GMimeStream* stored = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    if (!stored || stored->bound_end < 0 || stored->bound_end < stored->bound_start)
        return;
    const gint64 end = stored->bound_end;
    char after[3];
    GMimeStream* probe = g_mime_stream_substream(parsed, end, end + static_cast<gint64>(sizeof after));
    const ssize_t got = probe ? g_mime_stream_read(probe, after, sizeof after) : -1;
    if (probe)
        g_object_unref(probe);
    if (got != static_cast<ssize_t>(sizeof after) || after[0] == '\r' || after[0] == '\n' || after[1] != '\n'
        || after[2] != '-')
        return;
    GMimeStream* whole = g_mime_stream_substream(parsed, stored->bound_start, end + 1);
    g_mime_data_wrapper_set_stream(content, whole);
    g_object_unref(whole);
}

// Every leaf of the message (parts and enclosed messages), enclosed messages' parts too, as deep
// as kMaxDepth.
template <typename Visit>
void forEachLeaf(GMimeObject* root, Visit visit)
{
    std::vector<std::pair<GMimeObject*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [object, depth] = stack.back();
        stack.pop_back();
        if (!object || depth > kMaxDepth)
            continue;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i)
                stack.push_back({g_mime_multipart_get_part(multipart, i), depth + 1});
        } else {
            visit(object);
            GMimeMessage* message =
                GMIME_IS_MESSAGE_PART(object) ? g_mime_message_part_get_message(GMIME_MESSAGE_PART(object)) : nullptr;
            if (message)
                stack.push_back({g_mime_message_get_mime_part(message), depth + 1});
        }
    }
}

// Parts' contents stay in the file (the parser keeps only their places in the seekable
// stream), so a message of any size takes little memory. A message of more than kMaxParts
// parts is read up to the part beyond them (`partsCut` then says so).
GMimeMessage* parseMessageFile(const std::string& path, std::string& undeclaredCharset, bool& partsCut,
                               std::u16string* reason)
{
    partsCut = false;
    GMimeStream* file = newCancellableFileStream(path, reason);
    if (!file)
        return nullptr;
    // Text that declares no charset reads as the list reads it (the setting "Text
    // without a character set"), in the body as in raw 8-bit header values.
    undeclaredCharset = AnsiCodePage::chosenFor(readFirstBlock(file)).charsetName();
    const char* fallbackCharsets[] = {"UTF-8", undeclaredCharset.c_str(), nullptr};
    GMimeParserOptions* options = g_mime_parser_options_new();
    g_mime_parser_options_set_fallback_charsets(options, fallbackCharsets);
    gint64 start = 0;
    gint64 end = -1;
    messageBounds(readHead(file), start, end);
    GMimeStream* bounded = file;
    if (start > 0 || end >= 0) {
        bounded = g_mime_stream_substream(file, start, end);
        g_object_unref(file);
    }
    const gint64 partLimit = findPartLimit(bounded, MessageContent::kMaxParts);
    if (partLimit >= 0) {
        GMimeStream* cut = g_mime_stream_substream(bounded, bounded->bound_start, partLimit);
        g_object_unref(bounded);
        bounded = cut;
        partsCut = true;
    }
    GMimeStream* stream = cutLongHeaders(bounded, MessageContent::kMaxHeaderBytes, MessageContent::kMaxHeaderFields);
    g_object_unref(bounded);
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, GMIME_FORMAT_MESSAGE);
    g_mime_parser_set_persist_stream(parser, TRUE);
    GMimeMessage* message = g_mime_parser_construct_message(parser, options);
    g_mime_parser_options_free(options);
    g_object_unref(parser);
    if (message) {
        forEachLeaf(g_mime_message_get_mime_part(message), [stream](GMimeObject* leaf) {
            if (GMIME_IS_PART(leaf))
                restoreCutLastByte(GMIME_PART(leaf), stream);
        });
    }
    g_object_unref(stream);
    if (message && CallCancellation::requested()) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

// The line under a body cut at kMaxBodyBytes.
std::string cutNotice()
{
    return "<p style=\"border-top: 1px solid gray; padding-top: 4px; font-style: italic\">"
           "The message text is longer than 16 MiB; only its first 16 MiB are shown.</p>";
}

// The line under a message read only up to kMaxParts parts.
std::string partsCutNotice()
{
    return "<p style=\"border-top: 1px solid gray; padding-top: 4px; font-style: italic\">"
           "The message has more than 10,000 parts; only its first 10,000 are read.</p>";
}

// One part gives the page as it is (plain text made a page); several are joined,
// HTML as written (its cid: images made files) and plain text as blocks.
std::string bodyHtmlOf(const BodyParts& bodies, CidImageWriter& images, const std::string& undeclaredCharset)
{
    bool anyHtml = false;
    bool anyText = false;
    bool cut = false;
    std::size_t left = MessageContent::kMaxBodyBytes;
    std::string joined;
    for (GMimeObject* body : bodies) {
        cut = cut || left == 0;
        if (cut || CallCancellation::requested())
            break;
        bool html = isType(body, "text", "html");
        std::string text = decodeTextPart(GMIME_PART(body), html, left, cut, undeclaredCharset);
        left -= std::min(left, text.size());
        anyHtml = anyHtml || html;
        anyText = anyText || !text.empty();
        if (html) {
            disableFrameDocuments(text);
            images.rewrite(text);
            joined += text;
            continue;
        }
        std::string format = parameterValue(body, "format");
        if (g_ascii_strcasecmp(format.c_str(), "flowed") == 0)
            text = unwrapFlowed(text, g_ascii_strcasecmp(parameterValue(body, "delsp").c_str(), "yes") == 0);
        joined += plainTextToHtmlBlock(text);
    }
    if (cut)
        joined += cutNotice();
    // No text at all is an empty body, not a page with an empty block.
    if (bodies.empty() || (!anyText && !cut))
        return {};
    return anyHtml ? joined : htmlPage(joined);
}

// Walks the parts in MIME order: of an alternative the shown branch and the parts without text count,
// of a related group only the root and the parts no Content-ID points to, and
// of a signed part only the content (clients show the signature as a status, not a file).
BodyParts attachmentParts(GMimeObject* root, const std::unordered_set<GMimeObject*>& bodies)
{
    struct Pending {
        GMimeObject* object;
        int depth;
    };
    BodyParts attachments;
    std::vector<Pending> stack{{root, 0}};
    while (!stack.empty()) {
        Pending current = stack.back();
        stack.pop_back();
        GMimeObject* object = current.object;
        if (!object || current.depth > kMaxDepth || bodies.count(object) > 0)
            continue;
        if (!GMIME_IS_MULTIPART(object)) {
            attachments.push_back(object);
            continue;
        }
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        int count = g_mime_multipart_get_count(multipart);
        if (GMIME_IS_MULTIPART_SIGNED(object) && count > 1)
            count = 1;
        if (isType(object, "multipart", "alternative")) {
            BodyParts shown;
            int chosen = chooseAlternative(multipart, current.depth, shown);
            if (chosen >= 0) {
                // The branch shown, and the parts that are no version of the message (a file a
                // sender put beside the texts): without text, and sent as an attachment or of
                // a type other than text (text/calendar, text/enriched are versions).
                for (int i = count - 1; i >= 0; --i) {
                    GMimeObject* part = g_mime_multipart_get_part(multipart, i);
                    BodyParts texts;
                    if (i != chosen)
                        findBodies(part, current.depth + 1, texts);
                    const bool file = texts.empty() && (isAttachmentDisposition(part) || !isType(part, "text", "*"));
                    if (i == chosen || file)
                        stack.push_back({part, current.depth + 1});
                }
                continue;
            }
        }
        bool related = isType(object, "multipart", "related");
        GMimeObject* relatedRoot = related ? findRelatedRoot(multipart) : nullptr;
        for (int i = count - 1; i >= 0; --i) {
            GMimeObject* part = g_mime_multipart_get_part(multipart, i);
            if (related && part != relatedRoot && g_mime_object_get_content_id(part) && !isAttachmentDisposition(part))
                continue;
            stack.push_back({part, current.depth + 1});
        }
    }
    return attachments;
}

std::string mimeTypeOf(GMimeObject* object)
{
    GMimeContentType* contentType = g_mime_object_get_content_type(object);
    char* text = contentType ? g_mime_content_type_get_mime_type(contentType) : nullptr;
    std::string type = text ? std::string(text) : std::string("application/octet-stream");
    g_free(text);
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

// Without a transfer encoding the decoded bytes are the stored ones, so their count is the
// length of the part's place in the file.
std::optional<std::uint64_t> sizeIfStoredAsIs(GMimeObject* object)
{
    GMimeDataWrapper* content = GMIME_IS_PART(object) ? g_mime_part_get_content(GMIME_PART(object)) : nullptr;
    if (!content)
        return std::nullopt;
    switch (g_mime_data_wrapper_get_encoding(content)) {
    case GMIME_CONTENT_ENCODING_DEFAULT:
    case GMIME_CONTENT_ENCODING_7BIT:
    case GMIME_CONTENT_ENCODING_8BIT:
    case GMIME_CONTENT_ENCODING_BINARY:
        break;
    default:
        return std::nullopt;
    }
    GMimeStream* stored = g_mime_data_wrapper_get_stream(content);
    gint64 length = stored ? g_mime_stream_length(stored) : -1;
    return length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt;
}

MessageAttachment describeAttachment(GMimeObject* object, std::size_t index, const std::string& undeclaredCharset)
{
    MessageAttachment attachment;
    attachment.index = index;
    attachment.mimeType = mimeTypeOf(object);
    // Names are read from the header as the list reads them (MimeParameters), so both name a
    // part alike; they come out as UTF-8.
    const AnsiCodePage& ansi = listCodePage(undeclaredCharset);
    if (GMIME_IS_MESSAGE_PART(object)) {
        attachment.displayName = enclosedMessageName(GMIME_MESSAGE_PART(object), ansi);
        partFileName(object, ansi, attachment.fileName);
        return attachment;
    }
    if (GMIME_IS_PART(object))
        partFileName(object, ansi, attachment.displayName);
    attachment.fileName = attachment.displayName;
    attachment.size = sizeIfStoredAsIs(object);
    return attachment;
}

// A part's content with its transfer encoding undone, or an enclosed message as written.
bool writeDecoded(GMimeObject* object, GMimeStream* sink)
{
    if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        return message && g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, sink) >= 0;
    }
    GMimeDataWrapper* content = GMIME_IS_PART(object) ? g_mime_part_get_content(GMIME_PART(object)) : nullptr;
    return content && g_mime_data_wrapper_write_to_stream(content, sink) >= 0;
}

// The same content in memory; false when it is larger than `maxBytes`, which a part's content
// finds out while decoding, without holding more.
bool decodedBytes(GMimeObject* object, std::string& bytes, std::size_t maxBytes = SIZE_MAX)
{
    if (GMIME_IS_PART(object))
        return decodePartBytes(GMIME_PART(object), maxBytes, bytes);
    bytes.clear();
    GMimeStream* memory = g_mime_stream_mem_new();
    const bool written = writeDecoded(object, memory);
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory));
    const bool kept = written && array->len <= maxBytes;
    if (kept)
        bytes.assign(reinterpret_cast<const char*>(array->data), array->len);
    g_object_unref(memory);
    return kept;
}

// The HTML body the first TNEF part (winmail.dat) among `attachments` carries; "" when none does.
std::string tnefBodyHtml(const std::vector<MessageAttachment>& described, const BodyParts& attachments)
{
    std::string bytes;
    for (std::size_t i = 0; i < described.size() && i < attachments.size(); ++i) {
        if (!TnefReader::isTnefPart(described[i].mimeType, described[i].displayName) ||
            !decodedBytes(attachments[i], bytes, MessageContent::kMaxTnefBytes))
            continue;
        std::string html = TnefReader::readBodyHtml(bytes);
        if (!html.empty()) {
            disableFrameDocuments(html);
            return html;
        }
    }
    return {};
}

// A page of the images a message without text shows inline (not sent as attachments), in
// order, written beside the message as its cid: images are; "" when there are none.
std::string inlineImagesPage(const BodyParts& attachments, GMimeObject* root, const std::string& path)
{
    CidImageWriter images(root, path);
    std::string blocks;
    for (GMimeObject* part : attachments) {
        if (isAttachmentDisposition(part) || CallCancellation::requested())
            continue;
        const std::string url = images.urlForImage(part);
        if (!url.empty())
            blocks += "<p><img src=\"" + url + "\" alt=\"\" style=\"max-width: 100%\"></p>\n";
    }
    return blocks.empty() ? std::string() : htmlPage(blocks);
}

// The IMAP numbers of the parts of the message proper: the parts of a multipart are numbered
// from 1 after their multipart's number; a message of one part has part "1".
std::unordered_map<GMimeObject*, std::string> partNumbers(GMimeObject* root)
{
    std::unordered_map<GMimeObject*, std::string> numbers;
    if (!GMIME_IS_MULTIPART(root)) {
        numbers.emplace(root, "1");
        return numbers;
    }
    std::vector<std::pair<GMimeObject*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        if (!GMIME_IS_MULTIPART(object) || depth > kMaxDepth)
            continue;
        const std::string& prefix = numbers[object];
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i) {
            GMimeObject* part = g_mime_multipart_get_part(multipart, i);
            numbers[part] = (prefix.empty() ? std::string() : prefix + ".") + std::to_string(i + 1);
            stack.emplace_back(part, depth + 1);
        }
    }
    return numbers;
}

}  // namespace

struct MessageContent::Parse {
    GMimeMessage* message = nullptr;
    BodyParts attachments;  // in the order of MessageContent::attachments()

    ~Parse()
    {
        if (message)
            g_object_unref(message);
    }
};

MessageContent::MessageContent() = default;
MessageContent::~MessageContent() = default;
MessageContent::MessageContent(MessageContent&&) noexcept = default;
MessageContent& MessageContent::operator=(MessageContent&&) noexcept = default;

void MessageContent::clear()
{
    m_parse.reset();
    m_partsCut = false;
    m_bodyHtml.clear();
    m_attachments.clear();
}

bool MessageContent::load(const std::string& path, Reading reading, std::u16string* reason)
{
    initGMimeOnce();
    clear();
    auto parse = std::make_unique<Parse>();
    std::string undeclaredCharset;  // iconv name of the file's text without a charset
    parse->message = parseMessageFile(path, undeclaredCharset, m_partsCut, reason);
    if (!parse->message)
        return false;
    GMimeObject* root = g_mime_message_get_mime_part(parse->message);
    BodyParts bodies;
    findBodies(root, 0, bodies);
    const bool readsBody = reading == Reading::BodyAndAttachments;
    if (readsBody) {
        CidImageWriter images(root, path);
        m_bodyHtml = bodyHtmlOf(bodies, images, undeclaredCharset);
    }
    if (root)
        parse->attachments = attachmentParts(root, std::unordered_set<GMimeObject*>(bodies.begin(), bodies.end()));
    m_attachments.reserve(parse->attachments.size());
    const std::unordered_map<GMimeObject*, std::string> numbers = root ? partNumbers(root) : decltype(numbers){};
    for (GMimeObject* part : parse->attachments) {
        m_attachments.push_back(describeAttachment(part, m_attachments.size(), undeclaredCharset));
        const auto number = numbers.find(part);
        if (number != numbers.end())
            m_attachments.back().partNumber = number->second;
    }
    if (CallCancellation::requested()) {
        clear();
        return false;
    }
    m_parse = std::move(parse);
    // A message whose only text is inside a TNEF part (winmail.dat) shows that text; one
    // without any text shows its inline images.
    if (readsBody && bodies.empty())
        m_bodyHtml = tnefBodyHtml(m_attachments, m_parse->attachments);
    if (readsBody && bodies.empty() && m_bodyHtml.empty() && root)
        m_bodyHtml = inlineImagesPage(m_parse->attachments, root, path);
    if (readsBody && m_partsCut)
        m_bodyHtml = m_bodyHtml.empty() ? htmlPage(partsCutNotice()) : m_bodyHtml + partsCutNotice();
    return true;
}

bool MessageContent::attachmentBytes(std::size_t index, std::string& bytes, std::size_t maxBytes) const
{
    bytes.clear();
    if (!m_parse || index >= m_parse->attachments.size())
        return false;
    return decodedBytes(m_parse->attachments[index], bytes, maxBytes);
}

bool MessageContent::writeAttachment(std::size_t index, const std::string& path, int* error, int mode) const
{
    if (!m_parse || index >= m_parse->attachments.size()) {
        if (error)
            *error = EIO;
        return false;
    }
    GMimeObject* part = m_parse->attachments[index];
    return writeNewFile(path, mode, error, [part](int handle) {
        GMimeStream* file = g_mime_stream_fs_new(handle);
        g_mime_stream_fs_set_owner(GMIME_STREAM_FS(file), FALSE);  // writeNewFile closes the descriptor
        // No flush: on a file stream that is an fsync, which made each file take milliseconds.
        errno = 0;
        const bool written = writeDecoded(part, file);
        const int failure = written ? 0 : (errno != 0 ? errno : EIO);
        g_object_unref(file);
        return failure;
    });
}

void MessageContent::measureAttachmentSizes()
{
    if (!m_parse)
        return;
    for (MessageAttachment& attachment : m_attachments) {
        if (attachment.size || CallCancellation::requested())
            continue;
        GMimeStream* counter = g_mime_stream_null_new();
        if (writeDecoded(m_parse->attachments[attachment.index], counter))
            attachment.size = GMIME_STREAM_NULL(counter)->written;
        g_object_unref(counter);
    }
}

bool MessageContent::readText(const std::string& path, std::string& text, std::u16string* reason)
{
    initGMimeOnce();
    text.clear();
    std::string undeclaredCharset;
    bool partsCut = false;
    GMimeMessage* message = parseMessageFile(path, undeclaredCharset, partsCut, reason);
    if (!message)
        return false;
    BodyParts bodies;
    GMimeObject* root = g_mime_message_get_mime_part(message);
    findBodies(root, 0, bodies);
    std::size_t left = kMaxBodyBytes;
    for (GMimeObject* body : bodies) {
        bool cut = false;
        const bool html = isType(body, "text", "html");
        std::string part = decodeTextPart(GMIME_PART(body), html, left, cut, undeclaredCharset);
        left -= std::min(left, part.size());
        text += html ? htmlToText(part) : part;
        text += '\n';
        if (cut || left == 0)
            break;
    }
    // As the page shows it: without a text part of its own, the body a TNEF part carries.
    if (bodies.empty() && root) {
        const BodyParts attachments = attachmentParts(root, {});
        std::vector<MessageAttachment> described;
        for (GMimeObject* part : attachments)
            described.push_back(describeAttachment(part, described.size(), undeclaredCharset));
        const std::string html = tnefBodyHtml(described, attachments);
        text = htmlToText(html.substr(0, std::min(html.size(), kMaxBodyBytes)));
    }
    g_object_unref(message);
    return true;
}
