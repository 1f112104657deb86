/*
 * Reads and writes settings one at a time through the JavaScript bridge; both directions build the
 * entry's name the same way, so a saved value is found again under the same three names.
 */
#include "web/WebSettings.h"

#include <cstdlib>
#include <memory>

#include "web/ServicesBridge.h"

namespace velmo::web {

std::string WebSettings::entryName(const Text& app, const Text& section, const Text& key) {
    return "Velmo/" + toUtf8(app) + '/' + toUtf8(section) + '/' + toUtf8(key);
}

Text WebSettings::getSetting(const Text& app, const Text& section, const Text& key,
                             const Text& fallback) {
    char* stored = velmo_setting_get(entryName(app, section, key).c_str());
    // Null alone means that no entry exists; a stored empty text is returned as it is.
    if (stored == nullptr) {
        return fallback;
    }
    Text value = fromUtf8(stored);
    std::free(stored);  // NOLINT(*-no-malloc): allocated by the JavaScript side
    return value;
}

void WebSettings::saveSetting(const Text& app, const Text& section, const Text& key,
                              const Text& value) {
    velmo_setting_set(entryName(app, section, key).c_str(), toUtf8(value).c_str());
}

}  // namespace velmo::web
