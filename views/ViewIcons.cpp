#include "views/ViewIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

// Resources of a static library must be registered by name, outside any namespace.
static void registerViewResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(zozviews);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QString imagePath(const char* name)
{
    return QStringLiteral(":/views/") + QLatin1String(name);
}

// An icon whose pixmaps are exactly `extent` logical pixels at each usual
// scale: views that ask for a larger icon still get the small drawing, so a
// 12-pixel image fits a 20-pixel header section.
QIcon fixedSizeIcon(const char* name, int extent)
{
    QSvgRenderer renderer(imagePath(name));
    QIcon icon;
    const qreal screenRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0, screenRatio}) {
        const int pixels = qRound(extent * ratio);
        QPixmap pixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        painter.end();
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

template <size_t N>
QIcon pick(const std::array<QIcon, N>& icons, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? icons[index] : QIcon();
}

}  // namespace

QIcon folderTreeImage(int index)
{
    registerViewResources();
    // Created once; kept until the end of the process (never destroyed after the application object).
    static const auto* icons = new std::array<QIcon, 3>{QIcon(imagePath("folder-root.svg")),
                                                         QIcon(imagePath("hierarchy-box.svg")),
                                                         QIcon(imagePath("folder-added.svg"))};
    return pick(*icons, index);
}

QIcon listHeaderImage(int index)
{
    registerViewResources();
    static const auto* icons = new std::array<QIcon, 4>{
        fixedSizeIcon("header-page.svg", 12), fixedSizeIcon("header-exclamation.svg", 12),
        fixedSizeIcon("header-clip.svg", 12), fixedSizeIcon("header-flag.svg", 12)};
    return pick(*icons, index);
}

QIcon listRowImage(int index)
{
    registerViewResources();
    static const auto* envelope = new QIcon(imagePath("row-envelope.svg"));
    static const auto* clip = new QIcon(imagePath("row-clip.svg"));
    switch (index) {
    case 0:
        return *envelope;
    case 5:
        return *clip;
    default:
        return QIcon();
    }
}
