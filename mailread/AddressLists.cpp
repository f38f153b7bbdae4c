#include "AddressLists.h"

#include "Text.h"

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

std::u16string CleanToAddressList(std::u16string_view value)
{
    std::u16string cleaned(value);
    for (const Replacement& step : kQuoteReplacements)
        cleaned = text::ReplaceAll(cleaned, step.from, step.to);
    return cleaned;
}

std::u16string CleanFromAddress(std::u16string_view value)
{
    const std::u16string cleaned = CleanToAddressList(value);
    const size_t first = cleaned.find_first_not_of(u'"');
    if (first == std::u16string::npos)
        return {};
    return cleaned.substr(first, cleaned.find_last_not_of(u'"') - first + 1);
}
