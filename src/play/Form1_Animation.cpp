#include "play/Form1.h"
#include "play/Layout.h"

namespace velmo::play {

// The title and banner animation (`Timer2`, every 10 ms). Each test reads
// the Left values as they stand, so a move made earlier in the tick counts.
void Form1::onTimer2() {
    if (norstart.left() >= kTitleRestLimit) {
        norstart.setLeft(norstart.left() - kAnimationStep);
    }
    if (marestart.left() >= kTitleRestLimit && norstart.left() <= kSecondLabelStart) {
        marestart.setLeft(marestart.left() - kAnimationStep);
    }
    if (hellstart.left() >= kTitleRestLimit && norstart.left() <= kThirdLabelStart) {
        hellstart.setLeft(hellstart.left() - kAnimationStep);
    }
    if (state.nokorikazu != 0 && ouen.left() >= kBannerEnd && state.nokorikazu <= kBannerCount) {
        ouen.setVisible(true);
        ouen.setLeft(ouen.left() - kAnimationStep);
    }
    if (ouen.left() <= kBannerEnd) {
        ouen.setVisible(false);
    }
}

bool Form1::timer2Idle() const {
    const bool titleMoves =
        norstart.left() >= kTitleRestLimit ||
        (marestart.left() >= kTitleRestLimit && norstart.left() <= kSecondLabelStart) ||
        (hellstart.left() >= kTitleRestLimit && norstart.left() <= kThirdLabelStart);
    const bool bannerMoves =
        state.nokorikazu != 0 && ouen.left() >= kBannerEnd && state.nokorikazu <= kBannerCount;
    const bool bannerHides = ouen.left() <= kBannerEnd && ouen.visible();
    return !titleMoves && !bannerMoves && !bannerHides;
}

}  // namespace velmo::play
