/*
 * Decides what a key press means for the menu bar without carrying it out: the caller gets an
 * action holding a menu index or an item. F10, Alt and Ctrl are told apart by exact modifier
 * values, so an added Shift makes the key an ordinary one.
 */
#include "web/MenuKeys.h"

#include "form/Window.h"
#include "web/PageStyle.h"

namespace velmo::web {
namespace {

constexpr std::int16_t kKeyF10 = 121;

// Searches depth first, an item before its children and those before its next sibling, so the
// first of two equal shortcuts wins.
form::MenuItem* findShortcut(const std::vector<form::MenuItem*>& items, char letter) {
    for (form::MenuItem* item : items) {
        if (!item->isSeparator() && browserShortcutLetter(*item) == letter) {
            return item;
        }
        if (form::MenuItem* found = findShortcut(item->children(), letter)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

MenuKeyAction menuKeyAction(const std::vector<form::MenuItem*>& menus, std::int16_t keyCode,
                            std::int16_t shift) {
    const bool letter = keyCode >= 'A' && keyCode <= 'Z';
    if (keyCode == kKeyF10 && shift == 0 && !menus.empty()) {
        return {MenuKeyAction::Kind::OpenMenu, 0, nullptr};
    }
    if (letter && shift == form::kAltMask) {
        for (std::size_t i = 0; i < menus.size(); ++i) {
            if (menus[i]->accessLetter() == static_cast<char>(keyCode)) {
                return {MenuKeyAction::Kind::OpenMenu, static_cast<int>(i), nullptr};
            }
        }
    }
    if (letter && shift == form::kCtrlMask) {
        if (form::MenuItem* item = findShortcut(menus, static_cast<char>(keyCode))) {
            return {MenuKeyAction::Kind::Command, -1, item};
        }
    }
    // An Alt or Ctrl letter that matched nothing also ends here, as Kind::None.
    return {};
}

}  // namespace velmo::web
