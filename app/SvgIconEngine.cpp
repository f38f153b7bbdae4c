#include "SvgIconEngine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

// Grey and faded, as a disabled command's picture.
void MakeDisabled(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = qGray(qUnpremultiply(p));
            line[x] = qPremultiply(qRgba(grey, grey, grey, qAlpha(p) * 2 / 5));
        }
    }
}

}  // namespace

CSvgIconEngine::CSvgIconEngine(const QString& svgPath)
    : m_svgPath(svgPath)
{
}

void CSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, Render(rect.size(), mode, scale));
}

QPixmap CSvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    return Render(size, mode, 1.0);
}

QPixmap CSvgIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    return Render(size, mode, scale);
}

QIconEngine* CSvgIconEngine::clone() const
{
    return new CSvgIconEngine(m_svgPath);
}

QString CSvgIconEngine::key() const
{
    return QStringLiteral("CSvgIconEngine");
}

bool CSvgIconEngine::isNull()
{
    return !QFile::exists(m_svgPath);
}

QPixmap CSvgIconEngine::Render(const QSize& size, QIcon::Mode mode, qreal scale) const
{
    const QSize pixels = (QSizeF(size) * scale).toSize();
    if (pixels.isEmpty())
        return QPixmap();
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
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (mode == QIcon::Disabled)
        MakeDisabled(image);
    QPixmap result = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, result);
    result.setDevicePixelRatio(scale);
    return result;
}
