// Velmo for Windows: builds the platform services on Windows' own
// interfaces, hands them to the game's main window and runs the message
// loop.

// Windows' headers first: see WindowsApi.h.
#include "win32/WindowsApi.h"

#include <commctrl.h>
#include <objbase.h>

#include "platform/ClockSeededRandom.h"
#include "platform/ProcessControl.h"
#include "platform/Runtime.h"
#include "play/Form1.h"
#include "win32/ImageLibrary.h"
#include "win32/MessageLoop.h"
#include "win32/RegistrySettings.h"
#include "win32/Win32Beeper.h"
#include "win32/Win32Clock.h"
#include "win32/Win32Desktop.h"
#include "win32/Win32FileSystem.h"
#include "win32/Win32FormView.h"
#include "win32/Win32Mci.h"
#include "win32/Win32MessageBox.h"
#include "win32/Win32Paths.h"
#include "win32/Win32SchedulerDriver.h"
#include "win32/Win32Shell.h"
#include "win32/Win32WindowHost.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The imaging component (the artwork) and the shell need COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 0;
    {
        velmo::win32::Win32Beeper beeper;
        velmo::win32::Win32MessageBox messageBox;
        velmo::win32::RegistrySettings settings;
        velmo::ClockSeededRandom random;
        velmo::win32::Win32Shell shell;
        velmo::ImmediateExit process;
        velmo::win32::Win32Clock clock;
        velmo::win32::Win32FileSystem files;
        velmo::win32::Win32Paths paths;
        velmo::win32::Win32Mci music;
        velmo::win32::MessageLoop loop;
        velmo::win32::ImageLibrary images(instance);
        velmo::win32::Win32WindowHost windows(images, loop);
        velmo::win32::Win32Desktop desktop;
        velmo::Runtime runtime{beeper, messageBox, settings, random, shell,   process, clock,
                               clock,  files,      paths,    music,  windows, desktop};

        velmo::form::Scheduler scheduler;
        velmo::play::Form1 form(runtime, scheduler);
        velmo::win32::Win32SchedulerDriver driver(scheduler);
        messageBox.setSchedulerDriver(&driver);
        loop.setDriver(&driver);

        velmo::win32::Win32FormView view(form.window(), images, loop);
        messageBox.setOwner(view.hwnd());
        shell.setOwner(view.hwnd());
        // The three timers belong to the main window and end with it; the
        // about box may stay open on its own.
        view.onClosed = [&driver] { driver.stop(); };
        form.window().load();
        view.show();
        driver.start();

        status = loop.run();

        driver.stop();
        loop.setDriver(nullptr);
        // The about box's view watches a model of the main window: it goes first.
        windows.destroyAll();
        view.detach();
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return status;
}
