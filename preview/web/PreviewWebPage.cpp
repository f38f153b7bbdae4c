#include "preview/web/PreviewWebPage.h"

#include "preview/web/PreviewRequestInterceptor.h"
#include "preview/web/PreviewUrlPolicy.h"
#include "uibase/ShellOpener.h"

#include <QWebEngineNewWindowRequest>

#include <utility>

PreviewWebPage::PreviewWebPage(QWebEngineProfile* profile, QString previewFolder, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_previewFolder(std::move(previewFolder))
    , m_requestFilter(new PreviewRequestInterceptor(m_previewFolder, false, this))
{
    setUrlRequestInterceptor(m_requestFilter);
    connect(m_requestFilter, &PreviewRequestInterceptor::remoteRequestBlocked, this,
            &PreviewWebPage::countBlockedRemote);
    connect(this, &QWebEnginePage::newWindowRequested, this, &PreviewWebPage::onNewWindowRequested);
}

void PreviewWebPage::loadRemoteContent()
{
    m_requestFilter->setRemoteAllowed(true);
    triggerAction(QWebEnginePage::Reload);
}

bool PreviewWebPage::isRemoteContentLoaded() const
{
    return m_requestFilter->isRemoteAllowed();
}

void PreviewWebPage::keepRemoteContentForNextPage(bool keep)
{
    m_keepRemoteContent = keep && isRemoteContentLoaded();
}

// A new page starts with no count, and blocked again unless it is the message on show loaded anew.
void PreviewWebPage::startMessage(NavigationType type)
{
    if (type != NavigationTypeReload && !std::exchange(m_keepRemoteContent, false))
        m_requestFilter->setRemoteAllowed(false);
    m_blockedRemoteCount = 0;
    emit blockedRemoteCountChanged(0);
}

void PreviewWebPage::countBlockedRemote()
{
    emit blockedRemoteCountChanged(++m_blockedRemoteCount);
}

bool PreviewWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        if (isMainFrame && isSameDocument(url))
            return true;  // an anchor within the message
        openLink(url);
        return false;
    }
    // Frames are off: a frame's document (a file beside the page, a data: address) is never loaded.
    if (!isMainFrame || type == NavigationTypeFormSubmitted || !mayLoadInPreview(url, m_previewFolder))
        return false;
    if (isMainFrame)
        startMessage(type);
    return true;
}

// A link with a target opens no second view: it is handled like any clicked link.
void PreviewWebPage::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    if (request.isUserInitiated())
        openLink(request.requestedUrl());
}

bool PreviewWebPage::isSameDocument(const QUrl& url) const
{
    return url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment);
}

void PreviewWebPage::openLink(const QUrl& url)
{
    if (opensInSystemBrowser(url))
        shellOpener().openUrl(linkForSystem(url).toString(QUrl::FullyEncoded));
}

QStringList PreviewWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

void PreviewWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // Messages of the page (a blocked load, say) are no concern of the user's terminal.
}
