/*
 * Puts a menu bar on a window and checks that the window then carries the expected menu tree, and
 * that the bar's public members are the very items of that tree. The expected tree is one table of
 * rows, each parent directly before its children. One test turns the window's menus into rows of
 * the same form and compares them in order. The other looks up each member's name at the same
 * position in the table, so the table, the member list and the menus have to keep one common
 * order.
 */
#include "menus/MenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/Colour.h"
#include "form/Window.h"
#include "text/Text.h"

namespace velmo::menus {
namespace {

struct Row {
    int depth;  // 0 for a top-level menu
    std::string name;
    Text caption;
    char shortcut;  // 0: none
    bool separator;
};

// The tree as the window sees it, walked depth first in display order.
void flatten(const form::MenuItem& item, int depth, std::vector<Row>& rows) {
    // The item's own row goes in before its children's, so a submenu's rows follow their parent:
    // "hell" comes out as row 5 at depth 2.
    rows.push_back({depth, item.name(), item.caption(), item.shortcutLetter(), item.isSeparator()});
    for (const form::MenuItem* child : item.children()) {
        flatten(*child, depth + 1, rows);
    }
}

const Row kTree[] = {
    {0, "menu", u"メニュー", 0, false},
    {1, "startg", u"新規ゲーム", 0, false},
    {2, "practice", u"練習", 'R', false},
    {2, "normal", u"Normal", 'N', false},
    {2, "night", u"NightMare", 'M', false},
    {2, "hell", u"Hell", 'H', false},
    {1, "user", u"ユーザー単語の読み込み", 'U', false},
    {1, "kubun", u"-", 0, true},
    {1, "endg", u"終了", 'X', false},
    {0, "help", u"ヘルプ", 0, false},
    {1, "readhelp", u"説明書を読む", 0, false},
    {1, "kubun2", u"-", 0, true},
    {1, "jouhou", u"情報", 0, false},
};

TEST(MenuBarTest, WindowCarriesTheWholeTreeInDisplayOrder) {
    MenuBar bar;
    form::Window window("Form1", u"Velmo", 10980, 9300,
                        form::Colour::system(form::SystemColour::WindowText));
    bar.addTo(window);

    std::vector<Row> rows;
    for (const form::MenuItem* top : window.menus()) {
        flatten(*top, 0, rows);
    }
    // Has to stop the test on a mismatch, since the loop below indexes the table with the window's
    // row count.
    ASSERT_EQ(rows.size(), std::size(kTree));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " " + kTree[i].name);
        EXPECT_EQ(rows[i].depth, kTree[i].depth);
        EXPECT_EQ(rows[i].name, kTree[i].name);
        EXPECT_EQ(rows[i].caption, kTree[i].caption);
        EXPECT_EQ(rows[i].shortcut, kTree[i].shortcut);
        EXPECT_EQ(rows[i].separator, kTree[i].separator);
    }
}

TEST(MenuBarTest, MembersAreTheItemsOfTheTreeAndAllStartEnabled) {
    MenuBar bar;
    const form::MenuItem* members[] = {
        &bar.menu,  &bar.startg, &bar.practice, &bar.normal,   &bar.night,  &bar.hell,  &bar.user,
        &bar.kubun, &bar.endg,   &bar.help,     &bar.readhelp, &bar.kubun2, &bar.jouhou};
    for (std::size_t i = 0; i < std::size(members); ++i) {
        SCOPED_TRACE(kTree[i].name);
        EXPECT_EQ(members[i]->name(), kTree[i].name);
        EXPECT_TRUE(members[i]->enabled());
    }
    // The commands wired to the members are the ones the tree reaches.
    ASSERT_EQ(bar.startg.children().size(), 4U);
    // Compares addresses: an equal copy in the tree would leave handlers set on the member without
    // effect.
    EXPECT_EQ(bar.startg.children()[3], &bar.hell);
    ASSERT_EQ(bar.help.children().size(), 3U);
    EXPECT_EQ(bar.help.children()[2], &bar.jouhou);
}

}  // namespace
}  // namespace velmo::menus
