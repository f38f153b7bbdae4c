#pragma once

#include "mailread/MessageHeader.h"

#include <string>
#include <string_view>

// The part of a Content-Disposition header line after its disposition name;
// empty for an inline part (unless another Content-Disposition follows).
std::u16string getDispositionParameters(std::u16string_view value);

// Adds the file name a Content-Disposition line names to the record, once per
// file (compared lower-cased). True when a file name was found.
bool addAttachmentName(MessageHeader& record, std::u16string_view value);
