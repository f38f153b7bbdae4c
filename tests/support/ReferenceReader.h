#pragma once

#include "mailread/MessageHeader.h"

#include <string>

// A literal, slow rendering of the header reader's rules on UTF-16 text. The
// tests compare the production reader, which works on bytes, against it.
namespace reference {

void readMessageFile(MessageHeader& record, const std::u16string& path);
void parseHeaderText(MessageHeader& record, std::u16string& text, bool isFinal);

}  // namespace reference
