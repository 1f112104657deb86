/*
 * Gives a test a folder of its own on disk for as long as the object lives. The constructor
 * creates it and the destructor empties and removes it, so handles that block deletion must be
 * closed earlier. If no folder could be made, path() is empty, and tests should check that before
 * building names with file().
 */
#pragma once

#include <string>

#include "win32/WindowsApi.h"

namespace velmo::win32::test {

// A fresh folder under the user's temporary folder, deleted with its files
// at the end. Its name holds Japanese characters and a blank, so that every
// test goes through the wide-character paths.
class WinTempFolder {
  public:
    WinTempFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            path_ = std::wstring(base) + L"velmo テスト " + std::to_wstring(GetCurrentProcessId()) +
                    L"-" + std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
            // Creation fails if the name is taken, so success means the folder is new; otherwise
            // the next attempt number is tried.
            if (CreateDirectoryW(path_.c_str(), nullptr) != 0) {
                return;
            }
        }
        path_.clear();
    }
    ~WinTempFolder() {
        if (!path_.empty()) {
            removeTree(path_);
        }
    }
    // A copy would delete the same folder a second time.
    WinTempFolder(const WinTempFolder&) = delete;
    WinTempFolder& operator=(const WinTempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }

  private:
    static void removeTree(const std::wstring& folder) {
        WIN32_FIND_DATAW entry{};
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..") {
                    // In a do-while loop this still moves on to the next entry.
                    continue;
                }
                const std::wstring full = folder + L"\\" + name;
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    removeTree(full);
                } else {
                    // DeleteFileW refuses read-only files, so the attributes are reset first.
                    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(full.c_str());
                }
            } while (FindNextFileW(find, &entry) != 0);
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

}  // namespace velmo::win32::test
