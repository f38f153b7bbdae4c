#pragma once

#include <string>
#include <vector>

// The files and the body inside a TNEF part (application/ms-tnef, "winmail.dat"), read with libytnef.
class TnefReader {
public:
    struct File {
        std::string name;   // the long file name when given, else the short one; UTF-8
        std::string bytes;  // the file's content
    };
    struct Content {
        std::vector<File> files;  // in order
        std::string bodyHtml;     // the message's HTML body (UTF-8), "" when it carries none
    };

    // What the TNEF bytes hold; empty when the bytes are not TNEF or are damaged. Names stored
    // in the part's code page are converted from it; the body is the HTML body, else the HTML
    // an RTF body holds.
    static Content read(const std::string& tnefBytes);
    static std::vector<File> readFiles(const std::string& tnefBytes);
    // Whether a part of this type and name is a TNEF part.
    static bool isTnefPart(const std::string& mimeType, const std::string& name);
};
