#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/PictureBox.h"
#include "form/Scheduler.h"
#include "form/TextBox.h"
#include "form/Timer.h"
#include "form/Window.h"
#include "menus/MenuBar.h"
#include "menus/VersionWindow.h"
#include "music/Module1.h"
#include "platform/Runtime.h"
#include "play/GameState.h"

namespace velmo::play {

// The main window of the game: every screen element, the three timers, the
// menu bar, the about box, the music module and the game state record, with
// every event handler of the play screen. Elements and state are public so
// that tests can read and drive them as the player and the view would.
//
// The scheduler must outlive the window; the window removes its timers from
// it when it is destroyed.
class Form1 {
  public:
    // Builds the elements in their design state and adds the three timers to
    // the scheduler (`shori`, `Timer1`, `Timer2`, in that order).
    Form1(Runtime& runtime, form::Scheduler& scheduler);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The main window model: its elements in design order and its two menus.
    form::Window& window() { return form_; }
    // The about box model.
    menus::VersionWindow& versionWindow() { return version; }

    // A level start as its menu item or title label runs it: 0 practice,
    // 1 Normal, 2 NightMare, 3 HeLL, 4 Extreme. Other numbers do nothing.
    void startLevel(std::int16_t level);

  private:
    Runtime runtime_;
    form::Scheduler& scheduler_;
    // `Form1`: the main window. Declared before the elements, which add
    // themselves to it as they are built, in declaration order.
    form::Window form_;

  public:
    form::Label teki;           // `teki`: word slot 1
    form::Label teki2;          // `teki2`: word slot 2
    form::Label teki3;          // `teki3`: word slot 3
    form::Label teki4;          // `teki4`: word slot 4
    form::Label teki5;          // `teki5`: word slot 5
    form::Label teki6;          // `teki6`: word slot 6
    form::Label teki7;          // `teki7`: word slot 7
    form::Label teki8;          // `teki8`: word slot 8
    form::Label teki9;          // `teki9`: word slot 9
    form::TextBox jiki;         // `jiki`: the input box the player types into
    form::Label nokori;         // `nokori`: the caption of the remaining count
    form::Label nokori2;        // `nokori2`: the remaining count
    form::Label gameover;       // `gameover`: the game-over or level-clear caption
    form::Label ouen;           // `ouen`: the last-ten banner
    form::Label kekka;          // `kekka`: the caption of the time
    form::Label kekkaT;         // `kekkaT`: the level's time in seconds
    form::Label kekka2;         // `kekka2`: the caption of the password
    form::Label kekkaP;         // `kekkaP`: the password
    form::CommandButton hozon;  // `hozon`: saves the record line
    form::Label title;          // `title`: the large title
    form::Label norstart;       // `norstart`: title-screen start of Normal
    form::Label marestart;      // `marestart`: title-screen start of NightMare
    form::Label hellstart;      // `hellstart`: title-screen start of HeLL
    form::Label exstart;        // `exstart`: the hidden start of Extreme
    form::PictureBox bomb;      // `bomb`: the F1 power-up is available
    form::PictureBox time;      // `time`: the F2 power-up is available
    form::PictureBox kigouka;   // `kigouka`: the F3 power-up is available
    form::Timer shori;          // `shori`: the 10 ms game tick
    form::Timer Timer1;         // `Timer1`: the seconds clock
    form::Timer Timer2;         // `Timer2`: the title and banner animation

    // Slots 1 to 9 (`teki` .. `teki9`) by index 0 to 8.
    std::array<form::Label*, 9> slots;

    menus::MenuBar menuBar;        // the menu bar with `menu` and `help`
    menus::VersionWindow version;  // `version`: the about box
    music::Module1 module1;        // `module1`: the music file path and the music commands
    GameState state;               // the game state record

  private:
    void wireEvents();

    // Start-up and shut-down.
    void onLoad();
    void onUnload();
    void restorePosition();
    void tekikazu();  // `tekikazu`: fills `tango` from the built-in list
    void kigous();    // `kigous`: fills the symbol table `kigou`

    // Levels and spawning.
    void kaishi();          // `kaishi`: the common start of every level
    void hassei(int slot);  // `hassei`: spawns a word into slot 1 .. 9

    // The game tick.
    void onShoriTimer();
    void fall(int slot, double multiplier);
    void gameOverSequence();
    // What game over and level clear both do to the play field: hide the
    // slots (keeping their words) and the power-ups, and empty the input box.
    void clearPlayField();

    // Typing.
    void onJikiChange();
    void gekiha();  // `gekiha`: counts a cleared word

    // The seconds clock.
    void onTimer1();

    // Power-ups and the Extreme chord.
    void onKeyDown(std::int16_t keyCode, std::int16_t shift);

    // Level results.
    void levelResults();
    bool kirokuhozon();  // `kirokuhozon`: prepends the record line; false when it failed
    void onHozonClick();

    // The title and banner animation.
    void onTimer2();
    // True while onTimer2 would change nothing: the title labels at rest
    // and the banner waiting, crossed or stopped. It turns false only by a
    // level start or, during a level, by a tick or a typed word.
    bool timer2Idle() const;

    // The user word file.
    void onUserClick();

    // Tells the player something without stopping a level: at once on the
    // title screen, or when the level in play ends (game over or clear),
    // each message once.
    void tellPlayer(const Text& message);
    // Shows what tellPlayer kept back during the level that just ended.
    void showHeldMessages();
    // At the first level start, tells the player once that the music will be
    // silent for want of a soundfont.
    void tellOfSilentMusic();

    std::vector<Text> heldMessages_;  // told during a level, shown at its end
    bool toldOfSilentMusic_ = false;  // the missing soundfont was told
};

}  // namespace velmo::play
