// Runs the Qt checks inside one QApplication on the offscreen platform, with
// the per-user folders (settings, cache, runtime) in a fresh temporary
// folder and no session bus, so nothing of the user's own desktop is read
// or written. With --lang=NAME the checks run in that locale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // --lang=NAME: the checks run in that locale alone, as a desktop session
    // in it would start the game (LANG set, nothing overriding it).
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--lang=")) {
            ::setenv("LANG", argv[i] + 7, 1);
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) {
                ::unsetenv(name);
            }
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            --i;
        }
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    for (const char* folder : {"config", "cache", "runtime"}) {
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    }
    QFile::setPermissions(home.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")).constData(), 1);
    ::setenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")).constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")).constData(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("PULSE_SERVER");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
