#include <cstdint>
#include <limits>

#include "play/Form1.h"
#include "play/Layout.h"

namespace velmo::play {

// The seconds clock (`Timer1`, once a second during a level).
void Form1::onTimer1() {
    // The count stops at 32767 s (over nine hours) instead of wrapping, so a
    // very long level still reports, and makes its password from, its
    // largest time.
    if (state.byou < std::numeric_limits<std::int16_t>::max()) {
        ++state.byou;
    }
    if (state.ongaku == kTrue) {
        module1.loopPoll();
    }
    if (state.ugoki == kFalse) {
        ++state.teishi;
        if (state.teishi >= kTimeStopTicks) {
            time.setVisible(false);
            state.ugoki = kTrue;
            state.teishi = 0;
        }
    }
    if (form_.backColour() == form::kWhite) {
        form_.setBackColour(form::kBlack);
    }
}

}  // namespace velmo::play
