#pragma once

#include "folders/FoldedRow.h"

#include <string>
#include <string_view>
#include <vector>

// One word or quoted phrase of a query, folded, with the column it is limited to.
struct QueryTerm {
    QueryField field = QueryField::Any;
    std::string text;
};

// What a user types to find messages: words and "quoted phrases", each of which
// must occur in the row (case and accents ignored); a prefix from:, to:,
// subject:, file: or attachment: limits the word after it to that column.
// An empty query, or one of only spaces, matches every row.
class MessageQuery {
public:
    MessageQuery() = default;
    static MessageQuery parse(std::u16string_view text);

    bool isEmpty() const { return m_terms.empty(); }
    const std::vector<QueryTerm>& terms() const { return m_terms; }

    bool matches(const FoldedRow& row) const;
    // The same for a row whose texts are kept in a shared store (FoldedRow::foldInto).
    bool matches(std::string_view store, const FoldedRow::ColumnStarts& starts) const;
    // The same with the message's folded text: a word without a prefix may also
    // occur there.
    bool matches(const FoldedRow& row, std::string_view foldedBody) const;
    // Whether the message's text could still make a row match that the
    // columns alone do not: only words without a prefix are missing.
    bool needsBody(const FoldedRow& row) const;

private:
    std::vector<QueryTerm> m_terms;
};
