#include "folders/ListRow.h"

#include "mailread/MessageDates.h"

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
