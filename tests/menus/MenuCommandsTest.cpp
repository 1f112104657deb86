#include "menus/MenuCommands.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestRuntime.h"

namespace velmo::menus {
namespace {

class MenuCommandsTest : public ::testing::Test {
  protected:
    test::TestRuntime services;
    VersionWindow box;
    int loads = 0;

    // Tells the player through the recording message box.
    TellPlayer tell() {
        return [this](const Text& message) { services.messageBox.showError(message); };
    }

    void SetUp() override {
        // Count the box's own load handler without replacing what it does.
        auto own = box.onLoad;
        box.onLoad = [this, own] {
            ++loads;
            own();
        };
    }
};

TEST_F(MenuCommandsTest, AboutTwiceShowsOneBoxLoadedOnce) {
    showAbout(services.windows, box);
    showAbout(services.windows, box);

    ASSERT_EQ(services.windows.shown.size(), 2U);
    EXPECT_EQ(services.windows.shown[0], &box);
    EXPECT_EQ(services.windows.shown[1], &box);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(box.loaded());
    EXPECT_EQ(box.verLabel.caption(), u"1. 04");
}

TEST_F(MenuCommandsTest, ClosingAndShowingAgainLoadsAfresh) {
    showAbout(services.windows, box);
    services.windows.close(box);
    EXPECT_FALSE(box.loaded());
    box.verLabel.setCaption(u"");

    showAbout(services.windows, box);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(box.verLabel.caption(), u"1. 04");
}

TEST_F(MenuCommandsTest, ReadHelpOpensTheManualBesideTheExecutable) {
    services.paths.current = u"/home/player/somewhere else";
    services.paths.executable = u"/opt/velmo/bin";

    readHelp(services.shell, services.paths, tell());

    ASSERT_EQ(services.shell.opened.size(), 1U);
    EXPECT_EQ(services.shell.opened[0].folder, u"/opt/velmo/bin");
    EXPECT_EQ(services.shell.opened[0].fileName, u"readme.txt");
    EXPECT_TRUE(services.messageBox.messages.empty());
}

// With no program to show a text file the player is told where the manual
// is: at once when nothing could be started, or when the desktop's opener
// reports afterwards that it found no program.
TEST_F(MenuCommandsTest, WithNoViewerTheMessageSaysWhereTheManualIs) {
    const Text message =
        u"説明書を表示できるプログラムが見つかりませんでした。"
        u"説明書はここにあります:\n/opt/velmo/bin/readme.txt";
    for (const bool startedAtAll : {false, true}) {
        SCOPED_TRACE(startedAtAll);
        services.messageBox.messages.clear();
        services.paths.executable = u"/opt/velmo/bin";
        services.shell.result = startedAtAll;

        readHelp(services.shell, services.paths, tell());
        EXPECT_EQ(services.messageBox.messages.size(), startedAtAll ? 0U : 1U);
        if (startedAtAll) {
            services.shell.failLater();
        }
        EXPECT_EQ(services.messageBox.messages, std::vector<Text>{message});
    }
}

TEST_F(MenuCommandsTest, EndGameEndsTheProcessAndNothingElse) {
    showAbout(services.windows, box);

    endGame(services.process);

    EXPECT_EQ(services.process.ends, 1);
    EXPECT_TRUE(box.loaded()) << "no window gets its closing events";
    EXPECT_TRUE(services.mci.commands.empty());
    EXPECT_EQ(services.settings.writes, 0);
    EXPECT_TRUE(services.shell.opened.empty());
}

}  // namespace
}  // namespace velmo::menus
