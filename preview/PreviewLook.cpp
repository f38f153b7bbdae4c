#include "PreviewLook.h"

#include "ProductInfo.h"

#include <QFontMetrics>

// Resources of a static library must be registered by name, outside any namespace.
static void RegisterPreviewResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(zozpreview);
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon ApplicationIcon()
{
    return QIcon(ApplicationIconPath());
}

QString AboutBannerPath()
{
    RegisterPreviewResources();
    return QStringLiteral(":/preview/about-banner.svg");
}

QFont CellHeightFont(const QString& family, int cellHeight, bool bold, bool italic)
{
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(cellHeight);
    const int measured = QFontMetrics(font).height();
    if (measured > 0 && measured != cellHeight)
        font.setPixelSize(qMax(1, qRound(cellHeight * static_cast<double>(cellHeight) / measured)));
    return font;
}
