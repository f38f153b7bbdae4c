#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

// Blocks every request of the message page that is not a file of the preview
// folder or inline data: remote images, style sheets, frames and forms never
// leave the machine, so a message cannot tell its sender it was read.
class PreviewRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    PreviewRequestInterceptor(QString previewFolder, QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const QString m_previewFolder;
};
