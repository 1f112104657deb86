#pragma once

#include "form/Scheduler.h"
#include "platform/ClockSeededRandom.h"
#include "platform/Runtime.h"
#include "web/BrowserServices.h"
#include "web/FrameDriver.h"
#include "web/PageBridge.h"
#include "web/WebFormView.h"
#include "web/WebServices.h"
#include "web/WebWindowHost.h"

namespace velmo::web {

// The browser edition's platform: owns every service, the scheduler of the
// game's timers and the driver that moves it with the page's clock, and
// wires them together once.
class WebRuntime {
  public:
    WebRuntime();
    WebRuntime(const WebRuntime&) = delete;
    WebRuntime& operator=(const WebRuntime&) = delete;

    // The services, as the game's windows take them.
    Runtime& services() { return services_; }
    form::Scheduler& scheduler() { return scheduler_; }

    // Loads the main window, starts its timers and runs one step per
    // animation frame: the timers' due events, then one draw of every
    // window. Never returns: the page keeps the program, and everything
    // built before this call, alive.
    [[noreturn]] void run(WebFormView& mainView);

  private:
    static void onFrame(void* runtime);
    void frame();
    void prepareMusic();

    form::Scheduler scheduler_;
    FrameDriver driver_{scheduler_, page::now};
    WebMessageBox messageBox_{driver_};
    WebShell shell_;
    WebEndOfGame process_;
    WebClock clock_;
    WebPaths paths_;
    WebDesktop desktop_;
    WebWindowHost windows_;
    ClockSeededRandom random_;
    BrowserServices browser_;
    Runtime services_;
    WebFormView* mainView_ = nullptr;
};

}  // namespace velmo::web
