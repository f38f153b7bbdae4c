#include "mailread/AttachmentNames.h"

#include "mailread/HeaderWords.h"
#include "base/Text.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kDispositionName = u"content-disposition:";
constexpr std::u16string_view kFileName = u"filename=";
constexpr std::u16string_view kSize = u"size=";
constexpr std::u16string_view kSeparator = u" <;> ";

// The file name parameter's value as the line writes it; `cut` tells whether
// it was cut at a ";" before a size parameter.
std::u16string_view rawFileName(std::u16string_view parameters, bool& cut)
{
    cut = false;
    const size_t at = text::findNoCase(parameters, kFileName);
    if (at == std::u16string_view::npos)
        return {};
    std::u16string_view name = text::trim(parameters.substr(at + kFileName.size()));
    const size_t size = text::findNoCase(name, kSize);
    if (size != std::u16string_view::npos && size > 0) {
        name = text::trim(name.substr(0, size));
        const size_t semicolon = name.find(u';');
        if (semicolon != std::u16string_view::npos) {
            name = name.substr(0, semicolon);
            cut = true;
        }
    }
    return text::trim(name);
}

// A quoted name ends at its closing quote, which also drops what follows it.
std::u16string_view cutAtClosingQuote(std::u16string_view name)
{
    if (name.size() <= 2)
        return name;
    const size_t quote = name.find(u'"', 2);
    return quote == std::u16string_view::npos ? name : text::trim(name.substr(0, quote));
}

void appendName(MessageHeader& record, const std::u16string& name)
{
    if (!record.attachmentNames.insert(text::lowerAscii(name)).second)
        return;
    if (!record.attachments.empty())
        record.attachments += kSeparator;
    record.attachments += name;
}

}  // namespace

std::u16string getDispositionParameters(std::u16string_view value)
{
    std::u16string_view rest = value;
    for (;;) {
        const size_t at = text::findNoCase(rest, kDispositionName);
        if (at == std::u16string_view::npos)
            return {};
        rest = text::trimLeft(rest.substr(at + kDispositionName.size()));
        if (!text::startsWithNoCase(rest, u"inline"))
            return std::u16string(rest);
    }
}

bool addAttachmentName(MessageHeader& record, std::u16string_view value)
{
    const std::u16string parameters = getDispositionParameters(value);
    bool cut = false;
    const std::u16string_view raw = rawFileName(text::trim(parameters), cut);
    if (raw.empty())
        return false;
    const std::u16string decoded = decodeHeaderWords(raw);
    std::u16string_view name = text::trim(decoded);
    if (!cut)
        name = cutAtClosingQuote(name);
    std::u16string unquoted(name);
    unquoted.erase(std::remove(unquoted.begin(), unquoted.end(), u'"'), unquoted.end());
    // A name made only of quotes names nothing; it would leave an empty entry in the list.
    if (unquoted.empty())
        return false;
    appendName(record, unquoted);
    return true;
}
