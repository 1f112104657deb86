/*
 * Adds up the time of past runs in played_ and measures the current one from runSince_, so a
 * halted song keeps its position.
 */
#include "mididevice/ClockPlayback.h"

#include <utility>

namespace velmo::mididevice {

ClockPlayback::ClockPlayback(std::chrono::microseconds duration, Clock clock)
    : duration_(duration), clock_(std::move(clock)) {}

void ClockPlayback::start() {
    if (!running_) {
        running_ = true;
        runSince_ = clock_();
    }
}

void ClockPlayback::halt() {
    if (running_) {
        // Read while running_ is still set, or the current run would be left out.
        played_ = position();
        running_ = false;
    }
}

void ClockPlayback::rewind() {
    running_ = false;
    played_ = {};
}

bool ClockPlayback::finished() {
    return position() >= duration_;
}

std::chrono::steady_clock::duration ClockPlayback::position() const {
    return running_ ? played_ + (clock_() - runSince_) : played_;
}

}  // namespace velmo::mididevice
