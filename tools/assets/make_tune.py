#!/usr/bin/env python3
"""Writes Velmo's own background tune, assets/velmo-theme.mid.

A Standard MIDI File, type 1, 480 ticks per quarter note, 140 beats per minute
in 4/4: 28 bars, 48 seconds. A minor, upbeat, four tracks after the tempo track:

  channel 1   melody       GM program 81 "Lead 1 (square)"   (program number 80)
  channel 2   bass         GM program 39 "Synth Bass 1"      (program number 38)
  channel 3   chord stabs  GM program 5  "Electric Piano 1"  (program number 4)
  channel 10  drums        GM percussion: kick, snare, hi-hats, crash

Form: 2 bars intro, an 8-bar theme, an 8-bar middle part, the theme again
with a closing bar, and 2 bars of ending.

Usage:
  make_tune.py [output file]   write the file (default: assets/velmo-theme.mid)
  make_tune.py --check [file]  parse a file back and print what it holds;
                               exits non-zero when it is not well-formed
The output is deterministic: running it again gives a byte-identical file.
"""

import pathlib
import struct
import sys

PPQ = 480  # ticks per quarter note
EIGHTH = PPQ // 2
SIXTEENTH = PPQ // 4
BAR = 4 * PPQ
BPM = 140

MELODY_CH, BASS_CH, CHORD_CH, DRUM_CH = 0, 1, 2, 9  # channels 1, 2, 3 and 10
PROGRAMS = {MELODY_CH: 80, BASS_CH: 38, CHORD_CH: 4}  # 0-based GM program numbers

KICK, SNARE, CLOSED_HAT, OPEN_HAT, CRASH = 36, 38, 42, 46, 49

NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
              "A": 9, "A#": 10, "B": 11}


def note(name):
    """'A4' -> 69 (middle C is C4 = 60)."""
    return 12 * (int(name[-1]) + 1) + NOTE_INDEX[name[:-1]]


# ---------------------------------------------------------------- the music
#
# Melody bars: (note or None for a rest, length in eighths); each bar is 8 eighths.

THEME = [
    [("E5", 1), ("A5", 1), ("E5", 1), ("C5", 1), ("D5", 1), ("E5", 2), ("A4", 1)],  # Am
    [("C5", 1), ("D5", 1), ("F5", 2), ("E5", 1), ("D5", 1), ("C5", 2)],  # F
    [("G4", 1), ("C5", 1), ("E5", 1), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 1), ("E5", 1)],  # C
    [("D5", 3), ("B4", 1), ("G4", 2), (None, 2)],  # G
    [("E5", 1), ("A5", 1), ("B5", 1), ("C6", 1), ("B5", 1), ("A5", 1), ("E5", 2)],  # Am
    [("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1), ("A4", 2), ("C5", 2)],  # F
    [("B4", 1), ("D5", 1), ("G5", 2), ("F5", 1), ("E5", 1), ("D5", 2)],  # G
]
THEME_TURN = [("E5", 3), ("D5", 1), ("C5", 1), ("B4", 1), ("G#4", 2)]  # E, leads back to Am
THEME_CLOSE = [("A5", 4), ("E5", 1), ("C5", 1), ("A4", 2)]  # Am, comes to rest

MIDDLE = [
    [("A5", 2), (None, 1), ("A5", 1), ("G5", 1), ("F5", 1), ("G5", 2)],  # F
    [("G5", 2), (None, 1), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 2)],  # G
    [("E5", 2), (None, 1), ("E5", 1), ("G5", 1), ("B5", 1), ("G5", 2)],  # Em
    [("A5", 4), ("E5", 2), ("C5", 2)],  # Am
    [("D5", 1), ("F5", 1), ("A5", 1), ("D6", 1), ("C6", 1), ("A5", 1), ("F5", 2)],  # Dm
    [("E5", 1), ("G5", 1), ("B5", 1), ("E6", 1), ("D6", 1), ("B5", 1), ("G5", 2)],  # Em
    [("A5", 1), ("G5", 1), ("F5", 1), ("A5", 1), ("C6", 2), ("A5", 2)],  # F
    [("B5", 2), ("G5", 1), ("D6", 3), (None, 2)],  # G
]

ENDING = [
    [("E5", 1), ("C5", 1), ("A4", 1), ("E5", 1), ("C5", 1), ("A4", 1), ("E4", 2)],  # Am
    [("A5", 4), (None, 4)],  # Am, the final hit
]

INTRO = [[(None, 8)], [(None, 8)]]

MELODY = INTRO + THEME + [THEME_TURN] + MIDDLE + THEME + [THEME_CLOSE] + ENDING

CHORDS = {  # triad voicings around middle C, and the bass root
    "Am": (("A3", "C4", "E4"), "A2"),
    "F": (("A3", "C4", "F4"), "F2"),
    "C": (("G3", "C4", "E4"), "C3"),
    "G": (("G3", "B3", "D4"), "G2"),
    "E": (("G#3", "B3", "E4"), "E2"),
    "Em": (("G3", "B3", "E4"), "E2"),
    "Dm": (("A3", "D4", "F4"), "D2"),
}

THEME_CHORDS = ["Am", "F", "C", "G", "Am", "F", "G"]
PROGRESSION = (["Am", "Am"] + THEME_CHORDS + ["E"] +
               ["F", "G", "Em", "Am", "Dm", "Em", "F", "G"] + THEME_CHORDS + ["Am"] + ["Am", "Am"])

BARS = len(MELODY)
SECTION_STARTS = {2, 10, 18}  # bars that open with a crash
FILL_BARS = {1, 9, 17, 25}  # bars that end with a snare fill
FINAL_BAR = BARS - 1


# ---------------------------------------------------------------- events
#
# An event is (tick, order, bytes); order puts note-offs before note-ons at the
# same tick, so a repeated note is released before it sounds again.


def note_events(channel, tick, length, key, velocity):
    # the note-off is a note-on with velocity 0, so that running status covers both
    return [(tick, 1, bytes((0x90 | channel, key, velocity))),
            (tick + length, 0, bytes((0x90 | channel, key, 0)))]


def melody_events():
    events = []
    for bar, phrase in enumerate(MELODY):
        assert sum(length for _, length in phrase) == 8, f"melody bar {bar} is not 8 eighths"
        tick = bar * BAR
        for name, length in phrase:
            if name is not None:
                events += note_events(MELODY_CH, tick, length * EIGHTH * 9 // 10, note(name), 100)
            tick += length * EIGHTH
    return events


def bass_events():
    events = []
    for bar, chord in enumerate(PROGRESSION):
        root = note(CHORDS[chord][1])
        start = bar * BAR
        if bar == FINAL_BAR:
            return events + note_events(BASS_CH, start, 2 * PPQ, root, 100)
        # driving eighths with octave leaps; the last eighth leads on with the fifth
        for step, key in enumerate([root, root, root + 12, root, root, root, root + 12, root + 7]):
            events += note_events(BASS_CH, start + step * EIGHTH, EIGHTH * 4 // 5, key, 92)
    return events


def chord_events():
    events = []
    for bar, chord in enumerate(PROGRESSION):
        keys = [note(n) for n in CHORDS[chord][0]]
        start = bar * BAR
        if bar < 2:
            continue  # the intro is bass and drums only
        if bar == FINAL_BAR:
            for key in keys + [keys[0] + 12]:
                events += note_events(CHORD_CH, start, 2 * PPQ, key, 90)
            return events
        # short stabs on the off-beats
        for beat in range(4):
            for key in keys:
                events += note_events(CHORD_CH, start + beat * PPQ + EIGHTH, SIXTEENTH, key, 72)
    return events


def drum_events():
    events = []

    def hit(tick, key, velocity):
        events.extend(note_events(DRUM_CH, tick, SIXTEENTH, key, velocity))

    for bar in range(BARS):
        start = bar * BAR
        if bar == FINAL_BAR:
            hit(start, KICK, 120)
            hit(start, CRASH, 115)
            break
        if bar in SECTION_STARTS:
            hit(start, CRASH, 110)
        fill = bar in FILL_BARS
        for step in range(8):
            tick = start + step * EIGHTH
            if fill and step >= 6:
                continue  # the fill takes the last beat
            if step == 7 and bar % 2 == 1:
                hit(tick, OPEN_HAT, 78)
            else:
                hit(tick, CLOSED_HAT, 82 if step % 2 == 0 else 64)
        for tick in (start, start + 2 * PPQ, start + 2 * PPQ + EIGHTH):
            hit(tick, KICK, 112)
        if bar != 0:  # the first bar is kick and hats only
            hit(start + PPQ, SNARE, 100)
            if not fill:
                hit(start + 3 * PPQ, SNARE, 100)
        if fill:
            for k in range(4):
                hit(start + 3 * PPQ + k * SIXTEENTH, SNARE, 80 + 10 * k)
    return events


# ---------------------------------------------------------------- writing


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes((0xFF, kind)) + variable_length(len(data)) + data


def track_chunk(events, end_tick):
    """Sorts the events, adds end-of-track and encodes them with delta times.

    Channel messages use running status: a status byte equal to the previous one
    is left out. Meta events end the running status, as the file format says.
    """
    data = bytearray()
    now = 0
    running = None
    for tick, _, payload in sorted(events, key=lambda e: (e[0], e[1])):
        data += variable_length(tick - now)
        now = tick
        if payload[0] == 0xFF:
            running = None
            data += payload
        elif payload[0] == running:
            data += payload[1:]
        else:
            running = payload[0]
            data += payload
    data += variable_length(max(end_tick - now, 0)) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def setup_events(channel, name, volume, pan, reverb):
    events = [(0, -3, meta(0x03, name.encode("ascii")))]
    if channel in PROGRAMS:
        events.append((0, -2, bytes((0xC0 | channel, PROGRAMS[channel]))))
    for controller, value in ((7, volume), (10, pan), (91, reverb)):
        events.append((0, -1, bytes((0xB0 | channel, controller, value))))
    return events


def build():
    end_tick = BARS * BAR
    tempo = [
        (0, -3, meta(0x03, b"Velmo theme")),
        (0, -2, meta(0x58, bytes((4, 2, 24, 8)))),  # 4/4
        (0, -2, meta(0x59, bytes((0, 0)))),  # A minor shares C major's key signature
        (0, -1, meta(0x51, (60_000_000 // BPM).to_bytes(3, "big"))),
    ]
    tracks = [
        track_chunk(tempo, end_tick),
        track_chunk(setup_events(MELODY_CH, "Lead", 96, 64, 40) + melody_events(), end_tick),
        track_chunk(setup_events(BASS_CH, "Bass", 104, 64, 10) + bass_events(), end_tick),
        track_chunk(setup_events(CHORD_CH, "Chords", 80, 78, 50) + chord_events(), end_tick),
        track_chunk(setup_events(DRUM_CH, "Drums", 100, 64, 30) + drum_events(), end_tick),
    ]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(tracks)


# ---------------------------------------------------------------- checking


class MidiError(Exception):
    pass


def read_variable(data, pos):
    value = 0
    for _ in range(4):
        if pos >= len(data):
            raise MidiError("variable-length number runs past the track")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise MidiError("variable-length number longer than four bytes")


def parse(data):
    """Parses a Standard MIDI File; returns (format, division, tracks of (tick, event) lists)."""
    if data[:4] != b"MThd" or len(data) < 14:
        raise MidiError("no MThd header")
    length, fmt, count, division = struct.unpack(">IHHH", data[4:14])
    pos = 8 + length
    tracks = []
    for index in range(count):
        if data[pos:pos + 4] != b"MTrk":
            raise MidiError(f"track {index}: no MTrk chunk")
        (size,) = struct.unpack(">I", data[pos + 4:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if len(body) != size:
            raise MidiError(f"track {index}: truncated")
        pos += 8 + size
        events, tick, p, status, ended = [], 0, 0, None, False
        while p < len(body):
            if ended:
                raise MidiError(f"track {index}: data after end-of-track")
            delta, p = read_variable(body, p)
            tick += delta
            byte = body[p]
            if byte == 0xFF:
                status = None
                kind = body[p + 1]
                n, p = read_variable(body, p + 2)
                events.append((tick, ("meta", kind, bytes(body[p:p + n]))))
                p += n
                ended = kind == 0x2F
            elif byte in (0xF0, 0xF7):
                status = None
                n, p = read_variable(body, p + 1)
                p += n
            else:
                if byte & 0x80:
                    status, p = byte, p + 1
                elif status is None:
                    raise MidiError(f"track {index}: running status without a status byte")
                width = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
                events.append((tick, ("midi", status, bytes(body[p:p + width]))))
                p += width
        if not ended:
            raise MidiError(f"track {index}: no end-of-track event")
        tracks.append(events)
    if pos != len(data):
        raise MidiError("trailing bytes after the last track")
    return fmt, division, tracks


def check(path):
    data = pathlib.Path(path).read_bytes()
    fmt, division, tracks = parse(data)
    tempos = sorted((t, int.from_bytes(e[2], "big")) for tr in tracks for t, e in tr
                    if e[0] == "meta" and e[1] == 0x51)
    if not tempos:
        raise MidiError("no tempo event")

    def seconds(tick):
        total, last_tick, uspq = 0.0, 0, 500_000
        for t, value in tempos:
            if t >= tick:
                break
            total += (t - last_tick) * uspq / division / 1e6
            last_tick, uspq = t, value
        return total + (tick - last_tick) * uspq / division / 1e6

    end = max(tr[-1][0] for tr in tracks)
    print(f"{path}: {len(data)} bytes, format {fmt}, {len(tracks)} tracks, "
          f"{division} ticks/quarter")
    print(f"tempo {60_000_000 / tempos[0][1]:.1f} bpm, length {seconds(end):.2f} s ({end} ticks)")
    for index, events in enumerate(tracks):
        held, notes, programs, channels = {}, 0, [], set()
        for tick, (kind, status, body) in events:
            if kind != "midi":
                continue
            channel, command = status & 0x0F, status & 0xF0
            channels.add(channel + 1)
            if command == 0xC0:
                programs.append((tick, body[0]))
            elif command == 0x90 and body[1] > 0:
                held[(channel, body[0])] = held.get((channel, body[0]), 0) + 1
                notes += 1
            elif command == 0x80 or (command == 0x90 and body[1] == 0):
                if not held.get((channel, body[0])):
                    raise MidiError(f"track {index}: note-off without note-on at tick {tick}")
                held[(channel, body[0])] -= 1
        if any(held.values()):
            raise MidiError(f"track {index}: notes left sounding at the end")
        if any(t != 0 for t, _ in programs):
            raise MidiError(f"track {index}: program change after the start")
        names = [e[2].decode("ascii", "replace") for _, e in events
                 if e[0] == "meta" and e[1] == 0x03]
        print(f"  track {index} {names[0] if names else '':<12} channels {sorted(channels)} "
              f"programs {[p for _, p in programs]} notes {notes}")
    return 0


def main(argv):
    root = pathlib.Path(__file__).resolve().parents[2]
    default = root / "assets" / "velmo-theme.mid"
    if argv and argv[0] == "--check":
        try:
            return check(argv[1] if len(argv) > 1 else default)
        except (MidiError, IndexError) as error:
            print(f"not a well-formed MIDI file: {error}", file=sys.stderr)
            return 1
    out = pathlib.Path(argv[0]) if argv else default
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(build())
    print(f"wrote {out}")
    return check(out)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
