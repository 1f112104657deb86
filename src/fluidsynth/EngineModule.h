#pragma once

#include <memory>
#include <string>

#include "fluidsynth/SynthEngine.h"

namespace velmo::fluidsynth {

// The file name of the engine module, the shared object that links
// FluidSynth and its many libraries. The program loads it only when the
// first song is opened, so that a start without music (and every first
// frame) does not wait for those libraries nor keep them in memory.
inline constexpr const char* kEngineModuleName = "libvelmo_fluidsynth_engine.so";

// The module's usual place: beside the running program.
std::string defaultEngineModule();

// Loads the module at `path` (once; it stays loaded) and makes an engine.
// Null when the module cannot be loaded or the engine cannot be heard.
std::unique_ptr<SynthEngine> makeEngine(const std::string& path, const SynthConfig& config);

}  // namespace velmo::fluidsynth
