/*
 * Runs one step of a level: emptied slots are refilled, the words fall, then the two endings are
 * tested. Refill and fall are skipped while ugoki is false, but both endings are still checked.
 * Game over and a cleared level share clearPlayField, and both disable the shori timer, which is
 * how the tick knows to show the held messages.
 */
#include <algorithm>
#include <cmath>

#include "play/Draw.h"
#include "play/Form1.h"
#include "play/Layout.h"
#include "play/Levels.h"

namespace velmo::play {
namespace {

// Fall multipliers of the slot groups 4-5, 6-7 and 8-9 (double precision).
constexpr double kGroup45 = 1.3;
constexpr double kGroup67 = 1.4;
constexpr double kGroup89 = 1.6;

}  // namespace

// The game tick (`shori`, every 10 ms of a level).
void Form1::onShoriTimer() {
    if (state.ugoki == kTrue) {
        const int inPlay = slotsInPlay(state.nanido);
        for (int n = 1; n <= inPlay; ++n) {
            // An empty caption marks a free slot. hassei also lifts it to a negative Top, so its
            // old height no longer counts in the line tests below.
            if (slots[static_cast<std::size_t>(n - 1)]->caption().empty()) {
                hassei(n);
            }
        }

        runtime_.random.randomize();
        fall(1, 1.0);
        fall(2, 1.0);
        if (state.nanido > kPractice) {
            fall(3, 1.0);
        }
        // The thresholds must agree with slotsInPlay (5 slots on NightMare, 7 on HeLL, 9 on
        // Extreme), or a refilled slot would never fall.
        if (state.nanido > kNormal) {
            runtime_.random.randomize();
            fall(4, kGroup45);
            fall(5, kGroup45);
        }
        if (state.nanido > kNightMare) {
            runtime_.random.randomize();
            fall(6, kGroup67);
            fall(7, kGroup67);
        }
        if (state.nanido == kExtreme) {
            runtime_.random.randomize();
            fall(8, kGroup89);
            fall(9, kGroup89);
        }

        if (std::any_of(slots.begin(), slots.end(),
                        [](const form::Label* slot) { return slot->top() >= kWarningLine; })) {
            runtime_.beeper.beep();
        }
    }

    if (std::any_of(slots.begin(), slots.end(),
                    [](const form::Label* slot) { return slot->top() >= kGameOverLine; })) {
        gameOverSequence();
    }
    levelResults();
    if (!shori.enabled()) {
        showHeldMessages();
    }
}

// One fall draw for a slot: k in 0 .. hayasa - 1, moved by the integer part
// of k times the group's multiplier (1 for slots 1 to 3).
void Form1::fall(int slot, double multiplier) {
    state.rakka = static_cast<std::int16_t>(drawBelow(runtime_.random, state.hayasa));
    form::Label& label = *slots[static_cast<std::size_t>(slot - 1)];
    // On Extreme hayasa is 43, so the largest draw, 42, gives 42 * 1.6 = 67.2 and slot 8 moves 67
    // twips.
    const double step = std::floor(state.rakka * multiplier);
    label.setTop(label.top() + static_cast<float>(step));
}

void Form1::gameOverSequence() {
    shori.setEnabled(false);
    Timer2.setEnabled(false);
    if (state.ongaku == kTrue) {
        module1.ensou(u"stop");
        module1.ensou(u"close");
    }
    runtime_.beeper.beep();
    gameover.setCaption(u"ゲームオーバー");
    gameover.setVisible(true);
    clearPlayField();
    jiki.setEnabled(false);
    Timer1.setEnabled(false);
}

void Form1::clearPlayField() {
    for (form::Label* slot : slots) {
        slot->setVisible(false);
    }
    bomb.setVisible(false);
    time.setVisible(false);
    kigouka.setVisible(false);
    // Raises Change, but onJikiChange skips an empty text, so nokorikazu stays as it is.
    jiki.setText(u"");
}

}  // namespace velmo::play
