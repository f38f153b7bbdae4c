#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <vector>

// Reads message files with our mail component the way the preview does: the body page and the
// names of the attachments of each file.
class PreviewComponentDriver {
public:
    struct Preview {
        bool imported = false;
        std::string importedPath;
        std::u16string html;
        std::vector<std::u16string> attachmentNames;
    };
    // Reading writes files beside the file read (its cid: images), so Render reads a copy of
    // the file made in a folder of its own (never touching the original's folder);
    // Import takes the file where it is.
    Preview render(const std::string& messagePath);
    Preview import(const std::string& messagePath);

private:
    TempDir m_copies;
    int m_copyCount = 0;
};
