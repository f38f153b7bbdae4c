/*
 * Splits the header block at the start of a message into unfolded fields, and picks from them the
 * Cc and Reply-To shown in a preview. readHeaderFields gathers physical lines into one pending
 * logical line and hands it to fieldOf once a line that is no fold, or the end of the block, shows
 * it to be complete. replyHeaders works on the resulting fields alone and passes raw values
 * through the cleaning and decoding that storeHeaderLine uses.
 */
#include "mailread/HeaderFields.h"

#include "mailread/AddressLists.h"
#include "mailread/HeaderLines.h"
#include "mailread/HeaderWords.h"
#include "mailread/MessageHeader.h"
#include "base/Text.h"

#include <algorithm>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line at `pos` without its line end; `pos` moves past the line end.
std::string_view nextLine(std::string_view bytes, size_t& pos)
{
    const size_t lineFeed = bytes.find('\n', pos);
    const size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
    std::string_view line = bytes.substr(pos, end - pos);
    // Dropping the carriage return makes a bare CR LF an empty line, which is what ends the header
    // block.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos = lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
    return line;
}

bool isByteCount(std::string_view line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

HeaderField fieldOf(std::u16string_view unfolded)
{
    HeaderField field;
    const size_t colon = unfolded.find(u':');
    const std::u16string_view name = colon == std::u16string_view::npos ? std::u16string_view() : unfolded.substr(0, colon);
    // A blank before the colon disqualifies the name: "Subject : x" is kept whole as a value with
    // an empty name.
    if (colon == std::u16string_view::npos || name.empty() || name.find_first_of(u" \t") != std::u16string_view::npos) {
        field.rawValue = std::u16string(unfolded);  // a line that names no field stays as written
        field.value = field.rawValue;
        return field;
    }
    field.name = std::u16string(name);
    field.rawValue = std::u16string(text::trim(unfolded.substr(colon + 1)));
    field.value = decodeHeaderWords(field.rawValue);
    return field;
}

const HeaderField* firstNamed(const std::vector<HeaderField>& fields, std::u16string_view name)
{
    for (const HeaderField& field : fields)
        if (text::equalsNoCase(field.name, name))
            return &field;
    return nullptr;
}

}  // namespace

std::vector<HeaderField> readHeaderFields(std::string_view bytes, const AnsiCodePage& ansi)
{
    // Made current for the whole loop because fieldOf decodes encoded words without being handed a
    // code page; the previous one is put back before returning.
    const AnsiCodePage* previous = AnsiCodePage::makeCurrent(&ansi);
    std::vector<HeaderField> fields;
    std::u16string unfolded;
    size_t pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        const std::string_view line = nextLine(bytes, pos);
        if (first && isByteCount(line)) {
            first = false;
            continue;
        }
        first = false;
        if (line.empty())
            break;
        const std::u16string text = ansi.toText(line);
        // A blank-led line with nothing pending has no field to continue, so it starts a logical
        // line of its own.
        if (isBlank(line.front()) && !unfolded.empty()) {
            // A fold: the lines join with one blank, as the list's reader joins them.
            const std::u16string_view rest = text::trim(text);
            if (!rest.empty())
                unfolded = std::u16string(text::trimRight(unfolded)) + u' ' + std::u16string(rest);
            continue;
        }
        if (!unfolded.empty())
            fields.push_back(fieldOf(unfolded));
        unfolded = text;
    }
    // No later line follows the last field to push it, so it is pushed here.
    if (!unfolded.empty())
        fields.push_back(fieldOf(unfolded));
    AnsiCodePage::makeCurrent(previous);
    return fields;
}

ReplyHeaders replyHeaders(const std::vector<HeaderField>& fields)
{
    ReplyHeaders headers;
    MessageHeader record;  // Cc as the list's reader stores it
    if (const HeaderField* cc = firstNamed(fields, u"cc"))
        storeHeaderLine(record, u"Cc: " + cc->rawValue);
    headers.cc = record.cc;
    const HeaderField* replyTo = firstNamed(fields, u"reply-to");
    if (!replyTo || replyTo->rawValue.empty())
        return headers;
    const HeaderField* from = firstNamed(fields, u"from");
    if (!from)
        from = firstNamed(fields, u"sender");
    const std::u16string reply = decodeHeaderWords(cleanFromAddress(replyTo->rawValue));
    // Without From or Sender this stays empty, so a Reply-To that decodes to any text is shown.
    const std::u16string sender = from ? decodeHeaderWords(cleanFromAddress(from->rawValue)) : std::u16string();
    if (!text::equalsNoCase(reply, sender))
        headers.replyTo = reply;
    return headers;
}
