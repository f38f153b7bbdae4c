/*
 * Mixes two colours linearly, rounding each channel; the result is opaque whatever alpha came in.
 */
#include "uibase/ColourBlend.h"

QColor blend(const QColor& from, const QColor& to, double shareOfTo)
{
    const auto mix = [shareOfTo](int a, int b) { return qRound(a + (b - a) * shareOfTo); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}
