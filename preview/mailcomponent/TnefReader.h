#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files and the body inside a TNEF part (application/ms-tnef, "winmail.dat"). The part is
// a signature and a run of attributes, each framed by its level, id, length and checksum; the
// files are read from the attachment attributes alone, so listing them never decodes the body.
// Bytes whose framing does not read whole (not TNEF, cut or damaged) give neither files nor body.
class TnefReader {
public:
    struct File {
        std::string name;   // the long file name when given, else the title; UTF-8
        std::string bytes;  // the file's content
    };

    // The files in order: each attachment with data (its attAttachData, or the attachment
    // object or binary its properties hold, which wins). Names stored in 8 bits are converted
    // from the part's code page, Unicode names from UTF-16.
    static std::vector<File> readFiles(std::string_view tnefBytes);
    // The message's HTML body (UTF-8): its HTML body property, else the HTML its compressed RTF
    // body holds; "" when it carries neither, or when the RTF's declared size is beyond belief
    // (more than a body may have, or than its compressed bytes can give).
    static std::string readBodyHtml(std::string_view tnefBytes);
    // Whether a part of this type and name is a TNEF part.
    static bool isTnefPart(const std::string& mimeType, const std::string& name);
};
