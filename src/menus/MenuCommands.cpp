/*
 * Carries out menu commands by handing each to the platform interface that can do it, and reports
 * a manual that cannot be shown.
 */
#include "menus/MenuCommands.h"

namespace velmo::menus {

namespace {

// The manual, beside the executable.
const Text kManual = u"readme.txt";

}  // namespace

Text noViewerMessage(const Text& path) {
    return u"説明書を表示できるプログラムが見つかりませんでした。説明書はここにあります:\n" + path;
}

void readHelp(Shell& shell, Paths& paths, const TellPlayer& tell) {
    const Text folder = paths.executableFolder();
    const Text path = folder + paths.separator() + kManual;
    // Holds copies of tell and path, because the shell may call it after readHelp has returned.
    const Shell::OpenFailed failed = [tell, path] { tell(noViewerMessage(path)); };
    if (!shell.openDocumentWatched(folder, kManual, failed)) {
        failed();
    }
}

void endGame(ProcessControl& process) {
    process.endNow();
}

void showAbout(WindowHost& windows, VersionWindow& window) {
    windows.showModeless(window);
}

}  // namespace velmo::menus
