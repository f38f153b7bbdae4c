/*
 * Folds the five columns of a row into one string, a line feed after each, and cuts single columns
 * or the whole row back out by offset. The constructor fills a store of its own, while foldInto
 * appends to one shared by many rows; both go through foldColumns, and text() relies on the
 * offsets it leaves.
 */
#include "folders/FoldedRow.h"

#include "folders/MessageFiles.h"
#include "folders/SearchText.h"

#include <limits>

namespace {

// Both forms fold column by column into the store and undo a row that would
// take the store past what the starts can address.
template <typename Column, typename AppendFolded>
bool foldColumns(const std::array<Column, FoldedRow::kColumns>& columns, std::string& store,
                 FoldedRow::ColumnStarts& starts, AppendFolded appendFolded)
{
    const size_t first = store.size();
    for (size_t i = 0; i < FoldedRow::kColumns; ++i) {
        starts[i] = static_cast<unsigned>(store.size());
        appendFolded(store, columns[i]);
        store += '\n';
    }
    if (store.size() > std::numeric_limits<unsigned>::max()) {
        // Equal starts make text() return an empty view for the row that was undone.
        store.resize(first);
        starts.fill(static_cast<unsigned>(first));
        return false;
    }
    // With "ann", "bob" and three empty columns in an empty store, the starts are 0, 4, 8, 9, 10,
    // 11.
    starts[FoldedRow::kColumns] = static_cast<unsigned>(store.size());
    return true;
}

}  // namespace

FoldedRow::FoldedRow(const ListRow& row)
{
    const std::array<std::u16string_view, kColumns> columns = {row.from, row.to, row.subject,
                                                               fileNameOf(row.filePath), row.attachments};
    foldColumns(columns, m_text, m_starts,
                [](std::string& out, std::u16string_view text) { out += searchtext::fold(text); });
}

bool FoldedRow::foldInto(const std::array<std::string_view, kColumns>& utf8Columns, std::string& store,
                         ColumnStarts& starts)
{
    return foldColumns(utf8Columns, store, starts, searchtext::appendFoldedUtf8);
}

std::string_view FoldedRow::text(std::string_view store, const ColumnStarts& starts, QueryField field)
{
    // Covers default-constructed and undone rows; a folded row holds at least its five line feeds.
    if (starts[kColumns] <= starts[0])
        return std::string_view();
    if (field == QueryField::Any)
        return store.substr(starts[0], starts[kColumns] - starts[0]);
    // Any is 0, so the enumerators after it must keep the column order. To gives column 1, in the
    // example above 8 - 4 - 1 = 3 characters from offset 4, without the line feed.
    const size_t column = static_cast<size_t>(field) - 1;
    return store.substr(starts[column], starts[column + 1] - starts[column] - 1);
}
