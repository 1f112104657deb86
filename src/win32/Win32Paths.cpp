/*
 * Finds the working folder and the executable's folder through Windows and returns both without a
 * file name. A failed call gives empty text.
 */
#include "win32/Win32Paths.h"

#include "win32/WindowsApi.h"

#include <string>

#include "win32/WideText.h"

namespace velmo::win32 {
namespace {

// Drops a trailing separator, except after a drive ("C:\").
std::wstring withoutTrailingSeparator(std::wstring path) {
    // Three characters are kept because "C:" without its separator names the drive's current
    // folder, not its root.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    return path;
}

}  // namespace

Text Win32Paths::currentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring path(size, L'\0');
    const DWORD got = GetCurrentDirectoryW(size, path.data());
    // A count of size or more means the folder's path grew between the two calls.
    path.resize(got < size ? got : 0);
    return fromWide(withoutTrailingSeparator(path));
}

Text Win32Paths::executableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) {
            return {};
        }
        // A count equal to the size means the path was cut, so the buffer doubles, from 260 to
        // 520, and the call repeats.
        if (got < path.size()) {
            path.resize(got);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t cut = path.find_last_of(L"\\/");
    return fromWide(cut == std::wstring::npos ? std::wstring() : path.substr(0, cut));
}

}  // namespace velmo::win32
