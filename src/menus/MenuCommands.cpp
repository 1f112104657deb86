#include "menus/MenuCommands.h"

namespace velmo::menus {

void readHelp(Runtime& runtime) {
    static_cast<void>(runtime.shell.openDocument(runtime.paths.executableFolder(), u"readme.txt"));
}

void endGame(Runtime& runtime) {
    runtime.process.endNow();
}

void showAbout(Runtime& runtime, VersionWindow& window) {
    runtime.windows.showModeless(window);
}

}  // namespace velmo::menus
