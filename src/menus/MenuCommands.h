#pragma once

#include <functional>

#include "menus/VersionWindow.h"
#include "platform/Paths.h"
#include "platform/ProcessControl.h"
#include "platform/Shell.h"
#include "platform/WindowHost.h"

namespace velmo::menus {

// How a command tells the player something; it may be called later, when
// the desktop answers, and must stay callable while the shell lives.
using TellPlayer = std::function<void(const Text& message)>;

// `readhelp`: asks the desktop to open the manual "readme.txt" from the
// folder that holds the executable. When no program can show it (nothing
// could be started, or the desktop says so afterwards), `tell` gets the
// message that says where the manual lies.
void readHelp(Shell& shell, Paths& paths, const TellPlayer& tell);

// The message for a manual that no program could show, at `path`.
Text noViewerMessage(const Text& path);

// `endg`: ends the process at once. No window gets its closing events, so
// nothing is saved and no music command is sent.
void endGame(ProcessControl& process);

// `jouhou`: shows the about box modeless. The host loads it on its first show
// (and again after the player closed it) and only brings it to the front
// while it is on screen.
void showAbout(WindowHost& windows, VersionWindow& window);

}  // namespace velmo::menus
