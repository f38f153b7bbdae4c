#include "mailread/HeaderWords.h"

#include "mailread/Charsets.h"
#include "mailread/CodePages.h"
#include "base/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t npos = std::u16string_view::npos;

// First occurrence of a marker at or after a position, remembered so that a
// scan moving forward through one text looks at each character only once.
class ForwardFinder {
public:
    ForwardFinder(std::u16string_view text, std::u16string_view marker) : m_text(text), m_marker(marker) {}

    size_t findFrom(size_t from)
    {
        if (!m_searched || (m_hit != npos && m_hit < from)) {
            m_hit = m_text.find(m_marker, from);
            m_searched = true;
        }
        return m_hit;
    }

private:
    std::u16string_view m_text;
    std::u16string_view m_marker;
    size_t m_hit = npos;
    bool m_searched = false;
};

// Position of the upper-case marker, or of the lower-case one only when the
// upper-case one does not occur at all.
size_t findMarker(ForwardFinder& upper, ForwardFinder& lower, size_t from)
{
    const size_t hit = upper.findFrom(from);
    return hit != npos ? hit : lower.findFrom(from);
}

std::u16string_view trimEquals(std::u16string_view s)
{
    const size_t first = s.find_first_not_of(u'=');
    if (first == npos)
        return {};
    return s.substr(first, s.find_last_not_of(u'=') - first + 1);
}

std::string lowBytes(std::u16string_view s)
{
    std::string bytes(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i)
        bytes[i] = static_cast<char>(s[i] & 0xFF);
    return bytes;
}

// Decoded bytes end at their first zero byte.
std::string_view upToZero(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

bool isWhiteSpaceOnly(std::u16string_view s)
{
    return std::all_of(s.begin(), s.end(), text::isWhiteSpace);
}

// The text between an encoded word (ending in "?=") and the next "=?". White
// space alone there separates two encoded words and is dropped, as mail
// programs write a long encoded subject as words split by folds.
bool separatesEncodedWords(std::u16string_view between)
{
    if (!between.empty() && between.front() == u'=')
        between.remove_prefix(1);
    return isWhiteSpaceOnly(between);
}

bool isAsciiAlphanumeric(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The two characters after "=" read as strtoul reads them in base 16: their
// leading hexadecimal digits, 0 when there are none.
unsigned char hexPairValue(unsigned char high, unsigned char low)
{
    const int h = text::hexDigitValue(high);
    if (h < 0)
        return 0;
    const int l = text::hexDigitValue(low);
    return static_cast<unsigned char>(l < 0 ? h : h * 16 + l);
}

// One step of the quoted-printable decoder at `pos`.
struct QpStep {
    enum class Kind { Byte, Nothing, Failure } kind;
    unsigned char byte;
    size_t length;
};

QpStep quotedPrintableStep(const unsigned char* chars, size_t count, size_t pos)
{
    const unsigned char c = chars[pos];
    if (c == '=') {
        if (pos + 2 < count && isAsciiAlphanumeric(chars[pos + 1]))
            return {QpStep::Kind::Byte, hexPairValue(chars[pos + 1], chars[pos + 2]), 3};
        if (pos + 2 < count && chars[pos + 1] == '\r' && chars[pos + 2] == '\n')
            return {QpStep::Kind::Nothing, 0, 3};  // soft line break
        return {QpStep::Kind::Failure, 0, 0};
    }
    if (c == '\r' || c == '\n')
        return {QpStep::Kind::Nothing, 0, 1};
    if (c == '_')
        return {QpStep::Kind::Byte, ' ', 1};
    return {QpStep::Kind::Byte, c, 1};
}

// Answers "does quoted-printable decoding from this '=' begin with a non-zero
// byte?" for the '=' signs of one Q word. A run of steps that give nothing is
// walked once: every '=' inside it starts one of its steps and shares its answer.
class QpLeadByte {
public:
    QpLeadByte(const unsigned char* chars, size_t count) : m_chars(chars), m_count(count) {}

    bool startsWithNonZero(size_t pos)
    {
        if (!m_known || pos > m_runEnd) {
            size_t at = pos;
            QpStep step{QpStep::Kind::Nothing, 0, 0};
            while (at < m_count) {
                step = quotedPrintableStep(m_chars, m_count, at);
                if (step.kind != QpStep::Kind::Nothing)
                    break;
                at += step.length;
            }
            m_runEnd = at;
            m_nonZero = at < m_count && step.kind == QpStep::Kind::Byte && step.byte != 0;
            m_known = true;
        }
        return m_nonZero;
    }

private:
    const unsigned char* m_chars;
    size_t m_count;
    size_t m_runEnd = 0;
    bool m_nonZero = false;
    bool m_known = false;
};

std::string QWordBytes(const std::string& raw)
{
    const auto* chars = reinterpret_cast<const unsigned char*>(raw.data());
    QpLeadByte leadByte(chars, raw.size());
    std::string bytes;
    bytes.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '_') {
            bytes.push_back(' ');
        } else if (c == '=' && leadByte.startsWithNonZero(i)) {
            std::string tail;
            decodeQuotedPrintable(chars + i, raw.size() - i, tail);
            bytes += tail;
            break;
        } else {
            bytes.push_back(c);
        }
    }
    return bytes;
}

std::string bWordBytes(std::u16string_view enc)
{
    if (enc.empty())
        return {};
    const std::string raw = lowBytes(enc);
    std::string bytes(raw.size() * 2 + 1, '\0');
    const DecodeResult decoded = decodeBase64(reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                                              reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    bytes.resize(decoded.count);
    bytes.resize(upToZero(bytes).size());
    return bytes;
}

std::string qWordBytes(std::u16string_view enc)
{
    std::string bytes = QWordBytes(lowBytes(enc));
    bytes.resize(upToZero(bytes).size());
    return bytes;
}

// One encoded word of a value, decoded to bytes and held until what follows it is
// known: a sender may split one character's bytes across this word and the next.
struct EncodedWord {
    std::u16string_view enc;  // the encoded text as written
    std::string bytes;        // decoded, up to the first zero byte
    unsigned codePage = 0;
    bool gaveAllBytes = false;  // its bytes all began a character the next word finishes
};

// Decodes the word whose charset starts at `pos` and whose marker ("?B?" or
// "?Q?") stands at `marker`; returns the position after it.
size_t readWord(std::u16string_view value, size_t pos, size_t marker, bool isB, EncodedWord& word)
{
    word.codePage = charsetToCodePage(value.substr(pos, marker - pos));
    pos = marker + 3;
    word.enc = value.substr(pos);
    const size_t end = value.find(u'?', pos);
    if (end != npos) {
        word.enc = value.substr(pos, end - pos);
        pos = end + 1;
    } else {
        pos = value.size();
    }
    const std::u16string_view trimmed = text::trim(word.enc);
    word.bytes = isB ? bWordBytes(trimmed) : qWordBytes(trimmed);
    return pos;
}

// When only white space separates two words of one code page, the bytes at the end of
// the first that start a character it does not finish go to the front of the second.
void joinSplitCharacter(EncodedWord& first, EncodedWord& second)
{
    if (first.codePage == 0 || first.codePage != second.codePage)
        return;
    const size_t tail = incompleteTailLength(first.bytes, first.codePage);
    if (tail == 0)
        return;
    second.bytes.insert(0, first.bytes, first.bytes.size() - tail, tail);
    first.bytes.resize(first.bytes.size() - tail);
    first.gaveAllBytes = first.bytes.empty();
}

// A word's text is kept whole: a blank the sender encoded at its end is part of
// the text (only the whole decoded value is trimmed). A word that decodes to
// nothing keeps its encoded text.
void appendWordText(const EncodedWord& word, std::u16string& result)
{
    if (word.gaveAllBytes)
        return;
    const std::u16string text = convertFromCodePage(word.bytes, word.codePage);
    const std::u16string_view trimmedEnc = text::trim(word.enc);
    if (!text.empty())
        result += text;
    else
        result += trimmedEnc.empty() ? word.enc : trimmedEnc;
}

}  // namespace

std::u16string decodeHeaderWords(std::u16string_view input)
{
    const std::u16string_view value = text::trim(input);
    if (value.size() < 8)
        return std::u16string(value);
    const size_t open = value.find(u"=?");
    if (open == npos)
        return std::u16string(value);

    // A value that begins with "=?" keeps those two characters in the first charset name.
    const std::u16string_view prefix = value.substr(0, open);
    size_t pos = open >= 1 ? open + 2 : 0;

    ForwardFinder upperB(value, u"?B?"), lowerB(value, u"?b?");
    ForwardFinder upperQ(value, u"?Q?"), lowerQ(value, u"?q?");
    ForwardFinder nextOpen(value, u"=?");
    std::u16string result;
    // The last word read, written out once the text after it is known.
    EncodedWord held;
    bool holding = false;
    const auto writeHeld = [&] {
        if (holding)
            appendWordText(held, result);
        holding = false;
    };
    while (pos < value.size()) {
        const size_t v = findMarker(upperB, lowerB, pos);
        const size_t w = findMarker(upperQ, lowerQ, pos);
        const bool isB = v != npos && (w == npos || v < w);
        const bool isQ = w != npos && (v == npos || w < v);
        if (isB || isQ) {
            EncodedWord word;
            pos = readWord(value, pos, isB ? v : w, isB, word);
            if (holding)
                joinSplitCharacter(held, word);
            writeHeld();
            held = std::move(word);
            holding = true;
        }
        const size_t t = nextOpen.findFrom(pos);
        if (t == npos || (t == pos && !isB && !isQ))
            break;
        if (t > pos) {
            const std::u16string_view between = value.substr(pos, t - pos);
            if (!((isB || isQ) && separatesEncodedWords(between))) {
                writeHeld();
                result += trimEquals(between);
            }
            pos = t + 2;
        }
    }
    writeHeld();

    const std::u16string_view rest = trimEquals(value.substr(std::min(pos, value.size())));
    const std::u16string_view trimmedResult = text::trim(result);
    if (trimmedResult.empty())
        return std::u16string(value);
    std::u16string out;
    out.reserve(prefix.size() + trimmedResult.size() + rest.size());
    out.append(prefix).append(trimmedResult).append(rest);
    return out;
}

std::u16string decodeBWord(std::u16string_view encodedText, std::u16string_view charset)
{
    const std::u16string_view enc = text::trim(encodedText);
    if (enc.empty())
        return {};
    std::u16string word = convertFromCodePage(bWordBytes(enc), charsetToCodePage(charset));
    return word.empty() ? std::u16string(enc) : word;
}

std::u16string decodeQWord(std::u16string_view encodedText, std::u16string_view charset)
{
    const std::u16string_view enc = text::trim(encodedText);
    std::u16string word = convertFromCodePage(qWordBytes(enc), charsetToCodePage(charset));
    return word.empty() ? std::u16string(enc) : word;
}

DecodeResult decodeBase64(const unsigned char* chars, size_t count, unsigned char* out, size_t capacity)
{
    DecodeResult result;
    size_t pos = 0;
    while (pos < count && chars[pos] != 0) {
        unsigned long group = 0;
        int valid = 0;
        while (valid < 4 && pos < count) {
            const int value = text::base64DigitValue(chars[pos++]);
            if (value < 0)
                continue;
            group = (group << 6) | static_cast<unsigned long>(value);
            ++valid;
        }
        const int bits = valid * 6;
        group <<= 24 - bits;
        for (int i = 0; i < bits / 8; ++i) {
            if (result.ok && result.count < capacity)
                out[result.count] = static_cast<unsigned char>((group >> (16 - 8 * i)) & 0xFF);
            else
                result.ok = false;
            ++result.count;
        }
    }
    return result;
}

DecodeResult decodeQuotedPrintable(const unsigned char* chars, size_t count, std::string& out)
{
    out.clear();
    DecodeResult result;
    size_t pos = 0;
    while (pos < count) {
        const QpStep step = quotedPrintableStep(chars, count, pos);
        if (step.kind == QpStep::Kind::Failure) {
            result.ok = false;
            break;
        }
        if (step.kind == QpStep::Kind::Byte)
            out.push_back(static_cast<char>(step.byte));
        pos += step.length;
    }
    result.count = out.size();
    return result;
}
