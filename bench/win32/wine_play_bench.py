#!/usr/bin/python3
"""Whole-program benchmark of the Windows edition under Wine: the real game
beside a bare Win32 mover, side by side, in one run.

Starts a private X server (Xvfb) and two Wine prefixes, each with a
wineserver of its own, so that each program's server CPU is its own. The
game (velmo.exe) plays each level; beside it, at the same time, the bare
mover (velmo_win32_mover.exe: as many STATIC labels as the level moves
words, each moved one pixel by a SetTimer(10 ms)). Prints, with minimum,
median and maximum over the repetitions:

  - CPU (% of one core) of the process and of its wineserver, and their
    context switches a second, on the title at rest and in play at Normal
    and at HeLL;
  - the game time in ticks a second at each level, from the game's own
    time line against the performance counter (the trace that the game
    writes when VELMO_BENCH_TRACE names a file, see README), beside the
    mover's own moves a second, timed the same way (its --trace); with the
    time the game's line dropped (a pass of the loop more than 100 ms late);
  - as a cross-check, the same from the fall of the words, read through the
    game's window tree as a screen reader reads it (velmo_probe.exe, the
    whole-program tests' probe), over the mean fall per tick that the
    level's draw gives its slot. The draws make this figure noisy: about
    0.5 % (one standard deviation) over a 20 s window at HeLL, a few per
    cent over 5 s;
  - frames at the display's pace (the X server's screen is given a 60 Hz
    mode, which the game reads through Wine): at HeLL, a second game beside
    the mover
    with the pacing off (VELMO_BENCH_PACING=off: a wake-up for every tick,
    100 Hz), and the paced game's figures beside it: frames a second, CPU,
    and the tick-to-screen lateness of every tick (from the time the tick
    fell due to the end of the first frame painted after it ran), median,
    99th percentile and maximum.

Quick mode: one repetition, 5 s windows. --full (or VELMO_LONG set): three
repetitions, 20 s windows. Nothing is typed; the game restarts its level
before a word can reach the input box. Asserts nothing about the figures.
Every process started here is stopped by its PID, and each prefix's Wine
processes with `wineserver -k` for that prefix.

    usage: wine_play_bench.py --game VELMO.EXE --mover VELMO_WIN32_MOVER.EXE
                              --probe VELMO_PROBE.EXE --wine-run scripts/wine-run.sh
                              [--prefixes FOLDER] [--traces FOLDER] [--full]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "win32"))
import desktop_bench as desk  # noqa: E402  (the shared session, screen and figures)
import wine_game  # noqa: E402  (the probe of the game's window tree)


# level, menu key, words that fall at once, seconds between restarts, and
# the level's fall range (`hayasa`).
LEVELS = [
    ("Normal", "ctrl+n", 3, 4.0, 25),
    ("HeLL", "ctrl+h", 7, 2.0, 38),
]
TWIPS_PER_PIXEL = 15
# The fall multiplier of each word slot, by the probe's control id (100 +
# the slot's place): slots 1 to 3, 4 and 5, 6 and 7, 8 and 9.
SLOT_MULTIPLIERS = {100: 1.0, 101: 1.0, 102: 1.0, 103: 1.3, 104: 1.3, 105: 1.4, 106: 1.4,
                    107: 1.6, 108: 1.6}
SETTLE_S = 0.3  # after a restart, before the stretch's first reading
MOVER_AT = (800, 0)
DISPLAY_HZ = 60  # the X server's screen, as a common display


def mean_fall_twips(hayasa, multiplier):
    """The mean fall of one tick: the integer part of k x multiplier for a
    draw k of 0 to hayasa - 1."""
    return statistics.fmean(int(k * multiplier) for k in range(hayasa))


class Prefix:
    """One Wine prefix and its own wineserver, started here."""

    def __init__(self, session, wine_run, folder, name):
        self.session = session
        self.wine_run = wine_run
        self.folder = os.path.abspath(folder)
        self.name = name
        self.env = dict(session.env, WINEPREFIX=self.folder, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        self.server = None

    def init(self):
        return subprocess.Popen([self.wine_run, "--init", "--prefix", self.folder],
                                env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def start_server(self):
        """The prefix's wineserver, started here so that its CPU is known;
        waited for until its socket is there, or the first program would
        start a server of its own."""
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        self.server = self.session.start(["wineserver", "-p", "-f"], f"wineserver-{self.name}",
                                         env=self.env)
        # The server works in its own folder, where it makes its socket.
        for _ in range(200):
            if self.server.poll() is not None or self.listening():
                break
            time.sleep(0.05)
        if not self.listening():
            raise SystemExit(f"the wineserver of the {self.name} prefix did not start")

    def listening(self):
        try:
            folder = os.readlink(f"/proc/{self.server.pid}/cwd")
        except OSError:
            return False
        return self.server.poll() is None and os.path.exists(os.path.join(folder, "socket"))

    def run(self, args, name, cwd, env=None):
        return self.session.start([self.wine_run, "--prefix", self.folder, *args], name,
                                  cwd=cwd, env=dict(self.env, **(env or {})))

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        if self.server is not None:
            self.session.stop(self.server)


class WineProgram(desk.Program):
    """A program started in a prefix and its X window, found by its title;
    keys, geometry and stopping as for the Linux programs."""

    def __init__(self, prefix, screen, args, name, title, cwd, env=None):  # pylint: disable=super-init-not-called
        self.session = prefix.session
        self.name = name
        before = set(screen.top_windows())
        self.process = prefix.run(args, name, cwd, env)
        self.window = None
        for _ in range(600):
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
            fresh = [w for w in found.split() if int(w) not in before]
            if fresh:
                self.window = fresh[0]
                break
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        if self.window is None:
            raise SystemExit(f"{name}: no window named '{title}' (see its log)")
        self.box = self.geometry()


def reading(probe):
    """The word slots' tops and captions now: (time, {id: (top, caption)})."""
    before = time.monotonic()
    snapshot = probe.read()
    stamp = (before + time.monotonic()) / 2
    return stamp, {c.id: (c.top, c.text) for c in snapshot.children
                   if c.id in SLOT_MULTIPLIERS and c.visible and c.text}


def ticks_per_second(stretches, hayasa):
    """Game ticks a second from (first reading, last reading) pairs: each
    word that kept its caption fell its slot's mean fall per tick times the
    ticks between them. Tops are whole client pixels."""
    ticks = 0.0
    seconds = 0.0
    for (start, first), (end, last) in stretches:
        for slot, (top, caption) in first.items():
            if slot in last and last[slot][1] == caption and last[slot][0] > top:
                fall = (last[slot][0] - top) * TWIPS_PER_PIXEL
                ticks += fall / mean_fall_twips(hayasa, SLOT_MULTIPLIERS[slot])
                seconds += end - start
    return ticks / seconds if seconds else None


def set_refresh_rate(env, hz):
    """Gives the X server's screen a mode of `hz` frames a second, as a
    common display has: Xvfb's own mode has none (0 Hz), which the game
    under Wine sees as a display that does not tell its rate. False when the
    server refuses."""
    width, height = desk.SCREEN
    htotal, vtotal = width + 160, height + 30
    name = f"{width}x{height}_{hz}"
    for args in (["--newmode", name, f"{htotal * vtotal * hz / 1e6:.4f}", str(width),
                  str(width + 48), str(width + 80), str(htotal), str(height), str(height + 3),
                  str(height + 8), str(vtotal)],
                 ["--addmode", "screen", name],
                 ["--output", "screen", "--mode", name]):
        if subprocess.run(["xrandr", *args], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=False).returncode != 0:
            return False
    return True


def windows_path(path):
    """A Unix path as a program under Wine names it (drive Z: is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Trace:
    """A trace file that a program writes as it runs (flushed at least every
    quarter of a second): the lines written since the last mark."""

    def __init__(self, path):
        self.path = path
        self.offset = 0

    def mark(self):
        """Forgets what was written until now."""
        self.lines()

    def lines(self):
        """The whole lines written since the last mark or reading."""
        try:
            with open(self.path, "rb") as file:
                file.seek(self.offset)
                data = file.read()
        except OSError:
            return []
        end = data.rfind(b"\n") + 1
        self.offset += end
        return [line.split() for line in data[:end].decode("ascii").splitlines()]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def game_timing(lines):
    """From the game's trace over a window: game time in ticks a second of
    the performance counter, the game time dropped (ms), frames a second, and
    the tick-to-screen lateness of each tick (ms): from when the tick fell
    due (its due time on the time line, put on the counter by the wake-up
    that raised it) to the end of the first frame painted after that
    wake-up."""
    wakes = [(int(w[1]), int(w[2]), int(w[3]), int(w[4])) for w in lines if w[0] == "w"]
    frames = [int(f[1]) for f in lines if f[0] == "f"]
    # A wake-up that moved the time line put it at the counter's time; one
    # before a frame's time (a message) left it where it stood.
    moved = [w for w in wakes if w[3] > w[2]]
    if len(moved) < 2:
        return None
    span_ms = (moved[-1][0] - moved[0][0]) / 1000.0
    game_ms = moved[-1][3] - moved[0][3]
    lateness = []
    frame = 0
    for qpc, due, _, after in wakes:
        while frame < len(frames) and frames[frame] < qpc:
            frame += 1
        if frame == len(frames) or due < 0:
            continue
        tick = due
        while tick <= after:
            due_us = qpc - (after - tick) * 1000
            lateness.append((frames[frame] - due_us) / 1000.0)
            tick += 10
    shown = [f for f in frames if wakes[0][0] <= f <= wakes[-1][0]]
    return {
        "ticks": 100.0 * game_ms / span_ms,
        "dropped": max(0.0, span_ms - game_ms),
        "frames": 1000.0 * len(shown) / span_ms,
        "lateness": lateness,
    }


def mover_rate(lines):
    """The mover's moves a second over a window, from its trace."""
    times = [int(t[1]) for t in lines if t[0] == "t"]
    if len(times) < 2:
        return None
    return (len(times) - 1) / ((times[-1] - times[0]) / 1e6)


def measure(pids, seconds, actions=()):
    """CPU % and context switches a second per pid over `seconds`; the
    actions run on threads of their own at their delays."""
    usage = desk.Usage(pids)
    started = time.monotonic()
    pending = sorted(actions, key=lambda action: action[0])
    threads = []
    while time.monotonic() - started < seconds:
        while pending and time.monotonic() - started >= pending[0][0]:
            threads.append(threading.Thread(target=pending.pop(0)[1]))
            threads[-1].start()
        time.sleep(0.02)
    for thread in threads:
        thread.join()
    cpu, wakes, _ = usage.end()
    return cpu, wakes


def measure_title(game, game_prefix, mover_prefix, screen, args, work, seconds, figures):
    """The game's title at rest beside an idle bare window."""
    idle = WineProgram(mover_prefix, screen, [args.mover, "--at", "{},{}".format(*MOVER_AT)],
                       "mover", "Win32 baseline", work)
    time.sleep(1.5)  # the title labels come to rest after 23 ticks
    pids = [game.process.pid, game_prefix.server.pid, idle.process.pid, mover_prefix.server.pid]
    cpu, wakes = measure(pids, min(seconds, 10.0))
    figures.add("title at rest: CPU, process", "%", cpu[pids[0]], cpu[pids[2]])
    figures.add("title at rest: CPU, wineserver", "%", cpu[pids[1]], cpu[pids[3]])
    figures.add("title at rest: switches/s, both", "", wakes[pids[0]] + wakes[pids[1]],
                wakes[pids[2]] + wakes[pids[3]])
    idle.stop()


def add_level(figures, level, words, cpu, wakes, pids, timing, moves, fall):
    """The figures of one level played beside the mover."""
    both = cpu[pids[0]] + cpu[pids[1]]
    base = cpu[pids[2]] + cpu[pids[3]]
    figures.add(f"{level}: CPU, process + wineserver ({words}-label mover)", "%", both, base,
                "≤ 1.5×")
    # A SetTimer mover under load falls behind its 100 moves a second; as
    # if it kept up, at the same cost a move:
    figures.add(f"  {level}: the same, mover scaled to 100 moves/s", "%", both,
                base * 100.0 / moves if moves else None)
    figures.add(f"  {level}: CPU, process", "%", cpu[pids[0]], cpu[pids[2]])
    figures.add(f"  {level}: CPU, wineserver", "%", cpu[pids[1]], cpu[pids[3]])
    figures.add(f"  {level}: switches/s, both", "", wakes[pids[0]] + wakes[pids[1]],
                wakes[pids[2]] + wakes[pids[3]])
    figures.add(f"{level}: game time, ticks/s (mover: moves/s)", "",
                timing["ticks"] if timing else None, moves, "100 ± 0.5")
    figures.add(f"  {level}: game time dropped, ms", "", timing["dropped"] if timing else None,
                None)
    figures.add(f"  {level}: ticks/s from the fall (cross-check)", "", fall, 100.0)


def add_pacing(figures, hell):
    """At HeLL, the paced game beside the one with its pacing off."""
    if "paced" not in hell or "off" not in hell:
        return
    (paced, paced_cpu), (off, off_cpu) = hell["paced"], hell["off"]
    rate = hell.get("rate") or 0
    figures.add(f"HeLL, paced at {rate:.0f} Hz (baseline: pacing off): frames/s", "",
                paced["frames"] if paced else None, off["frames"] if off else None)
    figures.add("  HeLL, paced vs off: CPU, process + wineserver", "%", paced_cpu, off_cpu)
    for name, share in (("median", 0.5), ("p99", 0.99), ("max", 1.0)):
        figures.add(f"  HeLL, paced vs off: tick-to-screen lateness, {name}", "ms",
                    percentile(paced["lateness"], share) if paced and paced["lateness"] else None,
                    percentile(off["lateness"], share) if off and off["lateness"] else None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--mover", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefixes", help="a folder to keep the two Wine prefixes in, so "
                        "that later runs skip making them (about 15 s)")
    parser.add_argument("--traces", help="a folder to keep the programs' traces in")
    parser.add_argument("--full", action="store_true",
                        help="three repetitions of 20 s windows (also with VELMO_LONG set)")
    args = parser.parse_args()
    full = args.full or os.environ.get("VELMO_LONG", "0") not in ("", "0")
    # The programs run in folders of their own.
    args.game, args.mover, args.probe, args.wine_run = (os.path.abspath(path) for path in (
        args.game, args.mover, args.probe, args.wine_run))

    if desk.xdisplay is None:
        print("wine_play_bench: python3-xlib is not installed; skipped")
        return 0
    for tool in ("Xvfb", "xdotool", "xwininfo", "xrandr", "wineserver"):
        if shutil.which(tool) is None:
            print(f"wine_play_bench: {tool} is not installed; skipped")
            return 0

    reps = 3 if full else 1
    seconds = 20.0 if full else 5.0
    session = desk.Session()
    prefixes = []
    try:
        session.start_x()
        # Before Wine starts: its display settings are read from the server.
        if not set_refresh_rate(session.env, DISPLAY_HZ):
            desk.log(f"the X server refused a {DISPLAY_HZ} Hz mode: the game paces at 100 Hz")
        screen = desk.Screen(session.env["DISPLAY"])
        # The probe runs in the game's prefix on this X server.
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        folder = args.prefixes or session.tmp
        os.makedirs(folder, exist_ok=True)
        prefixes = [Prefix(session, args.wine_run, os.path.join(folder, name), name)
                    for name in ("game", "mover")]
        desk.log("making the Wine prefixes (about 15 s the first time)")
        for init in [prefix.init() for prefix in prefixes]:
            init.wait()
        for prefix in prefixes:
            prefix.start_server()
        game_prefix, mover_prefix = prefixes
        work = os.path.join(session.tmp, "work")
        os.makedirs(work)
        figures = desk.Figures()

        traces = args.traces or os.path.join(session.tmp, "traces")
        os.makedirs(traces, exist_ok=True)
        for rep in range(reps):
            # The paced game plays every level; then a game with its pacing
            # off plays HeLL, so that the frames are compared in one run.
            hell = {}
            for pacing in ("paced", "off"):
                game_trace = Trace(os.path.join(traces, f"game-{rep}-{pacing}.txt"))
                env = {"VELMO_BENCH_TRACE": windows_path(game_trace.path)}
                if pacing == "off":
                    env["VELMO_BENCH_PACING"] = "off"
                desk.log(f"repetition {rep + 1} of {reps}, pacing {pacing}: the title at rest")
                game = WineProgram(game_prefix, screen, [args.game], "game", "Velmo", work, env)
                probe = wine_game.Probe(args.wine_run, game_prefix.folder, args.probe)
                if pacing == "paced":
                    measure_title(game, game_prefix, mover_prefix, screen, args, work, seconds,
                                  figures)
                levels = LEVELS if pacing == "paced" else [l for l in LEVELS if l[0] == "HeLL"]
                for level, key, words, restart_s, hayasa in levels:
                    desk.log(f"repetition {rep + 1} of {reps}, pacing {pacing}: {level}, "
                             "side by side")
                    mover_trace = Trace(os.path.join(traces, f"mover-{rep}-{pacing}-{level}.txt"))
                    mover = WineProgram(mover_prefix, screen,
                                        [args.mover, "--move", str(words), "--at",
                                         "{},{}".format(*MOVER_AT), "--trace",
                                         windows_path(mover_trace.path)],
                                        "mover", "Win32 baseline", work)
                    game.key(key)
                    time.sleep(SETTLE_S)
                    rate = next((float(line[1]) for line in game_trace.lines()
                                 if line[0] == "rate"), hell.get("rate"))
                    hell.setdefault("rate", rate)
                    mover_trace.mark()
                    pids = [game.process.pid, game_prefix.server.pid, mover.process.pid,
                            mover_prefix.server.pid]
                    stretches = []
                    first = [reading(probe)]

                    def restart(key=key, stretches=stretches, first=first):
                        stretches.append((first[0], reading(probe)))
                        game.key(key)
                        time.sleep(SETTLE_S)
                        first[0] = reading(probe)

                    cpu, wakes = measure(pids, seconds, [
                        (at, restart) for at in desk.frange(restart_s, seconds, restart_s)])
                    stretches.append((first[0], reading(probe)))
                    timing = game_timing(game_trace.lines())
                    moves = mover_rate(mover_trace.lines())
                    mover.stop()
                    both = cpu[pids[0]] + cpu[pids[1]]
                    base = cpu[pids[2]] + cpu[pids[3]]
                    if pacing == "off":
                        hell["off"] = (timing, both)
                        continue
                    hell["paced"] = (timing, both)
                    fall = ticks_per_second(stretches, hayasa)
                    add_level(figures, level, words, cpu, wakes, pids, timing, moves, fall)
                    desk.log(f"{level}: game {both:.1f} %, mover {base:.1f} %, "
                             + (f"{timing['ticks']:.2f} ticks/s, " if timing else "")
                             + (f"mover {moves:.2f} moves/s" if moves else ""))
                probe.close()
                game.stop()
            add_pacing(figures, hell)

        mode = (f"full: {reps} repetitions, {seconds:.0f} s windows" if full
                else f"quick: {reps} repetition, {seconds:.0f} s windows; --full for the figures")
        figures.print(f"Velmo for Windows under Wine ({mode}; baseline: a bare Win32 mover "
                      "side by side)")
        return 0
    finally:
        for prefix in prefixes:
            prefix.close()
        session.close()


if __name__ == "__main__":
    sys.exit(main())
