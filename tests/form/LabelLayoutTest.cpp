/*
 * Checks the pixel arithmetic of label placement with plain numbers in place of real fonts.
 * labelRect is tested first, then labelBeyondClient is held against labelRect over many caption
 * sizes, since the two must agree on whether a label can be seen. fittingPointSize gets its widths
 * from a callback, which lets the tests both fix the width at each size and count how often it is
 * asked. Its results are compared with worked values for proportional widths and with a full scan
 * for uneven ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "form/LabelLayout.h"
#include "support/NamedCases.h"

namespace velmo::form {

// GoogleTest finds this through argument-dependent lookup, so it stands in velmo::form and not in
// the unnamed namespace below. A failed comparison then reads like "(40, 30) 63x17".
inline void PrintTo(const PixelRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << "x" << rect.height;
}

namespace {

using test::PrintTo;

// The five looks cover the branches of placement: a fixed label treats its design size as a
// minimum and grows in a direction set by the alignment, a self sizing one takes the caption's
// size, and keepInside may also move it sideways.
const Look kFixedLeft = {};
const Look kFixedCentred = {.alignment = Alignment::Centre};
const Look kSelfSizing = {.autoSize = true};
const Look kSelfSizingCentred = {.alignment = Alignment::Centre, .autoSize = true};
const Look kKeptInside = {.autoSize = true, .keepInside = true};
constexpr int kClientWidth = 732;

struct RectCase {
    const char* label;
    Look look;
    // The design gives position and size, the caption only a size; both are in pixels.
    PixelRect design;
    PixelSize caption;
    PixelRect expected;
};

class LabelRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(LabelRect, StandsWhereTheViewDrawsIt) {
    const RectCase& c = GetParam();
    EXPECT_EQ(labelRect(c.look, c.design, c.caption, kClientWidth), c.expected);
}

// Kept inside, a 132-pixel caption at 700 would end at 832, so it moves to 732 - 132 = 600; an
// 800-pixel one cannot fit and starts at 0. The left edge therefore wins over the right. A fixed
// label takes the larger of design and caption in each direction: centred, 105 in 100 has 5 to
// spread, of which 2 go left (40 to 38) and 3 go right. Height grows downwards only, so the top
// stays at its design value.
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
constexpr PixelSize kClient = {kClientWidth, 620};

struct BeyondCase {
    const char* label;
    Look look;
    PixelRect design;
    // True only if no caption, of whatever size, could bring the label into the client area.
    bool beyond;
};

class LabelBeyondClient : public ::testing::TestWithParam<BeyondCase> {};

// A label said to be beyond the client area is, as labelRect places it, for
// captions from none to far wider and taller than the window; one said not to
// be can come into it with some caption.
TEST_P(LabelBeyondClient, AgreesWithWhereTheLabelStands) {
    const BeyondCase& c = GetParam();
    EXPECT_EQ(labelBeyondClient(c.look, c.design, kClient), c.beyond);
    // Remembers whether any caption size made the label visible, which is needed to catch a wrong
    // "beyond" answer as well as a wrong "not beyond" one.
    bool seenWithSome = false;
    // Zero matters because an empty caption gives a self sizing label no area, and the very large
    // widths because a centred label grows leftwards by half of the excess.
    for (const int width : {0, 1, 90, 400, 2000, 20000}) {
        for (const int height : {0, 30, 2000}) {
            const PixelRect rect = labelRect(c.look, c.design, {width, height}, kClientWidth);
            // The edges are half-open: a label starting at exactly 732 or 620 is outside, and so
            // is one ending at exactly 0.
            const bool inside = rect.left < kClient.width && rect.right() > 0 &&
                                rect.top < kClient.height && rect.bottom() > 0;
            seenWithSome = seenWithSome || inside;
            if (c.beyond) {
                EXPECT_FALSE(inside) << width << "x" << height;
            }
        }
    }
    // The converse check: a label reported as not beyond must have been visible with at least one
    // of the sizes tried.
    EXPECT_EQ(seenWithSome, !c.beyond);
}

// The centred label at 866 is 20 wide. With a 400-pixel caption it grows by 190 on each side and
// starts at 676, inside 732, so it must not be written off. A left-aligned one never moves its
// left edge and stays out. Being kept inside acts only sideways, so a top of 620 is still beyond.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelBeyondClient,
    ::testing::Values(
        BeyondCase{
            "a fixed label parked beyond the right edge", kFixedLeft, {866, 304, 209, 73}, true},
        BeyondCase{"a fixed label starting on the right edge", kFixedLeft, {732, 0, 10, 10}, true},
        BeyondCase{
            "a self sizing label beyond the right edge", kSelfSizing, {900, 40, 10, 10}, true},
        BeyondCase{
            "a centred fixed label grows back into view", kFixedCentred, {866, 40, 20, 10}, false},
        BeyondCase{
            "a label kept inside comes back from beyond", kKeptInside, {866, 40, 10, 10}, false},
        BeyondCase{"anything below the bottom edge", kKeptInside, {866, 620, 10, 10}, true},
        BeyondCase{
            "a centred label below the bottom edge", kFixedCentred, {100, 700, 10, 10}, true},
        BeyondCase{
            "a label one pixel inside the right edge", kFixedLeft, {731, 40, 10, 10}, false}),
    test::kByLabel);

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
    // Records each size asked for and rounds the width up to whole pixels, so a fraction of a
    // pixel too much counts as not fitting.
    const auto widthAt = [&](float points) {
        asked.push_back(points);
        return static_cast<int>(std::ceil(points * c.pixelsPerPoint));
    };
    const float points = fittingPointSize(c.designPoints, c.room, widthAt);
    EXPECT_FLOAT_EQ(points, c.expected);
    // Every size tried lies on the quarter-point grid or is the design size,
    // none above the design; each costs the view a font, and widths in
    // proportion to the size settle after the design and two more.
    for (const float tried : asked) {
        // A quarter point times four is a whole number, as 36.5 * 4 = 146, and floats hold such
        // values exactly, so the comparison with zero needs no tolerance.
        EXPECT_TRUE(tried == c.designPoints || std::fmod(tried * 4.0F, 1.0F) == 0.0F) << tried;
        EXPECT_LE(tried, c.designPoints);
    }
    EXPECT_LE(asked.size(), 3U);
}

// In 732 pixels, 36.5 pt takes 730 and fits while 36.75 pt takes 735 and does not. With no room
// the result is still 0.25, so callers get a positive size even though its caption is too wide. An
// off-grid design size such as 9.1 is returned unchanged if it fits, and otherwise gives way to a
// grid size.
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

// Widths that do not grow in proportion to the size (hinting, a fixed
// margin, kerning that tightens at large sizes) still give the largest
// quarter point that fits, as a scan of every grid point finds it.
struct UnevenWidths {
    const char* label;
    // A std::function lets lambdas of different types share one table.
    std::function<int(float)> widthAt;
};

class FittingPointSizeUneven : public ::testing::TestWithParam<UnevenWidths> {};

TEST_P(FittingPointSizeUneven, MatchesAScanOfTheGrid) {
    const UnevenWidths& c = GetParam();
    for (const float design : {9.0F, 48.0F, 120.0F, 120.1F}) {
        for (const int room : {1, 20, 150, 732, 2000}) {
            // Starts at the smallest size, which is also the answer when nothing fits. Steps of
            // 0.25 add up without rounding error in a float, so the scan stays on the grid.
            float scanned = 0.25F;
            for (float points = 0.25F; points < design; points += 0.25F) {
                // The scan runs upwards and overwrites, so the last size that fits is the one
                // kept.
                if (c.widthAt(points) <= room) {
                    scanned = points;
                }
            }
            // The design size is tried apart from the loop, which stops below it; 120.1 is not on
            // the grid and would otherwise be missed.
            if (c.widthAt(design) <= room) {
                scanned = design;
            }
            int asked = 0;
            const auto counted = [&](float points) {
                ++asked;
                return c.widthAt(points);
            };
            EXPECT_FLOAT_EQ(fittingPointSize(design, room, counted), scanned)
                << design << " pt in " << room << " px";
            // A 120-point design has 480 grid points, so this bound rules out a step-by-step
            // search; halving the range would need about nine.
            EXPECT_LE(asked, 12) << design << " pt in " << room << " px";
        }
    }
}

// Each curve defeats a plain proportional guess. Growing faster, 48 pt is 576 pixels wide; scaling
// that to 150 pixels suggests 12.5 pt, yet 24.5 pt still fits. The flat stretches give width 0
// below 10 pt, so one pixel of room allows 9.75 pt. With the fixed margin of 60, nothing fits in
// 20 pixels and the smallest size is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittingPointSizeUneven,
    ::testing::Values(
        UnevenWidths{"a fixed margin", [](float p) { return 60 + static_cast<int>(p * 6.0F); }},
        UnevenWidths{"growing faster than the size",
                     [](float p) { return static_cast<int>(p * p / 4.0F); }},
        UnevenWidths{"growing slower than the size",
                     [](float p) { return static_cast<int>(std::sqrt(p) * 60.0F); }},
        UnevenWidths{"whole-pixel steps of hinted advances",
                     [](float p) { return 5 * static_cast<int>(std::ceil(p * 1.3F)); }},
        UnevenWidths{"flat stretches", [](float p) { return 100 * static_cast<int>(p / 10.0F); }}),
    test::kByLabel);

}  // namespace
}  // namespace velmo::form
