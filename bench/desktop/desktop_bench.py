#!/usr/bin/python3
"""Whole-program benchmark: the game beside a bare Qt program, in one run.

Starts a private X server (Xvfb) and, for the music figures, a private sound
server (PulseAudio with a null output), then runs the game and the bare Qt
baseline (velmo_qt_baseline) on them one after the other and prints, for
each figure, the game's value, the baseline's and their ratio:

  - time from exec to the first painted frame (the first XDamage report of
    the new window);
  - CPU (% of one core, every thread) and wake-ups a second on the title
    screen once its animation has ended;
  - CPU in play at each level, with and without music, and the sound
    server's CPU while the music plays;
  - screen updates a second and their lateness behind the 10 ms tick grid
    (p50, p99), from XDamage, at HeLL;
  - resident memory (RSS) and proportional set size (PSS) in play at HeLL,
    with and without music.

The levels are started with the menu keys (Ctrl+R, Ctrl+N, Ctrl+M, Ctrl+H)
and Extreme through the modifier chord on the title and a click on its
label; each is measured while its words fall, before any reaches the
bottom. Nothing is typed.

Asserts nothing about the figures: the exit status is non-zero only when
something could not be run. Every process started here is stopped by its
PID at the end.

    usage: desktop_bench.py --game VELMO --baseline VELMO_QT_BASELINE
                            --tune MIDI_FILE [--full] [--keep-going]
"""

import argparse
import math
import os
import pathlib
import select
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "support"))
from playkit.processes import Processes  # noqa: E402
from playkit.xserver import start_xvfb  # noqa: E402

try:
    from Xlib import X, display as xdisplay
    from Xlib.ext import damage
except ImportError:  # pragma: no cover - reported below
    xdisplay = None

TICK_MS = 10.0
# level name, menu key (None: the Extreme chord), seconds after the start at
# which the measurement begins, and its length: while the level's words are
# on the screen, before the fastest ones reach the warning line.
LEVELS = [
    ("Extreme", None, 0.6, 1.4),
    ("practice", "ctrl+r", 2.0, 4.0),
    ("Normal", "ctrl+n", 1.5, 3.5),
    ("NightMare", "ctrl+m", 1.0, 1.8),
    ("HeLL", "ctrl+h", 0.8, 1.6),
]


def log(message):
    print(f"[bench] {message}", file=sys.stderr, flush=True)


# ----------------------------------------------------------------- processes


def task_dirs(pid):
    try:
        return [f"/proc/{pid}/task/{tid}" for tid in os.listdir(f"/proc/{pid}/task")]
    except OSError:
        return []


def cpu_ns(pid):
    """CPU time of every thread of the process, in nanoseconds."""
    total = 0
    for task in task_dirs(pid):
        try:
            with open(f"{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue
    return total


def switches(pid):
    """Voluntary context switches of every thread: how often it slept and woke."""
    total = 0
    for task in task_dirs(pid):
        try:
            with open(f"{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except (OSError, ValueError):
            continue
    return total


def memory_kib(pid):
    """(RSS, PSS) in KiB."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            parts = line.split()
            if len(parts) >= 2 and parts[0] in ("Rss:", "Pss:"):
                values[parts[0]] = int(parts[1])
    return values.get("Rss:", 0), values.get("Pss:", 0)


class Session:
    """The private folders and servers of one run, and every process started
    (the tests' process kit: each stopped by its PID at the end)."""

    def __init__(self):
        self.run = Processes(prefix="velmo-bench.")
        self.tmp = self.run.tmp
        home = os.path.join(self.tmp, "home")
        runtime = os.path.join(self.tmp, "runtime")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700)
        env = {k: v for k, v in os.environ.items() if k in ("PATH", "TMPDIR")}
        env.update(
            HOME=home,
            XDG_CONFIG_HOME=os.path.join(home, ".config"),
            XDG_CACHE_HOME=os.path.join(home, ".cache"),
            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
            XDG_RUNTIME_DIR=runtime,
            LANG="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
        )
        self.env = env
        self.sound_env = None
        self.sound = None

    def start(self, args, name, cwd=None, env=None, **kwargs):
        return self.run.start(args, name, env=env or self.env, cwd=cwd, **kwargs)

    def stop(self, process):
        self.run.stop(process)

    def close(self):
        self.run.close()

    def start_x(self):
        start_xvfb(self.run, self.env)
        # This program is a client too (the XDamage reader).
        os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]

    def start_sound(self):
        """A private PulseAudio server with a null output; False without one."""
        if shutil.which("pulseaudio") is None:
            return False
        folder = os.path.join(self.tmp, "pulse")
        os.makedirs(folder, mode=0o700)
        socket = os.path.join(folder, "native")
        script = os.path.join(folder, "default.pa")
        with open(script, "w") as out:
            out.write("load-module module-null-sink sink_name=bench\n")
            out.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n")
            out.write("set-default-sink bench\n")
        env = dict(self.env, PULSE_RUNTIME_PATH=folder, PULSE_STATE_PATH=folder)
        self.sound = self.start(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=no", "-n", "-F", script, "--log-target=stderr"], "pulseaudio", env=env)
        for _ in range(100):
            if os.path.exists(socket):
                self.sound_env = dict(self.env, PULSE_SERVER=f"unix:{socket}")
                return True
            if self.sound.poll() is not None:
                break
            time.sleep(0.05)
        self.stop(self.sound)
        self.sound = None
        return False


# -------------------------------------------------------------------- screen


class Screen:
    """XDamage reports of everything drawn on the private X server."""

    GROUP_S = 0.0025  # reports closer than this belong to one frame

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        if not self.display.has_extension("DAMAGE"):
            raise SystemExit("the X server has no DAMAGE extension")
        self.display.damage_query_version()
        self.root = self.display.screen().root
        self.root.damage_create(damage.DamageReportRawRectangles)
        self.display.flush()
        self.event_code = self.display.extension_event.DamageNotify

    def _read(self, timeout):
        """Damage reports that arrive within `timeout` s: [(time, area)]."""
        found = []
        if self.display.pending_events() == 0:
            ready = select.select([self.display.fileno()], [], [], max(timeout, 0))[0]
            if not ready:
                return found
        now = time.monotonic()
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == self.event_code:
                found.append((now, event.area.width * event.area.height))
        return found

    def drain(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._read(end - time.monotonic())

    def first_frame(self, timeout, min_area=100 * 100):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for stamp, area in self._read(end - time.monotonic()):
                if area >= min_area:
                    return stamp
        return None

    def frames(self, seconds):
        """Times of the frames drawn in the next `seconds`."""
        end = time.monotonic() + seconds
        stamps = []
        while True:
            left = end - time.monotonic()
            if left <= 0:
                break
            for stamp, _ in self._read(left):
                if not stamps or stamp - stamps[-1] > self.GROUP_S:
                    stamps.append(stamp)
        return stamps


def lateness_ms(stamps):
    """How late each frame comes behind the 10 ms tick grid. The grid's
    phase is not seen from outside: the offsets within one period are
    unwrapped around their circular mean, and the earliest percent of the
    frames is taken as on time."""
    if len(stamps) < 10:
        return []
    period = TICK_MS / 1000.0
    angles = [2 * math.pi * ((s - stamps[0]) % period) / period for s in stamps]
    mean = math.atan2(sum(math.sin(a) for a in angles), sum(math.cos(a) for a in angles))
    centre = (mean / (2 * math.pi)) * period
    unwrapped = [((s - stamps[0] - centre + period / 2) % period) for s in stamps]
    zero = percentile(unwrapped, 0.01)
    return [max(0.0, u - zero) * 1000.0 for u in unwrapped]


def percentile(values, fraction):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


# ------------------------------------------------------------------ programs


class Program:
    """One started program and its window."""

    def __init__(self, session, screen, args, name, title, cwd=None, env=None):
        self.session = session
        started = time.monotonic()
        self.process = session.start(args, name, cwd=cwd, env=env)
        self.first_frame_ms = None
        stamp = screen.first_frame(30)
        if stamp is not None:
            self.first_frame_ms = (stamp - started) * 1000.0
        self.window = None
        for _ in range(100):
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
            if found:
                self.window = found.split()[0]
                break
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        if self.window is None:
            raise SystemExit(f"{name}: no window named '{title}' (see its log)")

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.session.env, capture_output=True,
                                text=True, check=check)
        return result.stdout.strip()

    def focus(self):
        self.xdotool("mousemove", "--window", self.window, "366", "300")
        self.xdotool("windowfocus", "--sync", self.window, check=False)

    def geometry(self):
        info = subprocess.run(["xwininfo", "-id", self.window], env=self.session.env,
                              capture_output=True, text=True, check=True).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def stop(self):
        self.session.stop(self.process)


def measure(screen, pids, seconds):
    """CPU % of one core per pid, wake-ups a second of the first, frames."""
    cpu_before = [cpu_ns(pid) for pid in pids]
    wake_before = switches(pids[0])
    started = time.monotonic()
    stamps = screen.frames(seconds)
    elapsed = time.monotonic() - started
    cpu = [(cpu_ns(pid) - before) / (elapsed * 1e9) * 100.0 for pid, before in zip(pids, cpu_before)]
    wakes = (switches(pids[0]) - wake_before) / elapsed
    return cpu, wakes, stamps, elapsed


def start_level(game, level, key):
    game.focus()
    if key is not None:
        game.xdotool("key", "--clearmodifiers", key)
        return
    # Extreme: the three modifiers on the title reveal its label; a click on
    # it starts the level.
    game.xdotool("key", "Shift_L", "Control_L", "Alt_L")
    time.sleep(0.2)
    x, y, _, height = game.geometry()
    menu = height - 620
    game.xdotool("mousemove", str(x + 264 + 60), str(y + menu + 536 + 30), "click", "1")


def play_levels(session, screen, game, reps, extra_pids=()):
    """Per level: median CPU %, of the game and of `extra_pids`; and at HeLL
    the frames, and the memory at the end."""
    results = {}
    frames = []
    memory = (0, 0)
    for name, key, delay, length in LEVELS:
        runs = []
        for rep in range(1 if key is None else reps):
            start_level(game, name, key)
            screen.drain(delay)
            cpu, _, stamps, elapsed = measure(screen, [game.process.pid, *extra_pids], length)
            runs.append(cpu)
            if name == "HeLL":
                frames.append((stamps, elapsed))
                memory = memory_kib(game.process.pid)
        results[name] = [statistics.median(r[i] for r in runs) for i in range(len(runs[0]))]
        log(f"{name}: " + ", ".join(f"{c:.1f} %" for c in results[name]))
    return results, frames, memory


def lateness_of(frame_runs):
    late = []
    count = 0
    seconds = 0.0
    for stamps, elapsed in frame_runs:
        late += lateness_ms(stamps)
        count += len(stamps)
        seconds += elapsed
    return late, count / seconds if seconds else 0.0


# -------------------------------------------------------------------- report


def ratio(value, base):
    if base is None or value is None or base == 0:
        return "–"
    return f"{value / base:.2f}×"


def row(figure, value, base, unit, target=""):
    def fmt(v):
        if v is None:
            return "–"
        return f"{v:.1f} {unit}" if unit else f"{v:.1f}"

    print(f"  {figure:<38} {fmt(value):>12} {fmt(base):>12} {ratio(value, base):>8}  {target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--tune", required=True, help="a MIDI file the game plays as its music")
    parser.add_argument("--full", action="store_true",
                        help="three runs of each figure (the median), longer windows")
    args = parser.parse_args()

    if xdisplay is None:
        print("desktop_bench: python3-xlib is not installed; skipped")
        return 0
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if shutil.which(tool) is None:
            print(f"desktop_bench: {tool} is not installed; skipped")
            return 0

    reps = 3 if args.full else 1
    title_seconds = 5.0 if args.full else 2.0
    session = Session()
    try:
        session.start_x()
        screen = Screen(session.env["DISPLAY"])
        quiet = os.path.join(session.tmp, "quiet")
        musical = os.path.join(session.tmp, "musical")
        os.makedirs(quiet)
        os.makedirs(musical)
        shutil.copy(args.tune, os.path.join(musical, "theme.mid"))
        screen.drain(0.3)

        log("time to the first frame")
        first = {"game": [], "baseline": []}
        for _ in range(reps):
            for which, command, title in (("baseline", [args.baseline], "Qt baseline"),
                                          ("game", [args.game], "Velmo")):
                program = Program(session, screen, command, which, title, cwd=quiet)
                first[which].append(program.first_frame_ms)
                program.stop()
                screen.drain(0.3)

        log("bare Qt: still, then moving a label every 10 ms")
        still = Program(session, screen, [args.baseline], "baseline", "Qt baseline", cwd=quiet)
        screen.drain(1.0)
        (still_cpu,), still_wakes, _, _ = measure(screen, [still.process.pid], title_seconds)
        still.stop()
        screen.drain(0.3)
        mover = Program(session, screen, [args.baseline, "--move"], "baseline", "Qt baseline",
                        cwd=quiet)
        screen.drain(0.5)
        base_cpu = []
        base_frames = []
        for _ in range(reps):
            (cpu,), _, stamps, elapsed = measure(screen, [mover.process.pid], 1.6)
            base_cpu.append(cpu)
            base_frames.append((stamps, elapsed))
        base_memory = memory_kib(mover.process.pid)
        mover.stop()
        screen.drain(0.3)

        # Both runs of the game see the same sound server (the beep uses it
        # too); they differ only in the music file of their working folder.
        sound = session.start_sound()
        if not sound:
            log("no PulseAudio: the music figures are left out")
        log("the game without music: title, then each level")
        game = Program(session, screen, [args.game], "game", "Velmo", cwd=quiet,
                       env=session.sound_env if sound else None)
        screen.drain(1.5)  # the title labels come to rest after 23 ticks
        (title_cpu,), title_wakes, title_frames, _ = measure(screen, [game.process.pid],
                                                             title_seconds)
        quiet_levels, quiet_frames, quiet_memory = play_levels(session, screen, game, reps)
        game.stop()
        screen.drain(0.3)

        music_levels = None
        music_memory = None
        if sound:
            log("the game with music")
            game = Program(session, screen, [args.game], "game-music", "Velmo", cwd=musical,
                           env=session.sound_env)
            screen.drain(1.5)
            music_levels, _, music_memory = play_levels(session, screen, game, reps,
                                                        extra_pids=[session.sound.pid])
            game.stop()

        base_late, base_rate = lateness_of(base_frames)
        game_late, game_rate = lateness_of(quiet_frames)
        base = statistics.median(base_cpu)

        mode = "full: medians of 3" if args.full else "short: one run each"
        print(f"Velmo whole-program benchmark ({mode}; baseline: a bare Qt program)")
        print(f"  {'figure':<38} {'Velmo':>12} {'baseline':>12} {'ratio':>8}  target")
        row("exec to first frame", statistics.median(first["game"]),
            statistics.median(first["baseline"]), "ms", "≤ 1.15×")
        row("CPU on the title (still bare window)", title_cpu, still_cpu, "%", "≤ 0.2 %")
        row("wake-ups/s on the title", title_wakes, still_wakes, "")
        row("frames/s on the title", len(title_frames) / title_seconds, 0.0, "")
        for name, _, _, _ in LEVELS:
            row(f"CPU in play, {name} (vs 100 Hz mover)", quiet_levels[name][0], base, "%",
                "≤ 1.0× at HeLL" if name == "HeLL" else "")
        if music_levels:
            for name, _, _, _ in LEVELS:
                row(f"CPU with music, {name} (vs no music)", music_levels[name][0],
                    quiet_levels[name][0], "%", "≤ 1.3×")
            for name, _, _, _ in LEVELS:
                row(f"sound server CPU, {name}", music_levels[name][1], None, "%")
        row("frames/s in play, HeLL", game_rate, base_rate, "")
        row("tick-to-screen lateness p50, HeLL", percentile(game_late, 0.5),
            percentile(base_late, 0.5), "ms")
        row("tick-to-screen lateness p99, HeLL", percentile(game_late, 0.99),
            percentile(base_late, 0.99), "ms", "≤ 1.5×")
        row("RSS in play, HeLL", quiet_memory[0] / 1024, base_memory[0] / 1024, "MiB")
        row("PSS in play, HeLL", quiet_memory[1] / 1024, base_memory[1] / 1024, "MiB")
        if music_memory:
            row("RSS in play with music, HeLL", music_memory[0] / 1024, base_memory[0] / 1024,
                "MiB", "≤ 60 MiB")
            row("PSS in play with music, HeLL", music_memory[1] / 1024, base_memory[1] / 1024,
                "MiB")
        return 0
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
