/*
 * Maps the one shortcut that differs in the browser in both directions: N becomes B for menus and
 * labels, and a pressed Ctrl+B becomes N again for the shared key handling.
 */
#include "web/BrowserShortcuts.h"

#include "form/Window.h"

namespace velmo::web {
namespace {

constexpr char kBrowserNewWindow = 'N';
constexpr char kNormalInTheBrowser = 'B';

}  // namespace

char browserShortcutLetter(const form::MenuItem& item) {
    const char letter = item.shortcutLetter();
    return letter == kBrowserNewWindow ? kNormalInTheBrowser : letter;
}

std::string shortcutLabel(const form::MenuItem& item) {
    const char letter = browserShortcutLetter(item);
    return letter == 0 ? std::string() : std::string("Ctrl+") + letter;
}

// The modifiers must be exactly Ctrl; with Shift or Alt held as well, B stays B.
std::int16_t designKeyCode(std::int16_t keyCode, std::int16_t modifiers) {
    return modifiers == form::kCtrlMask && keyCode == kNormalInTheBrowser
               ? static_cast<std::int16_t>(kBrowserNewWindow)
               : keyCode;
}

}  // namespace velmo::web
