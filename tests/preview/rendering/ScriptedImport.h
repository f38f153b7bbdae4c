#pragma once

#include "preview/rendering/PreviewSession.h"

#include <functional>
#include <string>
#include <vector>

// What a scripted mail component gives for every message file it imports.
struct ScriptedImport {
    std::u16string htmlBody = u"<p>hello</p>";
    std::vector<std::u16string> attachmentNames;
    // Runs inside each import with the path imported (on the caller's thread).
    std::function<void(const std::string& path)> onImport;
};

// An importer after the script: the import succeeds when the file exists, and gives the
// script's body and names either way.
PreviewSession::Importer scriptedImporter(ScriptedImport script);
