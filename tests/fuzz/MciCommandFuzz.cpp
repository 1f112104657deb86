// The music command parser. Checked: an accepted command names an alias
// (lower case, one word) and a path for "open" only, and reads the same
// when written back in its plain form or with its words in another case
// (a path kept byte for byte); a refused one gives a known error, whatever
// the case of its words. And the game's own open command carries any file
// name, blanks and quotes included, as the path and nothing else.

#include <algorithm>
#include <array>
#include <string>

#include "FuzzCheck.h"
#include "mididevice/MciCommand.h"
#include "mididevice/MciError.h"

namespace velmo::fuzz {
namespace {

using mididevice::MciCommand;
using mididevice::MciVerb;
namespace mcierror = mididevice::mcierror;

bool isKnownError(unsigned error) {
    constexpr std::array kErrors{mcierror::kUnrecognizedKeyword,  mcierror::kUnrecognizedCommand,
                                 mcierror::kMissingCommandString, mcierror::kMissingParameter,
                                 mcierror::kUnsupportedFunction,  mcierror::kMissingDeviceName,
                                 mcierror::kNoClosingQuote,       mcierror::kFilenameRequired};
    return std::find(kErrors.begin(), kErrors.end(), error) != kErrors.end();
}

std::string changeCase(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The command in its plain form.
std::string written(const MciCommand& command) {
    switch (command.verb) {
        case MciVerb::Open:
            return "open \"" + command.path + "\" alias " + command.alias;
        case MciVerb::Play:
            return "play " + command.alias;
        case MciVerb::Pause:
            return "pause " + command.alias;
        case MciVerb::Resume:
            return "resume " + command.alias;
        case MciVerb::Stop:
            return "stop " + command.alias;
        case MciVerb::SeekToStart:
            return "seek " + command.alias + " to start";
        case MciVerb::StatusMode:
            return "status " + command.alias + " mode";
        case MciVerb::Close:
            return "close " + command.alias;
    }
    return {};
}

bool same(const MciCommand& a, const MciCommand& b) {
    return a.verb == b.verb && a.alias == b.alias && a.path == b.path;
}

void checkAccepted(const MciCommand& command) {
    require(!command.alias.empty(), "an accepted command names its device");
    require(command.alias == changeCase(command.alias, false), "the alias is lower-cased");
    require(command.alias.find_first_of(" \t\r\n") == std::string::npos, "the alias is one word");
    require(command.verb != MciVerb::Open || command.alias.find('"') == std::string::npos,
            "an opened alias holds no quote");
    require((command.verb == MciVerb::Open) == !command.path.empty(),
            "open, and only open, has a path");
}

}  // namespace
}  // namespace velmo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo::fuzz;
    const std::string_view text = bytesOf(data, size);
    const MciCommand::Parsed parsed = MciCommand::parse(text);
    for (const bool upper : {true, false}) {
        const std::string recased = changeCase(text, upper);
        const MciCommand::Parsed again = MciCommand::parse(recased);
        require(again.error == parsed.error, "the case of the words does not matter");
        if (parsed.error == 0) {
            require(again.command.verb == parsed.command.verb &&
                        again.command.alias == parsed.command.alias &&
                        again.command.path == changeCase(parsed.command.path, upper),
                    "the case of the words does not matter, the path is kept as it stands");
        }
    }
    if (parsed.error != 0) {
        require(isKnownError(parsed.error), "a refused command gives a known error");
        require(parsed.command.alias.empty() && parsed.command.path.empty(),
                "a refused command carries nothing");
    } else {
        checkAccepted(parsed.command);
        const MciCommand::Parsed plain = MciCommand::parse(written(parsed.command));
        require(plain.error == 0 && same(plain.command, parsed.command),
                "a command written back in its plain form reads the same");
    }

    // The game's open command for a file of this name.
    const std::string open = "Open \"" + std::string(text) + "\" alias Midi";
    const MciCommand::Parsed opened = MciCommand::parse(open);
    if (text.empty()) {
        require(opened.error == mcierror::kFilenameRequired, "an empty name is no file");
    } else {
        require(opened.error == 0 && opened.command.verb == MciVerb::Open &&
                    opened.command.alias == "midi" && opened.command.path == text,
                "any file name opens as the path, and adds no words to the command");
    }
    return 0;
}
