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
constexpr form::Colour kDefaultText = form::Colour::system(form::SystemColour::WindowText);

struct LabelStyle {
    const Text& family;
    float pointSize;
    bool bold;
    bool underline;
    form::Colour foreColour;
};

// Every label of the box is italic, transparent and sized to its text.
form::Look labelLook(const LabelStyle& style) {
    form::Look look;
    look.fontFamily = style.family;
    look.pointSize = style.pointSize;
    look.bold = style.bold;
    look.italic = true;
    look.underline = style.underline;
    look.foreColour = style.foreColour;
    look.backColour.reset();
    look.autoSize = true;
    return look;
}

constexpr form::WindowStyle kFixedCentred{
    .minimizeBox = false, .maximizeBox = false, .movable = false, .centredOnScreen = true};

}  // namespace

Text versionText() {
    return numbers::integerText(version::kMajor) + u". " +
           numbers::integerText(version::kRevision) + numbers::integerText(version::kMinor);
}

// The sizes given are starting sizes only: every label resizes itself to its text.
VersionWindow::VersionWindow()
    : form::Window("version", u"Velmo\u3000バージョン情報", 4245, 1980,
                   form::Colour::system(form::SystemColour::ActiveBorder), kFixedCentred),
      Label1("Label1", 120, 120, 1335, 285,
             labelLook({kRoundedGothic, 14.25F, false, false, kDefaultText}), u"Version :"),
      verLabel("verLabel", 1680, 120, 630, 285,
               labelLook({kProportionalGothic, 14.25F, false, false, kBlue})),
      Label2("Label2", 120, 480, 1335, 285,
             labelLook({kRoundedGothic, 14.25F, false, false, kDefaultText}), u"Created by"),
      Label3("Label3", 1680, 480, 1935, 285,
             labelLook({kProportionalGothic, 14.25F, true, false, kBlue}), u"Velmo Project"),
      Label4("Label4", 120, 960, 2295, 315,
             labelLook({kRoundedGothic, 15.75F, true, false, kDefaultText}), u"Velmo の説明書"),
      Label5("Label5", 120, 1440, 1935, 285,
             labelLook({kProportionalGothic, 14.25F, false, true, kDefaultText}), u"readme.txt") {
    icon = "velmo.png";
    add(Label1);
    add(verLabel);
    add(Label2);
    add(Label3);
    add(Label4);
    add(Label5);
    onLoad = [this] { verLabel.setCaption(versionText()); };
}

}  // namespace velmo::menus
