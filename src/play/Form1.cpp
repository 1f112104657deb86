/*
 * Builds the main window and its controls, hooks their events to handlers, and runs what lies
 * outside a level: loading, closing, the user word file and messages to the player. Loading must
 * come before a level start, since it fills the word and symbol tables and sets ongaku, which
 * decides whether a level plays music. Level starts go through startLevel, which turns on the
 * shori timer; tellPlayer takes that timer's enabled state as the sign of a level in play and
 * holds messages back until showHeldMessages runs.
 */
#include "play/Form1.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "menus/MenuCommands.h"
#include "music/MusicDiscovery.h"
#include "platform/SettingsStore.h"
#include "play/Layout.h"
#include "play/Levels.h"
#include "text/NumberText.h"
#include "words/BuiltinWords.h"
#include "words/UserWordFile.h"

namespace velmo::play {
namespace {

constexpr form::Colour kOrange = form::Colour::rgb(255, 128, 0);
constexpr form::Colour kRed = form::Colour::rgb(255, 0, 0);
constexpr form::Colour kYellow = form::Colour::rgb(255, 255, 0);
constexpr form::Colour kMagenta = form::Colour::rgb(255, 0, 255);
constexpr form::Colour kMenuText = form::Colour::system(form::SystemColour::MenuText);

constexpr const char* kPointer = "pointer.png";

// Whether a timer runs from the start.
constexpr bool kRunning = true;
constexpr bool kStopped = false;

// A word slot: 36 pt, centred and sized to its word, in the colour and
// weight given.
form::Look slotLook(form::Look look) {
    look.pointSize = 36.0F;
    look.alignment = form::Alignment::Centre;
    look.autoSize = true;
    return look;
}

// A title-screen start: 48 pt bold in the colour given, with the game's pointer.
form::Look startLook(form::Colour colour) {
    return {.foreColour = colour, .pointSize = 48.0F, .bold = true, .pointer = kPointer};
}

}  // namespace

// Members are built in the order the header declares them, whatever the order here, so runtime_
// must stay declared before module1, which takes two services from it. runtime_ holds references,
// so the services behind it must outlive the window.
Form1::Form1(Runtime& runtime, form::Scheduler& scheduler)
    : runtime_(runtime),
      scheduler_(scheduler),
      form_("Form1", u"Velmo", kClientWidth, kClientHeight,
            form::Colour::system(form::SystemColour::WindowText)),
      teki(form_, "teki", 240, 240, 2805, 720,
           slotLook({.foreColour = form::kWhite, .bold = true})),
      teki2(form_, "teki2", 4620, 120, 2355, 720, slotLook({.foreColour = form::kWhite})),
      teki3(form_, "teki3", 1140, 120, 255, 720, slotLook({.foreColour = form::kWhite})),
      teki4(form_, "teki4", 1365, 120, 285, 720, slotLook({.foreColour = kOrange, .bold = true})),
      teki5(form_, "teki5", 1425, 120, 285, 720, slotLook({.foreColour = kOrange, .bold = true})),
      teki6(form_, "teki6", 1305, 0, 285, 720, slotLook({.foreColour = kRed, .bold = true})),
      teki7(form_, "teki7", 1185, 0, 285, 720, slotLook({.foreColour = kRed, .bold = true})),
      teki8(form_, "teki8", 1065, 120, 285, 720, slotLook({.foreColour = kYellow, .bold = true})),
      teki9(form_, "teki9", 1005, 120, 285, 720, slotLook({.foreColour = kYellow, .bold = true})),
      jiki(form_, "jiki", 0, 8040, 11055, 1335,
           {.foreColour = form::kWhite, .backColour = kMenuText, .pointSize = 36.0F}),
      nokori(form_, "nokori", 8880, 0, 735, 375,
             {.foreColour = form::Colour::rgb(0, 192, 0), .pointSize = 14.25F}, u"残り ："),
      nokori2(form_, "nokori2", 9720, 360, 1335, 975,
              {.foreColour = form::Colour::rgb(0, 255, 255), .pointSize = 27.75F}),
      gameover(form_, "gameover", 2280, 1800, 6630, 960,
               {.foreColour = kRed,
                .pointSize = 48.0F,
                .bold = true,
                .italic = true,
                .alignment = form::Alignment::Centre,
                .autoSize = true,
                .keepInside = true},
               u"ゲームオーバー"),
      ouen(form_, "ouen", 2160, 3000, 6375, 1095,
           {.foreColour = form::Colour::rgb(255, 128, 255),
            .pointSize = 48.0F,
            .bold = true,
            .italic = true,
            .alignment = form::Alignment::Centre},
           u"ラスト１０！"),
      kekka(form_, "kekka", 4920, 4080, 2055, 615,
            {.foreColour = form::Colour::rgb(128, 128, 255), .pointSize = 24.0F, .italic = true},
            u"タイムは"),
      kekkaT(form_, "kekkaT", 5160, 4800, 330, 960,
             {.foreColour = form::kWhite, .pointSize = 48.0F, .bold = true, .autoSize = true}),
      kekka2(form_, "kekka2", 3960, 6000, 3735, 735,
             {.foreColour = kMagenta, .pointSize = 30.0F, .italic = true}, u"パスワードは"),
      kekkaP(form_, "kekkaP", 5400, 6960, 255, 720,
             {.foreColour = form::kWhite,
              .pointSize = 36.0F,
              .alignment = form::Alignment::Centre,
              .autoSize = true}),
      hozon(form_, "hozon", 3720, 8160, 3975, 975,
            {.backColour = form::Colour::system(form::SystemColour::ButtonFace),
             .fontFamily = u"ＭＳ ゴシック",
             .pointSize = 18.0F,
             .bold = true,
             .pointer = kPointer},
            u"保存する"),
      title(form_, "title", 480, 1200, 10575, 2295,
            {.foreColour = kMagenta,
             .fontFamily = u"HG創英角ﾎﾟｯﾌﾟ体",
             .pointSize = 95.25F,
             .bold = true,
             .italic = true},
            u"Ｖｅｌｍｏ"),
      norstart(form_, "norstart", 3960, 4560, 3135, 1095, startLook(form::Colour::rgb(0, 255, 0)),
               u"Normal"),
      marestart(form_, "marestart", 3960, 5640, 4215, 975, startLook(kOrange), u"NightMare"),
      hellstart(form_, "hellstart", 3960, 6720, 3015, 975, startLook(kRed), u"HeLL"),
      exstart(form_, "exstart", 3960, 8040, 4215, 1095, startLook(kYellow), u"Extreme"),
      bomb(form_, "bomb", 8640, 8400, 555, 735, {.backColour = form::kBlack, .image = "bomb.png"}),
      time(form_, "time", 9240, 8160, 750, 750, {.image = "time.png"}),
      kigouka(form_, "kigouka", 9960, 8400, 1020, 600,
              {.backColour = kMenuText, .image = "kigouka.png"}),
      shori("shori", 10, kStopped),
      Timer1("Timer1", 1000, kStopped),
      Timer2("Timer2", 10, kRunning),
      slots{&teki, &teki2, &teki3, &teki4, &teki5, &teki6, &teki7, &teki8, &teki9},
      module1(runtime_.mci, runtime_.messageBox) {
    form_.icon = "velmo.png";

    // Design-time visibility and enabled state.
    teki.setVisible(false);
    jiki.setVisible(false);
    jiki.setEnabled(false);
    for (form::Element* hidden :
         std::initializer_list<form::Element*>{&nokori, &gameover, &ouen, &kekka, &kekkaT, &kekka2,
                                               &kekkaP, &hozon, &exstart, &bomb, &time, &kigouka}) {
        hidden->setVisible(false);
    }

    menuBar.addTo(form_);

    // Of the three only Timer2 is created running, for the title animation; shori and Timer1 wait
    // for kaishi to enable them.
    scheduler_.add(shori);
    scheduler_.add(Timer1);
    scheduler_.add(Timer2);

    wireEvents();
}

// Takes the timers out while they still exist: this body runs before the members are destroyed, so
// the scheduler is not left with dead timers.
Form1::~Form1() {
    scheduler_.remove(shori);
    scheduler_.remove(Timer1);
    scheduler_.remove(Timer2);
}

void Form1::wireEvents() {
    form_.onLoad = [this] { onLoad(); };
    form_.onUnload = [this] { onUnload(); };
    form_.onKeyDown = [this](std::int16_t keyCode, std::int16_t shift) {
        onKeyDown(keyCode, shift);
    };

    shori.onTimer = [this] { onShoriTimer(); };
    Timer1.onTimer = [this] { onTimer1(); };
    Timer2.onTimer = [this] { onTimer2(); };
    // Tells whether a tick would change nothing. timer2Idle repeats the conditions of onTimer2, so
    // the two must be changed together.
    Timer2.idle = [this] { return timer2Idle(); };

    jiki.onChange = [this] { onJikiChange(); };
    hozon.onClick = [this] { onHozonClick(); };

    // Practice can be clicked only in the menu and Extreme only on exstart; the other three levels
    // have both a menu item and a title label.
    menuBar.practice.onClick = [this] { startLevel(kPractice); };
    menuBar.normal.onClick = [this] { startLevel(kNormal); };
    menuBar.night.onClick = [this] { startLevel(kNightMare); };
    menuBar.hell.onClick = [this] { startLevel(kHell); };
    norstart.onClick = [this] { startLevel(kNormal); };
    marestart.onClick = [this] { startLevel(kNightMare); };
    hellstart.onClick = [this] { startLevel(kHell); };
    exstart.onClick = [this] { startLevel(kExtreme); };

    menuBar.user.onClick = [this] { onUserClick(); };
    // Ending through ProcessControl brings no closing events, so onUnload does not run and the
    // window position is not saved.
    menuBar.endg.onClick = [this] { menus::endGame(runtime_.process); };
    menuBar.readhelp.onClick = [this] {
        // Messages go through tellPlayer, because a failed opener may be reported only later, when
        // a level may already be running.
        menus::readHelp(runtime_.shell, runtime_.paths,
                        [this](const Text& message) { tellPlayer(message); });
    };
    menuBar.jouhou.onClick = [this] { menus::showAbout(runtime_.windows, version); };
}

void Form1::onLoad() {
    restorePosition();
    // True stands for the built-in words; onUserClick clears it once a user file has loaded.
    state.seiki = kTrue;
    tekikazu();
    kigous();
    module1.kyoku.clear();
    module1.kyoku = music::findMusicFile(runtime_.files, runtime_.paths);
    // An empty path means no music was found; kaishi and onTimer1 then skip their music calls.
    state.ongaku = module1.kyoku.empty() ? kFalse : kTrue;
    // Parks the three starts at kParkLeft, from where onTimer2 moves them left step by step;
    // marestart and hellstart wait until norstart has come far enough.
    norstart.setLeft(kParkLeft);
    marestart.setLeft(kParkLeft);
    hellstart.setLeft(kParkLeft);
}

void Form1::restorePosition() {
    // A stored text that does not read as a number, or reads as one beyond
    // what a position can hold, counts as 0.
    auto read = [this](const Text& key) {
        const Text stored =
            runtime_.settings.getSetting(settings::kApp, settings::kPositionSection, key, u"0");
        const double value = numbers::parseNumber(stored).value_or(0.0);
        // The range is checked before the cast because converting a double too large for float is
        // undefined. A value of 1e39 gives 0, and so does NaN, for which the comparison is false.
        return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value)
                                                                     : 0.0F;
    };
    float left = read(settings::kLeftKey);
    float top = read(settings::kTopKey);

    // A window that would lie wholly outside every screen (a monitor removed
    // since the last run) opens at the origin; one partly off screen stays
    // where it was. With no screen information the position is kept.
    const std::vector<ScreenRect> screens = runtime_.desktop.screens();
    const ScreenRect frame{left, top, kClientWidth, kClientHeight + kFrameAndMenuHeight};
    // none_of is true for an empty list, so without the empty test a desktop that reports no
    // screens would reset the position.
    if (!screens.empty() && std::none_of(screens.begin(), screens.end(), [&](const ScreenRect& s) {
            return s.intersects(frame);
        })) {
        left = 0;
        top = 0;
    }
    form_.setLeft(left);
    form_.setTop(top);
}

void Form1::tekikazu() {
    state.tangohyou = words::builtinWords();
    // `tangokazu` runs as the copy index and ends one past the last word.
    for (state.tangokazu = 1; state.tangokazu <= words::kBuiltinWordCount; ++state.tangokazu) {
        // Words sit in tango from index 1, one place above their index in tangohyou: tango[1]
        // takes tangohyou[0]. With three words the loop would fill 1 to 3 and leave tangokazu at
        // 4; onUserClick hands that count on to loadUserWordFile.
        const auto index = static_cast<std::size_t>(state.tangokazu);
        state.tango[index] = Text(state.tangohyou[index - 1]);
    }
}

void Form1::kigous() {
    const auto table = words::symbols();
    // The table counts from 0 and kigou from 1, so kigou[1] gets table[0] and kigou[0] is not
    // written here.
    for (std::size_t k = 1; k <= static_cast<std::size_t>(words::kSymbolCount); ++k) {
        state.kigou[k] = Text(table[k - 1]);
    }
}

void Form1::onUnload() {
    runtime_.settings.saveSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey,
                                  numbers::singleText(form_.left()));
    runtime_.settings.saveSetting(settings::kApp, settings::kPositionSection, settings::kTopKey,
                                  numbers::singleText(form_.top()));
    // Stops the song before closing it; unlike in kaishi, ongaku is not asked first.
    module1.ensou(u"stop");
    module1.ensou(u"close");
}

void Form1::onUserClick() {
    const words::UserWordLoad load =
        words::loadUserWordFile(runtime_.files, state.tango, state.tangokazu, state.kazoe);
    // Any other outcome leaves seiki as it was, so a failed load does not change it.
    if (load.outcome == words::UserWordLoad::Outcome::Loaded) {
        state.seiki = kFalse;
    }
    const Text message = words::userWordMessage(load);
    if (!message.empty()) {
        runtime_.messageBox.showError(message);
    }
}

void Form1::tellPlayer(const Text& message) {
    // A modal box in a level would hold the falling words and the clock.
    if (shori.enabled()) {
        // A message already waiting is not added again, so three identical failures in one level
        // give one box at its end.
        if (std::find(heldMessages_.begin(), heldMessages_.end(), message) == heldMessages_.end()) {
            heldMessages_.push_back(message);
        }
        return;
    }
    runtime_.messageBox.showError(message);
}

void Form1::showHeldMessages() {
    std::vector<Text> held;
    // The list is emptied before the first box opens: a message held back while a box is up goes
    // into the new list and cannot disturb this loop.
    held.swap(heldMessages_);
    for (const Text& message : held) {
        runtime_.messageBox.showError(message);
    }
}

void Form1::tellOfSilentMusic() {
    // missingSoundfont can turn true only after a song was opened, so kaishi calls this after its
    // open command. While it answers false the flag stays unset, and the next level start with
    // music asks again.
    if (toldOfSilentMusic_ || !runtime_.mci.missingSoundfont()) {
        return;
    }
    // Set before the box opens, so a second call made meanwhile returns at once. The box is opened
    // directly, since shori is already enabled here and tellPlayer would keep the message until
    // the level ends.
    toldOfSilentMusic_ = true;
    // Told at the start, before a word has come into sight: the time line
    // stands still while the box is open, so the level loses nothing.
    runtime_.messageBox.showError(
        u"音楽を鳴らすサウンドフォントが見つかりません。音楽なしで遊べます。"
        u"鳴らすには fluid-soundfont-gm などのサウンドフォントを入れてください。");
}

}  // namespace velmo::play
