/*
 * Derives the display hierarchy of a folder from its path and keeps names unique. Slashes are
 * first turned into backslashes, so the rest deals with one separator. The helpers return views
 * into their argument, and the public functions that build a name copy the result before the text
 * behind it goes away.
 */
#include "FolderHierarchy.h"

#include "Text.h"

namespace {

constexpr char16_t kSeparator = u'\\';

std::u16string_view TrimLeadingBackslashes(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(kSeparator);
    return first == std::u16string_view::npos ? std::u16string_view() : text.substr(first);
}

// Drops what stands before the first "\" (unless it is the first character),
// then every leading "\".
std::u16string_view DropFirstComponent(std::u16string_view text)
{
    // "C:\Mail" becomes "Mail". A path that starts with "\\" loses just the backslashes, so its
    // server name survives the first call.
    const size_t first = text.find(kSeparator);
    if (first != std::u16string_view::npos && first != 0)
        text.remove_prefix(first);
    return TrimLeadingBackslashes(text);
}

std::u16string_view LastComponent(std::u16string_view path)
{
    const size_t last = path.rfind(kSeparator);
    if (last == std::u16string_view::npos || last == 0)
        return TrimLeadingBackslashes(path);
    return path.substr(last + 1);
}

}  // namespace

std::u16string ToHierarchySeparators(std::u16string_view path)
{
    std::u16string converted(path);
    for (char16_t& c : converted) {
        if (c == u'/')
            c = kSeparator;
    }
    return converted;
}

std::u16string_view TrimBackslashes(std::u16string_view text)
{
    text = TrimLeadingBackslashes(text);
    const size_t last = text.find_last_not_of(kSeparator);
    return last == std::u16string_view::npos ? std::u16string_view() : text.substr(0, last + 1);
}

std::u16string MakeDefaultHierarchy(std::u16string_view path, const CUsedNames& used)
{
    const std::u16string windowsPath = ToHierarchySeparators(path);
    std::u16string_view rest = DropFirstComponent(windowsPath);
    // Looks for the longest tail whose parent is already in use. "C:\Mail\2020\Inbox" tries the
    // parent "Mail\2020", then "2020"; if "2020" is used the result is "2020\Inbox", and if
    // neither is, "Inbox".
    for (size_t last = rest.rfind(kSeparator); last != std::u16string_view::npos && last > 0;
         last = rest.rfind(kSeparator)) {
        if (used.IsNameUsed(TrimBackslashes(rest.substr(0, last))))
            return std::u16string(rest);
        rest = DropFirstComponent(rest);
    }
    return std::u16string(LastComponent(windowsPath));
}

std::u16string MakeUniqueName(std::u16string_view base, CUsedNames& used)
{
    const std::u16string trimmed(TrimBackslashes(base));
    if (!used.IsNameUsed(trimmed))
        return trimmed;
    const std::u16string lowerBase = text::LowerAscii(trimmed);
    std::u16string candidate;
    // The hint just saves retrying low numbers; candidates are still tested. From 2, with
    // "Inbox(2)" taken, the result is "Inbox(3)" and 3 is remembered.
    int number = used.SuffixHint(lowerBase);
    for (;; ++number) {
        candidate = trimmed + u'(' + text::FromAscii(std::to_string(number)) + u')';
        if (!used.IsNameUsed(candidate))
            break;
    }
    used.RememberSuffix(lowerBase, number);
    return candidate;
}

std::u16string HierarchyKey(std::u16string_view hierarchy)
{
    // Names that differ only in the case of ASCII letters share a key.
    return text::LowerAscii(text::Trim(hierarchy));
}
