/*
 * Carries out the verdict of previewRequestVerdict on each request the engine reports: a loadable
 * one passes untouched, the others are blocked, and a blocked web resource is also signalled so
 * that the page can count it.
 */
#include "preview/web/PreviewRequestInterceptor.h"

#include "preview/web/PreviewUrlPolicy.h"

PreviewRequestInterceptor::PreviewRequestInterceptor(QString previewFolder, bool remoteAllowed, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_previewFolder(std::move(previewFolder))
    , m_remoteAllowed(remoteAllowed)
{
}

void PreviewRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    switch (previewRequestVerdict(info.requestUrl(), m_previewFolder, m_remoteAllowed)) {
    case RequestVerdict::Load:
        return;
    case RequestVerdict::BlockRemote:
        info.block(true);
        emit remoteRequestBlocked();
        return;
    case RequestVerdict::Block:
        info.block(true);
        return;
    }
}
