/*
 * Builds the about box and its version text. Each label registers itself with the window as it is
 * constructed, so the members' declaration order is also the element order. labelLook() adds the
 * shared style to every label's look, and the version label gets its text only when load() runs
 * onLoad.
 */
#include "menus/VersionWindow.h"

#include "form/Colour.h"
#include "form/Look.h"
#include "platform/Version.h"
#include "text/NumberText.h"

namespace velmo::menus {

namespace {

const Text kRoundedGothic = u"HG丸ｺﾞｼｯｸM-PRO";
const Text kProportionalGothic = u"ＭＳ Ｐゴシック";
constexpr form::Colour kBlue = form::Colour::rgb(0, 0, 255);

// Every label of the box is italic, transparent and sized to its text; the
// look given names the rest.
form::Look labelLook(form::Look look) {
    // These settings replace whatever the given look says; font, size, text colour, bold and
    // underline pass through unchanged.
    look.italic = true;
    look.backColour.reset();
    look.autoSize = true;
    return look;
}

// WindowStyle allows minimizing and moving by default, so both have to be switched off here.
constexpr form::WindowStyle kFixedCentred{
    .minimizeBox = false, .maximizeBox = false, .movable = false, .centredOnScreen = true};

}  // namespace

Text versionText() {
    // Revision comes before minor: major 2, minor 5 and revision 3 give "2. 35".
    return numbers::integerText(version::kMajor) + u". " +
           numbers::integerText(version::kRevision) + numbers::integerText(version::kMinor);
}

// The sizes given are starting sizes only: every label resizes itself to its text.
VersionWindow::VersionWindow()
    : form::Window("version", u"Velmo\u3000バージョン情報", 4245, 1980,
                   form::Colour::system(form::SystemColour::ActiveBorder), kFixedCentred),
      Label1(*this, "Label1", 120, 120, 1335, 285,
             labelLook({.fontFamily = kRoundedGothic, .pointSize = 14.25F}), u"Version :"),
      verLabel(
          *this, "verLabel", 1680, 120, 630, 285,
          labelLook({.foreColour = kBlue, .fontFamily = kProportionalGothic, .pointSize = 14.25F})),
      Label2(*this, "Label2", 120, 480, 1335, 285,
             labelLook({.fontFamily = kRoundedGothic, .pointSize = 14.25F}), u"Created by"),
      Label3(*this, "Label3", 1680, 480, 1935, 285,
             labelLook({.foreColour = kBlue,
                        .fontFamily = kProportionalGothic,
                        .pointSize = 14.25F,
                        .bold = true}),
             u"Velmo Project"),
      Label4(*this, "Label4", 120, 960, 2295, 315,
             labelLook({.fontFamily = kRoundedGothic, .pointSize = 15.75F, .bold = true}),
             u"Velmo の説明書"),
      Label5(*this, "Label5", 120, 1440, 1935, 285,
             labelLook({.fontFamily = kProportionalGothic, .pointSize = 14.25F, .underline = true}),
             u"readme.txt") {
    icon = "velmo.png";
    // The handler keeps a pointer to this object, which holds because a Window can be neither
    // copied nor moved.
    onLoad = [this] { verLabel.setCaption(versionText()); };
}

}  // namespace velmo::menus
