#pragma once

#include <optional>

#include <QApplication>

namespace velmo::qt {

// Chooses Qt's windowing platform before Qt starts. Under Wayland a program
// may not place its own window, so the remembered position would be lost:
// XWayland is preferred where it runs. False when there is no display.
bool chooseDisplay();

// Whether fontconfig may load its configuration on a thread of its own while Qt starts: not with a
// launcher's startup token in the environment (X11's DESKTOP_STARTUP_ID, Wayland's
// XDG_ACTIVATION_TOKEN), which Qt removes from it as it starts, since the C library's environment
// is not safe to change while another thread reads it.
bool fontConfigMayStartBesideQt();

// Starts Qt in `app` with the program's names and style (NoAltMenuStyle). At a desktop scale where
// the window would not fit the primary screen (2x on a 1920 x 1080 screen), Qt starts again at the
// largest scale at which it does, since Qt reads its scale factor only when it starts. fontconfig
// loads its configuration and font list on a thread of its own meanwhile where it may
// (fontConfigMayStartBesideQt), done when this returns.
// `argc` and `argv` must outlive `app`.
void startApplication(std::optional<QApplication>& app, int& argc, char** argv);

}  // namespace velmo::qt
