#include "PreviewCycle.h"

#include "CallCancellation.h"
#include "NativePath.h"
#include "OutlookSession.h"
#include "PreviewFiles.h"

#include <unistd.h>

namespace {

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

}  // namespace

PreviewPage PreviewMessageFile(COutlookSession& session, const std::u16string& messageFile,
                               const std::atomic<bool>* cancel)
{
    PreviewPage page;
    const TempFolderState temp = InspectTempFolder();
    if (!temp.Usable()) {
        page.notice = temp.problem + u" " + temp.remedy;
        return page;
    }
    page.copyPath = PreparePreviewFolder() + u"/" + NewGuidString() + u".eml";
    if (!CopyFileNoOverwrite(messageFile, page.copyPath, &page.notice, cancel) || Cancelled(cancel))
        return page;
    page.pagePath = page.copyPath + u".html";
    {
        const CallCancellation abandon(cancel);
        page.rendered = session.RenderToHtml(page.copyPath, page.pagePath, page.attachmentNames);
    }
    if (Cancelled(cancel))
        return page;
    if (page.rendered) {
        ::unlink(PathToNative(page.copyPath).c_str());
    } else if (PathExists(page.copyPath)) {
        MoveFileNoOverwrite(page.copyPath, page.pagePath);
    } else {
        page.pagePath = page.copyPath;
    }
    return page;
}
