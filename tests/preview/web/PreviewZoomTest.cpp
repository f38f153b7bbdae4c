/*
 * Checks that zoomedIn and zoomedOut move between fixed levels and that validZoom turns a stored
 * number into a usable factor.
 */
#include "preview/web/PreviewZoom.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PreviewZoom, StepsByLevelsAndStaysWithinThem)
{
    struct Case {
        double from;
        double in;
        double out;
    };
    // 0.5 and 3.0 are the end levels. 1.104 counts as level 1.1, so zooming out gives 1.0, not
    // 1.1; 1.05 lies between two levels and goes to its neighbours.
    const Case cases[] = {
        {1.0, 1.1, 0.9},   {0.5, 0.67, 0.5}, {3.0, 3.0, 2.5},  {0.67, 0.75, 0.5},
        {1.104, 1.25, 1.0},  // a stored factor a little off its level
        {1.05, 1.1, 1.0},  {0.1, 0.5, 0.5},  {9.0, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(zoomedIn(c.from), c.in) << c.from;
        EXPECT_DOUBLE_EQ(zoomedOut(c.from), c.out) << c.from;
    }
}

TEST(PreviewZoom, ValidZoomHoldsStoredValuesWithinTheLevels)
{
    // Finite values are held to the nearer end, but NaN and infinity give 1.0.
    const std::pair<double, double> cases[] = {
        {1.25, 1.25}, {0.0, 0.5}, {-2.0, 0.5}, {40.0, 3.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0}, {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& [stored, used] : cases)
        EXPECT_DOUBLE_EQ(validZoom(stored), used) << stored;
}

}  // namespace
