// The bare Win32 program that the Windows benchmark measures the game
// against under the same Wine: a fixed window with a 732 x 620 black client
// area and, with --move N, N STATIC labels side by side, each moved one
// pixel down by a 10 ms SetTimer, as the game moves the words of a level;
// without it the window only shows itself and waits. --at X,Y places the
// window, so that it can run beside the game on one screen. --trace FILE
// writes the performance counter's time of every move ("t MICROSECONDS",
// flushed at least every quarter of a second), so that the benchmark
// measures the mover's rate rather than taking it to be 100 a second.
//   usage: velmo_win32_mover.exe [--move N] [--at X,Y] [--trace FILE]

#include "win32/WindowsApi.h"

#include <shellapi.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kClientWidth = 732;
constexpr int kClientHeight = 620;
constexpr UINT_PTR kTimer = 1;

// The labels and their heights, held by the window (GWLP_USERDATA).
struct Mover {
    std::vector<HWND> labels;
    std::vector<int> lefts;
    std::vector<int> tops;
    std::FILE* trace = nullptr;
    std::int64_t flushedUs = 0;
};

std::int64_t counterUs() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER count{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return count.QuadPart / frequency.QuadPart * 1'000'000 +
           count.QuadPart % frequency.QuadPart * 1'000'000 / frequency.QuadPart;
}

void noteMove(Mover& state) {
    if (state.trace == nullptr) {
        return;
    }
    const std::int64_t now = counterUs();
    std::fprintf(state.trace, "t %" PRId64 "\n", now);
    if (now - state.flushedUs >= 250'000) {
        std::fflush(state.trace);
        state.flushedUs = now;
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<Mover*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_TIMER:
            for (std::size_t i = 0; state != nullptr && i < state->labels.size(); ++i) {
                state->tops[i] = state->tops[i] + 1 > 540 ? 0 : state->tops[i] + 1;
                SetWindowPos(state->labels[i], nullptr, state->lefts[i], state->tops[i], 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            if (state != nullptr) {
                noteMove(*state);
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

std::wstring optionText(int argc, wchar_t** argv, const wchar_t* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], name) == 0) {
            return argv[i + 1];
        }
    }
    return {};
}

int optionValue(int argc, wchar_t** argv, const wchar_t* name, int fallback, int* second) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], name) == 0) {
            wchar_t* end = nullptr;
            const long value = std::wcstol(argv[i + 1], &end, 10);
            if (second != nullptr && end != nullptr && *end == L',') {
                *second = static_cast<int>(std::wcstol(end + 1, nullptr, 10));
            }
            return static_cast<int>(value);
        }
    }
    return fallback;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int count = optionValue(argc, argv, L"--move", 0, nullptr);
    int y = CW_USEDEFAULT;
    const int x = optionValue(argc, argv, L"--at", CW_USEDEFAULT, &y);
    const std::wstring tracePath = optionText(argc, argv, L"--trace");
    LocalFree(argv);

    Mover state;
    if (!tracePath.empty()) {
        state.trace = _wfopen(tracePath.c_str(), L"w");
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"VelmoWin32Baseline";
    RegisterClassW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"VelmoWin32Baseline", L"Win32 baseline", style, x, y,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
    HFONT font = CreateFontW(-48, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                             0, L"MS PGothic");
    const int shown = count > 0 ? count : 1;
    for (int i = 0; i < shown; ++i) {
        const int left = 8 + i * (716 / shown);
        const int top = (i * 73) % 540;
        HWND label = CreateWindowW(L"STATIC", L"うさぎ", WS_CHILD | WS_VISIBLE | SS_CENTER, left,
                                   top, 150, 60, window, nullptr, instance, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (count > 0) {
            state.labels.push_back(label);
            state.lefts.push_back(left);
            state.tops.push_back(top);
        }
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    ShowWindow(window, show);
    UpdateWindow(window);
    if (count > 0) {
        SetTimer(window, kTimer, 10, nullptr);
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    if (state.trace != nullptr) {
        std::fclose(state.trace);
    }
    return 0;
}
