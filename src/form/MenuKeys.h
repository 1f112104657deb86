#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "form/MenuItem.h"

namespace velmo::form {

// A modifier held with a key that the game's modifier bits do not carry
// (the Meta or Windows key). A view adds it to kShiftMask, kCtrlMask and
// kAltMask so that chords with it open no menu.
inline constexpr std::int16_t kOtherModifierMask = 8;

enum class MenuKeyAction : std::uint8_t {
    // Raise the window's KeyDown, then let the focused element have the key
    // as usual (in the input box: typing, or an editing key such as Ctrl+A).
    Pass,
    // Alt pressed on its own: raise KeyDown, and neither the press nor its
    // release opens anything or moves the keyboard focus to the menu bar,
    // which would lose the player's next key (Alt is part of the Extreme
    // chord). A view whose toolkit does that on a lone Alt must stop it.
    AltAlone,
    // F10, or Alt with a top-level menu's access letter: open that menu, if
    // it is enabled, with its first item chosen. No KeyDown is raised and the
    // key goes no further; the arrows and Enter then choose, and Esc closes
    // the menu and gives the focus back to where it was.
    OpenMenu,
    // Ctrl with the letter of an enabled menu item's shortcut: click the
    // item. As with OpenMenu, no KeyDown is raised and the key goes no
    // further: it is a menu key even in the input box, never one of the box's
    // own editing keys (Ctrl+X, Ctrl+U and Ctrl+H among them).
    RunShortcut,
    // The same chord while its item is disabled: raise KeyDown, and the key
    // goes no further: still a menu key, never an editing key.
    DisabledShortcut,
};

// What a key press means to the menu bar.
struct MenuKey {
    MenuKeyAction action = MenuKeyAction::Pass;
    std::size_t menu = 0;      // OpenMenu: the top-level menu, by its place in the bar
    MenuItem* item = nullptr;  // OpenMenu: that menu; the shortcuts: their item
    // Keys that open a menu or run an item do not reach the window's KeyDown.
    bool raisesKeyDown() const {
        return action != MenuKeyAction::OpenMenu && action != MenuKeyAction::RunShortcut;
    }

    friend bool operator==(const MenuKey&, const MenuKey&) = default;
};

// The menu keys of one window, the same in every edition: F10 opens the first
// menu; Alt with a top-level menu's access letter opens that menu; Ctrl with
// a shortcut letter runs its item; Alt alone does nothing but raise KeyDown.
// The answer reads the items' enabled state as it is at the press.
// Each chord counts only with exactly those modifiers (Shift+F10, Alt+F10,
// Ctrl+Shift+N and any chord with kOtherModifierMask pass as plain keys).
// The answer is the same whichever element has the focus: from the input box
// too, F10 and Alt+letter open the menus and the shortcuts win over the
// box's editing keys.
class MenuKeys {
  public:
    MenuKeys() = default;
    // From a window's menu bar: its top-level menus in order, with their
    // submenus. The items must outlive this value.
    explicit MenuKeys(const std::vector<MenuItem*>& menus);

    // `keyCode` and `modifiers` as the window's KeyDown takes them (modifier
    // keys pressed alone carry their own bit), plus kOtherModifierMask.
    MenuKey decide(std::int16_t keyCode, std::int16_t modifiers) const;

  private:
    void addShortcuts(const std::vector<MenuItem*>& items);

    std::vector<MenuItem*> menus_;
    std::vector<MenuItem*> shortcuts_;  // the items with a Ctrl+letter shortcut
};

}  // namespace velmo::form
