#include "tests/preview/PreviewComponentDriver.h"

#include "preview/mailcomponent/MailComponent.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/dispatch/ProgIdRegistry.h"
#include "tests/support/TempDir.h"

#include <filesystem>

PreviewComponentDriver::PreviewComponentDriver(const std::string& storePath)
{
    ProgIdRegistry registry;
    registerMailComponent(registry);
    DispatchError error;
    Variant value;
    if (!registry.create(mailsession::kProgId, m_session, error))
        return;
    if (!m_session->call(0x6002001F, {U16(storePath), 2, u"Temp PST", u"", 0}, value, error))
        return;
    std::shared_ptr<DispatchObject> store = value.asObject();
    if (!store || !store->call(105, {6}, value, error) || !value.asObject())
        return;
    if (value.asObject()->get(17, value, error))
        m_items = value.asObject();
}

std::shared_ptr<DispatchObject> PreviewComponentDriver::newMessage()
{
    DispatchError error;
    Variant message;
    if (!m_items || !m_items->call(4, {u"IPM.NOTE"}, message, error))
        return nullptr;
    return message.asObject();
}

PreviewComponentDriver::Preview PreviewComponentDriver::render(const std::string& messagePath)
{
    const std::filesystem::path source(messagePath);
    const std::string copy = m_copies.makeDir(std::to_string(++m_copyCount)) + "/" + source.filename().string();
    std::error_code ignored;  // a file that cannot be copied fails to import, as the original would
    std::filesystem::copy_file(source, copy, ignored);
    return import(copy);
}

PreviewComponentDriver::Preview PreviewComponentDriver::import(const std::string& messagePath)
{
    Preview preview;
    preview.importedPath = messagePath;
    std::shared_ptr<DispatchObject> message = newMessage();
    if (!message)
        return preview;
    DispatchError error;
    Variant value;
    preview.imported = message->call(71, {U16(messagePath), 1030}, value, error);
    if (message->get(26, value, error))
        preview.html = value.asString();
    if (!message->get(73, value, error) || !value.asObject())
        return preview;
    std::shared_ptr<DispatchObject> attachments = value.asObject();
    std::int32_t count = attachments->get(80, value, error) ? value.asInt() : 0;
    for (std::int32_t index = 1; index <= count; ++index) {
        Variant attachment;
        if (attachments->get(0, attachment, error, {index}) && attachment.asObject()
            && attachment.asObject()->get(103, value, error))
            preview.attachmentNames.push_back(value.asString());
    }
    return preview;
}
