#include <vector>

#include "PlayFixture.h"
#include "play/Levels.h"

namespace velmo::play::test {
namespace {

const Text kNoViewer =
    u"説明書を表示できるプログラムが見つかりませんでした。"
    u"説明書はここにあります:\n/opt/velmo/readme.txt";
const Text kNoSoundfont =
    u"音楽を鳴らすサウンドフォントが見つかりません。音楽なしで遊べます。"
    u"鳴らすには fluid-soundfont-gm などのサウンドフォントを入れてください。";

class NoticeTest : public PlayTest {
  protected:
    void SetUp() override {
        services.paths.executable = u"/opt/velmo";
        services.files.listing = {u"theme.mid"};
        load();
        services.random.fallback = 0.5F;
    }
    std::vector<Text>& messages() { return services.messageBox.messages; }
};

// The manual that no program can show never stops a level: the player is
// told when the level ends (by game over or by its clear), and at once on
// the title screen. The falling words and the clock go on meanwhile.
TEST_F(NoticeTest, TheManualsFailureWaitsForTheLevelsEnd) {
    struct Case {
        const char* label;
        bool startedAtAll;  // the opener started and reports its failure later
        bool cleared;       // the level ends by its clear, not by game over
    };
    const Case cases[] = {
        {"nothing started, game over", false, false},
        {"the opener fails later, game over", true, false},
        {"nothing started, level clear", false, true},
        {"the opener fails later, level clear", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages().clear();
        services.shell.result = c.startedAtAll;
        f().startLevel(kNormal);
        ticks(100);

        f().menuBar.readhelp.click();
        if (c.startedAtAll) {
            ticks(50);
            services.shell.failLater();
        }
        const float top = slot(1).top();
        const std::int16_t seconds = st().byou;
        ticks(200);
        EXPECT_TRUE(messages().empty()) << "a box during the level";
        EXPECT_GT(slot(1).top(), top) << "the words go on falling";
        EXPECT_EQ(st().byou, seconds + 2) << "the clock goes on";

        if (c.cleared) {
            st().nokorikazu = 0;
        } else {
            slot(1).setTop(8040);
        }
        ticks(1);
        EXPECT_FALSE(f().shori.enabled());
        EXPECT_EQ(messages(), std::vector<Text>{kNoViewer});
        ticks(500);
        EXPECT_EQ(messages().size(), 1U) << "told once";
    }

    // On the title screen the player is told at once.
    messages().clear();
    services.shell.result = false;
    f().menuBar.readhelp.click();
    EXPECT_EQ(messages(), std::vector<Text>{kNoViewer});

    // Asked twice in one level, told once at its end.
    messages().clear();
    f().startLevel(kHell);
    f().menuBar.readhelp.click();
    f().menuBar.readhelp.click();
    slot(2).setTop(8040);
    ticks(1);
    EXPECT_EQ(messages(), std::vector<Text>{kNoViewer});
}

// A music device without a soundfont plays silently; the player hears of it
// once, at the first level start, and not again.
TEST_F(NoticeTest, SilentMusicIsToldOnceAtTheFirstLevelStart) {
    services.mci.soundfontMissing = true;
    f().startLevel(kPractice);
    EXPECT_EQ(messages(), std::vector<Text>{kNoSoundfont});
    f().startLevel(kNormal);
    ticks(300);
    slot(1).setTop(8040);
    ticks(1);
    f().startLevel(kHell);
    EXPECT_EQ(messages(), std::vector<Text>{kNoSoundfont});
}

TEST_F(NoticeTest, MusicThatSoundsOrNoMusicAtAllIsNotTold) {
    f().startLevel(kNormal);
    EXPECT_TRUE(messages().empty());

    // With no music file the device is never opened, and nothing is missed.
    TestRuntime quiet;
    quiet.mci.soundfontMissing = true;
    Runtime quietRuntime = quiet.runtime();
    form::Scheduler quietScheduler;
    Form1 game(quietRuntime, quietScheduler);
    game.window().load();
    game.startLevel(kNormal);
    EXPECT_TRUE(quiet.messageBox.messages.empty());
}

}  // namespace
}  // namespace velmo::play::test
