#pragma once

#include <QDialog>

class QSvgRenderer;

// The About box: a picture across the top, the product title, the legal
// notice line and a link to the maker's web site.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void openWebAddress();

    QSvgRenderer* m_banner;
    QRect m_bannerRect;
};
