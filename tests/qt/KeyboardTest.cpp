/*
 * Sends keys and input method events to a shown window and checks who gets them: the game's key
 * preview, the line edit or the menus. The fixture holds a model window, the Qt view built from it
 * and the line edit that shows the model's box. Tests act on the Qt side and then read what
 * reached the model: keys for previewed keys, textAtKeys for the box's text at each of them, and
 * log for menu and change entries. Two tests stand apart from the fixture: one shows how a plain
 * menu bar behaves, the other checks the key code table without a window.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ViewFixture.h"
#include "qt/KeyCodes.h"
#include "qt/NoAltMenuStyle.h"

namespace velmo::test {
namespace {

struct Keyboard : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shown.activated);
        // The focus is set through the model and checked on the Qt widget, because the tests below
        // type into whatever has the focus.
        model.box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    // A key as the window system delivers it: to the window, then its widgets.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(shown.view.windowHandle(), key, modifiers);
    }

    // The order of these members matters: the view is built from the model's window, and the line
    // edit is looked up in the view.
    SmallWindow model;
    ShownView shown{model.window};
    QLineEdit* edit = shown.widget<QLineEdit>(*model.box);
};

TEST_F(Keyboard, EachPressIsPreviewedOnceBeforeTheLineEditGetsIt) {
    press(Qt::Key_A);
    press(Qt::Key_B, Qt::ShiftModifier);
    press(Qt::Key_F1);  // left alone by the line edit: offered to its parents too
    using Keys = std::vector<std::pair<std::int16_t, std::int16_t>>;
    // QTest presses Shift itself before B, hence {16, 1} ahead of {66, 1}. F1 must appear once,
    // although the event travels on from the line edit to its parents.
    EXPECT_EQ(model.keys, (Keys{{65, 0}, {16, 1}, {66, 1}, {112, 0}}));
    // The preview runs before the insertion: the box is still empty at A, holds "a" at both Shift
    // and B, and "ab" only at F1.
    EXPECT_EQ(model.textAtKeys, (std::vector<Text>{u"", u"a", u"a", u"ab"}));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST_F(Keyboard, AModifierPressedAloneReportsItsOwnBit) {
    press(Qt::Key_Alt);
    press(Qt::Key_Shift);
    press(Qt::Key_Control);
    using Keys = std::vector<std::pair<std::int16_t, std::int16_t>>;
    // The events carry no modifier, so each bit has to come from the key itself: Alt gives 4,
    // Shift 1 and Control 2.
    EXPECT_EQ(model.keys, (Keys{{18, 4}, {16, 1}, {17, 2}}));
}

TEST_F(Keyboard, AltAloneLeavesTheFocusInTheLineEdit) {
    press(Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Typing a letter afterwards shows that the line edit still receives keys, not just that it
    // holds the focus.
    press(Qt::Key_X);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
}

// The menus without the mouse: F10 opens the first, Alt with a menu's letter
// that menu; the arrow keys and Enter choose, Esc gives the keyboard back to
// the input box. Neither key reaches the game's key preview or the box.
TEST_F(Keyboard, F10AndAltLettersOpenTheMenusForTheArrowKeysAndEnter) {
    const auto pressIn = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(key, modifiers);
    };
    SmallWindow& lettered = model;
    QLineEdit* box = edit;
    ShownView& view = shown;
    // Null when no popup is open, which the waits below use to tell opening from closing.
    const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const auto menuOf = [&](form::MenuItem& item) { return view.view.actionFor(item)->menu(); };

    struct Case {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        form::MenuItem* opens;
    };
    const Case cases[] = {
        {"F10", Qt::Key_F10, Qt::NoModifier, &lettered.menu},
        {"Alt+M", Qt::Key_M, Qt::AltModifier, &lettered.menu},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, &lettered.help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        pressIn(c.key, c.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup() != nullptr; }, 2000));
        EXPECT_EQ(popup(), menuOf(*c.opens));
        // Its first item is chosen, for Enter to run.
        EXPECT_EQ(popup()->activeAction(), view.view.actionFor(*c.opens->children().front()));
        // Sent to the popup itself, as an open popup takes the keyboard. The focus must be back in
        // the box before the next case starts.
        QTest::keyClick(popup(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup() == nullptr; }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    // Only Alt itself was previewed (the chord needs it), never F10 or a letter.
    using Keys = std::vector<std::pair<std::int16_t, std::int16_t>>;
    // F10 adds nothing, while Alt+M and Alt+H add one {18, 4} each. This is checked before the
    // chords further down add more.
    EXPECT_EQ(lettered.keys, (Keys{{18, 4}, {18, 4}}));
    EXPECT_EQ(box->text(), QString());

    // ヘルプ: Enter runs its first item.
    pressIn(Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() != nullptr; }, 2000));
    QTest::keyClick(popup(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() == nullptr; }, 2000));
    // A single entry also shows that opening the menus and leaving them with Esc ran no item.
    EXPECT_EQ(lettered.log, std::vector<std::string>{"menu:about"});

    // F10, Left round to the last menu, Enter. (Right would open the chosen
    // submenu 新規ゲーム.)
    pressIn(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() != nullptr; }, 2000));
    QTest::keyClick(popup(), Qt::Key_Left);
    // Waits for the help menu in particular, since a popup is already open before Left is pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() == menuOf(lettered.help); }, 2000));
    QTest::keyClick(popup(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() == nullptr; }, 2000));
    EXPECT_EQ(lettered.log, (std::vector<std::string>{"menu:about", "menu:about"}));

    // Other Alt letters and F10 with a modifier open nothing.
    pressIn(Qt::Key_Q, Qt::AltModifier);
    pressIn(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(popup(), nullptr);
}

// Shows that the check above can fail: a menu bar in the plain style takes
// the focus on Alt alone.
TEST(KeyboardStyle, APlainMenuBarTakesTheFocusOnAltAlone) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("メニュー"))->addAction(QStringLiteral("練習"));
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // keyClick sends both press and release, and it is the release of Alt alone that makes a menu
    // bar take the focus.
    QTest::keyClick(window.windowHandle(), Qt::Key_Alt);
    EXPECT_NE(QApplication::focusWidget(), edit);

    qt::NoAltMenuStyle style;
    // The menu bar asks its style for this hint; 0 turns the Alt navigation off.
    EXPECT_EQ(style.styleHint(QStyle::SH_MenuBar_AltKeyNavigation), 0);
}

TEST_F(Keyboard, MenuShortcutsWinOverTheLineEditsEditingKeys) {
    struct Case {
        Qt::Key key;
        const char* item;
    };
    const Case cases[] = {{Qt::Key_R, "practice"}, {Qt::Key_N, "normal"}, {Qt::Key_M, "night"},
                          {Qt::Key_H, "hell"},     {Qt::Key_U, "user"},   {Qt::Key_X, "endg"}};
    for (const Case& c : cases) {
        edit->setText(QStringLiteral("うさぎ"));
        // With everything selected, a Ctrl+X that reached the line edit would cut the text and
        // replace the clipboard, so both are compared afterwards.
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Cleared after the text is set, so that nothing from the setup or the previous case is
        // left beside the one expected menu entry.
        model.log.clear();
        press(c.key, Qt::ControlModifier);
        EXPECT_EQ(model.log, (std::vector<std::string>{std::string("menu:") + c.item})) << c.item;
        EXPECT_EQ(edit->text(), QStringLiteral("うさぎ")) << c.item;
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << c.item;
    }
}

TEST_F(Keyboard, ADisabledMenuShortcutDoesNotEditEither) {
    model.user.setEnabled(false);
    edit->setText(QStringLiteral("かめ"));
    press(Qt::Key_U, Qt::ControlModifier);
    // Only the last entry is looked at, because setting the text may have logged a change of its
    // own.
    EXPECT_TRUE(model.log.empty() || model.log.back() != "menu:user");
    EXPECT_EQ(edit->text(), QStringLiteral("かめ"));
    // The key is still previewed with its Ctrl bit, although the menu item is disabled. It is the
    // last entry, as Control's own press comes before it.
    EXPECT_EQ(model.keys.back(), (std::pair<std::int16_t, std::int16_t>{85, 2}));
}

TEST_F(Keyboard, OtherCtrlKeysStillEdit) {
    edit->setText(QStringLiteral("かめ"));
    edit->selectAll();
    // No menu item takes Ctrl+C here, so the line edit copies its selection.
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("かめ"));
}

TEST_F(Keyboard, ACommittedInputMethodStringChangesTheText) {
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("うさぎ"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(model.box->text(), u"うさぎ");
    // One commit of three characters makes one change entry, not one for each character.
    EXPECT_EQ(model.log, (std::vector<std::string>{"change:うさぎ"}));
}

TEST_F(Keyboard, APreeditAloneChangesNothing) {
    // Puts the cursor behind the two preedit characters; a length other than 0 keeps it visible.
    QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, 2, 1, QVariant()}};
    QInputMethodEvent preedit(QStringLiteral("うさ"), attributes);
    QApplication::sendEvent(edit, &preedit);
    // Preedit text is only displayed in the line edit and is not part of its text until it is
    // committed.
    EXPECT_EQ(model.box->text(), u"");
    EXPECT_TRUE(model.log.empty());
}

TEST(KeyCodes, QtKeysMapToTheGamesCodes) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int16_t code;
        std::int16_t shift;
    };
    // The last column adds up 1 for Shift, 2 for Control and 4 for Alt, so all three give 7; the
    // keypad modifier adds nothing. The code follows the key rather than the character: an
    // exclamation mark gives 49, next to 48 for the digit 0. Keypad digits have codes of their
    // own, such as 101 for 5, while both Enter keys share 13. An unknown key gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65, 0},
        {Qt::Key_Z, Qt::ShiftModifier, 90, 1},
        {Qt::Key_0, Qt::NoModifier, 48, 0},
        {Qt::Key_9, Qt::ControlModifier, 57, 2},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Qt::Key_F3, Qt::AltModifier, 114, 4},
        {Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 123, 7},
        {Qt::Key_Shift, Qt::NoModifier, 16, 1},
        {Qt::Key_Control, Qt::NoModifier, 17, 2},
        {Qt::Key_Alt, Qt::NoModifier, 18, 4},
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_Space, Qt::NoModifier, 32, 0},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 0},
        {Qt::Key_Tab, Qt::NoModifier, 9, 0},
        {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Right, Qt::NoModifier, 39, 0},
        {Qt::Key_Down, Qt::NoModifier, 40, 0},
        {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49, 1},
        {Qt::Key_Minus, Qt::NoModifier, 189, 0},
        {Qt::Key_Zenkaku_Hankaku, Qt::NoModifier, 243, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(qt::keyCode(event), c.code) << std::hex << c.key;
        EXPECT_EQ(qt::shiftBits(event), c.shift) << std::hex << c.key;
    }
}

}  // namespace
}  // namespace velmo::test
