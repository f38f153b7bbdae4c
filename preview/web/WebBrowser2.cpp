#include "WebBrowser2.h"

#include "PreviewUrlPolicy.h"
#include "PreviewWebEngine.h"
#include "PreviewWebPage.h"

#include <QContextMenuEvent>

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("pageBrowser"));
    setPage(new PreviewWebPage(PreviewWebProfile(), PreviewPageFolder(), this));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(false);
}

void CWebBrowser2::Navigate2(const QString& path)
{
    // A page the view may not load would leave the previous message on show.
    const QUrl url = QUrl::fromLocalFile(path);
    setUrl(MayLoadInPreview(url, PreviewPageFolder()) ? url : QUrl(QStringLiteral("about:blank")));
}

void CWebBrowser2::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
