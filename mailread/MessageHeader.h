#pragma once

#include "base/RunControl.h"
#include "mailread/LocalDateTime.h"

#include <string>
#include <unordered_set>

// The header fields read from one message file.
struct MessageHeader {
    std::unordered_set<std::u16string> attachmentNames;  // lower-cased names already added
    const RunControl* runControl = nullptr;              // steers the reading; none: it reads to the end
    std::u16string from;
    std::u16string dateText;
    std::u16string subject;
    std::u16string to;
    std::u16string cc;  // not a list field: read where it is met, never waited for
    std::u16string attachments;  // names joined by " <;> "
    std::u16string messageId;
    std::u16string filePath;
    LocalDateTime date;
    bool dateKnown = false;

    MessageHeader();
};

// Whether From, Date, Subject and To are all filled, or all empty.
bool hasAllListFields(const MessageHeader& record);
bool hasNoListFields(const MessageHeader& record);

// Empties the record; `date` becomes the current local time. `runControl` is left alone.
void resetHeaderRecord(MessageHeader& record);

// Waits while the record's run control is paused. True when the reading may go on.
bool mayGoOn(const MessageHeader& record);
