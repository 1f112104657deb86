#!/usr/bin/env python3
"""Reads the Windows edition of Velmo, running under Wine on an X server,
through its window tree, and plays it with real key presses and clicks
(xdotool), as a player would.

The window tree comes from velmo_probe.exe, started once under Wine in the
game's prefix: the main window's client size, and each child window's class,
state, rectangle and text (the labels' captions, the input box's text, the
button's caption). Keys and clicks go through the X server into Wine.

Commands:
  dump                 print what the window shows
  client-size          print the main window's client width and height
  labels               print the caption of every shown label
  wait-shown TEXT      wait until a label or the button shows exactly TEXT
  click-button TEXT    click the shown button with that caption
  play --goal TEXT     type every falling word until a label shows TEXT
                       (the shared word loop)
  fall-speed           print how fast the words fall, in pixels a second,
                       measured over --timeout seconds
The probe is named by --probe; the Wine runner (scripts/wine-run.sh) and its
prefix by --wine and --prefix.
"""

import argparse
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from playkit import wordloop, xkeys  # noqa: E402


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


# Control ids of the word slots teki .. teki9: the main window's first nine
# elements (the probe gives 100 + the place in declaration order).
SLOT_IDS = range(100, 109)


class Child:
    def __init__(self, fields, text):
        self.id = int(fields[0])
        self.cls = fields[1]
        self.visible = fields[2] == "1"
        self.enabled = fields[3] == "1"
        self.focused = fields[4] == "1"
        self.left, self.top, self.width, self.height = (int(v) for v in fields[5:9])
        self.text = text


class Snapshot:
    def __init__(self, lines):
        self.window = None  # (left, top, width, height, client width, client height, title)
        self.children = []
        main = False  # reading the main window's children (not the about box's)
        for line in lines:
            if line.startswith("window "):
                parts = line.split(" ", 7)
                main = self.window is None and len(parts) > 7 and parts[7] == "Velmo"
                if main:
                    self.window = tuple(int(v) for v in parts[1:7]) + (parts[7],)
            elif line.startswith("child ") and main:
                parts = line.split(" ", 10)
                self.children.append(Child(parts[1:10], parts[10] if len(parts) > 10 else ""))

    def labels(self):
        return [c for c in self.children if c.cls == "VelmoLabel" and c.visible and c.text]

    def shown(self, text):
        return any(c.visible and c.text == text and c.cls in ("VelmoLabel", "Button")
                   for c in self.children)

    def input_box(self):
        return next((c for c in self.children if c.cls == "Edit"), None)

    def button(self, text):
        return next((c for c in self.children
                     if c.cls == "Button" and c.visible and c.enabled and c.text == text), None)

    def words(self):
        """Captions of the shown word slots, lowest (nearest the box) first."""
        slots = [c for c in self.children if c.id in SLOT_IDS and c.visible and c.text]
        return [c.text for c in sorted(slots, key=lambda c: -c.top)]


class Probe:
    def __init__(self, wine, prefix, probe):
        self.process = subprocess.Popen([wine, "--prefix", prefix, probe, "serve"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8")

    def read(self):
        self.process.stdin.write("dump\n")
        self.process.stdin.flush()
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise SystemExit("the probe ended")
            line = line.rstrip("\r\n")
            if line == "end":
                return Snapshot(lines)
            lines.append(line)

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def dump(snapshot):
    for line in View(snapshot).dump():
        print(line)


class InputBox:
    """The input box as the word loop sees it."""

    def __init__(self, child):
        self.text = child.text
        self.ready = child.visible and child.enabled
        self.focused = child.focused


class View:
    """One reading of the window tree, for the word loop."""

    def __init__(self, snapshot):
        self.snapshot = snapshot

    def shows(self, text):
        return self.snapshot.shown(text)

    def words(self):
        return self.snapshot.words()

    def input_box(self):
        box = self.snapshot.input_box()
        return None if box is None else InputBox(box)

    def dump(self):
        lines = []
        if self.snapshot.window:
            lines.append(" ".join(str(v) for v in ("window",) + self.snapshot.window))
        for c in self.snapshot.children:
            lines.append(" ".join(str(v) for v in (
                c.id, c.cls, int(c.visible), int(c.enabled), int(c.focused), c.left, c.top,
                c.width, c.height, c.text)))
        return lines


class Screen:
    """The game read through the probe, its window focused and its box
    emptied through the X server."""

    def __init__(self, probe, window):
        self.probe = probe
        self.window = window

    def read(self):
        return View(self.probe.read())

    def focus(self, box):
        xdotool("windowfocus", "--sync", self.window)

    def clear(self, box):
        xdotool("key", "--repeat", str(len(box.text) + 2), "--delay", "10", "BackSpace")


def play(probe, window, goal, timeout):
    keyboard = xkeys.Keyboard.for_wine()
    outcome = wordloop.play(Screen(probe, window), keyboard, goal, timeout, pause=0.15, log=log)
    if outcome.reached:
        log(outcome.message)
        return 0
    for line in outcome.report:
        print(line, file=sys.stderr)
    print(f"pool {keyboard.pool} bad {sorted(keyboard.bad)} bound {keyboard.bound}",
          file=sys.stderr)
    print(outcome.message, file=sys.stderr)
    return 1


def fall_speed(probe, seconds):
    """The mean speed of the word slots that fell all the time between two
    readings, in client pixels a second."""
    start = time.monotonic()
    first = probe.read()
    first_time = (start + time.monotonic()) / 2
    time.sleep(seconds)
    start = time.monotonic()
    second = probe.read()
    elapsed = (start + time.monotonic()) / 2 - first_time
    before = {c.id: c for c in first.children if c.id in SLOT_IDS and c.visible and c.text}
    speeds = []
    for c in second.children:
        old = before.get(c.id)
        if old is not None and old.text == c.text and c.top > old.top:
            speeds.append((c.top - old.top) / elapsed)
    if not speeds:
        print("no word fell between the two readings", file=sys.stderr)
        return 1
    print(f"{sum(speeds) / len(speeds):.1f}")
    return 0


def wait_shown(probe, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if probe.read().shown(text):
            return 0
        time.sleep(0.1)
    dump(probe.read())
    print(f"{text!r} not shown within {timeout:.0f} s", file=sys.stderr)
    return 1


def click_button(probe, window, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        snapshot = probe.read()
        button = snapshot.button(text)
        if button is not None:
            left, top = snapshot.window[0], snapshot.window[1]
            # Client coordinates to the X window, which is the client area
            # and the menu bar: the client starts below the menu bar.
            below_menu = snapshot.window[3] - snapshot.window[5]
            frame = (snapshot.window[2] - snapshot.window[4]) // 2
            x = button.left + button.width // 2
            y = button.top + button.height // 2 + below_menu - frame
            xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")
            return 0
        time.sleep(0.1)
    dump(probe.read())
    print(f"no button {text!r} shown within {timeout:.0f} s", file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--window", default="", help="X window id of the main window")
    parser.add_argument("command")
    parser.add_argument("text", nargs="?")
    parser.add_argument("--goal", default="")
    parser.add_argument("--timeout", type=float, default=10)
    args = parser.parse_args()

    probe = Probe(args.wine, args.prefix, args.probe)
    try:
        if args.command == "dump":
            dump(probe.read())
            return 0
        if args.command == "client-size":
            snapshot = probe.read()
            if snapshot.window is None:
                print("no main window", file=sys.stderr)
                return 1
            print(snapshot.window[4], snapshot.window[5])
            return 0
        if args.command == "labels":
            for c in probe.read().labels():
                print(c.text)
            return 0
        if args.command == "wait-shown":
            return wait_shown(probe, args.text, args.timeout)
        if args.command == "click-button":
            return click_button(probe, args.window, args.text, args.timeout)
        if args.command == "fall-speed":
            return fall_speed(probe, args.timeout)
        if args.command == "play":
            return play(probe, args.window, args.goal, args.timeout)
        print(f"unknown command {args.command}", file=sys.stderr)
        return 2
    finally:
        probe.close()


if __name__ == "__main__":
    sys.exit(main())
