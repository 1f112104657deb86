#include "win32/Win32Runtime.h"

#include <commctrl.h>
#include <objbase.h>

#include "win32/Win32FormView.h"

namespace velmo::win32 {

Win32Runtime::ComApartment::ComApartment()
    : initialised(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

Win32Runtime::ComApartment::~ComApartment() {
    if (initialised) {
        CoUninitialize();
    }
}

Win32Runtime::Win32Runtime(HINSTANCE instance)
    : images_(instance), services_{beeper_,  messageBox_, settings_, random_, shell_,
                                   process_, clock_,      locale_,   files_,  paths_,
                                   music_,   windows_,    desktop_} {}

Win32Runtime::~Win32Runtime() {
    driver_.stop();
    // The about box's view watches a model of the main window: it goes first.
    windows_.destroyAll();
}

int Win32Runtime::run(Win32FormView& mainView) {
    messageBox_.setOwner(mainView.hwnd());
    shell_.setOwner(mainView.hwnd());
    mainView.onClosed = [this] { driver_.stop(); };
    mainView.model().load();
    mainView.show();
    // The form paints after each wake-up: at most once per display refresh
    // (the benchmark's "before" wakes for every tick).
    const double frameRate =
        BenchTrace::pacingOff() ? 0.0 : Win32SchedulerDriver::displayRefreshRate();
    driver_.setFrameRate(frameRate);
    if (trace_) {
        trace_->rate(frameRate > 0 ? frameRate : form::RealTimeLine::kDefaultFrameRate);
        driver_.setTrace(trace_.get());
        mainView.onPainted = [this] {
            trace_->frame(Win32SchedulerDriver::performanceCounterNs());
        };
    }
    driver_.start();
    const int status = loop_.run();
    driver_.stop();
    windows_.destroyAll();
    // The main window's models go after the view: it stops watching them.
    mainView.detach();
    return status;
}

}  // namespace velmo::win32
