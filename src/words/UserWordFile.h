#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/FileSystem.h"
#include "text/Text.h"

namespace velmo::words {

// The user word file, looked up by this relative name in the working folder.
inline const Text kUserWordFileName = u"tsuser.txt";
// The most words the list holds (entries 1 to 1000 of `tango`).
inline constexpr int kMaxUserWords = 1000;
// A larger file is refused as unreadable; 1000 lines never come near it.
inline constexpr std::size_t kUserWordFileLimit = std::size_t{4} * 1024 * 1024;

// What one load did.
struct UserWordLoad {
    enum class Outcome {
        Loaded,      // the list now holds the file's lines
        Missing,     // no file of that name; the list is as it was
        Unreadable,  // it could not be read (or is too large); the list is as it was
        NotAFile,    // a folder or device stands under that name; the list is as it was
    } outcome = Outcome::Loaded;
    int wordsLoaded = 0;   // lines stored, at most 1000
    int linesDropped = 0;  // lines after the 1000th, not stored
};

// Replaces the word list with the lines of "tsuser.txt". The file is UTF-8
// when its bytes are valid UTF-8 (a leading byte-order mark is dropped), else
// code page 932 with invalid bytes as U+FFFD. A line ends with CR LF or LF;
// a line end after the last line adds no word, an empty line is an empty
// word, and blanks are kept.
//
// On success, entries 1 to min(old `tangokazu`, 1000) are first cleared
// (`kazoe` counting), line n goes to entry n and `tangokazu` becomes n + 1.
// The file is read whole before anything is cleared, so on a failure
// `tango`, `tangokazu` and `kazoe` are left exactly as they were.
UserWordLoad loadUserWordFile(FileSystem& files, std::array<Text, 1001>& tango,
                              std::int16_t& tangokazu, std::int16_t& kazoe);

// The message to show the player after a load: why the list did not change,
// or how many lines were left out; empty after a normal load.
Text userWordMessage(const UserWordLoad& load);

}  // namespace velmo::words
