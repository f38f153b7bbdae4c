/*
 * Maps a charset label from a message to a Windows code page number by trying finders in a fixed
 * order until one gives a number other than 0. The label is stripped and lower-cased once at the
 * start, and the finders rely on that when they search for markers such as "ibm". Numbers come
 * either from name tables or from digits in the label itself; 0 means "not found" throughout, both
 * between finders and in the final result.
 */
#include "mailread/Charsets.h"

#include "base/Text.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

struct NamedCodePage {
    std::u16string_view name;
    unsigned codePage;
};

// Looked up before the arithmetic in isoCodePage, which could not derive these: after the last
// dash of "iso-8859-8-i" stands "i", not a number.
constexpr NamedCodePage kIsoNames[] = {
    {u"csiso2022jp", 50221},
    {u"iso-8859-8-i", 38598},
    {u"iso-2022-jp", 50220},
    {u"iso-2022-kr", 50225},
};

// Code pages that IBM numbered names reach with 20000 added.
constexpr unsigned kIbmPlus20000[] = {273, 277, 278, 280, 284, 285, 290, 297, 420, 423, 424, 871, 880, 924, 950};

constexpr NamedCodePage kMacNames[] = {
    {u"macintosh", 10000},         {u"x-mac-japanese", 10001}, {u"x-mac-chinesetrad", 10002},
    {u"x-mac-korean", 10003},      {u"x-mac-arabic", 10004},   {u"x-mac-hebrew", 10005},
    {u"x-mac-greek", 10006},       {u"x-mac-cyrillic", 10007}, {u"x-mac-chinesesimp", 10008},
    {u"x-mac-romanian", 10010},    {u"x-mac-ukrainian", 10017}, {u"x-mac-thai", 10021},
    {u"x-mac-ce", 10029},          {u"x-mac-icelandic", 10079}, {u"x-mac-turkish", 10081},
    {u"x-mac-croatian", 10082},
};

constexpr NamedCodePage kXNames[] = {
    {u"x-chinese_cns", 20000},   {u"x_chinese-Eten", 20002},  {u"x-ia5", 20105},
    {u"x-ia5-german", 20106},    {u"x-ia5-swedish", 20107},   {u"x-ia5-norwegian", 20108},
    {u"x-ebcdic-koreanextended", 20833}, {u"x-europa", 29001}, {u"x-iscii-de", 57002},
    {u"x-iscii-be", 57003},      {u"x-iscii-ta", 57004},      {u"x-iscii-te", 57005},
    {u"x-iscii-as", 57006},      {u"x-iscii-or", 57007},      {u"x-iscii-ka", 57008},
    {u"x-iscii-ma", 57009},      {u"x-iscii-gu", 57010},      {u"x-iscii-pa", 57011},
};

constexpr NamedCodePage kOtherNames[] = {
    {u"koi8-r", 20866},   {u"koi8-u", 21866},   {u"shift_jis", 932},    {u"gb2312", 936},      {u"ks_c_5601-1987", 949},
    {u"big5", 950},       {u"utf-16", 1200},      {u"unicodefffe", 1201}, {u"johab", 1361},
    {u"utf-32", 12000},   {u"utf-32be", 12001},   {u"us-ascii", 20127},  {u"euc-jp", 20932},
    {u"cp1025", 21025},   {u"utf-7", 65000},      {u"utf-8", 65001},     {u"euc-cn", 51936},
    {u"euc-kr", 51949},   {u"hz-gb-2312", 52936}, {u"gb18030", 54936},
};

template <size_t N>
unsigned lookUp(const NamedCodePage (&table)[N], std::u16string_view name)
{
    // Compared without case because a table may hold capitals ("x_chinese-Eten") while the label
    // is already lower-case.
    for (const NamedCodePage& entry : table)
        if (text::equalsNoCase(entry.name, name))
            return entry.codePage;
    return 0;
}

// Clamps instead of truncating: 4294967296 cut to 32 bits would be 0 and read as "not found".
unsigned toCodePage(unsigned long long value)
{
    return value > UINT_MAX ? UINT_MAX : static_cast<unsigned>(value);
}

// An RFC 2231 language suffix ("utf-8*sl") is not part of the charset's name.
std::u16string normalise(std::u16string_view name)
{
    name = name.substr(0, name.find(u'*'));
    std::u16string kept;
    kept.reserve(name.size());
    // Drops the delimiters of an encoded word wherever they stand, so "=?UTF-8" becomes "utf-8".
    for (char16_t c : name)
        if (c != u'=' && c != u'?')
            kept.push_back(text::toLowerAscii(c));
    return std::u16string(text::trim(kept));
}

// Removes every occurrence of `marker`; the number that is left (digits only,
// not empty) or 0, also 0 when the marker was not there at all.
unsigned long numberAfterRemoving(std::u16string_view name, std::u16string_view marker)
{
    const std::u16string rest = text::replaceAll(name, marker, u"");
    if (rest.size() == name.size() || rest.empty())
        return 0;
    // One other character rejects the name: "ibm037" leaves "037" and gives 37, but "ibm-037"
    // leaves "-037" and gives 0.
    if (!std::all_of(rest.begin(), rest.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    return text::leadingDecimal(rest);
}

unsigned isoCodePage(std::u16string_view name)
{
    if (unsigned found = lookUp(kIsoNames, name))
        return found;
    const size_t dash = name.rfind(u'-');
    if (dash == 0)
        return 0;
    const std::u16string_view tail = dash == std::u16string_view::npos ? name : name.substr(dash + 1);
    const unsigned long number = text::leadingDecimal(tail);
    // "iso-8859-15" gives 28590 + 15 = 28605. Number 1 is left out, and no later finder knows
    // "iso-8859-1" either, so it ends as 0, which convertFromCodePage reads in the thread's
    // current code page.
    if (name.find(u"iso-8859") != std::u16string_view::npos && number > 1)
        return toCodePage(28590ULL + number);
    return 0;
}

unsigned ibmCodePage(std::u16string_view name)
{
    if (name == u"ibm-thai")
        return 20838;
    const unsigned long number = numberAfterRemoving(name, u"ibm");
    if (number == 0)
        return 0;
    // "ibm273" becomes 20273, while "ibm437" is not in the list and stays 437.
    if (std::find(std::begin(kIbmPlus20000), std::end(kIbmPlus20000), number) != std::end(kIbmPlus20000))
        return toCodePage(number + 20000);
    return toCodePage(number);
}

unsigned xCodePage(std::u16string_view name)
{
    if (unsigned found = lookUp(kXNames, name))
        return found;
    return toCodePage(numberAfterRemoving(name, u"x-cp"));
}

unsigned windowsCodePage(std::u16string_view name)
{
    return toCodePage(numberAfterRemoving(name, u"windows-"));
}

}  // namespace

unsigned charsetToCodePage(std::u16string_view charset)
{
    const std::u16string name = normalise(charset);
    if (unsigned found = isoCodePage(name))
        return found;
    if (unsigned found = ibmCodePage(name))
        return found;
    if (unsigned found = lookUp(kMacNames, name))
        return found;
    if (unsigned found = xCodePage(name))
        return found;
    if (unsigned found = windowsCodePage(name))
        return found;
    // Last, for names no rule above can compute; "ks_c_5601-1987" gets here because isoCodePage
    // takes a number only from an "iso-8859" name.
    return lookUp(kOtherNames, name);
}
