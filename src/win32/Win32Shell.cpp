/*
 * Hands a document to the Windows shell and reports whether it was opened.
 */
#include "win32/Win32Shell.h"

#include <shellapi.h>

#include <cstdint>

#include "win32/WideText.h"

namespace velmo::win32 {

bool Win32Shell::openDocument(const Text& folder, const Text& fileName) {
    const std::wstring file = toWide(fileName);
    const std::wstring directory = toWide(folder);
    // The folder goes in as the working directory, apart from the file name, with owner_ as parent
    // for any shell message.
    const HINSTANCE result =
        ShellExecuteW(owner_, L"open", file.c_str(), nullptr, directory.c_str(), SW_SHOWNORMAL);
    // Values above 32 mean success.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

}  // namespace velmo::win32
