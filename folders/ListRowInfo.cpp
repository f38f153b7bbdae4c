#include "ListRowInfo.h"

#include "MessageDates.h"

bool ST_EML_LIST_ROW_INFO::ShowsNothing() const
{
    return from.empty() && dateText.empty() && subject.empty() && to.empty() && attachments.empty();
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
