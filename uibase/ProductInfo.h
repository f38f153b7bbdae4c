#pragma once

#include <QString>

// The product title: window caption, application name, caption of message
// boxes that name no caption of their own.
QString getProductTitle();

// The maker's addresses and names, read from the product settings resource
// (:/app/product.ini). An empty web address opens nothing.
struct ProductSettings {
    QString homePage;        // the maker's page for this viewer (Home Page, exit)
    QString webAddress;      // the maker's web site (About link, advice text)
    QString supportAddress;  // e-mail address for support
    QString companyName;
    QString legalNotice;
};
const ProductSettings& getProductSettings();

// The application's own icon (an envelope under a magnifier), as an SVG resource path:
// the window icon, the application button and the default preview panel all draw it.
QString applicationIconPath();
