#include "preview/mailcomponent/MimeText.h"

#include <cctype>
#include <memory>
#include <mutex>

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The charset an HTML page names in its first bytes ("charset=..."), or "".
std::string sniffHtmlCharset(std::string_view html)
{
    std::string head = lowerAscii(html.substr(0, 2048));
    std::size_t at = head.find("charset=");
    if (at == std::string::npos)
        return {};
    std::size_t start = at + 8;
    while (start < head.size() && (head[start] == '"' || head[start] == '\'' || head[start] == ' '))
        ++start;
    std::size_t end = start;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-'
                                 || head[end] == '_' || head[end] == ':' || head[end] == '.'))
        ++end;
    return head.substr(start, end - start);
}

bool isUtf8Family(const std::string& lower)
{
    return lower.empty() || lower == "utf-8" || lower == "utf8" || lower == "us-ascii" || lower == "ascii";
}

bool convertWithIconv(std::string_view bytes, const char* from, std::string& out)
{
    iconv_t cd = g_mime_iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* converted = g_mime_iconv_strndup(cd, bytes.data(), bytes.size());
    g_mime_iconv_close(cd);
    if (!converted)
        return false;
    out.assign(converted);
    g_free(converted);
    return true;
}

std::string makeValidUtf8(std::string_view bytes)
{
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
        return std::string(bytes);
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

// Up to `maxBytes` of the content with its transfer encoding undone (as GMime's own
// writing of the content undoes it), read in blocks from the content's stream, which
// the parser left in the file.
std::string readDecoded(GMimeDataWrapper* content, std::size_t maxBytes, bool& cut, bool keep = true)
{
    GMimeStream* source = g_mime_data_wrapper_get_stream(content);
    if (!source)
        return {};
    g_mime_stream_reset(source);
    GMimeStream* decoded = g_mime_stream_filter_new(source);
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
    if (encoding == GMIME_CONTENT_ENCODING_BASE64 || encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE
        || encoding == GMIME_CONTENT_ENCODING_UUENCODE) {
        GMimeFilter* decoder = g_mime_filter_basic_new(encoding, FALSE);
        g_mime_stream_filter_add(GMIME_STREAM_FILTER(decoded), decoder);
        g_object_unref(decoder);
    }
    std::string bytes;
    std::size_t total = 0;
    char block[1 << 16];
    while (total <= maxBytes) {
        const ssize_t got = g_mime_stream_read(decoded, block, sizeof block);
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
        if (keep)
            bytes.append(block, static_cast<std::size_t>(got));
    }
    g_object_unref(decoded);
    g_mime_stream_reset(source);
    cut = total > maxBytes;
    if (cut)
        bytes.resize(maxBytes);
    return bytes;
}

}  // namespace

void initGMimeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

std::string convertToUtf8(std::string_view bytes, const char* charset, const std::string& undeclaredCharset)
{
    // TNEF names and RTF bodies are converted here without a message having been read first,
    // and GMime's charset tables come with its set-up.
    initGMimeOnce();
    std::string lower = lowerAscii(charset ? charset : "");
    bool validUtf8 = g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
    if (isUtf8Family(lower) && validUtf8)
        return std::string(bytes);
    // 8-bit text that names no charset (or only ASCII) reads as the list reads it.
    if (lower.empty() || lower == "us-ascii" || lower == "ascii")
        lower = lowerAscii(undeclaredCharset);
    // Mail labelled Latin-1 is written by Windows clients in windows-1252, as browsers assume too.
    if (isUtf8Family(lower) || lower == "iso-8859-1" || lower == "latin1")
        lower = "windows-1252";
    std::string converted;
    if (convertWithIconv(bytes, g_mime_charset_iconv_name(lower.c_str()), converted))
        return makeValidUtf8(converted);
    if (validUtf8)
        return std::string(bytes);
    if (convertWithIconv(bytes, "CP1252", converted))
        return makeValidUtf8(converted);
    return makeValidUtf8(bytes);
}

std::string decodeTextPart(GMimePart* part, bool html, std::size_t maxBytes, bool& cut,
                           const std::string& undeclaredCharset)
{
    cut = false;
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    std::string bytes = readDecoded(content, maxBytes, cut);
    const char* charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    std::string sniffed;
    if ((!charset || !*charset) && html) {
        sniffed = sniffHtmlCharset(bytes);
        charset = sniffed.c_str();
    }
    return convertToUtf8(bytes, charset, undeclaredCharset);
}

bool decodePartBytes(GMimePart* part, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return false;
    // Counted first without keeping anything, so a content beyond the bound is never held.
    bool cut = false;
    readDecoded(content, maxBytes, cut, false);
    if (!cut)
        bytes = readDecoded(content, maxBytes, cut);
    if (cut)
        bytes.clear();
    return !cut;
}

std::u16string utf8ToU16(std::string_view utf8)
{
    std::string valid = makeValidUtf8(utf8);
    glong written = 0;
    gunichar2* wide = g_utf8_to_utf16(valid.data(), static_cast<glong>(valid.size()), nullptr, &written, nullptr);
    if (!wide)
        return {};
    std::u16string result(reinterpret_cast<const char16_t*>(wide), static_cast<std::size_t>(written));
    g_free(wide);
    return result;
}

