#include "play/Form1.h"
#include "text/NumberText.h"

namespace velmo::play {

// The input box's Change: the lowest-numbered slot whose word equals the
// whole text is cleared. The text is read afresh for every slot, and
// `gekiha` empties it, so one change clears at most one slot.
void Form1::onJikiChange() {
    for (form::Label* slot : slots) {
        if (jiki.text() != slot->caption()) {
            continue;
        }
        if (jiki.text().empty()) {
            continue;
        }
        slot->setCaption(u"");
        gekiha();
    }
}

// Words typed after the count reached 0 and before the tick that clears the
// level (a fast burst, or typing ahead after a stall) are cleared but no
// longer counted: the count stays at 0, so the tick still sees the level
// cleared and the display never shows a negative count.
void Form1::gekiha() {
    jiki.setText(u"");  // raises Change again, which finds an empty text
    if (state.nokorikazu > 0) {
        state.nokorikazu = static_cast<std::int16_t>(state.nokorikazu - 1);
    }
    nokori2.setCaption(numbers::integerText(state.nokorikazu));
}

}  // namespace velmo::play
