/*
 * Runs one form as a top-level window and keeps window and model in step in both directions.
 * Messages reach formProc, which finds the view through the window's user data and passes them to
 * handle; key messages go through preview first, as a filter on the message loop. Changes in the
 * model come back through windowChanged. The applying flags mark moves and sizes that the view
 * makes itself, so that they are not taken for someone else's. hwnd_ turns null once the window is
 * destroyed.
 */
#include "win32/Win32FormView.h"

#include <cctype>
#include <cmath>
#include <string>

#include "win32/ColourMapping.h"
#include "win32/ElementView.h"
#include "win32/ImageLibrary.h"
#include "win32/KeyCodes.h"
#include "win32/MenuBar.h"
#include "win32/MessageLoop.h"
#include "win32/ScreenUnits.h"
#include "win32/WideText.h"

namespace velmo::win32 {

void Win32FormView::registerClasses(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Succeeds when an earlier view has registered the classes, since a name can be registered
    // only once per module; otherwise the struct is reset below before it is filled.
    if (GetClassInfoExW(instance, kFormClass, &windowClass) != 0) {
        return;
    }
    windowClass = WNDCLASSEXW{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpfnWndProc = formProc;
    windowClass.lpszClassName = kFormClass;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&windowClass);

    windowClass.hIcon = nullptr;
    windowClass.lpfnWndProc = childProc;
    windowClass.lpszClassName = kLabelClass;
    RegisterClassExW(&windowClass);
    windowClass.lpszClassName = kPictureClass;
    RegisterClassExW(&windowClass);
}

Win32FormView::Win32FormView(form::Window& window, ImageLibrary& images, MessageLoop& loop)
    : window_(window), images_(images), loop_(loop) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    registerClasses(instance);

    const form::WindowStyle& style = window.style();
    // No WS_THICKFRAME, so the player gets no sizing border. WS_CLIPCHILDREN keeps the form's own
    // painting off its child windows.
    style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (style.minimizeBox) {
        style_ |= WS_MINIMIZEBOX;
    }
    if (style.maximizeBox) {
        style_ |= WS_MAXIMIZEBOX;
    }
    exStyle_ = style.minimizeBox ? WS_EX_APPWINDOW : WS_EX_DLGMODALFRAME;

    const std::wstring caption = toWide(window.caption());
    // The 100 by 100 size is a placeholder until applyScale. Passing this lets formProc set hwnd_
    // during the call, so handle already runs before menuBar_ is made.
    hwnd_ = CreateWindowExW(exStyle_, kFormClass, caption.c_str(), style_, CW_USEDEFAULT,
                            CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    if (hwnd_ == nullptr) {
        return;
    }
    // The menu bar and the elements must exist before applyScale: the first affects the height of
    // the frame, the others are scaled by it.
    menuBar_ = std::make_unique<MenuBar>(window, hwnd_);
    menuKeys_ = form::MenuKeys(window.menus());
    applyBackColour();
    buildElements();
    // Placed before the DPI is read, as GetDpiForWindow can depend on the monitor the window is
    // on. A centred form waits for show, which needs its final size.
    if (!window.style().centredOnScreen) {
        applyPosition();
    }
    const UINT dpi = GetDpiForWindow(hwnd_);
    applyScale(dpi != 0 ? static_cast<int>(dpi) : kBaseDpi);

    const int big = GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(dpi_));
    const int small = GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi_));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(images_.icon(big)));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(images_.icon(small)));

    window.setObserver(this);
    filterId_ = loop_.addFilter([this](MSG& message) { return preview(message); });
    loop_.windowOpened();
}

Win32FormView::~Win32FormView() {
    // Detaching first keeps late window events from writing to the model, and destroying_ keeps
    // onDestroyed from calling onClosed for a view that is going away. If the window was closed
    // earlier, hwnd_ is already null.
    detach();
    if (hwnd_ != nullptr) {
        destroying_ = true;
        DestroyWindow(hwnd_);
    }
    if (filterId_ != 0) {
        loop_.removeFilter(filterId_);
    }
    if (backBrush_ != nullptr) {
        DeleteObject(backBrush_);
    }
}

void Win32FormView::detach() {
    if (!attached_) {
        return;
    }
    // With this false, preview, onMoved and onClose leave the model alone, and a second detach
    // returns at once.
    attached_ = false;
    window_.setObserver(nullptr);
    for (auto& view : elements_) {
        view->element.setObserver(nullptr);
    }
    if (menuBar_) {
        menuBar_->detach();
    }
}

void Win32FormView::applyScale(int dpi) {
    dpi_ = dpi;
    scale_ = static_cast<double>(dpi) / kBaseDpi;
    const auto clientWidth = [this] {
        return static_cast<int>(std::lround(window_.clientWidth() * pixelsPerTwip()));
    };
    const auto clientHeight = [this] {
        return static_cast<int>(std::lround(window_.clientHeight() * pixelsPerTwip()));
    };
    const auto outerFor = [&] {
        RECT outer{0, 0, clientWidth(), clientHeight()};
        AdjustWindowRectExForDpi(&outer, style_, menuBar_ && !menuBar_->empty() ? TRUE : FALSE,
                                 exStyle_, static_cast<UINT>(dpi));
        return outer;
    };
    // Shrink the form where the monitor's work area is smaller than it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor) != 0) {
        // The frame does not shrink with the form, so it comes off the work area first. With a
        // client 1600 wide, a frame of 16 and a work area of 1296, the width gives (1296 - 16) /
        // 1600 = 0.8; the smaller of the two ratios counts.
        const RECT outer = outerFor();
        const LONG frameWidth = (outer.right - outer.left) - clientWidth();
        const LONG frameHeight = (outer.bottom - outer.top) - clientHeight();
        const LONG workWidth = monitor.rcWork.right - monitor.rcWork.left;
        const LONG workHeight = monitor.rcWork.bottom - monitor.rcWork.top;
        const double fit = std::min(static_cast<double>(workWidth - frameWidth) / clientWidth(),
                                    static_cast<double>(workHeight - frameHeight) / clientHeight());
        // A ratio of 1 or more never enlarges the form. One of 0.1 or less is ignored too,
        // including a negative one from a frame larger than the work area. A scale of 1.5 with a
        // ratio of 0.8 becomes 1.2.
        if (fit < 1.0 && fit > 0.1) {
            scale_ *= fit;
        }
    }
    const RECT outer = outerFor();
    // Lets the calls below past WM_WINDOWPOSCHANGING, which would otherwise force the previous
    // fixedSize_ back on them.
    applyingSize_ = true;
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar too narrow for its items wraps into two rows: make room.
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (client.bottom < clientHeight()) {
        // AdjustWindowRectExForDpi reckons with one menu row. If 600 pixels were wanted and the
        // client area came out at 580, the window grows by the missing 20.
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top + clientHeight() - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    applyingSize_ = false;
    RECT fixed{};
    GetWindowRect(hwnd_, &fixed);
    fixedSize_ = SIZE{fixed.right - fixed.left, fixed.bottom - fixed.top};

    scaleElements();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32FormView::applyPosition() {
    // The system DPI, not dpi_: window positions are in the same screen twips that
    // Win32Desktop::screens reports.
    const int dpi = systemDpi();
    // SetWindowPos sends WM_MOVE before it returns; without the flag onMoved would take the move
    // for the player's.
    applyingPosition_ = true;
    SetWindowPos(hwnd_, nullptr, screenPixels(window_.left(), dpi),
                 screenPixels(window_.top(), dpi), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    applyingPosition_ = false;
}

void Win32FormView::applyBackColour() {
    if (backBrush_ != nullptr) {
        DeleteObject(backBrush_);
    }
    backBrush_ = CreateSolidBrush(colourRef(window_.backColour()));
    // The brush is renewed even without a window, but RedrawWindow with a null handle would
    // repaint the desktop.
    if (hwnd_ != nullptr) {
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void Win32FormView::show() {
    if (hwnd_ == nullptr) {
        return;
    }
    // Centres at the first show only, and not when the game has set a position before it.
    // applyingPosition_ stays false here, so the WM_MOVE that follows carries the centred position
    // into the model.
    if (!shownOnce_ && window_.style().centredOnScreen && !positionWritten_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        const POINT origin{0, 0};
        if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor) != 0) {
            RECT outer{};
            GetWindowRect(hwnd_, &outer);
            const RECT& work = monitor.rcWork;
            // Uses the outer size, frame included: a window 800 pixels wide in a work area from 0
            // to 1920 lands at (1920 - 800) / 2 = 560.
            const LONG x = work.left + (work.right - work.left - (outer.right - outer.left)) / 2;
            const LONG y = work.top + (work.bottom - work.top - (outer.bottom - outer.top)) / 2;
            SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    shownOnce_ = true;
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

void Win32FormView::bringToFront() {
    if (hwnd_ == nullptr) {
        return;
    }
    if (IsIconic(hwnd_) != 0) {
        ShowWindow(hwnd_, SW_RESTORE);
    }
    SetForegroundWindow(hwnd_);
}

void Win32FormView::windowChanged(form::WindowProperty property) {
    switch (property) {
        case form::WindowProperty::Left:
        case form::WindowProperty::Top:
            if (!applyingPosition_) {  // the game placed it, not the player
                positionWritten_ = true;
                applyPosition();
            }
            break;
        case form::WindowProperty::BackColour:
            applyBackColour();
            break;
        case form::WindowProperty::Caption: {
            const std::wstring caption = toWide(window_.caption());
            SetWindowTextW(hwnd_, caption.c_str());
            break;
        }
    }
}

bool Win32FormView::preview(MSG& message) {
    if (hwnd_ == nullptr || !attached_ ||
        (message.hwnd != hwnd_ && IsChild(hwnd_, message.hwnd) == 0)) {
        return false;
    }
    if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) {
        // F10 opens its menu when the key is let go: a menu opened while the
        // key is down would close as it is let go.
        if (message.wParam == VK_F10 && f10Menu_ != nullptr) {
            openMenu(*f10Menu_);
            f10Menu_ = nullptr;
            return true;
        }
        return false;
    }
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    const auto keyCode = static_cast<std::int16_t>(message.wParam);
    const form::MenuKey menuKey = menuKeys_.decide(keyCode, chordBitsFor(message.wParam));
    if (menuKey.raisesKeyDown()) {
        window_.keyDown(keyCode, shiftBitsFor(message.wParam));
        if (hwnd_ == nullptr) {
            return true;  // the handler closed the window
        }
    }
    switch (menuKey.action) {
        case form::MenuKeyAction::OpenMenu:
            // A disabled menu swallows its key, so that Windows does not go on to open it.
            if (!menuKey.item->enabled()) {
                return true;
            }
            if (message.wParam == VK_F10) {
                f10Menu_ = menuKey.item;
                return true;
            }
            // Alt with the letter goes on to Windows, which opens the menu
            // through WM_MENUCHAR.
            return false;
        case form::MenuKeyAction::RunShortcut:
            menuKey.item->click();
            return true;
        case form::MenuKeyAction::DisabledShortcut:
            return true;                     // a menu key still, never an editing key
        case form::MenuKeyAction::AltAlone:  // WM_SYSCOMMAND below opens nothing for it
        case form::MenuKeyAction::Pass:
            break;
    }
    return false;
}

void Win32FormView::openMenu(const form::MenuItem& menu) {
    if (const char letter = menu.accessLetter(); letter != 0) {
        // Posted rather than sent, so the menu's own loop starts after preview has returned. The
        // letter makes lParam nonzero, which gets it past the SC_KEYMENU check in handle; Windows
        // then asks through WM_MENUCHAR which menu it means.
        PostMessageW(hwnd_, WM_SYSCOMMAND, SC_KEYMENU,
                     std::tolower(static_cast<unsigned char>(letter)));
    }
}

void Win32FormView::onCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (lParam == 0) {  // a menu item
        menuBar_->command(id);
        return;
    }
    for (const auto& view : elements_) {
        if (view->id == static_cast<int>(id) && view->hwnd == reinterpret_cast<HWND>(lParam)) {
            onControlCommand(*view, HIWORD(wParam));
            return;
        }
    }
}

void Win32FormView::onMoved() {
    // A minimised window reports a parking place far off the screen, which must not reach the
    // model.
    if (!attached_ || applyingPosition_ || IsIconic(hwnd_) != 0) {
        return;
    }
    // The player moved the window: the model follows, unless it differs only
    // by the rounding to whole pixels.
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    const int dpi = systemDpi();
    // Keeps windowChanged from treating what these setters report as a position set by the game.
    applyingPosition_ = true;
    if (screenPixels(window_.left(), dpi) != outer.left) {
        window_.setLeft(screenTwips(outer.left, dpi));
    }
    if (screenPixels(window_.top(), dpi) != outer.top) {
        window_.setTop(screenTwips(outer.top, dpi));
    }
    applyingPosition_ = false;
}

void Win32FormView::onClose() {
    if (attached_) {
        window_.unload();
    }
    DestroyWindow(hwnd_);
}

void Win32FormView::onDestroyed() {
    hwnd_ = nullptr;
    for (auto& view : elements_) {
        view->hwnd = nullptr;
    }
    if (menuBar_) {
        menuBar_->windowDestroyed();
    }
    loop_.windowClosed();
    // Stays last: a handler that deletes this view leaves no members to touch afterwards.
    if (!destroying_ && onClosed) {
        onClosed();
    }
}

LRESULT Win32FormView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintForm();
            return 0;
        case WM_ERASEBKGND:
            // Claims the erasing as done, so the background is left to WM_PAINT and does not
            // flicker in between.
            return 1;
        case WM_COMMAND:
            onCommand(wParam, lParam);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (const LRESULT brush = onControlColour(reinterpret_cast<HDC>(wParam),
                                                      reinterpret_cast<HWND>(lParam))) {
                return brush;
            }
            break;
        case WM_SETCURSOR:
            if (onSetCursor(reinterpret_cast<HWND>(wParam), lParam)) {
                return TRUE;
            }
            break;
        case WM_MOVE:
            onMoved();
            return 0;
        case WM_WINDOWPOSCHANGING: {
            // The window has a fixed size, as the design's windows have:
            // whoever else asks for another (a window manager that offers
            // to resize every window) gets this one. A minimised window
            // takes the size Windows gives it.
            auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!applyingSize_ && fixedSize_.cx > 0 && (position->flags & SWP_NOSIZE) == 0 &&
                IsIconic(hwnd_) == 0) {
                position->cx = fixedSize_.cx;
                position->cy = fixedSize_.cy;
            }
            break;
        }
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            // Only the suggested corner is used; applyScale works out the size. onMoved is held
            // off during the move and called once at the end, when the new scale is in place.
            applyingPosition_ = true;
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            applyingPosition_ = false;
            applyScale(HIWORD(wParam));
            onMoved();
            return 0;
        }
        case WM_SYSCOMMAND:
            // Alt alone (and F10 with other modifiers than none) would move
            // the keyboard focus to the menu bar, and the player's next typed
            // key would be lost (Alt is also part of the Extreme chord): it
            // opens nothing. Alt with a menu's access letter opens that menu
            // (WM_MENUCHAR below), and F10 the first (preview).
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) {
                return 0;
            }
            // Windows uses the low four bits of wParam itself: dragging by the caption arrives as
            // 0xF012, and the mask turns it into 0xF010, SC_MOVE.
            if ((wParam & 0xFFF0) == SC_MOVE && !window_.style().movable) {
                return 0;
            }
            break;
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCAPTION && !window_.style().movable) {
                // Dropping the click prevents the drag, but also the activation that Windows would
                // do, so that is done here.
                SetForegroundWindow(hwnd_);
                return 0;
            }
            break;
        case WM_MENUCHAR:
            // The captions carry no mnemonic mark; the menus' access letters
            // stand in for them on the menu bar.
            if (const LRESULT answer = menuBar_->menuChar(static_cast<wchar_t>(LOWORD(wParam)),
                                                          reinterpret_cast<HMENU>(lParam));
                answer != -1) {
                return answer;
            }
            break;
        case WM_ENTERMENULOOP:
        case WM_ENTERSIZEMOVE:
            // Windows runs its own message loop while a menu is open or the window is dragged;
            // loop_ is told of both ends, so each enter needs its leave.
            loop_.enterModalLoop();
            break;
        case WM_EXITMENULOOP:
        case WM_EXITSIZEMOVE:
            loop_.leaveModalLoop();
            break;
        case WM_CLOSE:
            onClose();
            return 0;
        case WM_NCDESTROY: {
            // Default handling comes first because onDestroyed clears hwnd_, and the result sits
            // in a local so that no member is read after onClosed.
            const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
            onDestroyed();
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Win32FormView::formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32FormView*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32FormView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE find no view stored, and those after onDestroyed find
    // hwnd_ null; both get the default treatment.
    if (self == nullptr || self->hwnd_ != hwnd) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

}  // namespace velmo::win32
