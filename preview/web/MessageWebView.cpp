#include "preview/web/MessageWebView.h"

#include "uibase/PlainToolTip.h"
#include "preview/web/PreviewUrlPolicy.h"
#include "preview/web/PreviewWebEngine.h"
#include "preview/web/PreviewWebPage.h"
#include "preview/web/PreviewZoom.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWebEngineSettings>
#include <QWheelEvent>

MessageWebView::MessageWebView(QWidget* parent)
    : QWebEngineView(parent)
    , m_page(new PreviewWebPage(previewWebProfile(), previewPageFolder(), this))
{
    setObjectName(QStringLiteral("pageBrowser"));
    setPage(m_page);
    // The engine would drop a local page's web requests before any filter sees them; the
    // page's request filter must see them to count them for the bar and, on the user's
    // request, let them load. Until then it blocks them all.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(false);
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_loading = true; });
    // The engine may start each page at its own zoom; the view's holds for all.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        m_loading = false;
        if (zoomFactor() != m_zoom)
            setZoomFactor(m_zoom);
    });
}

void MessageWebView::setPreviewZoom(double factor)
{
    const double zoom = validZoom(factor);
    setZoomFactor(zoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit previewZoomChanged(zoom);
}

void MessageWebView::zoomIn()
{
    setPreviewZoom(zoomedIn(m_zoom));
}

void MessageWebView::zoomOut()
{
    setPreviewZoom(zoomedOut(m_zoom));
}

void MessageWebView::resetZoom()
{
    setPreviewZoom(1.0);
}

// The engine's widget takes the key as if typed there, so its focus stays where it was.
void MessageWebView::scrollPage(bool up)
{
    QWidget* engine = focusProxy();
    if (!engine)
        return;
    const Qt::Key key = up ? Qt::Key_PageUp : Qt::Key_PageDown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(engine, &press);
    QCoreApplication::sendEvent(engine, &release);
}

// The position and the size are in the view's pixels, the zoom applied.
bool MessageWebView::isAtPageEnd() const
{
    if (m_loading)
        return false;
    return page()->scrollPosition().y() + height() + 1.0 >= page()->contentsSize().height();
}

// The engine's own widget gets the wheel; Ctrl+wheel zooms by the view's levels instead.
void MessageWebView::childEvent(QChildEvent* event)
{
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool MessageWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            if (steps > 0)
                zoomIn();
            else if (steps < 0)
                zoomOut();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

void MessageWebView::showFile(const QString& path)
{
    // A page the view may not load would leave the previous message on show.
    const QUrl url = QUrl::fromLocalFile(path);
    setUrl(mayLoadInPreview(url, previewPageFolder()) ? url : QUrl(QStringLiteral("about:blank")));
}

void MessageWebView::showOtherRendering(const QString& path)
{
    if (mayLoadInPreview(QUrl::fromLocalFile(path), previewPageFolder()))
        m_page->keepRemoteContentForNextPage();
    showFile(path);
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
