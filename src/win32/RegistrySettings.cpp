/*
 * Reads and writes string settings under the current user's registry hive. Both directions build
 * the key path with sectionPath and convert text with toWide. A read that fails gives the caller's
 * fallback, and a write that fails is dropped silently.
 */
#include "win32/RegistrySettings.h"

#include "win32/WindowsApi.h"

#include <utility>

#include "win32/WideText.h"

namespace velmo::win32 {

RegistrySettings::RegistrySettings(std::wstring root) : root_(std::move(root)) {}

std::wstring RegistrySettings::sectionPath(const Text& app, const Text& section) const {
    return root_ + L"\\" + toWide(app) + L"\\" + toWide(section);
}

Text RegistrySettings::getSetting(const Text& app, const Text& section, const Text& key,
                                  const Text& fallback) {
    const std::wstring path = sectionPath(app, section);
    const std::wstring name = toWide(key);
    DWORD bytes = 0;
    // The first call passes no buffer and just asks for the size in bytes, terminator included.
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS) {
        return fallback;
    }
    // The value may change between the two calls: ask again while it grows.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // One spare character is added: "abcd" is stored as 10 bytes, giving a buffer of 6
        // characters, or 12 bytes.
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(),
                                            RRF_RT_REG_SZ, nullptr, value.data(), &size);
        if (status == ERROR_SUCCESS) {
            // The size now covers what was read: 10 bytes give 5 characters, and the loop strips
            // the terminator to leave "abcd".
            value.resize(size / sizeof(wchar_t));
            while (!value.empty() && value.back() == L'\0') {
                value.pop_back();
            }
            return fromWide(value);
        }
        if (status != ERROR_MORE_DATA) {
            break;
        }
        // On ERROR_MORE_DATA the call reports the size it needs, which the next attempt allocates.
        // After four attempts the fallback is returned.
        bytes = size;
    }
    return fallback;
}

void RegistrySettings::saveSetting(const Text& app, const Text& section, const Text& key,
                                   const Text& value) {
    const std::wstring path = sectionPath(app, section);
    HKEY handle = nullptr;
    // Creates the missing keys along the path, or opens the existing one.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
        return;  // the game does not check its settings writes
    }
    const std::wstring name = toWide(key);
    const std::wstring data = toWide(value);
    // REG_SZ data must include its terminator, hence the extra character: "abcd" is written as 10
    // bytes.
    RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

}  // namespace velmo::win32
