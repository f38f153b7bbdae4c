/*
 * Turns a ScriptedImport into an importer that runs the hook first, then fills the message and
 * checks that the path exists.
 */
#include "tests/preview/rendering/ScriptedImport.h"

#include <sys/stat.h>

PreviewSession::Importer scriptedImporter(ScriptedImport script)
{
    return [script = std::move(script)](const std::string& path, ImportedMessage& message) {
        if (script.onImport)
            script.onImport(path);
        message.bodyHtml = script.htmlBody;
        message.attachmentNames = script.attachmentNames;
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0;
    };
}
