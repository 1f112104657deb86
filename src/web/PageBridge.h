#pragma once

#include <string>
#include <vector>

#include "text/DateTime.h"

// The calls from the game into the page's script (page/velmo-page.js, the
// object `velmoPage`), one per thing the views and services ask of the page.
// Every text is UTF-8. Views and windows are named by the integer handle the
// C++ side gives them; elements and menu items by their index in their
// window. The page calls back through the exported functions of
// PageEvents.cpp.
namespace velmo::web::page {

// A window's surface: `container` is the element id of its place on the page
// ("stage" for the main window; a dialog's id otherwise). `view` is the
// handle the page passes back with the window's events.
void openSurface(int view, const std::string& container, const std::string& caption, double width,
                 double height, const std::string& background, bool dialog);
void closeSurface(int view);
void setBackground(int view, const std::string& background);
void setCaption(int view, const std::string& caption);

// One element on a surface, in its design look.
struct ElementLook {
    std::string name;    // the element's name, also its DOM id
    int kind = 0;        // form::ElementKind
    std::string font;    // CSS font-family list
    double fontPx = 12;  // CSS pixels at the design scale
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool centred = false;
    bool autoSize = false;
    bool keepInside = false;
    bool clickable = false;    // a label with a click handler: a button for assistive tools
    std::string fore;          // CSS colour
    std::string back;          // CSS colour, empty: transparent
    std::string disabledFore;  // a text box's text while disabled (CSS colour)
    std::string pointer;       // asset name of the mouse pointer, empty: default
    std::string image;         // asset name of a picture box's image
    double width = 0;          // design size in CSS pixels
    double height = 0;
};
void addElement(int view, int element, const ElementLook& look);
// Where an element stands and what it shows, in whole CSS pixels of the
// design scale; `fontPx` is the size its caption is drawn at.
struct ElementState {
    std::string caption;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    double fontPx = 12;
    bool visible = true;
    bool enabled = true;
};
// One element's new state in a frame's updates; `captionChanged` is false
// when the page already shows `state.caption`.
struct ElementUpdate {
    int element = 0;
    ElementState state;
    bool captionChanged = true;
};
// Applies one frame's updates of a view's elements in one call; the page
// writes only the properties whose values changed.
void updateElements(int view, const std::vector<ElementUpdate>& updates);
// The size of `caption` in element's face, weight and slant at `fontPx`, in
// whole CSS pixels (rounded up), a slanted last glyph's overhang included.
struct CaptionSize {
    int width = 0;
    int height = 0;
};
CaptionSize measureCaption(int view, int element, const std::string& caption, double fontPx);
// A text box's text, at once (the player types on into what it shows).
void setInputText(int view, int element, const std::string& text);
void focusElement(int view, int element);

// Menu items: `parent` is -1 for a top-level menu.
void addMenu(int view, int item, int parent, const std::string& name, const std::string& caption,
             const std::string& shortcut, bool separator, bool enabled);
void setMenuEnabled(int view, int item, bool enabled);
void openMenu(int view, int menu);

// Services.
void alertMessage(const std::string& message);
void openInNewTab(const std::string& url);
void showEnded();
double now();  // performance.now(), milliseconds
// The local date and time, in whole seconds.
DateTime localDateTime();
// The locale's short date and long time for those numbers.
std::string localeDateText(int year, int month, int day);
std::string localeTimeText(int hour, int minute, int second);
std::string localeDecimalSeparator();

}  // namespace velmo::web::page
