#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// One attachment of a message as the preview lists it; texts are UTF-8.
struct MessageAttachment {
    std::size_t index = 0;              // its place in MessageContent::attachments(), from 0
    std::string displayName;            // the name the preview shows ("" when the part has none)
    std::string fileName;               // the name the message gives the part, "" when none
    std::string mimeType;               // "type/subtype" in lower case
    std::optional<std::uint64_t> size;  // decoded bytes, when known without decoding the part
    std::string partNumber;             // its place as IMAP numbers parts ("2", "1.3")
};
