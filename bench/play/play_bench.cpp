// Cost of the play screen's hot paths at the Extreme level, where all nine
// slots are in play: one game tick (the 10 ms `shori` event) and one change
// of the input box's text. Prints figures only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "form/Scheduler.h"
#include "play/Form1.h"
#include "play/Levels.h"
#include "support/NullRuntime.h"

namespace {

using namespace velmo;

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
    test::NullRuntime services;
    form::Scheduler scheduler;
    Runtime runtime = services.runtime();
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
