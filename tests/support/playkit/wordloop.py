"""The word-typing loop of the whole-program tests: reads what the game
shows, picks the falling word to type, types it and checks that it arrived,
until a goal caption shows, the game is over or the time is up.

Each edition's driver gives the loop a screen (how it reads the game and
acts on its input box) and a typist (how keys reach the game). Neither the
loop nor the choice of the word needs an X server: the same loop plays a
game read through the accessibility bus, through a window-tree probe under
Wine or through a browser's debugging protocol.

A screen has:
  read() -> view       what the game shows now
  focus(box)           gives the input box the keyboard focus
  clear(box)           empties the input box (of keys that went astray)
A view has:
  shows(text)          whether a label or a button shows exactly `text`
  words()              the captions of the falling words, lowest first
  input_box()          the input box: .text, .ready (shown and enabled) and
                       .focused; None when the game has none
  dump()               lines that describe the view, for a failure's report
A typist has:
  prepare(words)       readies the keys of the words shown (ahead of typing)
  ready(word)          whether the word can be typed now
  type(word)           types it (raises PlayError when it cannot)
  missed(word, got)    hears that the box holds `got` after typing `word`
"""

import time
from dataclasses import dataclass, field

GAME_OVER = "ゲームオーバー"


class PlayError(Exception):
    """A word cannot be typed at all."""


@dataclass
class Outcome:
    """How a play ended: `reached` when the goal showed."""

    reached: bool
    typed: int
    message: str
    report: list = field(default_factory=list)  # the last view's dump on failure


def choose_word(words, ready=lambda word: True):
    """The word to type next: the lowest falling word (the first of `words`)
    that can be typed now; None when none can."""
    return next((word for word in words if ready(word)), None)


class AnyKeys:
    """A typist's readiness when every word can be typed at once."""

    def prepare(self, words):
        pass

    def ready(self, word):
        return True

    def missed(self, word, got):
        pass


def play(screen, typist, goal, timeout, only=None, pause=0.1,
         clock=time.monotonic, sleep=time.sleep, log=None):
    """Types the falling words until a label shows `goal`. `only`, when
    given, is the set of words expected to fall; any other fails the play.
    `pause` is the time given the game to take a typed word."""
    deadline = clock() + timeout
    typed = 0
    while clock() < deadline:
        view = screen.read()
        if view.shows(goal):
            return Outcome(True, typed, f"'{goal}' shown after {typed} words typed")
        if view.shows(GAME_OVER):
            return Outcome(False, typed, f"game over after {typed} words typed", view.dump())
        box = view.input_box()
        words = view.words()
        if box is None or not box.ready or not words:
            sleep(0.05)
            continue
        if not box.focused:
            screen.focus(box)
        if box.text:
            screen.clear(box)
        typist.prepare(words)
        word = choose_word(words, typist.ready)
        if word is None:
            sleep(0.05)
            continue
        if only is not None and word not in only:
            return Outcome(False, typed, f"{word!r} falls, but only {sorted(only)} were expected",
                           view.dump())
        try:
            typist.type(word)
        except PlayError as error:
            return Outcome(False, typed, str(error), view.dump())
        typed += 1
        sleep(pause)
        after = screen.read().input_box()
        if after is not None and after.text and after.text != word:
            if log is not None:
                log(f"typed {word!r} but the box holds {after.text!r}")
            typist.missed(word, after.text)
    return Outcome(False, typed, f"'{goal}' not shown within {timeout:.0f} s ({typed} words typed)",
                   screen.read().dump())
