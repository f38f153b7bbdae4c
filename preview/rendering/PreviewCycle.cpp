#include "preview/rendering/PreviewCycle.h"

#include "preview/dispatch/CallCancellation.h"
#include "base/NativePath.h"
#include "preview/mailcomponent/TnefReadCache.h"
#include "preview/rendering/MessageRenderer.h"
#include "preview/rendering/OpenedMessage.h"
#include "preview/rendering/PreviewFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

// A page of nothing but its byte-order mark (two bytes), or none at all.
bool isEmptyPage(const std::u16string& pagePath)
{
    struct stat info {};
    return ::stat(pathToNative(pagePath).c_str(), &info) != 0 || info.st_size <= 2;
}

}  // namespace

PreviewPage previewMessageFile(MessageRenderer& renderer, const std::u16string& messageFile,
                               const std::atomic<bool>* cancel, const std::optional<PageLook>& look)
{
    PreviewPage page;
    const TempFolderState temp = inspectTempFolder();
    if (!temp.usable()) {
        page.notice = temp.problem + u" " + temp.remedy;
        return page;
    }
    page.copyPath = preparePreviewFolder() + u"/" + newGuidString() + u".eml";
    if (!copyFileNoOverwrite(messageFile, page.copyPath, &page.notice, cancel) || cancelled(cancel))
        return page;
    page.pagePath = page.copyPath + u".html";
    std::optional<LookPage> lookPage;
    if (look)
        lookPage = LookPage{*look, page.copyPath + u".look.html"};
    {
        const CallCancellation abandon(cancel);
        const TnefReadCache tnefReads;  // the body and the attachment list read a winmail.dat once
        page.rendered =
            renderer.render(page.copyPath, page.pagePath, page.attachmentNames, lookPage ? &*lookPage : nullptr);
        auto message = std::make_shared<OpenedMessage>();
        if (page.rendered && message->load(pathToNative(page.copyPath), pathToNative(temp.path), pathToNative(messageFile))) {
            // The names the attachment list shows (a part without a name as "attachment-N.ext"),
            // so the header and the print page name the same files.
            page.attachmentNames.clear();
            for (const AttachmentEntry& entry : message->attachments())
                page.attachmentNames.push_back(pathFromNative(entry.name));
            page.message = std::move(message);
        }
    }
    if (cancelled(cancel))
        return page;
    if (page.rendered) {
        ::unlink(pathToNative(page.copyPath).c_str());
        page.emptyBody = isEmptyPage(page.pagePath);
        if (lookPage && lookPage->written) {
            page.lookPagePath = lookPage->path;
            page.darkRendering = lookPage->darkRendering;
        }
    } else if (pathExists(page.copyPath)) {
        moveFileNoOverwrite(page.copyPath, page.pagePath);
    } else {
        page.pagePath = page.copyPath;
    }
    return page;
}
