// Velmo: builds the real platform services on Qt and FluidSynth, hands them
// to the game's main window and runs the event loop.

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QIcon>
#include <QString>

#include "fluidsynth/FluidMidiDevice.h"
#include "form/Scheduler.h"
#include "platform/ClockSeededRandom.h"
#include "platform/ProcessControl.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"
#include "play/Form1.h"
#include "qt/QtBeeper.h"
#include "qt/QtClock.h"
#include "qt/QtDesktop.h"
#include "qt/QtFileSystem.h"
#include "qt/QtFormView.h"
#include "qt/QtLocaleText.h"
#include "qt/QtMessageBox.h"
#include "qt/QtPaths.h"
#include "qt/QtSchedulerDriver.h"
#include "qt/QtSettings.h"
#include "qt/QtShell.h"
#include "qt/QtWindowHost.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Chooses Qt's windowing platform before Qt starts. Under Wayland a program
// may not place its own window, so the remembered position would be lost:
// XWayland is preferred where it runs. False when there is no display.
bool chooseDisplay() {
    if (isSet("QT_QPA_PLATFORM")) {
        return true;
    }
    const bool x11 = isSet("DISPLAY");
    const bool wayland = isSet("WAYLAND_DISPLAY");
    if (wayland && x11) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    return x11 || wayland;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!chooseDisplay()) {
        std::fputs(
            "velmo: no graphical display found (DISPLAY / WAYLAND_DISPLAY is not set); start it "
            "from a desktop session.\n",
            stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmo"));
    QApplication::setApplicationName(QStringLiteral("Velmo"));
    QApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    QApplication::setDesktopFileName(QStringLiteral("velmo"));
    // The game lives while one of its windows (main window, about box) is open.
    QApplication::setQuitOnLastWindowClosed(true);

    // Images and the icon lie in assets/ beside the executable.
    const QString assets = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
    QApplication::setWindowIcon(QIcon(assets + QStringLiteral("/velmo.png")));

    velmo::qt::QtBeeper beeper;
    velmo::qt::QtMessageBox messageBox;
    velmo::qt::QtSettings settings;
    velmo::ClockSeededRandom random;
    velmo::qt::QtShell shell;
    velmo::ImmediateExit process;
    velmo::qt::QtClock clock;
    velmo::qt::QtLocaleText locale;
    velmo::qt::QtFileSystem files;
    velmo::qt::QtPaths paths;
    velmo::fluidsynth::FluidMidiOptions musicOptions;
    musicOptions.soundfont = velmo::toUtf8(settings.getSetting(
        velmo::settings::kApp, velmo::settings::kMusicSection, velmo::settings::kSoundFontKey, {}));
    velmo::fluidsynth::FluidMidiDevice music(musicOptions);
    velmo::qt::QtWindowHost windows(assets);
    velmo::qt::QtDesktop desktop;
    velmo::Runtime runtime{beeper, messageBox, settings, random, shell,   process, clock,
                           locale, files,      paths,    music,  windows, desktop};

    velmo::form::Scheduler scheduler;
    velmo::play::Form1 form(runtime, scheduler);
    velmo::qt::QtSchedulerDriver driver(scheduler);
    messageBox.setSchedulerDriver(&driver);

    velmo::qt::QtFormView view(form.window(), assets);
    messageBox.setParentWindow(&view);
    // The three timers belong to the main window and end with it; the about
    // box may stay open on its own.
    QObject::connect(&view, &velmo::qt::QtFormView::closed, &driver, [&driver] { driver.stop(); });
    form.window().load();
    view.show();
    driver.start();

    const int status = QApplication::exec();

    driver.stop();
    // The about box's view watches a model of the main window: it goes first.
    windows.destroyAll();
    return status;
}
