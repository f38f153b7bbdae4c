#pragma once

#include "mailread/MessageHeader.h"
#include "mailread/LocalDateTime.h"

#include <string>

// The record from which one row of the item list is made.
struct ListRow {
    std::u16string from;
    std::u16string dateText;
    std::u16string subject;  // the file's base name when the message has none
    std::u16string to;
    std::u16string attachments;
    std::u16string messageId;
    std::u16string filePath;
    LocalDateTime date;
    bool dateKnown = false;

    // True when none of the five texts the list shows has anything.
    bool showsNothing() const;
};

// Copies From, Date (text, value, known), To, Attachments and Message-ID.
void copyHeaderFields(const MessageHeader& header, ListRow& row);

// Empties the seven texts; `date` becomes the current local time, `dateKnown` false.
void resetListRow(ListRow& row);

// Reads the message file at `path` into `row` as the item list shows it: a
// message without a subject gets its file's base name. False, with `row`
// empty, when `path` is no message file name or the row would show nothing.
// `header` is the reader's working record (its run control steers the reading).
bool readListRow(MessageHeader& header, const std::u16string& path, ListRow& row);
