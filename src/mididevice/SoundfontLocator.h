#pragma once

#include <string>
#include <vector>

namespace velmo::mididevice {

// The General MIDI soundfonts that Debian's packages install, most preferred
// first: TimGM6mb (timgm6mb-soundfont), small enough for background music
// (6 MB; in play it adds about a third of the memory that the system's usual
// default FluidR3 adds), then the system's chosen default (an alternatives
// link, in either format) and FluidR3 (fluid-soundfont-gm).
std::vector<std::string> defaultSoundfontCandidates();

// The first candidate that names a non-empty regular file (links followed),
// or the empty text when none does.
std::string findSoundfont(const std::vector<std::string>& candidates);

}  // namespace velmo::mididevice
