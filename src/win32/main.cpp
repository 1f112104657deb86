// Velmo for Windows: the Win32 runtime on Windows' own interfaces, and the
// game's main window on it.

// Windows' headers first: see WindowsApi.h.
#include "win32/WindowsApi.h"

#include "play/Form1.h"
#include "win32/Win32FormView.h"
#include "win32/Win32Runtime.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    velmo::win32::Win32Runtime runtime(instance);
    velmo::play::Form1 form(runtime.services(), runtime.scheduler());
    velmo::win32::Win32FormView view(form.window(), runtime.images(), runtime.loop());
    return runtime.run(view);
}
