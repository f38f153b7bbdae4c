/*
 * Draws an icon from an SVG file at whatever size is asked for. Painting and both pixmap requests
 * end in render(), which works in device pixels and shares finished pictures through the
 * application-wide pixmap cache. Only the disabled mode looks different; the other modes and the
 * on/off state are drawn alike.
 */
#include "app/SvgIconEngine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

// Grey and faded, as a disabled command's picture.
void makeDisabled(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The colours are stored multiplied by alpha, so they are divided out first; otherwise
            // half-transparent white would count as mid-grey.
            const int grey = qGray(qUnpremultiply(p));
            // Alpha falls to two fifths: an opaque 255 becomes 102.
            line[x] = qPremultiply(qRgba(grey, grey, grey, qAlpha(p) * 2 / 5));
        }
    }
}

}  // namespace

SvgIconEngine::SvgIconEngine(const QString& svgPath)
    : m_svgPath(svgPath)
{
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, render(rect.size(), mode, scale));
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    return render(size, mode, 1.0);
}

QPixmap SvgIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    return render(size, mode, scale);
}

QIconEngine* SvgIconEngine::clone() const
{
    return new SvgIconEngine(m_svgPath);
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("CSvgIconEngine");
}

bool SvgIconEngine::isNull()
{
    return !QFile::exists(m_svgPath);
}

QPixmap SvgIconEngine::render(const QSize& size, QIcon::Mode mode, qreal scale) const
{
    // A 16 by 16 icon at scale 1.5 is drawn as 24 by 24 pixels.
    const QSize pixels = (QSizeF(size) * scale).toSize();
    if (pixels.isEmpty())
        return QPixmap();
    // The key holds pixels, not the scale, so 16 at scale 2 and 32 at scale 1 share an entry. The
    // ratio is therefore set on each copy handed out.
    const QString cacheKey = QStringLiteral("svgicon:%1:%2x%3:%4")
                                 .arg(m_svgPath)
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(mode == QIcon::Disabled ? 1 : 0);
    QPixmap cached;
    if (QPixmapCache::find(cacheKey, &cached)) {
        cached.setDevicePixelRatio(scale);
        return cached;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(m_svgPath);
    // A file that cannot be rendered leaves the picture transparent at the full size, and it is
    // cached like any other.
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (mode == QIcon::Disabled)
        makeDisabled(image);
    QPixmap result = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, result);
    result.setDevicePixelRatio(scale);
    return result;
}
