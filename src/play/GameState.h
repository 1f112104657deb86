#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "play/Flag.h"
#include "text/DateTime.h"
#include "text/Text.h"

namespace velmo::play {

// Size of the word list: index 0 stays empty, words live at 1 to 1000.
inline constexpr std::size_t kWordListSize = 1001;
// Size of the symbol table: index 0 stays empty, symbols live at 1 to 22.
inline constexpr std::size_t kSymbolTableSize = 23;

// The state record of the play screen, in its design order. Every field
// holds zero or empty when the window is created; the window's Load gives
// `tangokazu`, `tango`, `tangohyou`, `kigou`, `seiki` and `ongaku` their
// start-up values.
//
// The design also lists a file-system object and a folder entry or text
// stream (`fso`, `fairu`) here. They are not kept: every file access of the
// game is a single call on the FileSystem seam inside one handler, so no
// such object outlives a call.
struct GameState {
    std::int16_t tangokazu = 0;             // `tangokazu`: one more than the number of words
    std::array<Text, kWordListSize> tango;  // `tango`: the active word list; index 0 stays empty
    // `tangohyou`: the built-in word list as one value; its index 0 holds word 1
    std::span<const std::u16string_view> tangohyou;
    std::int16_t kazoe = 0;       // `kazoe`: loop counter of the user word load
    std::int16_t bangou = 0;      // `bangou`: word index drawn by the last spawn
    std::int16_t byou = 0;        // `byou`: whole seconds of the current level
    DateTime jikoku;              // `jikoku`: the moment of the last record save
    Text reberu;                  // `reberu`: name of the last cleared ranked level
    std::int16_t nanido = 0;      // `nanido`: current level, 0 practice .. 4 Extreme
    std::int16_t rakka = 0;       // `rakka`: fall draw of one slot in one tick
    std::int16_t hayasa = 0;      // `hayasa`: the level's fall range (draws lie below it)
    std::int32_t yoko = 0;        // `yoko`: the Left drawn for a spawning word
    std::int16_t nokorikazu = 0;  // `nokorikazu`: words still to clear in the level
    Flag altflag = kFalse;        // `altflag`: Alt seen held on the title screen
    Flag shiftflag = kFalse;      // `shiftflag`: Shift seen held on the title screen
    Flag ctrlflag = kFalse;       // `ctrlflag`: Ctrl seen held on the title screen
    Text pasu;                    // `pasu`: the password shown after a cleared level
    Text motomoji;                // `motomoji`: the number text the password is made from
    Flag seiki = kFalse;          // `seiki`: true while the built-in word list is active
    Flag ongaku = kFalse;         // `ongaku`: true when a music file was found at start-up
    Flag ugoki = kFalse;          // `ugoki`: true while words move (false in a time stop)
    std::int16_t teishi = 0;      // `teishi`: clock ticks counted in the running time stop
    std::array<Text, kSymbolTableSize> kigou;  // `kigou`: the symbol table; index 0 stays empty
};

}  // namespace velmo::play
