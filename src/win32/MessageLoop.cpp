/*
 * Alternates between handling messages and sleeping until there is more to do. run calls
 * runPending, which empties the queue through dispatch and then polls the driver, and waitForWork,
 * which asks the driver how long it may sleep. While Windows runs a loop of its own, runPending
 * gets no turn, so a timer on the hidden helper window calls poll instead. All of it shares one
 * driver, which is not owned and must outlive the loop.
 */
#include "win32/MessageLoop.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "win32/Win32SchedulerDriver.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace velmo::win32 {
namespace {

constexpr wchar_t kHelperClass[] = L"VelmoLoopHelper";
constexpr UINT_PTR kModalTimerId = 1;
constexpr UINT kModalTimerMs = 10;

}  // namespace

MessageLoop::MessageLoop(Win32SchedulerDriver* driver, bool preferHighResolution)
    : driver_(driver) {
    if (preferHighResolution) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
    }
    highResolution_ = timer_ != nullptr;
    if (!highResolution_) {
        // The result is remembered because each successful timeBeginPeriod must be matched by a
        // timeEndPeriod with the same value.
        raisedPeriod_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = helperProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kHelperClass;
    // A second loop in the same process finds the class already registered; its window is then
    // created from that registration.
    RegisterClassExW(&windowClass);
    helper_ = CreateWindowExW(0, kHelperClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
    if (helper_ != nullptr) {
        SetWindowLongPtrW(helper_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

void MessageLoop::enterModalLoop() {
    // Modal loops can nest, as with a menu opened during another loop, so the timer starts at the
    // first entry and stops when the count returns to 0.
    if (modalLoops_++ == 0 && helper_ != nullptr) {
        SetTimer(helper_, kModalTimerId, kModalTimerMs, nullptr);
    }
}

void MessageLoop::leaveModalLoop() {
    if (modalLoops_ > 0 && --modalLoops_ == 0 && helper_ != nullptr) {
        KillTimer(helper_, kModalTimerId);
    }
}

MessageLoop::~MessageLoop() {
    if (helper_ != nullptr) {
        KillTimer(helper_, kModalTimerId);
        DestroyWindow(helper_);
    }
    if (timer_ != nullptr) {
        CloseHandle(timer_);
    }
    if (raisedPeriod_) {
        timeEndPeriod(1);
    }
}

LRESULT CALLBACK MessageLoop::helperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kModalTimerId) {
        // The pointer is stored after the window is created, so it can still be null here.
        auto* loop = reinterpret_cast<MessageLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (loop != nullptr) {
            loop->poll();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Ids count upwards and are not reused, so an old id can't remove a newer filter.
int MessageLoop::addFilter(Filter filter) {
    filters_.push_back({nextFilterId_, std::move(filter)});
    return nextFilterId_++;
}

void MessageLoop::removeFilter(int id) {
    std::erase_if(filters_, [id](const Entry& entry) { return entry.id == id; });
}

void MessageLoop::poll() {
    if (driver_ != nullptr) {
        driver_->poll();
    }
}

bool MessageLoop::dispatch(MSG& message) {
    // A filter may remove filters (a window closing): go over a copy.
    const std::vector<Entry> filters = filters_;
    for (const Entry& entry : filters) {
        // The first filter to return true ends the matter: the message is neither translated nor
        // dispatched.
        if (entry.filter && entry.filter(message)) {
            return true;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

bool MessageLoop::runPending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        // Returns before the poll, so the driver raises nothing more once the program is quitting.
        if (message.message == WM_QUIT) {
            quit_ = true;
            exitCode_ = static_cast<int>(message.wParam);
            return false;
        }
        dispatch(message);
    }
    poll();
    return true;
}

void MessageLoop::waitForWork() {
    // An empty value means nothing is scheduled, and 0 means an event is due already, so the loop
    // goes straight back to polling.
    const std::optional<std::int64_t> wait =
        driver_ != nullptr ? driver_->waitMs() : std::optional<std::int64_t>();
    if (!wait) {
        // Nothing is due: only a message wakes the program.
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        return;
    }
    if (*wait == 0) {
        return;
    }
    // A wait of days would still be a finite one.
    const auto waitMs = static_cast<DWORD>(std::min<std::int64_t>(*wait, 0x7FFFFFFF));
    if (highResolution_) {
        LARGE_INTEGER due{};
        // Negative means relative to now: 10 ms becomes -100000. Setting the timer again replaces
        // one left armed when a message ended the last wait.
        due.QuadPart = -static_cast<LONGLONG>(waitMs) * 10000;  // relative, 100 ns units
        if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != 0) {
            // The time-out only guards against a timer that never fires.
            MsgWaitForMultipleObjectsEx(1, &timer_, waitMs + 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            return;
        }
    }
    // Also reached when the high-resolution timer could not be set. MWMO_INPUTAVAILABLE makes the
    // wait return for input that is already queued.
    MsgWaitForMultipleObjectsEx(0, nullptr, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

int MessageLoop::run() {
    while (runPending()) {
        waitForWork();
    }
    return exitCode_;
}

}  // namespace velmo::win32
