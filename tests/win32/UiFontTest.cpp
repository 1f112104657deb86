// The faces that Windows draws menus, title bars and message boxes with
// must hold the game's Japanese texts: a face without them draws a box for
// each character. A Wine prefix on a non-Japanese Linux desktop has no
// such face until its font replacements name one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MenuBar.h"
#include "win32/WideText.h"
#include "win32/WindowsApi.h"
#include "words/UserWordFile.h"

namespace velmo::win32 {
namespace {

void collectCaptions(const form::MenuItem& item, std::vector<Text>* captions) {
    if (!item.isSeparator()) {
        captions->push_back(item.caption());
    }
    for (const form::MenuItem* child : item.children()) {
        collectCaptions(*child, captions);
    }
}

// The characters of `text` that the face of `font` has no glyph for.
std::wstring missingGlyphs(const LOGFONTW& font, const std::wstring& text, std::wstring* face) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT handle = CreateFontIndirectW(&font);
    const HGDIOBJ old = SelectObject(dc, handle);
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, name);
    *face = name;
    std::vector<WORD> glyphs(text.size());
    const DWORD count = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                         glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    std::wstring missing;
    for (DWORD i = 0; i < text.size(); ++i) {
        if (count == GDI_ERROR || glyphs[i] == 0xFFFF) {
            missing += text[i];
        }
    }
    SelectObject(dc, old);
    DeleteObject(handle);
    DeleteDC(dc);
    return missing;
}

TEST(Win32UiFonts, MenusTitleBarsAndMessageBoxesHaveGlyphsForTheGamesTexts) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_NE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0), 0);
    // A dialog's own face, as the about box's template names it.
    LOGFONTW dialog{};
    dialog.lfHeight = -12;
    dialog.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(dialog.lfFaceName, L"MS Shell Dlg");
    struct Use {
        const char* name;
        LOGFONTW font;
    };
    const Use uses[] = {{"menu", metrics.lfMenuFont},
                        {"message box", metrics.lfMessageFont},
                        {"title bar", metrics.lfCaptionFont},
                        {"dialog", dialog}};

    menus::MenuBar bar;
    std::vector<Text> texts;
    collectCaptions(bar.menu, &texts);
    collectCaptions(bar.help, &texts);
    texts.push_back(words::userWordMessage({.outcome = words::UserWordLoad::Outcome::TooLarge}));
    texts.push_back(u"記録ファイル kiroku.txt に書き込めませんでした。記録は保存されていません。");

    for (const Use& use : uses) {
        for (const Text& text : texts) {
            std::wstring face;
            const std::wstring missing = missingGlyphs(use.font, toWide(text), &face);
            EXPECT_TRUE(missing.empty())
                << "the " << use.name << " face " << toUtf8(fromWide(face)) << " draws boxes for "
                << toUtf8(fromWide(missing)) << " in " << toUtf8(text);
        }
    }
}

}  // namespace
}  // namespace velmo::win32
