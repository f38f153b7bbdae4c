#pragma once

#include "mailread/AnsiCodePage.h"

#include <string>
#include <string_view>
#include <vector>

// One field of a message's header block.
struct HeaderField {
    std::u16string name;      // as written, without its colon; "" for a line that names no field
    std::u16string rawValue;  // unfolded as the list's reader unfolds, not decoded
    std::u16string value;     // rawValue with its encoded words decoded
};

// The fields of the header block at the start of `bytes`, in order, up to its first empty
// line: each unfolded and decoded as the list's reader reads header text, so both show one
// text. An Apple Mail byte count on the first line is skipped. Lines that are not UTF-8, and
// encoded words in a charset without a code page, read in `ansi`.
std::vector<HeaderField> readHeaderFields(std::string_view bytes, const AnsiCodePage& ansi);

// The Cc and Reply-To a preview shows beside From and To: Cc's addresses cleaned and decoded
// as the list reads To, Reply-To's as it reads From, and Reply-To only when it names other
// than the sender.
struct ReplyHeaders {
    std::u16string cc;
    std::u16string replyTo;
};
ReplyHeaders replyHeaders(const std::vector<HeaderField>& fields);
