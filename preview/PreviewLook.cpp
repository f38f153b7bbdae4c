/*
 * Supplies the icon, banner path, fonts and page colours, each worked out afresh on every call.
 */
#include "preview/PreviewLook.h"

#include "uibase/ProductInfo.h"

#include <QFontMetrics>
#include <QPalette>

// Resources of a static library must be registered by name, outside any namespace.
static void registerPreviewResources()
{
    // The static's initialiser runs once, so repeated calls register the resource a single time.
    static const bool registered = [] {
        Q_INIT_RESOURCE(zozpreview);
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon applicationIcon()
{
    return QIcon(applicationIconPath());
}

QString aboutBannerPath()
{
    registerPreviewResources();
    return QStringLiteral(":/preview/about-banner.svg");
}

QFont cellHeightFont(const QString& family, int cellHeight, bool bold, bool italic)
{
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(cellHeight);
    const int measured = QFontMetrics(font).height();
    // One proportional correction: for a cell of 16 that measures 20, 16 * 16 / 20 = 12.8 gives 13
    // pixels. Rounding can leave the result slightly off, and qMax keeps the size valid.
    if (measured > 0 && measured != cellHeight)
        font.setPixelSize(qMax(1, qRound(cellHeight * static_cast<double>(cellHeight) / measured)));
    return font;
}

PageLook pageLook(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    return {palette.color(QPalette::Text).name().toStdString(), base.name().toStdString(),
            palette.color(QPalette::Link).name().toStdString(), base.lightness() < 128};
}
