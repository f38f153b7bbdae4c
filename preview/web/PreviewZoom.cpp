/*
 * Steps a zoom factor through a fixed table of levels and holds other factors within its ends.
 */
#include "preview/web/PreviewZoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Must stay in rising order: the searches take the first match from either end, and front and back
// serve as limits.
constexpr std::array<double, 13> kZoomLevels = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
// A stored factor that is off a level by rounding still counts as that level.
constexpr double kTolerance = 0.005;

}  // namespace

double zoomedIn(double factor)
{
    // From 1.0 the next level is 1.1; from 1.098 it is 1.25, since 1.1 lies within the tolerance.
    const auto next = std::find_if(kZoomLevels.begin(), kZoomLevels.end(),
                                   [factor](double level) { return level > factor + kTolerance; });
    return next == kZoomLevels.end() ? kZoomLevels.back() : *next;
}

double zoomedOut(double factor)
{
    const auto next = std::find_if(kZoomLevels.rbegin(), kZoomLevels.rend(),
                                   [factor](double level) { return level < factor - kTolerance; });
    return next == kZoomLevels.rend() ? kZoomLevels.front() : *next;
}

double validZoom(double factor)
{
    if (!std::isfinite(factor))
        return 1.0;
    return std::clamp(factor, kZoomLevels.front(), kZoomLevels.back());
}
