#include "web/MenuKeys.h"

#include <gtest/gtest.h>

#include <string>

#include "form/Window.h"
#include "menus/MenuBar.h"

namespace velmo::web {
namespace {

using Kind = MenuKeyAction::Kind;

struct Case {
    const char* what;
    std::int16_t keyCode;
    std::int16_t shift;
    Kind kind;
    int menu;            // for OpenMenu
    const char* item;    // name of the command, for Command
};

TEST(MenuKeys, KeysOfTheMenuBarInTheBrowser) {
    menus::MenuBar bar;
    const std::vector<form::MenuItem*> menus{&bar.menu, &bar.help};
    constexpr std::int16_t ctrl = form::kCtrlMask;
    constexpr std::int16_t alt = form::kAltMask;
    constexpr std::int16_t shift = form::kShiftMask;
    const Case cases[] = {
        {"F10 opens the first menu", 121, 0, Kind::OpenMenu, 0, ""},
        {"Shift+F10 is no menu key", 121, shift, Kind::None, -1, ""},
        {"Alt+M opens the game menu", 'M', alt, Kind::OpenMenu, 0, ""},
        {"Alt+H opens the help menu", 'H', alt, Kind::OpenMenu, 1, ""},
        {"Alt alone does nothing", form::kKeyAlt, alt, Kind::None, -1, ""},
        {"Alt+X opens nothing", 'X', alt, Kind::None, -1, ""},
        {"Ctrl+R practice", 'R', ctrl, Kind::Command, -1, "practice"},
        {"Ctrl+B Normal: Ctrl+N is the browser's", 'B', ctrl, Kind::Command, -1, "normal"},
        {"Ctrl+N is left to the browser", 'N', ctrl, Kind::None, -1, ""},
        {"Ctrl+M NightMare", 'M', ctrl, Kind::Command, -1, "night"},
        {"Ctrl+H HeLL", 'H', ctrl, Kind::Command, -1, "hell"},
        {"Ctrl+U user words", 'U', ctrl, Kind::Command, -1, "user"},
        {"Ctrl+X end", 'X', ctrl, Kind::Command, -1, "endg"},
        {"Ctrl+Shift+R is not Ctrl+R", 'R', ctrl | shift, Kind::None, -1, ""},
        {"Ctrl+Alt+X is not Ctrl+X", 'X', ctrl | alt, Kind::None, -1, ""},
        {"a letter alone is typing", 'R', 0, Kind::None, -1, ""},
        {"F1 is the game's", form::kKeyF1, 0, Kind::None, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MenuKeyAction action = menuKeyAction(menus, c.keyCode, c.shift);
        EXPECT_EQ(action.kind, c.kind);
        if (c.kind == Kind::OpenMenu) {
            EXPECT_EQ(action.menu, c.menu);
        }
        if (c.kind == Kind::Command) {
            ASSERT_NE(action.item, nullptr);
            EXPECT_EQ(action.item->name(), c.item);
        }
    }
}

TEST(MenuKeys, ADisabledCommandTakesItsKeyAndDoesNothing) {
    menus::MenuBar bar;
    const std::vector<form::MenuItem*> menus{&bar.menu, &bar.help};
    int loads = 0;
    bar.user.onClick = [&loads] { ++loads; };
    bar.user.setEnabled(false);
    const MenuKeyAction action = menuKeyAction(menus, 'U', form::kCtrlMask);
    ASSERT_EQ(action.kind, Kind::Command);
    action.item->click();
    EXPECT_EQ(loads, 0);
}

}  // namespace
}  // namespace velmo::web
