/*
 * Tests, fills and clears a list row record. Copying the header leaves subject and filePath as
 * they are, so a caller sets those two itself; clearing puts the current local time in date, with
 * dateKnown false because it came from no message.
 */
#include "ListRowInfo.h"

#include "MessageDates.h"

bool ST_EML_LIST_ROW_INFO::ShowsNothing() const
{
    return from.empty() && dateText.empty() && subject.empty() && to.empty() && attachments.empty();
}

void CopyHeaderFields(const ST_EML_HEADER_INFO& header, ST_EML_LIST_ROW_INFO& row)
{
    row.from = header.from;
    row.dateText = header.dateText;
    row.to = header.to;
    row.attachments = header.attachments;
    row.messageId = header.messageId;
    row.date = header.date;
    row.dateKnown = header.dateKnown;
}

void ResetListRow(ST_EML_LIST_ROW_INFO& row)
{
    row.from.clear();
    row.dateText.clear();
    row.subject.clear();
    row.to.clear();
    row.attachments.clear();
    row.messageId.clear();
    row.filePath.clear();
    row.date = CurrentLocalDateTime();
    row.dateKnown = false;
}
