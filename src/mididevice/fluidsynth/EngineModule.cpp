/*
 * Finds the engine's shared object beside the running program and makes engines through its C
 * entry point, giving null when any step fails.
 */
#include "mididevice/fluidsynth/EngineModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace velmo::mididevice::fluidsynth {

std::string defaultEngineModule() {
    std::array<char, PATH_MAX> exe{};
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (length <= 0) {
        return kEngineModuleName;
    }
    std::string folder(exe.data(), static_cast<std::size_t>(length));
    // "/opt/app/game" leaves "/opt/app/". Without a slash, npos + 1 wraps to 0 and the whole text
    // goes, leaving the bare module name.
    folder.erase(folder.find_last_of('/') + 1);
    return folder + kEngineModuleName;
}

std::unique_ptr<SynthEngine> makeEngine(const std::string& path, const SynthConfig& config) {
    // Kept loaded for the rest of the run: the engines' code lives in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return nullptr;
    }
    using Entry = SynthEngine* (*)(const SynthConfig*);
    auto* const entry = reinterpret_cast<Entry>(::dlsym(module, "velmoMakeSynthEngine"));
    if (entry == nullptr) {
        return nullptr;
    }
    // Takes ownership of the new engine; a null from the entry stays null.
    return std::unique_ptr<SynthEngine>(entry(&config));
}

}  // namespace velmo::mididevice::fluidsynth
