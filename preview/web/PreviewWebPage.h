#pragma once

#include <QString>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

// A message page: it may load only files of the preview folder; a clicked web
// or mail link goes to the system's browser or mail program, nothing else navigates.
class PreviewWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    PreviewWebPage(QWebEngineProfile* profile, QString previewFolder, QObject* parent = nullptr);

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

    const QString m_previewFolder;
};
