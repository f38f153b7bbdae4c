/*
 * Turns one message file into the texts of a list row: the row is cleared, given the file's base
 * name as subject, then overwritten with what the header reader found. The caller's header record
 * is reset before each reading, so one record can serve file after file.
 */
#include "folders/ListRow.h"

#include "folders/MessageFiles.h"
#include "mailread/MessageDates.h"
#include "mailread/MessageHeaderReader.h"

bool ListRow::showsNothing() const
{
    return from.empty() && dateText.empty() && subject.empty() && to.empty() && attachments.empty();
}

void copyHeaderFields(const MessageHeader& header, ListRow& row)
{
    row.from = header.from;
    row.dateText = header.dateText;
    row.to = header.to;
    row.attachments = header.attachments;
    row.messageId = header.messageId;
    row.date = header.date;
    row.dateKnown = header.dateKnown;
}

void resetListRow(ListRow& row)
{
    row.from.clear();
    row.dateText.clear();
    row.subject.clear();
    row.to.clear();
    row.attachments.clear();
    row.messageId.clear();
    row.filePath.clear();
    row.date = currentLocalDateTime();
    row.dateKnown = false;
}

bool readListRow(MessageHeader& header, const std::u16string& path, ListRow& row)
{
    resetListRow(row);
    if (!isMessageFile(path))
        return false;
    // The file's name counts only with a folder named before it; a dot at its start begins no extension.
    std::u16string_view baseName = folderOf(path).empty() ? std::u16string_view() : fileNameOf(path);
    // For "/m/Offer.v2.eml" the cut is at the last dot and "Offer.v2" remains; for "/m/.eml" the
    // dot is at 0 and the name stays whole.
    const size_t dot = baseName.rfind(u'.');
    if (dot != std::u16string_view::npos && dot >= 1)
        baseName = baseName.substr(0, dot);
    row.subject = baseName;

    resetHeaderRecord(header);
    readMessageFile(header, path);

    copyHeaderFields(header, row);
    if (!header.subject.empty())
        row.subject = header.subject;
    // With a folder in the path the base name already fills the subject, so this holds only for
    // paths such as "a.eml" or "/a.eml" whose header gave nothing.
    if (row.showsNothing()) {
        resetListRow(row);
        return false;
    }
    row.filePath = path;
    return true;
}
