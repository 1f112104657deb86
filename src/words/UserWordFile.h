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
// The largest user word file, in MiB and in bytes: a larger one is refused
// as too large. 1000 lines never come near it.
inline constexpr int kUserWordFileLimitMiB = 4;
inline constexpr std::size_t kUserWordFileLimit = std::size_t{kUserWordFileLimitMiB} * 1024 * 1024;
// The longest word the list takes, in characters. A word wider than the
// window cannot be seen whole: at the slots' 36 pt, 15 full-width or about
// 70 of the narrowest characters fill the 732-pixel client area. Longer lines
// would only make every tick lay out a huge label.
inline constexpr int kMaxWordLength = 100;

// What one load did.
struct UserWordLoad {
    enum class Outcome {
        Loaded,       // the list now holds the file's lines
        Missing,      // no file of that name; the list is as it was
        Unreadable,   // it could not be read; the list is as it was
        TooLarge,     // it is larger than kUserWordFileLimit; the list is as it was
        NotAFile,     // a folder or device stands under that name; the list is as it was
        NotText,      // it holds NUL bytes (a binary file); the list is as it was
        Utf16,        // it starts with a UTF-16 byte-order mark; the list is as it was
        LineTooLong,  // a line to be stored is longer than kMaxWordLength; the list is as it was
        Empty,        // it holds no word, only line ends or nothing; the list is as it was
    } outcome = Outcome::Loaded;
    int wordsLoaded = 0;      // lines stored, at most 1000
    int linesDropped = 0;     // lines after the 1000th, not stored
    int longLine = 0;         // with LineTooLong: the number of the first such line, from 1
    bool mixedCodes = false;  // some lines were UTF-8 and others CP932
};

// Replaces the word list with the lines of "tsuser.txt". The file is code
// page 932, as the game's text files are, unless it cannot be: it is read as
// UTF-8 when it starts with the UTF-8 byte-order mark (dropped) and is valid
// UTF-8, or when it is not valid CP932 but valid UTF-8. Anything else is read
// line by line: a line that only UTF-8 reads is UTF-8, any other CP932 with
// each invalid byte as U+FFFD; when both kinds of line occur the load says
// the file mixes the two codes. A file with NUL bytes, or one that
// starts with a UTF-16 byte-order mark (FF FE or FE FF), is refused. A line
// ends with CR LF, LF or a lone CR; a line end after the last line adds no
// word, an empty line is an empty word, and blanks are kept. A file whose
// first 1000 lines hold one of more than kMaxWordLength characters is
// refused, and so is one whose stored lines are all empty (an empty file, or
// one of line ends only): a level would wait for words that never fall.
//
// On success, entries 1 to min(old `tangokazu`, 1000) are first cleared
// (`kazoe` counting), line n goes to entry n and `tangokazu` becomes n + 1.
// The file is read and checked whole before anything is cleared, so on a
// failure `tango`, `tangokazu` and `kazoe` are left exactly as they were.
UserWordLoad loadUserWordFile(FileSystem& files, std::array<Text, 1001>& tango,
                              std::int16_t& tangokazu, std::int16_t& kazoe);

// The message to show the player after a load: why the list did not change,
// how many lines were left out, that the file mixes two codes; empty after a
// normal load.
Text userWordMessage(const UserWordLoad& load);

}  // namespace velmo::words
