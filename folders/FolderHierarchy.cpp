/*
 * Derives hierarchy names, with components separated by "\", from folder paths and makes them
 * unique against the names in use. makeDefaultHierarchy proposes a name and makeUniqueName numbers
 * one that is taken. The helpers return views into their argument, so the text they cut must
 * outlive the result.
 */
#include "folders/FolderHierarchy.h"

#include "base/Text.h"

namespace {

constexpr char16_t kSeparator = u'\\';

std::u16string_view trimLeadingBackslashes(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(kSeparator);
    return first == std::u16string_view::npos ? std::u16string_view() : text.substr(first);
}

// Drops what stands before the first "\" (unless it is the first character),
// then every leading "\".
std::u16string_view dropFirstComponent(std::u16string_view text)
{
    const size_t first = text.find(kSeparator);
    if (first != std::u16string_view::npos && first != 0)
        text.remove_prefix(first);
    return trimLeadingBackslashes(text);
}

std::u16string_view lastComponent(std::u16string_view path)
{
    const size_t last = path.rfind(kSeparator);
    if (last == std::u16string_view::npos || last == 0)
        return trimLeadingBackslashes(path);
    return path.substr(last + 1);
}

}  // namespace

std::u16string toHierarchySeparators(std::u16string_view path)
{
    std::u16string converted(path);
    for (char16_t& c : converted) {
        if (c == u'/')
            c = kSeparator;
    }
    return converted;
}

// Inner separators stay; a text of nothing but "\" becomes empty.
std::u16string_view trimBackslashes(std::u16string_view text)
{
    text = trimLeadingBackslashes(text);
    const size_t last = text.find_last_not_of(kSeparator);
    return last == std::u16string_view::npos ? std::u16string_view() : text.substr(0, last + 1);
}

std::u16string makeDefaultHierarchy(std::u16string_view path, const UsedNames& used)
{
    // `rest` points into this string, which is why the results are returned as copies.
    const std::u16string windowsPath = toHierarchySeparators(path);
    std::u16string_view rest = dropFirstComponent(windowsPath);
    // Looks for the longest tail of the path whose parent is already in use. For
    // /home/ann/Mail/Work it tests "home\ann\Mail", "ann\Mail", then "Mail"; if "Mail" is the
    // first one used, the result is "Mail\Work", and if none is, "Work".
    for (size_t last = rest.rfind(kSeparator); last != std::u16string_view::npos && last > 0;
         last = rest.rfind(kSeparator)) {
        if (used.isNameUsed(trimBackslashes(rest.substr(0, last))))
            return std::u16string(rest);
        rest = dropFirstComponent(rest);
    }
    return std::u16string(lastComponent(windowsPath));
}

std::u16string makeUniqueName(std::u16string_view base, UsedNames& used)
{
    const std::u16string trimmed(trimBackslashes(base));
    if (!used.isNameUsed(trimmed))
        return trimmed;
    const std::u16string lowerBase = text::lowerAscii(trimmed);
    std::u16string candidate;
    // Starting from the remembered suffix avoids retrying low numbers for a base that occurs
    // often. From 2, with "Mail(2)" taken, the result is "Mail(3)" and 3 is remembered.
    int number = used.suffixHint(lowerBase);
    for (;; ++number) {
        candidate = trimmed + u'(' + text::fromAscii(std::to_string(number)) + u')';
        if (!used.isNameUsed(candidate))
            break;
    }
    // Only the suffix is noted here; the chosen name itself is not passed to `used`.
    used.rememberSuffix(lowerBase, number);
    return candidate;
}

// Trims and lowers as the Add check does, so both arrive at the same key for the same hierarchy.
std::u16string hierarchyKey(std::u16string_view hierarchy)
{
    return text::lowerAscii(text::trim(hierarchy));
}
