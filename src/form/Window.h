#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "form/Colour.h"
#include "form/Element.h"
#include "form/MenuItem.h"

namespace velmo::form {

// Modifier bits of a key event.
enum ShiftBits : std::int16_t {
    kShiftMask = 1,
    kCtrlMask = 2,
    kAltMask = 4,
};

// Key codes of the keys the game looks at.
enum KeyCode : std::int16_t {
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyAlt = 18,
    kKeyF1 = 112,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF10 = 121,
};

enum class WindowProperty { Left, Top, BackColour, Caption };

// How the window may be handled by the player.
struct WindowStyle {
    bool minimizeBox = true;
    bool maximizeBox = false;
    bool movable = true;
    bool centredOnScreen = false;  // the first show centres it
};

// A top-level window: its outer position in screen twips, its client area,
// background colour, menu bar and elements (in declaration order), and its
// lifecycle events. `load()` runs `onLoad` once, before the first show;
// `unload()` runs `onUnload` when the player closes the window. Ending the
// process at once runs neither.
class Window {
  public:
    class Observer {
      public:
        virtual ~Observer() = default;
        virtual void windowChanged(WindowProperty property) = 0;
    };

    Window(std::string name, Text caption, float clientWidth, float clientHeight, Colour backColour,
           WindowStyle style = {})
        : name_(std::move(name)),
          caption_(std::move(caption)),
          clientWidth_(clientWidth),
          clientHeight_(clientHeight),
          backColour_(backColour),
          style_(style) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return name_; }
    const WindowStyle& style() const { return style_; }
    float clientWidth() const { return clientWidth_; }
    float clientHeight() const { return clientHeight_; }
    std::string icon;  // asset name of the window icon

    const Text& caption() const { return caption_; }
    void setCaption(TextView caption) {
        if (caption_ != caption) {
            caption_ = Text(caption);
            notify(WindowProperty::Caption);
        }
    }

    float left() const { return left_; }
    float top() const { return top_; }
    void setLeft(float twips) {
        if (left_ != twips) {
            left_ = twips;
            notify(WindowProperty::Left);
        }
    }
    void setTop(float twips) {
        if (top_ != twips) {
            top_ = twips;
            notify(WindowProperty::Top);
        }
    }

    Colour backColour() const { return backColour_; }
    void setBackColour(Colour colour) {
        if (!(backColour_ == colour)) {
            backColour_ = colour;
            notify(WindowProperty::BackColour);
        }
    }

    // Elements and menus, in declaration order; they belong to the window's
    // owner. An element adds itself when it is built with the window.
    const std::vector<Element*>& elements() const { return elements_; }
    const std::vector<MenuItem*>& menus() const { return menus_; }
    void addMenu(MenuItem& menu) { menus_.push_back(&menu); }

    bool loaded() const { return loaded_; }
    void load() {
        if (!loaded_) {
            loaded_ = true;
            if (onLoad) {
                onLoad();
            }
        }
    }
    void unload() {
        if (loaded_) {
            loaded_ = false;
            if (onUnload) {
                onUnload();
            }
        }
    }

    // Key preview: the view calls this for every key press before the focused
    // element sees the key; the key is left to that element afterwards.
    void keyDown(std::int16_t keyCode, std::int16_t shift) {
        if (onKeyDown) {
            onKeyDown(keyCode, shift);
        }
    }

    void setObserver(Observer* observer) { observer_ = observer; }

    std::function<void()> onLoad;
    std::function<void()> onUnload;
    std::function<void(std::int16_t keyCode, std::int16_t shift)> onKeyDown;

  private:
    friend class Element;
    void add(Element& element) { elements_.push_back(&element); }

    void notify(WindowProperty property) {
        if (observer_ != nullptr) {
            observer_->windowChanged(property);
        }
    }

    std::string name_;
    Text caption_;
    float clientWidth_;
    float clientHeight_;
    Colour backColour_;
    WindowStyle style_;
    float left_ = 0;
    float top_ = 0;
    std::vector<Element*> elements_;
    std::vector<MenuItem*> menus_;
    bool loaded_ = false;
    Observer* observer_ = nullptr;
};

}  // namespace velmo::form
