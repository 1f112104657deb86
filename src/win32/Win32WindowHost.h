#pragma once

#include <map>
#include <memory>

#include "platform/WindowHost.h"

namespace velmo::win32 {

class ImageLibrary;
class MessageLoop;
class Win32FormView;

// Shows further windows (the about box) modeless and without an owner,
// each with a view of its own. The first show loads the model and builds
// the view; a show while it is on screen only brings it to the front. When
// the player closes it, the model is unloaded and its windows destroyed;
// the next show loads and builds it afresh.
class Win32WindowHost : public WindowHost {
  public:
    Win32WindowHost(ImageLibrary& images, MessageLoop& loop);
    ~Win32WindowHost() override;
    Win32WindowHost(const Win32WindowHost&) = delete;
    Win32WindowHost& operator=(const Win32WindowHost&) = delete;

    void showModeless(form::Window& window) override;

    // The view of a window now on screen, or null.
    Win32FormView* viewOf(const form::Window& window) const;

    // Destroys every view, without unloading its model; for the end of the
    // program, before the models go.
    void destroyAll();

  private:
    ImageLibrary& images_;
    MessageLoop& loop_;
    std::map<const form::Window*, std::unique_ptr<Win32FormView>> views_;
};

}  // namespace velmo::win32
