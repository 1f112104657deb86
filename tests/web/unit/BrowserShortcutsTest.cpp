/*
 * Checks that a key pressed in the browser leads to the right menu decision, and that the menu's
 * labels name the key to press there. Each press goes through designKeyCode first, and the code it
 * returns goes to MenuKeys::decide with the same modifiers. Both tests walk a table of rows
 * against a fresh MenuBar and tell its items apart by address.
 */
#include "web/BrowserShortcuts.h"

#include <gtest/gtest.h>

#include "form/MenuKeys.h"
#include "form/Window.h"
#include "menus/MenuBar.h"

namespace velmo::web {
namespace {

using form::MenuKeyAction;

// The menu keys as the browser's page asks the shared rule about them.
form::MenuKey decideInTheBrowser(const form::MenuKeys& keys, std::int16_t keyCode,
                                 std::int16_t modifiers) {
    // Both calls need the modifiers: B with Ctrl has to end at bar.normal, while B alone, with Alt
    // or with Ctrl+Shift has to pass.
    return keys.decide(designKeyCode(keyCode, modifiers), modifiers);
}

TEST(BrowserShortcuts, KeysOfTheMenuBarInTheBrowser) {
    menus::MenuBar bar;
    // The order counts, as F10 is expected to open bar.menu, the first of the list. The items go
    // in by address, so bar is declared before keys and outlives it.
    const form::MenuKeys keys({&bar.menu, &bar.help});
    constexpr std::int16_t kCtrl = form::kCtrlMask;
    constexpr std::int16_t kAlt = form::kAltMask;
    constexpr std::int16_t kShift = form::kShiftMask;
    const struct {
        const char* what;
        std::int16_t keyCode;
        std::int16_t modifiers;
        MenuKeyAction action;
        form::MenuItem* item;  // the menu opened or the command run
    } cases[] = {
        {"F10 opens the first menu", 121, 0, MenuKeyAction::OpenMenu, &bar.menu},
        {"Alt+H opens the help menu", 'H', kAlt, MenuKeyAction::OpenMenu, &bar.help},
        {"Alt alone", form::kKeyAlt, kAlt, MenuKeyAction::AltAlone, nullptr},
        {"Ctrl+R practice", 'R', kCtrl, MenuKeyAction::RunShortcut, &bar.practice},
        {"Ctrl+B Normal in the browser", 'B', kCtrl, MenuKeyAction::RunShortcut, &bar.normal},
        {"Ctrl+N, where a browser hands it on", 'N', kCtrl, MenuKeyAction::RunShortcut,
         &bar.normal},
        {"Ctrl+Shift+B is no shortcut", 'B', kCtrl | kShift, MenuKeyAction::Pass, nullptr},
        {"Alt+B is no shortcut", 'B', kAlt, MenuKeyAction::Pass, nullptr},
        {"B alone is typing", 'B', 0, MenuKeyAction::Pass, nullptr},
        {"Ctrl+H HeLL", 'H', kCtrl, MenuKeyAction::RunShortcut, &bar.hell},
        {"Ctrl+X end", 'X', kCtrl, MenuKeyAction::RunShortcut, &bar.endg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const form::MenuKey key = decideInTheBrowser(keys, c.keyCode, c.modifiers);
        EXPECT_EQ(key.action, c.action);
        // A null item leaves key.item unchecked, so Pass and AltAlone rows fix the action alone.
        if (c.item != nullptr) {
            EXPECT_EQ(key.item, c.item);
        }
    }
}

TEST(BrowserShortcuts, TheMenuShowsTheBrowsersKeys) {
    menus::MenuBar bar;
    const struct {
        const form::MenuItem* item;
        const char* shown;
    } cases[] = {
        {&bar.practice, "Ctrl+R"}, {&bar.normal, "Ctrl+B"}, {&bar.night, "Ctrl+M"},
        {&bar.hell, "Ctrl+H"},     {&bar.user, "Ctrl+U"},   {&bar.endg, "Ctrl+X"},
        {&bar.readhelp, ""},       {&bar.menu, ""},
    };
    for (const auto& c : cases) {
        // bar.normal must show Ctrl+B although Ctrl+N runs it too.
        EXPECT_EQ(shortcutLabel(*c.item), c.shown) << c.item->name();
    }
}

}  // namespace
}  // namespace velmo::web
