#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/Text.h"

namespace velmo::form {

// One entry of a menu bar: a command, a submenu or a separator (caption "-").
// Clicks reach `onClick` only while the item is enabled.
class MenuItem {
  public:
    class Observer {
      public:
        virtual ~Observer() = default;
        virtual void enabledChanged() = 0;
    };

    MenuItem(std::string name, Text caption, char shortcutLetter = 0)
        : name_(std::move(name)), caption_(std::move(caption)), shortcut_(shortcutLetter) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& name() const { return name_; }
    const Text& caption() const { return caption_; }
    bool isSeparator() const { return caption_ == u"-"; }
    // Upper-case letter of its Ctrl+letter shortcut, or 0 for none.
    char shortcutLetter() const { return shortcut_; }
    // Upper-case letter with which Alt opens this top-level menu, or 0. The
    // caption stays as it is: the letter is not marked in it.
    char accessLetter() const { return access_; }
    void setAccessLetter(char letter) { access_ = letter; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        if (enabled_ != enabled) {
            enabled_ = enabled;
            if (observer_ != nullptr) {
                observer_->enabledChanged();
            }
        }
    }

    // Submenu items in display order; the items belong to whoever built the tree.
    const std::vector<MenuItem*>& children() const { return children_; }
    void add(MenuItem& child) { children_.push_back(&child); }

    void click() {
        if (enabled_ && onClick) {
            onClick();
        }
    }

    void setObserver(Observer* observer) { observer_ = observer; }

    std::function<void()> onClick;

  private:
    std::string name_;
    Text caption_;
    char shortcut_;
    char access_ = 0;
    bool enabled_ = true;
    std::vector<MenuItem*> children_;
    Observer* observer_ = nullptr;
};

}  // namespace velmo::form
