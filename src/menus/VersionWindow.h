#pragma once

#include "form/Label.h"
#include "form/Window.h"
#include "text/Text.h"

namespace velmo::menus {

// The version text the about box shows: major, ". ", revision, minor, as
// decimal digits joined without further separators ("1. 04" for 1.4.0).
Text versionText();

// The about box `version`: a fixed, centred window with six transparent,
// self-sizing labels in declaration order. Its `onLoad` writes the version
// text into `verLabel`, so every load (the first show, and the next show
// after the player closed it) builds the text afresh.
class VersionWindow : public form::Window {
  public:
    VersionWindow();

    form::Label Label1;    // "Version :"
    form::Label verLabel;  // the version text, written on load
    form::Label Label2;    // caption of the credit line
    form::Label Label3;    // the name that completes the credit line
    form::Label Label4;    // the name of the game's home
    form::Label Label5;    // where that home is, as plain text
};

}  // namespace velmo::menus
