#include "preview/web/PreviewRequestInterceptor.h"

#include "preview/web/PreviewUrlPolicy.h"

PreviewRequestInterceptor::PreviewRequestInterceptor(QString previewFolder, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_previewFolder(std::move(previewFolder))
{
}

void PreviewRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!mayLoadInPreview(info.requestUrl(), m_previewFolder))
        info.block(true);
}
