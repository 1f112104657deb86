// Velmo for Linux: the Qt runtime with the FluidSynth music device, and the
// game's main window on it.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QString>

#include "fluidsynth/EngineModule.h"
#include "fluidsynth/FluidMidiDevice.h"
#include "platform/SettingsStore.h"
#include "platform/Version.h"
#include "play/Form1.h"
#include "qt/DesktopScale.h"
#include "qt/GameFolder.h"
#include "qt/ModuleFile.h"
#include "qt/QtFormView.h"
#include "qt/QtRuntime.h"
#include "text/Text.h"

namespace {

// Exit statuses besides 0: no display to show the game on, or the help or
// version text not written; a command line the program does not take.
constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;

constexpr const char* kUsage = "Usage: velmo [--help | --version]\n";

constexpr const char* kHelp =
    "Velmo, a Japanese typing game: type the falling words, through your Japanese\n"
    "input method, before they reach the bottom.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "velmo reads and writes its files (the music *.mid, your word list tsuser.txt,\n"
    "the record file kiroku.txt) in the current folder; velmo-launch starts it in\n"
    "your game folder ~/.local/share/Velmo. The manual: the menu ヘルプ → 説明書を読む,\n"
    "and man velmo.\n";

constexpr const char* kLicence =
    "Copyright (C) 2026 The Velmo developers\n"
    "The program: GNU GPL version 3 or later (GPL-3.0-or-later).\n"
    "The artwork, the tune and the manual: CC BY-SA 4.0 (CC-BY-SA-4.0).\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Prints text on standard output; false, with a message, when it could not
// be written (a closed pipe, a full disk).
bool printOut(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) {
        return true;
    }
    std::fputs("velmo: could not write to standard output\n", stderr);
    return false;
}

// The command line takes --help or --version alone; Qt's own options are not
// taken either. Returns the exit status when the program is to end without
// playing, or kPlay. Touches no display, so it works without one.
constexpr int kPlay = -1;
int handleCommandLine(int argc, char* argv[]) {
    if (argc < 2) {
        return kPlay;
    }
    const std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-V";
    if (help && argc == 2) {
        return printOut(kUsage) && printOut(kHelp) ? 0 : kFailureStatus;
    }
    if (version && argc == 2) {
        const std::string text = std::string("velmo ") + velmo::version::kText + "\n" + kLicence;
        return printOut(text.c_str()) ? 0 : kFailureStatus;
    }
    const char* wrong = help || version ? argv[2] : argv[1];
    const bool option = !(help || version) && first.starts_with('-');
    std::fprintf(stderr, "velmo: %s '%s'\n", option ? "unknown option" : "unexpected argument",
                 wrong);
    std::fputs(kUsage, stderr);
    std::fputs("Try 'velmo --help' for more information.\n", stderr);
    return kUsageStatus;
}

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
    // FluidSynth is loaded at the first song, from the game's module folder.
    options.engineModule =
        velmo::qt::findModule(QString::fromLatin1(velmo::fluidsynth::kEngineModuleName))
            .toStdString();
    return std::make_unique<velmo::fluidsynth::FluidMidiDevice>(options);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const int status = handleCommandLine(argc, argv); status != kPlay) {
        return status;
    }
    if (!chooseDisplay()) {
        std::fputs(
            "velmo: no graphical display found (DISPLAY / WAYLAND_DISPLAY is not set); start it "
            "from a desktop session.\n",
            stderr);
        return kFailureStatus;
    }

    std::optional<QApplication> app;
    app.emplace(argc, argv);
    // At a desktop scale where the window would not fit the screen (2x on a
    // 1920 x 1080 screen), Qt starts again at the largest scale at which it
    // does. Qt reads its scale factor only when it starts.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double factor =
            velmo::qt::scaleToFit(screen->availableGeometry().size(), screen->devicePixelRatio());
        if (factor < 1.0) {
            const double already =
                isSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
            app.reset();
            qputenv("QT_SCALE_FACTOR", QByteArray::number((already > 0 ? already : 1.0) * factor));
            app.emplace(argc, argv);
        }
    }
    QApplication::setOrganizationName(QStringLiteral("Velmo"));
    QApplication::setApplicationName(QStringLiteral("Velmo"));
    QApplication::setApplicationVersion(QString::fromLatin1(velmo::version::kText));
    // The desktop entry's name, which Wayland takes as the window's app id.
    QApplication::setDesktopFileName(QStringLiteral("org.velmo.Velmo"));
    // The game lives while one of its windows (main window, about box) is open.
    QApplication::setQuitOnLastWindowClosed(true);

    // The images and the icon lie in assets/ of the game's folder, beside
    // the executable in the build tree or in the installed data folder.
    const QString gameFolder = velmo::qt::findGameFolder(velmo::qt::thisProgramsGameFolderPlaces());
    QApplication::setWindowIcon(QIcon(gameFolder + QStringLiteral("/assets/velmo.png")));

    velmo::qt::QtRuntime runtime(gameFolder, makeMusic);
    velmo::play::Form1 form(runtime.services(), runtime.scheduler());
    velmo::qt::QtFormView view(form.window(), runtime.assetsFolder());
    return runtime.run(view);
}
