// The Win32 form view on a small window model, under Wine on a private X
// server: every model write reaches its child window, the controls' events
// reach the models, the menu keys are decided before key preview and the
// focused control, and the menu's shortcuts win over the input box's own
// keys.

#include "win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <imm.h>

#include <string>
#include <vector>

#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/MenuItem.h"
#include "form/TextBox.h"
#include "form/Window.h"
#include "win32/ImageLibrary.h"
#include "win32/MessageLoop.h"
#include "win32/WideText.h"
#include "win32/Win32FormView.h"

namespace velmo::win32 {
namespace {

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT clientRectOf(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class FormViewTest : public ::testing::Test {
  protected:
    FormViewTest() {
        menu.add(endg);
        window.addMenu(menu);
        menu.setAccessLetter('M');
        endg.onClick = [this] { log.push_back("endg"); };
        window.onKeyDown = [this](std::int16_t key, std::int16_t shift) {
            log.push_back("key " + std::to_string(key) + " " + std::to_string(shift));
        };
        window.onUnload = [this] { log.push_back("unload"); };
        jiki.onChange = [this] {
            log.push_back("change " + toUtf8(jiki.text()));
            if (jiki.text() == u"いぬ") {
                jiki.setText(u"");  // the game empties the box inside Change
            }
        };
        teki.onClick = [this] { log.push_back("click teki"); };
        view = std::make_unique<Win32FormView>(window, images, loop);
        view->onClosed = [this] { log.push_back("closed"); };
        window.load();
        view->show();
        loop.runPending();
    }

    HWND child(const form::Element& element) const { return view->childFor(element); }

    // Presses a key on the focused window as the keyboard would, with the
    // given modifiers held, and lets the loop handle it.
    void press(WPARAM key, const std::vector<int>& held) {
        BYTE state[256] = {};
        for (const int modifier : held) {
            state[modifier] = 0x80;
        }
        SetKeyboardState(state);
        const HWND target = GetFocus() != nullptr ? GetFocus() : view->hwnd();
        const UINT message = state[VK_MENU] != 0 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        PostMessageW(target, message, key, 1);
        PostMessageW(target, message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, key,
                     static_cast<LPARAM>(0xC0000001));
        loop.runPending();
        BYTE released[256] = {};
        SetKeyboardState(released);
    }

    ImageLibrary images{GetModuleHandleW(nullptr)};
    MessageLoop loop;
    form::Window window{"Form1", u"Velmo", 10980, 9300, form::kBlack};
    form::Label teki{window,
                     "teki",
                     1500,
                     300,
                     2000,
                     720,
                     form::Look{.foreColour = form::kWhite, .pointSize = 36, .autoSize = true},
                     u"あいう"};
    form::TextBox jiki{
        window,
        "jiki",
        0,
        8040,
        11055,
        1335,
        form::Look{.foreColour = form::kWhite, .backColour = form::kBlack, .pointSize = 36}};
    form::CommandButton hozon{window, "hozon", 3720, 8160, 3975, 975, form::Look{}, u"保存する"};
    form::MenuItem menu{"menu", u"メニュー"};
    form::MenuItem endg{"endg", u"終了", 'X'};
    std::unique_ptr<Win32FormView> view;
    std::vector<std::string> log;
};

TEST_F(FormViewTest, EachElementIsAChildWindowThatFollowsItsModel) {
    RECT client{};
    GetClientRect(view->hwnd(), &client);
    EXPECT_EQ(client.right, 732);
    EXPECT_EQ(client.bottom, 620);
    EXPECT_EQ(textOf(child(teki)), L"あいう");
    EXPECT_EQ(clientRectOf(child(teki)).left, 100);
    EXPECT_EQ(clientRectOf(child(teki)).top, 20);
    EXPECT_EQ(textOf(child(hozon)), L"保存する");

    // Writes of the model, each with what its window must show afterwards.
    teki.setCaption(u"ねこ");
    EXPECT_EQ(textOf(child(teki)), L"ねこ");
    teki.setTop(315);  // whole twips are kept; the window takes the nearest pixel
    EXPECT_EQ(clientRectOf(child(teki)).top, 21);
    EXPECT_EQ(teki.top(), 315);
    teki.setVisible(false);
    EXPECT_EQ(IsWindowVisible(child(teki)), FALSE);
    jiki.setText(u"かな");
    EXPECT_EQ(textOf(child(jiki)), L"かな");
    jiki.setEnabled(false);
    EXPECT_EQ(IsWindowEnabled(child(jiki)), FALSE);
    hozon.setCaption(u"保存完了！");
    EXPECT_EQ(textOf(child(hozon)), L"保存完了！");

    // The window's outer position, in screen twips, both ways.
    window.setLeft(3000);
    window.setTop(1500);
    RECT outer{};
    GetWindowRect(view->hwnd(), &outer);
    EXPECT_EQ(outer.left, 200);
    EXPECT_EQ(outer.top, 100);
    SetWindowPos(view->hwnd(), nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(window.left(), 600);
    EXPECT_EQ(window.top(), 900);
}

TEST_F(FormViewTest, EditsOfTheInputBoxRaiseChangeOnceEach) {
    SetWindowTextW(child(jiki), L"ねこ");  // what committed input does to the control
    EXPECT_EQ(jiki.text(), u"ねこ");
    SetWindowTextW(child(jiki), L"いぬ");  // the handler empties the box at once
    EXPECT_EQ(jiki.text(), u"");
    EXPECT_EQ(textOf(child(jiki)), L"");
    EXPECT_EQ(log, (std::vector<std::string>{"change ねこ", "change いぬ", "change "}));

    // A disabled box (after a game over) refuses what reaches its control.
    jiki.setText(u"うし");
    jiki.setEnabled(false);
    log.clear();
    SetWindowTextW(child(jiki), L"うま");
    EXPECT_EQ(jiki.text(), u"うし");
    EXPECT_EQ(textOf(child(jiki)), L"うし");
    EXPECT_TRUE(log.empty());
}

TEST_F(FormViewTest, TheMenuKeysWinOverTheInputBoxAndTheRestReachKeyPreview) {
    SetFocus(child(jiki));
    SetWindowTextW(child(jiki), L"abc");
    SendMessageW(child(jiki), EM_SETSEL, 0, -1);
    log.clear();

    press('X', {VK_CONTROL});  // Ctrl+X: the end command, not cutting the text
    EXPECT_EQ(log, (std::vector<std::string>{"endg"}));
    EXPECT_EQ(textOf(child(jiki)), L"abc");

    endg.setEnabled(false);  // a disabled item's shortcut still is no editing key
    log.clear();
    press('X', {VK_CONTROL});
    EXPECT_EQ(log, (std::vector<std::string>{"key 88 2"}));
    EXPECT_EQ(textOf(child(jiki)), L"abc");

    // With its menu disabled F10 opens nothing and raises nothing; F10 with
    // a modifier is a plain key.
    menu.setEnabled(false);
    const struct {
        WPARAM key;
        std::vector<int> held;
        std::vector<std::string> log;
    } cases[] = {
        {VK_F1, {}, {"key 112 0"}},
        {VK_SHIFT, {VK_SHIFT}, {"key 16 1"}},
        {VK_CONTROL, {VK_CONTROL, VK_SHIFT}, {"key 17 3"}},
        {VK_MENU, {VK_MENU}, {"key 18 4"}},
        {VK_F10, {}, {}},
        {VK_F10, {VK_MENU}, {"key 121 4"}},
        {VK_F10, {VK_SHIFT}, {"key 121 1"}},
        {'M', {VK_MENU}, {}},  // the menu's access letter
        {'N', {VK_CONTROL, VK_SHIFT}, {"key 78 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        log.clear();
        press(c.key, c.held);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(FormViewTest, ACaptionKeptInsideMovesLeftThenShrinksToTheClientWidth) {
    form::Window wide{"Form2", u"Wide", 10980, 9300, form::kBlack};
    form::Label ouen{
        wide,
        "ouen",
        10000,
        300,
        2000,
        720,
        form::Look{
            .foreColour = form::kWhite, .pointSize = 48, .autoSize = true, .keepInside = true},
        u"ねこ"};
    Win32FormView wideView(wide, images, loop);
    wide.load();
    wideView.show();
    loop.runPending();
    const RECT small = clientRectOf(wideView.childFor(ouen));
    EXPECT_EQ(small.right, 732);  // moved left just enough
    EXPECT_LT(small.left, 666);

    ouen.setCaption(u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ");  // wider than the window at 48 pt
    const RECT shrunk = clientRectOf(wideView.childFor(ouen));
    EXPECT_GE(shrunk.left, 0);
    EXPECT_EQ(shrunk.right, 732);
    // The largest size that fits, not much smaller.
    EXPECT_GT(shrunk.right - shrunk.left, 732 * 9 / 10);
    EXPECT_LT(shrunk.bottom - shrunk.top, small.bottom - small.top);
}

TEST_F(FormViewTest, TheWindowsKeepTheirSizeWhoeverAsksForAnother) {
    form::Window box{
        "version", u"Box",       4245,
        1980,      form::kBlack, form::WindowStyle{.minimizeBox = false, .centredOnScreen = true}};
    Win32FormView boxView(box, images, loop);
    box.load();
    boxView.show();
    loop.runPending();
    for (const HWND hwnd : {view->hwnd(), boxView.hwnd()}) {
        RECT before{};
        GetClientRect(hwnd, &before);
        // A window manager's resize reaches the program as this call.
        SetWindowPos(hwnd, nullptr, 0, 0, 900, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT after{};
        GetClientRect(hwnd, &after);
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
    }
    // The box has no minimise button; the main window has one.
    EXPECT_EQ(GetWindowLongPtrW(boxView.hwnd(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_NE(GetWindowLongPtrW(view->hwnd(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(GetWindowLongPtrW(view->hwnd(), GWL_STYLE) & WS_THICKFRAME, 0);
}

TEST_F(FormViewTest, ClicksReachTheirModels) {
    SendMessageW(child(teki), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"click teki"}));
    bool clicked = false;
    hozon.onClick = [&clicked] { clicked = true; };
    SendMessageW(view->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child(hozon)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(child(hozon)));
    EXPECT_TRUE(clicked);
}

TEST_F(FormViewTest, TheInputBoxSwitchesTheInputMethodOnInHiragana) {
    HIMC context = ImmGetContext(child(jiki));
    ASSERT_NE(context, nullptr);
    ImmSetOpenStatus(context, FALSE);
    ImmSetConversionStatus(context, IME_CMODE_ALPHANUMERIC, IME_SMODE_NONE);
    ImmReleaseContext(child(jiki), context);

    jiki.setFocus();
    loop.runPending();
    context = ImmGetContext(child(jiki));
    DWORD conversion = 0;
    DWORD sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    EXPECT_NE(ImmGetOpenStatus(context), FALSE);
    EXPECT_EQ(conversion & (IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE),
              static_cast<DWORD>(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE));
    ImmReleaseContext(child(jiki), context);
}

TEST_F(FormViewTest, ClosingUnloadsTheModelThenReportsTheWindowGone) {
    PostMessageW(view->hwnd(), WM_CLOSE, 0, 0);
    loop.runPending();
    EXPECT_FALSE(view->alive());
    EXPECT_EQ(log, (std::vector<std::string>{"unload", "closed"}));
    EXPECT_FALSE(window.loaded());
}

}  // namespace
}  // namespace velmo::win32
