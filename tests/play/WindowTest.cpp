#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "form/CommandButton.h"
#include "form/Label.h"

namespace velmo::play::test {
namespace {

constexpr form::Colour kWhiteRgb = form::Colour::rgb(255, 255, 255);
constexpr form::Colour kOrange = form::Colour::rgb(255, 128, 0);
constexpr form::Colour kRed = form::Colour::rgb(255, 0, 0);
constexpr form::Colour kYellow = form::Colour::rgb(255, 255, 0);
constexpr form::Colour kMagenta = form::Colour::rgb(255, 0, 255);
constexpr form::Colour kDefaultText = form::Colour::system(form::SystemColour::WindowText);
constexpr form::Colour kMenuText = form::Colour::system(form::SystemColour::MenuText);
const Text kPGothic = u"ＭＳ Ｐゴシック";

struct ElementRow {
    std::string name;
    form::ElementKind kind;
    float left, top, width, height;
    form::Colour fore;
    std::optional<form::Colour> back;
    Text font;
    float points;
    bool bold, italic, centred, autoSize;
    std::string pointer, image;
    bool visible, enabled;
    Text caption;
};

// The design table of the main window, in declaration order.
const std::vector<ElementRow>& designTable() {
    using K = form::ElementKind;
    // clang-format off
    static const std::vector<ElementRow> kRows = {
        {"teki", K::Label, 240, 240, 2805, 720, kWhiteRgb, {}, kPGothic, 36, true, false, true, true, "", "", false, true, u""},
        {"teki2", K::Label, 4620, 120, 2355, 720, kWhiteRgb, {}, kPGothic, 36, false, false, true, true, "", "", true, true, u""},
        {"teki3", K::Label, 1140, 120, 255, 720, kWhiteRgb, {}, kPGothic, 36, false, false, true, true, "", "", true, true, u""},
        {"teki4", K::Label, 1365, 120, 285, 720, kOrange, {}, kPGothic, 36, true, false, true, true, "", "", true, true, u""},
        {"teki5", K::Label, 1425, 120, 285, 720, kOrange, {}, kPGothic, 36, true, false, true, true, "", "", true, true, u""},
        {"teki6", K::Label, 1305, 0, 285, 720, kRed, {}, kPGothic, 36, true, false, true, true, "", "", true, true, u""},
        {"teki7", K::Label, 1185, 0, 285, 720, kRed, {}, kPGothic, 36, true, false, true, true, "", "", true, true, u""},
        {"teki8", K::Label, 1065, 120, 285, 720, kYellow, {}, kPGothic, 36, true, false, true, true, "", "", true, true, u""},
        {"teki9", K::Label, 1005, 120, 285, 720, kYellow, {}, kPGothic, 36, true, false, true, true, "", "", true, true, u""},
        {"jiki", K::TextBox, 0, 8040, 11055, 1335, kWhiteRgb, kMenuText, kPGothic, 36, false, false, false, false, "", "", false, false, u""},
        {"nokori", K::Label, 8880, 0, 735, 375, form::Colour::rgb(0, 192, 0), {}, kPGothic, 14.25F, false, false, false, false, "", "", false, true, u"残り ："},
        {"nokori2", K::Label, 9720, 360, 1335, 975, form::Colour::rgb(0, 255, 255), {}, kPGothic, 27.75F, false, false, false, false, "", "", true, true, u""},
        {"gameover", K::Label, 2280, 1800, 6630, 960, kRed, {}, kPGothic, 48, true, true, true, true, "", "", false, true, u"ゲームオーバー"},
        {"ouen", K::Label, 2160, 3000, 6375, 1095, form::Colour::rgb(255, 128, 255), {}, kPGothic, 48, true, true, true, false, "", "", false, true, u"ラスト１０！"},
        {"kekka", K::Label, 4920, 4080, 2055, 615, form::Colour::rgb(128, 128, 255), {}, kPGothic, 24, false, true, false, false, "", "", false, true, u"タイムは"},
        {"kekkaT", K::Label, 5160, 4800, 330, 960, kWhiteRgb, {}, kPGothic, 48, true, false, false, true, "", "", false, true, u""},
        {"kekka2", K::Label, 3960, 6000, 3735, 735, kMagenta, {}, kPGothic, 30, false, true, false, false, "", "", false, true, u"パスワードは"},
        {"kekkaP", K::Label, 5400, 6960, 255, 720, kWhiteRgb, {}, kPGothic, 36, false, false, true, true, "", "", false, true, u""},
        {"hozon", K::CommandButton, 3720, 8160, 3975, 975, kDefaultText, form::Colour::system(form::SystemColour::ButtonFace), u"ＭＳ ゴシック", 18, true, false, false, false, "pointer.png", "", false, true, u"保存する"},
        {"title", K::Label, 480, 1200, 10575, 2295, kMagenta, {}, u"HG創英角ﾎﾟｯﾌﾟ体", 95.25F, true, true, false, false, "", "", true, true, u"Ｖｅｌｍｏ"},
        {"norstart", K::Label, 3960, 4560, 3135, 1095, form::Colour::rgb(0, 255, 0), {}, kPGothic, 48, true, false, false, false, "pointer.png", "", true, true, u"Normal"},
        {"marestart", K::Label, 3960, 5640, 4215, 975, kOrange, {}, kPGothic, 48, true, false, false, false, "pointer.png", "", true, true, u"NightMare"},
        {"hellstart", K::Label, 3960, 6720, 3015, 975, kRed, {}, kPGothic, 48, true, false, false, false, "pointer.png", "", true, true, u"HeLL"},
        {"exstart", K::Label, 3960, 8040, 4215, 1095, kYellow, {}, kPGothic, 48, true, false, false, false, "pointer.png", "", false, true, u"Extreme"},
        {"bomb", K::PictureBox, 8640, 8400, 555, 735, kDefaultText, form::Colour::rgb(0, 0, 0), kPGothic, 9, false, false, false, false, "", "bomb.png", false, true, u""},
        {"time", K::PictureBox, 9240, 8160, 750, 750, kDefaultText, {}, kPGothic, 9, false, false, false, false, "", "time.png", false, true, u""},
        {"kigouka", K::PictureBox, 9960, 8400, 1020, 600, kDefaultText, kMenuText, kPGothic, 9, false, false, false, false, "", "kigouka.png", false, true, u""},
    };
    // clang-format on
    return kRows;
}

Text captionOf(const form::Element& element) {
    if (const auto* label = dynamic_cast<const form::Label*>(&element)) {
        return label->caption();
    }
    if (const auto* button = dynamic_cast<const form::CommandButton*>(&element)) {
        return button->caption();
    }
    if (const auto* box = dynamic_cast<const form::TextBox*>(&element)) {
        return box->text();
    }
    return {};
}

using WindowTest = PlayTest;

TEST_F(WindowTest, ElementsFollowTheDesignTableInOrder) {
    const auto& rows = designTable();
    const auto& elements = f().window().elements();
    ASSERT_EQ(elements.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ElementRow& row = rows[i];
        const form::Element& e = *elements[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(e.name(), row.name);
        EXPECT_EQ(e.kind(), row.kind);
        EXPECT_EQ(e.left(), row.left);
        EXPECT_EQ(e.top(), row.top);
        EXPECT_EQ(e.width(), row.width);
        EXPECT_EQ(e.height(), row.height);
        const form::Look& look = e.look();
        EXPECT_EQ(look.foreColour, row.fore);
        EXPECT_EQ(look.backColour, row.back);
        EXPECT_EQ(look.fontFamily, row.font);
        EXPECT_EQ(look.pointSize, row.points);
        EXPECT_EQ(look.bold, row.bold);
        EXPECT_EQ(look.italic, row.italic);
        EXPECT_FALSE(look.underline);
        EXPECT_EQ(look.alignment, row.centred ? form::Alignment::Centre : form::Alignment::Left);
        EXPECT_EQ(look.autoSize, row.autoSize);
        EXPECT_EQ(look.pointer, row.pointer);
        EXPECT_EQ(look.image, row.image);
        EXPECT_EQ(e.visible(), row.visible);
        EXPECT_EQ(e.enabled(), row.enabled);
        EXPECT_EQ(captionOf(e), row.caption);
    }
}

TEST_F(WindowTest, SlotArrayNamesTheNineSlotsInOrder) {
    const char* names[] = {"teki",  "teki2", "teki3", "teki4", "teki5",
                           "teki6", "teki7", "teki8", "teki9"};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(slot(n).name(), names[n - 1]);
        EXPECT_EQ(f().window().elements()[static_cast<std::size_t>(n - 1)], &slot(n));
    }
}

TEST_F(WindowTest, WindowPropertiesAndMenus) {
    form::Window& w = f().window();
    EXPECT_EQ(w.name(), "Form1");
    EXPECT_EQ(w.caption(), u"Velmo");
    EXPECT_EQ(w.clientWidth(), 10980);
    EXPECT_EQ(w.clientHeight(), 9300);
    EXPECT_EQ(w.backColour(), form::Colour::system(form::SystemColour::WindowText));
    EXPECT_EQ(w.icon, "velmo.png");
    EXPECT_TRUE(w.style().minimizeBox);
    EXPECT_FALSE(w.style().maximizeBox);
    ASSERT_EQ(w.menus().size(), 2U);
    EXPECT_EQ(w.menus()[0], &f().menuBar.menu);
    EXPECT_EQ(w.menus()[1], &f().menuBar.help);
    EXPECT_EQ(&f().versionWindow(), &f().version);
}

TEST_F(WindowTest, TimersAreAddedInOrderWithTheirPeriods) {
    EXPECT_EQ(f().shori.intervalMs(), 10);
    EXPECT_FALSE(f().shori.enabled());
    EXPECT_EQ(f().Timer1.intervalMs(), 1000);
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_EQ(f().Timer2.intervalMs(), 10);
    EXPECT_TRUE(f().Timer2.enabled());
    EXPECT_EQ(scheduler.nextDue(), 10);

    // All three due in the same millisecond fire in the order they were added.
    load();
    std::vector<std::string> order;
    for (form::Timer* t : {&f().shori, &f().Timer1, &f().Timer2}) {
        t->setEnabled(false);
        t->onTimer = [t, &order] { order.push_back(t->name()); };
    }
    f().Timer2.setEnabled(true);
    f().Timer1.setEnabled(true);
    f().shori.setEnabled(true);
    scheduler.advanceBy(1000);
    ASSERT_GE(order.size(), 3U);
    const std::vector<std::string> last(order.end() - 3, order.end());
    EXPECT_EQ(last, (std::vector<std::string>{"shori", "Timer1", "Timer2"}));
}

TEST_F(WindowTest, StateIsEmptyBeforeLoadAndSetByLoad) {
    EXPECT_EQ(st().tangokazu, 0);
    EXPECT_EQ(st().seiki, kFalse);
    EXPECT_TRUE(st().tango[1].empty());

    load();
    EXPECT_EQ(st().tangokazu, 315);
    EXPECT_EQ(st().tango[0], u"");
    EXPECT_EQ(st().tango[1], u"うさぎ");
    EXPECT_EQ(st().tango[2], u"こくまろ");
    EXPECT_EQ(st().tango[314], u"高層ビル");
    EXPECT_EQ(st().tango[315], u"");
    EXPECT_EQ(st().tango[1000], u"");
    ASSERT_EQ(st().tangohyou.size(), 314U);
    EXPECT_EQ(st().tangohyou[0], u"うさぎ");
    EXPECT_EQ(st().kigou[0], u"");
    EXPECT_EQ(st().kigou[1], u"！");
    EXPECT_EQ(st().kigou[6], u"｝");
    EXPECT_EQ(st().kigou[22], u"＊");
    EXPECT_EQ(st().seiki, kTrue);
    EXPECT_EQ(st().ongaku, kFalse);
    EXPECT_EQ(f().module1.kyoku, u"");
    EXPECT_EQ(st().ugoki, kFalse);
    EXPECT_EQ(st().nokorikazu, 0);
    EXPECT_EQ(st().byou, 0);
    EXPECT_EQ(st().altflag, kFalse);
    EXPECT_EQ(st().jikoku, DateTime{});
    EXPECT_EQ(f().norstart.left(), 13000);
    EXPECT_EQ(f().marestart.left(), 13000);
    EXPECT_EQ(f().hellstart.left(), 13000);
    EXPECT_TRUE(f().norstart.visible());
    // Nothing of the slots shows on the title screen.
    EXPECT_FALSE(slot(1).visible());
    for (int n = 2; n <= 9; ++n) {
        EXPECT_TRUE(slot(n).visible());
        EXPECT_EQ(slot(n).caption(), u"");
    }
    // Load draws nothing and sends no music command.
    EXPECT_TRUE(services.random.log.empty());
    EXPECT_TRUE(services.mci.commands.empty());
    EXPECT_TRUE(services.messageBox.messages.empty());
}

TEST_F(WindowTest, MusicFoundAtLoadSetsTheFlagAndPath) {
    services.files.listing = {u"a.txt", u"theme.mid", u"THEME.MID"};
    load();
    EXPECT_EQ(st().ongaku, kTrue);
    EXPECT_EQ(f().module1.kyoku, u"/home/player/velmo/theme.mid");
}

struct PositionCase {
    const char* label;
    std::optional<Text> left;
    std::optional<Text> top;
    std::vector<ScreenRect> screens;
    float expectLeft;
    float expectTop;
};

const ScreenRect kFullHd{0, 0, 1920 * 15, 1080 * 15};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.label;
}

class PositionTest : public PlayTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, LoadRestoresThePosition) {
    const PositionCase& c = GetParam();
    if (c.left) {
        services.settings.values[{u"Velmo", u"windowsposition", u"left"}] = *c.left;
    }
    if (c.top) {
        services.settings.values[{u"Velmo", u"windowsposition", u"top"}] = *c.top;
    }
    services.desktop.rects = c.screens;
    load();
    EXPECT_EQ(f().window().left(), c.expectLeft);
    EXPECT_EQ(f().window().top(), c.expectTop);
    EXPECT_EQ(services.settings.writes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PositionTest,
    ::testing::Values(
        PositionCase{"first run", {}, {}, {kFullHd}, 0, 0},
        PositionCase{"stored", u"1500", u"2250", {kFullHd}, 1500, 2250},
        PositionCase{"negative, partly off", u"-3000", u"-600", {kFullHd}, -3000, -600},
        PositionCase{"not a number", u"abc", u"12x", {kFullHd}, 0, 0},
        PositionCase{"one not a number", u"900", u"", {kFullHd}, 900, 0},
        PositionCase{"fraction kept", u"1234.5", u"10", {kFullHd}, 1234.5F, 10},
        PositionCase{"wholly right of the screen", u"28800", u"100", {kFullHd}, 0, 0},
        PositionCase{"wholly above the screen", u"100", u"-9600", {kFullHd}, 0, 0},
        PositionCase{"just inside the right edge", u"28799", u"100", {kFullHd}, 28799, 100},
        PositionCase{"wholly left, partly on a second screen",
                     u"-12000",
                     u"300",
                     {kFullHd, ScreenRect{-19200, 0, 19200, 16200}},
                     -12000,
                     300},
        PositionCase{"no screen information", u"90000", u"90000", {}, 90000, 90000}),
    [](const ::testing::TestParamInfo<PositionCase>& info) {
        std::string name;
        for (const char* p = info.param.label; *p != 0; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST_F(WindowTest, UnloadSavesThePositionThenStopsAndClosesMusic) {
    load();
    f().window().setLeft(-1500);
    f().window().setTop(2400);
    f().window().unload();
    EXPECT_EQ(services.settings.stored(u"windowsposition", u"left"), Text(u"-1500"));
    EXPECT_EQ(services.settings.stored(u"windowsposition", u"top"), Text(u"2400"));
    EXPECT_EQ(services.mci.commands, (std::vector<std::string>{"Stop Midi", "Close Midi"}));
    EXPECT_TRUE(services.messageBox.messages.empty());
}

TEST_F(WindowTest, SavedPositionIsRestoredByTheNextRun) {
    load();
    f().window().setLeft(-750);
    f().window().setTop(4500);
    f().window().unload();
    form::Scheduler second;
    Form1 next(runtime, second);
    next.window().load();
    EXPECT_EQ(next.window().left(), -750);
    EXPECT_EQ(next.window().top(), 4500);
}

TEST_F(WindowTest, EndCommandEndsAtOnceWithoutSaving) {
    load();
    f().window().setLeft(3000);
    f().menuBar.endg.click();
    EXPECT_EQ(services.process.ends, 1);
    EXPECT_EQ(services.settings.writes, 0);
    EXPECT_TRUE(services.mci.commands.empty());
}

TEST_F(WindowTest, HelpAndAboutItems) {
    load();
    f().menuBar.readhelp.click();
    ASSERT_EQ(services.shell.opened.size(), 1U);
    EXPECT_EQ(services.shell.opened[0].folder, u"/usr/lib/velmo");
    EXPECT_EQ(services.shell.opened[0].fileName, u"readme.txt");
    f().menuBar.jouhou.click();
    ASSERT_EQ(services.windows.shown.size(), 1U);
    EXPECT_EQ(services.windows.shown[0], &f().versionWindow());
    EXPECT_TRUE(f().versionWindow().loaded());
}

}  // namespace
}  // namespace velmo::play::test
