#pragma once

#include "win32/WindowsApi.h"

#include <functional>
#include <vector>

namespace velmo::win32 {

class Win32SchedulerDriver;

// The program's message loop. Between messages it sleeps on a
// high-resolution waitable timer (CreateWaitableTimerExW with
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION), armed for the scheduler's next
// due event, so that a 10 ms timer runs 100 times a second rather than at
// the 15.6 ms steps of Windows' default timer. Where that timer is not
// available, the system timer is raised to 1 ms (timeBeginPeriod) and the
// loop waits with a time-out instead. While no event with work to do is
// due, it sleeps until the next message.
//
// Windows runs loops of its own while a menu is open or a window is being
// dragged; the windows say when (enterModalLoop), and a 10 ms window timer
// keeps the scheduler going in those until they end. A held driver (a
// modal message box) raises nothing.
class MessageLoop {
  public:
    // Polls `driver` (if any) whenever it wakes. `preferHighResolution`
    // false takes the fallback at once (for the benchmark's comparison).
    explicit MessageLoop(Win32SchedulerDriver* driver = nullptr, bool preferHighResolution = true);
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Sees each message first; returns true when it has handled it (key
    // preview and the menu keys of a window).
    using Filter = std::function<bool(MSG&)>;
    // Adds a filter; the returned number removes it.
    int addFilter(Filter filter);
    void removeFilter(int id);

    // A window entered or left a loop of Windows' own (a menu, a drag).
    void enterModalLoop();
    void leaveModalLoop();

    // The program runs while one of its windows is open: the last one to
    // close ends the loop.
    void windowOpened() { ++windows_; }
    void windowClosed() {
        if (windows_ > 0 && --windows_ == 0) {
            PostQuitMessage(0);
        }
    }

    // Runs until WM_QUIT and returns its exit code.
    int run();
    // Handles the messages waiting now and polls the driver once; for tests
    // and benchmarks that run the loop in steps.
    bool runPending();
    // Sleeps until a message arrives or the driver's next event is due.
    void waitForWork();

    // True when the high-resolution waitable timer is in use.
    bool highResolution() const { return highResolution_; }

  private:
    static LRESULT CALLBACK helperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool dispatch(MSG& message);
    void poll();

    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool raisedPeriod_ = false;
    HWND helper_ = nullptr;  // a message-only window that receives the fallback timer
    Win32SchedulerDriver* driver_ = nullptr;
    struct Entry {
        int id;
        Filter filter;
    };
    std::vector<Entry> filters_;
    int nextFilterId_ = 1;
    int windows_ = 0;
    int modalLoops_ = 0;
    int exitCode_ = 0;
    bool quit_ = false;
};

}  // namespace velmo::win32
