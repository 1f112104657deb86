#pragma once

namespace velmo::mididevice {

// The position of one opened song as it plays. A new playback stands halted
// at the song's start.
class SongPlayback {
  public:
    virtual ~SongPlayback() = default;

    // Plays on from the current position, without waiting.
    virtual void start() = 0;
    // Halts, keeping the position; sounding notes are silenced.
    virtual void halt() = 0;
    // Halts and goes back to the start, with the song's initial tempo.
    virtual void rewind() = 0;
    // True once the position has reached the song's last event.
    virtual bool finished() = 0;
};

}  // namespace velmo::mididevice
