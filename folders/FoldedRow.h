#pragma once

#include "folders/ListRow.h"

#include <array>
#include <string>
#include <string_view>

// The columns a message query looks at.
enum class QueryField { Any, From, To, Subject, File, Attachment };

// The searchable texts of one row, folded once when the row arrives so that
// each keystroke of a filter only compares bytes.
class FoldedRow {
public:
    FoldedRow() = default;
    explicit FoldedRow(const ListRow& row);

    // One column's folded text; Any gives all of them, kept apart by line feeds
    // that no query word holds, so a word never matches across two columns.
    std::string_view text(QueryField field) const;

private:
    static constexpr size_t kColumns = 5;  // From, To, Subject, File, Attachment

    std::string m_text;
    std::array<unsigned, kColumns + 1> m_starts{};
};
