#pragma once

#include "form/MenuItem.h"
#include "form/Window.h"

namespace velmo::menus {

// The menu bar of the main window: two menus, items in display order. The
// constructor builds the tree; the window's owner wires each item's `onClick`.
// The tree points into the struct itself, so it stays where it was built.
struct MenuBar {
    MenuBar();

    // Adds the two top-level menus, `menu` then `help`, to the window.
    void addTo(form::Window& window);

    form::MenuItem menu{"menu", u"メニュー"};                     // the game menu
    form::MenuItem startg{"startg", u"新規ゲーム"};               // new-game submenu
    form::MenuItem practice{"practice", u"練習", 'R'};            // starts the practice level
    form::MenuItem normal{"normal", u"Normal", 'N'};              // starts Normal
    form::MenuItem night{"night", u"NightMare", 'M'};             // starts NightMare
    form::MenuItem hell{"hell", u"Hell", 'H'};                    // starts HeLL
    form::MenuItem user{"user", u"ユーザー単語の読み込み", 'U'};  // loads the user word file
    form::MenuItem kubun{"kubun", u"-"};                          // separator line
    form::MenuItem endg{"endg", u"終了", 'X'};                    // ends the game at once
    form::MenuItem help{"help", u"ヘルプ"};                       // the help menu
    form::MenuItem readhelp{"readhelp", u"説明書を読む"};         // opens the manual
    form::MenuItem kubun2{"kubun2", u"-"};                        // separator line
    form::MenuItem jouhou{"jouhou", u"情報"};                     // shows the about box
};

}  // namespace velmo::menus
