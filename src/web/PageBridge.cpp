/*
 * Carries calls from C++ to the page's `velmoPage` object. Each function of the `page` namespace
 * turns its arguments into numbers and pointers, and the EM_JS function beneath it turns them back
 * into JavaScript strings, booleans and objects. Element updates travel as one packed batch, while
 * answers such as sizes, dates and locale texts come back through buffers owned by the C++ caller.
 * Flag bits, record layout and buffer sizes are therefore agreed between the two halves and must
 * change together.
 */
#include "web/PageBridge.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// The page's side of each call is in page/velmo-page.js; these only carry
// the arguments across.

// NOLINTBEGIN: the bodies are JavaScript, declared through Emscripten's macro.
EM_JS(void, velmo_js_open_surface,
      (int view, const char* container, const char* caption, double width, double height,
       const char* background, int dialog),
      {
          velmoPage.openSurface(view, UTF8ToString(container), UTF8ToString(caption), width, height,
                                UTF8ToString(background), dialog != 0);
      });
EM_JS(void, velmo_js_close_surface, (int view), { velmoPage.closeSurface(view); });
EM_JS(void, velmo_js_set_background, (int view, const char* background),
      { velmoPage.setBackground(view, UTF8ToString(background)); });
EM_JS(void, velmo_js_set_caption, (int view, const char* caption),
      { velmoPage.setCaption(view, UTF8ToString(caption)); });
// The bits of `flags` are those that addElement below sets. A new yes/no property needs a free bit
// there and its test here.
EM_JS(void, velmo_js_add_element,
      (int view, int element, const char* name, int kind, const char* font, double fontPx,
       int flags, const char* fore, const char* back, const char* disabledFore, const char* pointer,
       const char* image, double width, double height),
      {
          velmoPage.addElement(view, element, {
              name : UTF8ToString(name),
              kind : kind,
              font : UTF8ToString(font),
              fontPx : fontPx,
              bold : (flags & 1) != 0,
              italic : (flags & 2) != 0,
              underline : (flags & 4) != 0,
              centred : (flags & 8) != 0,
              autoSize : (flags & 16) != 0,
              keepInside : (flags & 32) != 0,
              clickable : (flags & 64) != 0,
              fore : UTF8ToString(fore),
              back : UTF8ToString(back),
              disabledFore : UTF8ToString(disabledFore),
              pointer : UTF8ToString(pointer),
              image : UTF8ToString(image),
              width : width,
              height : height
          });
      });
// `records` holds kUpdateFields integers per element (see updateElements);
// captions are NUL-terminated at their offsets in `captions`.
EM_JS(void, velmo_js_update_elements,
      (int view, const int* records, int count, const char* captions), {
          velmoPage.updateElements(
              view, HEAP32.subarray(records >> 2, (records >> 2) + count * 8),
              function(offset) { return UTF8ToString(captions + offset); });
      });
// `out` is a byte address, while HEAP32 is indexed in 4-byte integers, hence the shift by 2. The
// caller must provide room for two integers, width first.
EM_JS(void, velmo_js_measure_caption,
      (int view, int element, const char* caption, double fontPx, int* out), {
          const size = velmoPage.measureCaption(view, element, UTF8ToString(caption), fontPx);
          HEAP32[out >> 2] = size[0];
          HEAP32[(out >> 2) + 1] = size[1];
      });
EM_JS(void, velmo_js_set_input_text, (int view, int element, const char* text),
      { velmoPage.setInputText(view, element, UTF8ToString(text)); });
EM_JS(void, velmo_js_focus_element, (int view, int element),
      { velmoPage.focusElement(view, element); });
EM_JS(void, velmo_js_add_menu,
      (int view, int item, int parent, const char* name, const char* caption, const char* shortcut,
       int separator, int enabled),
      {
          velmoPage.addMenu(view, item, parent, UTF8ToString(name), UTF8ToString(caption),
                            UTF8ToString(shortcut), separator != 0, enabled != 0);
      });
EM_JS(void, velmo_js_set_menu_enabled, (int view, int item, int enabled),
      { velmoPage.setMenuEnabled(view, item, enabled != 0); });
EM_JS(void, velmo_js_open_menu, (int view, int menu), { velmoPage.openMenu(view, menu); });
EM_JS(void, velmo_js_alert, (const char* message),
      { velmoPage.alertMessage(UTF8ToString(message)); });
EM_JS(void, velmo_js_open_in_new_tab, (const char* url),
      { velmoPage.openInNewTab(UTF8ToString(url)); });
EM_JS(void, velmo_js_show_ended, (), { velmoPage.showEnded(); });
// This clock and the date below come straight from the browser, not through `velmoPage`.
EM_JS(double, velmo_js_now, (), { return performance.now(); });
// Writes six integers, so `out` must have room for them. JavaScript counts months from 0, so
// January's 0 becomes 1.
EM_JS(void, velmo_js_local_date_time, (int* out), {
    const d = new Date();
    const values = [
        d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()
    ];
    for (let i = 0; i < 6; ++i) {
        HEAP32[(out >> 2) + i] = values[i];
    }
});
// At most `capacity` bytes are written, the closing NUL included, but the result is the length of
// the whole text without the NUL. It can therefore exceed what was stored, and the caller has to
// limit it.
EM_JS(int, velmo_js_locale_text, (int which, int a, int b, int c, char* out, int capacity), {
    const text = velmoPage.localeText(which, a, b, c);
    stringToUTF8(text, out, capacity);
    return lengthBytesUTF8(text);
});
// NOLINTEND

namespace velmo::web::page {
namespace {

// These numbers cross to the page as `which`, so the page's localeText must use the same ones.
enum LocaleWhich { kDate = 0, kTime = 1, kDecimal = 2 };

// The same 8 stands as a literal in velmo_js_update_elements, where JavaScript cannot see this
// constant; the two must stay equal.
constexpr std::size_t kUpdateFields = 8;  // integers per element in updateElements

std::string localeText(LocaleWhich which, int a, int b, int c) {
    std::array<char, 128> buffer{};
    const int length =
        velmo_js_locale_text(which, a, b, c, buffer.data(), static_cast<int>(buffer.size()));
    // The last byte is kept for the NUL, so at most 127 bytes are taken. A text reported as 200
    // bytes long is read as 127, never past the buffer.
    return std::string(buffer.data(),
                       static_cast<std::size_t>(std::min<int>(length, buffer.size() - 1)));
}

// Gives the bit itself or 0, so that several flags can be joined with `|`.
int flag(bool value, int bit) {
    return value ? bit : 0;
}

}  // namespace

void openSurface(int view, const std::string& container, const std::string& caption, double width,
                 double height, const std::string& background, bool dialog) {
    velmo_js_open_surface(view, container.c_str(), caption.c_str(), width, height,
                          background.c_str(), dialog ? 1 : 0);
}

void closeSurface(int view) {
    velmo_js_close_surface(view);
}

void setBackground(int view, const std::string& background) {
    velmo_js_set_background(view, background.c_str());
}

void setCaption(int view, const std::string& caption) {
    velmo_js_set_caption(view, caption.c_str());
}

void addElement(int view, int element, const ElementLook& look) {
    // Seven booleans go across as one integer. Bold and clickable alone give 1 + 64 = 65.
    const int flags = flag(look.bold, 1) | flag(look.italic, 2) | flag(look.underline, 4) |
                      flag(look.centred, 8) | flag(look.autoSize, 16) | flag(look.keepInside, 32) |
                      flag(look.clickable, 64);
    velmo_js_add_element(view, element, look.name.c_str(), look.kind, look.font.c_str(),
                         look.fontPx, flags, look.fore.c_str(), look.back.c_str(),
                         look.disabledFore.c_str(), look.pointer.c_str(), look.image.c_str(),
                         look.width, look.height);
}

void updateElements(int view, const std::vector<ElementUpdate>& updates) {
    // A frame in which nothing changed makes no call into JavaScript.
    if (updates.empty()) {
        return;
    }
    // Per element: index, left, top, width, height, font size in thousandths
    // of a pixel, flags (1 visible, 2 enabled, 4 caption follows), and the
    // caption's offset in `captions`.
    std::vector<std::int32_t> records;
    records.reserve(updates.size() * kUpdateFields);
    std::string captions;
    for (const ElementUpdate& update : updates) {
        const ElementState& state = update.state;
        // The offset is taken before the caption is appended. With "New" and then "Quit" changed,
        // the captions start at 0 and 4, the NUL after "New" counting as one byte. An unchanged
        // caption gets -1 and adds nothing to the buffer.
        const int captionAt = update.captionChanged ? static_cast<int>(captions.size()) : -1;
        if (update.captionChanged) {
            captions += state.caption;
            captions += '\0';
        }
        // The order must match the list above, and exactly kUpdateFields values must go in, or
        // every later record would be read shifted. The font size is scaled because records hold
        // only integers: 13.3333 pixels travel as 13333.
        records.insert(
            records.end(),
            {update.element, state.left, state.top, state.width, state.height,
             static_cast<std::int32_t>(std::lround(state.fontPx * 1000)),
             flag(state.visible, 1) | flag(state.enabled, 2) | flag(update.captionChanged, 4),
             captionAt});
    }
    // The page gets a view of `records` and a function reading from `captions`, not copies. Both
    // buffers die when this function returns, so the page has to use them during the call and keep
    // neither.
    velmo_js_update_elements(view, records.data(), static_cast<int>(updates.size()),
                             captions.c_str());
}

// The page fills `size` before the call returns, so the result is ready at once.
CaptionSize measureCaption(int view, int element, const std::string& caption, double fontPx) {
    std::array<int, 2> size{};
    velmo_js_measure_caption(view, element, caption.c_str(), fontPx, size.data());
    return {size[0], size[1]};
}

void setInputText(int view, int element, const std::string& text) {
    velmo_js_set_input_text(view, element, text.c_str());
}

void focusElement(int view, int element) {
    velmo_js_focus_element(view, element);
}

void addMenu(int view, int item, int parent, const std::string& name, const std::string& caption,
             const std::string& shortcut, bool separator, bool enabled) {
    // Booleans go across as 0 or 1, and the EM_JS side turns them back with `!= 0`.
    velmo_js_add_menu(view, item, parent, name.c_str(), caption.c_str(), shortcut.c_str(),
                      separator ? 1 : 0, enabled ? 1 : 0);
}

void setMenuEnabled(int view, int item, bool enabled) {
    velmo_js_set_menu_enabled(view, item, enabled ? 1 : 0);
}

void openMenu(int view, int menu) {
    velmo_js_open_menu(view, menu);
}

void alertMessage(const std::string& message) {
    velmo_js_alert(message.c_str());
}

void openInNewTab(const std::string& url) {
    velmo_js_open_in_new_tab(url.c_str());
}

void showEnded() {
    velmo_js_show_ended();
}

double now() {
    return velmo_js_now();
}

DateTime localDateTime() {
    std::array<int, 6> values{};
    velmo_js_local_date_time(values.data());
    // The order is the one the EM_JS function writes: year, month, day, hour, minute, second.
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

std::string localeDateText(int year, int month, int day) {
    return localeText(kDate, year, month, day);
}

std::string localeTimeText(int hour, int minute, int second) {
    return localeText(kTime, hour, minute, second);
}

std::string localeDecimalSeparator() {
    // The separator belongs to no date or time, so zeros fill the three number arguments.
    return localeText(kDecimal, 0, 0, 0);
}

}  // namespace velmo::web::page
