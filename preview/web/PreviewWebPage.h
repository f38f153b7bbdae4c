#pragma once

#include <QString>
#include <QWebEnginePage>

class PreviewRequestInterceptor;
class QWebEngineNewWindowRequest;

// A message page: it may load only files of the preview folder; a clicked web
// or mail link goes to the system's browser or mail program, nothing else navigates.
// The web resources it asks for are blocked and counted; on the user's request they
// load for the message on show, until the page goes to another one.
class PreviewWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    PreviewWebPage(QWebEngineProfile* profile, QString previewFolder, QObject* parent = nullptr);

    // The web resources blocked since the message on show started to load.
    int blockedRemoteCount() const { return m_blockedRemoteCount; }
    // Loads the message on show again with its web resources; the next message is blocked again.
    void loadRemoteContent();
    bool isRemoteContentLoaded() const;
    // The next page loaded is the message on show in another rendering (its light or its dark
    // form, or the page made anew in another look): web resources loaded for the message stay
    // loaded for it. False takes that back (another message comes next).
    void keepRemoteContentForNextPage(bool keep = true);

signals:
    void blockedRemoteCountChanged(int count);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    bool isSameDocument(const QUrl& url) const;
    static void openLink(const QUrl& url);
    void startMessage(NavigationType type);
    void countBlockedRemote();

    const QString m_previewFolder;
    PreviewRequestInterceptor* m_requestFilter;
    int m_blockedRemoteCount = 0;
    bool m_keepRemoteContent = false;
};
