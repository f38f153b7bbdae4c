/*
 * Builds a graph of scripted objects that answers numbered dispatch calls as a ScriptedMailScript
 * says. Control walks down the graph: the logon or the session's stores give a store, the store a
 * folder, the folder its items, and the items a new message, which then imports a file by path.
 * The objects share one log, so the order of calls can be read across them. Handlers and the
 * registered factory capture this, so the ScriptedMail must outlive their use.
 */
#include "tests/preview/rendering/ScriptedMail.h"

#include "preview/dispatch/MailSessionInterface.h"
#include "base/NativePath.h"
#include "preview/rendering/PreviewSession.h"

#include <sys/stat.h>

namespace {

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool exists(const std::u16string& path)
{
    struct stat info {};
    return ::lstat(pathToNative(path).c_str(), &info) == 0;
}

}  // namespace

ScriptedMail::ScriptedMail(ScriptedMailScript script) : m_script(std::move(script)) {}

void ScriptedMail::registerFactory(ProgIdRegistry& registry)
{
    registry.registerFactory(mailsession::kProgId, [this] { return newSession(); });
}

// Sessions are separate objects but write to the same members: the log grows across them, while
// logonArgs and pstExistedAtLogon describe the latest logon.
std::shared_ptr<ScriptedObject> ScriptedMail::newSession()
{
    ++sessionsCreated;
    auto session = std::make_shared<ScriptedObject>("session", log);
    if (m_script.versionFails)
        session->fails(0x6002001D, CallKind::Get, u"no version");
    else
        session->returns(0x6002001D, CallKind::Get, m_script.version);
    // These puts succeed and their values are dropped; without an entry here they would fail as
    // unknown members.
    for (DispId option : {0x60020030, 0x6002002D, 0x60020029, 0x6002002B})
        session->returns(option, CallKind::Put, Variant());
    session->on(0x6002001F, CallKind::Method, [this](const std::vector<Variant>& args, Variant& result,
                                                     DispatchError& error) {
        logonArgs = args;
        // Looked up during the call, since the file may come or go afterwards. This and logonArgs
        // are recorded before the scripted failure, so a test can read them after a failed logon
        // too.
        pstExistedAtLogon = !args.empty() && exists(args[0].asString());
        if (!m_script.logonError.empty()) {
            error.code = DispatchCode::Exception;
            error.description = m_script.logonError;
            return false;
        }
        result = Variant(std::shared_ptr<DispatchObject>(newStore()));
        return true;
    });
    auto stores = std::make_shared<ScriptedObject>("stores", log);
    // This store is made once with the session and returned on each read, whereas each successful
    // logon makes a new one.
    stores->returns(4, CallKind::Get, std::shared_ptr<DispatchObject>(newStore()));
    session->returns(6, CallKind::Get, std::shared_ptr<DispatchObject>(stores));
    session->returns(2, CallKind::Get, Variant(true));
    session->returns(18, CallKind::Method, Variant());
    return session;
}

std::shared_ptr<ScriptedObject> ScriptedMail::newStore()
{
    auto items = std::make_shared<ScriptedObject>("items", log);
    items->on(4, CallKind::Method, [this](const std::vector<Variant>&, Variant& result, DispatchError&) {
        result = std::shared_ptr<DispatchObject>(newMessage());
        return true;
    });
    auto folder = std::make_shared<ScriptedObject>("folder", log);
    folder->returns(17, CallKind::Get, std::shared_ptr<DispatchObject>(items));
    auto store = std::make_shared<ScriptedObject>("store", log);
    store->returns(105, CallKind::Method, std::shared_ptr<DispatchObject>(folder));
    return store;
}

std::shared_ptr<ScriptedObject> ScriptedMail::newMessage()
{
    auto message = std::make_shared<ScriptedObject>("message", log);
    message->on(71, CallKind::Method, [this](const std::vector<Variant>& args, Variant&, DispatchError& error) {
        // The hook runs before the file is looked for, so a hook that creates or deletes the file
        // decides whether the import succeeds.
        if (m_script.onImport && !args.empty())
            m_script.onImport(args[0].asString());
        if (!args.empty() && exists(args[0].asString()))
            return true;
        error.description = u"Cannot open the file";
        return false;
    });
    message->returns(26, CallKind::Get, m_script.htmlBody);
    auto attachments = std::make_shared<ScriptedObject>("attachments", log);
    attachments->returns(80, CallKind::Get, static_cast<std::int32_t>(m_script.attachments.size()));
    attachments->on(0, CallKind::Get, [this](const std::vector<Variant>& args, Variant& result, DispatchError&) {
        std::int32_t index = args.empty() ? 0 : args[0].asInt();
        // Indexes count from 1: with two attachments, 1 and 2 answer while 0 and 3 fail. A call
        // without an argument is taken as 0 and fails as well.
        if (index < 1 || index > static_cast<std::int32_t>(m_script.attachments.size()))
            return false;
        result = std::shared_ptr<DispatchObject>(newAttachment(m_script.attachments[index - 1]));
        return true;
    });
    message->returns(73, CallKind::Get, std::shared_ptr<DispatchObject>(attachments));
    return message;
}

std::shared_ptr<ScriptedObject> ScriptedMail::newAttachment(const std::pair<std::u16string, std::u16string>& names)
{
    auto attachment = std::make_shared<ScriptedObject>("attachment", log);
    // The two names are scripted separately, so one can fail alone: with {"a.txt", "!"} member 103
    // gives "a.txt" and member 104 fails.
    const std::pair<DispId, std::u16string> members[] = {{103, names.first}, {104, names.second}};
    for (const auto& [id, name] : members) {
        if (name == u"!")
            attachment->fails(id, CallKind::Get, u"unreadable");
        else
            attachment->returns(id, CallKind::Get, name);
    }
    return attachment;
}
