/*
 * Checks the end of a level: the tick after the word count reaches 0 stops the timers, hides the
 * play controls and shows the time, and for a ranked level with the built-in words also a password
 * and the save button. Tests reach that state through clearAfter or by playing, then read labels
 * and state. The save tests click the button and compare the record bytes, the messages and the
 * order of file calls. File errors and clock values sit in the shared services and must be set
 * before the click that is to meet them.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "play/Levels.h"
#include "support/NamedCases.h"
#include "text/NumberText.h"

namespace velmo::play::test {
namespace {

using velmo::test::PrintTo;

const Text kRecord = u"kiroku.txt";
const Text kUnreadable = u"記録ファイル kiroku.txt を読み込めませんでした。";
const Text kUnwritable =
    u"記録ファイル kiroku.txt に書き込めませんでした。記録は保存されていません。";
const Text kBusy =
    u"記録ファイル kiroku.txt にはほかの Velmo が保存しています。記録は保存されていません。"
    u"少し待ってからもう一度保存してください。";

// CP932 of "レベル＝ Normal　タイム＝ 3秒　パス＝ IB　プレイ時刻＝ 2026/12/20 0:46:02".
const std::string kNormalLine3s =
    "\x83\x8C\x83\x78\x83\x8B\x81\x81\x20"
    "Normal"
    "\x81\x40\x83\x5E\x83\x43\x83\x80\x81\x81\x20"
    "3"
    "\x95\x62\x81\x40\x83\x70\x83\x58\x81\x81\x20"
    "IB"
    "\x81\x40\x83\x76\x83\x8C\x83\x43\x8E\x9E\x8D\x8F\x81\x81\x20"
    "2026/12/20 0:46:02";

class ResultsTest : public PlayTest {
  protected:
    // Plays `level` for `ms`, then clears its last word and lets the next
    // tick hand over to the results.
    void clearAfter(std::int16_t level, std::int64_t ms) {
        services.random.fallback = 0.5F;
        f().exstart.setVisible(true);
        f().startLevel(level);
        scheduler.advanceBy(ms);
        // One word left makes the next match end the level, whatever its full word count is.
        st().nokorikazu = 1;
        slot(1).setCaption(u"最後");
        f().jiki.setText(u"最後");
        ASSERT_EQ(st().nokorikazu, 0);
        // Reaching 0 does not show the results by itself; the tick that follows sees the count and
        // does.
        ticks(1);
    }
    void SetUp() override { load(); }
};

// Plays a whole Normal level, then saves it. The clear comes on tick 100 + 29 * 10 + 1 = 391,
// which is 3.91 seconds at 10 ms a tick, so the clock shows 3.
TEST_F(ResultsTest, NormalLevelClearedByTypingEveryWord) {
    services.random.fallback = 0.5F;
    f().menuBar.normal.click();
    ticks(100);  // one second before the first word
    int word = 1;
    for (int cleared = 1; cleared <= 30; ++cleared) {
        // The lowest word on the screen is typed first.
        form::Label* lowest = nullptr;
        // Normal plays in slots 1 to 3; a larger top lies lower on the screen.
        for (int n = 1; n <= 3; ++n) {
            if (!slot(n).caption().empty() &&
                (lowest == nullptr || slot(n).top() > lowest->top())) {
                lowest = &slot(n);
            }
        }
        ASSERT_NE(lowest, nullptr);
        // Taken before typing, because the match empties the label's caption.
        const Text typed = lowest->caption();
        f().jiki.setText(typed);
        ASSERT_EQ(lowest->caption(), u"") << cleared;
        ASSERT_EQ(st().nokorikazu, 30 - cleared);
        ASSERT_EQ(f().nokori2.caption(), numbers::integerText(30 - cleared));
        // The refill of the next tick draws a fresh word.
        scriptSpawn(2000 + 200 * word, word);
        ++word;
        ticks(10);
        // The gameover label also carries the clear message, so it may appear after word 30 but
        // not before.
        ASSERT_FALSE(f().gameover.visible() && cleared < 30);
    }

    EXPECT_EQ(f().gameover.caption(), u"Normalレベルクリアー！");
    EXPECT_TRUE(f().gameover.visible());
    EXPECT_EQ(st().reberu, u"Normal");
    EXPECT_EQ(st().byou, 3);
    EXPECT_TRUE(f().kekka.visible());
    EXPECT_EQ(f().kekkaT.caption(), u"3");
    EXPECT_TRUE(f().kekkaT.visible());
    // motomoji is the fourth power of the seconds, 3 * 3 * 3 * 3 = 81, and pasu is the password
    // made from it.
    EXPECT_EQ(st().motomoji, u"81");
    EXPECT_EQ(st().pasu, u"IB");
    EXPECT_EQ(f().kekkaP.caption(), u"IB");
    EXPECT_TRUE(f().kekka2.visible());
    EXPECT_TRUE(f().kekkaP.visible());
    EXPECT_TRUE(f().hozon.visible());
    EXPECT_TRUE(f().hozon.enabled());
    EXPECT_EQ(f().hozon.caption(), u"保存する");
    EXPECT_EQ(f().nokori2.caption(), u"0");
    EXPECT_TRUE(f().nokori.visible());
    EXPECT_FALSE(f().jiki.visible());
    EXPECT_FALSE(f().jiki.enabled());
    EXPECT_EQ(f().jiki.text(), u"");
    EXPECT_EQ(visibility(), std::vector<bool>(9, false));
    EXPECT_FALSE(f().bomb.visible());
    EXPECT_FALSE(f().time.visible());
    EXPECT_FALSE(f().kigouka.visible());
    EXPECT_FALSE(f().shori.enabled());
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_FALSE(f().Timer2.enabled());
    // With all three timers off, nothing is left for the scheduler to run.
    EXPECT_EQ(scheduler.nextDue(), std::nullopt);

    f().hozon.click();
    EXPECT_EQ(services.files.files.at(kRecord), kNormalLine3s + "\r\n");
    EXPECT_EQ(f().hozon.caption(), u"保存完了！");
    EXPECT_FALSE(f().hozon.enabled());
    EXPECT_TRUE(f().hozon.visible());
    EXPECT_TRUE(services.messageBox.messages.empty());
    EXPECT_EQ(st().jikoku, (DateTime{2026, 12, 20, 0, 46, 2}));
    // A disabled button takes no second click.
    f().hozon.click();
    EXPECT_EQ(services.files.replaces, 1);
}

// One row of the save table: the record file before the click, the errors its read, replace or
// lock meets, and the outcome. The message is compared when saved is false.
struct SaveCase {
    const char* label;
    std::optional<std::string> oldBytes;  // empty: no file
    FileError readError;
    FileError writeError;
    bool saved;
    Text message;
    // Last and with a default, so that rows whose lock succeeds can leave it out.
    FileError lockError = FileError::None;
};

class SaveTest : public ResultsTest, public ::testing::WithParamInterface<SaveCase> {};

// The first click meets the row's conditions. A saved row must end with the new line in front of
// the old bytes; any other row must change nothing, tell the player once and then save on a second
// click after the errors are removed.
TEST_P(SaveTest, RecordLineIsPrependedOrTheFileIsLeftAlone) {
    const SaveCase& c = GetParam();
    clearAfter(kNormal, 3000);
    ASSERT_EQ(st().pasu, u"IB");
    // A missing file stays out of the map, which is a different case from a file with no bytes.
    if (c.oldBytes) {
        services.files.files[kRecord] = *c.oldBytes;
    }
    if (c.readError != FileError::None) {
        services.files.readErrors[kRecord] = c.readError;
    }
    if (c.writeError != FileError::None) {
        services.files.writeErrors[kRecord] = c.writeError;
    }
    if (c.lockError != FileError::None) {
        services.files.lockErrors[kRecord] = c.lockError;
    }
    f().hozon.click();

    const auto it = services.files.files.find(kRecord);
    if (c.saved) {
        ASSERT_NE(it, services.files.files.end());
        EXPECT_EQ(it->second, kNormalLine3s + "\r\n" + c.oldBytes.value_or(""));
        EXPECT_EQ(f().hozon.caption(), u"保存完了！");
        EXPECT_FALSE(f().hozon.enabled());
        EXPECT_TRUE(services.messageBox.messages.empty());
        return;
    }
    // Left exactly as it was, the player told, the button ready again.
    if (c.oldBytes) {
        ASSERT_NE(it, services.files.files.end());
        EXPECT_EQ(it->second, *c.oldBytes);
    } else {
        // A failed save must not create the file either.
        EXPECT_EQ(it, services.files.files.end());
    }
    EXPECT_EQ(services.messageBox.messages, std::vector<Text>{c.message});
    EXPECT_EQ(f().hozon.caption(), u"保存する");
    EXPECT_TRUE(f().hozon.enabled());
    EXPECT_TRUE(f().hozon.visible());

    // Once the trouble is gone, a second click saves.
    services.files.readErrors.clear();
    services.files.writeErrors.clear();
    services.files.lockErrors.clear();
    f().hozon.click();
    EXPECT_EQ(services.files.files.at(kRecord), kNormalLine3s + "\r\n" + c.oldBytes.value_or(""));
    EXPECT_EQ(f().hozon.caption(), u"保存完了！");
    EXPECT_FALSE(f().hozon.enabled());
}

// Bytes that need not be valid text, so a save that decoded and encoded the old content could show
// up. The blank after \x80 also ends that escape; without it the b of bytes would be read as
// another hex digit.
const std::string kTwoOldLines =
    "\x83\x8C\x83\x78\x83\x8B\x81\x81 HeLL\r\nbroken \xFF\x80 bytes kept\r\n";

// A missing file stands for an empty record; the read errors listed here must stop the save, or
// the old lines would be replaced by one new line. The folder row has no old bytes and so checks
// that no file appears. The last row fails at the lock, before any read or replace.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveTest,
    ::testing::Values(
        SaveCase{"created_when_missing", std::nullopt, FileError::None, FileError::None, true, u""},
        SaveCase{"empty_file", std::string(), FileError::None, FileError::None, true, u""},
        SaveCase{"prepended_byte_for_byte", kTwoOldLines, FileError::None, FileError::None, true,
                 u""},
        SaveCase{"last_line_without_line_end", std::string("old"), FileError::None, FileError::None,
                 true, u""},
        SaveCase{"replace_fails", kTwoOldLines, FileError::None, FileError::AccessDenied, false,
                 kUnwritable},
        SaveCase{"replace_fails_when_missing", std::nullopt, FileError::None, FileError::IoError,
                 false, kUnwritable},
        SaveCase{"read_denied", kTwoOldLines, FileError::AccessDenied, FileError::None, false,
                 kUnreadable},
        SaveCase{"read_io_error", kTwoOldLines, FileError::IoError, FileError::None, false,
                 kUnreadable},
        SaveCase{"folder_under_the_name", std::nullopt, FileError::NotAFile, FileError::None, false,
                 kUnreadable},
        SaveCase{"too_large", kTwoOldLines, FileError::TooLarge, FileError::None, false,
                 kUnreadable},
        SaveCase{"held_by_another_game", kTwoOldLines, FileError::None, FileError::None, false,
                 kBusy, FileError::IoError}),
    velmo::test::kByLabel);

// The file is held from the read to the replace, so that another game
// saving in the same folder cannot read the same old content in between; a
// failure is shown only once the file is released, since the player may
// leave the message open for a while.
TEST_F(ResultsTest, TheSaveHoldsTheFileFromTheReadToTheReplace) {
    clearAfter(kNormal, 3000);
    // Messages go into the same list as the file calls, so their order can be compared.
    services.messageBox.log = &services.files.calls;
    services.files.calls.clear();
    f().hozon.click();
    EXPECT_EQ(services.files.calls,
              (std::vector<std::string>{"lock kiroku.txt", "read kiroku.txt", "replace kiroku.txt",
                                        "unlock kiroku.txt"}));

    // The first save used up the button; a new clear gives it back.
    clearAfter(kNormal, 3000);
    services.files.calls.clear();
    services.files.writeErrors[kRecord] = FileError::IoError;
    f().hozon.click();
    EXPECT_EQ(services.files.calls,
              (std::vector<std::string>{"lock kiroku.txt", "read kiroku.txt", "replace kiroku.txt",
                                        "unlock kiroku.txt", "message"}));
}

// A disk too full for the new file: the records stay as they were, the
// player is told, and the button stays ready for a save once there is room.
TEST_F(ResultsTest, AFullDiskKeepsTheRecordsAndTheButton) {
    std::string records;
    while (records.size() < std::size_t{8} * 1024) {
        records += kNormalLine3s + "\r\n";
    }
    services.files.files[kRecord] = records;
    // Ten bytes of room are fewer than the new line takes, so the replace fails although the old
    // content fits.
    services.files.capacity = records.size() + 10;
    clearAfter(kNormal, 3000);
    f().hozon.click();
    // Comparing inside EXPECT_TRUE keeps a failure from printing more than 8 KB twice.
    EXPECT_TRUE(services.files.files.at(kRecord) == records);
    EXPECT_EQ(services.messageBox.messages, std::vector<Text>{kUnwritable});
    EXPECT_EQ(f().hozon.caption(), u"保存する");
    EXPECT_TRUE(f().hozon.enabled());
    EXPECT_TRUE(f().hozon.visible());

    services.files.capacity.reset();
    f().hozon.click();
    EXPECT_TRUE(services.files.files.at(kRecord) == kNormalLine3s + "\r\n" + records);
    EXPECT_EQ(f().hozon.caption(), u"保存完了！");
    EXPECT_FALSE(f().hozon.enabled());
}

TEST_F(ResultsTest, RecordTimeIsTheClickAtMidnightWithoutTime) {
    clearAfter(kHell, 0);
    // Set after the clear, so the date in the line can come from the click alone. At midnight the
    // time part is left out.
    services.clock.when = DateTime{2027, 1, 1, 0, 0, 0};
    f().hozon.click();
    // "レベル＝ HeLL　タイム＝ 0秒　パス＝ A　プレイ時刻＝ 2027/01/01"
    const std::string expected =
        "\x83\x8C\x83\x78\x83\x8B\x81\x81\x20"
        "HeLL"
        "\x81\x40\x83\x5E\x83\x43\x83\x80\x81\x81\x20"
        "0"
        "\x95\x62\x81\x40\x83\x70\x83\x58\x81\x81\x20"
        "A"
        "\x81\x40\x83\x76\x83\x8C\x83\x43\x8E\x9E\x8D\x8F\x81\x81\x20"
        "2027/01/01\r\n";
    EXPECT_EQ(services.files.files.at(kRecord), expected);
    EXPECT_EQ(st().jikoku, (DateTime{2027, 1, 1, 0, 0, 0}));
}

TEST_F(ResultsTest, EachRankedLevelNamesItsClear) {
    const std::pair<std::int16_t, Text> levels[] = {
        {kNormal, u"Normal"}, {kNightMare, u"NightMare"}, {kHell, u"HeLL"}, {kExtreme, u"Extreme"}};
    for (const auto& [level, name] : levels) {
        SCOPED_TRACE(level);
        // 1500 ms are one whole second and the half is dropped; one second gives the password B on
        // each of these levels.
        clearAfter(level, 1500);
        EXPECT_EQ(st().reberu, name);
        EXPECT_EQ(f().gameover.caption(), name + u"レベルクリアー！");
        EXPECT_EQ(f().kekkaT.caption(), u"1");
        EXPECT_EQ(f().kekkaP.caption(), u"B");
        EXPECT_EQ(f().hozon.caption(), u"保存する");
        EXPECT_TRUE(f().hozon.enabled());
        f().hozon.click();  // the next clear gives the button back
    }
    EXPECT_EQ(services.files.replaces, 4);
}

TEST_F(ResultsTest, PracticeClearShowsTheTimeOnly) {
    clearAfter(kHell, 2000);
    f().hozon.click();
    // The Hell clear has left its name and its result labels behind, so the practice clear must
    // hide the password and the button itself.
    clearAfter(kPractice, 4000);
    EXPECT_EQ(f().gameover.caption(), u"次はNormalを目指せ！");
    EXPECT_EQ(st().reberu, u"HeLL");  // left from the earlier clear
    EXPECT_EQ(f().kekkaT.caption(), u"4");
    EXPECT_TRUE(f().kekkaT.visible());
    EXPECT_FALSE(f().kekka2.visible());
    EXPECT_FALSE(f().kekkaP.visible());
    EXPECT_FALSE(f().hozon.visible());
}

TEST_F(ResultsTest, UserWordListEarnsNoPassword) {
    services.files.files[u"tsuser.txt"] = "あ\r\n";
    f().menuBar.user.click();
    // seiki is kFalse once the player's own word list is loaded, which withholds the password and
    // the button.
    ASSERT_EQ(st().seiki, kFalse);
    clearAfter(kExtreme, 1000);
    EXPECT_EQ(f().gameover.caption(), u"Extremeレベルクリアー！");
    EXPECT_EQ(f().kekkaT.caption(), u"1");
    EXPECT_FALSE(f().kekka2.visible());
    EXPECT_FALSE(f().kekkaP.visible());
    EXPECT_FALSE(f().hozon.visible());
    EXPECT_EQ(st().pasu, u"");
}

TEST_F(ResultsTest, GameOverAndClearInOneTickCountsAsCleared) {
    services.random.fallback = 0.0F;
    f().menuBar.normal.click();
    fillSlots();
    st().nokorikazu = 1;
    f().jiki.setText(u"ダミー");  // clears slot 1
    ASSERT_EQ(st().nokorikazu, 0);
    // Close enough to the line that the next tick makes it a game over, in the same tick that sees
    // the count at 0.
    slot(2).setTop(8040);
    ticks(1);
    EXPECT_EQ(services.beeper.beeps, 2);  // the warning, then the game over
    EXPECT_EQ(f().gameover.caption(), u"Normalレベルクリアー！");
    EXPECT_TRUE(f().kekka.visible());
    EXPECT_TRUE(f().hozon.visible());
    EXPECT_FALSE(f().jiki.visible());
    EXPECT_EQ(f().kekkaP.caption(), u"A");
}

// A burst that clears more words than are left before the tick looks: the
// count stops at 0, never shows below it, and the next tick clears the level.
TEST_F(ResultsTest, WordsTypedPastTheLastOneBeforeTheTickStillClearTheLevel) {
    services.random.fallback = 0.0F;
    f().menuBar.normal.click();
    fillSlots();
    slot(2).setCaption(u"いぬ");
    slot(3).setCaption(u"ねこ");
    st().nokorikazu = 1;
    f().jiki.setText(u"いぬ");
    // The count is already 0 here; the word still leaves its slot, but there is nothing left to
    // subtract.
    f().jiki.setText(u"ねこ");
    EXPECT_EQ(slot(3).caption(), u"");
    EXPECT_EQ(st().nokorikazu, 0);
    EXPECT_EQ(f().nokori2.caption(), u"0");
    ticks(1);
    EXPECT_EQ(f().gameover.caption(), u"Normalレベルクリアー！");
    EXPECT_TRUE(f().kekkaT.visible());
    EXPECT_FALSE(f().shori.enabled());
    EXPECT_EQ(f().nokori2.caption(), u"0");
}

TEST_F(ResultsTest, CommaLocaleGoesIntoThePassword) {
    services.locale.separator = u',';
    services.random.fallback = 0.0F;
    f().menuBar.night.click();
    scheduler.advanceBy(500);
    // Half a second has passed, so the next tick adds no second to the value put in here. 5624 is
    // the smallest whole number whose fourth power reaches 1E+15; with 16 digits it is written
    // with an exponent and a decimal separator.
    st().byou = 5624;
    st().nokorikazu = 0;
    ticks(1);
    // The locale's comma stays in motomoji and so changes the password.
    EXPECT_EQ(st().motomoji, u"1,00041742614938E+15");
    EXPECT_EQ(st().pasu, u"B=AAAEBHECGBEJDIV<BF");
    EXPECT_EQ(f().kekkaT.caption(), u"5624");
}

TEST_F(ResultsTest, BannerFreezesWhereTheLevelEnded) {
    services.random.fallback = 0.0F;
    f().menuBar.night.click();
    st().nokorikazu = 10;
    ticks(5);
    // From 13000 the banner moves 700 to the left each tick: five ticks give 9500.
    EXPECT_EQ(f().ouen.left(), 13000 - 5 * 700);
    st().nokorikazu = 0;
    ticks(1);
    EXPECT_TRUE(f().ouen.visible());
    // The tick that ends the level no longer moves it.
    EXPECT_EQ(f().ouen.left(), 13000 - 5 * 700);
    ticks(50);
    EXPECT_EQ(f().ouen.left(), 13000 - 5 * 700);
}

}  // namespace
}  // namespace velmo::play::test
