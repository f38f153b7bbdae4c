/*
 * Takes the HTML body out of one message by way of a private copy: check the temporary folder,
 * make a fresh folder in it, copy, load, and delete that folder whether the copy and the load
 * worked or not.
 */
#include "preview/rendering/BodyPage.h"

#include "base/NativePath.h"
#include "base/Text.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/rendering/AttachmentFiles.h"
#include "preview/rendering/PreviewFiles.h"

#include <cerrno>

#include <sys/stat.h>

BodyPage readBodyPage(const std::string& messagePath)
{
    BodyPage page;
    const TempFolderState temp = inspectTempFolder();
    if (!temp.usable()) {
        page.reason = text::toUtf8(temp.problem + u" " + temp.remedy);
        return page;
    }
    const std::u16string folder = temp.path + u"/Show-" + newGuidString();
    // mkdir fails on a name already taken, so the tree deleteFolderTree removes at the end is one
    // this call made.
    if (::mkdir(pathToNative(folder).c_str(), 0700) != 0) {
        page.reason = describeFileError(errno);
        return page;
    }
    const std::u16string copy = folder + u"/message.eml";
    std::u16string reason;
    if (!copyFileNoOverwrite(pathFromNative(messagePath), copy, &reason)) {
        page.reason = text::toUtf8(reason);
    } else {
        MessageContent content;
        page.read = content.load(pathToNative(copy));
        if (page.read)
            page.html = content.bodyHtml();
        else
            page.reason = "not a message that can be read";
    }
    deleteFolderTree(folder);
    return page;
}
