// Reads Velmo's windows for the whole-program tests, as a screen reader
// would: the main window's position and client size, each real control's
// class, state, rectangle and text (the input box's text, the button's
// caption), and the labels and pictures the window draws itself through its
// accessible object (IAccessible: each a child with its caption as name and
// its screen rectangle as location). Answers in UTF-8, one line an element.
//
//   velmo_probe.exe dump      prints the windows once
//   velmo_probe.exe serve     answers "dump" lines from standard input until
//                             its end (one Wine start for a whole test)
//
// Lines: "window LEFT TOP WIDTH HEIGHT CLIENT_WIDTH CLIENT_HEIGHT TITLE" for
// each top-level window of the game's classes, then "child CLASS VISIBLE
// ENABLED FOCUSED LEFT TOP WIDTH HEIGHT TEXT" for its children (client
// coordinates of the main window, screen coordinates for the rest), then
// "end". A drawn element's ID is 99 + its child id (100 + its place in
// declaration order, as the controls' ids are); its CLASS is VelmoLabel for
// text and VelmoPicture for artwork; a hidden one is listed without its
// text and place (zeros).

#include "win32/WindowsApi.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "win32/FormAccessibility.h"

namespace {

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring textOf(HWND window) {
    // WM_GETTEXT crosses processes for every class.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct Listing {
    std::vector<HWND> tops;
};

BOOL CALLBACK addTop(HWND window, LPARAM data) {
    const std::wstring name = classOf(window);
    if (name == L"VelmoForm" && IsWindowVisible(window) != 0) {
        reinterpret_cast<Listing*>(data)->tops.push_back(window);
    }
    return TRUE;
}

struct Children {
    HWND parent;
    std::vector<HWND> list;
};

BOOL CALLBACK addChild(HWND window, LPARAM data) {
    auto* children = reinterpret_cast<Children*>(data);
    if (GetParent(window) == children->parent) {
        children->list.push_back(window);
    }
    return TRUE;
}

// What a child of the form is; it stays so while the form lives.
enum class Kind { Control, Label, Picture };

// A form's accessible object and its children's kinds, kept between dumps:
// every call crosses into the game's process, and a dump must stay quick
// beside the falling words.
struct DrawnCache {
    HWND top = nullptr;
    IAccessible* form = nullptr;
    std::vector<Kind> kinds;
};

DrawnCache& cacheFor(HWND top) {
    static std::vector<DrawnCache> caches;
    for (DrawnCache& cache : caches) {
        if (cache.top == top) {
            return cache;
        }
    }
    DrawnCache& cache = caches.emplace_back();
    cache.top = top;
    if (FAILED(AccessibleObjectFromWindow(top, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&cache.form)))) {
        cache.form = nullptr;
        return cache;
    }
    long count = 0;
    cache.form->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        const VARIANT child = velmo::win32::accessibleChild(id);
        VARIANT role;
        VariantInit(&role);
        cache.form->get_accRole(child, &role);
        const long value = role.vt == VT_I4 ? role.lVal : 0;
        cache.kinds.push_back(value == ROLE_SYSTEM_GRAPHIC      ? Kind::Picture
                              : value == ROLE_SYSTEM_STATICTEXT ? Kind::Label
                                                                : Kind::Control);
        VariantClear(&role);
    }
    return cache;
}

// The labels and pictures the form draws, read through its accessible
// object (the real controls are listed as windows). A hidden one is listed
// without its caption and place.
void dumpDrawn(HWND top) {
    const DrawnCache& cache = cacheFor(top);
    if (cache.form == nullptr) {
        return;
    }
    IAccessible* form = cache.form;
    for (std::size_t index = 0; index < cache.kinds.size(); ++index) {
        const Kind kind = cache.kinds[index];
        if (kind == Kind::Control) {
            continue;
        }
        const long id = static_cast<long>(index) + 1;
        const VARIANT child = velmo::win32::accessibleChild(id);
        VARIANT state;
        VariantInit(&state);
        if (FAILED(form->get_accState(child, &state))) {
            return;  // the form is gone
        }
        const long bits = state.vt == VT_I4 ? state.lVal : 0;
        const bool visible = (bits & STATE_SYSTEM_INVISIBLE) == 0;
        long left = 0;
        long upper = 0;
        long width = 0;
        long height = 0;
        std::wstring caption;
        POINT corner{0, 0};
        if (visible) {
            form->accLocation(&left, &upper, &width, &height, child);
            corner = POINT{left, upper};
            ScreenToClient(top, &corner);
            BSTR name = nullptr;
            if (form->get_accName(child, &name) == S_OK && name != nullptr) {
                caption.assign(name, SysStringLen(name));
            }
            SysFreeString(name);
        }
        std::printf("child %ld %s %d %d 0 %ld %ld %ld %ld %s\n", 99 + id,
                    kind == Kind::Picture ? "VelmoPicture" : "VelmoLabel", visible ? 1 : 0,
                    (bits & STATE_SYSTEM_UNAVAILABLE) != 0 ? 0 : 1, corner.x, corner.y, width,
                    height, utf8(caption).c_str());
    }
}

void dump() {
    Listing listing;
    EnumWindows(addTop, reinterpret_cast<LPARAM>(&listing));
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(0, &gui);
    for (HWND top : listing.tops) {
        RECT outer{};
        RECT client{};
        GetWindowRect(top, &outer);
        GetClientRect(top, &client);
        std::printf("window %ld %ld %ld %ld %ld %ld %s\n", outer.left, outer.top,
                    outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom,
                    utf8(textOf(top)).c_str());
        Children children{top, {}};
        EnumChildWindows(top, addChild, reinterpret_cast<LPARAM>(&children));
        for (HWND child : children.list) {
            RECT rect{};
            GetWindowRect(child, &rect);
            POINT corner{rect.left, rect.top};
            ScreenToClient(top, &corner);
            std::printf("child %d %s %d %d %d %ld %ld %ld %ld %s\n", GetDlgCtrlID(child),
                        utf8(classOf(child)).c_str(), IsWindowVisible(child) != 0 ? 1 : 0,
                        IsWindowEnabled(child) != 0 ? 1 : 0, gui.hwndFocus == child ? 1 : 0,
                        corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top,
                        utf8(textOf(child)).c_str());
        }
        dumpDrawn(top);
    }
    std::printf("end\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string command = argc > 1 ? argv[1] : "dump";
    if (command == "dump") {
        dump();
        return 0;
    }
    if (command == "serve") {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line == "dump") {
                dump();
            } else if (line == "quit") {
                break;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "usage: velmo_probe.exe dump|serve\n");
    return 2;
}
