#include "mailread/AttachmentNames.h"

#include "mailread/Charsets.h"
#include "mailread/CodePages.h"
#include "mailread/HeaderWords.h"
#include "base/Text.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr std::u16string_view kDispositionName = u"content-disposition:";
constexpr std::u16string_view kFileName = u"filename=";
constexpr std::u16string_view kSize = u"size=";
constexpr std::u16string_view kSeparator = u" <;> ";
constexpr std::u16string_view kExtendedName = u"filename*";
constexpr size_t npos = std::u16string_view::npos;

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

// One "filename*..." parameter of the form mail programs use for names
// outside ASCII: "filename*=" alone, or numbered sections "filename*0=",
// "filename*1*=" and so on. `extended` values are charset'language'text.
struct NameSection {
    std::u16string_view value;
    bool extended = false;
};

// A parameter value: a quoted one runs to the next quote (or the end), any
// other to the next ";", trimmed.
std::u16string_view parameterValue(std::u16string_view rest)
{
    rest = text::trimLeft(rest);
    if (!rest.empty() && rest.front() == u'"') {
        rest.remove_prefix(1);
        return rest.substr(0, rest.find(u'"'));
    }
    return text::trim(rest.substr(0, rest.find(u';')));
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The single extended name, else the numbered sections 0, 1, ... while
// consecutive (the first occurrence of each number counts).
std::vector<NameSection> extendedNameSections(std::u16string_view parameters)
{
    std::map<unsigned long, NameSection> numbered;
    for (size_t at = text::findNoCase(parameters, kExtendedName); at != npos;
         at = text::findNoCase(parameters, kExtendedName, at + 1)) {
        size_t pos = at + kExtendedName.size();
        if (pos < parameters.size() && parameters[pos] == u'=')
            return {{parameterValue(parameters.substr(pos + 1)), true}};
        const size_t digitsStart = pos;
        while (pos < parameters.size() && isDigit(parameters[pos]))
            ++pos;
        const std::u16string_view digits = parameters.substr(digitsStart, pos - digitsStart);
        if (digits.empty() || (digits.size() > 1 && digits.front() == u'0'))
            continue;  // no section number, or one with a leading zero
        const bool extended = pos < parameters.size() && parameters[pos] == u'*';
        pos += extended ? 1 : 0;
        if (pos >= parameters.size() || parameters[pos] != u'=')
            continue;
        const NameSection section{parameterValue(parameters.substr(pos + 1)), extended};
        numbered.try_emplace(text::leadingDecimal(digits), section);
    }
    std::vector<NameSection> sections;
    for (auto it = numbered.begin(); it != numbered.end() && it->first == sections.size(); ++it)
        sections.push_back(it->second);
    return sections;
}

int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// "%XX" gives its byte; every other character gives its UTF-8 bytes.
void appendPercentDecoded(std::string& bytes, std::u16string_view text)
{
    size_t plainStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 2 >= text.size() || hexDigitValue(text[i + 1]) < 0 ||
            hexDigitValue(text[i + 2]) < 0)
            continue;
        bytes += text::toUtf8(text.substr(plainStart, i - plainStart));
        bytes.push_back(static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
        i += 2;
        plainStart = i + 1;
    }
    bytes += text::toUtf8(text.substr(std::min(plainStart, text.size())));
}

// The file name the sections spell: consecutive extended sections are joined
// as bytes and read in the charset their first one names; plain ones are text.
std::u16string extendedFileName(std::u16string_view parameters)
{
    std::u16string name;
    std::string bytes;
    std::u16string_view charset;
    bool inRun = false;
    const auto endRun = [&] {
        if (inRun)
            name += convertFromCodePage(bytes, charsetToCodePage(charset));
        bytes.clear();
        inRun = false;
    };
    for (const NameSection& section : extendedNameSections(parameters)) {
        if (!section.extended) {
            endRun();
            name += section.value;
            continue;
        }
        std::u16string_view textPart = section.value;
        std::u16string_view sectionCharset;
        const size_t firstQuote = textPart.find(u'\'');
        const size_t secondQuote = firstQuote == npos ? npos : textPart.find(u'\'', firstQuote + 1);
        if (secondQuote != npos) {
            sectionCharset = textPart.substr(0, firstQuote);
            textPart = textPart.substr(secondQuote + 1);
        }
        if (!inRun)
            charset = sectionCharset;
        inRun = true;
        appendPercentDecoded(bytes, textPart);
    }
    endRun();
    return name;
}

void appendName(MessageHeader& record, const std::u16string& name)
{
    if (!record.attachmentNames.insert(text::lowerAscii(name)).second)
        return;
    if (!record.attachments.empty())
        record.attachments += kSeparator;
    record.attachments += name;
}

// A name made only of quotes names nothing; it would leave an empty entry in the list.
bool appendUnquotedName(MessageHeader& record, std::u16string_view name)
{
    std::u16string unquoted(name);
    unquoted.erase(std::remove(unquoted.begin(), unquoted.end(), u'"'), unquoted.end());
    if (unquoted.empty())
        return false;
    appendName(record, unquoted);
    return true;
}

// A name written only in the extended form takes no encoded-word decoding
// and no cut at a quote.
bool addExtendedName(MessageHeader& record, std::u16string_view parameters)
{
    return appendUnquotedName(record, extendedFileName(parameters));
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
    const std::u16string_view trimmed = text::trim(parameters);
    if (text::findNoCase(trimmed, kFileName) == std::u16string_view::npos)
        return addExtendedName(record, trimmed);
    bool cut = false;
    const std::u16string_view raw = rawFileName(trimmed, cut);
    if (raw.empty())
        return false;
    const std::u16string decoded = decodeHeaderWords(raw);
    std::u16string_view name = text::trim(decoded);
    if (!cut)
        name = cutAtClosingQuote(name);
    return appendUnquotedName(record, name);
}
