/*
 * Checks how text committed to the input box is matched against the words in the nine slots.
 * Setting the text runs the box's change handler, which clears the first slot holding exactly that
 * text, lowers the remaining count and empties the box, and so runs itself again. Random draws are
 * fixed at 0 so that words stand still, and ticks are run only where refilling matters.
 */
#include <ostream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "support/NamedCases.h"

namespace velmo::play::test {
namespace {

using velmo::test::PrintTo;

// Starts each test in a running practice level with 30 words remaining, the count the expectations
// below start from.
class TypingTest : public PlayTest {
  protected:
    void SetUp() override {
        load();
        f().menuBar.practice.click();
        // Set after the click, since starting the level draws a word for slot 1. From here a spawn
        // without a script would draw entry 0, the empty word.
        services.random.fallback = 0.0F;  // nothing falls
    }
};

TEST_F(TypingTest, MatchClearsTheSlotEmptiesTheBoxAndCountsDown) {
    slot(2).setCaption(u"うさぎ");
    int changes = 0;
    // The game's own handler is kept and called from the wrapper, so the count includes changes
    // made while it runs.
    auto handler = f().jiki.onChange;
    f().jiki.onChange = [&] {
        ++changes;
        handler();
    };
    f().jiki.setText(u"うさぎ");
    EXPECT_EQ(slot(2).caption(), u"");
    EXPECT_EQ(f().jiki.text(), u"");
    // The handler's second, nested run sees an empty box and must not count down again.
    EXPECT_EQ(st().nokorikazu, 29);
    EXPECT_EQ(f().nokori2.caption(), u"29");
    EXPECT_EQ(changes, 2);  // the commit, then the emptying inside it
}

TEST_F(TypingTest, TwoSlotsWithTheSameWordClearOneAtATime) {
    // Slots are searched from the lowest number up, and one commit clears one slot: first 3, then
    // 5.
    for (int n : {3, 5, 7}) {
        slot(n).setCaption(u"ドミノ");
    }
    f().jiki.setText(u"ドミノ");
    EXPECT_EQ(slot(3).caption(), u"");
    EXPECT_EQ(slot(5).caption(), u"ドミノ");
    EXPECT_EQ(slot(7).caption(), u"ドミノ");
    EXPECT_EQ(st().nokorikazu, 29);
    // The match emptied the box, so the same word is a fresh change.
    f().jiki.setText(u"ドミノ");
    EXPECT_EQ(slot(5).caption(), u"");
    EXPECT_EQ(slot(7).caption(), u"ドミノ");
    EXPECT_EQ(st().nokorikazu, 28);
}

// A word in a slot and a similar text that must leave slot, box and count untouched.
struct NearMiss {
    const char* label;
    Text word;
    Text typed;
};

class NearMissTest : public TypingTest, public ::testing::WithParamInterface<NearMiss> {};

TEST_P(NearMissTest, OnlyTheExactTextMatches) {
    const NearMiss& c = GetParam();
    slot(1).setCaption(c.word);
    f().jiki.setText(c.typed);
    EXPECT_EQ(slot(1).caption(), c.word);
    EXPECT_EQ(f().jiki.text(), c.typed);
    EXPECT_EQ(st().nokorikazu, 30);
}

// The comparison folds nothing: width, case, kana, trailing spaces and look-alike characters all
// count as differences, and a prefix is no match.
INSTANTIATE_TEST_SUITE_P(Texts, NearMissTest,
                         ::testing::Values(NearMiss{"half_width_for_full_width", u"ＲＡＭ", u"RAM"},
                                           NearMiss{"full_width_for_ascii", u"ICBM", u"ＩＣＢＭ"},
                                           NearMiss{"lower_case", u"ICBM", u"icbm"},
                                           NearMiss{"trailing_space", u"うさぎ", u"うさぎ "},
                                           NearMiss{"ideographic_space", u"うさぎ", u"うさぎ　"},
                                           NearMiss{"prefix", u"テニスコート", u"テニス"},
                                           NearMiss{"katakana_for_hiragana", u"うさぎ", u"ウサギ"},
                                           NearMiss{"wave_dash_for_tilde", u"～", u"〜"}),
                         velmo::test::kByLabel);

TEST_F(TypingTest, EmptyBoxNeverMatchesAnEmptySlot) {
    fillSlots(u"");
    // Typing a character first makes the emptying that follows a real change of the text.
    f().jiki.setText(u"あ");
    f().jiki.setText(u"");
    EXPECT_EQ(st().nokorikazu, 30);
}

// Matching goes by caption alone, so a hidden slot outside the level still counts.
TEST_F(TypingTest, WordsAboveTheTopEdgeAndOutsideTheLevelCount) {
    slot(9).setCaption(u"高層ビル");  // slot 9 is not in play at practice
    slot(9).setVisible(false);
    f().jiki.setText(u"高層ビル");
    EXPECT_EQ(slot(9).caption(), u"");
    EXPECT_EQ(st().nokorikazu, 29);
    // Ticks refill only the slots in play, two at practice, so slot 9 stays empty.
    ticks(3);
    EXPECT_EQ(slot(9).caption(), u"");
}

TEST_F(TypingTest, ClearedSlotIsRefilledOnTheNextTick) {
    slot(1).setCaption(u"綿棒");
    f().jiki.setText(u"綿棒");
    // The match only empties the caption; the new word is drawn in the next tick, so it can still
    // be scripted here.
    scriptSpawn(3000, 12);
    ticks(1);
    EXPECT_EQ(slot(1).caption(), u"冷蔵庫");
    EXPECT_EQ(slot(1).top(), -400);
}

}  // namespace
}  // namespace velmo::play::test
