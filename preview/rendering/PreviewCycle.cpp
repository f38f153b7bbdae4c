/*
 * Takes a selected message from its own file to a page on disk. The file is copied into the
 * emptied preview folder, and from there on the header fields, the rendering and the attachments
 * are read by way of that copy. Each step fills part of one PreviewPage, which is returned early
 * with a notice when a folder or the copy fails, or as far as it got when the cancel flag is set.
 */
#include "preview/rendering/PreviewCycle.h"

#include "base/NativePath.h"
#include "base/RegularFileInput.h"
#include "mailread/HeaderFields.h"
#include "preview/mailcomponent/CallCancellation.h"
#include "preview/rendering/MessageRenderer.h"
#include "preview/rendering/OpenedMessage.h"
#include "preview/rendering/PreviewFiles.h"

#include <algorithm>
#include <cstdint>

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
    // A page that cannot be found counts as empty too, which covers a message without a body, for
    // which the renderer writes no file.
    struct stat info {};
    return ::stat(pathToNative(pagePath).c_str(), &info) != 0 || info.st_size <= 2;
}

// The header's fields of the private copy: read from its first MiB, as the list's reader
// reads its first block.
void readHeaderOf(const std::u16string& copyPath, PreviewPage& page)
{
    constexpr std::size_t kHeaderBytes = std::size_t{1} << 20;
    RegularFileInput input;
    if (!input.open(copyPath, nullptr))
        return;
    std::string bytes(static_cast<std::size_t>(std::min<std::int64_t>(input.size(), kHeaderBytes)), '\0');
    std::size_t used = 0;
    // A read may give fewer bytes than asked for, so it is repeated until the block is full; an
    // end or an error keeps what came so far.
    while (used < bytes.size()) {
        const long got = input.read(bytes.data() + used, bytes.size() - used);
        if (got <= 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    const std::vector<HeaderField> fields = readHeaderFields(bytes, AnsiCodePage::chosenFor(bytes));
    const ReplyHeaders reply = replyHeaders(fields);
    page.cc = reply.cc;
    page.replyTo = reply.replyTo;
    for (const HeaderField& field : fields) {
        if (!page.allHeaders.empty())
            page.allHeaders += u'\n';
        // A field without a name goes in as its bare value; Subject and Hello become "Subject:
        // Hello".
        page.allHeaders += field.name.empty() ? field.value : field.name + u": " + field.value;
    }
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
    const std::u16string folder = preparePreviewFolder();
    if (folder.empty()) {
        page.notice = u"The preview folder cannot be made in " + temp.path + u".";
        return page;
    }
    page.copyPath = folder + u"/" + newGuidString() + u".eml";
    if (!copyFileNoOverwrite(messageFile, page.copyPath, &page.notice, cancel) || cancelled(cancel))
        return page;
    readHeaderOf(page.copyPath, page);
    page.pagePath = page.copyPath + u".html";
    std::optional<LookPage> lookPage;
    if (look)
        lookPage = LookPage{*look, page.copyPath + u".look.html"};
    {
        // The enclosing block ends this object's life before the files are sorted out below, so it
        // spans the render and the load only.
        const CallCancellation abandon(cancel);
        page.rendered =
            renderer.render(page.copyPath, page.pagePath, page.attachmentNames, lookPage ? &*lookPage : nullptr);
        auto message = std::make_shared<OpenedMessage>();
        // When only this load fails, the page is still shown, with the renderer's attachment names
        // and no message.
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
        // The move never overwrites, so if the failed render had written a page, that page stays
        // and is the one pagePath names.
        moveFileNoOverwrite(page.copyPath, page.pagePath);
    } else {
        page.pagePath = page.copyPath;
    }
    return page;
}
