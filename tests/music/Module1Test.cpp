/*
 * Runs Module1 against a recording command device and a recording message box, then compares the
 * exact texts each received. ensou turns a word plus the path in kyoku into one device command or
 * one message, and loopPoll asks for the mode and restarts the music on a matching reply. kyoku
 * has to be set before ensou is called, and a status reply queued before loopPoll. The table tests
 * build new recorders for each row, so nothing carries over between cases.
 */
#include "music/Module1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/TestRuntime.h"

namespace velmo::music {
namespace {

// The word is passed to ensou after kyoku is set. The last two fields are complete expected lists,
// so an empty one asserts that nothing was sent or shown.
struct EnsouCase {
    const char* label;
    Text word;
    Text kyoku;
    std::vector<std::string> sent;
    std::vector<Text> messages;
};

const Text kNoFile = u"ファイル名が無効です。";
const Text kUnknown = u"未知の命令を実行しようとしました。";

// ASCII case is ignored, but blanks are not trimmed and full-width letters do not match. The stop
// and close rows carry a path to show that it stays out of their commands.
const EnsouCase kEnsouCases[] = {
    {"open",
     u"open",
     u"/home/player/velmo/theme.mid",
     {"Open \"/home/player/velmo/theme.mid\" alias Midi"},
     {}},
    {"open in capitals", u"OPEN", u"/m/a.mid", {"Open \"/m/a.mid\" alias Midi"}, {}},
    {"open mixed case", u"oPeN", u"/m/a.mid", {"Open \"/m/a.mid\" alias Midi"}, {}},
    {"open with blanks",
     u"open",
     u"/home/my music/the theme.mid",
     {"Open \"/home/my music/the theme.mid\" alias Midi"},
     {}},
    {"open a Japanese path as UTF-8",
     u"open",
     u"/home/プレイヤー/曲.mid",
     {"Open \"/home/\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC/"
      "\xE6\x9B\xB2.mid\" alias Midi"},
     {}},
    {"open without a file", u"open", u"", {}, {kNoFile}},
    {"play", u"play", u"", {"Play Midi"}, {}},
    {"play in capitals", u"PLAY", u"", {"Play Midi"}, {}},
    {"stop", u"stop", u"/m/a.mid", {"Stop Midi"}, {}},
    {"close", u"Close", u"/m/a.mid", {"Close Midi"}, {}},
    {"prev", u"prev", u"", {"Seek Midi to Start"}, {}},
    {"prev in capitals", u"PREV", u"", {"Seek Midi to Start"}, {}},
    {"unknown word", u"rewind", u"/m/a.mid", {}, {kUnknown}},
    {"empty word", u"", u"/m/a.mid", {}, {kUnknown}},
    {"blank around a word", u" play", u"", {}, {kUnknown}},
    {"full-width letters", u"ｐｌａｙ", u"", {}, {kUnknown}},
};

TEST(EnsouTest, CommandTextsAndGuards) {
    for (const EnsouCase& c : kEnsouCases) {
        SCOPED_TRACE(c.label);
        test::RecordingMci mci;
        test::RecordingMessageBox box;
        Module1 module1(mci, box);
        module1.kyoku = c.kyoku;

        module1.ensou(c.word);

        EXPECT_EQ(mci.commands, c.sent);
        EXPECT_EQ(box.messages, c.messages);
        // These commands ask for no reply, unlike the status query in loopPoll, which passes a
        // buffer.
        for (const test::RecordingMci::Call& call : mci.calls) {
            EXPECT_FALSE(call.hasReply);
            EXPECT_EQ(call.capacity, 0U);
        }
    }
}

// What the device does with an open command: the path is everything between
// the opening `open "` and the last `" alias Midi` that ends the text.
std::optional<std::string> pathOfOpen(const std::string& command) {
    const std::string head = "Open \"";
    const std::string tail = "\" alias Midi";
    // Head and tail can share a quote: the 17 characters of Open " alias Midi pass both text
    // checks although the two need 18. Without the size check the subtraction below would wrap
    // around and a bogus path would be returned.
    if (!command.starts_with(head) || !command.ends_with(tail) ||
        command.size() < head.size() + tail.size()) {
        return std::nullopt;
    }
    // For Open "/m/a.mid" alias Midi this is 26 - 6 - 12 = 8 characters, exactly /m/a.mid.
    return command.substr(head.size(), command.size() - head.size() - tail.size());
}

// The path goes into the command unescaped, so even one containing the closing words must come
// back byte for byte.
TEST(EnsouTest, QuotesAndAliasWordsInThePathStayInThePath) {
    const Text paths[] = {
        u"/home/player/velmo/say \"hi\".mid",
        u"/home/player/velmo/x\" alias X.mid",
        u"/home/player/velmo/a\" alias X \"b\" alias Midi.mid",
        u"/home/player/velmo/\".mid",
    };
    for (const Text& path : paths) {
        const std::string bytes = toUtf8(path);
        SCOPED_TRACE(bytes);
        test::RecordingMci mci;
        test::RecordingMessageBox box;
        Module1 module1(mci, box);
        module1.kyoku = path;

        module1.ensou(u"open");

        ASSERT_EQ(mci.calls.size(), 1U);
        EXPECT_EQ(pathOfOpen(mci.calls[0].command), bytes);
    }
}

// An absent reply stands for a failed query, which is distinct from a query that succeeds with
// empty text.
struct PollCase {
    const char* label;
    std::optional<std::string> reply;
    bool restarts;
};

const PollCase kPollCases[] = {
    {"stopped", "stopped", true},
    {"playing", "playing", false},
    {"empty reply", "", false},
    {"longer reply beginning with stopped", "stopped something", true},
    {"capital S", "Stopped", false},
    {"cut short", "stoppe", false},
    {"paused", "paused", false},
    {"failed query", std::nullopt, false},
};

TEST(LoopPollTest, RestartsOnlyWhenTheReplyBeginsWithStopped) {
    for (const PollCase& c : kPollCases) {
        SCOPED_TRACE(c.label);
        test::RecordingMci mci;
        test::RecordingMessageBox box;
        Module1 module1(mci, box);
        module1.kyoku = u"/m/a.mid";
        mci.statusReplies.push_back(c.reply);

        module1.loopPoll();

        std::vector<std::string> expected{"status Midi mode"};
        if (c.restarts) {
            // The seek has to come before the play, so that the music restarts from its beginning.
            expected.insert(expected.end(), {"Seek Midi to Start", "Play Midi"});
        }
        EXPECT_EQ(mci.commands, expected);
        ASSERT_FALSE(mci.calls.empty());
        EXPECT_TRUE(mci.calls[0].hasReply);
        EXPECT_EQ(mci.calls[0].capacity, 16U);
        EXPECT_TRUE(mci.calls[0].replyAllNul);
        EXPECT_TRUE(box.messages.empty());
    }
}

TEST(LoopPollTest, EachPollStartsFromAnEmptyBuffer) {
    test::RecordingMci mci;
    test::RecordingMessageBox box;
    Module1 module1(mci, box);
    // A full 16-byte reply with no NUL, then a query that writes nothing: the
    // second poll must not see the first reply.
    mci.statusReplies = {std::string("stopped at end.."), std::nullopt};

    module1.loopPoll();
    module1.loopPoll();

    // The first poll makes three calls, so index 3 is the second query. A leftover reply would
    // show up here as another seek and play.
    const std::vector<std::string> expected{"status Midi mode", "Seek Midi to Start", "Play Midi",
                                            "status Midi mode"};
    EXPECT_EQ(mci.commands, expected);
    EXPECT_TRUE(mci.calls[3].replyAllNul);
}

}  // namespace
}  // namespace velmo::music
