#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/MenuKeys.h"
#include "form/Window.h"
#include "win32/CaptionCache.h"
#include "win32/FontMapping.h"
#include "win32/FormAccessibility.h"
#include "win32/WindowsApi.h"

namespace velmo::win32 {

class ImageLibrary;
class MenuBar;
class MessageLoop;

// The Win32 windows of one window model. A fixed top-level window whose
// client area is the model's client size (15 twips a pixel at 96 DPI,
// scaled with the monitor's DPI and shrunk where the monitor's work area is
// smaller), under a native menu bar (HMENU) built from the model's menu
// tree, with its Ctrl+letter shortcuts.
//
// One play surface: the form window draws its labels and pictures itself,
// in declaration order over its background (labels are transparent and
// overlap as windowless labels do; pictures stand above every label). Each
// caption is rendered once per caption, font and colour into a cached
// bitmap, and a label that moves by a whole pixel or changes repaints only
// its old and new rectangles (with room for italic overhang). The text box
// is a real EDIT control (the input method works natively and only
// committed text reaches it), the command button a real BUTTON. The drawn
// elements answer as the child windows did: screen readers find them
// through the window's IAccessible (WM_GETOBJECT; each element a child with
// its caption as name and its screen rectangle as location), the pointer
// over them is theirs (WM_SETCURSOR by hit-test), and a click on a label
// reaches its model.
//
// Every model write reaches its window; every control event is forwarded to
// its model. Key preview: each key press addressed to this window or a
// child is first decided by form::MenuKeys, then calls the model's keyDown
// once (unless it opens a menu or runs an item) before the focused control
// sees it; the menu's shortcuts win over the control's own keys (Ctrl+X
// ends the game rather than cutting text). The window's
// Left/Top are its outer position in screen twips, in both directions.
// Closing the window (the close box, Alt+F4) runs the model's unload, then
// the window is destroyed and onClosed runs.
//
// The view's code is split by job: this file's .cpp is the top-level
// window and its keys, MenuBar the menu bar, ElementWindows.cpp the
// element windows and their events, FormPainting.cpp the painting.
//
// The window keeps the size the view gives it: a window manager's or
// anyone else's resize is refused (only minimising changes it).
//
// The models must outlive the view, or the view must be detached first.
class Win32FormView : private form::Window::Observer, private AccessibleElements {
  public:
    Win32FormView(form::Window& window, ImageLibrary& images, MessageLoop& loop);
    ~Win32FormView() override;
    Win32FormView(const Win32FormView&) = delete;
    Win32FormView& operator=(const Win32FormView&) = delete;

    form::Window& model() const { return window_; }
    HWND hwnd() const { return hwnd_; }
    // False once the window has been closed.
    bool alive() const { return hwnd_ != nullptr; }

    void show();
    // Restores and activates a window already on screen.
    void bringToFront();

    // The window of an element that is a real control (the text box, the
    // button), or null: the form draws labels and pictures itself.
    HWND childFor(const form::Element& element) const;
    // Pixels per twip of the client area now (1/15 at 96 DPI).
    double pixelsPerTwip() const { return scale_ / 15.0; }

    // Stops watching the models and forwarding to them; the windows stay.
    void detach();

    // Runs after the player closed the window and it is gone.
    std::function<void()> onClosed;
    // Runs after each frame the window paints (for the benchmark's trace).
    std::function<void()> onPainted;

    // The window class of the form windows.
    static constexpr const wchar_t* kFormClass = L"VelmoForm";

  private:
    struct ElementView;

    static LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void registerClasses(HINSTANCE instance);

    // The top-level window (Win32FormView.cpp).
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Key preview and the menu keys (form::MenuKeys decides them).
    bool preview(MSG& message);
    // Opens a top-level menu as its access letter does.
    void openMenu(const form::MenuItem& menu);
    void windowChanged(form::WindowProperty property) override;
    // Sizes for the DPI of the window's monitor, then the elements' fonts.
    void applyScale(int dpi);
    void applyPosition();
    void applyBackColour();
    void onCommand(WPARAM wParam, LPARAM lParam);
    void onMoved();
    void onClose();
    void onDestroyed();

    // The element windows and their events (ElementWindows.cpp).
    void buildElements();
    // Fonts, sizes and positions of the elements at the current scale.
    void scaleElements();
    void elementChanged(ElementView& view, form::Property property);
    // Places an element where its model puts it; `redraw` repaints a drawn
    // one even where it has not moved (its caption changed).
    void layout(ElementView& view, bool redraw);
    // A label kept inside the client area gets the largest font, up to its
    // design size, at which its caption fits the client area's width.
    void fitInside(ElementView& view);
    // A caption's size in a font, with room for the overhang of italic
    // glyphs; the height is the font's line height even when it is empty.
    SIZE captionSize(HFONT font, const std::wstring& caption, bool italic);
    RECT elementRect(ElementView& view);
    // Repaints what the form draws in `area`, with room for italic overhang.
    void invalidateDrawn(const RECT& area);
    // The topmost visible label or picture at a point of the client area.
    ElementView* drawnElementAt(POINT point) const;
    // A click of the left button on the form at `point`.
    void onClick(POINT point);
    // LRESULT of WM_GETOBJECT: the client area's accessible object.
    LRESULT onGetObject(WPARAM wParam, LPARAM lParam);
    int accessibleCount() const override;
    AccessibleElement accessibleElement(int index) const override;
    // A notification of an element's control (WM_COMMAND).
    void onControlCommand(ElementView& view, UINT code);
    LRESULT onControlColour(HDC dc, HWND control);
    bool onSetCursor(HWND child, LPARAM lParam);

    // Painting (FormPainting.cpp).
    void paintForm();
    void paintPicture(HDC dc, const ElementView& view);
    // Draws the form's background and every visible label and picture that
    // meets `area` (client coordinates) onto `dc`, whose origin is the
    // client's.
    void paintScene(HDC dc, const RECT& area);

    form::Window& window_;
    ImageLibrary& images_;
    MessageLoop& loop_;
    FontMapper fonts_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<MenuBar> menuBar_;
    form::MenuKeys menuKeys_;
    const form::MenuItem* f10Menu_ = nullptr;  // opens when F10 is let go
    HBRUSH backBrush_ = nullptr;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    double scale_ = 1.0;  // pixels of the client area per pixel at 96 DPI
    int dpi_ = 96;
    std::vector<std::unique_ptr<ElementView>> elements_;
    CaptionCache captions_;
    FormAccessible* accessible_ = nullptr;  // made at the first WM_GETOBJECT
    int filterId_ = 0;
    bool attached_ = true;
    bool positionWritten_ = false;  // the model placed the window since the view was built
    bool shownOnce_ = false;
    bool applyingPosition_ = false;
    bool applyingSize_ = false;
    SIZE fixedSize_{};  // the outer size the view gave the window
    bool destroying_ = false;
};

}  // namespace velmo::win32
