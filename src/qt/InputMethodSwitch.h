#pragma once

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

class QDBusPendingCallWatcher;

namespace velmo::qt {

// Switches the desktop's Japanese input method on for the focused field,
// where the platform lets a program do so: fcitx5 over D-Bus, which then
// starts its Japanese engine in hiragana. fcitx5 creates the field's input
// context only after the focus-in has reached it, so a request can arrive
// too early; the switch asks for the state afterwards and repeats the
// request a few times until fcitx5 reports it active. Without a session
// bus, or without fcitx5 on it, nothing happens and nothing is printed.
// (ibus offers no such request; the player switches it on by hand.)
class InputMethodSwitch : public QObject {
    Q_OBJECT

  public:
    // On the session bus, when one is reachable. The connection is made on
    // the first switchOn, so that the program's start does not wait for it.
    explicit InputMethodSwitch(QObject* parent = nullptr);
    // On the given bus.
    InputMethodSwitch(const QDBusConnection& bus, QObject* parent);

    // Asks for the input method to be switched on; call it when the field
    // has got the focus. A request already running starts over.
    void switchOn();

    // Requests sent since the last switchOn (for tests).
    int requestsSent() const { return requestsSent_; }
    // True once fcitx5 has reported the input method active.
    bool confirmedOn() const { return confirmedOn_; }

    static constexpr int kMaxRequests = 5;
    static constexpr int kRecheckMs = 120;

    static constexpr const char* kService = "org.fcitx.Fcitx5";
    static constexpr const char* kPath = "/controller";
    static constexpr const char* kInterface = "org.fcitx.Fcitx.Controller1";
    static constexpr int kStateActive = 2;  // Controller1.State: 0 none, 1 off, 2 on

  Q_SIGNALS:
    // The request round has ended: on, given up, or no input method to ask.
    void finished();

  private:
    void sendActivate();
    void checkState();
    void stop();
    // Calls a controller method; `onReply` gets the reply of this round only,
    // and a failed call (no fcitx5 on the bus) ends the round instead.
    void callController(const char* method, std::function<void(QDBusPendingCallWatcher&)> onReply);

    std::optional<QDBusConnection> bus_;
    bool sessionBusLater_ = false;  // connect to the session bus on first use
    QTimer recheck_;
    int requestsSent_ = 0;
    bool confirmedOn_ = false;
    int round_ = 0;  // replies from an earlier round are dropped
};

}  // namespace velmo::qt
