#pragma once

#include "HeaderInfo.h"

#include <string>

// A literal, slow rendering of the header reader's rules on UTF-16 text. The
// tests compare the production reader, which works on bytes, against it.
namespace reference {

void ReadMessageFile(ST_EML_HEADER_INFO& record, const std::u16string& path);
void ParseHeaderText(ST_EML_HEADER_INFO& record, std::u16string& text, bool isFinal);

}  // namespace reference
