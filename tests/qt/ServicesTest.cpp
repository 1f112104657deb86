/*
 * Checks the Qt-backed services by looking at what each leaves behind outside its own object: a
 * settings file, a URL handed to the desktop, a script's argument file, a modal box, captured
 * stderr. The tests share no objects, but they do share the process with its environment, its
 * QApplication and its URL handlers, so a test has to take back what it registers there. Results
 * that arrive later, from an opener program or an open message box, reach the test only while a Qt
 * event loop runs, which is why those tests wait through QTest or a QTimer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "platform/SettingsStore.h"
#include "qt/BeepWave.h"
#include "qt/QtBeeper.h"
#include "qt/QtClock.h"
#include "qt/QtDesktop.h"
#include "qt/QtLocaleText.h"
#include "qt/QtMessageBox.h"
#include "qt/QtPaths.h"
#include "qt/QtSchedulerDriver.h"
#include "qt/QtSettings.h"
#include "qt/QtShell.h"
#include "qt/QtText.h"
#include "support/StderrCapture.h"

namespace velmo::test {
namespace {

TEST(Settings, ValuesRoundTripThroughTheUsersConfigFile) {
    // The path is rebuilt from XDG_CONFIG_HOME, so the store and this test must see the same value
    // of it.
    const QString file =
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmo/Velmo.conf");
    // A file left by an earlier run would answer the first read with -1500 instead of the
    // fallback.
    QFile::remove(file);
    {
        qt::QtSettings store;
        EXPECT_EQ(
            store.getSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey, u"0"),
            u"0");
        store.saveSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey, u"-1500");
        store.saveSetting(settings::kApp, settings::kMusicSection, settings::kSoundFontKey,
                          u"/音色/GM.sf2");
    }
    ASSERT_TRUE(QFile::exists(file));
    // The first store is gone by now, so this second one has to get its values from what was saved
    // and not from the first object's memory.
    qt::QtSettings again;
    EXPECT_EQ(
        again.getSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey, u"0"),
        u"-1500");
    EXPECT_EQ(
        again.getSetting(settings::kApp, settings::kMusicSection, settings::kSoundFontKey, u""),
        u"/音色/GM.sf2");
    // The top key was never saved: a missing key gives the fallback even though its section
    // exists.
    EXPECT_EQ(again.getSetting(settings::kApp, settings::kPositionSection, settings::kTopKey, u"0"),
              u"0");
    QFile conf(file);
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    // The raw file is searched because the round trip alone would pass under whatever section name
    // the store wrote.
    EXPECT_TRUE(conf.readAll().contains("[windowsposition]"));
}

TEST(LocaleText, GeneralDatesReadAsTheLocaleWritesThem) {
    struct Case {
        const char* locale;
        DateTime when;
        const char16_t* text;
    };
    // The third case is midnight exactly, where the time part is dropped altogether. At 0:46:02
    // the hour shows the differences: 0 in Japanese, 12 AM in American English, 00 in German, and
    // dots between the parts in Finnish.
    const Case cases[] = {
        {"ja_JP", {2026, 12, 20, 0, 46, 2}, u"2026/12/20 0:46:02"},
        {"ja_JP", {2026, 12, 20, 13, 5, 9}, u"2026/12/20 13:05:09"},
        {"ja_JP", {2026, 12, 20, 0, 0, 0}, u"2026/12/20"},
        {"en_US", {2026, 12, 20, 0, 46, 2}, u"12/20/26 12:46:02 AM"},
        {"de_DE", {2026, 12, 20, 0, 46, 2}, u"20.12.26 00:46:02"},
        {"fi_FI", {2026, 12, 20, 0, 46, 2}, u"20.12.2026 0.46.02"},
    };
    for (const Case& c : cases) {
        qt::QtLocaleText locale{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(locale.generalDate(c.when), Text(c.text)) << c.locale;
    }
}

TEST(LocaleText, DecimalSeparatorIsTheLocales) {
    EXPECT_EQ(qt::QtLocaleText(QLocale(QStringLiteral("ja_JP"))).decimalSeparator(), u'.');
    EXPECT_EQ(qt::QtLocaleText(QLocale(QStringLiteral("de_DE"))).decimalSeparator(), u',');
}

// Two repairs are checked: seconds are added after the minutes when the format has none, and a
// zone mark is removed with the space beside it, whether it stands last or first.
TEST(LocaleText, LongTimeFormatsLoseTheirTimeZone) {
    EXPECT_EQ(qt::QtLocaleText::longTimeFormatFrom(QStringLiteral("H:mm")),
              QStringLiteral("H:mm:ss"));
    EXPECT_EQ(qt::QtLocaleText::longTimeFormatFrom(QStringLiteral("AP h:mm")),
              QStringLiteral("AP h:mm:ss"));
    EXPECT_EQ(qt::QtLocaleText::longTimeFormatFrom(QStringLiteral("HH:mm:ss t")),
              QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(qt::QtLocaleText::longTimeFormatFrom(QStringLiteral("t HH:mm")),
              QStringLiteral("HH:mm:ss"));
}

TEST(Clock, ReadsTheLocalTimeToTheSecond) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const DateTime now = qt::QtClock().now();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const QDateTime read(QDate(now.year, now.month, now.day),
                         QTime(now.hour, now.minute, now.second));
    // The clock drops the fraction of the second, so a reading can lie almost a second before the
    // real time. Taken at 12:00:05.9 it is 12:00:05, which these bounds of a second or so on
    // either side accept.
    EXPECT_LE(before, read.addSecs(1));
    EXPECT_LE(read, after);
}

TEST(Paths, FoldersComeWithoutATrailingSeparator) {
    // The executable's folder is the game's folder the program was given.
    qt::QtPaths paths(QStringLiteral("/usr/games/../share/games/velmo/"));
    EXPECT_EQ(paths.currentFolder(), qt::fromQString(QDir::currentPath()));
    // The given path has both a ".." and a trailing slash; the result has "/usr/games/.." folded
    // to "/usr" and the slash gone.
    EXPECT_EQ(paths.executableFolder(), u"/usr/share/games/velmo");
    EXPECT_EQ(paths.separator(), u'/');
}

TEST(Desktop, ScreensComeInTwips) {
    const std::vector<ScreenRect> screens = qt::QtDesktop().screens();
    ASSERT_EQ(screens.size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
    const QRect first = QGuiApplication::screens().front()->availableGeometry();
    // A pixel counts as 15 twips (1440 to the inch at 96 pixels), so a screen 1920 pixels wide
    // must read 28800. The available geometry is compared, which leaves out panels and docks.
    EXPECT_EQ(screens.front().width, first.width() * 15.0F);
    EXPECT_EQ(screens.front().height, first.height() * 15.0F);
}

// Takes what the desktop would be asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public Q_SLOTS:
    // QDesktopServices finds this slot by its name, given as the string "open" at registration;
    // renaming it here alone breaks the link at run time, not at compile time.
    void open(const QUrl& url) { opened << url; }
};

TEST(Shell, HandsTheDocumentOverAsOneFileUrl) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    const bool opened = qt::QtShell().openDocument(u"/home/プレイヤー/my games", u"readme.txt");
    // The handler belongs to the whole process, so it is taken back right after the call, before a
    // failed ASSERT can leave the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(opened);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_TRUE(recorder.opened.front().isLocalFile());
    // The space and the Japanese letters are percent-encoded inside the URL; toLocalFile undoes
    // that, so the comparison is with the plain path.
    EXPECT_EQ(recorder.opened.front().toLocalFile(),
              QStringLiteral("/home/プレイヤー/my games/readme.txt"));
}

// A watched open runs the desktop's opener with the document's file URL and
// hears of its failure from its exit status; a missing opener is a failure
// at once.
TEST(Shell, AWatchedOpenReportsAnOpenerThatFoundNoProgram) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* label;
        int exitCode;  // -1: no opener program at all
        bool started;
        bool failed;
    };
    const Case cases[] = {
        {"a viewer shows it", 0, true, false},
        {"no program for text files", 3, true, true},
        {"the viewer could not open it", 4, true, true},
        {"no opener installed", -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The exit code is part of the name, so each case has its own script and its own argument
        // file, and a file from an earlier case cannot end a later wait. For -1 no script is
        // written and the path names nothing.
        const QString opener = folder.filePath(QStringLiteral("opener-%1").arg(c.exitCode));
        const QString argument = opener + QStringLiteral(".argument");
        if (c.exitCode >= 0) {
            QFile script(opener);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The script stores its first argument without a newline and then exits with the
            // case's code. The two arg calls fill %1 and then %2; the %s is left for the shell's
            // printf.
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                             .arg(argument)
                             .arg(c.exitCode)
                             .toUtf8());
            // Linux refuses to run a file that is still open for writing, so it is closed before
            // the shell starts it.
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        int failures = 0;
        {
            qt::QtShell shell(opener);
            const bool started = shell.openDocumentWatched(
                u"/home/プレイヤー/my games", u"readme.txt", [&failures] { ++failures; });
            EXPECT_EQ(started, c.started);
            if (started) {
                // The file appears before printf has filled it; the waits below give the script
                // time to finish before it is read.
                EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(argument); }, 10000));
                if (!c.failed) {
                    QTest::qWait(200);  // a late failure report would show here
                }
                // With no failure expected this holds at once, so the 200 ms wait above is what
                // gives a wrong report its chance to arrive.
                EXPECT_TRUE(QTest::qWaitFor([&] { return failures == (c.failed ? 1 : 0); }, 10000));
                QFile passed(argument);
                ASSERT_TRUE(passed.open(QIODevice::ReadOnly));
                EXPECT_EQ(QUrl(QString::fromUtf8(passed.readAll())).toLocalFile(),
                          QStringLiteral("/home/プレイヤー/my games/readme.txt"));
            }
        }
        // Counted once more after the shell is destroyed, so a second report or one made during
        // destruction also shows. A missing opener expects 0 here, since it is told by the return
        // value and not by the callback.
        EXPECT_EQ(failures, c.failed ? 1 : 0);
    }
}

TEST(MessageBox, ShowsAModalErrorWithOneOkAndHoldsTheTimers) {
    form::Scheduler scheduler;
    form::Timer tick("tick", 10, true);
    int ticks = 0;
    tick.onTimer = [&] { ++ticks; };
    scheduler.add(tick);
    qt::QtSchedulerDriver driver(scheduler);
    driver.start();
    qt::QtMessageBox messages(driver);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Stays -1 if the timer below never finds the box, which then fails the comparison at the end.
    int ticksWhileOpen = -1;
    // showError does not return until the box is closed, so the box is inspected from a timer that
    // fires in its event loop. In those 300 ms the 10 ms timer would raise about 30 events if it
    // were not held.
    QTimer::singleShot(300, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        ticksWhileOpen = ticks;
        // Closes the box, which lets showError return to the test.
        box->button(QMessageBox::Ok)->click();
    });
    const int ticksBefore = ticks;
    messages.showError(u"ファイル名が無効です。");
    EXPECT_EQ(title, QStringLiteral("Velmo"));
    EXPECT_EQ(text, QStringLiteral("ファイル名が無効です。"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(ticksWhileOpen, ticksBefore);
}

TEST(BeepWave, IsAShortFadedToneInAWavFile) {
    const QByteArray wave = qt::beepWave();
    ASSERT_GE(wave.size(), 44);
    EXPECT_EQ(wave.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wave.mid(8, 8), QByteArray("WAVEfmt "));
    // After the 44 header bytes come 16-bit mono samples, two bytes each: 44100 * 60 / 1000 = 2646
    // samples, or 5292 bytes.
    const int samples = static_cast<int>((wave.size() - 44) / 2);
    EXPECT_EQ(samples, 44100 * 60 / 1000);
    // Puts a little-endian sample together; the quint8 casts keep a low byte above 127 from
    // spreading its sign. The bytes 18 FC make FC18, which is -1000.
    auto sample = [&](int i) {
        return static_cast<qint16>(static_cast<quint8>(wave[44 + 2 * i]) |
                                   static_cast<quint8>(wave[45 + 2 * i]) << 8);
    };
    // Sign changes in 60 ms of 880 Hz, counted in whole crossings.
    constexpr int kWholeCrossings = 2 * 880 * 60 / 1000;
    int peak = 0;
    int crossings = 0;
    for (int i = 0; i < samples; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(sample(i))));
        // Zero counts as positive, so a sample of exactly 0 between two signs gives one crossing,
        // not two.
        if (i > 0 && (sample(i - 1) < 0) != (sample(i) < 0)) {
            ++crossings;
        }
    }
    EXPECT_GT(peak, 8000);                                            // audible
    // 2 * 880 * 60 / 1000 is 105 in whole numbers, so 101 to 109 crossings pass; the faded ends
    // may gain or lose a few.
    EXPECT_NEAR(crossings, kWholeCrossings, 4);                       // 880 Hz
    EXPECT_LT(std::abs(static_cast<int>(sample(0))), 200);            // no click at the start
    EXPECT_LT(std::abs(static_cast<int>(sample(samples - 1))), 200);  // nor at the end
}

TEST(Beeper, WithoutASoundServerFallsBackSilentlyAndPrintsNothing) {
    QTemporaryDir cache;
    StderrCapture captured;
    {
        // The beeper lives in an inner scope so that anything printed while it is destroyed is
        // still captured.
        qt::QtBeeper beeper(cache.path());
        EXPECT_TRUE(beeper.toneFile().isEmpty());  // nothing before it is prepared
        beeper.prepare();
        EXPECT_FALSE(beeper.playsTone());
        // The tone file is written even though it cannot be played here.
        EXPECT_TRUE(QFile::exists(beeper.toneFile()));
        for (int i = 0; i < 5; ++i) {
            beeper.beep();
        }
        // Delivers events still queued by the beeps, so that a late message would be printed
        // before the capture ends.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(captured.release(), "");
}

}  // namespace
}  // namespace velmo::test

#include "ServicesTest.moc"
