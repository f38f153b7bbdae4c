#include "WebBrowser2.h"

#include "PlainToolTip.h"
#include "PreviewUrlPolicy.h"
#include "PreviewWebEngine.h"
#include "PreviewWebPage.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QToolTip>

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

// The engine makes the title text of what the pointer rests on the view's
// tooltip: text of the message, shown as written.
bool CWebBrowser2::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || toolTip().isEmpty())
        return QWebEngineView::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), PlainToolTip(toolTip()), this, QRect(),
                       toolTipDuration());
    return true;
}

void CWebBrowser2::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
