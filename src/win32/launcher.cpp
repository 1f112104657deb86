// velmo-launch.exe: starts Velmo in the player's own game folder,
// %LOCALAPPDATA%\Velmo, as the installer's Start-menu entry does. The game
// reads and writes its files (the music file, tsuser.txt, kiroku.txt) in
// its working folder; this folder is made on the first start, with the
// shipped tune (every *.mid beside this launcher) copied into it, so that
// the levels have music from the start.

#include "win32/WindowsApi.h"

#include <shlobj.h>

#include <string>

namespace {

std::wstring folderOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring(L".") : path.substr(0, cut);
}

std::wstring ownFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) {
            return L".";
        }
        if (got < path.size()) {
            path.resize(got);
            return folderOf(path);
        }
        path.resize(path.size() * 2);
    }
}

std::wstring gameFolder() {
    PWSTR base = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &base))) {
        folder = std::wstring(base) + L"\\Velmo";
    }
    CoTaskMemFree(base);
    return folder;
}

void copyTunes(const std::wstring& from, const std::wstring& to) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((from + L"\\*.mid").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const std::wstring name = entry.cFileName;
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), TRUE);
        }
    } while (FindNextFileW(find, &entry) != 0);
    FindClose(find);
}

void report(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), L"Velmo", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring here = ownFolder();
    const std::wstring game = here + L"\\velmo.exe";
    const std::wstring folder = gameFolder();
    if (folder.empty()) {
        report(L"The game folder under %LOCALAPPDATA% could not be found.");
        return 1;
    }
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (CreateDirectoryW(folder.c_str(), nullptr) == 0) {
            report(L"The game folder could not be made:\n" + folder);
            return 1;
        }
        copyTunes(here, folder);
    }
    std::wstring commandLine = L"\"" + game + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(game.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process) == 0) {
        report(L"Velmo could not be started:\n" + game);
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
