#include "PreviewCycle.h"

#include "NativePath.h"
#include "OutlookSession.h"
#include "PreviewFiles.h"

#include <unistd.h>

PreviewPage PreviewMessageFile(COutlookSession& session, const std::u16string& messageFile)
{
    PreviewPage page;
    std::u16string folder = PreparePreviewFolder();
    page.copyPath = folder + u"/" + NewGuidString() + u".eml";
    if (folder.empty()) {
        page.pagePath = page.copyPath;
        return page;
    }
    CopyFileNoOverwrite(messageFile, page.copyPath);
    page.pagePath = page.copyPath + u".html";
    page.rendered = session.RenderToHtml(page.copyPath, page.pagePath, page.attachmentNames);
    if (page.rendered) {
        ::unlink(PathToNative(page.copyPath).c_str());
    } else if (PathExists(page.copyPath)) {
        MoveFileNoOverwrite(page.copyPath, page.pagePath);
    } else {
        page.pagePath = page.copyPath;
    }
    return page;
}
