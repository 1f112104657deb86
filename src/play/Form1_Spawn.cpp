#include <algorithm>

#include "play/Draw.h"
#include "play/Form1.h"
#include "play/Layout.h"

namespace velmo::play {

// One spawn for slot 1 .. 9: lift it to its spawn height, re-seed and draw
// its Left, re-seed and draw its word. Its visibility is left alone.
void Form1::hassei(int slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    form::Label& label = *slots[index];
    label.setTop(kSpawnTop[index]);

    runtime_.random.randomize();
    state.yoko = drawBelow(runtime_.random, kSpawnWidth) + kSpawnLeft;
    label.setLeft(static_cast<float>(state.yoko));

    runtime_.random.randomize();
    // The draw lies in 0 .. tangokazu - 1; the list never holds more than 1000
    // words, and the bound is checked once more so no index can leave it.
    const std::int32_t drawn = drawBelow(runtime_.random, state.tangokazu);
    state.bangou = static_cast<std::int16_t>(
        std::min<std::int32_t>(drawn, static_cast<std::int32_t>(kWordListSize) - 1));
    label.setCaption(state.tango[static_cast<std::size_t>(state.bangou)]);
}

}  // namespace velmo::play
