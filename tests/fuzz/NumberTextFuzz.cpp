// Numbers stored as text: the settings values and the window position read
// from them at start-up. The input is taken as text (each byte one
// character) and, where long enough, as the bits of a double, a float and
// an integer. Checked: a text that reads as a number reads as a finite one,
// blanks around it change nothing, and the number written back as text
// reads as the same number to 15 digits with either decimal separator; a
// whole window position round-trips exactly; and the main window opens at a
// finite position, on a screen or at the origin, whatever is stored.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "FuzzCheck.h"
#include "form/Scheduler.h"
#include "platform/SettingsStore.h"
#include "play/Form1.h"
#include "play/Layout.h"
#include "support/TestRuntime.h"
#include "text/NumberText.h"

namespace velmo::fuzz {
namespace {

// `value` as the platform's conversion to `digits` significant digits
// would read back.
double rounded(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    return std::strtod(text, nullptr);
}

void checkDouble(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    for (const char16_t separator : {u'.', u','}) {
        const Text text = numbers::doubleText(value, separator);
        const std::optional<double> back = numbers::parseNumber(text);
        if (!std::isfinite(rounded(value, 15))) {
            // The largest doubles round, at 15 digits, past the largest double.
            require(!back.has_value(), "a text beyond the largest double is no number");
            continue;
        }
        require(back.has_value(), "a number's text reads as a number");
        require(*back == rounded(value, 15), "a number reads back to 15 digits");
        require(numbers::doubleText(*back, separator) == text, "its text reads back to itself");
    }
}

void checkSingle(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    const std::optional<double> back = numbers::parseNumber(numbers::singleText(value));
    require(back.has_value(), "a single's text reads as a number");
    require(static_cast<float>(*back) == static_cast<float>(rounded(value, 7)),
            "a single reads back to 7 digits");
    // Window positions are whole twips: those round-trip exactly.
    if (value == std::floor(value) && std::fabs(value) <= 9999999.0F) {
        require(static_cast<float>(*back) == value, "a whole position round-trips exactly");
    }
}

// The main window opened with `left` and `top` stored, on a desktop with
// one screen or with none known.
void checkWindowPosition(const Text& left, const Text& top, bool screenKnown) {
    test::TestRuntime services;
    services.settings.values[{settings::kApp, settings::kPositionSection, settings::kLeftKey}] =
        left;
    services.settings.values[{settings::kApp, settings::kPositionSection, settings::kTopKey}] = top;
    if (!screenKnown) {
        services.desktop.rects.clear();
    }
    Runtime runtime = services.runtime();
    form::Scheduler scheduler;
    play::Form1 form(runtime, scheduler);
    form.window().load();
    const float x = form.window().left();
    const float y = form.window().top();
    require(std::isfinite(x) && std::isfinite(y), "the window opens at a finite position");
    if (screenKnown) {
        // The outer window: the client area, its frame and menu bar.
        const ScreenRect frame{x, y, play::kClientWidth,
                               play::kClientHeight + play::kFrameAndMenuHeight};
        require((x == 0 && y == 0) || frame.intersects(services.desktop.rects.front()),
                "the window opens on a screen or at the origin");
    }
    const std::optional<double> stored = numbers::parseNumber(left);
    if (!stored) {
        require(x == 0, "a stored text that is no number counts as 0");
    }
    // What the window stores when it closes opens it at the same place.
    form.window().unload();
    play::Form1 again(runtime, scheduler);
    again.window().load();
    if (x == std::floor(x) && std::fabs(x) <= 9999999.0F && y == std::floor(y) &&
        std::fabs(y) <= 9999999.0F) {
        require(again.window().left() == x && again.window().top() == y,
                "a whole position is restored where it was left");
    }
}

}  // namespace
}  // namespace velmo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    using fuzz::require;
    const Text text(data, data + size);
    const std::optional<double> value = numbers::parseNumber(text);
    if (value) {
        require(std::isfinite(*value), "a stored number is finite");
        require(numbers::parseNumber(u" \t" + text + u"\t ") == value,
                "blanks around a number change nothing");
        fuzz::checkDouble(*value);
        fuzz::checkSingle(static_cast<float>(
            std::fabs(*value) <= std::numeric_limits<float>::max() ? *value : 0.0));
    }
    if (size >= sizeof(double)) {
        double bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        fuzz::checkDouble(bits);
        float single = 0;
        std::memcpy(&single, data, sizeof single);
        fuzz::checkSingle(single);
        std::int64_t whole = 0;
        std::memcpy(&whole, data, sizeof whole);
        const std::optional<double> read = numbers::parseNumber(numbers::integerText(whole));
        require(read.has_value() && (std::llabs(whole) > (std::int64_t{1} << 53) ||
                                     static_cast<std::int64_t>(*read) == whole),
                "a whole number reads back exactly");
    }
    // The text as the stored left edge, its second half as the top edge.
    fuzz::checkWindowPosition(text, text.substr(size / 2), size % 2 == 0);
    return 0;
}
