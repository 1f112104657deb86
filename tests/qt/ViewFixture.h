/*
 * Builds a small model window and the real Qt view of it for the view tests. SmallWindow holds the
 * model and wires its events to plain lists; ShownView puts a QtFormView over that window and
 * waits for it to become active. A test then acts on a widget found through its model element and
 * reads the outcome from the lists, or changes the model and looks at the widget.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/PictureBox.h"
#include "form/TextBox.h"
#include "form/Window.h"
#include "qt/QtFormView.h"

namespace velmo::test {

inline form::Look colouredLook(form::Colour fore, float pointSize, bool bold = false) {
    form::Look look;
    look.foreColour = fore;
    look.pointSize = pointSize;
    look.bold = bold;
    return look;
}

// A main window shaped like the game's: client 10980 x 9300 twips, a word
// label, a fixed label, the input box across the bottom, a button, a picture
// and the menu tree with the six Ctrl shortcuts. Every model event is logged.
struct SmallWindow {
    SmallWindow() {
        form::Look slotLook = colouredLook(form::kWhite, 36, true);
        slotLook.alignment = form::Alignment::Centre;
        slotLook.autoSize = true;
        word = std::make_unique<form::Label>(window, "word", 240, 240, 2805, 720, slotLook);
        fixed = std::make_unique<form::Label>(window, "fixed", 8880, 0, 735, 375,
                                              colouredLook(form::Colour::rgb(0, 192, 0), 14.25F),
                                              u"残り");
        form::Look boxLook = colouredLook(form::kWhite, 36);
        boxLook.backColour = form::Colour::system(form::SystemColour::MenuText);
        // The box overhangs the client area by 75 twips on two sides: 0 + 11055 against 10980
        // across, and 8040 + 1335 = 9375 against 9300 down. The button and the picture made below
        // lie wholly inside its rectangle, so stacking order matters here.
        box = std::make_unique<form::TextBox>(window, "box", 0, 8040, 11055, 1335, boxLook);
        form::Look buttonLook =
            colouredLook(form::Colour::system(form::SystemColour::WindowText), 18, true);
        buttonLook.fontFamily = u"ＭＳ ゴシック";
        buttonLook.pointer = "pointer.png";
        button = std::make_unique<form::CommandButton>(window, "button", 3720, 8160, 3975, 975,
                                                       buttonLook, u"保存する");
        form::Look pictureLook;
        // Images are named without a folder; ShownView gives the view the test asset folder.
        pictureLook.image = "bomb.png";
        pictureLook.backColour = form::kBlack;
        picture = std::make_unique<form::PictureBox>(window, "picture", 8640, 8400, 555, 735,
                                                     pictureLook);

        menu.add(start);
        for (form::MenuItem* item : {&practice, &normal, &night, &hell}) {
            start.add(*item);
        }
        menu.add(user);
        menu.add(separator);
        menu.add(endg);
        help.add(about);
        window.addMenu(menu);
        window.addMenu(help);
        // M and H are also the shortcut letters of the night and hell items, so the two uses of a
        // letter meet in this window.
        menu.setAccessLetter('M');
        help.setAccessLetter('H');

        for (form::MenuItem* item : {&practice, &normal, &night, &hell, &user, &endg, &about}) {
            // The item is captured by value, so each handler logs its own name, such as
            // "menu:night". The handlers also keep this pointer, so a SmallWindow must stay where
            // it was built.
            item->onClick = [this, item] { log.push_back("menu:" + item->name()); };
        }
        word->onClick = [this] { log.push_back("click:word"); };
        button->onClick = [this] { log.push_back("click:button"); };
        box->onChange = [this] { log.push_back("change:" + toUtf8(box->text())); };
        // Both lists grow by one for each key, so the same index in keys and textAtKeys belongs to
        // one key press.
        window.onKeyDown = [this](std::int16_t code, std::int16_t shift) {
            keys.emplace_back(code, shift);
            textAtKeys.push_back(box->text());
        };
        window.onUnload = [this] { log.push_back("unload"); };
    }

    // Declared before the controls and menus, so it exists when they are built on it and is
    // destroyed after them.
    form::Window window{"main", u"Velmo", 10980, 9300,
                        form::Colour::system(form::SystemColour::WindowText)};
    std::unique_ptr<form::Label> word;
    std::unique_ptr<form::Label> fixed;
    std::unique_ptr<form::TextBox> box;
    std::unique_ptr<form::CommandButton> button;
    std::unique_ptr<form::PictureBox> picture;
    form::MenuItem menu{"menu", u"メニュー"};
    form::MenuItem start{"start", u"新規ゲーム"};
    form::MenuItem practice{"practice", u"練習", 'R'};
    form::MenuItem normal{"normal", u"Normal", 'N'};
    form::MenuItem night{"night", u"NightMare", 'M'};
    form::MenuItem hell{"hell", u"Hell", 'H'};
    form::MenuItem user{"user", u"ユーザー単語の読み込み", 'U'};
    form::MenuItem separator{"separator", u"-"};
    form::MenuItem endg{"endg", u"終了", 'X'};
    form::MenuItem help{"help", u"ヘルプ"};
    form::MenuItem about{"about", u"情報"};

    std::vector<std::string> log;
    std::vector<std::pair<std::int16_t, std::int16_t>> keys;
    std::vector<Text> textAtKeys;  // the box's text when each key was previewed
};

// The view of a SmallWindow, shown and active.
struct ShownView {
    explicit ShownView(form::Window& window) : view(window, QStringLiteral(VELMO_TEST_ASSETS)) {
        view.show();
        view.activateWindow();
        // Runs the event loop until the window is active or the wait times out. The result is
        // kept, since a constructor cannot use ASSERT; a test that needs the focus checks it
        // first.
        activated = QTest::qWaitForWindowActive(&view);
    }
    template <typename W>
    W* widget(const form::Element& element) {
        // Gives null when the element's widget is not a W, so a test should check the pointer
        // before using it.
        return qobject_cast<W*>(view.widgetFor(element));
    }

    qt::QtFormView view;
    bool activated = false;
};

}  // namespace velmo::test
