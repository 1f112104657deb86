#!/usr/bin/python3
"""Reads the running game's main window through the accessibility bus and
plays it with real key presses and clicks (xdotool), as a player would.

The game exposes its labels, its input box and its save button to AT-SPI
(Qt does so when QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and the accessibility
bus runs). The words are read from the labels; keys and clicks go through
the X server.

Commands (all take --pid and --window):
  dump                      print what the window shows
  client-area               print x y width height of the window's client
                            area (the central widget under the menu bar)
  labels                    print the caption of every shown label
  wait-shown TEXT           wait until a label or a button shows exactly TEXT
  play --goal TEXT          clear falling words until a label shows TEXT,
                            lowest word first (the shared word loop): by
                            default each word is typed as it is (its
                            characters bound to spare key codes first); with
                            --romaji each word's keys are taken from a table
                            (for an input method)
  click-button TEXT         click the button captioned TEXT
Exit status: 0 done, 1 failed (the reason on stderr).
"""

import argparse
import pathlib
import re
import subprocess
import sys
import time

import gi

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from playkit import wordloop, xkeys  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

GAME_OVER = wordloop.GAME_OVER
# Captions of the fixed labels of the play screen; every other label with a
# caption is a falling word.
FIXED_CAPTIONS = {
    "残り ：",
    "ラスト１０！",
    GAME_OVER,
    "タイムは",
    "パスワードは",
    "Ｖｅｌｍｏ",
    "Normal",
    "NightMare",
    "HeLL",
    "Extreme",
    "次はNormalを目指せ！",
}


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


class Node:
    """One accessible object, read once."""

    def __init__(self, acc):
        self.role = acc.get_role()
        self.name = acc.get_name() or ""
        states = acc.get_state_set()
        self.showing = states.contains(Atspi.StateType.SHOWING) and states.contains(
            Atspi.StateType.VISIBLE
        )
        self.enabled = states.contains(Atspi.StateType.ENABLED)
        self.focused = states.contains(Atspi.StateType.FOCUSED)
        rect = acc.get_extents(Atspi.CoordType.SCREEN)
        self.x, self.y, self.width, self.height = rect.x, rect.y, rect.width, rect.height
        self.text = None
        if self.role in (Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT):
            self.text = Atspi.Text.get_text(acc, 0, Atspi.Text.get_character_count(acc))

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        shown = "shown" if self.showing else "hidden"
        extra = f" text={self.text!r}" if self.text is not None else ""
        return f"{self.role.value_nick} {self.name!r} at {self.x},{self.y} {shown}{extra}"


class Game:
    def __init__(self, pid, timeout=60.0):
        self.pid = pid
        self.app = self._find_application(timeout)

    def _find_application(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                try:
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                except gi.repository.GLib.Error:
                    continue
            time.sleep(0.2)
        raise SystemExit(f"the game (PID {self.pid}) did not appear on the accessibility bus")

    def main_window(self):
        for i in range(self.app.get_child_count()):
            child = self.app.get_child_at_index(i)
            if child is not None and child.get_name() == "Velmo":
                return child
        return None

    def read(self):
        """Every object of the main window, read afresh."""
        self.app.clear_cache()
        window = self.main_window()
        nodes = []
        if window is None:
            return nodes
        stack = [window]
        while stack:
            acc = stack.pop()
            try:
                nodes.append(Node(acc))
                count = acc.get_child_count()
                for i in range(count):
                    child = acc.get_child_at_index(i)
                    if child is not None:
                        stack.append(child)
            except gi.repository.GLib.Error:
                continue  # an object that went away meanwhile
        return nodes

    def shown_labels(self, nodes=None):
        nodes = self.read() if nodes is None else nodes
        return [n for n in nodes if n.role == Atspi.Role.LABEL and n.showing and n.name]

    def label_shown(self, text, nodes=None):
        return any(n.name == text for n in self.shown_labels(nodes))

    def words(self, nodes):
        """The falling words, lowest first."""
        found = [
            n
            for n in self.shown_labels(nodes)
            if n.name not in FIXED_CAPTIONS
            and not re.fullmatch(r"[0-9]+", n.name)
            and not n.name.endswith("レベルクリアー！")
        ]
        return sorted(found, key=lambda n: n.y, reverse=True)

    @staticmethod
    def input_box(nodes):
        boxes = [n for n in nodes if n.text is not None and n.showing]
        return boxes[0] if boxes else None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


class InputBox:
    """The input box as the word loop sees it."""

    def __init__(self, node):
        self.node = node
        self.text = node.text
        self.ready = node.showing and node.enabled
        self.focused = node.focused


class View:
    """One reading of the main window, for the word loop."""

    def __init__(self, game, nodes):
        self.game = game
        self.nodes = nodes

    def shows(self, text):
        return self.game.label_shown(text, self.nodes)

    def words(self):
        return [n.name for n in self.game.words(self.nodes)]

    def input_box(self):
        box = self.game.input_box(self.nodes)
        return None if box is None else InputBox(box)

    def dump(self):
        return [f"  {node!r}" for node in self.nodes]


class Screen:
    """The game read through the accessibility bus, its box clicked and
    emptied through the X server."""

    def __init__(self, game):
        self.game = game

    def read(self):
        return View(self.game, self.game.read())

    def focus(self, box):
        x, y = box.node.centre()
        xdotool("mousemove", str(x), str(y), "click", "1")
        time.sleep(0.1)

    def clear(self, box):
        xdotool("key", "--repeat", str(len(box.text) + 2), "--delay", "10", "BackSpace")


def play(game, goal, romaji, commit, only, timeout):
    typist = xkeys.RomajiKeys(romaji, commit) if romaji else xkeys.Keyboard()
    outcome = wordloop.play(Screen(game), typist, goal, timeout, only=only, log=log)
    if outcome.reached:
        log(outcome.message)
        return 0
    for line in outcome.report:
        print(line, file=sys.stderr)
    print(outcome.message, file=sys.stderr)
    return 1


def wait_shown(game, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if any(n.showing and n.name == text for n in game.read()):
            return 0
        time.sleep(0.1)
    dump(game.read())
    print(f"nothing shows {text!r} within {timeout:.0f} s", file=sys.stderr)
    return 1


def click_button(game, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in game.read():
            if node.role == Atspi.Role.PUSH_BUTTON and node.name == text and node.showing:
                x, y = node.centre()
                xdotool("mousemove", str(x), str(y), "click", "1")
                return 0
        time.sleep(0.1)
    dump(game.read())
    print(f"no button {text!r} shown within {timeout:.0f} s", file=sys.stderr)
    return 1


def client_area(game):
    window = game.main_window()
    if window is None:
        print("the main window is not on the accessibility bus", file=sys.stderr)
        return 1
    for i in range(window.get_child_count()):
        node = Node(window.get_child_at_index(i))
        if node.role == Atspi.Role.FILLER and node.showing:
            print(node.x, node.y, node.width, node.height)
            return 0
    dump(game.read())
    print("no client area under the main window", file=sys.stderr)
    return 1


def message_text(game, timeout):
    """The texts of the first message box the game shows, joined by blanks."""
    boxes = (Atspi.Role.DIALOG, Atspi.Role.ALERT)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        game.app.clear_cache()
        for i in range(game.app.get_child_count()):
            child = game.app.get_child_at_index(i)
            try:
                if child is None or child.get_role() not in boxes:
                    continue
                texts, stack = [], [child]
                while stack:
                    acc = stack.pop()
                    if acc.get_role() == Atspi.Role.LABEL and acc.get_name():
                        texts.append(acc.get_name())
                    for j in range(acc.get_child_count()):
                        stack.append(acc.get_child_at_index(j))
                if texts:
                    return " ".join(texts)
            except gi.repository.GLib.Error:
                continue
        time.sleep(0.2)
    raise SystemExit(f"no message box within {timeout} s")


def dump(nodes):
    for node in nodes:
        print(f"  {node!r}", file=sys.stderr)


def main():
    common = argparse.ArgumentParser(add_help=False)
    common.add_argument("--timeout", type=float, default=60.0, help="seconds")
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--window", help="X window id (for the log)")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("dump", parents=[common])
    sub.add_parser("client-area", parents=[common])
    sub.add_parser("labels", parents=[common])
    sub.add_parser("wait-shown", parents=[common]).add_argument("text")
    play_parser = sub.add_parser("play", parents=[common])
    play_parser.add_argument("--goal", required=True)
    play_parser.add_argument(
        "--romaji", help="keys typed for each word, as word=keys,word=keys,..."
    )
    play_parser.add_argument("--commit", help="key pressed after each word, e.g. Return")
    play_parser.add_argument(
        "--only", help="the words expected to fall, comma-separated; any other fails"
    )
    sub.add_parser("click-button", parents=[common]).add_argument("text")
    sub.add_parser("message", parents=[common])
    args = parser.parse_args()

    game = Game(args.pid)
    if args.command == "message":
        print(message_text(game, args.timeout))
        return 0
    if args.command == "dump":
        for node in game.read():
            print(repr(node))
        return 0
    if args.command == "client-area":
        return client_area(game)
    if args.command == "labels":
        for node in game.shown_labels():
            print(node.name)
        return 0
    if args.command == "wait-shown":
        return wait_shown(game, args.text, args.timeout)
    if args.command == "play":
        romaji = dict(pair.split("=", 1) for pair in args.romaji.split(",")) if args.romaji else None
        only = set(args.only.split(",")) if args.only else None
        return play(game, args.goal, romaji, args.commit, only, args.timeout)
    if args.command == "click-button":
        return click_button(game, args.text, args.timeout)
    return 2


if __name__ == "__main__":
    sys.exit(main())
