#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "form/Scheduler.h"
#include "platform/ClockSeededRandom.h"
#include "platform/MciInterface.h"
#include "platform/ProcessControl.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"
#include "qt/QtBeeper.h"
#include "qt/QtClock.h"
#include "qt/QtDesktop.h"
#include "qt/QtFileSystem.h"
#include "qt/QtLocaleText.h"
#include "qt/QtMessageBox.h"
#include "qt/QtPaths.h"
#include "qt/QtSchedulerDriver.h"
#include "qt/QtSettings.h"
#include "qt/QtShell.h"
#include "qt/QtWindowHost.h"

namespace velmo::qt {

class QtFormView;

// The Linux edition's platform: owns every real service, the scheduler of
// the game's timers and the driver that moves it with real time, and wires
// them together once. The music device comes from the program, which picks
// the backend; it may read the player's settings to make it.
class QtRuntime {
  public:
    using MusicFactory = std::function<std::unique_ptr<MciInterface>(SettingsStore&)>;

    // Needs a QApplication. `gameFolder` holds the game's own files: the
    // manual, and the images and the icon in its assets/ (see GameFolder.h).
    QtRuntime(const QString& gameFolder, const MusicFactory& makeMusic);
    ~QtRuntime();
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    // The services, as the game's windows take them.
    Runtime& services() { return services_; }
    form::Scheduler& scheduler() { return scheduler_; }
    const QString& assetsFolder() const { return assetsFolder_; }

    // Shows the main window's view, starts the timers and runs the event
    // loop until the last window closes. The timers end with the main window;
    // the about box may stay open on its own. Returns the exit status.
    int run(QtFormView& mainView);

  private:
    // Once the title shows: lets the music device get the levels' song
    // ready, when there is one.
    void prepareMusic();

    QString assetsFolder_;
    form::Scheduler scheduler_;
    // The driver comes before the message box, which holds it while open.
    QtSchedulerDriver driver_{scheduler_};
    QtBeeper beeper_;
    QtMessageBox messageBox_{driver_};
    QtSettings settings_;
    ClockSeededRandom random_;
    QtShell shell_;
    ImmediateExit process_;
    QtClock clock_;
    QtLocaleText locale_;
    QtFileSystem files_;
    QtPaths paths_;
    std::unique_ptr<MciInterface> music_;
    QtWindowHost windows_;
    QtDesktop desktop_;
    Runtime services_;
};

}  // namespace velmo::qt
