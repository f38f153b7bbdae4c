/*
 * Puts a header record into its empty state and answers what the block reader asks between blocks:
 * whether to keep parsing header text, and whether to go on at all.
 */
#include "mailread/MessageHeader.h"

#include "mailread/MessageDates.h"

MessageHeader::MessageHeader()
{
    resetHeaderRecord(*this);
}

void resetHeaderRecord(MessageHeader& record)
{
    // A message without a usable Date header carries the time of its listing.
    record.date = currentLocalDateTime();
    record.dateKnown = false;
    record.filePath.clear();
    record.from.clear();
    // parseDateHeader works only while this is empty, so leftover text would block the next
    // message's date.
    record.dateText.clear();
    record.subject.clear();
    record.to.clear();
    record.cc.clear();
    record.attachments.clear();
    record.messageId.clear();
    record.attachmentNames.clear();
}

// A partly filled record fails both this and hasNoListFields, which keeps the reader parsing
// further blocks.
bool hasAllListFields(const MessageHeader& r)
{
    return !r.from.empty() && !r.dateText.empty() && !r.subject.empty() && !r.to.empty();
}

bool hasNoListFields(const MessageHeader& r)
{
    return r.from.empty() && r.dateText.empty() && r.subject.empty() && r.to.empty();
}

bool mayGoOn(const MessageHeader& record)
{
    return !record.runControl || record.runControl->waitWhilePaused();
}
