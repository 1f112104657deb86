// A soak of the game core: random play over virtual time, headless, with
// recording services and a record file that fails at random. The player
// starts levels from the menu and the title labels, types the words that
// fall (and wrong ones), uses F1, F2 and F3, plays the Extreme chord, saves
// cleared levels, loads word files, closes and restarts the game. After
// every timer event and every action the state invariants are checked; the
// first that breaks is reported with the seed, the virtual time and the
// action before it, and the run fails.
//
//   usage: velmo_soak [--seconds N] [--seed S] [--keep-going]
//   N virtual seconds (default 15000; VELMO_LONG=1 makes it 100000).
//   --keep-going reports each kind of broken invariant once and plays on.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "form/Scheduler.h"
#include "platform/Runtime.h"
#include "play/Form1.h"
#include "play/Layout.h"
#include "play/Levels.h"
#include "play/Password.h"
#include "support/SeededRandom.h"
#include "support/TestRuntime.h"
#include "text/AnsiCodec.h"
#include "text/NumberText.h"
#include "words/UserWordFile.h"

namespace velmo::play::soak {
namespace {

constexpr std::int64_t kDefaultSeconds = 15000;
constexpr std::int64_t kLongSeconds = 100000;
const Text kRecordFile = u"kiroku.txt";

// The game's random source, from a seed: the run repeats exactly.
using test::SeededRandom;

// The files of the game's folder in memory, failing at random: a read or a
// replace fails (never as "no such file", which would stand for an empty
// record file), or the file is held by another game. Counts what the
// invariants need: reads and replaces of the record file outside a hold,
// and holds still taken at the end of a click.
class FlakyFiles : public FileSystem {
  public:
    explicit FlakyFiles(std::uint32_t seed) : engine_(seed) {}

    std::optional<std::vector<FolderEntry>> listFiles(const Text& /*folder*/) override {
        return listing;
    }
    // A use without a hold is counted before the random failure, so it is seen even when the read
    // fails. The failure also comes before the lookup: a missing file can give an I/O error
    // instead of NotFound.
    FileRead readFile(const Text& path, std::size_t maxBytes) override {
        if (path == kRecordFile && held_ == 0) {
            ++unguarded;
        }
        if (fails(readFailures)) {
            return {pick({FileError::IoError, FileError::AccessDenied}), {}};
        }
        const auto it = files.find(path);
        if (it == files.end()) {
            return {FileError::NotFound, {}};
        }
        if (it->second.size() > maxBytes) {
            return {FileError::TooLarge, {}};
        }
        return {FileError::None, it->second};
    }
    // A failed replace returns before the map is touched, so the old bytes stay whole; one that
    // succeeds swaps the entire content at once.
    FileError replaceFile(const Text& path, std::string_view bytes) override {
        if (path == kRecordFile && held_ == 0) {
            ++unguarded;
        }
        if (fails(writeFailures)) {
            return pick({FileError::IoError, FileError::AccessDenied});
        }
        files[path] = std::string(bytes);
        return FileError::None;
    }
    // The path is ignored: a hold on one file counts as a hold on any. A failed lock returns no
    // object, and a successful one releases its hold when the caller destroys it.
    HeldFileLock lockForUpdate(const Text& /*path*/) override {
        if (fails(lockFailures)) {
            return {FileError::IoError, nullptr};
        }
        return {FileError::None, std::make_unique<Hold>(held_)};
    }
    int held() const { return held_; }

    std::map<Text, std::string> files;
    std::vector<FolderEntry> listing;
    double readFailures = 0;
    double writeFailures = 0;
    double lockFailures = 0;
    // Uses of the record file with no hold taken; check() reports them and sets the count back to
    // 0.
    int unguarded = 0;

  private:
    // Keeps the hold count up for as long as it lives. It refers to held_ of the owner, so it must
    // not outlive the FlakyFiles object, and a copy would count down twice for one count up.
    class Hold : public FileLock {
      public:
        explicit Hold(int& held) : held_(held) { ++held_; }
        ~Hold() override { --held_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        int& held_;
    };

    // Draws from 0 up to but not including 1, so a rate of 0 never fails and a rate of 1 always
    // does. A value is drawn whatever the rate is.
    bool fails(double rate) { return std::uniform_real_distribution<double>(0, 1)(engine_) < rate; }
    FileError pick(std::initializer_list<FileError> errors) {
        return *(errors.begin() +
                 std::uniform_int_distribution<std::size_t>(0, errors.size() - 1)(engine_));
    }

    std::mt19937 engine_;
    int held_ = 0;
};

struct Options {
    std::int64_t seconds = kDefaultSeconds;
    std::uint32_t seed = 0;
    bool keepGoing = false;
};

// What happened, for the summary.
struct Tally {
    int programStarts = 0;
    int levelStarts = 0;
    int cleared = 0;
    int lost = 0;
    int savesWritten = 0;
    int savesFailed = 0;
    int rightWords = 0;
    int wrongWords = 0;
    int powerUps = 0;
    int chords = 0;
    int extremeStarts = 0;
    int wordFileLoads = 0;
    std::int64_t events = 0;
};

// The player and the judge in one: run() moves virtual time from one due timer to the next, lets
// act() choose a step that fits what the form shows, and calls check() after both. The actions
// describe themselves in action_, and those that start a level or may show a message update the
// bookkeeping that check() compares with the form.
class Soak {
  public:
    // Three generators from one seed: the player's choices, the game's draws and the file failures
    // are separate sequences, yet a single number repeats them all.
    explicit Soak(const Options& options)
        : options_(options),
          player_(options.seed),
          random_(options.seed ^ 0x9E3779B9U),
          files_(options.seed ^ 0x85EBCA6BU),
          runtime_{services_.beeper, services_.messageBox, services_.settings, random_,
                   services_.shell,  services_.process,    services_.clock,    services_.locale,
                   files_,           services_.paths,      services_.mci,      services_.windows,
                   services_.desktop} {}

    int run();

  private:
    Form1& game() { return *game_; }
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(player_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(player_) < p; }

    void startProgram();
    void act();
    void playLevel();
    void onResults();
    void onTitle();
    void startFromMenu();
    void typeWord();
    void typeWrong();
    void pressPowerUp();
    void save();
    void enter(const Text& text);

    // Invariants.
    void check();
    void fail(const std::string& kind, const std::string& detail);
    std::string where() const;

    Options options_;
    std::mt19937 player_;
    test::TestRuntime services_;
    SeededRandom random_;
    FlakyFiles files_;
    // Built from services_, random_ and files_, so it must be declared after them; game_ comes
    // later still and is destroyed before the runtime and the scheduler it was given.
    Runtime runtime_;
    form::Scheduler scheduler_;
    std::unique_ptr<Form1> game_;

    Tally tally_;
    std::string action_ = "start";
    std::set<std::string> broken_;
    int failures_ = 0;
    bool stop_ = false;
    // The clock of the running level: when it started, and the seconds last seen.
    std::int64_t levelStartMs_ = 0;
    std::int16_t lastByou_ = 0;
    // Set by the actions that start a level and cleared by the first check() that finds the tick
    // off, so each end is counted once.
    bool levelRunning_ = false;
    // Number of messages already accounted for; a different size in check() means one came out of
    // turn.
    std::size_t messagesSeen_ = 0;
};

// Starts the game on a fresh form with a newly chosen folder. The scheduler and the record file
// carry over, so virtual time runs on and saves pile up across restarts.
void Soak::startProgram() {
    // The old form goes before the new one exists, since both use the same scheduler.
    game_.reset();
    // What lies in the folder this time: perhaps a tune, perhaps a word file.
    files_.listing =
        chance(0.5) ? std::vector<FolderEntry>{{u"theme.mid"}} : std::vector<FolderEntry>{};
    switch (roll(5)) {
        case 0:
            files_.files.erase(words::kUserWordFileName);
            break;
        case 1:
            files_.files[words::kUserWordFileName] =
                *ansi::encode(u"うさぎ\r\nこくまろ\r\nデジカメ\r\n");
            break;
        case 2:
            files_.files[words::kUserWordFileName] = "";
            break;
        // 1100 lines are more than the 1000 words the list can hold, and only seven of them
        // differ.
        case 3: {
            std::string many;
            for (int n = 0; n < 1100; ++n) {
                many += "w" + std::to_string(n % 7) + "\r\n";
            }
            files_.files[words::kUserWordFileName] = many;
            break;
        }
        // A normal two-byte character, a lone first byte before a line end, and a line of one
        // blank.
        default:
            files_.files[words::kUserWordFileName] = "\x82\xA0\r\n\x81\r\n \r\n";
            break;
    }
    // One start in three gets a folder that fails far more often. The rates are set before the
    // form is built, so loading can already meet them.
    files_.readFailures = roll(3) == 0 ? 0.3 : 0.05;
    files_.writeFailures = roll(3) == 0 ? 0.4 : 0.1;
    files_.lockFailures = 0.05;
    game_ = std::make_unique<Form1>(runtime_, scheduler_);
    game().window().load();
    ++tally_.programStarts;
    levelRunning_ = false;
    messagesSeen_ = services_.messageBox.messages.size();
}

int Soak::run() {
    const auto began = std::chrono::steady_clock::now();
    const std::int64_t endMs = options_.seconds * 1000;
    startProgram();
    check();
    while (scheduler_.now() < endMs && !stop_) {
        // The player thinks for a while, sometimes looks away for seconds, and
        // sometimes acts twice within one tick (a quick hand, or a late tick).
        std::int64_t think = 20 + roll(chance(0.7) ? 150 : 600);
        if (chance(0.02)) {
            think = 1000 + roll(5000);
        } else if (chance(0.05)) {
            think = roll(10);
        }
        const std::int64_t target = std::min(endMs, scheduler_.now() + think);
        action_ = "timer events";
        // Stops at each due time instead of jumping to the target, so that check() sees the state
        // between timer events too.
        while (!stop_) {
            const std::optional<std::int64_t> due = scheduler_.nextDue();
            if (!due || *due > target) {
                break;
            }
            scheduler_.advanceTo(*due);
            ++tally_.events;
            check();
        }
        scheduler_.advanceTo(target);
        if (stop_) {
            break;
        }
        act();
        ++tally_.events;
        check();
    }
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "velmo_soak: %lld virtual s (seed %u) in %.1f s: %d program starts, %d level starts "
        "(%d cleared, %d lost, %d on Extreme), %d saves written and %d failed and reported, %d "
        "right and %d wrong words, %d power-ups, %d chords, %d word file loads; %lld events, %s\n",
        static_cast<long long>(scheduler_.now() / 1000), options_.seed, realSeconds,
        tally_.programStarts, tally_.levelStarts, tally_.cleared, tally_.lost, tally_.extremeStarts,
        tally_.savesWritten, tally_.savesFailed, tally_.rightWords, tally_.wrongWords,
        tally_.powerUps, tally_.chords, tally_.wordFileLoads, static_cast<long long>(tally_.events),
        failures_ == 0 ? "every invariant held" : "INVARIANTS BROKEN");
    return failures_ == 0 ? 0 : 1;
}

void Soak::act() {
    if (chance(0.002)) {
        action_ = chance(0.5) ? "close the window and start again" : "end command, start again";
        // The first letter tells the two texts apart: c closes the window, e uses the end command.
        // New wording must keep them different.
        if (action_[0] == 'c') {
            game().window().unload();
        } else {
            game().menuBar.endg.click();
        }
        startProgram();
        return;
    }
    // The order matters: a running level comes first, then a ranked clear, known by its save
    // button. A clear without that button, as in practice, does not reach onResults().
    if (game().shori.enabled()) {
        playLevel();
    } else if (game().hozon.visible()) {
        onResults();
    } else if (game().title.visible()) {
        onTitle();
    } else {
        startFromMenu();  // after a game over
    }
}

void Soak::startFromMenu() {
    form::MenuItem* items[] = {&game().menuBar.practice, &game().menuBar.normal,
                               &game().menuBar.night, &game().menuBar.hell};
    const int level = roll(4);
    action_ = "menu: start level " + std::to_string(level);
    items[level]->click();
    // Overwrites the values of a level still running, so a level cut short by a restart counts as
    // neither cleared nor lost.
    levelStartMs_ = scheduler_.now();
    levelRunning_ = true;
    lastByou_ = 0;
    ++tally_.levelStarts;
}

void Soak::onTitle() {
    // 0 to 4 press a chord key, 5 may load the word file, 5 to 7 take the Extreme label when it
    // shows, up to 8 one of the other labels, and 9 the menu.
    const int what = roll(10);
    if (what < 5) {
        // A chord of the modifiers, one key at a time with what is held.
        const std::int16_t keys[] = {form::kKeyAlt, form::kKeyShift, form::kKeyControl};
        const std::int16_t masks[] = {form::kAltMask, form::kShiftMask, form::kCtrlMask};
        const int key = roll(3);
        const auto held =
            static_cast<std::int16_t>(masks[key] | (chance(0.5) ? masks[roll(3)] : 0));
        action_ = "chord key " + std::to_string(keys[key]) + " held " + std::to_string(held);
        game().window().keyDown(keys[key], held);
        ++tally_.chords;
        return;
    }
    if (what < 6 && game().menuBar.user.enabled() && chance(0.5)) {
        action_ = "menu: load the user word file";
        game().menuBar.user.click();
        ++tally_.wordFileLoads;
        messagesSeen_ = services_.messageBox.messages.size();
        return;
    }
    if (what < 8 && game().exstart.visible()) {
        action_ = "click exstart";
        game().exstart.click();
        ++tally_.extremeStarts;
    } else if (what < 9) {
        form::Label* labels[] = {&game().norstart, &game().marestart, &game().hellstart};
        form::Label& label = *labels[roll(3)];
        if (!label.visible() || label.left() >= kClientWidth) {
            action_ = "wait for the title labels";
            return;  // still sliding in beyond the right edge
        }
        action_ = "click title label " + label.name();
        label.click();
    } else {
        startFromMenu();
        return;
    }
    levelStartMs_ = scheduler_.now();
    levelRunning_ = true;
    lastByou_ = 0;
    ++tally_.levelStarts;
}

void Soak::onResults() {
    // A failed save leaves the button enabled, so a later action may try it again; after a written
    // one the player moves on to a new level.
    if (game().hozon.enabled() && chance(0.8)) {
        save();
        return;
    }
    if (game().exstart.visible() && chance(0.3)) {
        action_ = "click exstart after the results";
        game().exstart.click();
        ++tally_.extremeStarts;
        levelStartMs_ = scheduler_.now();
        levelRunning_ = true;
        lastByou_ = 0;
        ++tally_.levelStarts;
        return;
    }
    startFromMenu();
}

void Soak::playLevel() {
    const int what = roll(100);
    // Of 100 rolls, 0 to 59 type a falling word, 60 to 71 a wrong one and 72 to 75 press a
    // power-up. A 76 restarts three times in ten; the rest waits.
    if (what < 60) {
        typeWord();
    } else if (what < 72) {
        typeWrong();
    } else if (what < 76) {
        pressPowerUp();
    } else if (what < 77 && chance(0.3)) {
        startFromMenu();  // start afresh in the middle of a level
    } else if (what < 79 && game().exstart.visible()) {
        action_ = "click exstart under the input box";  // covered: the view sends no click
    } else {
        action_ = "wait";
    }
}

// What the player types reaches the box as the view hands it over: a
// disabled or hidden box refuses it.
void Soak::enter(const Text& text) {
    game().jiki.enterText(text);
}

void Soak::typeWord() {
    // Mostly the lowest word on the screen, sometimes any word in play.
    form::Label* chosen = nullptr;
    const int inPlay = slotsInPlay(game().state.nanido);
    for (int n = 0; n < inPlay; ++n) {
        form::Label* slot = game().slots[static_cast<std::size_t>(n)];
        // A word still wholly above the top edge cannot be seen, so the player does not type it.
        if (slot->caption().empty() || slot->top() + slot->height() <= 0) {
            continue;
        }
        // With four chances in five only a lower word replaces the choice; otherwise any word does
        // so three times in ten, whatever its height.
        if (chosen == nullptr || (chance(0.8) ? slot->top() > chosen->top() : chance(0.3))) {
            chosen = slot;
        }
    }
    if (chosen == nullptr) {
        action_ = "wait for a word";
        return;
    }
    const Text word = chosen->caption();
    action_ = "type the word of " + chosen->name();
    // For デジカメ the box gets デジ first and then the whole word.
    if (word.size() > 1 && chance(0.3)) {
        enter(word.substr(0, word.size() / 2));  // the input method commits in two steps
    }
    enter(word);
    ++tally_.rightWords;
}

void Soak::typeWrong() {
    const Text lowest = game().teki.caption();
    // Near misses of teki's caption, with a blank added or cut in half, then an empty entry and
    // others. The last is a word of the list and may match one that is falling, so a clear is
    // possible here too.
    const Text choices[] = {u"ちがう", lowest + u" ",   lowest.substr(0, lowest.size() / 2),
                            u"",       u"ＣＤ－ＲＯＭ", game().state.tango[1]};
    action_ = "type a wrong word";
    enter(choices[roll(6)]);
    ++tally_.wrongWords;
}

void Soak::pressPowerUp() {
    const std::int16_t keys[] = {form::kKeyF1, form::kKeyF2, form::kKeyF3};
    const int key = roll(3);
    action_ = "press F" + std::to_string(key + 1);
    // Random modifiers from 0 to 7, which must not change what the key does.
    game().window().keyDown(keys[key], static_cast<std::int16_t>(roll(8)));
    ++tally_.powerUps;
}

// Clicks the button and judges the outcome from outside: the record file before and after, the
// messages and the button. Both results are legal, since files_ fails at random, but each has its
// own rules.
void Soak::save() {
    const auto before = files_.files.find(kRecordFile);
    // Copied before the click, because a save replaces the string in the map. An absent value
    // means no file, which differs from an empty one.
    const std::optional<std::string> old =
        before == files_.files.end() ? std::nullopt : std::optional<std::string>(before->second);
    const std::size_t messages = services_.messageBox.messages.size();
    action_ = "click hozon";
    game().hozon.click();
    const auto after = files_.files.find(kRecordFile);
    const std::optional<std::string> now =
        after == files_.files.end() ? std::nullopt : std::optional<std::string>(after->second);
    const bool saved = game().hozon.caption() == u"保存完了！";
    if (files_.held() != 0) {
        fail("the save let go of the record file", "a hold is still taken after the click");
    }
    if (saved) {
        ++tally_.savesWritten;
        // The new first line with its line end. Without one, npos + 2 wraps to 1, and a single
        // byte fails the test for the line's start below.
        const std::string line = now ? now->substr(0, now->find("\r\n") + 2) : std::string();
        const std::optional<Text> text = ansi::decode(line);
        if (!now || !text ||
            !text->starts_with(u"レベル＝ " + game().state.reberu + u"　タイム＝ ") ||
            *now != line + old.value_or("")) {
            fail("a save puts its line before the old bytes",
                 "the record file is not the new line followed by the old content");
        }
        if (game().hozon.enabled() || services_.messageBox.messages.size() != messages) {
            fail("a save that reached the file uses up the button and shows nothing",
                 "after a written save");
        }
    } else {
        ++tally_.savesFailed;
        if (now != old) {
            fail("a failed save leaves the record file as it was", "the file changed");
        }
        if (services_.messageBox.messages.size() != messages + 1 || !game().hozon.enabled() ||
            game().hozon.caption() != u"保存する") {
            fail("a failed save is reported and keeps the button ready",
                 "no message, or the button is used up");
        }
    }
    // The message of a failed save has been checked here, so check() must not report it again.
    messagesSeen_ = services_.messageBox.messages.size();
}

std::string Soak::where() const {
    const GameState& st = game_->state;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "at virtual %lld ms, seed %u, after \"%s\": level %d, %d words left, %d s, "
                  "tick %s",
                  static_cast<long long>(scheduler_.now()), options_.seed, action_.c_str(),
                  st.nanido, st.nokorikazu, st.byou, game_->shori.enabled() ? "on" : "off");
    return buffer;
}

void Soak::fail(const std::string& kind, const std::string& detail) {
    ++failures_;
    // insert() tells whether the kind is new. Later breaks of the same kind raise the count
    // without being printed, so kind must stay a fixed text while detail may carry numbers.
    if (broken_.insert(kind).second) {
        std::fprintf(stderr, "velmo_soak: invariant broken: %s (%s), %s\n", kind.c_str(),
                     detail.c_str(), where().c_str());
    }
    if (!options_.keepGoing) {
        // Ends the loops in run(); a check() in progress still goes through its remaining tests.
        stop_ = true;
    }
}

// Judges the form as it stands between events. It also notices the end of a level for the tally,
// so it must run after each timer step and each action.
void Soak::check() {
    Form1& g = game();
    const GameState& st = g.state;
    const bool running = g.shori.enabled();

    if (st.nokorikazu < 0) {
        fail("the count of words to clear never falls below 0",
             "nokorikazu is " + std::to_string(st.nokorikazu) +
                 ": a word was cleared after the count reached 0 and before the next tick "
                 "handed over to the results, so the level can no longer end");
    }
    if (g.nokori.visible() && g.nokori2.caption() != numbers::integerText(st.nokorikazu)) {
        fail("the count shown is the count", "nokori2 shows another number");
    }

    // Only the level's slots show a word on the screen; others wait above
    // its top edge.
    const int inPlay = slotsInPlay(st.nanido);
    for (std::size_t n = 0; n < g.slots.size(); ++n) {
        const form::Label& slot = *g.slots[n];
        const bool onScreen = slot.visible() && !slot.caption().empty() &&
                              slot.top() + slot.height() > 0 && slot.top() < kClientHeight &&
                              slot.left() < kClientWidth;
        if (onScreen && static_cast<int>(n) >= inPlay) {
            fail("never more slots showing than the level uses",
                 g.slots[n]->name() + " shows outside the level's slots");
        }
        if (running && slot.top() >= kGameOverLine && static_cast<int>(n) < inPlay) {
            fail("no word of a running level lies at the input box",
                 slot.name() + " reached the game-over line and the level runs on");
        }
    }

    // The clock never goes back, and counts the level's whole seconds.
    if (running != g.Timer1.enabled()) {
        fail("the tick and the seconds clock run together", "one runs without the other");
    }
    if (levelRunning_ && running) {
        // At 3250 ms whole is 3, so byou may be 3 or 4; a 2 or a 5 breaks the rule. The lower
        // bound stops at 32767, the largest value a signed 16-bit count can hold.
        const std::int64_t whole = (scheduler_.now() - levelStartMs_) / 1000;
        if (st.byou < lastByou_ || st.byou < std::min<std::int64_t>(whole, 32767) ||
            st.byou > whole + 1) {
            fail("the clock never goes back and counts the level's seconds",
                 "byou " + std::to_string(st.byou) + " after " + std::to_string(whole) +
                     " whole seconds, " + std::to_string(lastByou_) + " before");
        }
        lastByou_ = st.byou;
    }
    // The first check after the tick stopped. Any caption but the game-over one counts as a clear,
    // practice included.
    if (!running && levelRunning_) {
        levelRunning_ = false;
        const bool cleared = g.gameover.caption() != u"ゲームオーバー";
        ++(cleared ? tally_.cleared : tally_.lost);
    }
    if (running && (!g.jiki.visible() || !g.jiki.enabled() || g.gameover.visible() ||
                    g.hozon.visible() || g.kekka.visible())) {
        fail("a running level shows the input box and no results", "results or a hidden box");
    }
    if (st.ugoki == kFalse && (st.teishi < 0 || st.teishi >= kTimeStopTicks)) {
        fail("a time stop lasts at most ten seconds", "teishi " + std::to_string(st.teishi));
    }

    // The save button only after a ranked clear with the built-in words.
    if (g.hozon.visible() && g.hozon.enabled()) {
        // Holds as long as kNormal to kExtreme are numbered without a gap and practice lies
        // outside them.
        const bool ranked = st.nanido >= kNormal && st.nanido <= kExtreme;
        // Recomputes the password from motomoji and compares labels with state, so a button left
        // over from an earlier level or a stale label is caught.
        if (!ranked || st.seiki != kTrue || st.nokorikazu != 0 || running ||
            g.gameover.caption() != st.reberu + u"レベルクリアー！" ||
            g.kekkaT.caption() != numbers::integerText(st.byou) || g.kekkaP.caption() != st.pasu ||
            st.pasu != angou(st.motomoji)) {
            fail("the save button is enabled only on a ranked clear",
                 "enabled without a ranked clear with the built-in words and its password");
        }
    }
    const Text& caption = g.gameover.caption();
    if (g.gameover.visible() && caption != u"ゲームオーバー" &&
        caption != u"次はNormalを目指せ！" && !caption.ends_with(u"レベルクリアー！")) {
        fail("the end of a level shows one of its captions", "another caption");
    }

    // The word list keeps its layout whatever was loaded.
    if (st.tangokazu < 1 || st.tangokazu > 1001 || !st.tango[0].empty()) {
        fail("the word list keeps its bounds", "tangokazu " + std::to_string(st.tangokazu));
    } else {
        for (std::size_t n = static_cast<std::size_t>(st.tangokazu); n < st.tango.size(); ++n) {
            if (!st.tango[n].empty()) {
                fail("the word list keeps its bounds", "a word above the count");
                break;
            }
        }
    }

    // The record file changes only in a save, and only under its hold.
    if (files_.unguarded != 0) {
        fail("the record file is read and replaced only while held", "outside a hold");
        // Reset, so that with --keep-going one break is not counted again at each later check.
        files_.unguarded = 0;
    }
    if (services_.messageBox.messages.size() != messagesSeen_) {
        fail("messages come only from a save or a word file load", "a message out of turn");
        messagesSeen_ = services_.messageBox.messages.size();
    }
}

// Reads the environment first and the arguments after it, so --seconds wins over VELMO_LONG. An
// unknown argument, or an option without its value at the end, gives no options at all.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    const char* longRun = std::getenv("VELMO_LONG");
    if (longRun != nullptr && *longRun != '\0' && std::strcmp(longRun, "0") != 0) {
        options.seconds = kLongSeconds;
    }
    // Random unless --seed follows; the summary and the failure reports print it, so that the run
    // can be repeated.
    options.seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atoll(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--keep-going") {
            options.keepGoing = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace
}  // namespace velmo::play::soak

int main(int argc, char** argv) {
    const std::optional<velmo::play::soak::Options> options =
        velmo::play::soak::parseOptions(argc, argv);
    // Exit code 2 is a wrong call, 1 a broken invariant and 0 a run without one.
    if (!options || options->seconds < 1) {
        std::fprintf(stderr, "usage: velmo_soak [--seconds N] [--seed S] [--keep-going]\n");
        return 2;
    }
    velmo::play::soak::Soak soak(*options);
    return soak.run();
}
