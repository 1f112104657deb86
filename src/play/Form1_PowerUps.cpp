#include "play/Draw.h"
#include "play/Form1.h"

namespace velmo::play {
namespace {

constexpr std::int16_t kSymbolChoices = 22;

}  // namespace

// The window's key preview: the Extreme chord on the title screen and the
// power-ups F1, F2 and F3 during a level. The key goes on to the focused
// element unchanged.
void Form1::onKeyDown(std::int16_t keyCode, std::int16_t shift) {
    if (title.visible()) {
        if ((shift & form::kAltMask) != 0) {
            state.altflag = kTrue;
        }
        if ((shift & form::kShiftMask) != 0) {
            state.shiftflag = kTrue;
        }
        if ((shift & form::kCtrlMask) != 0) {
            state.ctrlflag = kTrue;
        }
        if (state.altflag == kTrue && state.shiftflag == kTrue && state.ctrlflag == kTrue) {
            runtime_.beeper.beep();
            exstart.setVisible(true);
        }
    }

    if (bomb.visible() && keyCode == form::kKeyF1) {
        form_.setBackColour(form::kWhite);
        for (form::Label* slot : slots) {
            slot->setCaption(u"");
        }
        bomb.setVisible(false);
    }

    if (time.visible() && state.ugoki == kTrue && keyCode == form::kKeyF2) {
        state.ugoki = kFalse;
    }

    if (kigouka.visible() && keyCode == form::kKeyF3) {
        runtime_.random.randomize();
        for (form::Label* slot : slots) {
            const auto index = 1 + drawBelow(runtime_.random, kSymbolChoices);
            slot->setCaption(state.kigou[static_cast<std::size_t>(index)]);
        }
        kigouka.setVisible(false);
    }
}

}  // namespace velmo::play
