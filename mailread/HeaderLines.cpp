/*
 * Sorts one unfolded header line by its name and stores its value in the matching field of a
 * MessageHeader. Each branch trims what follows the name, then cleans addresses where there are
 * any, and decodes encoded words last; dates go to parseDateHeader instead.
 */
#include "mailread/HeaderLines.h"

#include "mailread/AddressLists.h"
#include "mailread/HeaderWords.h"
#include "mailread/MessageDates.h"
#include "base/Text.h"

namespace {

std::u16string trimmedAfter(std::u16string_view line, size_t nameLength)
{
    return std::u16string(text::trim(line.substr(nameLength)));
}

}  // namespace

void storeHeaderLine(MessageHeader& record, std::u16string_view line)
{
    // A line that holds "from: " after its start is never taken for a Sender
    // line; the blank after a name's colon is optional.
    const bool isFrom = text::startsWithNoCase(line, u"from:");
    const bool isSender = !isFrom && text::findNoCase(line, u"from: ") == std::u16string_view::npos &&
                          text::startsWithNoCase(line, u"sender:");
    if (isFrom || isSender) {
        // The lengths count the colon: 5 for "from:", 7 for "sender:".
        const std::u16string v = trimmedAfter(line, isFrom ? 5 : 7);
        // From and Sender share this field, so whichever comes first with a value wins; an empty
        // line does not block a later one.
        if (record.from.empty() && !v.empty())
            record.from = decodeHeaderWords(cleanFromAddress(v));
        return;
    }
    if (text::startsWithNoCase(line, u"date:")) {
        // No check for an earlier date here: parseDateHeader makes it itself.
        parseDateHeader(record, line.substr(5));
    } else if (text::startsWithNoCase(line, u"to:")) {
        const std::u16string v = trimmedAfter(line, 3);
        if (record.to.empty() && !v.empty())
            record.to = decodeHeaderWords(cleanToAddressList(v));
    } else if (text::startsWithNoCase(line, u"cc:")) {
        const std::u16string v = trimmedAfter(line, 3);
        if (record.cc.empty() && !v.empty())
            record.cc = decodeHeaderWords(cleanToAddressList(v));
    } else if (text::startsWithNoCase(line, u"subject:")) {
        const std::u16string v = trimmedAfter(line, 8);
        if (record.subject.empty() && !v.empty())
            record.subject = decodeHeaderWords(v);
    } else if (text::startsWithNoCase(line, u"message-id:")) {
        const std::u16string v = trimmedAfter(line, 11);
        // Stored as written, without decoding encoded words.
        if (record.messageId.empty() && !v.empty())
            record.messageId = v;
    }
}
