#include "ScriptedMail.h"

#include "MailSessionInterface.h"
#include "NativePath.h"
#include "OutlookSession.h"

#include <sys/stat.h>

namespace {

bool Exists(const std::u16string& path)
{
    struct stat info {};
    return ::lstat(PathToNative(path).c_str(), &info) == 0;
}

}  // namespace

ScriptedMail::ScriptedMail(ScriptedMailScript script) : m_script(std::move(script)) {}

void ScriptedMail::Register(ProgIdRegistry& registry)
{
    registry.Register(mailsession::kProgId, [this] { return NewSession(); });
}

std::shared_ptr<ScriptedObject> ScriptedMail::NewSession()
{
    ++sessionsCreated;
    auto session = std::make_shared<ScriptedObject>("session", log);
    if (m_script.versionFails)
        session->Fails(0x6002001D, CallKind::Get, u"no version");
    else
        session->Returns(0x6002001D, CallKind::Get, m_script.version);
    for (DispId option : {0x60020030, 0x6002002D, 0x60020029, 0x6002002B})
        session->Returns(option, CallKind::Put, Variant());
    session->On(0x6002001F, CallKind::Method, [this](const std::vector<Variant>& args, Variant& result,
                                                     DispatchError& error) {
        logonArgs = args;
        pstExistedAtLogon = !args.empty() && Exists(args[0].AsString());
        if (!m_script.logonError.empty()) {
            error.code = DispatchCode::Exception;
            error.description = m_script.logonError;
            return false;
        }
        result = Variant(std::shared_ptr<DispatchObject>(NewStore()));
        return true;
    });
    auto stores = std::make_shared<ScriptedObject>("stores", log);
    stores->Returns(4, CallKind::Get, std::shared_ptr<DispatchObject>(NewStore()));
    session->Returns(6, CallKind::Get, std::shared_ptr<DispatchObject>(stores));
    session->Returns(2, CallKind::Get, Variant(true));
    session->Returns(18, CallKind::Method, Variant());
    return session;
}

std::shared_ptr<ScriptedObject> ScriptedMail::NewStore()
{
    auto items = std::make_shared<ScriptedObject>("items", log);
    items->On(4, CallKind::Method, [this](const std::vector<Variant>&, Variant& result, DispatchError&) {
        result = std::shared_ptr<DispatchObject>(NewMessage());
        return true;
    });
    auto folder = std::make_shared<ScriptedObject>("folder", log);
    folder->Returns(17, CallKind::Get, std::shared_ptr<DispatchObject>(items));
    auto store = std::make_shared<ScriptedObject>("store", log);
    store->Returns(105, CallKind::Method, std::shared_ptr<DispatchObject>(folder));
    return store;
}

std::shared_ptr<ScriptedObject> ScriptedMail::NewMessage()
{
    auto message = std::make_shared<ScriptedObject>("message", log);
    message->On(71, CallKind::Method, [this](const std::vector<Variant>& args, Variant&, DispatchError& error) {
        if (m_script.onImport && !args.empty())
            m_script.onImport(args[0].AsString());
        if (!args.empty() && Exists(args[0].AsString()))
            return true;
        error.description = u"Cannot open the file";
        return false;
    });
    message->Returns(26, CallKind::Get, m_script.htmlBody);
    auto attachments = std::make_shared<ScriptedObject>("attachments", log);
    attachments->Returns(80, CallKind::Get, static_cast<std::int32_t>(m_script.attachments.size()));
    attachments->On(0, CallKind::Get, [this](const std::vector<Variant>& args, Variant& result, DispatchError&) {
        std::int32_t index = args.empty() ? 0 : args[0].AsInt();
        if (index < 1 || index > static_cast<std::int32_t>(m_script.attachments.size()))
            return false;
        result = std::shared_ptr<DispatchObject>(NewAttachment(m_script.attachments[index - 1]));
        return true;
    });
    message->Returns(73, CallKind::Get, std::shared_ptr<DispatchObject>(attachments));
    return message;
}

std::shared_ptr<ScriptedObject> ScriptedMail::NewAttachment(const std::pair<std::u16string, std::u16string>& names)
{
    auto attachment = std::make_shared<ScriptedObject>("attachment", log);
    const std::pair<DispId, std::u16string> members[] = {{103, names.first}, {104, names.second}};
    for (const auto& [id, name] : members) {
        if (name == u"!")
            attachment->Fails(id, CallKind::Get, u"unreadable");
        else
            attachment->Returns(id, CallKind::Get, name);
    }
    return attachment;
}
