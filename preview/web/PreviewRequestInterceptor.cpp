#include "PreviewRequestInterceptor.h"

#include "PreviewUrlPolicy.h"

PreviewRequestInterceptor::PreviewRequestInterceptor(QString previewFolder, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_previewFolder(std::move(previewFolder))
{
}

void PreviewRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!MayLoadInPreview(info.requestUrl(), m_previewFolder))
        info.block(true);
}
