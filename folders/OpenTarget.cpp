/*
 * Turns a path argument into a folder the list can take. absoluteOpenPath tidies the path,
 * classifyOpenTarget looks it up on disk and names the folder to add, and addFolderOnce appends a
 * folder under a name not yet taken.
 */
#include "folders/OpenTarget.h"

#include "base/NativePath.h"
#include "folders/FolderHierarchy.h"
#include "folders/FolderScanner.h"
#include "folders/MessageFiles.h"
#include "folders/UsedNames.h"

#include <filesystem>
#include <system_error>

std::u16string absoluteOpenPath(std::string_view nativeArgument)
{
    std::filesystem::path path{std::string(nativeArgument)};
    if (path.is_relative()) {
        std::error_code error;
        path = std::filesystem::current_path(error) / path;
    }
    std::string normal = path.lexically_normal().native();
    // Normalising keeps a trailing slash: "/mail/in/" is cut to "/mail/in", while the size check
    // leaves "/" whole.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return pathFromNative(normal);
}

OpenTarget classifyOpenTarget(const std::u16string& absolutePath)
{
    OpenTarget target{absolutePath, OpenTargetKind::Missing, {}};
    std::error_code error;
    // This overload reports a missing path through `error` instead of throwing, so the kind stays
    // Missing.
    const std::filesystem::file_status status = std::filesystem::status(pathToNative(absolutePath), error);
    if (std::filesystem::is_directory(status)) {
        target.folder = absolutePath;
        target.kind = FolderScanner().folderHasMessageFile(absolutePath) ? OpenTargetKind::Folder
                                                                         : OpenTargetKind::NoMessageFiles;
    } else if (std::filesystem::is_regular_file(status) && isMessageFile(absolutePath)) {
        // An empty folder part is replaced by the root.
        const std::u16string_view folder = folderOf(absolutePath);
        target.folder = folder.empty() ? u"/" : std::u16string(folder);
        target.kind = OpenTargetKind::MessageFile;
    } else if (std::filesystem::exists(status)) {
        target.kind = OpenTargetKind::NotMessage;
    }
    return target;
}

bool addFolderOnce(FolderRecordList& folders, const std::u16string& folder, std::u16string_view hierarchy)
{
    UsedNames used;
    for (const auto& record : folders) {
        if (record->folderPath == folder)
            return false;
        used.append(record->hierarchy);
    }
    // Reached only after the whole list was walked, so `used` holds every record's hierarchy.
    const std::u16string wanted = hierarchy.empty() ? makeDefaultHierarchy(folder, used) : std::u16string(hierarchy);
    folders.append(folder, makeUniqueName(wanted, used));
    return true;
}
