#include "WebBrowser2.h"

#include "PreviewFiles.h"
#include "PreviewWebEngine.h"
#include "PreviewWebPage.h"

#include <QContextMenuEvent>

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("pageBrowser"));
    const QString folder = QString::fromStdU16String(PreviewFolderPath());
    setPage(new PreviewWebPage(PreviewWebProfile(), folder, this));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(false);
}

void CWebBrowser2::Navigate2(const QString& path)
{
    setUrl(QUrl::fromLocalFile(path));
}

void CWebBrowser2::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
