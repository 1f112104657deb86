#include "qt/Startup.h"

#include <cstdlib>
#include <thread>

#include <fontconfig/fontconfig.h>

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "platform/Version.h"
#include "qt/DesktopScale.h"
#include "qt/NoAltMenuStyle.h"

namespace velmo::qt {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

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

bool fontConfigMayStartBesideQt() {
    return !isSet("DESKTOP_STARTUP_ID") && !isSet("XDG_ACTIVATION_TOKEN");
}

void startApplication(std::optional<QApplication>& app, int& argc, char** argv) {
    // The menu bar stays in the window, where the game's fixed layout has it,
    // also on desktops with a global menu bar; looking for one would also
    // hold the first frame for a round trip to the session bus (or, without
    // one, for an attempt to start it).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // fontconfig reads its configuration and the list of installed fonts
    // while Qt starts and connects to the display, rather than after, when
    // the window's first font asks for them. fontconfig reads the
    // environment as it starts, and the C library's environment is not safe
    // to change meanwhile: Qt removes a launcher's startup token from it as
    // it starts, so with one set fontconfig waits its turn.
    std::jthread fonts;
    if (fontConfigMayStartBesideQt()) {
        fonts = std::jthread([] { FcInit(); });
    }
    const auto fontsRead = [&fonts] {
        if (fonts.joinable()) {
            fonts.join();
        }
    };
    app.emplace(argc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double factor =
            scaleToFit(screen->availableGeometry().size(), screen->devicePixelRatio());
        if (factor < 1.0) {
            fontsRead();
            const double already =
                isSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
            app.reset();
            qputenv("QT_SCALE_FACTOR", QByteArray::number((already > 0 ? already : 1.0) * factor));
            app.emplace(argc, argv);
        }
    }
    fontsRead();
    QApplication::setOrganizationName(QStringLiteral("Velmo"));
    QApplication::setApplicationName(QStringLiteral("Velmo"));
    QApplication::setApplicationVersion(QString::fromLatin1(version::kText));
    // The desktop entry's name, which Wayland takes as the window's app id.
    QApplication::setDesktopFileName(QStringLiteral("org.velmo.Velmo"));
    // The game lives while one of its windows (main window, about box) is open.
    QApplication::setQuitOnLastWindowClosed(true);
    // The game's style for every window, before the first widget is made.
    QApplication::setStyle(new NoAltMenuStyle);
}

}  // namespace velmo::qt
