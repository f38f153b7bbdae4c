/*
 * Converts bytes in a numbered code page to UTF-16 through iconv. A number becomes one or more
 * charset names, the first name iconv opens gives a descriptor, and that descriptor stays in a
 * per-thread cache for later calls. A descriptor keeps shift state between calls, so the
 * conversions reset it before use. Invalid bytes become replacement characters in the raw
 * conversion; convertFromCodePage cuts the text at the first of them and falls back to the
 * thread's current AnsiCodePage when nothing is left.
 */
#include "mailread/CodePages.h"

#include "mailread/AnsiCodePage.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
// Marks an invalid sequence; converted text is cut before the first one.
constexpr char16_t kReplacement = 0xFFFD;

// Native byte order, so iconv writes straight into char16_t storage.
constexpr const char* kTargetCharset =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

struct FixedCharset {
    unsigned codePage;
    const char* charset;
};

// Checked before the number rules in candidateCharsets, which would give other names for some of
// these: 20127 would become "IBM127" instead of "US-ASCII".
const FixedCharset kFixedCharsets[] = {
    {1200, "UTF-16LE"},   {1201, "UTF-16BE"},     {12000, "UTF-32LE"},    {12001, "UTF-32BE"},
    {65000, "UTF-7"},     {65001, "UTF-8"},       {20127, "US-ASCII"},    {20866, "KOI8-R"},
    {21866, "KOI8-U"},    {932, "CP932"},         {936, "GBK"},           {949, "UHC"},
    {950, "BIG5"},        {1361, "JOHAB"},        {20932, "EUC-JP"},      {51932, "EUC-JP"},
    {20936, "GB2312"},    {51936, "GB2312"},      {51949, "EUC-KR"},      {54936, "GB18030"},
    {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
    {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10017, "MAC-UK"},     {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},    {708, "ASMO-708"},      {21025, "IBM1025"},     {38598, "ISO-8859-8"},
};

// "IBM" followed by the number written with at least three digits (IBM037, IBM273, IBM1047).
std::string ibmName(unsigned number)
{
    std::string digits = std::to_string(number);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return "IBM" + digits;
}

// The iconv names to try for a code page, in order; empty when it has none.
std::vector<std::string> candidateCharsets(unsigned codePage)
{
    if (codePage == 0)
        return {};
    for (const FixedCharset& entry : kFixedCharsets)
        if (entry.codePage == codePage)
            return {entry.charset};
    if (codePage >= 28591 && codePage <= 28606)
        return {"ISO-8859-" + std::to_string(codePage - 28590)};
    if (codePage >= 20000 && codePage <= 20999)
        return {ibmName(codePage - 20000)};
    // descriptorFor takes the first of these that opens, so 1252 is tried as "CP1252" and only
    // then as "IBM1252".
    return {"CP" + std::to_string(codePage), ibmName(codePage)};
}

// Descriptors of this thread, opened once per charset and closed when the thread ends.
class DescriptorCache {
public:
    DescriptorCache() = default;
    // A copy would close the same descriptors a second time.
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;

    ~DescriptorCache()
    {
        for (auto& [name, cd] : m_open)
            iconv_close(cd);
    }

    // The cache keeps ownership: callers must not close the descriptor, and must reset it because
    // an earlier conversion may have left shift state behind.
    iconv_t get(const std::string& charset)
    {
        if (auto it = m_open.find(charset); it != m_open.end())
            return it->second;
        // Saves another iconv_open for a known bad name; once 64 failures are stored, further bad
        // names are tried anew on each call.
        if (m_failed.count(charset))
            return kNoDescriptor;
        const iconv_t cd = iconv_open(kTargetCharset, charset.c_str());
        if (cd != kNoDescriptor)
            m_open.emplace(charset, cd);
        else if (m_failed.size() < kMaxRememberedFailures)
            m_failed.insert(charset);  // bounded: names come from message text
        return cd;
    }

private:
    static constexpr size_t kMaxRememberedFailures = 64;
    std::unordered_map<std::string, iconv_t> m_open;
    std::unordered_set<std::string> m_failed;
};

DescriptorCache& threadDescriptors()
{
    // One cache per thread, because two threads must not use one iconv descriptor at the same
    // time.
    thread_local DescriptorCache cache;
    return cache;
}

iconv_t descriptorFor(unsigned codePage)
{
    for (const std::string& charset : candidateCharsets(codePage)) {
        const iconv_t cd = threadDescriptors().get(charset);
        if (cd != kNoDescriptor)
            return cd;
    }
    return kNoDescriptor;
}

// Output buffer of UTF-16 code units that iconv writes into and that grows on demand.
class Utf16Sink {
public:
    // The extra 16 units keep the size above zero, so that doubling it in grow() makes room even
    // for empty input.
    explicit Utf16Sink(size_t expectedUnits) { m_text.resize(expectedUnits + 16); }

    char** cursor() { return &m_cursor; }
    size_t* left() { return &m_left; }

    // Recomputes the cursor from `m_used`, since a resize can move the storage and leave the old
    // pointer dangling.
    void begin()
    {
        m_cursor = reinterpret_cast<char*>(m_text.data() + m_used);
        m_left = (m_text.size() - m_used) * sizeof(char16_t);
    }

    // Records what iconv wrote since begin().
    void commit() { m_used = m_text.size() - m_left / sizeof(char16_t); }

    // Call commit() first: begin() restarts at `m_used`, so units not yet recorded would be
    // overwritten.
    void grow()
    {
        m_text.resize(m_text.size() * 2);
        begin();
    }

    void append(char16_t unit)
    {
        if (m_used == m_text.size())
            m_text.resize(m_text.size() * 2);
        m_text[m_used++] = unit;
        begin();
    }

    std::u16string take()
    {
        m_text.resize(m_used);
        return std::move(m_text);
    }

private:
    std::u16string m_text;
    size_t m_used = 0;
    char* m_cursor = nullptr;
    size_t m_left = 0;
};

// With no input iconv writes what it still holds back and returns to its initial state; a full
// buffer is enlarged and the call repeated.
void flush(iconv_t cd, Utf16Sink& sink)
{
    for (;;) {
        sink.begin();
        const size_t rc = iconv(cd, nullptr, nullptr, sink.cursor(), sink.left());
        sink.commit();
        if (rc != static_cast<size_t>(-1) || errno != E2BIG)
            return;
        sink.grow();
    }
}

std::u16string convert(iconv_t cd, std::string_view bytes)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
    Utf16Sink sink(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        sink.begin();
        const size_t rc = iconv(cd, &in, &inLeft, sink.cursor(), sink.left());
        const int error = errno;
        sink.commit();
        if (rc != static_cast<size_t>(-1))
            break;
        // iconv has already moved `in` and `inLeft` past what it converted, so the next pass
        // resumes there with nothing lost or repeated.
        if (error == E2BIG) {
            sink.grow();
            continue;
        }
        // Invalid, unmappable or incomplete: one replacement, then go on after that byte.
        sink.append(kReplacement);
        // Steps a single byte, so the UTF-8 bytes E2 82 at the end give two replacements, not one.
        ++in;
        --inLeft;
    }
    flush(cd, sink);
    return sink.take();
}

}  // namespace

std::string codePageCharsetName(unsigned codePage)
{
    const std::vector<std::string> candidates = candidateCharsets(codePage);
    return candidates.empty() ? std::string() : candidates.front();
}

// Unlike convertFromCodePage it keeps replacement characters and has no fallback: a code page
// iconv cannot open gives empty text.
std::u16string multiByteToText(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return {};
    const iconv_t cd = descriptorFor(codePage);
    if (cd == kNoDescriptor)
        return {};
    return convert(cd, bytes);
}

std::u16string convertFromCodePage(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return {};
    if (codePage == 0)
        return AnsiCodePage::current().toText(bytes);
    std::u16string text = multiByteToText(bytes, codePage);
    // In UTF-8, "ab", FF, "cd" is cut to "ab". With FF in front nothing is left, and the whole
    // input is read again in the thread's code page.
    const size_t invalid = text.find(kReplacement);
    if (invalid != std::u16string::npos)
        text.resize(invalid);
    if (text.empty())
        return AnsiCodePage::current().toText(bytes);
    return text;
}

size_t incompleteTailLength(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return 0;
    const iconv_t cd = descriptorFor(codePage);
    if (cd == kNoDescriptor)
        return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char scratch[256];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        // The output is thrown away, so each pass starts the buffer afresh and a full one just
        // means another round.
        char* out = scratch;
        size_t outLeft = sizeof scratch;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            return 0;
        // For UTF-8, "a" followed by E2 82 returns 2.
        if (errno == EINVAL)
            return inLeft;  // the bytes end inside a character
        if (errno != E2BIG) {  // an invalid byte: go on after it, as the conversion does
            ++in;
            --inLeft;
        }
    }
    return 0;
}

// Tests that iconv opens the name, which codePageCharsetName does not; empty when none opens.
std::string convertibleCharsetName(unsigned codePage)
{
    for (const std::string& charset : candidateCharsets(codePage))
        if (canConvertFrom(charset))
            return charset;
    return {};
}

bool canConvertFrom(const std::string& charset)
{
    return threadDescriptors().get(charset) != kNoDescriptor;
}

ConvertedCharacter convertCharacter(std::string_view bytes, const std::string& charset, std::u16string& out)
{
    constexpr size_t kLongestCharacter = 4;
    const iconv_t cd = threadDescriptors().get(charset);
    if (cd == kNoDescriptor)
        return {};
    // The shortest prefix iconv takes whole is the character.
    for (size_t length = 1; length <= std::min(kLongestCharacter, bytes.size()); ++length) {
        // Each length starts again from the first byte in the initial state. For the UTF-8 euro
        // sign E2 82 AC, lengths 1 and 2 fail with EINVAL and 3 is taken.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char16_t units[8];
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = length;
        char* outCursor = reinterpret_cast<char*>(units);
        size_t outLeft = sizeof(units);
        const size_t rc = iconv(cd, &in, &inLeft, &outCursor, &outLeft);
        if (rc == static_cast<size_t>(-1) && errno != EINVAL)
            return {};
        if (rc != static_cast<size_t>(-1) && inLeft == 0) {
            // Some converters hold a letter back for a combining mark that may follow.
            iconv(cd, nullptr, nullptr, &outCursor, &outLeft);
            out.append(units, (sizeof(units) - outLeft) / sizeof(char16_t));
            return {length, false};
        }
    }
    // With fewer than four bytes a longer input could still complete the character, which the
    // second value reports.
    return {0, bytes.size() < kLongestCharacter};
}
