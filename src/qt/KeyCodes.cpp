/*
 * Turns a QKeyEvent into a numeric key code and modifier bits, holding no state between calls.
 * keyCode tries the keypad first, then letters, digits and function keys by arithmetic on Qt's
 * consecutive key values, and last a search of kKeyTable; the first step that knows the key
 * decides. The modifier functions are independent of that: chordBits takes the result of shiftBits
 * and adds one more bit.
 */
#include "qt/KeyCodes.h"

#include <QKeyEvent>

#include "form/MenuKeys.h"
#include "form/Window.h"

namespace velmo::qt {
namespace {

// Several Qt keys may share a code, so the table can be read only from qtKey to code. The first
// matching row wins, which means a second row for the same qtKey would have no effect.
struct KeyEntry {
    int qtKey;
    std::int16_t code;
};

// Keys whose code is not their own character. Shifted punctuation of the
// US layout maps back to the key that carries it.
constexpr KeyEntry kKeyTable[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, form::kKeyShift},
    {Qt::Key_Control, form::kKeyControl},
    {Qt::Key_Alt, form::kKeyAlt},
    {Qt::Key_AltGr, form::kKeyAlt},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Kana_Lock, 21},
    {Qt::Key_Kanji, 25},
    {Qt::Key_Escape, 27},
    {Qt::Key_Henkan, 28},
    {Qt::Key_Muhenkan, 29},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_yen, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_Eisu_toggle, 240},
    {Qt::Key_Hiragana_Katakana, 242},
    {Qt::Key_Zenkaku_Hankaku, 243},
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
};

// Keypad keys, which Qt reports as their character with the keypad flag.
std::int16_t keypadCode(int key) {
    // Keypad 5 gives 96 + 5 = 101, while the 5 of the main row gives 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<std::int16_t>(96 + (key - Qt::Key_0));
    }
    switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            // Zero sends keyCode on to its later steps. Keypad Enter, for one, gets 13 from the
            // table, and a keypad key that Qt reports as Key_Home gets 36.
            return 0;
    }
}

}  // namespace

std::int16_t keyCode(const QKeyEvent& event) {
    const int key = event.key();
    // This has to come before the digit range and the table, which ignore the keypad flag and
    // would give keypad 5 and keypad plus the codes of the main keys, 53 and 187.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (const std::int16_t code = keypadCode(key); code != 0) {
            return code;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<std::int16_t>(key);  // Qt's letter keys are the capitals
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt::Key_0 to Qt::Key_9 have the values 48 to 57, so no offset is needed.
        return static_cast<std::int16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // F5 gives 112 + 4 = 116, and F24, the last one accepted, gives 135.
        return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
    }
    for (const KeyEntry& entry : kKeyTable) {
        if (entry.qtKey == key) {
            return entry.code;
        }
    }
    return 0;
}

std::int16_t shiftBits(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    std::int16_t bits = 0;
    // The key is tested as well as the modifiers, so an event of the Shift key itself carries the
    // bit even if its modifiers do not. Ctrl and Alt below work the same way.
    if (modifiers.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Shift) {
        bits |= form::kShiftMask;
    }
    if (modifiers.testFlag(Qt::ControlModifier) || event.key() == Qt::Key_Control) {
        bits |= form::kCtrlMask;
    }
    if (modifiers.testFlag(Qt::AltModifier) || event.key() == Qt::Key_Alt) {
        bits |= form::kAltMask;
    }
    return bits;
}

std::int16_t chordBits(const QKeyEvent& event) {
    std::int16_t bits = shiftBits(event);
    // Only the held modifiers count here; the Meta key itself is not tested as shiftBits tests its
    // three keys.
    if (event.modifiers().testFlag(Qt::MetaModifier)) {
        bits |= form::kOtherModifierMask;
    }
    return bits;
}

}  // namespace velmo::qt
