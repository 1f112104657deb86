#!/usr/bin/python3
"""Whole-program benchmark: the game beside bare Qt programs, in one run.

Starts a private X server (Xvfb) and a private sound server (PulseAudio with
a null output), and prints, for each figure, the game's value beside the
bare program that does the least of the same job, and their ratio, as the
minimum, median and maximum over the repetitions:

  - exec to the first painted frame, as a user sees it: the window's pixels,
    read from the X server, first showing the title (the bare program: its
    window, as large as the game's, first showing its Japanese caption), over
    launches of the two in turn; the first XDamage report of the window,
    which comes before the pixels are there, and the CPU time used by the
    first frame are printed beside it;
  - CPU (% of one core, every thread) and wake-ups a second on the title
    screen at rest, beside an idle bare window;
  - CPU in play at Normal and at HeLL, from the level start, beside a bare
    mover of as many labels as the level moves words (3 and 7), and with
    music beside without; what the music costs before the level (CPU from
    exec, and memory on the title: the song is synthesized while the title
    shows);
  - the game's time in ticks per second of wall time at Normal and at HeLL,
    from the game's own seconds clock (a time stop's ten clock ticks);
  - frames a second in play and the tick-to-screen lateness of every tick
    (p50, p99): how long after each 10 ms tick its movement reached the
    screen;
  - resident memory (RSS) and proportional set size (PSS) in play at HeLL,
    with and without music.

The figures in play are measured side by side: the game without music, the
game with music and the bare mover run at the same time, each in its own
part of one wide screen, over the same window of time, so that the load of
the machine falls on all of them alike. Nothing is typed; each game restarts
its level (the menu key) before its first word can reach the input box. The
game's time is measured after that, on the game without music alone, with
one more level and its time stop (F2).

Quick mode: one repetition, 5 s windows. --full (or VELMO_LONG set): three
repetitions, 20 s windows; these are the figures to quote. --start-up: the
start-up figures alone; --launches N: N launches of each program for them;
--other-game VELMO: another build of the game launched in the same turns,
to compare two builds' start-up in one run.

Asserts nothing about the figures: the exit status is non-zero only when
something could not be run. Every process started here is stopped by its
PID at the end.

    usage: desktop_bench.py --game VELMO --baseline VELMO_QT_BASELINE
                            --tune MIDI_FILE [--full] [--start-up]
                            [--launches N] [--other-game VELMO]
"""

import argparse
import bisect
import os
import pathlib
import select
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "support"))
from playkit.processes import Processes  # noqa: E402
from playkit.xserver import start_xvfb  # noqa: E402

try:
    from Xlib import X, display as xdisplay
    from Xlib.ext import damage
except ImportError:  # pragma: no cover - reported below
    xdisplay = None

TICK_S = 0.010
SCREEN = (2400, 1024)
# Where each program of a side-by-side run stands on the screen.
COLUMNS = {"game": (0, 0), "game-music": (800, 0), "baseline": (1600, 0)}
# level name, menu key, words that fall at once (the bare mover's labels),
# seconds between restarts: before the fastest word can reach the input box.
PLAY_LEVELS = [
    ("Normal", "ctrl+n", 3, 4.0),
    ("HeLL", "ctrl+h", 7, 2.0),
]
# Seconds of falling before the time stop of the game-time measurement:
# before the fastest word can reach the input box, and well inside a second
# of the level's clock.
TIME_STOP_AFTER = {"Normal": 3.5, "HeLL": 1.5}
# Damage within this long after a restart belongs to the new screen, not to
# the ticks; those ticks are left out of the lateness.
RESTART_GUARD_S = 0.15
def log(message):
    print(f"[bench] {message}", file=sys.stderr, flush=True)


# ----------------------------------------------------------------- processes


def task_dirs(pid):
    try:
        return [f"/proc/{pid}/task/{tid}" for tid in os.listdir(f"/proc/{pid}/task")]
    except OSError:
        return []


def stat_ticks(path):
    """User and system time from a /proc stat file, in clock ticks."""
    with open(path) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def cpu_ns(pid):
    """CPU time of the process, in nanoseconds: of every running thread to
    the nanosecond, and of the threads that have ended (whose time counts in
    the process's own figure only) to the clock tick. Without the ended
    ones, a thread that ends within a window would take its time out of it."""
    total = 0
    live_ticks = 0
    for task in task_dirs(pid):
        try:
            with open(f"{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
            live_ticks += stat_ticks(f"{task}/stat")
        except (OSError, ValueError, IndexError):
            continue
    try:
        ended = stat_ticks(f"/proc/{pid}/stat") - live_ticks
    except (OSError, ValueError, IndexError):
        ended = 0
    return total + max(ended, 0) * 1_000_000_000 // os.sysconf("SC_CLK_TCK")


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
        start_xvfb(self.run, self.env, screen=f"{SCREEN[0]}x{SCREEN[1]}x24")
        # This program is a client too (the XDamage reader).
        os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]

    def home(self, name):
        """The environment of a program with a home folder of its own."""
        home = os.path.join(self.tmp, f"home-{name}")
        if not os.path.isdir(home):
            os.makedirs(home, mode=0o700)
        base = self.sound_env or self.env
        return dict(base, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"),
                    XDG_DATA_HOME=os.path.join(home, ".local", "share"))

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

    GROUP_S = 0.0025  # reports of one program closer than this make one frame

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        if not self.display.has_extension("DAMAGE"):
            raise SystemExit("the X server has no DAMAGE extension")
        self.display.damage_query_version()
        self.root = self.display.screen().root
        self.root.damage_create(damage.DamageReportRawRectangles)
        self.display.flush()
        self.event_code = self.display.extension_event.DamageNotify

    def read(self, timeout, server_time=False):
        """Damage reports that arrive within `timeout` s: [(time, x, y, w, h)],
        timed when they are read, or with `server_time` at the X server's
        time of the drawing (milliseconds of the same monotonic clock)."""
        found = []
        if self.display.pending_events() == 0:
            ready = select.select([self.display.fileno()], [], [], max(timeout, 0))[0]
            if not ready:
                return found
        now = time.monotonic()
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == self.event_code:
                area = event.area
                stamp = now
                if server_time:
                    # The server's 32-bit millisecond clock, unwrapped near now.
                    wrap = 2 ** 32
                    base = int(now * 1000) - int(now * 1000) % wrap
                    stamp = (base + event.timestamp) / 1000.0
                    if stamp > now + 1:
                        stamp -= wrap / 1000.0
                found.append((stamp, area.x, area.y, area.width, area.height))
        return found

    def drain(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.read(end - time.monotonic())

    def first_damage(self, timeout, min_area=100 * 100):
        """Time of the first report of at least `min_area` pixels."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for stamp, _, _, width, height in self.read(end - time.monotonic()):
                if width * height >= min_area:
                    return stamp
        return None

    def record(self, seconds, actions=(), server_time=False):
        """Every report of the next `seconds`; `actions` are (delay, function)
        pairs run on the way, at `delay` s from the start, each on a thread of
        its own so that the reports keep being read (and timed) meanwhile.
        Returns the reports (timed as read() times them) and the times at
        which the actions started."""
        started = time.monotonic()
        end = started + seconds
        pending = sorted(actions, key=lambda action: action[0])
        reports = []
        ran = []
        threads = []
        while True:
            now = time.monotonic()
            while pending and now - started >= pending[0][0]:
                ran.append(now)
                threads.append(threading.Thread(target=pending.pop(0)[1]))
                threads[-1].start()
            if now >= end:
                break
            wait = end - now
            if pending:
                wait = min(wait, started + pending[0][0] - now)
            reports += self.read(wait, server_time)
        for thread in threads:
            thread.join()
        return reports, ran

    def top_windows(self):
        """The mapped top-level windows: {id: (x, y, width, height)}."""
        found = {}
        for child in self.root.query_tree().children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                geometry = child.get_geometry()
            except Exception:  # a window that went away meanwhile
                continue
            if geometry.width >= 200 and geometry.height >= 200:
                found[child.id] = (geometry.x, geometry.y, geometry.width, geometry.height)
        return found

    def shows_content(self, box):
        """Whether the screen's pixels in `box` hold more than a plain fill:
        text or pictures, told by the number of distinct colours (a window
        not yet painted, or only cleared, shows one or two)."""
        x, y, width, height = box
        try:
            image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        except Exception:
            return False
        pixels = memoryview(image.data).cast("I")
        return len(set(pixels[::7])) >= 8


def first_painted_frame(session, screen, args, name, cwd, env, timeout=30):
    """(ms to the first painted frame, ms to the first damage report, ms of
    CPU time that the process had used by the report of that frame): the
    program is started; after each report of drawing, its new top-level
    window's pixels are read back, and the frame counts as painted at the X
    server's time of the first report after which they show the program's
    content. (Reading the pixels takes some 15 ms; the server's times of the
    reports keep the measurement to the millisecond.) The CPU time is read as
    each report arrives, before the pixels are read, so that it leaves out
    what the program does after its first frame. The X server is asked
    nothing before the program's first drawing, so that it serves the
    starting program alone."""
    before = set(screen.top_windows())
    screen.drain(0.05)
    started = time.monotonic()
    process = session.start(args, name, cwd=cwd, env=env)
    damaged = None
    painted = None
    cpu = None
    box = None
    candidate = None  # the first report since the pixels were last read
    candidate_cpu = None
    end = started + timeout
    while time.monotonic() < end and painted is None:
        fresh = [stamp for stamp, _, _, width, height in screen.read(0.05, server_time=True)
                 if width * height >= 100 * 100]
        if fresh:
            damaged = damaged or fresh[0]
            if candidate is None:
                candidate = fresh[0]
                candidate_cpu = cpu_ns(process.pid)
        if box is None and candidate is not None:
            windows = [geometry for window, geometry in screen.top_windows().items()
                       if window not in before]
            box = windows[0] if windows else None
        if box is not None and candidate is not None:
            if screen.shows_content(box):
                painted = candidate
                cpu = candidate_cpu
            candidate = None
        if process.poll() is not None:
            break
    session.stop(process)
    screen.drain(0.3)

    def since(stamp):
        return None if stamp is None else (stamp - started) * 1000.0

    return since(painted), since(damaged), None if cpu is None else cpu / 1e6


# -------------------------------------------------------------------- frames


def movement_frames(reports, box, seconds):
    """The frame times of the program in `box` that move something: its
    reports grouped into frames, leaving out rectangles that come back at
    the same place and size again and again (the clock, the counter, the
    text cursor) and whole-window repaints."""
    x0, y0, width, height = box
    mine = [r for r in reports if x0 <= r[1] < x0 + width and y0 <= r[2] < y0 + height]
    repeats = {}
    for report in mine:
        repeats[report[1:]] = repeats.get(report[1:], 0) + 1
    limit = max(4, int(seconds / 4))
    frames = []
    for stamp, x, y, w, h in mine:
        if repeats[(x, y, w, h)] >= limit or w * h > width * height // 3:
            continue
        if not frames or stamp - frames[-1] > Screen.GROUP_S:
            frames.append(stamp)
    return frames


def tick_lateness_ms(frames, start, end, guards=()):
    """How long after each 10 ms tick between `start` and `end` the next
    frame reached the screen, one value per tick. The ticks' phase is not
    seen from outside; the phase taken is the one that makes the ticks the
    least late (so the figures are a lower bound, alike for every program).
    Ticks within a guard interval after a restart are left out."""
    if len(frames) < 10:
        return []

    def wanted(tick):
        return not any(g <= tick < g + RESTART_GUARD_S for g in guards)

    best = None
    for step in range(50):
        phase = start + TICK_S * step / 50
        late = []
        tick = phase
        while tick < end - 0.05:
            if wanted(tick):
                at = bisect.bisect_left(frames, tick)
                if at < len(frames) and frames[at] - tick < 0.5:
                    late.append((frames[at] - tick) * 1000.0)
            tick += TICK_S
        if late and (best is None or statistics.fmean(late) < statistics.fmean(best)):
            best = late
    return best or []


def percentile(values, fraction):
    if not values:
        return None
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


# ------------------------------------------------------------------ programs


class Program:
    """One started program, its window, placed at its column of the screen."""

    def __init__(self, session, screen, args, name, title, column, cwd, env=None):
        self.session = session
        self.name = name
        before = set(screen.top_windows())
        self.process = session.start(args, name, cwd=cwd, env=env or session.home(name))
        self.window = None
        for _ in range(200):
            fresh = [w for w in screen.top_windows() if w not in before]
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
            for window in found.split():
                if int(window) in fresh:
                    self.window = window
            if self.window is not None or self.process.poll() is not None:
                break
            time.sleep(0.05)
        if self.window is None:
            raise SystemExit(f"{name}: no window named '{title}' (see its log)")
        self.xdotool("windowmove", "--sync", self.window, str(column[0]), str(column[1]),
                     check=False)
        self.box = self.geometry()

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.session.env, capture_output=True,
                                text=True, check=check)
        return result.stdout.strip()

    def key(self, key):
        """Focus the window and press `key` in it."""
        self.focus()
        self.press(key)

    def focus(self):
        """Give the window the keyboard focus (and the pointer)."""
        x, y, width, height = self.box
        self.xdotool("mousemove", str(x + width // 2), str(y + height // 2))
        self.xdotool("windowfocus", "--sync", self.window, check=False)

    def press(self, key):
        """Press `key` in the window that has the focus, with no focus
        change (which would repaint the window first)."""
        self.xdotool("key", "--clearmodifiers", key)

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


class Usage:
    """CPU time and wake-ups of processes over one window of time."""

    def __init__(self, pids):
        self.pids = list(pids)
        self.started = time.monotonic()
        self.cpu = [cpu_ns(pid) for pid in self.pids]
        self.wakes = [switches(pid) for pid in self.pids]

    def end(self):
        """({pid: CPU % of one core}, {pid: wake-ups/s}, elapsed s)."""
        elapsed = time.monotonic() - self.started
        cpu = {pid: (cpu_ns(pid) - before) / (elapsed * 1e9) * 100.0
               for pid, before in zip(self.pids, self.cpu)}
        wakes = {pid: (switches(pid) - before) / elapsed
                 for pid, before in zip(self.pids, self.wakes)}
        return cpu, wakes, elapsed


# ------------------------------------------------------------------- figures


class Figures:
    """Each figure's values over the repetitions, the game's beside its
    baseline's."""

    def __init__(self):
        self.rows = []
        self.values = {}

    def add(self, figure, unit, value, base, target="", digits=1):
        if figure not in self.values:
            self.rows.append((figure, unit, target, digits))
            self.values[figure] = []
        self.values[figure].append((value, base))

    def print(self, heading):
        print(heading)
        print(f"  {'figure':<44} {'Velmo min/med/max':>22} {'baseline min/med/max':>22} "
              f"{'ratio min/med/max':>20}  target")
        for figure, unit, target, digits in self.rows:
            pairs = self.values[figure]
            game = [v for v, _ in pairs if v is not None]
            base = [b for _, b in pairs if b is not None]
            ratios = [v / b for v, b in pairs if v is not None and b]
            print(f"  {figure:<44} {spread(game, unit, digits):>22} {spread(base, unit, digits):>22} "
                  f"{spread(ratios, '×', 2):>20}  {target}")


def spread(values, unit, digits=1):
    if not values:
        return "–"
    low, mid, high = min(values), statistics.median(values), max(values)
    if len(values) == 1:
        return f"{mid:.{digits}f} {unit}".rstrip()
    return f"{low:.{digits}f}/{mid:.{digits}f}/{high:.{digits}f} {unit}".rstrip()


# ---------------------------------------------------------------------- runs


# Launches of each program per repetition for the start-up figures.
START_UP_LAUNCHES = 12
# The bare window as large as the game's: its client area under its menu bar.
START_UP_SIZE = "732x639"


def measure_start_up(session, screen, args, folder, launches, figures):
    """Exec to the first painted frame: the game beside a bare window of the
    same size showing one Japanese caption (36 pt bold: it pays, as the game
    does, for the first use of a font and for finding one with Japanese
    glyphs), beside one whose caption is Latin, and beside one that also shows
    a menu bar with the game's two captions (a bare program does not defer
    its overflow button's icon as the game does). Every program runs in the
    same environment (one home folder, locale, Qt platform and sound server),
    each is launched once first to warm the caches alike, and then they take
    turns, in an order that reverses every round, so that a change of the
    machine's load falls on all of them alike. Each figure is given per
    launch (min/median/max of the launches and of the ratios of the same
    round), then as the ratio of the medians and of the minimums over all the
    launches: the least disturbed launches of each."""
    env = session.home("start-up")
    programs = [
        ("game", [args.game]),
        ("japanese", [args.baseline, "--size", START_UP_SIZE]),
        ("latin", [args.baseline, "--size", START_UP_SIZE, "--caption", "Qt baseline"]),
        ("menu", [args.baseline, "--size", START_UP_SIZE, "--menu"]),
    ]
    if args.other_game:
        programs.append(("other", [args.other_game]))
    for name, command in programs:
        first_painted_frame(session, screen, command, name, folder, env)
    seen = {name: {"frame": [], "damage": [], "cpu": []} for name, _ in programs}
    for launch in range(launches):
        for name, command in programs if launch % 2 == 0 else reversed(programs):
            frame, damage, cpu = first_painted_frame(session, screen, command, name, folder, env)
            for key, value in (("frame", frame), ("damage", damage), ("cpu", cpu)):
                seen[name][key].append(value)
    game, japanese, latin, menu = seen["game"], seen["japanese"], seen["latin"], seen["menu"]
    for at in range(launches):
        figures.add("exec to first painted frame", "ms", game["frame"][at],
                    japanese["frame"][at], "≤ 1.1×")
        figures.add("  the same, vs a Latin caption", "ms", game["frame"][at], latin["frame"][at])
        figures.add("  the same, vs the caption under a menu bar", "ms", game["frame"][at],
                    menu["frame"][at])
        if args.other_game:
            figures.add("  the same, vs the other build of the game", "ms", game["frame"][at],
                        seen["other"]["frame"][at])
        figures.add("  exec to first damage report", "ms", game["damage"][at],
                    japanese["damage"][at])
        figures.add("  CPU time to the first painted frame", "ms", game["cpu"][at],
                    japanese["cpu"][at])
    for summary, pick in (("medians", statistics.median), ("minimums", min)):
        for figure, key in (("first painted frame", "frame"), ("CPU time to it", "cpu")):
            mine = [value for value in game[key] if value is not None]
            base = [value for value in japanese[key] if value is not None]
            figures.add(f"  {figure}, {summary} of {launches} launches", "ms",
                        pick(mine) if mine else None, pick(base) if base else None,
                        "≤ 1.1×" if key == "frame" else "")
            if args.other_game:
                other = [value for value in seen["other"][key] if value is not None]
                figures.add(f"    {figure}, vs the other build's {summary}", "ms",
                            pick(mine) if mine else None, pick(other) if other else None)
    log("start-up: game {:.1f} ms, bare window {:.1f} ms (medians of {} launches)".format(
        statistics.median([v for v in game["frame"] if v is not None] or [0]),
        statistics.median([v for v in japanese["frame"] if v is not None] or [0]), launches))


def measure_title(session, screen, args, folder, seconds, figures):
    """The game's title at rest beside an idle bare window."""
    game = Program(session, screen, [args.game], "game", "Velmo", COLUMNS["game"], folder)
    still = Program(session, screen, [args.baseline, "--at", "1600,0"], "baseline",
                    "Qt baseline", COLUMNS["baseline"], folder)
    screen.drain(1.5)  # the title labels come to rest after 23 ticks
    usage = Usage([game.process.pid, still.process.pid])
    reports, _ = screen.record(seconds)
    cpu, wakes, elapsed = usage.end()
    mine = [r for r in reports if r[1] < game.box[0] + game.box[2]]
    figures.add("CPU on the title at rest", "%", cpu[game.process.pid], cpu[still.process.pid],
                "≤ 0.2 %")
    figures.add("wake-ups/s on the title", "", wakes[game.process.pid],
                wakes[still.process.pid])
    figures.add("screen updates/s on the title", "", len(mine) / elapsed, 0.0)
    game.stop()
    still.stop()
    screen.drain(0.3)


def measure_play(session, screen, args, folders, seconds, figures, sound):
    """Each level: the game without music, the game with music and a bare
    mover of as many labels, side by side over one window."""
    for level, key, words, restart in PLAY_LEVELS:
        quiet = Program(session, screen, [args.game], "game", "Velmo", COLUMNS["game"],
                        folders["quiet"])
        games = [quiet]
        musical = None
        if sound:
            musical = Program(session, screen, [args.game], "game-music", "Velmo",
                              COLUMNS["game-music"], folders["musical"])
            games.append(musical)
        mover = Program(session, screen,
                        [args.baseline, "--move", str(words), "--at",
                         "{},{}".format(*COLUMNS["baseline"])],
                        "baseline", "Qt baseline", COLUMNS["baseline"], folders["quiet"])
        screen.drain(1.5)
        if musical:
            # What the music costs a player who is still on the title: the
            # song is set up and synthesized once the title shows (CPU
            # since exec, with music beside without, and the memory).
            figures.add(f"  CPU from exec to the level, {level}, with music (vs no music)",
                        "ms", cpu_ns(musical.process.pid) / 1e6, cpu_ns(quiet.process.pid) / 1e6)
            figures.add(f"  RSS on the title, {level}, with music (vs no music)", "MiB",
                        memory_kib(musical.process.pid)[0] / 1024,
                        memory_kib(quiet.process.pid)[0] / 1024)
        pids = [quiet.process.pid, mover.process.pid]
        if musical:
            pids += [musical.process.pid, session.sound.pid]
        # The CPU counts from the level start: whatever the music still
        # costs once a level runs (opening the song, starting the output,
        # any synthesis not done on the title) falls into the window.
        usage = Usage(pids)
        for game in games:
            game.key(key)
        screen.drain(0.5)

        def restart_all():
            for game in games:
                game.key(key)

        actions = [(at, restart_all) for at in frange(restart, seconds, restart)]
        started = time.monotonic()
        reports, ran = screen.record(seconds, actions)
        ended = time.monotonic()
        cpu, _, _ = usage.end()
        # A restart's keys go to one game after the other, each after its
        # own focus change: the guard covers the whole round.
        guards = [stamp + offset * RESTART_GUARD_S for stamp in ran for offset in range(3)]

        figures.add(f"CPU in play, {level} (vs {words}-label mover)", "%",
                    cpu[quiet.process.pid], cpu[mover.process.pid],
                    "≤ 0.7× at HeLL" if level == "HeLL" else "")
        if musical:
            figures.add(f"CPU in play with music, {level} (vs no music)", "%",
                        cpu[musical.process.pid], cpu[quiet.process.pid], "≤ 1.3×")
            figures.add(f"  sound server CPU, {level}", "%", cpu[session.sound.pid], None)
        game_frames = movement_frames(reports, quiet.box, seconds)
        base_frames = movement_frames(reports, mover.box, seconds)
        figures.add(f"frames/s in play, {level}", "", len(game_frames) / (ended - started),
                    len(base_frames) / (ended - started))
        if musical:
            # The music must cost no frames: the same as the quiet game's.
            music_frames = movement_frames(reports, musical.box, seconds)
            figures.add(f"  frames/s in play with music, {level} (vs no music)", "",
                        len(music_frames) / (ended - started),
                        len(game_frames) / (ended - started))
        if level == "HeLL":
            game_late = tick_lateness_ms(game_frames, started, ended, guards)
            base_late = tick_lateness_ms(base_frames, started, ended)
            figures.add("tick-to-screen lateness p50, HeLL", "ms", percentile(game_late, 0.5),
                        percentile(base_late, 0.5))
            figures.add("tick-to-screen lateness p99, HeLL", "ms", percentile(game_late, 0.99),
                        percentile(base_late, 0.99))
            base_memory = memory_kib(mover.process.pid)
            quiet_memory = memory_kib(quiet.process.pid)
            figures.add("RSS in play, HeLL", "MiB", quiet_memory[0] / 1024,
                        base_memory[0] / 1024)
            figures.add("PSS in play, HeLL", "MiB", quiet_memory[1] / 1024,
                        base_memory[1] / 1024)
            if musical:
                music_memory = memory_kib(musical.process.pid)
                figures.add("RSS in play with music, HeLL", "MiB", music_memory[0] / 1024,
                            base_memory[0] / 1024, "≤ 60 MiB")
                figures.add("PSS in play with music, HeLL", "MiB", music_memory[1] / 1024,
                            base_memory[1] / 1024)
        log(f"{level}: game {cpu[quiet.process.pid]:.1f} %, mover {cpu[mover.process.pid]:.1f} %"
            + (f", with music {cpu[musical.process.pid]:.1f} %" if musical else ""))
        for program in (musical, mover):
            if program:
                program.stop()
        # The last level runs out to its game over (a level started while
        # one runs would keep the running clock's phase); then the game's time.
        rate = None
        if wait_still(screen, quiet.box, 0.6, restart * 4):
            rate = game_tick_rate(screen, quiet, key, TIME_STOP_AFTER[level])
        else:
            log(f"{level}: the level did not end; no game time")
        figures.add(f"game time, {level} (ticks per wall second)", "", rate, 100.0,
                    "100 ± 0.5", digits=2)
        quiet.stop()
        screen.drain(0.3)


def wait_still(screen, box, still_s, timeout):
    """Waits until nothing was drawn in `box` for `still_s` (a game over:
    the words and the text cursor are gone); False after `timeout` s."""
    x0, y0, width, height = box
    end = time.monotonic() + timeout
    last = time.monotonic()
    while time.monotonic() < end:
        for stamp, x, y, _, _ in screen.read(0.05):
            if x0 <= x < x0 + width and y0 <= y < y0 + height:
                last = stamp
        if time.monotonic() - last >= still_s:
            return True
    return False


def game_tick_rate(screen, game, key, stop_after):
    """Ticks of game time per second of wall time, from the game's own
    seconds clock: the level starts (its first frame on the screen), words
    fall for `stop_after` s, then F2 stops time, and the stop ends on the
    clock's tenth tick after the key, that is at the level's whole second
    floor(stop_after) + 10 of game time, when the words move again. Both
    ends are frames on the screen, timed by the X server, so that the wall
    time between them is known to a frame or so (0.1 % of the 11 to 13 s).
    None when either end was not seen where it must lie."""
    x0, y0, width, height = game.box

    def mine(reports):
        return [r for r in reports if x0 <= r[1] < x0 + width and y0 <= r[2] < y0 + height]

    game_seconds = int(stop_after) + 10
    game.focus()
    screen.drain(0.5)  # the focus change's repaint is over
    actions = [(0.0, lambda: game.press(key)), (stop_after, lambda: game.press("F2"))]
    reports, ran = screen.record(game_seconds + 1.0, actions, server_time=True)
    reports = mine(reports)
    start = next((r[0] for r in reports if r[0] >= ran[0] and r[3] * r[4] >= 1000), None)
    if start is None or len(ran) < 2:
        log("game time: the level start was not seen")
        return None
    # While time stands still only the text cursor blinks; the stop ends
    # with the first drawing of another rectangle.
    still = {r[1:] for r in reports if ran[1] + 0.5 <= r[0] < start + game_seconds - 1.0}
    resumed = next((r[0] for r in reports
                    if r[0] >= start + game_seconds - 1.0 and r[1:] not in still), None)
    if resumed is None or abs(resumed - start - game_seconds) > 0.3:
        log(f"game time: the end of the time stop was not seen where it lies ({resumed})")
        return None
    log(f"game time: start {start - ran[0]:.3f} s after the key, F2 {ran[1] - start:.3f} s later, "
        f"moving again {resumed - start:.3f} s after the start")
    return game_seconds / (resumed - start) / TICK_S


def frange(first, stop, step):
    values = []
    value = first
    while value < stop - 0.2:
        values.append(value)
        value += step
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--tune", required=True, help="a MIDI file the game plays as its music")
    parser.add_argument("--full", action="store_true",
                        help="three repetitions of 20 s windows (also with VELMO_LONG set)")
    parser.add_argument("--start-up", action="store_true",
                        help="time the start-up alone")
    parser.add_argument("--other-game", default="",
                        help="another build of the game, launched in the same turns")
    parser.add_argument("--launches", type=int, default=0,
                        help="launches of each program for the start-up figures")
    args = parser.parse_args()
    full = args.full or os.environ.get("VELMO_LONG", "0") not in ("", "0")
    # The programs run in folders of their own.
    args.game, args.baseline = os.path.abspath(args.game), os.path.abspath(args.baseline)
    if args.other_game:
        args.other_game = os.path.abspath(args.other_game)

    if xdisplay is None:
        print("desktop_bench: python3-xlib is not installed; skipped")
        return 0
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if shutil.which(tool) is None:
            print(f"desktop_bench: {tool} is not installed; skipped")
            return 0

    reps = 3 if full else 1
    seconds = 20.0 if full else 5.0
    session = Session()
    try:
        session.start_x()
        screen = Screen(session.env["DISPLAY"])
        folders = {"quiet": os.path.join(session.tmp, "quiet"),
                   "musical": os.path.join(session.tmp, "musical")}
        for folder in folders.values():
            os.makedirs(folder)
        shutil.copy(args.tune, os.path.join(folders["musical"], "theme.mid"))
        # Every game sees the same sound server (the beep uses it too); they
        # differ only in the music file of their working folder.
        sound = session.start_sound()
        if not sound:
            log("no PulseAudio: the music figures are left out")
        screen.drain(0.3)

        figures = Figures()
        log("exec to the first painted frame")
        launches = args.launches if args.launches > 0 else START_UP_LAUNCHES * reps
        measure_start_up(session, screen, args, folders["quiet"], launches, figures)
        for rep in range(0 if args.start_up else reps):
            log(f"repetition {rep + 1} of {reps}: the title at rest")
            measure_title(session, screen, args, folders["quiet"], min(seconds, 10.0), figures)
            log(f"repetition {rep + 1} of {reps}: play, side by side")
            measure_play(session, screen, args, folders, seconds, figures, sound)

        if args.start_up:
            mode = f"start-up only, {launches} launches of each"
        elif full:
            mode = f"full: {reps} repetitions, {seconds:.0f} s windows"
        else:
            mode = f"quick: {reps} repetition, {seconds:.0f} s windows; --full for the figures"
        figures.print(f"Velmo whole-program benchmark ({mode}; baseline: a bare Qt program "
                      "side by side)")
        return 0
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
