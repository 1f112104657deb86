/*
 * Checks how MenuKeys turns a key code and its modifiers into a decision: open a menu, run an
 * item's shortcut, report Alt pressed by itself, or let the key pass. Each test builds a fresh
 * Bar, hands pointers to its two top menus to MenuKeys, and compares the returned action, item and
 * menu index. The table covers a bar whose items are enabled; separate tests cover a disabled item
 * and a window without menus.
 */
#include <gtest/gtest.h>

#include <string>

#include "form/MenuKeys.h"
#include "form/Window.h"
#include "support/NamedCases.h"

namespace velmo::form {
namespace {

using test::PrintTo;

// A menu bar shaped like the game's: a game menu (Alt+M) whose new-game
// submenu holds Ctrl+letter items, and a help menu (Alt+H) without any. The
// letters M and H are both access letters and shortcut letters.
struct Bar {
    MenuItem menu{"menu", u"メニュー"};
    MenuItem startg{"startg", u"新規ゲーム"};
    MenuItem practice{"practice", u"練習", 'R'};
    MenuItem night{"night", u"NightMare", 'M'};
    MenuItem hell{"hell", u"Hell", 'H'};
    MenuItem kubun{"kubun", u"-"};
    MenuItem endg{"endg", u"終了", 'X'};
    MenuItem help{"help", u"ヘルプ"};
    MenuItem jouhou{"jouhou", u"情報"};

    // The items are linked, not copied: a decision later points at these very members, so a Bar
    // must stay in place while its MenuKeys is in use. The letter items sit two levels down and
    // endg one, so shortcuts have to be found at either depth.
    Bar() {
        menu.setAccessLetter('M');
        help.setAccessLetter('H');
        menu.add(startg);
        startg.add(practice);
        startg.add(night);
        startg.add(hell);
        menu.add(kubun);
        menu.add(endg);
        help.add(jouhou);
    }
};

// Being constexpr matters: kAlt | kShift is an int after promotion, and a braced KeyCase takes it
// as an int16_t only because it is a constant that fits.
constexpr std::int16_t kNone = 0;
constexpr std::int16_t kShift = kShiftMask;
constexpr std::int16_t kCtrl = kCtrlMask;
constexpr std::int16_t kAlt = kAltMask;
constexpr std::int16_t kMeta = kOtherModifierMask;

struct KeyCase {
    const char* label;
    std::int16_t keyCode;
    std::int16_t modifiers;
    MenuKeyAction action;
    const char* target;  // the menu opened or the item run, by name; "" for none
};

class MenuKeyDecision : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeyDecision, IsTheSameInEveryEdition) {
    const KeyCase& c = GetParam();
    Bar bar;
    // The order here gives the menu index checked below: menu is 0 and help is 1. F10 opens index
    // 0.
    const MenuKeys keys({&bar.menu, &bar.help});
    const MenuKey key = keys.decide(c.keyCode, c.modifiers);
    EXPECT_EQ(key.action, c.action);
    // A decision without an item reads as "", so Pass and AltAlone rows also prove that the
    // pointer is null.
    EXPECT_EQ(key.item != nullptr ? key.item->name() : std::string(), c.target);
    if (c.action == MenuKeyAction::OpenMenu) {
        EXPECT_EQ(key.menu, std::string(c.target) == "menu" ? 0U : 1U);
    }
    EXPECT_EQ(key.raisesKeyDown(),
              c.action != MenuKeyAction::OpenMenu && c.action != MenuKeyAction::RunShortcut);
}

using enum MenuKeyAction;

// Modifiers must match exactly: 'R' with Ctrl runs practice, but with Ctrl and Shift it passes.
// The Alt key itself is the exception, giving AltAlone even with Shift and Ctrl held.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeyDecision,
    ::testing::Values(
        KeyCase{"F10 opens the first menu", kKeyF10, kNone, OpenMenu, "menu"},
        KeyCase{"Alt F10 opens nothing", kKeyF10, kAlt, Pass, ""},
        KeyCase{"Shift F10 opens nothing", kKeyF10, kShift, Pass, ""},
        KeyCase{"Ctrl F10 opens nothing", kKeyF10, kCtrl, Pass, ""},
        KeyCase{"Meta F10 opens nothing", kKeyF10, kMeta, Pass, ""},
        KeyCase{"Alt M opens the game menu", 'M', kAlt, OpenMenu, "menu"},
        KeyCase{"Alt H opens the help menu", 'H', kAlt, OpenMenu, "help"},
        KeyCase{"Alt with another letter is a plain key", 'Q', kAlt, Pass, ""},
        KeyCase{"Alt Shift M opens nothing", 'M', kAlt | kShift, Pass, ""},
        KeyCase{"Alt alone", kKeyAlt, kAlt, AltAlone, ""},
        KeyCase{"Alt held in the Extreme chord", kKeyAlt, kShift | kCtrl | kAlt, AltAlone, ""},
        KeyCase{"Ctrl alone is a plain key", kKeyControl, kCtrl, Pass, ""},
        KeyCase{"Ctrl R runs practice from its submenu", 'R', kCtrl, RunShortcut, "practice"},
        KeyCase{"Ctrl M runs NightMare not the menu", 'M', kCtrl, RunShortcut, "night"},
        KeyCase{"Ctrl H runs HeLL not the help menu", 'H', kCtrl, RunShortcut, "hell"},
        KeyCase{"Ctrl X ends the game rather than cutting", 'X', kCtrl, RunShortcut, "endg"},
        KeyCase{"Ctrl with another letter is an editing key", 'A', kCtrl, Pass, ""},
        KeyCase{"Ctrl Shift R is not the shortcut", 'R', kCtrl | kShift, Pass, ""},
        KeyCase{"Ctrl Alt R is not the shortcut", 'R', kCtrl | kAlt, Pass, ""},
        KeyCase{"a letter alone is typing", 'M', kNone, Pass, ""},
        KeyCase{"F1 is a power-up key", kKeyF1, kNone, Pass, ""}),
    test::kByLabel);

TEST(MenuKeys, ADisabledShortcutReachesTheGameButNeverEdits) {
    Bar bar;
    const MenuKeys keys({&bar.menu, &bar.help});
    // Disabled after keys was built, so decide must read the item's state at each call.
    bar.practice.setEnabled(false);  // the menu's items while a level runs
    const MenuKey key = keys.decide('R', kCtrl);
    EXPECT_EQ(key.action, MenuKeyAction::DisabledShortcut);
    EXPECT_EQ(key.item, &bar.practice);
    EXPECT_TRUE(key.raisesKeyDown());

    bar.practice.setEnabled(true);
    EXPECT_EQ(keys.decide('R', kCtrl).action, MenuKeyAction::RunShortcut);
}

TEST(MenuKeys, AWindowWithoutMenusOpensNothingAndRunsNothing) {
    const MenuKeys keys;
    EXPECT_EQ(keys.decide(kKeyF10, kNone).action, MenuKeyAction::Pass);
    EXPECT_EQ(keys.decide('M', kAlt).action, MenuKeyAction::Pass);
    EXPECT_EQ(keys.decide('R', kCtrl).action, MenuKeyAction::Pass);
    EXPECT_EQ(keys.decide(kKeyAlt, kAlt).action, MenuKeyAction::AltAlone);
}

}  // namespace
}  // namespace velmo::form
