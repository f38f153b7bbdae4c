#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One attachment as the preview lists it and the command-line tool prints it.
struct AttachmentEntry {
    std::string name;        // the clean file name it is saved under (UTF-8)
    std::uint64_t size = 0;  // decoded bytes
    std::string mimeType;    // "type/subtype" in lower case
    std::string origin;      // "part": a part of the message; "tnef": a file inside a TNEF part;
                             // "partial": a file Apple Mail keeps beside a .partial.emlx
    int depth = 0;           // how many enclosing messages lie between it and the file (0: none)
};
