/*
 * Turns 8-bit mail bytes into UTF-16 through a code page, taken from a process-wide choice or from
 * the charset a block of text declares, with Windows-1252 as the fallback. A page is built by
 * converting single bytes on their own: if each stands alone it becomes a lookup table, otherwise
 * text is converted character by character. Pages for named charsets are built once and shared by
 * all threads, while the page in use is set per thread.
 */
#include "mailread/AnsiCodePage.h"

#include "base/AnsiText.h"
#include "base/Text.h"
#include "mailread/CodePages.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The choice is shared by all threads and is a lone number that guards no other data, so relaxed
// access is enough. The current page belongs to one thread, and null there means Windows-1252.
std::atomic<unsigned> g_choice{AnsiCodePage::kWestern};
thread_local const AnsiCodePage* t_current = nullptr;

bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Declared values that say nothing about 8-bit text: ASCII and the Unicode encodings.
bool namesAsciiOrUnicode(std::string_view name)
{
    return name == "us-ascii" || name == "ascii" || startsWith(name, "utf-") || startsWith(name, "utf8") ||
           startsWith(name, "ucs-") || startsWith(name, "unicode");
}

bool namesWestern(std::string_view name)
{
    static constexpr std::string_view kWesternNames[] = {"iso-8859-1", "iso8859-1", "iso_8859-1", "iso88591", "latin1",
                                                         "l1",         "cp819",     "ibm819",     "windows-1252",
                                                         "cp1252"};
    for (std::string_view western : kWesternNames)
        if (name == western)
            return true;
    return false;
}

// The value after "charset=" at `valueStart`: one optional opening quote, then
// up to ";", a quote, ASCII white space, a zero byte or the end; lower-cased.
std::string declaredValue(std::string_view block, size_t valueStart)
{
    if (valueStart < block.size() && block[valueStart] == '"')
        ++valueStart;
    std::string value;
    for (size_t i = valueStart; i < block.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(block[i]);
        if (c == ';' || c == '"' || c == 0 || isAsciiSpace(c))
            break;
        value.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    return value;
}

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

}  // namespace

AnsiCodePage::AnsiCodePage() : m_charset("windows-1252")
{
    for (unsigned b = 0; b < 256; ++b) {
        std::u16string unit;
        const char byte = static_cast<char>(b);
        ansi::appendWindows1252(unit, std::string_view(&byte, 1));
        m_table[b] = unit[0];
    }
}

// Tries each byte alone. A byte that is only the start of a longer character, or that gives more
// or less than one UTF-16 unit, marks the page as multi-byte and ends the loop; the partly filled
// table is then not used. A byte the charset does not define maps to U+FFFD.
AnsiCodePage::AnsiCodePage(std::string charset) : m_charset(std::move(charset))
{
    for (unsigned b = 0; b < 256 && m_singleByte; ++b) {
        std::u16string unit;
        const char byte = static_cast<char>(b);
        const ConvertedCharacter c = convertCharacter(std::string_view(&byte, 1), m_charset, unit);
        if (c.incomplete || (c.length == 1 && unit.size() != 1))
            m_singleByte = false;
        else
            m_table[b] = c.length == 1 ? unit[0] : kReplacement;
    }
}

// The one shared instance: toText compares addresses with it to recognise Windows-1252.
const AnsiCodePage& AnsiCodePage::western()
{
    static const AnsiCodePage page;
    return page;
}

// Header names, colons, quotes and white space must read as themselves; the
// backslash and the tilde are left out, as Japanese code pages put the yen
// sign and the overline there.
bool AnsiCodePage::keepsAscii() const
{
    for (unsigned b = 0; b < 0x80; ++b) {
        if (b == '\\' || b == '~')
            continue;
        const char byte = static_cast<char>(b);
        std::u16string unit;
        append(unit, std::string_view(&byte, 1));
        if (unit.size() != 1 || unit[0] != b)
            return false;
    }
    return true;
}

// Returns null for an empty or unconvertible charset and for one that changes ASCII. Pages are
// never removed from the map, so a returned pointer stays valid while the program runs.
const AnsiCodePage* AnsiCodePage::forCharset(const std::string& charset)
{
    if (charset.empty() || !canConvertFrom(charset))
        return nullptr;
    static std::mutex mutex;
    // Only charsets iconv knows get here, so the map stays small.
    static std::map<std::string, std::unique_ptr<AnsiCodePage>> pages;
    const std::string key(text::toUtf8(text::lowerAscii(text::fromAscii(charset))));
    // Held while the page is built too, so two threads cannot build the same one.
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = pages.find(key);
    if (it == pages.end()) {
        std::unique_ptr<AnsiCodePage> page(new AnsiCodePage(charset));
        if (!page->keepsAscii())
            page.reset();
        // A rejected charset is stored as null, so it is not probed again on the next call.
        it = pages.emplace(key, std::move(page)).first;
    }
    return it->second.get();
}

const AnsiCodePage* AnsiCodePage::forCodePage(unsigned codePage)
{
    if (codePage == kWestern)
        return &western();
    return forCharset(convertibleCharsetName(codePage));
}

// Looks at each "=" with "charset" right before it, in any case, and takes the first value that
// names a usable 8-bit page. With charset="UTF-8" in one part and charset=iso-8859-2 in a later
// one, the first is passed over and the second wins.
const AnsiCodePage& AnsiCodePage::declaredIn(std::string_view firstBlock)
{
    constexpr size_t kNameLength = 7;  // "charset" before the "="
    for (size_t from = 0; from < firstBlock.size();) {
        const void* hit = std::memchr(firstBlock.data() + from, '=', firstBlock.size() - from);
        if (!hit)
            break;
        const size_t equals = static_cast<const char*>(hit) - firstBlock.data();
        from = equals + 1;
        // The length test comes first, as the subtraction would wrap for an "=" among the first
        // seven bytes.
        if (equals < kNameLength ||
            !text::equalsNoCase(text::fromAscii(firstBlock.substr(equals - kNameLength, kNameLength)), u"charset"))
            continue;
        const std::string value = declaredValue(firstBlock, equals + 1);
        if (value.empty() || !isAscii(value) || namesAsciiOrUnicode(value))
            continue;
        if (namesWestern(value))
            return western();
        if (const AnsiCodePage* page = forCharset(value))
            return *page;
    }
    return western();
}

void AnsiCodePage::setChoice(unsigned codePage)
{
    g_choice.store(codePage, std::memory_order_relaxed);
}

unsigned AnsiCodePage::choice()
{
    return g_choice.load(std::memory_order_relaxed);
}

// The block matters only for the automatic choice; a fixed page that cannot be used gives
// Windows-1252.
const AnsiCodePage& AnsiCodePage::chosenFor(std::string_view firstBlock)
{
    const unsigned codePage = choice();
    if (codePage == kAutomatic)
        return declaredIn(firstBlock);
    const AnsiCodePage* page = forCodePage(codePage);
    return page ? *page : western();
}

const AnsiCodePage& AnsiCodePage::current()
{
    return t_current ? *t_current : western();
}

// Hands back the previous page, possibly null, so that a caller can restore it with a second call.
// Only the pointer is kept, so the page must outlive its use on this thread.
const AnsiCodePage* AnsiCodePage::makeCurrent(const AnsiCodePage* codePage)
{
    const AnsiCodePage* previous = t_current;
    t_current = codePage;
    return previous;
}

void AnsiCodePage::append(std::u16string& out, std::string_view bytes) const
{
    if (m_singleByte) {
        const size_t start = out.size();
        out.resize(start + bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            out[start + i] = m_table[static_cast<unsigned char>(bytes[i])];
        return;
    }
    while (!bytes.empty()) {
        const ConvertedCharacter c = convertCharacter(bytes, m_charset, out);
        // Nothing could be converted here: one U+FFFD stands in for one byte, and skipping that
        // byte keeps the loop moving.
        if (c.length == 0)
            out.push_back(kReplacement);
        bytes.remove_prefix(c.length == 0 ? 1 : c.length);
    }
}

// Gives the bytes taken and the UTF-16 units made by the first character. An empty result means a
// single-byte page or bytes that do not convert.
AnsiCodePage::Character AnsiCodePage::characterAt(std::string_view bytes) const
{
    if (m_singleByte)
        return {};
    std::u16string units;
    const ConvertedCharacter c = convertCharacter(bytes, m_charset, units);
    return c.length == 0 ? Character{} : Character{c.length, units.size()};
}

std::u16string AnsiCodePage::toText(std::string_view bytes) const
{
    if (this == &western())
        return ansi::toText(bytes);
    // Text ends at the first zero byte.
    if (const void* zero = std::memchr(bytes.data(), 0, bytes.size()))
        bytes = bytes.substr(0, static_cast<const char*>(zero) - bytes.data());
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
        const size_t lineLength = lf ? static_cast<const char*>(lf) - bytes.data() + 1 : bytes.size();
        const std::string_view line = bytes.substr(0, lineLength);
        // Decided per line, so a UTF-8 line and a line in the code page can stand in the same
        // text. Each line includes its line feed, which is therefore kept in the output.
        if (ansi::isValidUtf8(line))
            ansi::appendUtf8(out, line);
        else
            append(out, line);
        bytes.remove_prefix(lineLength);
    }
    return out;
}
