#include "menus/MenuBar.h"

namespace velmo::menus {

MenuBar::MenuBar() {
    // Alt+M and Alt+H open the two menus from the keyboard.
    menu.setAccessLetter('M');
    help.setAccessLetter('H');

    menu.add(startg);
    startg.add(practice);
    startg.add(normal);
    startg.add(night);
    startg.add(hell);
    menu.add(user);
    menu.add(kubun);
    menu.add(endg);

    help.add(readhelp);
    help.add(kubun2);
    help.add(jouhou);
}

void MenuBar::addTo(form::Window& window) {
    window.addMenu(menu);
    window.addMenu(help);
}

}  // namespace velmo::menus
