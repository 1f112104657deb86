// Velmo for Linux: the Qt runtime with the FluidSynth music device, and the
// game's main window on it.

#include <cstdio>
#include <memory>
#include <optional>

#include <QApplication>
#include <QString>

#include "mididevice/fluidsynth/EngineModule.h"
#include "mididevice/fluidsynth/FluidMidiDevice.h"
#include "platform/SettingsStore.h"
#include "play/Form1.h"
#include "qt/CommandLine.h"
#include "qt/GameFolder.h"
#include "qt/ModuleFile.h"
#include "qt/QtFormView.h"
#include "qt/QtRuntime.h"
#include "qt/Startup.h"
#include "text/Text.h"

namespace {

// The music device on FluidSynth, with the player's own soundfont if the
// settings name one.
std::unique_ptr<velmo::MciInterface> makeMusic(velmo::SettingsStore& settings) {
    velmo::mididevice::fluidsynth::FluidMidiOptions options;
    options.soundfont = velmo::toUtf8(settings.getSetting(
        velmo::settings::kApp, velmo::settings::kMusicSection, velmo::settings::kSoundFontKey, {}));
    // FluidSynth is loaded at the first song, from the game's module folder.
    options.engineModule =
        velmo::qt::findModule(QString::fromLatin1(velmo::mididevice::fluidsynth::kEngineModuleName))
            .toStdString();
    return std::make_unique<velmo::mididevice::fluidsynth::FluidMidiDevice>(options);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = velmo::qt::handleCommandLine(argc, argv)) {
        return *status;
    }
    if (!velmo::qt::chooseDisplay()) {
        std::fputs(
            "velmo: no graphical display found (DISPLAY / WAYLAND_DISPLAY is not set); start it "
            "from a desktop session.\n",
            stderr);
        return velmo::qt::kFailureStatus;
    }
    std::optional<QApplication> app;
    velmo::qt::startApplication(app, argc, argv);

    // The images and the icon lie in assets/ of the game's folder, beside
    // the executable in the build tree or in the installed data folder.
    const QString gameFolder = velmo::qt::findGameFolder(velmo::qt::thisProgramsGameFolderPlaces());

    velmo::qt::QtRuntime runtime(gameFolder, makeMusic);
    velmo::play::Form1 form(runtime.services(), runtime.scheduler());
    velmo::qt::QtFormView view(form.window(), runtime.assetsFolder());
    return runtime.run(view);
}
