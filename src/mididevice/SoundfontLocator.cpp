#include "mididevice/SoundfontLocator.h"

#include <sys/stat.h>

namespace velmo::mididevice {

std::vector<std::string> defaultSoundfontCandidates() {
    return {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
}

std::string findSoundfont(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        struct stat info {};
        // A pipe or device under that name would block or misbehave when the
        // synthesizer reads it; only plain files are loaded.
        if (!candidate.empty() && ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size > 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace velmo::mididevice
