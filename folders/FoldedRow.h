#pragma once

#include "folders/ListRow.h"

#include <array>
#include <string>
#include <string_view>

// The columns a message query looks at.
enum class QueryField { Any, From, To, Subject, File, Attachment };

// The searchable texts of one row, folded once when the row arrives so that
// each keystroke of a filter only compares bytes. The texts of many rows can
// share one store (foldInto), which keeps a filter's pass over them in few
// cache lines.
class FoldedRow {
public:
    static constexpr size_t kColumns = 5;  // From, To, Subject, File, Attachment
    // Where each column's text starts in a store, and where the last one ends.
    using ColumnStarts = std::array<unsigned, kColumns + 1>;

    FoldedRow() = default;
    explicit FoldedRow(const ListRow& row);

    // One column's folded text; Any gives all of them, kept apart by line feeds
    // that no query word holds, so a word never matches across two columns.
    std::string_view text(QueryField field) const { return text(m_text, m_starts, field); }

    // Appends the five texts (UTF-8, in the order of the columns above) folded to `store`;
    // false when the store would pass 4 GiB.
    static bool foldInto(const std::array<std::string_view, kColumns>& utf8Columns, std::string& store,
                         ColumnStarts& starts);
    static std::string_view text(std::string_view store, const ColumnStarts& starts, QueryField field);

private:
    std::string m_text;
    ColumnStarts m_starts{};
};
