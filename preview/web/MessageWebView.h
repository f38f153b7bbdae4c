#pragma once

#include <QWebEngineView>

class PreviewWebPage;

// The HTML view of the message page, on the preview profile, without a context menu.
// Its zoom (Ctrl+wheel or the commands below) holds for every page it shows.
class MessageWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit MessageWebView(QWidget* parent = nullptr);

    // Shows the file at `path`; a missing file gives the view's own error page,
    // a file outside the preview folder an empty page.
    void showFile(const QString& path);
    // Shows the message on show in another rendering from `path` (its light or dark form),
    // keeping the web resources loaded for it.
    void showOtherRendering(const QString& path);
    PreviewWebPage* previewPage() const { return m_page; }

    double previewZoom() const { return m_zoom; }
    void setPreviewZoom(double factor);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // A page down (up) as the engine scrolls for the keys, which needs no script on the page.
    void scrollPage(bool up);
    // Whether the page shows its end: a loaded page with nothing left below the visible part.
    bool isAtPageEnd() const;

signals:
    void previewZoomChanged(double factor);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewWebPage* m_page;
    double m_zoom = 1.0;
    bool m_loading = false;
};
