/*
 * Builds a native menu from the menu models and links the two both ways. The constructor walks the
 * tree through addItems, recording an Item for each entry, then attaches the items as observers,
 * so that model changes reach the HMENU. In the other direction, command finds an item by id and
 * clicks its model. detach cuts both links, and the models must still exist when it runs.
 */
#include "win32/MenuBar.h"

#include <cwctype>
#include <string>

#include "form/MenuItem.h"

namespace velmo::win32 {
namespace {

constexpr UINT kFirstCommandId = 1000;

// A caption as a menu shows it: "&" is not a mnemonic mark here.
std::wstring menuText(const form::MenuItem& item) {
    std::wstring text;
    for (const char16_t ch : item.caption()) {
        // Windows draws "&&" as one ampersand, so "A & B" is passed as "A && B".
        if (ch == u'&') {
            text += L'&';
        }
        text += static_cast<wchar_t>(ch);
    }
    return text;
}

}  // namespace

// One menu item and its place in the menu bar.
struct MenuBar::Item : form::MenuItem::Observer {
    Item(HWND owner, form::MenuItem& model, HMENU parent, UINT position, UINT id)
        : owner(owner), model(model), parent(parent), position(position), id(id) {}

    void enabledChanged() override {
        const UINT state = model.enabled() ? MF_ENABLED : MF_GRAYED;
        if (id != 0) {
            EnableMenuItem(parent, id, MF_BYCOMMAND | state);
        } else {
            EnableMenuItem(parent, position, MF_BYPOSITION | state);
        }
        // The model may change after the window is gone. DrawMenuBar is needed because Windows
        // does not redraw a changed bar by itself.
        if (IsWindow(owner) != 0) {
            DrawMenuBar(owner);
        }
    }

    HWND owner;
    form::MenuItem& model;
    HMENU parent;
    UINT position;
    UINT id;  // 0 for a submenu or a separator
};

MenuBar::MenuBar(form::Window& window, HWND owner) : owner_(owner) {
    if (window.menus().empty()) {
        return;
    }
    bar_ = CreateMenu();
    addItems(bar_, window.menus());
    // From here the window owns the bar and destroys it along with itself, so the destructor does
    // not.
    SetMenu(owner_, bar_);
    for (const auto& item : items_) {
        item->model.setObserver(item.get());
        // Items are appended enabled, so only the disabled ones need a first update.
        if (!item->model.enabled()) {
            item->enabledChanged();
        }
    }
}

MenuBar::~MenuBar() {
    detach();
}

void MenuBar::add(form::MenuItem& model, HMENU parent, UINT position, UINT id) {
    items_.push_back(std::make_unique<Item>(owner_, model, parent, position, id));
}

void MenuBar::addItems(HMENU menu, const std::vector<form::MenuItem*>& items) {
    UINT position = 0;
    for (form::MenuItem* item : items) {
        if (item->isSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            add(*item, menu, position++, 0);
            continue;
        }
        std::wstring text = menuText(*item);
        // A top-level item gets a popup even without children. The comparison relies on bar_ being
        // set before the walk starts.
        if (!item->children().empty() || menu == bar_) {
            HMENU submenu = CreatePopupMenu();
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                        text.c_str());
            add(*item, menu, position++, 0);
            addItems(submenu, item->children());
            continue;
        }
        // Ids count all recorded items, so they are unique but have gaps: if the first menu is
        // item 0, its first command gets 1001.
        const UINT id = kFirstCommandId + static_cast<UINT>(items_.size());
        if (const char letter = item->shortcutLetter(); letter >= 'A' && letter <= 'Z') {
            text += L"\tCtrl+";
            text += static_cast<wchar_t>(letter);
        }
        AppendMenuW(menu, MF_STRING, id, text.c_str());
        add(*item, menu, position++, id);
    }
}

bool MenuBar::command(UINT id) {
    // Submenus and separators share id 0, so it must not match one of them.
    if (id == 0) {
        return false;
    }
    for (const auto& item : items_) {
        if (item->id == id) {
            // After detach the id is still reported as found, but nothing is clicked.
            if (attached_) {
                item->model.click();
            }
            return true;
        }
    }
    return false;
}

LRESULT MenuBar::menuChar(wchar_t typed, HMENU menu) const {
    if (bar_ == nullptr || menu != bar_) {
        return -1;
    }
    for (const auto& item : items_) {
        const char letter = item->model.accessLetter();
        // The typed letter is upper-cased, so the access letter must be a capital: "f" matches 'F'
        // and opens the menu at that position. With no match, MNC_CLOSE ends the menu mode.
        if (item->parent == bar_ && letter != 0 &&
            std::towupper(typed) == static_cast<wchar_t>(letter)) {
            return MAKELRESULT(item->position, MNC_EXECUTE);
        }
    }
    return MAKELRESULT(0, MNC_CLOSE);
}

void MenuBar::detach() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    for (const auto& item : items_) {
        item->model.setObserver(nullptr);
    }
}

}  // namespace velmo::win32
