// Reads Velmo's windows for the whole-program tests, as a screen reader
// would: the main window's position and client size, and each child
// window's class, state, rectangle and text (a label's caption, the input
// box's text, the button's caption). Answers in UTF-8, one line a window.
//
//   velmo_probe.exe dump      prints the windows once
//   velmo_probe.exe serve     answers "dump" lines from standard input until
//                             its end (one Wine start for a whole test)
//
// Lines: "window LEFT TOP WIDTH HEIGHT CLIENT_WIDTH CLIENT_HEIGHT TITLE" for
// each top-level window of the game's classes, then "child CLASS VISIBLE
// ENABLED FOCUSED LEFT TOP WIDTH HEIGHT TEXT" for its children (client
// coordinates of the main window, screen coordinates for the rest), then
// "end".

#include "win32/WindowsApi.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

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
    }
    std::printf("end\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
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
