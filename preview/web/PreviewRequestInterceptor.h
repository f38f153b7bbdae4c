#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

// Filters the requests of message pages by previewRequestVerdict: remote images,
// style sheets, frames and forms never leave the machine unless the user asked for
// the remote content of the message on show, so a message cannot tell its sender it
// was read. The profile's filter lets web resources pass on to the filter of each
// page (every page of the profile has one), which blocks and counts them or, once
// the user chose to, loads them.
class PreviewRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    PreviewRequestInterceptor(QString previewFolder, bool remoteAllowed, QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    void setRemoteAllowed(bool allowed) { m_remoteAllowed = allowed; }
    bool isRemoteAllowed() const { return m_remoteAllowed; }

signals:
    void remoteRequestBlocked();

private:
    const QString m_previewFolder;
    std::atomic<bool> m_remoteAllowed;  // set by the window, read where the engine asks
};
