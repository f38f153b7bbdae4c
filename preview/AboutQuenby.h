#pragma once

#include <QDialog>

// The About box: a picture across the top, the product title, the legal
// notice line and a link to the maker's web site.
class CAboutQuenby : public QDialog {
    Q_OBJECT
public:
    explicit CAboutQuenby(QWidget* parent = nullptr);
};
