/*
 * Measures a font and turns dialog units into pixels, rounding to the nearest.
 */
#include "uibase/DialogUnits.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

namespace {

int averageCharWidth(const QFontMetrics& metrics)
{
    // The classic measure: the width of the 52 Latin letters, averaged and rounded.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing by 26, then halving with 1 added, rounds up a half: 390 pixels give 15, then 8.
    return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& dialogFont)
{
    const QFontMetrics metrics(dialogFont);
    baseWidth = qMax(1, averageCharWidth(metrics));
    baseHeight = qMax(1, metrics.height());
}

int DialogUnits::X(int units) const
{
    // Adding half the divisor rounds non-negative units: with baseWidth 6, 7 units give 44 / 4 =
    // 11 pixels.
    return (units * baseWidth + 2) / 4;
}

int DialogUnits::Y(int units) const
{
    return (units * baseHeight + 4) / 8;
}

QRect DialogUnits::rect(int x, int y, int width, int height) const
{
    return QRect(X(x), Y(y), X(width), Y(height));
}

QFont dialogFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}
