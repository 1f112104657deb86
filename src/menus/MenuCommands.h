#pragma once

#include "menus/VersionWindow.h"
#include "platform/Runtime.h"

namespace velmo::menus {

// `readhelp`: asks the desktop to open the manual "readme.txt" from the
// folder that holds the executable. Whether it opened is not looked at.
void readHelp(Runtime& runtime);

// `endg`: ends the process at once. No window gets its closing events, so
// nothing is saved and no music command is sent.
void endGame(Runtime& runtime);

// `jouhou`: shows the about box modeless. The host loads it on its first show
// (and again after the player closed it) and only brings it to the front
// while it is on screen.
void showAbout(Runtime& runtime, VersionWindow& window);

}  // namespace velmo::menus
