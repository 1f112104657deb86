/*
 * Checks a MIDI file's bytes and extracts its timing. parse reads the header, then cuts the file
 * into chunks and hands each track to parseTrack, which sums the deltas into absolute ticks and
 * passes tempo changes back through a callback. The changes of all tracks land in one list, sorted
 * at the end because microsAt walks it in tick order. ByteReader does the bounds checks, and a
 * failed read rejects the whole file.
 */
#include "mididevice/StandardMidiFile.h"

#include <algorithm>
#include <climits>

namespace velmo::mididevice {

namespace {

// Reads big-endian fields and variable-length quantities, failing instead of
// running past the end.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - pos_; }

    // Checks the full width first, so a failed read consumes nothing. `count` may be 4 at most, or
    // the first bytes are shifted out. The bytes 01 E0 give 480.
    std::optional<std::uint32_t> fixed(int count) {
        if (left() < static_cast<std::size_t>(count)) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[pos_++]);
        }
        return value;
    }

    // At most four bytes, as the file format allows (up to 0x0FFFFFFF).
    std::optional<std::uint32_t> variable() {
        // Each byte adds seven bits, and a clear high bit ends the number: 81 48 gives 1 * 128 +
        // 72 = 200. A fourth byte with its high bit still set is refused.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            if (left() == 0) {
                return std::nullopt;
            }
            const auto byte = static_cast<unsigned char>(bytes_[pos_++]);
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80u) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    // The result is a view into the same bytes, not a copy, so it lives only as long as they do.
    std::optional<std::string_view> take(std::size_t count) {
        if (left() < count) {
            return std::nullopt;
        }
        const std::string_view part = bytes_.substr(pos_, count);
        pos_ += count;
        return part;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

constexpr std::uint32_t kMetaEvent = 0xFF;
constexpr std::uint32_t kSysEx = 0xF0;
constexpr std::uint32_t kSysExContinuation = 0xF7;
constexpr std::uint32_t kMetaEndOfTrack = 0x2F;
constexpr std::uint32_t kMetaSetTempo = 0x51;

struct TrackTiming {
    std::int64_t lastTick = 0;
};

// Walks one track chunk's events. Running status is accepted after meta and
// system-exclusive events too, as the player accepts it.
template <typename OnTempo>
std::optional<TrackTiming> parseTrack(std::string_view chunk, OnTempo onTempo) {
    ByteReader in(chunk);
    TrackTiming timing;
    std::int64_t tick = 0;
    std::uint32_t runningStatus = 0;
    while (in.left() > 0) {
        const auto delta = in.variable();
        if (!delta) {
            return std::nullopt;
        }
        tick += *delta;
        if (tick > INT_MAX) {
            return std::nullopt;  // the player counts ticks in an int
        }
        const auto first = in.fixed(1);
        if (!first) {
            return std::nullopt;
        }
        timing.lastTick = tick;
        if (*first == kMetaEvent) {
            const auto type = in.fixed(1);
            // Each read runs only if the one before it succeeded, so the check of `data` covers
            // all three.
            const auto length = type ? in.variable() : std::nullopt;
            const auto data = length ? in.take(*length) : std::nullopt;
            if (!data) {
                return std::nullopt;
            }
            // Whatever follows in the chunk is ignored. The caller has already taken the whole
            // chunk, so the next one is still found at its right place.
            if (*type == kMetaEndOfTrack) {
                return timing;
            }
            if (*type == kMetaSetTempo) {
                if (data->size() != 3) {
                    return std::nullopt;
                }
                // The size was checked just above, so this read cannot fail. 07 A1 20 gives
                // 500000, the default tempo.
                const std::uint32_t tempo = *ByteReader(*data).fixed(3);
                if (tempo == 0) {
                    return std::nullopt;
                }
                onTempo(tick, tempo);
            }
        } else if (*first == kSysEx || *first == kSysExContinuation) {
            const auto length = in.variable();
            if (!length || !in.take(*length)) {
                return std::nullopt;
            }
        } else {
            // Counts the data bytes already consumed in `first`. After 90 3C 40, a following event
            // 3E 40 reuses status 90: `first` is 3E, so one more byte is taken.
            std::size_t dataBytes;
            if ((*first & 0x80u) != 0) {
                if (*first > kSysEx) {
                    return std::nullopt;  // system common and real-time bytes have no place here
                }
                runningStatus = *first;
                dataBytes = 0;
            } else if (runningStatus != 0) {
                dataBytes = 1;  // `first` was the first data byte
            } else {
                return std::nullopt;
            }
            // The low four bits are the channel. Program change (C0) and channel pressure (D0)
            // carry one data byte, the other channel messages two.
            const std::uint32_t kind = runningStatus & 0xF0u;
            const std::size_t length = (kind == 0xC0u || kind == 0xD0u) ? 1 : 2;
            if (!in.take(length - dataBytes)) {
                return std::nullopt;
            }
        }
    }
    // A chunk that ends between events without an end-of-track event is accepted too, and an empty
    // one ends at tick 0.
    return timing;
}

bool isChunkId(std::string_view id) {
    // Holds whether char is signed or not: bytes from 0x80 up fail the first test as negatives or
    // the second as large values.
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

std::optional<StandardMidiFile> StandardMidiFile::parse(std::string_view bytes) {
    ByteReader in(bytes);
    const auto magic = in.take(4);
    if (!magic || *magic != "MThd") {
        return std::nullopt;
    }
    const auto headerLength = in.fixed(4);
    const auto format = in.fixed(2);
    const auto tracks = in.fixed(2);
    // A failed read leaves too few bytes for all the later ones to succeed, so checking `division`
    // alone covers the four fields.
    const auto division = in.fixed(2);
    // The player reads exactly six header bytes whatever the length says.
    if (!division || *headerLength != 6 || *format > 1 || *tracks == 0 ||
        (*format == 0 && *tracks != 1) || *division == 0 || (*division & 0x8000u) != 0) {
        return std::nullopt;
    }

    StandardMidiFile file;
    file.format_ = static_cast<int>(*format);
    file.trackCount_ = static_cast<int>(*tracks);
    file.ticksPerQuarter_ = static_cast<int>(*division);
    auto onTempo = [&](std::int64_t tick, std::uint32_t tempo) {
        file.tempos_.push_back({tick, tempo});
    };
    // Only MTrk chunks advance the count. A file that runs out before the declared number of
    // tracks is refused, and bytes after the last one are not looked at.
    for (std::uint32_t track = 0; track < *tracks;) {
        const auto id = in.take(4);
        const auto length = in.fixed(4);
        const auto chunk = length ? in.take(*length) : std::nullopt;
        if (!chunk || !isChunkId(*id)) {
            return std::nullopt;
        }
        if (*id != "MTrk") {
            continue;  // chunks of other kinds are skipped, as the format says
        }
        const auto timing = parseTrack(*chunk, onTempo);
        if (!timing) {
            return std::nullopt;
        }
        file.endTick_ = std::max(file.endTick_, timing->lastTick);
        ++track;
    }
    // Stable, so that of several changes at one tick the last one read wins: microsAt gives the
    // earlier ones a stretch of zero ticks.
    std::stable_sort(file.tempos_.begin(), file.tempos_.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return file;
}

// With 480 ticks per quarter and a change to 250000 at tick 960, tick 1440 lies at 960 * 500000 /
// 480 + 480 * 250000 / 480 = 1250000 microseconds.
std::int64_t StandardMidiFile::microsAt(std::int64_t tick) const {
    std::int64_t micros = 0;
    std::int64_t fromTick = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos_) {
        if (change.tick >= tick) {
            break;
        }
        // Multiplied before dividing to keep the precision. Ticks up to INT_MAX times a three-byte
        // tempo stay below 2^55, within 64 bits.
        micros += (change.tick - fromTick) * tempo / ticksPerQuarter_;
        fromTick = change.tick;
        tempo = change.microsPerQuarter;
    }
    return micros + (tick - fromTick) * tempo / ticksPerQuarter_;
}

}  // namespace velmo::mididevice
