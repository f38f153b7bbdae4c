#include "preview/rendering/PreviewSession.h"

#include "preview/rendering/PageStyle.h"
#include "preview/rendering/PreviewFiles.h"

#include "base/FileWrite.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "base/NativePath.h"

#include <fcntl.h>
#include <unistd.h>

namespace mail = mailsession;

namespace {

constexpr std::size_t kMaxErrorText = 499;

bool isAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The decimal value of the leading digits, read the way atoi reads them.
int leadingNumber(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value < 1000000000LL)
            value = value * 10 + (text[i] - u'0');
    }
    if (value > 2147483647LL)
        value = 2147483647LL;
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

PreviewSession::PreviewSession(ProgIdRegistry& registry) : m_registry(registry) {}

bool PreviewSession::open(const std::u16string& pstPath, std::u16string& errorText)
{
    if (m_session)
        return true;
    if (pstPath.empty())
        return false;
    DispatchError error;
    if (!m_registry.create(mail::kProgId, m_session, error)) {
        m_session.reset();
        if (error.code == DispatchCode::Exception)
            errorText = error.description.substr(0, kMaxErrorText);
        else
            errorText = describeCreateFailure(error);
        return false;
    }
    Variant version;
    if (m_session->get(mail::session::kVersion, version, error))
        m_componentVersion = version.asString();
    ::unlink(pathToNative(pstPath).c_str());
    m_session->put(mail::session::kOptionBeforeLogon, Variant(true), error);
    bool loggedOn = logOn(pstPath, errorText);
    applySessionOptions();
    return loggedOn;
}

bool PreviewSession::logOn(const std::u16string& pstPath, std::u16string& errorText)
{
    const std::int32_t storeFormat = componentMajorVersion() >= 11 ? 2 : 3;
    DispatchError error;
    Variant store;
    if (!m_session->call(mail::session::kLogonStore, {pstPath, storeFormat, u"Temp PST", u"", 0}, store, error)) {
        errorText = error.description;
        return false;
    }
    m_store = store.asObject();
    return true;
}

void PreviewSession::applySessionOptions()
{
    DispatchError error;
    m_session->put(mail::session::kOptionAfterLogon1, Variant(true), error);
    m_session->put(mail::session::kOptionAfterLogon2, Variant(true), error);
    m_session->put(mail::session::kIntOptionAfterLogon, Variant(std::int32_t{0}), error);
}

int PreviewSession::componentMajorVersion() const
{
    std::size_t dot = m_componentVersion.find(u'.');
    if (dot == std::u16string::npos || dot == 0)
        return 0;
    return leadingNumber(std::u16string_view(m_componentVersion).substr(0, dot));
}

std::u16string PreviewSession::describeCreateFailure(const DispatchError& error) const
{
    std::u16string text;
    for (char16_t c : std::u16string_view(error.description).substr(0, kMaxErrorText)) {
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

std::shared_ptr<DispatchObject> PreviewSession::getObject(DispatchObject* owner, DispId id,
                                                           const std::vector<Variant>& args)
{
    if (!owner)
        return nullptr;
    DispatchError error;
    Variant value;
    if (!owner->get(id, value, error, args))
        return nullptr;
    return value.asObject();
}

bool PreviewSession::ensureItemCollection()
{
    if (!m_session)
        return false;
    if (m_items)
        return true;
    if (!m_store) {
        std::shared_ptr<DispatchObject> stores = getObject(m_session.get(), mail::session::kStores);
        m_store = getObject(stores.get(), mail::stores::kDefaultStore);
    }
    if (m_store) {
        DispatchError error;
        Variant folder;
        if (m_store->call(mail::store::kDefaultFolder, {mail::store::kMessagesFolder}, folder, error))
            m_items = getObject(folder.asObject().get(), mail::folder::kItems);
    }
    return m_items != nullptr;
}

bool PreviewSession::render(const std::u16string& messagePath, const std::u16string& pagePath,
                            std::vector<std::u16string>& attachmentNames, LookPage* lookPage)
{
    if (!m_session || !ensureItemCollection())
        return false;
    DispatchError error;
    Variant value;
    if (!m_items->call(mail::items::kAdd, {u"IPM.NOTE"}, value, error) || !value.asObject())
        return false;
    std::shared_ptr<DispatchObject> message = value.asObject();
    const bool imported = message->call(mail::message::kImport, {messagePath, mail::message::kMimeFormat}, value, error);
    // A message without a body gets an empty page, not a missing one.
    if (message->get(mail::message::kHtmlBody, value, error)) {
        const std::u16string body = value.asString();  // a copy of up to 16 MB: once
        writePage(pagePath, body);
        if (lookPage)
            writeLookPage(*lookPage, body);
    }
    collectAttachmentNames(*message, attachmentNames);
    return imported;
}

void PreviewSession::collectAttachmentNames(DispatchObject& message, std::vector<std::u16string>& attachmentNames)
{
    std::shared_ptr<DispatchObject> attachments = getObject(&message, mail::message::kAttachments);
    if (!attachments)
        return;
    DispatchError error;
    Variant value;
    const std::int32_t count = attachments->get(mail::attachments::kCount, value, error) ? value.asInt() : 0;
    for (std::int32_t index = 1; index <= count; ++index) {
        std::shared_ptr<DispatchObject> attachment = getObject(attachments.get(), mail::attachments::kItem, {index});
        if (attachment)
            attachmentNames.push_back(getAttachmentDisplayName(*attachment));
    }
}

std::u16string PreviewSession::getAttachmentDisplayName(DispatchObject& attachment)
{
    DispatchError error;
    Variant value;
    if (attachment.get(mail::attachment::kFileName, value, error) && !value.asString().empty())
        return value.asString();
    if (!attachment.get(mail::attachment::kSecondName, value, error))
        return {};
    std::u16string name = value.asString();
    std::size_t lastBackslash = name.rfind(u'\\');
    if (!name.empty() && lastBackslash != std::u16string::npos && lastBackslash > 0)
        name.erase(0, lastBackslash + 1);
    return name;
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
    m_items.reset();
    m_store.reset();
    if (m_session) {
        DispatchError error;
        Variant loggedOn;
        if (m_session->get(mail::session::kLoggedOn, loggedOn, error) && loggedOn.asBool())
            m_session->call(mail::session::kLogoff, {}, loggedOn, error);
    }
    m_session.reset();
}
