#pragma once

#include <cstdint>
#include <vector>

#include "form/MenuItem.h"

namespace velmo::web {

// What a key pressed outside the open menus does to the menu bar.
struct MenuKeyAction {
    enum class Kind {
        None,      // not a menu key: the key goes on to the game
        OpenMenu,  // opens the top-level menu `menu`
        Command,   // runs the command `item` (its click, which a disabled item ignores)
    };
    Kind kind = Kind::None;
    int menu = -1;                       // index among the window's menus, for OpenMenu
    form::MenuItem* item = nullptr;      // for Command
};

// As in the desktop editions: F10 alone opens the first menu, Alt with a
// menu's access letter that menu, Ctrl with a command's shortcut letter (in
// the browser's assignment, see browserShortcutLetter) runs that command.
// `keyCode` is the key's code (letters as their upper-case ASCII), `shift`
// the modifier bits of form::ShiftBits.
MenuKeyAction menuKeyAction(const std::vector<form::MenuItem*>& menus, std::int16_t keyCode,
                            std::int16_t shift);

}  // namespace velmo::web
