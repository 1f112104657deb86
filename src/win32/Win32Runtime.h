#pragma once

#include "win32/WindowsApi.h"

#include <memory>

#include "form/Scheduler.h"
#include "platform/ClockSeededRandom.h"
#include "platform/ProcessControl.h"
#include "platform/Runtime.h"
#include "win32/BenchTrace.h"
#include "win32/ImageLibrary.h"
#include "win32/MessageLoop.h"
#include "win32/RegistrySettings.h"
#include "win32/Win32Beeper.h"
#include "win32/Win32Clock.h"
#include "win32/Win32Desktop.h"
#include "win32/Win32FileSystem.h"
#include "win32/Win32LocaleText.h"
#include "win32/Win32Mci.h"
#include "win32/Win32MessageBox.h"
#include "win32/Win32Paths.h"
#include "win32/Win32SchedulerDriver.h"
#include "win32/Win32Shell.h"
#include "win32/Win32WindowHost.h"

namespace velmo::win32 {

class Win32FormView;

// The Windows edition's platform: owns every real service, the scheduler of
// the game's timers, the driver that moves it with real time, the message
// loop that runs them and the game's artwork, and wires them together once.
class Win32Runtime {
  public:
    // `instance` holds the artwork and the icon as resources.
    explicit Win32Runtime(HINSTANCE instance);
    ~Win32Runtime();
    Win32Runtime(const Win32Runtime&) = delete;
    Win32Runtime& operator=(const Win32Runtime&) = delete;

    // The services, as the game's windows take them.
    Runtime& services() { return services_; }
    form::Scheduler& scheduler() { return scheduler_; }
    ImageLibrary& images() { return images_; }
    MessageLoop& loop() { return loop_; }

    // Shows the main window's view, starts the timers and runs the message
    // loop until the last window closes. The timers end with the main
    // window; the about box may stay open on its own. Returns the exit
    // status.
    int run(Win32FormView& mainView);

  private:
    // COM (the imaging component and the shell need it) and the common
    // controls, for as long as the runtime lives.
    struct ComApartment {
        ComApartment();
        ~ComApartment();
        ComApartment(const ComApartment&) = delete;
        ComApartment& operator=(const ComApartment&) = delete;
        bool initialised = false;
    };

    ComApartment com_;
    form::Scheduler scheduler_;
    // The benchmark's timings, where it asks for them; none in a player's
    // game.
    std::unique_ptr<BenchTrace> trace_ = BenchTrace::fromEnvironment();
    // The driver comes before the loop and the message box, which hold it.
    Win32SchedulerDriver driver_{scheduler_};
    MessageLoop loop_{&driver_};
    Win32Beeper beeper_;
    Win32MessageBox messageBox_{driver_};
    RegistrySettings settings_;
    ClockSeededRandom random_;
    Win32Shell shell_;
    ImmediateExit process_;
    Win32Clock clock_;
    Win32LocaleText locale_;
    Win32FileSystem files_;
    Win32Paths paths_;
    Win32Mci music_;
    ImageLibrary images_;
    Win32WindowHost windows_{images_, loop_};
    Win32Desktop desktop_;
    Runtime services_;
};

}  // namespace velmo::win32
