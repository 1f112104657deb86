/*
 * Turns a key press into a menu action without performing it. The constructor flattens the menu
 * tree into a list of shortcut items, and decide() matches each press against that list and the
 * top-level menus.
 */
#include "form/MenuKeys.h"

#include "form/Window.h"

namespace velmo::form {
namespace {

constexpr std::int16_t kChordMask = kShiftMask | kCtrlMask | kAltMask | kOtherModifierMask;

bool isLetter(std::int16_t keyCode) {
    return keyCode >= 'A' && keyCode <= 'Z';
}

}  // namespace

// The tree is walked once, here, so items added to it later have no working shortcut.
MenuKeys::MenuKeys(const std::vector<MenuItem*>& menus) : menus_(menus) {
    addShortcuts(menus);
}

void MenuKeys::addShortcuts(const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items) {
        // Only leaves are collected; a shortcut letter on an item with children is ignored.
        if (item->children().empty()) {
            if (item->shortcutLetter() != 0) {
                shortcuts_.push_back(item);
            }
        } else {
            addShortcuts(item->children());
        }
    }
}

MenuKey MenuKeys::decide(std::int16_t keyCode, std::int16_t modifiers) const {
    const auto chord = static_cast<std::int16_t>(modifiers & kChordMask);
    // Tested before the chord, since Alt pressed alone carries its own modifier bit.
    if (keyCode == kKeyAlt) {
        return {.action = MenuKeyAction::AltAlone};
    }
    if (keyCode == kKeyF10 && chord == 0 && !menus_.empty()) {
        return {.action = MenuKeyAction::OpenMenu, .menu = 0, .item = menus_.front()};
    }
    if (!isLetter(keyCode)) {
        return {};
    }
    // Equality, not a bit test: Ctrl+Alt+N matches neither this chord nor the Ctrl one and passes.
    if (chord == kAltMask) {
        for (std::size_t i = 0; i < menus_.size(); ++i) {
            if (menus_[i]->accessLetter() == keyCode) {
                return {.action = MenuKeyAction::OpenMenu, .menu = i, .item = menus_[i]};
            }
        }
    }
    if (chord == kCtrlMask) {
        for (MenuItem* item : shortcuts_) {
            // The first match in menu order wins, even if it is disabled.
            if (item->shortcutLetter() == keyCode) {
                return {.action = item->enabled() ? MenuKeyAction::RunShortcut
                                                  : MenuKeyAction::DisabledShortcut,
                        .item = item};
            }
        }
    }
    return {};
}

}  // namespace velmo::form
