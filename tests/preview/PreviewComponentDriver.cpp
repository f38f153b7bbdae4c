#include "PreviewComponentDriver.h"

#include "MailComponent.h"
#include "MailSessionInterface.h"
#include "ProgIdRegistry.h"
#include "TempDir.h"

#include <filesystem>

PreviewComponentDriver::PreviewComponentDriver(const std::string& storePath)
{
    ProgIdRegistry registry;
    RegisterMailComponent(registry);
    DispatchError error;
    Variant value;
    if (!registry.Create(mailsession::kProgId, m_session, error))
        return;
    if (!m_session->Call(0x6002001F, {U16(storePath), 2, u"Temp PST", u"", 0}, value, error))
        return;
    std::shared_ptr<DispatchObject> store = value.AsObject();
    if (!store || !store->Call(105, {6}, value, error) || !value.AsObject())
        return;
    if (value.AsObject()->Get(17, value, error))
        m_items = value.AsObject();
}

std::shared_ptr<DispatchObject> PreviewComponentDriver::NewMessage()
{
    DispatchError error;
    Variant message;
    if (!m_items || !m_items->Call(4, {u"IPM.NOTE"}, message, error))
        return nullptr;
    return message.AsObject();
}

PreviewComponentDriver::Preview PreviewComponentDriver::Render(const std::string& messagePath)
{
    const std::filesystem::path source(messagePath);
    const std::string copy = m_copies.MakeDir(std::to_string(++m_copyCount)) + "/" + source.filename().string();
    std::error_code ignored;  // a file that cannot be copied fails to import, as the original would
    std::filesystem::copy_file(source, copy, ignored);
    return Import(copy);
}

PreviewComponentDriver::Preview PreviewComponentDriver::Import(const std::string& messagePath)
{
    Preview preview;
    preview.importedPath = messagePath;
    std::shared_ptr<DispatchObject> message = NewMessage();
    if (!message)
        return preview;
    DispatchError error;
    Variant value;
    preview.imported = message->Call(71, {U16(messagePath), 1030}, value, error);
    if (message->Get(26, value, error))
        preview.html = value.AsString();
    if (!message->Get(73, value, error) || !value.AsObject())
        return preview;
    std::shared_ptr<DispatchObject> attachments = value.AsObject();
    std::int32_t count = attachments->Get(80, value, error) ? value.AsInt() : 0;
    for (std::int32_t index = 1; index <= count; ++index) {
        Variant attachment;
        if (attachments->Get(0, attachment, error, {index}) && attachment.AsObject()
            && attachment.AsObject()->Get(103, value, error))
            preview.attachmentNames.push_back(value.AsString());
    }
    return preview;
}
