#pragma once

#include <string>
#include <vector>

namespace velmo::fluidsynth {

// The General MIDI soundfonts that Debian's packages install, most preferred
// first: the system's chosen default (an alternatives link, in either
// format), then FluidR3 (fluid-soundfont-gm) and TimGM6mb (timgm6mb-soundfont).
std::vector<std::string> defaultSoundfontCandidates();

// The first candidate that names a non-empty regular file (links followed),
// or the empty text when none does.
std::string findSoundfont(const std::vector<std::string>& candidates);

}  // namespace velmo::fluidsynth
