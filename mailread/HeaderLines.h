#pragma once

#include "mailread/MessageHeader.h"

#include <string_view>

// Stores one unfolded header line (starting with its name) into the record:
// From (or Sender), Date, To, Cc, Subject or Message-ID, each only while still empty.
void storeHeaderLine(MessageHeader& record, std::u16string_view line);
