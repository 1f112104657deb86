#include "win32/Win32Mci.h"

#include "win32/WindowsApi.h"

#include <mmsystem.h>

#include <string>
#include <vector>

#include "win32/WideText.h"

namespace velmo::win32 {

unsigned Win32Mci::sendString(std::string_view command, char* reply, std::size_t replyCapacity) {
    const std::wstring wide = wideFromUtf8(command);
    if (reply == nullptr || replyCapacity == 0) {
        return mciSendStringW(wide.c_str(), nullptr, 0, nullptr);
    }
    std::vector<wchar_t> buffer(replyCapacity, L'\0');
    const MCIERROR error =
        mciSendStringW(wide.c_str(), buffer.data(), static_cast<UINT>(buffer.size()), nullptr);
    std::size_t i = 0;
    for (; i + 1 < replyCapacity && buffer[i] != L'\0'; ++i) {
        reply[i] = buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?';
    }
    reply[i] = '\0';
    return error;
}

}  // namespace velmo::win32
