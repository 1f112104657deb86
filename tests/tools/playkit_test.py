#!/usr/bin/env python3
"""The whole-program tests' kit: the word loop against a scripted game on a
virtual clock, the key binding against a recorded xmodmap, the record-line
check against a table of record files, and the process tracking on real
child processes (each started and stopped here by its PID)."""

import os
import pathlib
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from playkit import processes, record, wordloop, xkeys  # noqa: E402

CLEAR = "Normalレベルクリアー！"


class Clock:
    def __init__(self):
        self.now = 0.0

    def __call__(self):
        return self.now

    def sleep(self, seconds):
        self.now += seconds


class Box:
    def __init__(self, text, ready=True, focused=True):
        self.text, self.ready, self.focused = text, ready, focused


class FakeGame:
    """Falling words, lowest first; a typed word that arrives whole clears
    the lowest slot holding it. `drops` lists characters that never arrive,
    `over_after` ends the game after that many reads."""

    def __init__(self, words, drops="", over_after=None, focused=True):
        self.falling = list(words)
        self.box = ""
        self.drops = drops
        self.over_after = over_after
        self.reads = 0
        self.focused = focused
        self.events = []

    # the screen
    def read(self):
        self.reads += 1
        return self

    def focus(self, box):
        self.focused = True
        self.events.append("focus")

    def clear(self, box):
        self.events.append(f"clear {box.text}")
        self.box = ""

    # the view
    def shows(self, text):
        if text == wordloop.GAME_OVER:
            return self.over_after is not None and self.reads > self.over_after
        return text == CLEAR and not self.falling

    def words(self):
        return list(self.falling)

    def input_box(self):
        return Box(self.box, focused=self.focused)

    def dump(self):
        return [f"words {self.falling}", f"box {self.box!r}"]

    # what the keys do
    def keys(self, text):
        self.box += "".join(c for c in text if c not in self.drops)
        if self.box in self.falling:
            self.falling.remove(self.box)
            self.box = ""


class Typist(wordloop.AnyKeys):
    def __init__(self, game, unready=()):
        self.game, self.unready = game, set(unready)
        self.typed, self.missed_words = [], []

    def ready(self, word):
        return word not in self.unready

    def type(self, word):
        if word == "×":
            raise wordloop.PlayError(f"no keys given for {word!r}")
        self.typed.append(word)
        self.game.keys(word)

    def missed(self, word, got):
        self.missed_words.append((word, got))
        self.game.drops = ""  # the key is rebound and works from now on


def play(game, typist, **options):
    clock = Clock()
    return wordloop.play(game, typist, CLEAR, 30, clock=clock, sleep=clock.sleep, **options)


class WordLoopTest(unittest.TestCase):
    def test_the_word_chosen_is_the_lowest_that_can_be_typed(self):
        cases = [
            (["ねこ", "いぬ"], set(), "ねこ"),
            (["ねこ", "いぬ"], {"ねこ"}, "いぬ"),
            (["ねこ", "いぬ"], {"ねこ", "いぬ"}, None),
            ([], set(), None),
        ]
        for words, unready, expected in cases:
            with self.subTest(words=words, unready=unready):
                self.assertEqual(wordloop.choose_word(words, lambda w: w not in unready), expected)

    def test_plays_to_the_goal_lowest_word_first(self):
        game = FakeGame(["うさぎ", "ねこ", "さくら"], focused=False)
        typist = Typist(game)
        outcome = play(game, typist)
        self.assertTrue(outcome.reached, outcome.message)
        self.assertEqual(typist.typed, ["うさぎ", "ねこ", "さくら"])
        self.assertEqual(outcome.typed, 3)
        self.assertEqual(game.events[0], "focus")

    def test_a_word_that_cannot_be_typed_yet_waits_for_its_keys(self):
        game = FakeGame(["ねこ", "いぬ"])
        typist = Typist(game, unready={"ねこ"})
        outcome = play(game, typist, only={"ねこ", "いぬ"})
        self.assertFalse(outcome.reached)
        self.assertEqual(typist.typed, ["いぬ"])
        self.assertIn("not shown within 30 s (1 words typed)", outcome.message)
        self.assertEqual(outcome.report, ["words ['ねこ']", "box ''"])

    def test_a_dropped_key_is_reported_and_the_box_emptied(self):
        game = FakeGame(["ねこ"], drops="こ")
        typist = Typist(game)
        outcome = play(game, typist)
        self.assertTrue(outcome.reached, outcome.message)
        self.assertEqual(typist.missed_words, [("ねこ", "ね")])
        self.assertIn("clear ね", game.events)
        self.assertEqual(typist.typed, ["ねこ", "ねこ"])

    def test_failures_end_the_play_with_the_view_reported(self):
        cases = [
            ("game over", FakeGame(["ねこ"], drops="ねこ", over_after=3), None, "game over after"),
            ("unexpected word", FakeGame(["ねこ"]), {"いぬ"}, "'ねこ' falls, but only ['いぬ']"),
            ("no keys", FakeGame(["×"]), None, "no keys given for '×'"),
        ]
        for name, game, only, message in cases:
            with self.subTest(name):
                outcome = play(game, Typist(game), only=only)
                self.assertFalse(outcome.reached)
                self.assertIn(message, outcome.message)
                self.assertTrue(outcome.report)


# A key map as `xmodmap -pke` prints it: letters, two empty codes, the
# keypad's 0 and 1, F5, and an empty code above Wine's highest.
KEY_MAP = """keycode  38 = a A a A
keycode  57 = n N n N
keycode  93 =
keycode  97 =
keycode  90 = KP_0 KP_Insert
keycode  87 = KP_1 KP_End
keycode  71 = F5 F5
keycode 200 =
""" + "".join(f"keycode {code} =\n" for code in range(120, 134))


class KeyboardTest(unittest.TestCase):
    def setUp(self):
        self.commands = []
        self.clock = Clock()

    def keyboard(self, **options):
        return xkeys.Keyboard(table=KEY_MAP, run=lambda args, check: self.commands.append(args),
                              clock=self.clock, **options)

    def bindings(self):
        return [arg for command in self.commands if command[0] == "xmodmap" for arg in command
                if arg.startswith("keycode")]

    def test_spare_codes_exclude_mapped_keys_and_codes_above_the_highest(self):
        self.assertEqual(self.keyboard().pool, [71, 87, 90, 93, 97, *range(120, 134), 200])
        self.assertEqual(self.keyboard(highest_code=160).pool[-1], 133)

    def test_binds_each_missing_character_once_ahead_of_typing(self):
        keyboard = self.keyboard(settle=0.4)
        keyboard.prepare(["ねこ", "an", "こま"])
        self.assertEqual(self.bindings(), ["keycode 71 = U306D U306D", "keycode 87 = U3053 U3053",
                                           "keycode 90 = U307E U307E"])
        self.assertTrue(keyboard.ready("an"))
        self.assertFalse(keyboard.ready("ねこ"))  # not yet settled
        self.clock.sleep(0.4)
        self.assertTrue(keyboard.ready("ねこ"))
        self.assertFalse(keyboard.ready("いぬ"))  # never bound
        keyboard.prepare(["ねこ"])
        self.assertEqual(len(self.bindings()), 3)

    def test_a_code_that_lost_its_character_is_not_used_again(self):
        keyboard = self.keyboard()
        keyboard.prepare(["ねこ"])
        keyboard.missed("ねこ", "ね")
        self.assertEqual(keyboard.bad, {87})
        keyboard.prepare(["ねこ"])
        self.assertEqual(self.bindings()[-1], "keycode 90 = U3053 U3053")

    def test_codes_of_words_gone_are_taken_back_when_the_pool_runs_out(self):
        keyboard = self.keyboard()
        many = "".join(chr(0x3041 + i) for i in range(len(keyboard.pool)))
        keyboard.prepare([many])
        self.assertFalse(keyboard.ready("ん"))
        keyboard.prepare(["ん"])
        self.assertTrue(keyboard.ready("ん"))
        self.assertEqual(self.bindings()[-1], "keycode 71 = U3093 U3093")


def cp932(text):
    return text.encode("cp932")


LINE = "レベル＝ Normal　タイム＝ 57秒　パス＝ ＡＢ１２　プレイ時刻＝ 2026/12/21 6:00:00"
SHOWN = ["タイムは", "57", "パスワードは", "ＡＢ１２"]


class RecordTest(unittest.TestCase):
    def test_the_first_line_is_checked_against_what_was_shown(self):
        older = cp932("older\r\n")
        cases = [
            ("a new file", cp932(LINE + "\r\n"), "Normal", SHOWN, None),
            ("above an older record", cp932(LINE + "\r\n") + older, "Normal", SHOWN, None),
            ("LF only", cp932(LINE + "\n"), "Normal", SHOWN, "does not end in CR LF"),
            ("UTF-8", (LINE + "\r\n").encode("utf-8"), "Normal", SHOWN, "not CP932"),
            ("not CP932", b"\x81\r\n", "Normal", SHOWN, "not CP932"),
            ("no line", cp932(LINE), "Normal", SHOWN, "no whole line"),
            ("another level", cp932(LINE + "\r\n"), "HeLL", SHOWN, "level Normal, not HeLL"),
            ("another time", cp932(LINE + "\r\n"), "Normal", ["58", "ＡＢ１２"], "time 57"),
            ("another password", cp932(LINE + "\r\n"), "Normal", ["57", "ＡＢ"], "password"),
            ("the older record first", older + cp932(LINE + "\r\n"), "Normal", SHOWN,
             "unexpected record line: older"),
        ]
        for name, data, level, shown, error in cases:
            with self.subTest(name):
                if error is None:
                    found = record.check_record(data, level, shown)
                    self.assertEqual((found.seconds, found.password), ("57", "ＡＢ１２"))
                    self.assertEqual(found.played, "2026/12/21 6:00:00")
                else:
                    with self.assertRaises(record.RecordError) as raised:
                        record.check_record(data, level, shown)
                    self.assertIn(error, str(raised.exception))


class ProcessesTest(unittest.TestCase):
    def test_every_process_is_stopped_by_its_pid_the_last_first(self):
        with tempfile.TemporaryDirectory() as notes:
            said = os.path.join(notes, "said")
            run = processes.Processes(prefix="velmo-kit-test.", grace=0.5)
            folder = run.tmp

            def shell(name, on_term):
                # Notes that its trap is set, then waits to be stopped.
                return run.start(["sh", "-c", f"trap '{on_term}' TERM; echo {name}-ready >>{said}; "
                                  "while :; do sleep 0.05; done"], name)

            first = shell("first", f"echo first >>{said}; exit 0")
            stubborn = shell("stubborn", f"echo stubborn >>{said}")  # ignores SIGTERM
            last = shell("last", f"echo last >>{said}; exit 0")
            ended = run.start(["true"], "ended")
            ended.wait()
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                lines = open(said).read().split() if os.path.exists(said) else []
                if len(lines) == 3:
                    break
                time.sleep(0.02)
            self.assertEqual(sorted(lines), ["first-ready", "last-ready", "stubborn-ready"])
            run.close()
            heard = [line for line in open(said).read().split() if not line.endswith("-ready")]
            self.assertEqual(heard, ["last", "stubborn", "first"])
            self.assertEqual((first.returncode, last.returncode), (0, 0))
            self.assertEqual(stubborn.returncode, -9)  # killed once the grace ran out
            self.assertEqual(ended.returncode, 0)
            self.assertFalse(os.path.exists(folder))
            self.assertEqual(run.processes, [])


if __name__ == "__main__":
    unittest.main()
