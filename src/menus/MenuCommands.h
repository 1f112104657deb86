#pragma once

#include "menus/VersionWindow.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ProcessControl.h"
#include "platform/Shell.h"
#include "platform/WindowHost.h"

namespace velmo::menus {

// `readhelp`: asks the desktop to open the manual "readme.txt" from the
// folder that holds the executable. When no program can show it (nothing
// could be started, or the desktop says so afterwards), a message box tells
// the player where the manual lies.
void readHelp(Shell& shell, Paths& paths, MessageBox& messageBox);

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
