/*
 * Runs rounds of D-Bus calls that alternate between a request and a check. The reply to Activate
 * starts a timer, its timeout asks for the state, and that reply ends the round or sends the next
 * request. Calls are asynchronous, so switchOn does not wait for their answers; a round number
 * captured with each call tells late replies from current ones.
 */
#include "qt/InputMethodSwitch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QtGlobal>

namespace velmo::qt {
namespace {

// True when a session bus can be reached without starting one: its address
// is given, or the per-user bus socket exists. (Asking for the session bus
// otherwise makes libdbus try to launch a bus of its own.)
bool sessionBusReachable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

}  // namespace

// The unnamed connection is not connected, so bus_ stays empty until the first switchOn.
InputMethodSwitch::InputMethodSwitch(QObject* parent)
    : InputMethodSwitch(QDBusConnection(QString()), parent) {
    sessionBusLater_ = true;
}

InputMethodSwitch::InputMethodSwitch(const QDBusConnection& bus, QObject* parent)
    : QObject(parent) {
    if (bus.isConnected()) {
        bus_ = bus;
    }
    recheck_.setSingleShot(true);
    connect(&recheck_, &QTimer::timeout, this, &InputMethodSwitch::checkState);
}

void InputMethodSwitch::switchOn() {
    // Replies still on their way now belong to an old round and are dropped, so a round overtaken
    // like this does not emit finished.
    ++round_;
    requestsSent_ = 0;
    confirmedOn_ = false;
    recheck_.stop();
    if (sessionBusLater_) {
        // Cleared before the attempt, so a bus that could not be reached is not tried again.
        sessionBusLater_ = false;
        if (sessionBusReachable()) {
            if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected()) {
                bus_ = bus;
            }
        }
    }
    if (!bus_) {
        // Emitted before switchOn returns, so a listener has to be connected beforehand.
        Q_EMIT finished();
        return;
    }
    sendActivate();
}

void InputMethodSwitch::callController(const char* method,
                                       std::function<void(QDBusPendingCallWatcher&)> onReply) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // Keeps the bus from launching the service when it is not running.
    call.setAutoStartService(false);
    const int round = round_;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, round, onReply = std::move(onReply)](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                if (round != round_) {
                    return;
                }
                if (done->isError()) {
                    stop();
                    return;
                }
                onReply(*done);
            });
}

void InputMethodSwitch::sendActivate() {
    ++requestsSent_;
    callController("Activate", [this](QDBusPendingCallWatcher&) { recheck_.start(kRecheckMs); });
}

void InputMethodSwitch::checkState() {
    callController("State", [this](QDBusPendingCallWatcher& done) {
        const QDBusPendingReply<int> reply = done;
        if (reply.value() == kStateActive) {
            confirmedOn_ = true;
            stop();
        } else if (requestsSent_ < kMaxRequests) {
            sendActivate();
        } else {
            // Reached after the fifth request's check, with confirmedOn_ still false.
            stop();
        }
    });
}

void InputMethodSwitch::stop() {
    recheck_.stop();
    Q_EMIT finished();
}

}  // namespace velmo::qt
