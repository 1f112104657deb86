#pragma once

#include "win32/WindowsApi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmo::win32 {

// Captions rendered once per caption, font and colour into bitmaps that are
// then only copied to the screen: a falling word is drawn a hundred times a
// second with the same text. The bitmaps are transparent around the glyphs
// (premultiplied alpha), with `kMargin` pixels on every side for the parts
// of italic glyphs that lean out of the text's box. The cache keeps the
// most recently used captions, up to its capacity.
class CaptionCache {
  public:
    static constexpr int kMargin = 8;

    explicit CaptionCache(std::size_t capacity = 64) : capacity_(capacity) {}
    ~CaptionCache();
    CaptionCache(const CaptionCache&) = delete;
    CaptionCache& operator=(const CaptionCache&) = delete;

    // Draws `caption` in `font` and `colour` onto `dc` at the top of `box`,
    // at its left or centred across it, as DrawText would without clipping.
    void draw(HDC dc, const RECT& box, bool centred, const std::wstring& caption, HFONT font,
              COLORREF colour);

    // How many captions are held now; how many were rendered in all.
    std::size_t size() const { return entries_.size(); }
    std::size_t rendered() const { return rendered_; }

  private:
    struct Entry {
        std::wstring caption;
        LOGFONTW font{};
        COLORREF colour = 0;
        HBITMAP bitmap = nullptr;
        SIZE size{};      // the bitmap's, margins included
        int advance = 0;  // the text box's width
        std::uint64_t used = 0;
    };

    Entry& entryFor(HDC dc, const std::wstring& caption, HFONT font, COLORREF colour);
    static void render(HDC dc, Entry& entry, HFONT font);

    std::size_t capacity_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
    std::size_t rendered_ = 0;
};

}  // namespace velmo::win32
