#include "preview/mailcomponent/MimeMessageContent.h"

#include "mailread/AnsiCodePage.h"
#include "preview/dispatch/CallCancellation.h"
#include "preview/mailcomponent/CancellableFileStream.h"
#include "preview/mailcomponent/CidImageWriter.h"
#include "preview/mailcomponent/LongHeaderCuts.h"
#include "preview/mailcomponent/MimeText.h"
#include "preview/mailcomponent/PlainTextHtml.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_set>

namespace {

// Nesting deeper than this is not followed (hostile messages nest thousands deep).
constexpr int kMaxDepth = 64;

using BodyParts = std::vector<GMimeObject*>;

void initGMimeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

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

bool hasFileName(GMimeObject* object)
{
    return GMIME_IS_PART(object) && g_mime_part_get_filename(GMIME_PART(object)) != nullptr;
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

std::string dispositionFileName(GMimeObject* object)
{
    const char* value = g_mime_object_get_content_disposition_parameter(object, "filename");
    return value ? std::string(value) : std::string();
}

std::string enclosedMessageName(GMimeMessagePart* part)
{
    GMimeObject* object = GMIME_OBJECT(part);
    std::string name = dispositionFileName(object);
    if (name.empty())
        name = parameterValue(object, "name");
    if (!name.empty())
        return name;
    GMimeMessage* message = g_mime_message_part_get_message(part);
    const char* subject = message ? g_mime_message_get_subject(message) : nullptr;
    return subject && *subject ? std::string(subject) + ".eml" : std::string();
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

// Parts' contents stay in the file (the parser keeps only their places in the seekable
// stream), so a message of any size takes little memory.
GMimeMessage* parseMessageFile(const std::string& path, std::string& undeclaredCharset)
{
    GMimeStream* file = newCancellableFileStream(path.c_str());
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
    GMimeStream* stream = cutLongHeaders(bounded, MimeMessageContent::kMaxHeaderBytes);
    g_object_unref(bounded);
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, GMIME_FORMAT_MESSAGE);
    g_mime_parser_set_persist_stream(parser, TRUE);
    GMimeMessage* message = g_mime_parser_construct_message(parser, options);
    g_mime_parser_options_free(options);
    g_object_unref(parser);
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
           "The message text is longer than 16 MB; only its first 16 MB are shown.</p>";
}

}  // namespace

bool MimeMessageContent::load(const std::string& path)
{
    initGMimeOnce();
    m_htmlBody.clear();
    m_attachmentNames.clear();
    GMimeMessage* message = parseMessageFile(path, m_undeclaredCharset);
    if (!message)
        return false;
    GMimeObject* root = g_mime_message_get_mime_part(message);
    std::vector<GMimeObject*> bodies;
    findBodies(root, 0, bodies);
    CidImageWriter images(root, path);
    readBody(bodies, images);
    if (root)
        collectAttachments(root, std::unordered_set<GMimeObject*>(bodies.begin(), bodies.end()));
    g_object_unref(message);
    if (!CallCancellation::requested())
        return true;
    m_htmlBody.clear();
    m_attachmentNames.clear();
    return false;
}

// One part gives the page as it is (plain text made a page); several are joined,
// HTML as written (its cid: images made files) and plain text as blocks.
void MimeMessageContent::readBody(const std::vector<GMimeObject*>& bodies, CidImageWriter& images)
{
    bool anyHtml = false;
    bool cut = false;
    std::size_t left = kMaxBodyBytes;
    std::string joined;
    for (GMimeObject* body : bodies) {
        cut = cut || left == 0;
        if (cut || CallCancellation::requested())
            break;
        bool html = isType(body, "text", "html");
        std::string text = decodeTextPart(GMIME_PART(body), html, left, cut, m_undeclaredCharset);
        left -= std::min(left, text.size());
        anyHtml = anyHtml || html;
        if (html) {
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
    if (bodies.empty())
        m_htmlBody.clear();
    else if (anyHtml)
        m_htmlBody = std::move(joined);
    else
        m_htmlBody = htmlPage(joined);
}

// Walks the parts in MIME order: of an alternative only the shown branch counts,
// of a related group only the root and the parts no Content-ID points to, and
// of a signed part only the content (clients show the signature as a status, not a file).
void MimeMessageContent::collectAttachments(GMimeObject* root, const std::unordered_set<GMimeObject*>& bodies)
{
    struct Pending {
        GMimeObject* object;
        int depth;
    };
    std::vector<Pending> stack{{root, 0}};
    while (!stack.empty()) {
        Pending current = stack.back();
        stack.pop_back();
        GMimeObject* object = current.object;
        if (!object || current.depth > kMaxDepth || bodies.count(object) > 0)
            continue;
        if (!GMIME_IS_MULTIPART(object)) {
            addAttachment(object);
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
                stack.push_back({g_mime_multipart_get_part(multipart, chosen), current.depth + 1});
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
}

void MimeMessageContent::addAttachment(GMimeObject* object)
{
    if (GMIME_IS_MESSAGE_PART(object)) {
        m_attachmentNames.push_back(enclosedMessageName(GMIME_MESSAGE_PART(object)));
        return;
    }
    const char* name = GMIME_IS_PART(object) ? g_mime_part_get_filename(GMIME_PART(object)) : nullptr;
    m_attachmentNames.push_back(name ? convertToUtf8(name, "utf-8", m_undeclaredCharset) : std::string());
}
