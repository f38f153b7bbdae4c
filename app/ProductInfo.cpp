/*
 * Supplies the product's title, settings and icon path. The settings and the icon lie in the
 * resource collection `product`, so both functions register it before they touch or hand out a
 * path into it.
 */
#include "ProductInfo.h"

#include <QSettings>

// Resources of a static library must be registered by name, outside any namespace.
static void RegisterProductResources()
{
    // The initialiser runs on the first call alone, so repeated callers register the collection
    // once.
    static const bool registered = [] {
        Q_INIT_RESOURCE(product);
        return true;
    }();
    Q_UNUSED(registered);
}

QString GetProductTitle()
{
    return QStringLiteral("Talvex ZOZ Adizuv");
}

const ProductSettings& GetProductSettings()
{
    // Read on the first call and kept for the process; a key the file lacks leaves its field
    // empty.
    static const ProductSettings settings = [] {
        RegisterProductResources();
        QSettings file(QStringLiteral(":/app/product.ini"), QSettings::IniFormat);
        ProductSettings s;
        s.homePage = file.value(QStringLiteral("Product/HomePage")).toString();
        s.webAddress = file.value(QStringLiteral("Product/WebAddress")).toString();
        s.supportAddress = file.value(QStringLiteral("Product/SupportAddress")).toString();
        s.companyName = file.value(QStringLiteral("Product/CompanyName")).toString();
        s.legalNotice = file.value(QStringLiteral("Product/LegalNotice")).toString();
        return s;
    }();
    return settings;
}

QString ApplicationIconPath()
{
    RegisterProductResources();
    return QStringLiteral(":/app/icons/application.svg");
}
