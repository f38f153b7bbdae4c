/*
 * Strips display-name quotes from address headers with a fixed, ordered list of text replacements;
 * the From variant also trims quotes at both ends.
 */
#include "mailread/AddressLists.h"

#include "base/Text.h"

namespace {

struct Replacement {
    std::u16string_view from;
    std::u16string_view to;
};

// Drops the closing quote of a display name and the comma before a quoted one.
constexpr Replacement kQuoteReplacements[] = {
    {u"\"<", u"<"},   {u"\" <", u"<"},   {u">,\"", u">"},
    {u"> ,\"", u">"}, {u">, \"", u">"}, {u"> , \"", u">"},
};

}  // namespace

std::u16string cleanToAddressList(std::u16string_view value)
{
    std::u16string cleaned(value);
    // "Ann" <a@x>, "Bob" <b@x> becomes "Ann<a@x>Bob<b@x>: the very first quote stays.
    for (const Replacement& step : kQuoteReplacements)
        cleaned = text::replaceAll(cleaned, step.from, step.to);
    return cleaned;
}

std::u16string cleanFromAddress(std::u16string_view value)
{
    const std::u16string cleaned = cleanToAddressList(value);
    const size_t first = cleaned.find_first_not_of(u'"');
    // Empty input or nothing but quotes.
    if (first == std::u16string::npos)
        return {};
    return cleaned.substr(first, cleaned.find_last_not_of(u'"') - first + 1);
}
