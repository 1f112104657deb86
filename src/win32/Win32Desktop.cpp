/*
 * Lists monitor work areas in twips by handing a vector to a callback that Windows runs once per
 * monitor; positions and sizes are all converted with the one system DPI.
 */
#include "win32/Win32Desktop.h"

#include "win32/WindowsApi.h"

#include "win32/ScreenUnits.h"

namespace velmo::win32 {

int systemDpi() {
    const UINT dpi = GetDpiForSystem();
    return dpi == 0 ? kBaseDpi : static_cast<int>(dpi);
}

namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& rects = *reinterpret_cast<std::vector<ScreenRect>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) != 0) {
        const int dpi = systemDpi();
        const RECT& work = info.rcWork;
        rects.push_back({screenTwips(work.left, dpi), screenTwips(work.top, dpi),
                         screenTwips(work.right - work.left, dpi),
                         screenTwips(work.bottom - work.top, dpi)});
    }
    // TRUE keeps the enumeration going, so a monitor that could not be queried is left out alone.
    return TRUE;
}

}  // namespace

std::vector<ScreenRect> Win32Desktop::screens() {
    std::vector<ScreenRect> rects;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

}  // namespace velmo::win32
