/*
 * Turns one command string into a verb, a lower-case alias and, for open, a file path, or into an
 * error code. parse() trims the text and splits off the verb; open goes to parseOpen(), which
 * reads from the right, while the other verbs are split into a device name and arguments. The
 * checks run in a fixed order, and the first that fails decides the error. Nothing is opened or
 * played here.
 */
#include "mididevice/MciCommand.h"

#include <vector>

#include "mididevice/MciError.h"

namespace velmo::mididevice {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Only token is lowered, so word must be given in lower case.
bool equalsWord(std::string_view token, std::string_view word) {
    return lowerAscii(token) == word;
}

// The views point into text and last only as long as its characters do.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = trimLeft(text); !text.empty(); text = trimLeft(text)) {
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

MciCommand::Parsed failure(unsigned error) {
    return {error, {}};
}

// `rest` is the text after the word "open", trimmed at both ends.
MciCommand::Parsed parseOpen(std::string_view rest) {
    if (rest.empty()) {
        return failure(mcierror::kFilenameRequired);
    }
    // The alias name is the last word and "alias" the one before it, so a quoted path may hold
    // blanks or that word itself: "my alias.mid" alias Song gives the path my alias.mid and the
    // name song.
    std::size_t nameStart = rest.size();
    while (nameStart > 0 && !isBlank(rest[nameStart - 1])) {
        --nameStart;
    }
    const std::string_view name = rest.substr(nameStart);
    std::string_view head = trimRight(rest.substr(0, nameStart));

    constexpr std::string_view kAlias = "alias";
    // The length is checked first, since the subtraction would wrap around for a shorter head.
    if (head.size() < kAlias.size() ||
        !equalsWord(head.substr(head.size() - kAlias.size()), kAlias)) {
        return failure(mcierror::kMissingParameter);
    }
    head.remove_suffix(kAlias.size());
    // A closing quote may touch the word, so "x.mid"alias Midi is accepted.
    if (!head.empty() && !isBlank(head.back()) && head.back() != '"') {
        // The word only ends in "alias", as in "open x.mid mynamealias Midi".
        return failure(mcierror::kMissingParameter);
    }
    if (name.find('"') != std::string_view::npos) {
        return failure(mcierror::kUnrecognizedKeyword);
    }
    const std::string_view file = trimRight(head);
    if (file.empty()) {
        return failure(mcierror::kFilenameRequired);
    }

    std::string_view path;
    if (file.front() == '"') {
        // A lone quote is both front and back, so the length must be checked before size() - 2 is
        // taken.
        if (file.size() < 2 || file.back() != '"') {
            return failure(mcierror::kNoClosingQuote);
        }
        path = file.substr(1, file.size() - 2);
    } else {
        for (char c : file) {
            if (isBlank(c) || c == '"') {
                return failure(mcierror::kUnrecognizedKeyword);
            }
        }
        path = file;
    }
    if (path.empty()) {
        return failure(mcierror::kFilenameRequired);
    }
    return {mcierror::kNone, {MciVerb::Open, lowerAscii(name), std::string(path)}};
}

}  // namespace

MciCommand::Parsed MciCommand::parse(std::string_view text) {
    text = trimRight(trimLeft(text));
    if (text.empty()) {
        return failure(mcierror::kMissingCommandString);
    }
    std::size_t verbEnd = 0;
    while (verbEnd < text.size() && !isBlank(text[verbEnd])) {
        ++verbEnd;
    }
    const std::string verb = lowerAscii(text.substr(0, verbEnd));
    const std::string_view rest = trimLeft(text.substr(verbEnd));
    // Handled before splitWords(), which would break a quoted path at its blanks.
    if (verb == "open") {
        return parseOpen(rest);
    }

    MciVerb parsedVerb;
    if (verb == "play") {
        parsedVerb = MciVerb::Play;
    } else if (verb == "pause") {
        parsedVerb = MciVerb::Pause;
    } else if (verb == "resume") {
        parsedVerb = MciVerb::Resume;
    } else if (verb == "stop") {
        parsedVerb = MciVerb::Stop;
    } else if (verb == "seek") {
        parsedVerb = MciVerb::SeekToStart;
    } else if (verb == "status") {
        parsedVerb = MciVerb::StatusMode;
    } else if (verb == "close") {
        parsedVerb = MciVerb::Close;
    } else {
        return failure(mcierror::kUnrecognizedCommand);
    }

    const std::vector<std::string_view> words = splitWords(rest);
    if (words.empty()) {
        return failure(mcierror::kMissingDeviceName);
    }
    const std::vector<std::string_view> args(words.begin() + 1, words.end());
    switch (parsedVerb) {
        case MciVerb::SeekToStart:
            // "seek midi" and "seek midi to" lack a parameter, "seek midi end" and "seek midi to
            // start now" do not fit the form, and "seek midi to end" fits it but is unsupported.
            if (args.empty() || (args.size() == 1 && equalsWord(args[0], "to"))) {
                return failure(mcierror::kMissingParameter);
            }
            if (args.size() != 2 || !equalsWord(args[0], "to")) {
                return failure(mcierror::kUnrecognizedKeyword);
            }
            if (!equalsWord(args[1], "start")) {
                return failure(mcierror::kUnsupportedFunction);  // "to end", "to <position>"
            }
            break;
        case MciVerb::StatusMode:
            if (args.empty()) {
                return failure(mcierror::kMissingParameter);
            }
            // The count is judged before the word, so "status midi length x" is an unrecognized
            // keyword, not an unsupported function.
            if (args.size() != 1) {
                return failure(mcierror::kUnrecognizedKeyword);
            }
            if (!equalsWord(args[0], "mode")) {
                return failure(mcierror::kUnsupportedFunction);  // "length", "position", ...
            }
            break;
        default:
            if (!args.empty()) {
                return failure(mcierror::kUnrecognizedKeyword);
            }
            break;
    }
    // The name is lowered just as parseOpen() lowers the alias, so that both are spelled alike
    // whatever case was typed.
    return {mcierror::kNone, {parsedVerb, lowerAscii(words[0]), {}}};
}

}  // namespace velmo::mididevice
