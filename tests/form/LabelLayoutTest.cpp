#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "form/LabelLayout.h"
#include "support/NamedCases.h"

namespace velmo::form {

inline void PrintTo(const PixelRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << "x" << rect.height;
}

namespace {

using test::PrintTo;

const Look kFixedLeft = {};
const Look kFixedCentred = {.alignment = Alignment::Centre};
const Look kSelfSizing = {.autoSize = true};
const Look kSelfSizingCentred = {.alignment = Alignment::Centre, .autoSize = true};
const Look kKeptInside = {.autoSize = true, .keepInside = true};
constexpr int kClientWidth = 732;

struct RectCase {
    const char* label;
    Look look;
    PixelRect design;
    PixelSize caption;
    PixelRect expected;
};

class LabelRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(LabelRect, StandsWhereTheViewDrawsIt) {
    const RectCase& c = GetParam();
    EXPECT_EQ(labelRect(c.look, c.design, c.caption, kClientWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelRect,
    ::testing::Values(RectCase{"self sizing takes the caption size at its corner",
                               kSelfSizing,
                               {40, 30, 100, 20},
                               {63, 17},
                               {40, 30, 63, 17}},
                      RectCase{"self sizing ignores the alignment",
                               kSelfSizingCentred,
                               {40, 30, 100, 20},
                               {63, 17},
                               {40, 30, 63, 17}},
                      RectCase{"self sizing may cross the right edge unless kept inside",
                               kSelfSizing,
                               {700, 30, 10, 10},
                               {63, 17},
                               {700, 30, 63, 17}},
                      RectCase{"kept inside stays where it fits",
                               kKeptInside,
                               {600, 30, 10, 10},
                               {132, 40},
                               {600, 30, 132, 40}},
                      RectCase{"kept inside moves left just enough to end at the edge",
                               kKeptInside,
                               {700, 30, 10, 10},
                               {132, 40},
                               {600, 30, 132, 40}},
                      RectCase{"kept inside parked beyond the edge comes back inside",
                               kKeptInside,
                               {867, 30, 10, 10},
                               {200, 40},
                               {532, 30, 200, 40}},
                      RectCase{"kept inside wider than the window starts at the left edge",
                               kKeptInside,
                               {100, 30, 10, 10},
                               {800, 40},
                               {0, 30, 800, 40}},
                      RectCase{"kept inside left of the window comes to the left edge",
                               kKeptInside,
                               {-20, 30, 10, 10},
                               {100, 40},
                               {0, 30, 100, 40}},
                      RectCase{"fixed keeps its design size around a smaller caption",
                               kFixedLeft,
                               {40, 30, 100, 20},
                               {63, 17},
                               {40, 30, 100, 20}},
                      RectCase{"fixed left aligned grows to the right",
                               kFixedLeft,
                               {40, 30, 100, 20},
                               {130, 17},
                               {40, 30, 130, 20}},
                      RectCase{"fixed centred grows to both sides",
                               kFixedCentred,
                               {40, 30, 100, 20},
                               {130, 17},
                               {25, 30, 130, 20}},
                      RectCase{"fixed centred gives the odd pixel to the right",
                               kFixedCentred,
                               {40, 30, 100, 20},
                               {105, 17},
                               {38, 30, 105, 20}},
                      RectCase{"fixed grows downwards to a taller caption",
                               kFixedCentred,
                               {40, 30, 100, 20},
                               {90, 26},
                               {40, 30, 100, 26}},
                      RectCase{"fixed caption of full-width text grows both ways",
                               kFixedCentred,
                               {0, 500, 732, 30},
                               {760, 34},
                               {-14, 500, 760, 34}},
                      RectCase{"empty caption keeps the design",
                               kFixedLeft,
                               {40, 30, 100, 20},
                               {0, 0},
                               {40, 30, 100, 20}}),
    test::kByLabel);

// A face whose caption width is exactly proportional to the size, as the
// caption of a 48-point title that must fit a narrower window.
struct FitCase {
    const char* label;
    float designPoints;
    float pixelsPerPoint;  // the caption's width at one point
    int room;
    float expected;
};

class FittingPointSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittingPointSize, IsTheLargestQuarterPointThatFits) {
    const FitCase& c = GetParam();
    std::vector<float> asked;
    const auto widthAt = [&](float points) {
        asked.push_back(points);
        return static_cast<int>(std::ceil(points * c.pixelsPerPoint));
    };
    const float points = fittingPointSize(c.designPoints, c.room, widthAt);
    EXPECT_FLOAT_EQ(points, c.expected);
    // Every size tried lies on the quarter-point grid or is the design size,
    // none above the design, and a binary search needs few of them.
    for (const float tried : asked) {
        EXPECT_TRUE(tried == c.designPoints || std::fmod(tried * 4.0F, 1.0F) == 0.0F) << tried;
        EXPECT_LE(tried, c.designPoints);
    }
    EXPECT_LE(asked.size(), 10U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittingPointSize,
    ::testing::Values(
        // 48 pt at 20 px a point is 960 px.
        FitCase{"the design size where the caption fits", 48.0F, 20.0F, 960, 48.0F},
        FitCase{"one pixel short takes the next quarter point down", 48.0F, 20.0F, 959, 47.75F},
        FitCase{"a narrow window", 48.0F, 20.0F, 732, 36.5F},
        FitCase{"a width between two grid points rounds down", 48.0F, 20.0F, 738, 36.75F},
        FitCase{"room for the smallest size only", 48.0F, 20.0F, 5, 0.25F},
        FitCase{"no room at all still gives the smallest size", 48.0F, 20.0F, 0, 0.25F},
        FitCase{"a design size off the grid that fits stays as designed", 9.1F, 10.0F, 95, 9.1F},
        FitCase{"a design size off the grid shrinks onto the grid", 9.1F, 10.0F, 90, 9.0F},
        FitCase{"a kana caption at 9 points", 9.0F, 12.0F, 100, 8.25F}),
    test::kByLabel);

}  // namespace
}  // namespace velmo::form
