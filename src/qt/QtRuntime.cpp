#include "qt/QtRuntime.h"

#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QScreen>
#include <QWindow>

#include "music/MusicDiscovery.h"
#include "qt/AssetFolder.h"
#include "qt/QtFormView.h"
#include "text/Text.h"

namespace velmo::qt {

QtRuntime::QtRuntime(const QString& gameFolder, const MusicFactory& makeMusic)
    : assetsFolder_(gameFolder + QStringLiteral("/assets")),
      paths_(gameFolder),
      music_(makeMusic(settings_)),
      windows_(assetsFolder_),
      services_{beeper_, messageBox_, settings_, random_, shell_,   process_, clock_,
                locale_, files_,      paths_,    *music_, windows_, desktop_} {}

QtRuntime::~QtRuntime() {
    driver_.stop();
    // The about box's view watches a model of the main window: it goes first.
    windows_.destroyAll();
}

void QtRuntime::prepareMusic() {
    // The same file as the game's own discovery finds: every level plays it.
    // The device sets it up in the background, so that the first level's
    // music starts from a song already synthesized rather than paying for
    // the synthesis while words fall.
    const Text song = music::findMusicFile(files_, paths_);
    if (!song.empty()) {
        music_->prepare(toUtf8(song));
    }
}

int QtRuntime::run(QtFormView& mainView) {
    messageBox_.setParentWindow(&mainView);
    QObject::connect(&mainView, &QtFormView::closed, &driver_, [this] { driver_.stop(); });
    // What the first frame does not need waits until it is on the screen:
    // the beep's sound, and the icon of every window of the program (not
    // part of any window's pixels).
    QObject::connect(&mainView, &QtFormView::firstFramePainted, &driver_, [this] {
        QApplication::setWindowIcon(AssetFolder(assetsFolder_).icon("velmo"));
        beeper_.prepare();
        prepareMusic();
    });
    mainView.model().load();
    mainView.show();
    // The game's frames follow the refresh of the screen the window is on.
    const auto followScreen = [this, &mainView] {
        const QScreen* screen = mainView.screen();
        driver_.setFrameRate(screen != nullptr ? screen->refreshRate() : 0.0);
    };
    followScreen();
    if (QWindow* window = mainView.windowHandle()) {
        QObject::connect(window, &QWindow::screenChanged, &driver_, followScreen);
    }
    driver_.start();
    const int status = QApplication::exec();
    driver_.stop();
    windows_.destroyAll();
    return status;
}

}  // namespace velmo::qt
