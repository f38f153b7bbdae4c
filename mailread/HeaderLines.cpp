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
    // "from: " anywhere decides whether Sender is looked at, but only a line
    // starting with the name counts.
    size_t i = text::findNoCase(line, u"from: ");
    size_t nameLength = 6;
    if (i == std::u16string_view::npos) {
        i = text::findNoCase(line, u"sender: ");
        nameLength = 8;
    }
    if (i == 0) {
        const std::u16string v = trimmedAfter(line, nameLength);
        if (record.from.empty() && !v.empty())
            record.from = decodeHeaderWords(cleanFromAddress(v));
        return;
    }
    if (text::startsWithNoCase(line, u"date: ")) {
        parseDateHeader(record, line.substr(6));
    } else if (text::startsWithNoCase(line, u"to: ")) {
        const std::u16string v = trimmedAfter(line, 4);
        if (record.to.empty() && !v.empty())
            record.to = decodeHeaderWords(cleanToAddressList(v));
    } else if (text::startsWithNoCase(line, u"subject: ")) {
        const std::u16string v = trimmedAfter(line, 9);
        if (record.subject.empty() && !v.empty())
            record.subject = decodeHeaderWords(v);
    } else if (text::startsWithNoCase(line, u"message-id: ")) {
        const std::u16string v = trimmedAfter(line, 12);
        if (record.messageId.empty() && !v.empty())
            record.messageId = v;
    }
}
