#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include "qt/InputMethodSwitch.h"
#include "support/StderrCapture.h"

namespace velmo::test {
namespace {

// Stands in for fcitx5's controller: the first requests arrive before the
// field's input context exists and are lost, as with a fresh focus-in.
class FakeController : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")

  public:
    // State() answers 2 only once activations exceeds this: with 1, the first Activate() still
    // leaves 1 and the second gives 2.
    int lostRequests = 1;
    int activations = 0;

  public Q_SLOTS:
    // Named as the controller's D-Bus methods, which QtDBus exports by slot name.
    void Activate() { ++activations; }  // NOLINT(readability-identifier-naming): D-Bus name
    int State() {                       // NOLINT(readability-identifier-naming): D-Bus name
        return activations > lostRequests ? 2 : 1;
    }
};

// A private session bus of this test's own, stopped again by its process.
class PrivateBus {
  public:
    PrivateBus() {
        // On this return, or on a timeout below, address_ stays empty, so running() is false and
        // the tests skip.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            return;
        }
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        // The daemon prints its address on standard output as one line, whose line break trimmed()
        // removes. With --nofork it stays the direct child that the destructor can stop.
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000)) {
            address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();  // this daemon only, by its own process id
            if (!daemon_.waitForFinished(5000)) {
                daemon_.kill();
                daemon_.waitForFinished(5000);
            }
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return !address_.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        // Qt keeps connections by name for the whole process, so each name is noted here for the
        // destructor to close.
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

TEST(InputMethodSwitch, RepeatsTheRequestUntilFcitxReportsItOn) {
    // Declared first and so destroyed last, after the switch that talks through its daemon.
    PrivateBus bus;
    if (!bus.running()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    QDBusConnection service = bus.connect(QStringLiteral("fcitx"));
    FakeController controller;
    // The object is exported before the service name is taken, so a caller that finds the name can
    // already reach it.
    ASSERT_TRUE(service.registerObject(QString::fromLatin1(qt::InputMethodSwitch::kPath),
                                       &controller, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QString::fromLatin1(qt::InputMethodSwitch::kService)));

    qt::InputMethodSwitch ime(bus.connect(QStringLiteral("game")), nullptr);
    QSignalSpy finished(&ime, &qt::InputMethodSwitch::finished);
    ime.switchOn();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(ime.confirmedOn());
    EXPECT_EQ(ime.requestsSent(), 2);
    EXPECT_EQ(controller.activations, 2);

    controller.lostRequests = 100;  // never comes on: gives up after a few requests
    // Reset so that the count covers the second run of the same switch alone.
    controller.activations = 0;
    ime.switchOn();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(ime.confirmedOn());
    EXPECT_EQ(controller.activations, qt::InputMethodSwitch::kMaxRequests);
}

TEST(InputMethodSwitch, WithoutFcitxOnTheBusDoesNothingQuietly) {
    PrivateBus bus;
    if (!bus.running()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    qt::InputMethodSwitch ime(bus.connect(QStringLiteral("alone")), nullptr);
    QSignalSpy finished(&ime, &qt::InputMethodSwitch::finished);
    StderrCapture captured;
    ime.switchOn();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(ime.confirmedOn());
    // With nobody owning the service, the first request is not repeated.
    EXPECT_EQ(ime.requestsSent(), 1);
    EXPECT_EQ(captured.release(), "");
}

TEST(InputMethodSwitch, WithoutASessionBusDoesNothingQuietly) {
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
    StderrCapture captured;
    qt::InputMethodSwitch ime;
    QSignalSpy finished(&ime, &qt::InputMethodSwitch::finished);
    ime.switchOn();
    // Checked without waiting: here finished has to be emitted inside switchOn() itself.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(ime.requestsSent(), 0);
    EXPECT_EQ(captured.release(), "");
}

}  // namespace
}  // namespace velmo::test

#include "InputMethodSwitchTest.moc"
