/*
 * Assembles MIDI file bytes in memory, so that a test can state a song as a chain of calls. Each
 * event call appends a delta time and the event's bytes to one buffer and returns the builder;
 * chunk() wraps that buffer as a track, and smf() joins finished chunks behind a file header.
 * Nothing is validated and no end-of-track event is added, so malformed tracks can be built as
 * readily as good ones.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace velmo::test {

// Builds Standard MIDI File bytes for tests, event by event.
class TrackBuilder {
  public:
    TrackBuilder& event(std::uint32_t delta, std::initializer_list<int> bytes) {
        variable(delta);
        for (int byte : bytes) {
            data_.push_back(static_cast<char>(byte));
        }
        return *this;
    }
    TrackBuilder& tempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
        // Three bytes, highest first: 500000 is 0x07A120 and gives 07 A1 20. Bits above the 24th
        // are lost when event() narrows to char.
        return event(delta, {0xFF, 0x51, 0x03, static_cast<int>(microsPerQuarter >> 16),
                             static_cast<int>((microsPerQuarter >> 8) & 0xFF),
                             static_cast<int>(microsPerQuarter & 0xFF)});
    }
    TrackBuilder& program(std::uint32_t delta, int channel, int program) {
        return event(delta, {0xC0 | channel, program});
    }
    TrackBuilder& noteOn(std::uint32_t delta, int key, int velocity = 100) {
        return event(delta, {0x90, key, velocity});
    }
    TrackBuilder& noteOff(std::uint32_t delta, int key) { return event(delta, {0x80, key, 0}); }
    TrackBuilder& endOfTrack(std::uint32_t delta) { return event(delta, {0xFF, 0x2F, 0x00}); }
    // Bytes as they stand, delta times included.
    TrackBuilder& raw(const std::string& bytes) {
        data_ += bytes;
        return *this;
    }

    // The chunk: "MTrk", length, events.
    std::string chunk() const { return "MTrk" + bigEndian(data_.size(), 4) + data_; }

    // Keeps only the low `bytes` bytes of the value: 480 in two bytes is 01 E0.
    static std::string bigEndian(std::uint64_t value, int bytes) {
        std::string out;
        for (int i = bytes - 1; i >= 0; --i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
        return out;
    }

  private:
    void variable(std::uint32_t value) {
        // Built from the last byte backwards, seven bits at a time; every byte but the last
        // carries the high bit. 480 becomes 83 60, and zero still yields one byte.
        std::string bytes(1, static_cast<char>(value & 0x7F));
        while ((value >>= 7) != 0) {
            bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
        }
        data_ += bytes;
    }

    std::string data_;
};

// "MThd" with its six bytes, followed by the given chunks.
inline std::string smfHeader(int format, int tracks, int division) {
    return "MThd" + TrackBuilder::bigEndian(6, 4) + TrackBuilder::bigEndian(format, 2) +
           TrackBuilder::bigEndian(tracks, 2) + TrackBuilder::bigEndian(division, 2);
}

inline std::string smf(int format, int division, std::initializer_list<std::string> chunks) {
    // The announced track count follows the chunks given; for a count that disagrees, call
    // smfHeader() directly.
    std::string file = smfHeader(format, static_cast<int>(chunks.size()), division);
    for (const std::string& chunk : chunks) {
        file += chunk;
    }
    return file;
}

}  // namespace velmo::test
