/*
 * Runs qt::scaleToFit over a table of screens. The expected factor is the smaller ratio of screen
 * to framed window, at most 1 and at least 1 / devicePixelRatio.
 */
#include "qt/DesktopScale.h"

#include <gtest/gtest.h>

namespace velmo::test {
namespace {

// Screens in logical pixels at their desktop scale; the framed window at
// scale 1 is 748 x 684.
TEST(DesktopScale, TheWindowIsDrawnAtTheLargestScaleThatFitsTheScreen) {
    struct Case {
        const char* label;
        QSize available;
        double devicePixelRatio;
        double factor;
    };
    // At 640 x 300 and ratio 2 the height gives 300 / 684, about 0.44, which the lower bound 1 / 2
    // raises to 0.5.
    const Case cases[] = {
        {"1920 x 1080 at 1x", {1920, 1080}, 1.0, 1.0},
        {"2560 x 1440 at 2x", {1280, 720}, 2.0, 1.0},
        {"1920 x 1080 at 1.5x", {1280, 720}, 1.5, 1.0},
        {"1920 x 1080 at 2x", {960, 540}, 2.0, 540.0 / 684.0},
        {"1920 x 1080 at 2x with a panel", {960, 516}, 2.0, 516.0 / 684.0},
        {"a screen too small even at 1x", {1024, 576}, 1.0, 1.0},
        {"1366 x 768 at 2x", {683, 384}, 2.0, 384.0 / 684.0},
        {"1280 x 600 at 2x: never below the design's own size", {640, 300}, 2.0, 0.5},
        {"no screen information", {0, 0}, 2.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(qt::scaleToFit(c.available, c.devicePixelRatio), c.factor) << c.label;
    }
}

}  // namespace
}  // namespace velmo::test
