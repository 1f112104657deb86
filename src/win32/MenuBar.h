#pragma once

#include "win32/WindowsApi.h"

#include <memory>
#include <vector>

#include "form/Window.h"

namespace velmo::win32 {

// A window model's menu tree as a native menu bar (HMENU), each command
// showing its Ctrl+letter shortcut, built in one walk of the menu models.
// Each item's enabled state follows its model; a chosen item (by the mouse
// or the keyboard in the menu) clicks its model. The shortcut keys
// themselves are the view's (form::MenuKeys decides them). The captions
// carry no mnemonic mark: the top-level menus' access letters stand in for
// them (WM_MENUCHAR).
class MenuBar {
  public:
    // Builds the bar of `window`'s menus and sets it on `owner`; nothing
    // when the window has no menus.
    MenuBar(form::Window& window, HWND owner);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    bool empty() const { return bar_ == nullptr; }

    // Clicks the item of a WM_COMMAND's menu id; false when there is none.
    bool command(UINT id);
    // The answer to WM_MENUCHAR for a letter typed with Alt on `menu`, or
    // nothing (-1) when `menu` is not this bar.
    LRESULT menuChar(wchar_t typed, HMENU menu) const;

    // Stops watching the models and clicking them.
    void detach();
    // The bar was destroyed with its window.
    void windowDestroyed() { bar_ = nullptr; }

  private:
    struct Item;

    void addItems(HMENU menu, const std::vector<form::MenuItem*>& items);
    void add(form::MenuItem& model, HMENU parent, UINT position, UINT id);

    HWND owner_;
    HMENU bar_ = nullptr;
    std::vector<std::unique_ptr<Item>> items_;
    bool attached_ = true;
};

}  // namespace velmo::win32
