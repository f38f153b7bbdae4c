#include "preview/web/PreviewWebEngine.h"

#include "preview/rendering/PreviewFiles.h"
#include "preview/web/PreviewRequestInterceptor.h"

#include <QCoreApplication>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

void applyPreviewSettings(QWebEngineSettings* settings)
{
    using S = QWebEngineSettings;
    for (S::WebAttribute off :
         {S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::PluginsEnabled,
          S::LocalStorageEnabled, S::LocalContentCanAccessRemoteUrls,
          S::AutoLoadIconsForPage, S::FullScreenSupportEnabled, S::ScreenCaptureEnabled, S::DnsPrefetchEnabled,
          S::PdfViewerEnabled, S::NavigateOnDropEnabled, S::SpatialNavigationEnabled, S::HyperlinkAuditingEnabled,
          S::AllowRunningInsecureContent, S::AllowGeolocationOnInsecureOrigins, S::WebGLEnabled,
          S::Accelerated2dCanvasEnabled, S::PlaybackRequiresUserGesture})
        settings->setAttribute(off, off == S::PlaybackRequiresUserGesture);
    // The page's own pictures are files beside it; which files load is the request filter's choice.
    settings->setAttribute(S::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(S::AutoLoadImages, true);
    settings->setAttribute(S::ErrorPageEnabled, true);
    settings->setAttribute(S::WebRTCPublicInterfacesOnly, true);
}

}  // namespace

QWebEngineProfile* previewWebProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* created = new QWebEngineProfile(QCoreApplication::instance());  // no storage name: off the record
        created->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        created->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        created->setSpellCheckEnabled(false);
        applyPreviewSettings(created->settings());
        // Web resources pass on to each page's own filter, which knows the user's choice for its message.
        created->setUrlRequestInterceptor(new PreviewRequestInterceptor(previewPageFolder(), true, created));
        // Remote content the user let load sets no cookie that a later load would send back.
        created->cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest&) { return false; });
        return created;
    }();
    return profile;
}

const QString& previewPageFolder()
{
    static const QString folder = QString::fromStdU16String(previewFolderPath());
    return folder;
}
