/*
 * Runs command strings through the parser and compares the verb, alias and path, or the error
 * code, with a table of cases. Cases are built by two helpers, one for commands that parse and one
 * for those refused, and a single parameterised test serves both tables. The tables fix the
 * grammar: blanks and letter case around keywords do not matter, while a path is kept exactly as
 * written.
 */
#include "mididevice/MciCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "mididevice/MciError.h"

namespace velmo::mididevice {
namespace {

struct ParseCase {
    std::string text;
    // Decides which fields count: verb, alias and path are compared only when this is kNone.
    unsigned error;
    MciVerb verb = MciVerb::Play;
    std::string alias;
    std::string path;
};

// The alias is given as the parser is to return it, in lower case: "Midi" in the text, "midi"
// here.
ParseCase ok(std::string text, MciVerb verb, std::string alias, std::string path = {}) {
    return {std::move(text), mcierror::kNone, verb, std::move(alias), std::move(path)};
}
ParseCase bad(std::string text, unsigned error) {
    return {std::move(text), error, {}, {}, {}};
}

// GoogleTest finds this by its name and prints a failing case with it; the brackets make blanks at
// either end of the command visible.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '[' << c.text << ']';
}

class MciCommandParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MciCommandParse, GivesVerbAliasAndPathOrError) {
    const ParseCase& c = GetParam();
    const MciCommand::Parsed parsed = MciCommand::parse(c.text);
    // Ends the test on a wrong error code, so the fields of a command that failed to parse are not
    // compared as well.
    ASSERT_EQ(parsed.error, c.error);
    if (c.error == mcierror::kNone) {
        EXPECT_EQ(parsed.command.verb, c.verb);
        EXPECT_EQ(parsed.command.alias, c.alias);
        EXPECT_EQ(parsed.command.path, c.path);
    }
}

using enum MciVerb;
namespace e = mcierror;

// The quote that closes a path is the last one followed by the word alias, not the first one met.
// So "/d/a" alias Other.mid" alias Midi gives the path /d/a" alias Other.mid, and a path ending in
// a quote keeps it. With "type sequencer" between the quote and alias, no quote qualifies, and the
// error is kNoClosingQuote; with no alias word at all it is kMissingParameter.
INSTANTIATE_TEST_SUITE_P(
    OpenCommands, MciCommandParse,
    testing::Values(ok("Open \"/music/theme.mid\" alias Midi", Open, "midi", "/music/theme.mid"),
                    ok("OPEN \"/m/a b  c.mid\" ALIAS MIDI", Open, "midi", "/m/a b  c.mid"),
                    ok("  open\t \"/x.mid\"   alias   Midi  \t", Open, "midi", "/x.mid"),
                    ok("open \"/x.mid\" alias Midi\r\n", Open, "midi", "/x.mid"),
                    // Blanks inside the quotes belong to the path.
                    ok("open \" /x.mid \" alias Midi", Open, "midi", " /x.mid "),
                    // A name holding double quotes and even the words of an alias.
                    ok("open \"/d/say \"hi\".mid\" alias Midi", Open, "midi", "/d/say \"hi\".mid"),
                    ok("open \"/d/a\" alias Other.mid\" alias Midi", Open, "midi",
                       "/d/a\" alias Other.mid"),
                    ok("open \"/d/end\"\" alias Midi", Open, "midi", "/d/end\""),
                    ok("open \"/x.mid\"alias Midi", Open, "midi", "/x.mid"),
                    ok("open \"/ongaku/曲 1.mid\" alias Midi", Open, "midi", "/ongaku/曲 1.mid"),
                    ok("open /plain.mid alias Midi", Open, "midi", "/plain.mid"),
                    bad("open", e::kFilenameRequired), bad("open \"/x.mid\"", e::kMissingParameter),
                    bad("open \"/x.mid\" alias", e::kMissingParameter),
                    bad("open \"/x.mid\" myalias Midi", e::kMissingParameter),
                    bad("open alias Midi", e::kFilenameRequired),
                    bad("open \"\" alias Midi", e::kFilenameRequired),
                    bad("open \"/x.mid alias Midi", e::kNoClosingQuote),
                    bad("open \" alias Midi", e::kNoClosingQuote),
                    bad("open \"/x.mid\" type sequencer alias Midi", e::kNoClosingQuote),
                    bad("open /two words.mid alias Midi", e::kUnrecognizedKeyword),
                    bad("open \"/x.mid\" alias Mi\"di", e::kUnrecognizedKeyword)));

// The error tells how far the parser got. "seek Midi" lacks a parameter, "seek Midi start" has a
// wrong word where "to" belongs, and "seek Midi to end" is well formed but asks for something not
// supported. Words left over after a complete command are refused, not ignored. Full-width letters
// do not count as their ASCII forms.
INSTANTIATE_TEST_SUITE_P(
    DeviceCommands, MciCommandParse,
    testing::Values(
        ok("Play Midi", Play, "midi"), ok("PLAY midi   ", Play, "midi"),
        ok("Stop Midi", Stop, "midi"), ok("Close Midi", Close, "midi"),
        ok("pause Midi", Pause, "midi"), ok("Resume Midi", Resume, "midi"),
        ok("Seek Midi to Start", SeekToStart, "midi"),
        ok("seek\tMIDI  TO  start ", SeekToStart, "midi"),
        ok("status Midi mode", StatusMode, "midi"), ok("Status Other MODE", StatusMode, "other"),
        bad("", e::kMissingCommandString), bad(" \t ", e::kMissingCommandString),
        bad("play", e::kMissingDeviceName), bad("status   ", e::kMissingDeviceName),
        bad("play Midi now", e::kUnrecognizedKeyword),
        bad("close Midi Midi", e::kUnrecognizedKeyword), bad("seek Midi", e::kMissingParameter),
        bad("seek Midi to", e::kMissingParameter), bad("seek Midi start", e::kUnrecognizedKeyword),
        bad("seek Midi to end", e::kUnsupportedFunction),
        bad("seek Midi to start now", e::kUnrecognizedKeyword),
        bad("status Midi", e::kMissingParameter),
        bad("status Midi length", e::kUnsupportedFunction),
        bad("status Midi mode now", e::kUnrecognizedKeyword),
        bad("fly Midi", e::kUnrecognizedCommand), bad("playMidi", e::kUnrecognizedCommand),
        bad("ｐｌａｙ Midi", e::kUnrecognizedCommand)));

}  // namespace
}  // namespace velmo::mididevice
