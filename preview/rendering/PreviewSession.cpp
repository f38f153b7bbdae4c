#include "preview/rendering/PreviewSession.h"

#include "base/FileWrite.h"
#include "base/NativePath.h"
#include "preview/rendering/PageStyle.h"
#include "preview/rendering/PreviewFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxErrorText = 499;
constexpr char kStoreFileText[] = "Talvex ZOZ Adizuv message store\n";
// The text a missing component gives, as the system words it.
constexpr char16_t kNotRegistered[] = u"Class not registered";

}  // namespace

PreviewSession::PreviewSession(Importer importer) : m_importer(std::move(importer)) {}

void PreviewSession::setImporter(Importer importer)
{
    m_importer = std::move(importer);
}

bool PreviewSession::open(const std::u16string& storePath, std::u16string& errorText)
{
    if (m_open)
        return true;
    if (storePath.empty())
        return false;
    if (!m_importer) {
        errorText = describeCreateFailure(kNotRegistered);
        return false;
    }
    m_open = true;
    // Every start begins with a new store file.
    ::unlink(pathToNative(storePath).c_str());
    m_loggedOn = createStoreFile(storePath);
    if (!m_loggedOn)
        errorText = u"Cannot create the store file " + storePath;
    return m_loggedOn;
}

// The file only marks the store: the messages the session imports are read where they lie.
// A regular file already there (one that could not be deleted) is kept as it is.
bool PreviewSession::createStoreFile(const std::u16string& storePath)
{
    const std::string path = pathToNative(storePath);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return true;
    return writeNewFile(path, kStoreFileText, nullptr, 0666);
}

std::u16string PreviewSession::describeCreateFailure(std::u16string_view systemText) const
{
    std::u16string text;
    for (char16_t c : systemText.substr(0, kMaxErrorText)) {
        if (c != u'\n' && c != u'\r')
            text += c;
    }
    while (!text.empty() && text.back() == u'.')
        text.pop_back();
    text += u".\n\r\n\rSeems like Outlook is not installed in your system before installing Talvex Software.";
    text += u"\n\rPlease install any version of Outlook 32 or 64 bit.";
    text += u"\n\r\n\rIn case if outlook is installed after Talvex Software installation, please reinstall Talvex "
            u"Software.";
    text += u"\n\rIn case if you still face any problem, please contact ";
    text += m_supportAddress;
    text += u".";
    return text;
}

bool PreviewSession::render(const std::u16string& messagePath, const std::u16string& pagePath,
                            std::vector<std::u16string>& attachmentNames, LookPage* lookPage)
{
    if (!m_open || !m_loggedOn)
        return false;
    ImportedMessage message;
    const bool imported = m_importer(pathToNative(messagePath), message);
    // A message without a body gets an empty page, not a missing one.
    writePage(pagePath, message.bodyHtml);
    if (lookPage)
        writeLookPage(*lookPage, message.bodyHtml);
    for (std::u16string& name : message.attachmentNames)
        attachmentNames.push_back(std::move(name));
    return imported;
}

// The page holds the body as UTF-16LE code units after a byte-order mark, so the
// browser knows the encoding; nothing else is changed.
bool PreviewSession::writePage(const std::u16string& pagePath, const std::u16string& html)
{
    int handle = ::open(pathToNative(pagePath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (handle < 0)
        return false;
    const bool written = writeAll(handle, pageFileBytes(html));
    return ::close(handle) == 0 && written;
}

// A plain-text body (our own markup) takes the look's colours in every look; an HTML body is
// darkened in a dark look only, and shows as written in a light one.
void PreviewSession::writeLookPage(LookPage& lookPage, const std::u16string& html)
{
    const bool plainText = isPlainTextPage(html);
    if (html.empty() || (!plainText && !lookPage.look.dark))
        return;
    lookPage.written = writePage(lookPage.path, withStyleSheet(html, lookStyleSheet(lookPage.look)));
    lookPage.darkRendering = lookPage.written && !plainText;
}

void PreviewSession::close()
{
    m_open = false;
    m_loggedOn = false;
}
