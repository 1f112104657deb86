#pragma once

#include <memory>
#include <string>

#include "mididevice/SynthEngine.h"

namespace velmo::mididevice::fluidsynth {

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

}  // namespace velmo::mididevice::fluidsynth

// The engine module's entry point: a new engine (to be owned by the caller),
// or null when it cannot be heard (see FluidSynthEngine::create).
extern "C" velmo::mididevice::SynthEngine* velmoMakeSynthEngine(
    const velmo::mididevice::SynthConfig* config);
