/*
 * Draws a caption by looking up its bitmap, rendering it first when it is missing, and blending it
 * onto the target. A lookup stamps the entry with a running count, and the entry with the lowest
 * stamp is evicted once the cache is full. Entries do not free their bitmaps themselves, so
 * eviction and the cache's destructor do.
 */
#include "win32/CaptionCache.h"

#include <algorithm>
#include <cstring>

namespace velmo::win32 {

CaptionCache::~CaptionCache() {
    for (Entry& entry : entries_) {
        DeleteObject(entry.bitmap);
    }
}

CaptionCache::Entry& CaptionCache::entryFor(HDC dc, const std::wstring& caption, HFONT font,
                                            COLORREF colour) {
    // The font is compared by its description, not its handle: a form that creates its fonts anew
    // still finds its captions, and a reused handle value cannot match the wrong font.
    LOGFONTW described{};
    GetObjectW(font, sizeof described, &described);
    ++clock_;
    for (Entry& entry : entries_) {
        if (entry.colour == colour && entry.caption == caption &&
            std::memcmp(&entry.font, &described, sizeof described) == 0) {
            entry.used = clock_;
            return entry;
        }
    }
    if (entries_.size() >= capacity_) {
        // The least recently used caption makes room.
        auto oldest =
            std::min_element(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.used < b.used; });
        DeleteObject(oldest->bitmap);
        entries_.erase(oldest);
    }
    // The returned reference points into the vector, so it holds only until the next lookup, which
    // may erase or move entries.
    Entry& entry = entries_.emplace_back();
    entry.caption = caption;
    entry.font = described;
    entry.colour = colour;
    entry.used = clock_;
    render(dc, entry, font);
    ++rendered_;
    return entry;
}

void CaptionCache::render(HDC dc, Entry& entry, HFONT font) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldFont = SelectObject(memory, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(memory, &metrics);
    SIZE extent{0, metrics.tmHeight};
    GetTextExtentPoint32W(memory, entry.caption.c_str(), static_cast<int>(entry.caption.size()),
                          &extent);
    entry.advance = static_cast<int>(extent.cx);
    // An advance of 50 and a text height of 20 give a bitmap of 66 by 36 pixels.
    entry.size = SIZE{extent.cx + 2 * kMargin, metrics.tmHeight + 2 * kMargin};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = entry.size.cx;
    info.bmiHeader.biHeight = -entry.size.cy;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    entry.bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The entry stays in the cache with a null bitmap, which draw skips.
    if (entry.bitmap == nullptr || bits == nullptr) {
        SelectObject(memory, oldFont);
        DeleteDC(memory);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, entry.bitmap);
    // White glyphs on black give each pixel's coverage; the caption's colour
    // and that coverage as alpha make the transparent bitmap.
    const RECT all{0, 0, entry.size.cx, entry.size.cy};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(255, 255, 255));
    TextOutW(memory, kMargin, kMargin, entry.caption.c_str(),
             static_cast<int>(entry.caption.size()));
    // GDI may still hold drawing calls back; they must be finished before the pixels are read from
    // memory directly.
    GdiFlush();
    auto* pixel = static_cast<std::uint32_t*>(bits);
    const auto count = static_cast<std::size_t>(entry.size.cx) * entry.size.cy;
    const std::uint32_t red = GetRValue(entry.colour);
    const std::uint32_t green = GetGValue(entry.colour);
    const std::uint32_t blue = GetBValue(entry.colour);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t value = pixel[i];
        // Smoothed text can cover the three channels differently, but a pixel has one alpha, so
        // the largest is taken. For 0x00408020 that is 128, and a colour channel of 200 becomes
        // 200 * 128 / 255 = 100. AlphaBlend expects channels multiplied by alpha in this way.
        const std::uint32_t alpha =
            std::max({value & 0xFFU, (value >> 8U) & 0xFFU, (value >> 16U) & 0xFFU});
        pixel[i] = (alpha << 24U) | ((red * alpha / 255U) << 16U) | ((green * alpha / 255U) << 8U) |
                   (blue * alpha / 255U);
    }
    SelectObject(memory, oldBitmap);
    SelectObject(memory, oldFont);
    DeleteDC(memory);
}

void CaptionCache::draw(HDC dc, const RECT& box, bool centred, const std::wstring& caption,
                        HFONT font, COLORREF colour) {
    const Entry& entry = entryFor(dc, caption, font, colour);
    if (entry.bitmap == nullptr) {
        return;
    }
    // In a box from 100 to 300, an advance of 50 starts the text at 175 and the bitmap at 167. An
    // advance of 230 starts the text at 85, so a caption too wide hangs out on both sides alike.
    const int left = centred
                         ? static_cast<int>(box.left + (box.right - box.left - entry.advance) / 2)
                         : static_cast<int>(box.left);
    const int top = static_cast<int>(box.top);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, entry.bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, left - kMargin, top - kMargin, entry.size.cx, entry.size.cy, memory, 0, 0,
               entry.size.cx, entry.size.cy, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
}

}  // namespace velmo::win32
