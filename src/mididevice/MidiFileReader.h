#pragma once

#include <cstddef>
#include <string>

namespace velmo::mididevice {

struct MidiFileRead {
    unsigned error = 0;  // an mcierror code; 0 when `bytes` holds the file
    std::string bytes;
};

// Reads a whole file that is to be played, refusing what the synthesizer's
// player would choke on before anything is opened: a name that is not a
// regular file (a folder, a pipe that would block forever, a device), an
// empty file, or one larger than `maxBytes`. `path` is a UTF-8 file name.
MidiFileRead readMidiFile(const std::string& path, std::size_t maxBytes);

}  // namespace velmo::mididevice
