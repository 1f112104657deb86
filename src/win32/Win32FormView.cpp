#include "win32/Win32FormView.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cwctype>
#include <string>

#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/PictureBox.h"
#include "form/TextBox.h"
#include "win32/ImageLibrary.h"
#include "win32/MessageLoop.h"
#include "win32/ScreenUnits.h"
#include "win32/WideText.h"

namespace velmo::win32 {
namespace {

constexpr int kFirstControlId = 100;
constexpr UINT kFirstCommandId = 1000;
// Room around a label for the parts of italic glyphs that lean out of it.
constexpr int kOverhangMargin = 8;

COLORREF colourRef(form::Colour colour) {
    if (!colour.isSystem()) {
        return RGB(colour.red(), colour.green(), colour.blue());
    }
    switch (colour.systemColour()) {
        // The play screen and the input box use these as their background, and
        // its white and coloured words are only readable on black. A dark theme
        // may make them light, so they are drawn black whatever the theme says.
        case form::SystemColour::WindowText:
        case form::SystemColour::MenuText:
            return RGB(0, 0, 0);
        case form::SystemColour::ActiveBorder:
            return GetSysColor(COLOR_ACTIVEBORDER);
        case form::SystemColour::ButtonFace:
            return GetSysColor(COLOR_BTNFACE);
    }
    return RGB(0, 0, 0);
}

// A caption as a menu shows it: "&" is not a mnemonic mark here.
std::wstring menuText(const form::MenuItem& item) {
    std::wstring text;
    for (const char16_t ch : item.caption()) {
        if (ch == u'&') {
            text += L'&';
        }
        text += static_cast<wchar_t>(ch);
    }
    return text;
}

bool keyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

std::int16_t shiftBitsFor(WPARAM key) {
    std::int16_t bits = 0;
    if (keyHeld(VK_SHIFT) || key == VK_SHIFT) {
        bits |= form::kShiftMask;
    }
    if (keyHeld(VK_CONTROL) || key == VK_CONTROL) {
        bits |= form::kCtrlMask;
    }
    if (keyHeld(VK_MENU) || key == VK_MENU) {
        bits |= form::kAltMask;
    }
    return bits;
}

bool intersects(const RECT& a, const RECT& b) {
    RECT common{};
    return IntersectRect(&common, &a, &b) != 0;
}

RECT inflated(RECT rect, int by) {
    InflateRect(&rect, by, by);
    return rect;
}

// Switches the input method of a window on, in hiragana: open, native
// (kana) and full-width; the romaji flag stays as the player set it.
void switchInputMethodOn(HWND window) {
    HIMC context = ImmGetContext(window);
    if (context == nullptr) {
        return;
    }
    ImmSetOpenStatus(context, TRUE);
    DWORD conversion = 0;
    DWORD sentence = 0;
    if (ImmGetConversionStatus(context, &conversion, &sentence) == 0) {
        sentence = IME_SMODE_PHRASEPREDICT;
    }
    conversion = (conversion & IME_CMODE_ROMAN) | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    ImmSetConversionStatus(context, conversion, sentence);
    ImmReleaseContext(window, context);
}

// A memory bitmap to paint into, copied to the screen at the end.
class BufferedPaint {
  public:
    BufferedPaint(HDC target, const RECT& area)
        : target_(target),
          area_(area),
          dc_(CreateCompatibleDC(target)),
          bitmap_(CreateCompatibleBitmap(target, std::max<LONG>(1, area.right - area.left),
                                         std::max<LONG>(1, area.bottom - area.top))),
          old_(SelectObject(dc_, bitmap_)) {
        SetViewportOrgEx(dc_, -area.left, -area.top, nullptr);
    }
    ~BufferedPaint() {
        SetViewportOrgEx(dc_, 0, 0, nullptr);
        BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
               dc_, 0, 0, SRCCOPY);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;

    HDC dc() const { return dc_; }

  private:
    HDC target_;
    RECT area_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace

// One element, its window, and what it is drawn with.
struct Win32FormView::ElementView : form::ElementObserver {
    ElementView(Win32FormView& form, form::Element& element, int id)
        : form(form), element(element), id(id) {}
    ~ElementView() override {
        if (font != nullptr) {
            DeleteObject(font);
        }
        if (brush != nullptr) {
            DeleteObject(brush);
        }
    }
    ElementView(const ElementView&) = delete;
    ElementView& operator=(const ElementView&) = delete;

    void propertyChanged(form::Property property) override { form.elementChanged(*this, property); }

    const form::Label* label() const {
        return element.kind() == form::ElementKind::Label
                   ? static_cast<const form::Label*>(&element)
                   : nullptr;
    }
    bool windowed() const { return element.kind() != form::ElementKind::Label; }

    Win32FormView& form;
    form::Element& element;
    int id;
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;  // the background of a control, when it has one
    RECT rect{};             // where it stands, client coordinates
    Text fittedCaption;      // the caption its font was last fitted to (keepInside)
    bool fitted = false;
    // The caption's size in the label's font, measured once per caption and
    // font (a falling word moves a hundred times a second).
    SIZE textSize{};
    Text measuredCaption;
    bool measured = false;
};

// One menu item and its place in the menu bar.
struct Win32FormView::MenuView : form::MenuItem::Observer {
    MenuView(Win32FormView& form, form::MenuItem& item, HMENU parent, UINT position, UINT id)
        : form(form), item(item), parent(parent), position(position), id(id) {}

    void enabledChanged() override {
        const UINT state = item.enabled() ? MF_ENABLED : MF_GRAYED;
        if (id != 0) {
            EnableMenuItem(parent, id, MF_BYCOMMAND | state);
        } else {
            EnableMenuItem(parent, position, MF_BYPOSITION | state);
        }
        if (form.hwnd_ != nullptr) {
            DrawMenuBar(form.hwnd_);
        }
    }

    Win32FormView& form;
    form::MenuItem& item;
    HMENU parent;
    UINT position;
    UINT id;  // 0 for a submenu or a separator
};

void Win32FormView::registerClasses(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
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
    style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (style.minimizeBox) {
        style_ |= WS_MINIMIZEBOX;
    }
    if (style.maximizeBox) {
        style_ |= WS_MAXIMIZEBOX;
    }
    exStyle_ = style.minimizeBox ? WS_EX_APPWINDOW : WS_EX_DLGMODALFRAME;

    const std::wstring caption = toWide(window.caption());
    hwnd_ = CreateWindowExW(exStyle_, kFormClass, caption.c_str(), style_, CW_USEDEFAULT,
                            CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    if (hwnd_ == nullptr) {
        return;
    }
    buildMenus();
    applyBackColour();
    buildElements();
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
    detach();
    if (hwnd_ != nullptr) {
        destroying_ = true;
        DestroyWindow(hwnd_);
    }
    if (filterId_ != 0) {
        loop_.removeFilter(filterId_);
    }
    if (accelerators_ != nullptr) {
        DestroyAcceleratorTable(accelerators_);
    }
    if (backBrush_ != nullptr) {
        DeleteObject(backBrush_);
    }
}

void Win32FormView::detach() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    window_.setObserver(nullptr);
    for (auto& view : elements_) {
        view->element.setObserver(nullptr);
    }
    for (auto& view : menus_) {
        view->item.setObserver(nullptr);
    }
}

HWND Win32FormView::childFor(const form::Element& element) const {
    for (const auto& view : elements_) {
        if (&view->element == &element) {
            return view->hwnd;
        }
    }
    return nullptr;
}

// ---- building ----

void Win32FormView::buildMenus() {
    if (window_.menus().empty()) {
        return;
    }
    menuBar_ = CreateMenu();
    UINT position = 0;
    for (form::MenuItem* top : window_.menus()) {
        HMENU popup = CreatePopupMenu();
        const std::wstring text = menuText(*top);
        AppendMenuW(menuBar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                    text.c_str());
        menus_.push_back(std::make_unique<MenuView>(*this, *top, menuBar_, position++, 0));
        addMenuItems(popup, top->children());
    }
    SetMenu(hwnd_, menuBar_);

    std::vector<ACCEL> keys;
    for (const auto& view : menus_) {
        const char letter = view->item.shortcutLetter();
        if (view->id != 0 && letter >= 'A' && letter <= 'Z') {
            keys.push_back(
                {FVIRTKEY | FCONTROL, static_cast<WORD>(letter), static_cast<WORD>(view->id)});
        }
    }
    if (!keys.empty()) {
        accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
    }
    for (const auto& view : menus_) {
        view->item.setObserver(view.get());
        if (!view->item.enabled()) {
            view->enabledChanged();
        }
    }
}

void Win32FormView::addMenuItems(HMENU menu, const std::vector<form::MenuItem*>& items) {
    UINT position = 0;
    for (form::MenuItem* item : items) {
        if (item->isSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            menus_.push_back(std::make_unique<MenuView>(*this, *item, menu, position++, 0));
            continue;
        }
        std::wstring text = menuText(*item);
        if (!item->children().empty()) {
            HMENU submenu = CreatePopupMenu();
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                        text.c_str());
            menus_.push_back(std::make_unique<MenuView>(*this, *item, menu, position++, 0));
            addMenuItems(submenu, item->children());
            continue;
        }
        if (const char letter = item->shortcutLetter(); letter >= 'A' && letter <= 'Z') {
            text += L"\tCtrl+";
            text += static_cast<wchar_t>(letter);
        }
        const UINT id = kFirstCommandId + static_cast<UINT>(menus_.size());
        AppendMenuW(menu, MF_STRING, id, text.c_str());
        menus_.push_back(std::make_unique<MenuView>(*this, *item, menu, position++, id));
    }
}

void Win32FormView::buildElements() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (form::Element* element : window_.elements()) {
        const int id = kFirstControlId + static_cast<int>(elements_.size());
        auto view = std::make_unique<ElementView>(*this, *element, id);
        const form::Look& look = element->look();
        const wchar_t* windowClass = kLabelClass;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        std::wstring text;
        switch (element->kind()) {
            case form::ElementKind::Label:
                text = toWide(static_cast<form::Label*>(element)->caption());
                break;
            case form::ElementKind::TextBox:
                windowClass = L"EDIT";
                style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                text = toWide(static_cast<form::TextBox*>(element)->text());
                break;
            case form::ElementKind::CommandButton:
                windowClass = L"BUTTON";
                style |= WS_TABSTOP | BS_PUSHBUTTON;
                text = toWide(static_cast<form::CommandButton*>(element)->caption());
                break;
            case form::ElementKind::PictureBox:
                windowClass = kPictureClass;
                break;
        }
        if (look.backColour) {
            view->brush = CreateSolidBrush(colourRef(*look.backColour));
        }
        view->hwnd =
            CreateWindowExW(exStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        // Our own classes find their element through the user data; the
        // controls' notifications name theirs by id.
        SetWindowLongPtrW(view->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
        EnableWindow(view->hwnd, element->enabled() ? TRUE : FALSE);
        elements_.push_back(std::move(view));
    }
    // The windowed elements cover every label, as windows cover windowless
    // labels.
    for (const auto& view : elements_) {
        if (view->windowed()) {
            SetWindowPos(view->hwnd, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    for (const auto& view : elements_) {
        view->element.setObserver(view.get());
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
        AdjustWindowRectExForDpi(&outer, style_, menuBar_ != nullptr ? TRUE : FALSE, exStyle_,
                                 static_cast<UINT>(dpi));
        return outer;
    };
    // Shrink the form where the monitor's work area is smaller than it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor) != 0) {
        const RECT outer = outerFor();
        const LONG frameWidth = (outer.right - outer.left) - clientWidth();
        const LONG frameHeight = (outer.bottom - outer.top) - clientHeight();
        const LONG workWidth = monitor.rcWork.right - monitor.rcWork.left;
        const LONG workHeight = monitor.rcWork.bottom - monitor.rcWork.top;
        const double fit = std::min(static_cast<double>(workWidth - frameWidth) / clientWidth(),
                                    static_cast<double>(workHeight - frameHeight) / clientHeight());
        if (fit < 1.0 && fit > 0.1) {
            scale_ *= fit;
        }
    }
    const RECT outer = outerFor();
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar too narrow for its items wraps into two rows: make room.
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (client.bottom < clientHeight()) {
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top + clientHeight() - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    for (const auto& view : elements_) {
        if (view->font != nullptr) {
            DeleteObject(view->font);
        }
        view->font = fonts_.create(view->element.look(), scale_);
        view->fitted = false;
        view->measured = false;
        if (view->windowed()) {
            SendMessageW(view->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(view->font), FALSE);
        }
        layout(*view);
        ShowWindow(view->hwnd, view->element.visible() ? SW_SHOWNA : SW_HIDE);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---- geometry ----

RECT Win32FormView::elementRect(ElementView& view) {
    const form::Element& element = view.element;
    const double perTwip = pixelsPerTwip();
    const auto px = [perTwip](float twips) {
        return static_cast<LONG>(std::lround(static_cast<double>(twips) * perTwip));
    };
    LONG left = px(element.left());
    const LONG top = px(element.top());
    LONG width = px(element.width());
    LONG height = px(element.height());

    if (element.kind() == form::ElementKind::PictureBox) {
        // The box takes the size of its image, scaled as the form is.
        if (const Picture* picture = images_.picture(element.look().image)) {
            width = static_cast<LONG>(std::lround(picture->width * scale_));
            height = static_cast<LONG>(std::lround(picture->height * scale_));
        }
        return {left, top, left + width, top + height};
    }
    const form::Label* label = view.label();
    if (label == nullptr) {
        return {left, top, left + width, top + height};
    }
    // The caption's size in its font; italic glyphs lean out past their
    // advance, so they get room for that.
    if (!view.measured || view.measuredCaption != label->caption()) {
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, view.font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SIZE size{0, metrics.tmHeight};
        const std::wstring caption = toWide(label->caption());
        if (!caption.empty()) {
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
            if (element.look().italic) {
                size.cx += metrics.tmAscent / 4;
            }
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        view.textSize = size;
        view.measuredCaption = label->caption();
        view.measured = true;
    }
    const SIZE text = view.textSize;

    if (element.look().autoSize) {
        if (element.look().keepInside) {
            // Moved left as far as needed not to cross the right edge.
            const auto room = static_cast<LONG>(std::lround(window_.clientWidth() * perTwip));
            left = std::max<LONG>(0, std::min(left, room - text.cx));
        }
        return {left, top, left + text.cx, top + text.cy};
    }
    // A fixed label has its design size, grown where the face draws the
    // caption larger than the design face would: rightwards when left
    // aligned, to both sides when centred, so its text is never cut off.
    if (text.cx > width) {
        if (element.look().alignment == form::Alignment::Centre) {
            left -= (text.cx - width) / 2;
        }
        width = text.cx;
    }
    height = std::max(height, text.cy);
    return {left, top, left + width, top + height};
}

int Win32FormView::captionWidth(HFONT font, const std::wstring& caption, bool italic) {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return text.cx + (italic ? metrics.tmAscent / 4 : 0);
}

void Win32FormView::fitInside(ElementView& view) {
    const form::Label* label = view.label();
    if (label == nullptr || !label->look().keepInside ||
        (view.fitted && view.fittedCaption == label->caption())) {
        return;
    }
    view.fitted = true;
    view.fittedCaption = label->caption();
    // The design size where the caption fits in the client area, else the
    // largest quarter point size that does.
    const auto room = static_cast<int>(std::lround(window_.clientWidth() * pixelsPerTwip()));
    const std::wstring caption = toWide(label->caption());
    form::Look look = label->look();
    HFONT font = fonts_.create(look, scale_);
    while (look.pointSize > 1.0F && captionWidth(font, caption, look.italic) > room) {
        DeleteObject(font);
        look.pointSize -= 0.25F;
        font = fonts_.create(look, scale_);
    }
    if (view.font != nullptr) {
        DeleteObject(view.font);
    }
    view.font = font;
    view.measured = false;
}

void Win32FormView::layout(ElementView& view) {
    const RECT old = view.rect;
    fitInside(view);
    view.rect = elementRect(view);
    SetWindowPos(view.hwnd, nullptr, view.rect.left, view.rect.top,
                 view.rect.right - view.rect.left, view.rect.bottom - view.rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    if (view.label() != nullptr) {
        invalidateLabelsAround(old);
        invalidateLabelsAround(view.rect);
    } else {
        InvalidateRect(view.hwnd, nullptr, FALSE);
    }
}

void Win32FormView::invalidateLabelsAround(const RECT& area) {
    if (IsRectEmpty(&area) != 0) {
        return;
    }
    const RECT wide = inflated(area, kOverhangMargin);
    InvalidateRect(hwnd_, &wide, FALSE);
    for (const auto& other : elements_) {
        if (other->label() != nullptr && intersects(inflated(other->rect, kOverhangMargin), wide)) {
            InvalidateRect(other->hwnd, nullptr, FALSE);
        }
    }
}

void Win32FormView::applyPosition() {
    const int dpi = systemDpi();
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
    if (hwnd_ != nullptr) {
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

// ---- showing ----

void Win32FormView::show() {
    if (hwnd_ == nullptr) {
        return;
    }
    if (!shownOnce_ && window_.style().centredOnScreen && !positionWritten_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        const POINT origin{0, 0};
        if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor) != 0) {
            RECT outer{};
            GetWindowRect(hwnd_, &outer);
            const RECT& work = monitor.rcWork;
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

// ---- model writes ----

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

void Win32FormView::elementChanged(ElementView& view, form::Property property) {
    if (view.hwnd == nullptr) {
        return;
    }
    switch (property) {
        case form::Property::Caption: {
            const form::Element& element = view.element;
            const std::wstring caption =
                toWide(element.kind() == form::ElementKind::CommandButton
                           ? static_cast<const form::CommandButton&>(element).caption()
                           : static_cast<const form::Label&>(element).caption());
            SetWindowTextW(view.hwnd, caption.c_str());
            layout(view);
            break;
        }
        case form::Property::Text: {
            const std::wstring text = toWide(static_cast<form::TextBox&>(view.element).text());
            const int length = GetWindowTextLengthW(view.hwnd);
            std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(
                GetWindowTextW(view.hwnd, shown.data(), static_cast<int>(shown.size()))));
            if (shown != text) {
                SetWindowTextW(view.hwnd, text.c_str());
            }
            break;
        }
        case form::Property::Left:
        case form::Property::Top:
            layout(view);
            break;
        case form::Property::Visible:
            ShowWindow(view.hwnd, view.element.visible() ? SW_SHOWNA : SW_HIDE);
            if (view.label() != nullptr) {
                invalidateLabelsAround(view.rect);
            }
            break;
        case form::Property::Enabled:
            EnableWindow(view.hwnd, view.element.enabled() ? TRUE : FALSE);
            break;
        case form::Property::Focus:
            SetFocus(view.hwnd);
            break;
    }
}

// ---- painting ----

void Win32FormView::paintScene(HDC dc, const RECT& area) {
    FillRect(dc, &area, backBrush_);
    SetBkMode(dc, TRANSPARENT);
    for (const auto& view : elements_) {
        const form::Label* label = view->label();
        if (label == nullptr || !label->visible() || label->caption().empty() ||
            !intersects(inflated(view->rect, kOverhangMargin), area)) {
            continue;
        }
        HGDIOBJ old = SelectObject(dc, view->font);
        SetTextColor(dc, colourRef(label->look().foreColour));
        const std::wstring caption = toWide(label->caption());
        RECT rect = view->rect;
        const UINT align = label->look().alignment == form::Alignment::Centre ? DT_CENTER : DT_LEFT;
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                  align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        SelectObject(dc, old);
    }
}

void Win32FormView::paintForm() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    if (IsRectEmpty(&paint.rcPaint) == 0) {
        const BufferedPaint buffer(dc, paint.rcPaint);
        paintScene(buffer.dc(), paint.rcPaint);
    }
    EndPaint(hwnd_, &paint);
}

void Win32FormView::paintLabel(ElementView& view) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(view.hwnd, &paint);
    RECT client{};
    GetClientRect(view.hwnd, &client);
    if (IsRectEmpty(&client) == 0) {
        // The scene in this window's part of the form, in form coordinates.
        const BufferedPaint buffer(dc, client);
        SetViewportOrgEx(buffer.dc(), -view.rect.left, -view.rect.top, nullptr);
        paintScene(buffer.dc(), view.rect);
        SetViewportOrgEx(buffer.dc(), 0, 0, nullptr);
    }
    EndPaint(view.hwnd, &paint);
}

void Win32FormView::paintPicture(ElementView& view) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(view.hwnd, &paint);
    RECT client{};
    GetClientRect(view.hwnd, &client);
    if (IsRectEmpty(&client) == 0) {
        const BufferedPaint buffer(dc, client);
        FillRect(buffer.dc(), &client, view.brush != nullptr ? view.brush : backBrush_);
        if (const Picture* picture = images_.picture(view.element.look().image)) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, picture->bitmap);
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            AlphaBlend(buffer.dc(), 0, 0, client.right, client.bottom, source, 0, 0, picture->width,
                       picture->height, blend);
            SelectObject(source, old);
            DeleteDC(source);
        }
    }
    EndPaint(view.hwnd, &paint);
}

// ---- events ----

bool Win32FormView::preview(MSG& message) {
    if (hwnd_ == nullptr || !attached_ ||
        (message.hwnd != hwnd_ && IsChild(hwnd_, message.hwnd) == 0)) {
        return false;
    }
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        window_.keyDown(static_cast<std::int16_t>(message.wParam), shiftBitsFor(message.wParam));
        if (hwnd_ == nullptr) {
            return true;
        }
        if (message.wParam == VK_F10 && opensFirstMenu()) {
            return true;  // the menu opens when the key is let go (below)
        }
    }
    // F10 opens the first menu, as Alt with its access letter does. It opens
    // on the key's release: a menu open while F10 is let go would close.
    if ((message.message == WM_KEYUP || message.message == WM_SYSKEYUP) &&
        message.wParam == VK_F10 && opensFirstMenu()) {
        const auto letter = static_cast<unsigned char>(menus_.front()->item.accessLetter());
        PostMessageW(hwnd_, WM_SYSCOMMAND, SC_KEYMENU, std::tolower(letter));
        return true;
    }
    return accelerators_ != nullptr && TranslateAcceleratorW(hwnd_, accelerators_, &message) != 0;
}

bool Win32FormView::opensFirstMenu() const {
    return !menus_.empty() && menus_.front()->item.accessLetter() != 0 && !keyHeld(VK_SHIFT) &&
           !keyHeld(VK_CONTROL);
}

void Win32FormView::onCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (lParam == 0) {  // a menu item or its accelerator
        for (const auto& view : menus_) {
            if (view->id == id && id != 0) {
                view->item.click();
                return;
            }
        }
        return;
    }
    for (const auto& view : elements_) {
        if (view->id != static_cast<int>(id) || view->hwnd != reinterpret_cast<HWND>(lParam)) {
            continue;
        }
        switch (view->element.kind()) {
            case form::ElementKind::TextBox:
                if (code == EN_CHANGE) {
                    // The model raises its Change event; its own writes come
                    // back here, where an unchanged text changes nothing.
                    const int length = GetWindowTextLengthW(view->hwnd);
                    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                    text.resize(static_cast<std::size_t>(
                        GetWindowTextW(view->hwnd, text.data(), static_cast<int>(text.size()))));
                    // What the player entered; a disabled or hidden box
                    // refuses it and the control gets the box's text back.
                    auto& box = static_cast<form::TextBox&>(view->element);
                    if (!box.enterText(fromWide(text))) {
                        const std::wstring kept = toWide(box.text());
                        SetWindowTextW(view->hwnd, kept.c_str());
                    }
                } else if (code == EN_SETFOCUS) {
                    switchInputMethodOn(view->hwnd);
                }
                break;
            case form::ElementKind::CommandButton:
                if (code == BN_CLICKED) {
                    static_cast<form::CommandButton&>(view->element).click();
                }
                break;
            default:
                break;
        }
        return;
    }
}

LRESULT Win32FormView::onControlColour(HDC dc, HWND control) {
    for (const auto& view : elements_) {
        if (view->hwnd != control) {
            continue;
        }
        const form::Look& look = view->element.look();
        const bool enabled = view->element.enabled();
        // A disabled box keeps its background and greys its text only.
        SetTextColor(dc, enabled ? colourRef(look.foreColour) : RGB(128, 128, 128));
        HBRUSH brush = view->brush != nullptr ? view->brush : backBrush_;
        LOGBRUSH fill{};
        GetObjectW(brush, sizeof fill, &fill);
        SetBkColor(dc, fill.lbColor);
        return reinterpret_cast<LRESULT>(brush);
    }
    return 0;
}

bool Win32FormView::onSetCursor(HWND child, LPARAM lParam) {
    if (LOWORD(lParam) != HTCLIENT) {
        return false;
    }
    for (const auto& view : elements_) {
        if (view->hwnd == child && !view->element.look().pointer.empty()) {
            SetCursor(images_.cursor(view->element.look().pointer));
            return true;
        }
    }
    return false;
}

void Win32FormView::onMoved() {
    if (!attached_ || applyingPosition_ || IsIconic(hwnd_) != 0) {
        return;
    }
    // The player moved the window: the model follows, unless it differs only
    // by the rounding to whole pixels.
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    const int dpi = systemDpi();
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
    if (menuBar_ != nullptr) {
        menuBar_ = nullptr;  // destroyed with its window
    }
    loop_.windowClosed();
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
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            applyingPosition_ = true;
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            applyingPosition_ = false;
            applyScale(HIWORD(wParam));
            onMoved();
            return 0;
        }
        case WM_SYSCOMMAND:
            // Alt alone would move the keyboard focus to the menu bar, and the
            // player's next typed key would be lost (Alt is also part of the
            // Extreme chord): it opens nothing. Alt with a menu's access
            // letter opens that menu (WM_MENUCHAR below), and F10 the first.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) {
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_MOVE && !window_.style().movable) {
                return 0;
            }
            break;
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCAPTION && !window_.style().movable) {
                SetForegroundWindow(hwnd_);
                return 0;
            }
            break;
        case WM_MENUCHAR:
            // The captions carry no mnemonic mark; the menus' access letters
            // stand in for them on the menu bar.
            if (reinterpret_cast<HMENU>(lParam) == menuBar_ && menuBar_ != nullptr) {
                const auto typed = static_cast<wchar_t>(LOWORD(wParam));
                for (const auto& view : menus_) {
                    const char letter = view->item.accessLetter();
                    if (view->parent == menuBar_ && letter != 0 &&
                        std::towupper(typed) == static_cast<wchar_t>(letter)) {
                        return MAKELRESULT(view->position, MNC_EXECUTE);
                    }
                }
                return MAKELRESULT(0, MNC_CLOSE);
            }
            break;
        case WM_CLOSE:
            onClose();
            return 0;
        case WM_NCDESTROY: {
            const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
            onDestroyed();
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Win32FormView::handleChild(ElementView& view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (view.label() != nullptr) {
                paintLabel(view);
            } else {
                paintPicture(view);
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            if (attached_ && view.element.kind() == form::ElementKind::Label) {
                static_cast<form::Label&>(view.element).click();
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(view.hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32FormView::formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32FormView*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32FormView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->hwnd_ != hwnd) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT CALLBACK Win32FormView::childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<ElementView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (view == nullptr || view->hwnd != hwnd) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return view->form.handleChild(*view, message, wParam, lParam);
}

}  // namespace velmo::win32
