#pragma once

#include "preview/dispatch/ProgIdRegistry.h"
#include "tests/preview/rendering/ScriptedObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the scripted mail component answers.
struct ScriptedMailScript {
    bool versionFails = false;
    std::u16string version = u"16.0.0.4266";
    std::u16string logonError;  // the logon fails with this text when not empty
    std::u16string htmlBody = u"<p>hello</p>";
    // Each attachment's file name and second name; a name "!" makes that read fail.
    std::vector<std::pair<std::u16string, std::u16string>> attachments;
    // Runs inside each import with the path imported (on the caller's thread).
    std::function<void(const std::u16string& path)> onImport;
};

// A session object graph after the script; the import succeeds when the file exists.
class ScriptedMail {
public:
    explicit ScriptedMail(ScriptedMailScript script = {});

    void registerFactory(ProgIdRegistry& registry);  // under the ProgID the session creates
    std::shared_ptr<ScriptedObject> newSession();

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<Variant> logonArgs;
    bool pstExistedAtLogon = false;
    int sessionsCreated = 0;

private:
    std::shared_ptr<ScriptedObject> newStore();
    std::shared_ptr<ScriptedObject> newMessage();
    std::shared_ptr<ScriptedObject> newAttachment(const std::pair<std::u16string, std::u16string>& names);

    ScriptedMailScript m_script;
};
