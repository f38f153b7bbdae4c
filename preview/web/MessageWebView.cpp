#include "preview/web/MessageWebView.h"

#include "uibase/PlainToolTip.h"
#include "preview/web/PreviewUrlPolicy.h"
#include "preview/web/PreviewWebEngine.h"
#include "preview/web/PreviewWebPage.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QToolTip>

MessageWebView::MessageWebView(QWidget* parent)
    : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("pageBrowser"));
    setPage(new PreviewWebPage(previewWebProfile(), previewPageFolder(), this));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(false);
}

void MessageWebView::showFile(const QString& path)
{
    // A page the view may not load would leave the previous message on show.
    const QUrl url = QUrl::fromLocalFile(path);
    setUrl(mayLoadInPreview(url, previewPageFolder()) ? url : QUrl(QStringLiteral("about:blank")));
}

// The engine makes the title text of what the pointer rests on the view's
// tooltip: text of the message, shown as written.
bool MessageWebView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || toolTip().isEmpty())
        return QWebEngineView::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(toolTip()), this, QRect(),
                       toolTipDuration());
    return true;
}

void MessageWebView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
