// Captions rendered once into cached bitmaps and copied to the screen: the
// glyphs land in their colour where DrawText would put them, the rest of the
// picture stays as it was, a caption is rendered once per caption, font and
// colour, and the cache keeps only the most recently used.

#include "win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "win32/CaptionCache.h"

namespace velmo::win32 {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 80;
constexpr std::uint32_t kBlue = 0x000000FFU;  // the picture's background, as DIB bits

// A picture to draw on: a top-down 32-bit DIB filled with blue.
class Canvas {
  public:
    Canvas() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            static_cast<std::uint32_t*>(bits)[i] = kBlue;
        }
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::uint32_t at(int x, int y) const {
        GdiFlush();
        return static_cast<const std::uint32_t*>(bits)[y * kWidth + x] & 0xFFFFFFU;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

HFONT makeFont(int height, bool italic = false) {
    return CreateFontW(-height, 0, 0, 0, FW_BOLD, italic ? TRUE : FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

TEST(CaptionCacheTest, DrawsTheCaptionInItsColourWhereItsBoxIsAndNothingElse) {
    for (const bool centred : {false, true}) {
        Canvas canvas;
        CaptionCache cache;
        HFONT font = makeFont(32);
        const RECT box{20, 20, 380, 70};
        cache.draw(canvas.dc, box, centred, L"WWWW", font, RGB(255, 255, 255));
        int white = 0;
        int inkLeft = kWidth;
        int inkRight = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t pixel = canvas.at(x, y);
                if (pixel == kBlue) {
                    continue;
                }
                // Ink only inside the box, give or take the overhang margin.
                EXPECT_GE(x, box.left - CaptionCache::kMargin) << centred;
                EXPECT_GE(y, box.top - CaptionCache::kMargin) << centred;
                EXPECT_LT(y, box.bottom) << centred;
                white += pixel == 0xFFFFFFU ? 1 : 0;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
        EXPECT_GT(white, 100) << "the glyphs' cores take the caption's colour";
        if (centred) {
            EXPECT_NEAR((inkLeft + inkRight) / 2, (box.left + box.right) / 2, 6);
        } else {
            EXPECT_LE(inkLeft, box.left + 4);
        }
        DeleteObject(font);
    }
}

TEST(CaptionCacheTest, RendersEachCaptionFontAndColourOnceAndKeepsTheMostRecent) {
    Canvas canvas;
    CaptionCache cache(2);
    HFONT font = makeFont(20);
    HFONT sameFont = makeFont(20);  // another handle, the same font
    HFONT italic = makeFont(20, true);
    const RECT box{0, 0, kWidth, kHeight};
    struct Step {
        const wchar_t* caption;
        HFONT font;
        COLORREF colour;
        std::size_t rendered;  // in all, after this draw
    };
    const Step steps[] = {
        {L"ねこ", font, RGB(255, 255, 255), 1},
        {L"ねこ", font, RGB(255, 255, 255), 1},      // a hundred frames of a falling word
        {L"ねこ", sameFont, RGB(255, 255, 255), 1},  // fonts are told apart by description
        {L"ねこ", font, RGB(255, 0, 0), 2},          // another colour
        {L"ねこ", font, RGB(255, 255, 255), 2},      // used again: the most recent
        {L"ねこ", italic, RGB(255, 255, 255), 3},    // the red one made room
        {L"ねこ", font, RGB(255, 255, 255), 3},
        {L"ねこ", font, RGB(255, 0, 0), 4},
    };
    for (const Step& step : steps) {
        cache.draw(canvas.dc, box, false, step.caption, step.font, step.colour);
        EXPECT_EQ(cache.rendered(), step.rendered);
        EXPECT_LE(cache.size(), 2U);
    }
    DeleteObject(font);
    DeleteObject(sameFont);
    DeleteObject(italic);
}

}  // namespace
}  // namespace velmo::win32
