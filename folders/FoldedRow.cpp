#include "folders/FoldedRow.h"

#include "folders/SearchText.h"

namespace {

std::u16string_view fileName(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

FoldedRow::FoldedRow(const ListRow& row)
{
    const std::u16string_view columns[kColumns] = {row.from, row.to, row.subject, fileName(row.filePath),
                                                   row.attachments};
    for (size_t i = 0; i < kColumns; ++i) {
        m_starts[i] = static_cast<unsigned>(m_text.size());
        m_text += searchtext::fold(columns[i]);
        m_text += '\n';
    }
    m_starts[kColumns] = static_cast<unsigned>(m_text.size());
}

std::string_view FoldedRow::text(QueryField field) const
{
    if (field == QueryField::Any)
        return m_text;
    const size_t column = static_cast<size_t>(field) - 1;
    return std::string_view(m_text).substr(m_starts[column], m_starts[column + 1] - m_starts[column] - 1);
}
