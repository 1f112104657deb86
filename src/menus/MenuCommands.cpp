#include "menus/MenuCommands.h"

namespace velmo::menus {

void readHelp(Shell& shell, Paths& paths) {
    static_cast<void>(shell.openDocument(paths.executableFolder(), u"readme.txt"));
}

void endGame(ProcessControl& process) {
    process.endNow();
}

void showAbout(WindowHost& windows, VersionWindow& window) {
    windows.showModeless(window);
}

}  // namespace velmo::menus
