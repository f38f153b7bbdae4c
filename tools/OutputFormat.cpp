#include "OutputFormat.h"

#include "NativePath.h"
#include "Text.h"

#include <cstdio>

namespace output {
namespace {

void AppendEscape(std::string& out, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
    out += buffer;
}

}  // namespace

std::string JsonString(std::u16string_view text)
{
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            text::AppendUtf8CodePoint(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (high || low || c < 0x20 || c == 0x7F) {
            switch (c) {
            case u'\n': out += "\\n"; break;
            case u'\r': out += "\\r"; break;
            case u'\t': out += "\\t"; break;
            default: AppendEscape(out, c);
            }
        } else if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\\') {
            out += "\\\\";
        } else {
            text::AppendUtf8CodePoint(out, c);
        }
    }
    out += '"';
    return out;
}

std::string EscapeField(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Field(std::u16string_view text)
{
    return EscapeField(text::ToUtf8(text));
}

std::string PathField(std::u16string_view path)
{
    return EscapeField(PathToNative(path));
}

std::string IsoDate(const LocalDateTime& date, bool known)
{
    if (!known || !date.valid)
        return std::string();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    return buffer;
}

std::string RecordHeaderLine()
{
    return "filePath\tfrom\tsubject\tdateText\tto\tattachments\tmessageId\tdateKnown\tdate";
}

std::string RecordJson(const ST_EML_LIST_ROW_INFO& row)
{
    const std::string date = IsoDate(row.date, row.dateKnown);
    return "{\"filePath\":" + JsonString(row.filePath) + ",\"from\":" + JsonString(row.from) +
           ",\"subject\":" + JsonString(row.subject) + ",\"dateText\":" + JsonString(row.dateText) +
           ",\"to\":" + JsonString(row.to) + ",\"attachments\":" + JsonString(row.attachments) +
           ",\"messageId\":" + JsonString(row.messageId) + ",\"dateKnown\":" + (row.dateKnown ? "true" : "false") +
           ",\"date\":" + (date.empty() ? std::string("null") : "\"" + date + "\"") + "}";
}

std::string RecordText(const ST_EML_LIST_ROW_INFO& row)
{
    // The path keeps the file system's own bytes, escaped like every field.
    return PathField(row.filePath) + "\t" + Field(row.from) + "\t" + Field(row.subject) + "\t" +
           Field(row.dateText) + "\t" + Field(row.to) + "\t" + Field(row.attachments) + "\t" +
           Field(row.messageId) + "\t" + (row.dateKnown ? "true" : "false") + "\t" + IsoDate(row.date, row.dateKnown);
}

ST_EML_LIST_ROW_INFO RowFromHeader(const ST_EML_HEADER_INFO& header)
{
    ST_EML_LIST_ROW_INFO row;
    CopyHeaderFields(header, row);
    row.subject = header.subject;
    row.filePath = header.filePath;
    return row;
}

}  // namespace output
