#pragma once

#include <string>
#include <string_view>

namespace velmo::mididevice {

// The operations a command text can ask of the music device.
enum class MciVerb {
    Open,         // open "<path>" alias <name>
    Play,         // play <name>: from the current position
    Pause,        // pause <name>: halt, keeping the position
    Resume,       // resume <name>: go on after a pause
    Stop,         // stop <name>
    SeekToStart,  // seek <name> to start
    StatusMode,   // status <name> mode
    Close,        // close <name>
};

// One parsed command text. Command words and aliases are matched without
// regard to case; the path is kept byte for byte.
struct MciCommand {
    MciVerb verb = MciVerb::Play;
    std::string alias;  // lower-cased
    std::string path;   // Open only: the file, without its quotes

    struct Parsed;
    // Parses a command text. Words are separated by blanks, tabs or line
    // breaks; leading and trailing ones are ignored. In an open command the
    // quoted path runs from the first double quote to the last double quote
    // that is followed only by `alias <name>`, so a path may hold blanks and
    // double quotes and can never add words of its own to the command.
    static Parsed parse(std::string_view text);
};

struct MciCommand::Parsed {
    unsigned error = 0;  // an mcierror code; 0 when `command` is valid
    MciCommand command;
};

}  // namespace velmo::mididevice
