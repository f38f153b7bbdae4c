/*
 * Turns raw mail header values into a media type, a disposition and a map of named parameters in
 * UTF-8. The two factory functions read the leading word of a value and hand the text to the
 * constructor, which steps from one ";" to the next. Plain parameters are stored at once; RFC 2231
 * ones wait until the list is read, since their sections may come in a different order. The small
 * parsers take a string_view by reference and cut off what they have read, so the next step starts
 * where the last one stopped.
 */
#include "mailread/MimeParameters.h"

#include "base/AnsiText.h"
#include "base/Text.h"
#include "mailread/Charsets.h"
#include "mailread/CodePages.h"

#include <algorithm>
#include <cstring>

namespace {

bool isLinearSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isControl(char c)
{
    // Where char is signed, a byte such as 0xE9 is negative and would pass as less than 0x20; the
    // cast keeps 8-bit characters from counting as controls.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// A character of a MIME token (RFC 2045): not a control, not a space, not a special.
bool isTokenChar(char c)
{
    return !isControl(c) && c != ' ' && std::strchr("()<>@,;:\\\"/[]?=", c) == nullptr;
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string lowerCopy(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = lower(c);
    return result;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Skips white space, line breaks and (nested) comments.
void skipSpace(std::string_view& text)
{
    for (;;) {
        while (!text.empty() && isLinearSpace(text.front()))
            text.remove_prefix(1);
        if (text.empty() || text.front() != '(')
            return;
        // level counts open parentheses: "(a(b)c) x" goes 1, 2, 1, 0 and leaves " x" for the next
        // round of the outer loop. A backslash hides the character after it. An unclosed comment
        // takes the rest of the text, where i may end up past the size and has to be clamped.
        int level = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            if (text[i] == '\\') {
                ++i;
            } else if (text[i] == '(') {
                ++level;
            } else if (text[i] == ')' && --level == 0) {
                ++i;
                break;
            }
        }
        text.remove_prefix(std::min(i, text.size()));
    }
}

std::string_view token(std::string_view& text)
{
    std::size_t n = 0;
    while (n < text.size() && isTokenChar(text[n]))
        ++n;
    const std::string_view result = text.substr(0, n);
    text.remove_prefix(n);
    return result;
}

// "type/subtype" of a Content-Type value; false when it names none.
bool parseMediaType(std::string_view& value, std::string& type)
{
    // White space and comments may stand on both sides of the slash: " Text / HTML; charset=x"
    // gives "text/html" and leaves value at the ";". On failure value may already be partly
    // consumed.
    skipSpace(value);
    const std::string_view major = token(value);
    skipSpace(value);
    if (major.empty() || value.empty() || value.front() != '/')
        return false;
    value.remove_prefix(1);
    skipSpace(value);
    const std::string_view minor = token(value);
    if (minor.empty())
        return false;
    type = lowerCopy(major) + "/" + lowerCopy(minor);
    return true;
}

// Header bytes as text: UTF-8 when they are, else in the file's code page.
std::u16string bytesToText(std::string_view bytes, const AnsiCodePage& ansi)
{
    std::u16string text;
    // The choice is made for the whole piece: one sequence that is not UTF-8 sends all of it
    // through the code page.
    if (ansi::isValidUtf8(bytes))
        ansi::appendUtf8(text, bytes);
    else
        ansi.append(text, bytes);
    return text;
}

// Bytes of a header in a named charset as UTF-8; an unknown charset reads as header text.
std::string charsetText(std::string_view bytes, std::string_view charset, const AnsiCodePage& ansi)
{
    const std::string_view name = charset.substr(0, charset.find('*'));  // without an RFC 2231 language
    const unsigned codePage = name.empty() ? 0 : charsetToCodePage(bytesToText(name, ansi));
    if (codePage != 0) {
        const std::u16string text = multiByteToText(bytes, codePage);
        if (!text.empty() || bytes.empty())
            return text::toUtf8(text);
    }
    return text::toUtf8(bytesToText(bytes, ansi));
}

// The bytes of an encoded word's text in the B or Q encoding.
std::string wordBytes(std::string_view text, char encoding)
{
    std::string bytes;
    if (encoding == 'b' || encoding == 'B') {
        unsigned group = 0;
        int bits = 0;
        for (char c : text) {
            const int value = text::base64DigitValue(c);
            if (value < 0)
                continue;
            group = (group << 6) | static_cast<unsigned>(value);
            bits += 6;
            // A byte is written as soon as eight bits are there. "SGk=" has the digits 18, 6 and
            // 36: after the second, 1158 >> 4 is 72, "H"; after the third, the low byte of 74148
            // >> 2 is 105, "i"; the last two bits are dropped.
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<char>((group >> bits) & 0xFF));
            }
        }
        return bytes;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            bytes.push_back(' ');
        } else if (text[i] == '=' && i + 2 < text.size() && text::hexDigitValue(text[i + 1]) >= 0 &&
                   text::hexDigitValue(text[i + 2]) >= 0) {
            bytes.push_back(
                static_cast<char>(text::hexDigitValue(text[i + 1]) * 16 + text::hexDigitValue(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

// Gathers the bytes of neighbouring words in runBytes and converts them in endRun:
// "=?utf-8?Q?=C3?= =?utf-8?Q?=A9?=" gives C3 and A9, one letter together but invalid apart. Text
// outside the words goes straight to out, so the run has to be ended before it to keep the order.
std::string decodeWords(std::string_view value, const AnsiCodePage& ansi)
{
    std::string out;
    std::string runBytes;
    std::string_view runCharset;
    bool inRun = false;
    const auto endRun = [&] {
        if (inRun)
            out += charsetText(runBytes, runCharset, ansi);
        runBytes.clear();
        inRun = false;
    };
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t start = value.find("=?", pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t question = value.find('?', start + 2);
        if (question == std::string_view::npos || question + 2 >= value.size() || value[question + 2] != '?' ||
            std::strchr("bBqQ", value[question + 1]) == nullptr) {
            endRun();
            out += text::toUtf8(bytesToText(value.substr(pos, start + 2 - pos), ansi));
            pos = start + 2;
            continue;
        }
        // The search starts behind the "?" that follows the encoding, because a text beginning
        // with an escape, as in "?Q?=C3?=", would otherwise match "?=" at its own start.
        const std::size_t end = value.find("?=", question + 3);
        if (end == std::string_view::npos)
            break;
        const std::string_view between = value.substr(pos, start - pos);
        const bool onlySpace = std::all_of(between.begin(), between.end(), isLinearSpace);
        // Blanks are dropped between two words but kept between plain text and a word, which is
        // why they are written when no run is open.
        if (!inRun || !onlySpace) {
            endRun();
            out += text::toUtf8(bytesToText(between, ansi));
        }
        const std::string_view charset = value.substr(start + 2, question - start - 2);
        if (inRun && !equalsNoCase(charset, runCharset))
            endRun();
        if (!inRun)
            runCharset = charset;
        inRun = true;
        runBytes += wordBytes(value.substr(question + 3, end - question - 3), value[question + 1]);
        pos = end + 2;
    }
    endRun();
    out += text::toUtf8(bytesToText(value.substr(std::min(pos, value.size())), ansi));
    return out;
}

}  // namespace

// Reads the name and value pairs in one pass and joins the RFC 2231 sections in a second. What
// stands before the first ";" is passed over, so a whole header value can be handed in. A piece
// without a name or "=" is skipped.
MimeParameters::MimeParameters(std::string_view list, const AnsiCodePage& ansi)
{

    struct Section {
        std::string value;
        bool encoded;
    };
    std::map<std::string, std::map<unsigned, Section>> sectioned;
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        if (semicolon == std::string_view::npos)
            break;
        list.remove_prefix(semicolon + 1);
        skipSpace(list);
        std::size_t n = 0;
        // "*" is a token character but ends the name here: "filename*1*" is the name "filename",
        // section 1, with percent escapes, and "filename*" is one encoded value, filed as section
        // 0.
        while (n < list.size() && isTokenChar(list[n]) && list[n] != '*')
            ++n;
        std::string name = lowerCopy(list.substr(0, n));
        list.remove_prefix(n);
        bool extended = false;
        bool hasSection = false;
        unsigned section = 0;
        if (!list.empty() && list.front() == '*') {
            list.remove_prefix(1);
            if (!list.empty() && list.front() >= '0' && list.front() <= '9') {
                hasSection = true;
                while (!list.empty() && list.front() >= '0' && list.front() <= '9') {
                    // The cap stops a long digit string from wrapping round to a small section
                    // number; 100000 * 10 + 9 still fits in unsigned.
                    section = std::min(section * 10 + static_cast<unsigned>(list.front() - '0'), 100000u);
                    list.remove_prefix(1);
                }
                if (!list.empty() && list.front() == '*') {
                    extended = true;
                    list.remove_prefix(1);
                }
            } else {
                extended = true;
            }
        }
        skipSpace(list);
        if (name.empty() || list.empty() || list.front() != '=')
            continue;
        list.remove_prefix(1);
        skipSpace(list);
        std::string value;
        if (!list.empty() && list.front() == '"') {
            // A quoted value may hold ";", so it is consumed here before the loop looks for the
            // next one. A backslash gives way to the character after it. Without a closing quote
            // the value runs to the end of the list.
            std::size_t i = 1;
            for (; i < list.size() && list[i] != '"'; ++i) {
                if (list[i] == '\\' && i + 1 < list.size())
                    ++i;
                value.push_back(list[i]);
            }
            list.remove_prefix(std::min(i + 1, list.size()));
        } else {
            // An unquoted value runs to the next ";" and not to the first blank, so filename=my
            // report.pdf keeps both words.
            const std::size_t end = std::min(list.find(';'), list.size());
            std::string_view raw = list.substr(0, end);
            while (!raw.empty() && isLinearSpace(raw.back()))
                raw.remove_suffix(1);
            value = std::string(raw);
            list.remove_prefix(end);
        }
        if (hasSection || extended) {
            sectioned[name].try_emplace(hasSection ? section : 0, Section{std::move(value), extended});
            continue;
        }
        if (m_values.count(name) == 0)
            m_values.emplace(std::move(name), decodeHeaderText(value, ansi));
    }
    for (auto& [name, sections] : sectioned) {
        // A plain parameter of the same name takes precedence, wherever the two stand in the list.
        if (m_values.count(name) > 0)
            continue;
        std::string bytes;
        std::string charset;
        unsigned expected = 0;
        for (auto& [number, section] : sections) {
            // The map gives the sections in rising order; with 0, 1 and 3 the value ends after 1.
            if (number != expected++)
                break;
            std::string_view value = section.value;
            // Section 0 alone can carry the charset and language: "utf-8'en'%E2%82%AC.txt" sets
            // charset to "utf-8" and leaves "%E2%82%AC.txt". Without two apostrophes the value
            // stays whole.
            if (section.encoded && number == 0) {
                const std::size_t first = value.find('\'');
                const std::size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
                if (second != std::string_view::npos) {
                    charset = std::string(value.substr(0, first));
                    value.remove_prefix(second + 1);
                }
            }
            if (!section.encoded) {
                bytes += value;
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i] == '%' && i + 2 < value.size() + 0 && text::hexDigitValue(value[i + 1]) >= 0 &&
                    text::hexDigitValue(value[i + 2]) >= 0) {
                    bytes.push_back(
                        static_cast<char>(text::hexDigitValue(value[i + 1]) * 16 + text::hexDigitValue(value[i + 2])));
                    i += 2;
                } else {
                    bytes.push_back(value[i]);
                }
            }
        }
        // A NUL written as "%00" would end the name wherever it is taken as a C string, hiding
        // what follows (".exe" after "invoice%00.pdf"): it shows as "_", as the name cleaning shows
        // other control characters.
        std::string text = charsetText(bytes, charset, ansi);
        std::replace(text.begin(), text.end(), '\0', '_');
        m_values.emplace(name, std::move(text));
    }
}

MimeParameters MimeParameters::ofContentType(std::string_view value, const AnsiCodePage& ansi, std::string& mediaType)
{
    std::string_view rest = value;
    mediaType.clear();
    if (!parseMediaType(rest, mediaType)) {
        mediaType.clear();
        // parseMediaType may have cut off part of the value before it failed, so the parameters
        // are read from the untouched start.
        rest = value;
    }
    return MimeParameters(rest, ansi);
}

MimeParameters MimeParameters::ofDisposition(std::string_view value, const AnsiCodePage& ansi, bool& isAttachment)
{
    skipSpace(value);
    std::string_view kind = value.substr(0, value.find(';'));
    while (!kind.empty() && isLinearSpace(kind.back()))
        kind.remove_suffix(1);
    isAttachment = equalsNoCase(kind, "attachment");
    return MimeParameters(value, ansi);
}

// The lookup is exact, so name has to be in lower case, as the keys are. The pointer refers into
// this object and must not outlive it; nullptr means that no such parameter was stored.
const std::string* MimeParameters::find(const std::string& name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

std::string decodeHeaderText(std::string_view value, const AnsiCodePage& ansi)
{
    return decodeWords(value, ansi);
}

std::string contentIdOf(std::string_view value)
{
    skipSpace(value);
    if (!value.empty() && value.front() == '<') {
        value.remove_prefix(1);
        value = value.substr(0, value.find('>'));
    } else {
        std::size_t n = 0;
        while (n < value.size() && !isLinearSpace(value[n]))
            ++n;
        value = value.substr(0, n);
    }
    std::string id;
    for (char c : value)
        if (!isLinearSpace(c))
            id.push_back(c);
    return id;
}

// The line break of a fold goes but not the blank after it: "a\r\n b" gives "a b". A value of
// nothing but blanks gives an empty string.
std::string unfoldHeaderValue(std::string_view value)
{
    std::string result;
    result.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n')
            result.push_back(c);
    const std::size_t first = result.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = result.find_last_not_of(" \t");
    return result.substr(first, last - first + 1);
}


std::string transferEncodingOf(std::string_view value)
{
    skipSpace(value);
    return lowerCopy(token(value));
}
