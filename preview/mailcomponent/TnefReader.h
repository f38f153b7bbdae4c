#pragma once

#include <string>
#include <vector>

// The files inside a TNEF part (application/ms-tnef, "winmail.dat"), read with libytnef.
class TnefReader {
public:
    struct File {
        std::string name;   // the long file name when given, else the short one; as stored
        std::string bytes;  // the file's content
    };

    // The files the TNEF bytes hold, in order; empty when the bytes are not TNEF or are damaged.
    static std::vector<File> readFiles(const std::string& tnefBytes);
};
