#include "menus/MenuCommands.h"

namespace velmo::menus {

namespace {

// The manual, beside the executable.
const Text kManual = u"readme.txt";

}  // namespace

Text noViewerMessage(const Text& path) {
    return u"説明書を表示できるプログラムが見つかりませんでした。説明書はここにあります:\n" + path;
}

void readHelp(Shell& shell, Paths& paths, MessageBox& messageBox) {
    const Text folder = paths.executableFolder();
    const Text path = folder + paths.separator() + kManual;
    // The box outlives every window of the game, as the services do.
    const Shell::OpenFailed tell = [&messageBox, path] {
        messageBox.showError(noViewerMessage(path));
    };
    if (!shell.openDocumentWatched(folder, kManual, tell)) {
        tell();
    }
}

void endGame(ProcessControl& process) {
    process.endNow();
}

void showAbout(WindowHost& windows, VersionWindow& window) {
    windows.showModeless(window);
}

}  // namespace velmo::menus
