#include "ViewIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

// Resources of a static library must be registered by name, outside any namespace.
static void RegisterViewResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(zozviews);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QString ImagePath(const char* name)
{
    return QStringLiteral(":/views/") + QLatin1String(name);
}

// An icon whose pixmaps are exactly `extent` logical pixels at each usual
// scale: views that ask for a larger icon still get the small drawing, so a
// 12-pixel image fits a 20-pixel header section.
QIcon FixedSizeIcon(const char* name, int extent)
{
    QSvgRenderer renderer(ImagePath(name));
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
QIcon Pick(const std::array<QIcon, N>& icons, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? icons[index] : QIcon();
}

}  // namespace

QIcon FolderTreeImage(int index)
{
    RegisterViewResources();
    // Created once; kept until the end of the process (never destroyed after the application object).
    static const auto* icons = new std::array<QIcon, 3>{QIcon(ImagePath("folder-root.svg")),
                                                         QIcon(ImagePath("hierarchy-box.svg")),
                                                         QIcon(ImagePath("folder-added.svg"))};
    return Pick(*icons, index);
}

QIcon ListHeaderImage(int index)
{
    RegisterViewResources();
    static const auto* icons = new std::array<QIcon, 4>{
        FixedSizeIcon("header-page.svg", 12), FixedSizeIcon("header-exclamation.svg", 12),
        FixedSizeIcon("header-clip.svg", 12), FixedSizeIcon("header-flag.svg", 12)};
    return Pick(*icons, index);
}

QIcon ListRowImage(int index)
{
    RegisterViewResources();
    static const auto* envelope = new QIcon(ImagePath("row-envelope.svg"));
    static const auto* clip = new QIcon(ImagePath("row-clip.svg"));
    switch (index) {
    case 0:
        return *envelope;
    case 5:
        return *clip;
    default:
        return QIcon();
    }
}
