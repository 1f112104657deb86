// Cost of the play screen's hot paths at the Extreme level, where all nine
// slots are in play: one game tick (the 10 ms `shori` event) and one change
// of the input box's text. Prints figures only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "form/Scheduler.h"
#include "platform/ClockSeededRandom.h"
#include "platform/Runtime.h"
#include "play/Form1.h"
#include "play/Levels.h"

namespace {

using namespace velmo;

// Services that do nothing, so only the game's own work is measured.
struct Quiet : Beeper,
               MessageBox,
               SettingsStore,
               Shell,
               ProcessControl,
               DateTimeSource,
               LocaleText,
               FileSystem,
               Paths,
               MciInterface,
               WindowHost,
               Desktop {
    void beep() override {}
    void showError(const Text&) override {}
    Text getSetting(const Text&, const Text&, const Text&, const Text& fallback) override {
        return fallback;
    }
    void saveSetting(const Text&, const Text&, const Text&, const Text&) override {}
    bool openDocument(const Text&, const Text&) override { return true; }
    void endNow() override {}
    DateTime now() override { return {2026, 1, 1, 12, 0, 0}; }
    Text generalDate(const DateTime&) override { return u"2026/01/01 12:00:00"; }
    char16_t decimalSeparator() override { return u'.'; }
    std::optional<std::vector<Text>> listFiles(const Text&) override { return std::vector<Text>{}; }
    FileRead readFile(const Text&, std::size_t) override { return {FileError::NotFound, {}}; }
    FileError replaceFile(const Text&, std::string_view) override { return FileError::None; }
    Text currentFolder() override { return u"."; }
    Text executableFolder() override { return u"."; }
    char16_t separator() override { return u'/'; }
    unsigned sendString(std::string_view, char*, std::size_t) override { return 0; }
    void showModeless(form::Window&) override {}
    std::vector<ScreenRect> screens() override { return {}; }
};

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start, int count) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
    return static_cast<double>(ns.count()) / count;
}

void report(const char* what, const std::vector<double>& perBatch) {
    double sum = 0;
    double best = perBatch.front();
    for (double v : perBatch) {
        sum += v;
        best = std::min(best, v);
    }
    std::printf("%-44s mean %8.1f ns   best batch %8.1f ns\n", what,
                sum / static_cast<double>(perBatch.size()), best);
}

}  // namespace

int main() {
    Quiet quiet;
    ClockSeededRandom random;
    Runtime runtime{quiet, quiet, quiet, random, quiet, quiet, quiet,
                    quiet, quiet, quiet, quiet,  quiet, quiet};
    form::Scheduler scheduler;
    play::Form1 form(runtime, scheduler);
    form.window().load();

    constexpr int kBatches = 400;
    constexpr int kTicksPerBatch = 40;  // short enough that no word reaches the warning line

    // One game tick: refill, nine fall draws with four re-seeds, both line tests.
    std::vector<double> tickNs;
    for (int b = 0; b < kBatches; ++b) {
        form.startLevel(velmo::play::kExtreme);
        const auto start = Clock::now();
        for (int i = 0; i < kTicksPerBatch; ++i) {
            form.shori.onTimer();
        }
        tickNs.push_back(nsSince(start, kTicksPerBatch));
    }
    report("game tick at Extreme (shori event)", tickNs);

    // The same through the scheduler: 10 ms of virtual time raises the game
    // tick and the animation tick.
    std::vector<double> stepNs;
    for (int b = 0; b < kBatches; ++b) {
        form.startLevel(velmo::play::kExtreme);
        const auto start = Clock::now();
        for (int i = 0; i < kTicksPerBatch; ++i) {
            scheduler.advanceBy(10);
        }
        stepNs.push_back(nsSince(start, kTicksPerBatch));
    }
    report("10 ms of virtual time at Extreme", stepNs);

    // A change that matches the last slot: nine comparisons, the clear, the
    // nested change raised by emptying the box, and the count update.
    form.startLevel(velmo::play::kExtreme);
    form.shori.setEnabled(false);
    constexpr int kChanges = 2000;
    const Text word = u"高層ビル";
    std::vector<double> matchNs;
    for (int b = 0; b < kBatches / 4; ++b) {
        const auto start = Clock::now();
        for (int i = 0; i < kChanges; ++i) {
            form.teki9.setCaption(word);
            form.jiki.setText(word);
            form.state.nokorikazu = 90;
        }
        matchNs.push_back(nsSince(start, kChanges));
    }
    report("Change matching slot 9 at Extreme", matchNs);

    // A change that matches nothing: nine comparisons.
    std::vector<double> missNs;
    const Text texts[2] = {u"こうそうび", u"こうそうびる"};
    for (int b = 0; b < kBatches / 4; ++b) {
        const auto start = Clock::now();
        for (int i = 0; i < kChanges; ++i) {
            form.jiki.setText(texts[i & 1]);
        }
        missNs.push_back(nsSince(start, kChanges));
    }
    report("Change matching nothing at Extreme", missNs);
    return 0;
}
