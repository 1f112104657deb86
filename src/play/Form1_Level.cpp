/*
 * Starts a level: startLevel takes its settings from one row of kLevels, and kaishi resets the
 * clock, screen, timers and music that the levels share. Words are spawned only after kaishi has
 * put the slots at their start heights.
 */
#include "play/Form1.h"
#include "play/Layout.h"
#include "play/Levels.h"

#include "text/NumberText.h"

namespace velmo::play {

void Form1::startLevel(std::int16_t level) {
    if (level < 0 || static_cast<std::size_t>(level) >= kLevels.size()) {
        return;
    }
    const LevelRow& row = kLevels[static_cast<std::size_t>(level)];
    state.nanido = row.nanido;
    // Must be set before kaishi, which writes it into nokori2.
    state.nokorikazu = row.count;
    kaishi();
    for (int n = 1; n <= row.slotsShown; ++n) {
        slots[static_cast<std::size_t>(n - 1)]->setVisible(true);
    }
    state.hayasa = row.hayasa;
    // The slots spawned are a separate range from those shown; a first above the last spawns none.
    for (int n = row.firstSpawned; n <= row.lastSpawned; ++n) {
        hassei(n);
    }
}

void Form1::kaishi() {
    state.byou = 0;
    state.ugoki = kTrue;
    state.teishi = 0;
    menuBar.user.setEnabled(false);

    title.setVisible(false);
    kekka.setVisible(false);
    kekkaT.setVisible(false);
    kekka2.setVisible(false);
    kekkaP.setVisible(false);
    hozon.setVisible(false);

    jiki.setVisible(true);
    jiki.setEnabled(true);
    // The box gets the keyboard focus at every start, so the player can type
    // at once without clicking into it. Its text is left as it is.
    jiki.setFocus();

    gameover.setVisible(false);
    teki.setCaption(u"スタート！");
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i]->setTop(kStartTop[i]);
    }

    shori.setEnabled(true);
    Timer1.setEnabled(true);

    nokori.setVisible(true);
    nokori2.setCaption(numbers::integerText(state.nokorikazu));

    norstart.setVisible(false);
    marestart.setVisible(false);
    hellstart.setVisible(false);

    Timer2.setEnabled(true);
    // Puts the banner back so onTimer2 can slide it across once the count is down to kBannerCount.
    ouen.setLeft(kParkLeft);

    if (state.ongaku == kTrue) {
        // The song is opened first, since missingSoundfont reports only on an opened song.
        module1.ensou(u"open");
        module1.ensou(u"play");
        tellOfSilentMusic();
    }

    bomb.setVisible(true);
    time.setVisible(true);
    kigouka.setVisible(true);
}

}  // namespace velmo::play
