/*
 * Turns one list row into a line of output, either as a JSON object or as tab-separated text. Both
 * forms take the same row and share the date formatting, but they escape differently: JSON works
 * on UTF-16 units and writes UTF-8, while the text form converts to bytes first and then escapes
 * those. Rows can be built here from a message header, and the heading line names the text columns
 * in order.
 */
#include "tools/OutputFormat.h"

#include "base/NativePath.h"
#include "base/Text.h"

#include <cstdio>

namespace output {
namespace {

void appendEscape(std::string& out, unsigned value)
{
    // Six characters and the terminator fit, since callers pass a single UTF-16 unit, at most
    // 0xFFFF.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
    out += buffer;
}

}  // namespace

std::string jsonString(std::u16string_view text)
{
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // A valid pair becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600. The extra increment then skips the low half, which would otherwise be
            // escaped as a lone surrogate.
            text::appendUtf8CodePoint(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (high || low || c < 0x20 || c == 0x7F) {
            switch (c) {
            case u'\n': out += "\\n"; break;
            case u'\r': out += "\\r"; break;
            case u'\t': out += "\\t"; break;
            default: appendEscape(out, c);
            }
        } else if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\\') {
            out += "\\\\";
        } else {
            text::appendUtf8CodePoint(out, c);
        }
    }
    out += '"';
    return out;
}

std::string escapeField(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        switch (c) {
        // Escaping the backslash itself keeps a real tab distinct from a backslash followed by the
        // letter t.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string field(std::u16string_view text)
{
    return escapeField(text::toUtf8(text));
}

std::string pathField(std::u16string_view path)
{
    return escapeField(pathToNative(path));
}

std::string isoDate(const LocalDateTime& date, bool known)
{
    if (!known || !date.valid)
        return std::string();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    return buffer;
}

std::string recordHeaderLine()
{
    // Names and order must match the columns joined in recordText.
    return "filePath\tfrom\tsubject\tdateText\tto\tattachments\tmessageId\tdateKnown\tdate";
}

std::string recordJson(const ListRow& row)
{
    // An empty result becomes an unquoted null below, which can happen even with dateKnown true if
    // the date is not valid.
    const std::string date = isoDate(row.date, row.dateKnown);
    return "{\"filePath\":" + jsonString(row.filePath) + ",\"from\":" + jsonString(row.from) +
           ",\"subject\":" + jsonString(row.subject) + ",\"dateText\":" + jsonString(row.dateText) +
           ",\"to\":" + jsonString(row.to) + ",\"attachments\":" + jsonString(row.attachments) +
           ",\"messageId\":" + jsonString(row.messageId) + ",\"dateKnown\":" + (row.dateKnown ? "true" : "false") +
           ",\"date\":" + (date.empty() ? std::string("null") : "\"" + date + "\"") + "}";
}

std::string recordText(const ListRow& row)
{
    // The path keeps the file system's own bytes, escaped like every field.
    return pathField(row.filePath) + "\t" + field(row.from) + "\t" + field(row.subject) + "\t" +
           field(row.dateText) + "\t" + field(row.to) + "\t" + field(row.attachments) + "\t" +
           field(row.messageId) + "\t" + (row.dateKnown ? "true" : "false") + "\t" + isoDate(row.date, row.dateKnown);
}

ListRow rowFromHeader(const MessageHeader& header)
{
    ListRow row;
    copyHeaderFields(header, row);
    // Assigned after copyHeaderFields, so the header's own subject replaces whatever that call
    // stored.
    row.subject = header.subject;
    row.filePath = header.filePath;
    return row;
}

}  // namespace output
