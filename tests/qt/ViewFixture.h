#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/CommandButton.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Window.h"
#include "platform/qt/QtFormView.h"

namespace velmo::test {

inline Look colouredLook(Colour fore, float pointSize, bool bold = false) {
    Look look;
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
        Look slotLook = colouredLook(kWhite, 36, true);
        slotLook.alignment = Alignment::Centre;
        slotLook.autoSize = true;
        word = std::make_unique<Label>("word", 240, 240, 2805, 720, slotLook);
        fixed = std::make_unique<Label>("fixed", 8880, 0, 735, 375,
                                        colouredLook(Colour::rgb(0, 192, 0), 14.25F), u"残り");
        Look boxLook = colouredLook(kWhite, 36);
        boxLook.backColour = Colour::system(SystemColour::MenuText);
        box = std::make_unique<TextBox>("box", 0, 8040, 11055, 1335, boxLook);
        Look buttonLook = colouredLook(Colour::system(SystemColour::WindowText), 18, true);
        buttonLook.fontFamily = u"ＭＳ ゴシック";
        buttonLook.pointer = "pointer.png";
        button = std::make_unique<CommandButton>("button", 3720, 8160, 3975, 975, buttonLook,
                                                 u"保存する");
        Look pictureLook;
        pictureLook.image = "bomb.png";
        pictureLook.backColour = kBlack;
        picture = std::make_unique<PictureBox>("picture", 8640, 8400, 555, 735, pictureLook);

        for (Element* element : std::initializer_list<Element*>{word.get(), fixed.get(), box.get(),
                                                                button.get(), picture.get()}) {
            window.add(*element);
        }
        menu.add(start);
        for (MenuItem* item : {&practice, &normal, &night, &hell}) {
            start.add(*item);
        }
        menu.add(user);
        menu.add(separator);
        menu.add(endg);
        help.add(about);
        window.addMenu(menu);
        window.addMenu(help);

        for (MenuItem* item : {&practice, &normal, &night, &hell, &user, &endg, &about}) {
            item->onClick = [this, item] { log.push_back("menu:" + item->name()); };
        }
        word->onClick = [this] { log.push_back("click:word"); };
        button->onClick = [this] { log.push_back("click:button"); };
        box->onChange = [this] { log.push_back("change:" + toUtf8(box->text())); };
        window.onKeyDown = [this](std::int16_t code, std::int16_t shift) {
            keys.emplace_back(code, shift);
            textAtKeys.push_back(box->text());
        };
        window.onUnload = [this] { log.push_back("unload"); };
    }

    Window window{"main", u"Velmo", 10980, 9300, Colour::system(SystemColour::WindowText)};
    std::unique_ptr<Label> word;
    std::unique_ptr<Label> fixed;
    std::unique_ptr<TextBox> box;
    std::unique_ptr<CommandButton> button;
    std::unique_ptr<PictureBox> picture;
    MenuItem menu{"menu", u"メニュー"};
    MenuItem start{"start", u"新規ゲーム"};
    MenuItem practice{"practice", u"練習", 'R'};
    MenuItem normal{"normal", u"Normal", 'N'};
    MenuItem night{"night", u"NightMare", 'M'};
    MenuItem hell{"hell", u"Hell", 'H'};
    MenuItem user{"user", u"ユーザー単語の読み込み", 'U'};
    MenuItem separator{"separator", u"-"};
    MenuItem endg{"endg", u"終了", 'X'};
    MenuItem help{"help", u"ヘルプ"};
    MenuItem about{"about", u"情報"};

    std::vector<std::string> log;
    std::vector<std::pair<std::int16_t, std::int16_t>> keys;
    std::vector<Text> textAtKeys;  // the box's text when each key was previewed
};

// The view of a SmallWindow, shown and active.
struct ShownView {
    explicit ShownView(Window& window) : view(window, QStringLiteral(VELMO_TEST_ASSETS)) {
        view.show();
        view.activateWindow();
        activated = QTest::qWaitForWindowActive(&view);
    }
    template <typename W>
    W* widget(const Element& element) {
        return qobject_cast<W*>(view.widgetFor(element));
    }

    qt::QtFormView view;
    bool activated = false;
};

}  // namespace velmo::test
