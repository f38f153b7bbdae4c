#include "HeaderLines.h"

#include "AddressLists.h"
#include "HeaderWords.h"
#include "MessageDates.h"
#include "Text.h"

namespace {

std::u16string TrimmedAfter(std::u16string_view line, size_t nameLength)
{
    return std::u16string(text::Trim(line.substr(nameLength)));
}

}  // namespace

void StoreHeaderLine(ST_EML_HEADER_INFO& record, std::u16string_view line)
{
    // "from: " anywhere decides whether Sender is looked at, but only a line
    // starting with the name counts.
    size_t i = text::FindNoCase(line, u"from: ");
    size_t nameLength = 6;
    if (i == std::u16string_view::npos) {
        i = text::FindNoCase(line, u"sender: ");
        nameLength = 8;
    }
    if (i == 0) {
        const std::u16string v = TrimmedAfter(line, nameLength);
        if (record.from.empty() && !v.empty())
            record.from = DecodeHeaderWords(CleanFromAddress(v));
        return;
    }
    if (text::StartsWithNoCase(line, u"date: ")) {
        ParseDateHeader(record, line.substr(6));
    } else if (text::StartsWithNoCase(line, u"to: ")) {
        const std::u16string v = TrimmedAfter(line, 4);
        if (record.to.empty() && !v.empty())
            record.to = DecodeHeaderWords(CleanToAddressList(v));
    } else if (text::StartsWithNoCase(line, u"subject: ")) {
        const std::u16string v = TrimmedAfter(line, 9);
        if (record.subject.empty() && !v.empty())
            record.subject = DecodeHeaderWords(v);
    } else if (text::StartsWithNoCase(line, u"message-id: ")) {
        const std::u16string v = TrimmedAfter(line, 12);
        if (record.messageId.empty() && !v.empty())
            record.messageId = v;
    }
}
