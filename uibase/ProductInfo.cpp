/*
 * Supplies the product title, settings and icon path. The settings are read from a built-in
 * resource on the first call and kept; whatever needs the resource registers it first.
 */
#include "uibase/ProductInfo.h"

#include <QSettings>

// Resources of a static library must be registered by name, outside any namespace.
static void registerProductResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(product);
        return true;
    }();
    Q_UNUSED(registered);
}

QString getProductTitle()
{
    return QStringLiteral("Talvex ZOZ Adizuv");
}

const ProductSettings& getProductSettings()
{
    // A key absent from the file gives an empty string; the returned reference stays valid until
    // static objects are destroyed.
    static const ProductSettings settings = [] {
        registerProductResources();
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

QString applicationIconPath()
{
    // Registered here too, since the icon may be asked for before the settings.
    registerProductResources();
    return QStringLiteral(":/app/icons/application.svg");
}
