#pragma once

#include "DispatchObject.h"

#include <memory>
#include <string>
#include <vector>

// Drives our mail component the way the preview does: a session logged on to a
// store file, then one new message per imported file.
class PreviewComponentDriver {
public:
    explicit PreviewComponentDriver(const std::string& storePath);

    bool IsReady() const { return m_items != nullptr; }
    const std::shared_ptr<DispatchObject>& Session() const { return m_session; }
    std::shared_ptr<DispatchObject> NewMessage();

    struct Preview {
        bool imported = false;
        std::u16string html;
        std::vector<std::u16string> attachmentNames;
    };
    Preview Render(const std::string& messagePath);

private:
    std::shared_ptr<DispatchObject> m_session;
    std::shared_ptr<DispatchObject> m_items;
};
