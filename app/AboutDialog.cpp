/*
 * Lays out a small fixed-size dialog from font-based dialog units and paints a picture and two
 * lines behind its child widgets. The constructor loads the picture and creates the controls, a
 * step that also sets the rectangle painting later fills. The link button passes the product's web
 * address to the shell opener, and OK closes the dialog as accepted.
 */
#include "app/AboutDialog.h"

#include "uibase/DialogFrame.h"
#include "uibase/DialogUnits.h"
#include "preview/PreviewLook.h"
#include "uibase/ProductInfo.h"
#include "uibase/ShellOpener.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, dialogWindowFlags())
    , m_banner(new QSvgRenderer(aboutBannerPath(), this))
{
    setWindowTitle(QStringLiteral("About ") + getProductTitle());
    createControls();
}

void AboutDialog::createControls()
{
    const QFont dialogFont = ::dialogFont();
    setFont(dialogFont);
    // Measured with the same font that the dialog has just been given, so the texts of the child
    // widgets fit the rectangles worked out below.
    const DialogUnits du(dialogFont);
    setFixedSize(du.X(295), du.Y(161));
    // Kept for paintEvent, since the banner is painted by hand and has no widget of its own.
    m_bannerRect = du.rect(0, 0, 295, 47);

    auto* title = new QLabel(getProductTitle(), this);
    title->setObjectName(QStringLiteral("productTitle"));
    // Without this QLabel guesses the format, and a text that looks like HTML would be shown as
    // markup.
    title->setTextFormat(Qt::PlainText);
    title->setGeometry(du.rect(7, 56, 281, 11));

    auto* notice = new QLabel(getProductSettings().legalNotice, this);
    notice->setObjectName(QStringLiteral("legalNotice"));
    notice->setTextFormat(Qt::PlainText);
    notice->setGeometry(du.rect(7, 71, 281, 11));

    auto* version = new QLabel(QStringLiteral("Version " ZOZ_VERSION), this);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(du.rect(7, 86, 281, 11));

    auto* link = new QPushButton(getProductSettings().webAddress, this);
    link->setObjectName(QStringLiteral("webLink"));
    link->setGeometry(du.rect(84, 105, 127, 14));
    // Push buttons in a dialog are auto-default, so a focused link would take the Enter key;
    // switched off, Enter goes to OK.
    link->setAutoDefault(false);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(getProductSettings().webAddress);
    // Looks like a link in every look: the palette's link colour, underlined, no frame.
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: palette(link);"
                                       " text-decoration: underline; }"));
    connect(link, &QPushButton::clicked, this, &AboutDialog::openWebAddress);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(du.rect(129, 140, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::openWebAddress()
{
    shellOpener().openUrl(getProductSettings().webAddress);
}

void AboutDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);  // its pen is the look's text colour
    m_banner->render(&painter, QRectF(m_bannerRect));
    const int height = this->height();
    // These offsets are pixels, not dialog units: a height of 300 puts the lines at 170 and 250.
    for (const int y : {height / 2 + 20, height - 50})
        painter.drawLine(0, y, width() - 1, y);
}
