// Velmo for Linux: the Qt runtime with the FluidSynth music device, and the
// game's main window on it.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QString>

#include "fluidsynth/FluidMidiDevice.h"
#include "platform/SettingsStore.h"
#include "play/Form1.h"
#include "qt/QtFormView.h"
#include "qt/QtRuntime.h"
#include "text/Text.h"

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

// The music device on FluidSynth, with the player's own soundfont if the
// settings name one.
std::unique_ptr<velmo::MciInterface> makeMusic(velmo::SettingsStore& settings) {
    velmo::fluidsynth::FluidMidiOptions options;
    options.soundfont = velmo::toUtf8(settings.getSetting(
        velmo::settings::kApp, velmo::settings::kMusicSection, velmo::settings::kSoundFontKey, {}));
    return std::make_unique<velmo::fluidsynth::FluidMidiDevice>(options);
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

    velmo::qt::QtRuntime runtime(assets, makeMusic);
    velmo::play::Form1 form(runtime.services(), runtime.scheduler());
    velmo::qt::QtFormView view(form.window(), runtime.assetsFolder());
    return runtime.run(view);
}
