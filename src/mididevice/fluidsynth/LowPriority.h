#pragma once

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmo::mididevice::fluidsynth {

// The niceness of the music's background threads (setting up the
// synthesizer, synthesizing a song into memory): the game's own threads come
// first. They hold no lock the game's thread waits for.
inline constexpr int kBackgroundNice = 10;

// Lowers the calling thread alone: on Linux each thread has a niceness of
// its own.
inline void lowerThisThreadsPriority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
}

}  // namespace velmo::mididevice::fluidsynth
