#include "PreviewWebPage.h"

#include "PreviewUrlPolicy.h"
#include "ShellOpener.h"

#include <QWebEngineNewWindowRequest>

PreviewWebPage::PreviewWebPage(QWebEngineProfile* profile, QString previewFolder, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_previewFolder(std::move(previewFolder))
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &PreviewWebPage::OnNewWindowRequested);
}

bool PreviewWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        if (isMainFrame && IsSameDocument(url))
            return true;  // an anchor within the message
        OpenLink(url);
        return false;
    }
    if (type == NavigationTypeFormSubmitted)
        return false;
    return MayLoadInPreview(url, m_previewFolder);
}

// A link with a target opens no second view: it is handled like any clicked link.
void PreviewWebPage::OnNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    if (request.isUserInitiated())
        OpenLink(request.requestedUrl());
}

bool PreviewWebPage::IsSameDocument(const QUrl& url) const
{
    return url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment);
}

void PreviewWebPage::OpenLink(const QUrl& url)
{
    if (OpensInSystemBrowser(url))
        ShellOpener().OpenUrl(LinkForSystem(url).toString(QUrl::FullyEncoded));
}

QStringList PreviewWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

void PreviewWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // Messages of the page (a blocked load, say) are no concern of the user's terminal.
}
