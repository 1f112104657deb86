/*
 * Sends command strings to winmm as wide text and narrows the replies to ASCII. sendString passes
 * each command through withOpenablePath first, which may swap the path for its short form; when a
 * step of that does not succeed, the command goes out as it came.
 */
#include "win32/Win32Mci.h"

#include "win32/WindowsApi.h"

#include <mmsystem.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/WideText.h"

namespace velmo::win32 {
namespace {

bool isAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch < 0x80; });
}

}  // namespace

std::wstring Win32Mci::withOpenablePath(std::wstring command) {
    static constexpr std::wstring_view kOpen = L"Open \"";
    static constexpr std::wstring_view kAlias = L"\" alias ";
    if (command.compare(0, kOpen.size(), kOpen) != 0) {
        return command;
    }
    // The last match ends the path: in `Open "C:\é.mid" alias m` the path starts at index 6 and is
    // C:\é.mid.
    const std::size_t end = command.rfind(kAlias);
    if (end == std::wstring::npos || end < kOpen.size()) {
        return command;
    }
    const std::wstring path = command.substr(kOpen.size(), end - kOpen.size());
    if (isAscii(path)) {
        return command;
    }
    std::wstring shortPath(MAX_PATH, L'\0');
    const DWORD got =
        GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    // A buffer that is too small returns the size needed, null included, so a count at or above
    // the size means no path was written.
    if (got == 0 || got >= shortPath.size()) {
        return command;
    }
    shortPath.resize(got);
    if (!isAscii(shortPath)) {
        return command;
    }
    return command.replace(kOpen.size(), path.size(), shortPath);
}

unsigned Win32Mci::sendString(std::string_view command, char* reply, std::size_t replyCapacity) {
    const std::wstring wide = withOpenablePath(wideFromUtf8(command));
    if (reply == nullptr || replyCapacity == 0) {
        return mciSendStringW(wide.c_str(), nullptr, 0, nullptr);
    }
    std::vector<wchar_t> buffer(replyCapacity, L'\0');
    const MCIERROR error =
        mciSendStringW(wide.c_str(), buffer.data(), static_cast<UINT>(buffer.size()), nullptr);
    std::size_t i = 0;
    // Stops one short of the capacity to leave room for the null: a capacity of 4 takes three
    // characters.
    for (; i + 1 < replyCapacity && buffer[i] != L'\0'; ++i) {
        reply[i] = buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?';
    }
    reply[i] = '\0';
    return error;
}

}  // namespace velmo::win32
