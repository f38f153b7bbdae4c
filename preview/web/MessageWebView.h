#pragma once

#include <QWebEngineView>

// The HTML view of the message page, on the preview profile, without a context menu.
class MessageWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit MessageWebView(QWidget* parent = nullptr);

    // Shows the file at `path`; a missing file gives the view's own error page,
    // a file outside the preview folder an empty page.
    void showFile(const QString& path);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

};
