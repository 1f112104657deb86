#pragma once

#include <memory>
#include <string>
#include <vector>

#include "form/Element.h"
#include "form/MenuItem.h"
#include "form/MenuKeys.h"
#include "form/Window.h"
#include "web/PageBridge.h"

namespace velmo::web {

// Shows one window model on the page: its labels and pictures painted on
// the surface's canvas (with an accessible DOM mirror of the labels, which
// screen readers read), the input box a real <input>, the button a
// <button>, its menu bar as DOM menus. Property writes are gathered and
// applied once per animation frame by draw(); a text box's text is applied
// at once. The page reports the
// player's clicks, committed text, keys and menu choices back through the
// exported functions of PageEvents.cpp, which call the members below with
// this view's handle.
class WebFormView : private form::Window::Observer {
  public:
    // `container` is the page element the window's surface goes in ("stage"
    // for the main window); a dialog gets a dialog of its own with that id.
    WebFormView(form::Window& window, const std::string& container, bool dialog);
    ~WebFormView() override;
    WebFormView(const WebFormView&) = delete;
    WebFormView& operator=(const WebFormView&) = delete;

    form::Window& window() { return window_; }
    // The number the page knows this view by.
    int handle() const;

    // Applies the property writes since the last draw.
    void draw();

    // The player's actions, as the page reports them.
    void click(int element);
    // Committed text of a text box (never a composition still running).
    void enterText(int element, const std::string& utf8);
    // A key press that no composition took, before the focused element
    // sees it, decided by the shared menu keys (with the browser's Ctrl+B
    // for Ctrl+N); true when the page must keep it from the browser (a menu
    // key, F1 to F3).
    bool keyDown(int keyCode, int shift);
    void menuClick(int item);
    // The player closed a dialog's surface: the window unloads; its host
    // drops the view at the next draw.
    void closed();
    bool closeRequested() const { return closeRequested_; }

  private:
    class ElementBinding : public form::ElementObserver {
      public:
        ElementBinding(WebFormView& view, form::Element& element, int index);
        ~ElementBinding() override;
        ElementBinding(const ElementBinding&) = delete;
        ElementBinding& operator=(const ElementBinding&) = delete;
        void propertyChanged(form::Property property) override;
        // Adds the element's new state to the frame's updates, when it changed.
        void draw(std::vector<page::ElementUpdate>& updates);
        form::Element& element() { return element_; }

      private:
        // A label's rectangle and point size by the shared label rules,
        // from its caption as the page measures it.
        void layOutLabel(page::ElementState& state);

        WebFormView& view_;
        form::Element& element_;
        int index_;
        bool dirty_ = true;
        // The caption last laid out, and its point size and size there.
        std::string laidOutCaption_;
        float laidOutPoints_ = 0;
        page::CaptionSize laidOutSize_;
        // The caption the page shows; none sent yet at first.
        std::string sentCaption_;
        bool captionSent_ = false;
    };

    class MenuBinding : public form::MenuItem::Observer {
      public:
        MenuBinding(WebFormView& view, form::MenuItem& item, int index);
        ~MenuBinding() override;
        MenuBinding(const MenuBinding&) = delete;
        MenuBinding& operator=(const MenuBinding&) = delete;
        void enabledChanged() override;
        form::MenuItem& item() { return item_; }

      private:
        WebFormView& view_;
        form::MenuItem& item_;
        int index_;
    };

    void windowChanged(form::WindowProperty property) override;
    void addMenus(const std::vector<form::MenuItem*>& items, int parent);
    ElementBinding* binding(int element);

    form::Window& window_;
    form::MenuKeys menuKeys_;
    std::vector<std::unique_ptr<ElementBinding>> elements_;
    std::vector<std::unique_ptr<MenuBinding>> menus_;
    std::vector<page::ElementUpdate> updates_;  // one frame's, kept for its capacity
    bool closeRequested_ = false;
};

}  // namespace velmo::web
