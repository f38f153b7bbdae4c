/*
 * Parses a search text into terms and tests folded rows against them. A row matches when each term
 * is found as a substring of its column, so a query without terms matches any row. Where message
 * bodies are searched too, needsBody tells from the row alone whether a body could still change
 * the answer, and the overload taking a body gives that answer.
 */
#include "folders/MessageQuery.h"

#include "base/Text.h"
#include "folders/SearchText.h"

#include <cstring>

namespace {

struct Prefix {
    std::u16string_view name;
    QueryField field;
};

constexpr Prefix kPrefixes[] = {
    {u"from:", QueryField::From}, {u"to:", QueryField::To},     {u"subject:", QueryField::Subject},
    {u"file:", QueryField::File}, {u"attachment:", QueryField::Attachment},
};

// Compares bytes, so both sides must have been folded the same way.
bool contains(std::string_view haystack, std::string_view needle)
{
    return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// Control characters (a line feed pasted into the field, say) read as spaces.
bool separates(char16_t c)
{
    return c < 0x20 || c == 0x7f || text::isWhiteSpace(c);
}

// The prefix is looked for before quotes are handled: from:"Ann Lee" names a column, while
// "from:Ann" inside quotes starts with the quote and is searched as plain text.
QueryField takePrefix(std::u16string_view& rest)
{
    for (const Prefix& prefix : kPrefixes) {
        if (text::startsWithNoCase(rest, prefix.name)) {
            rest.remove_prefix(prefix.name.size());
            return prefix.field;
        }
    }
    return QueryField::Any;
}

// The next word or quoted phrase; an unclosed quote runs to the end.
std::u16string takeWord(std::u16string_view& rest)
{
    // A quote only switches the mode and is dropped, so a"b c"d gives the single word ab cd.
    std::u16string word;
    bool quoted = false;
    while (!rest.empty()) {
        const char16_t c = rest.front();
        if (!quoted && separates(c))
            break;
        rest.remove_prefix(1);
        if (c == u'"')
            quoted = !quoted;
        else
            word += separates(c) ? u' ' : c;
    }
    return word;
}

}  // namespace

MessageQuery MessageQuery::parse(std::u16string_view text)
{
    MessageQuery query;
    std::u16string_view rest = text;
    while (true) {
        while (!rest.empty() && separates(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        QueryTerm term;
        term.field = takePrefix(rest);
        term.text = searchtext::fold(text::trim(takeWord(rest)));
        // A prefix with nothing after it yet (still being typed) limits nothing.
        if (!term.text.empty())
            query.m_terms.push_back(std::move(term));
    }
    return query;
}

bool MessageQuery::matches(const FoldedRow& row) const
{
    for (const QueryTerm& term : m_terms) {
        if (!contains(row.text(term.field), term.text))
            return false;
    }
    return true;
}

bool MessageQuery::matches(std::string_view store, const FoldedRow::ColumnStarts& starts) const
{
    for (const QueryTerm& term : m_terms) {
        if (!contains(FoldedRow::text(store, starts, term.field), term.text))
            return false;
    }
    return true;
}

bool MessageQuery::matches(const FoldedRow& row, std::string_view foldedBody) const
{
    for (const QueryTerm& term : m_terms) {
        if (contains(row.text(term.field), term.text))
            continue;
        // Only a term without a prefix may fall back to the body; from:ann has to be in its
        // column.
        if (term.field != QueryField::Any || !contains(foldedBody, term.text))
            return false;
    }
    return true;
}

bool MessageQuery::needsBody(const FoldedRow& row) const
{
    bool missing = false;
    for (const QueryTerm& term : m_terms) {
        if (contains(row.text(term.field), term.text))
            continue;
        if (term.field != QueryField::Any)
            return false;
        // No early return here: a later term with a prefix may still fail, and then no body could
        // make the row match.
        missing = true;
    }
    return missing;
}
