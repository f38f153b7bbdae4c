#pragma once

#include "preview/dispatch/DispatchObject.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

// Drives our mail component the way the preview does: a session logged on to a
// store file, then one new message per imported file.
class PreviewComponentDriver {
public:
    explicit PreviewComponentDriver(const std::string& storePath);

    bool isReady() const { return m_items != nullptr; }
    const std::shared_ptr<DispatchObject>& session() const { return m_session; }
    std::shared_ptr<DispatchObject> newMessage();

    struct Preview {
        bool imported = false;
        std::string importedPath;
        std::u16string html;
        std::vector<std::u16string> attachmentNames;
    };
    // Importing writes files beside the imported file, so Render imports a copy of
    // the file made in a folder of its own (never touching the original's folder);
    // Import takes the file where it is.
    Preview render(const std::string& messagePath);
    Preview import(const std::string& messagePath);

private:
    std::shared_ptr<DispatchObject> m_session;
    std::shared_ptr<DispatchObject> m_items;
    TempDir m_copies;
    int m_copyCount = 0;
};
