"""Typing any text on an X server with xdotool: characters missing from the
key map are bound to spare key codes first (with xmodmap), all the words'
at once, so that xdotool finds every character on a key of its own (typed
unbound, xdotool re-binds one code a character and drops or doubles them).
"""

import re
import subprocess
import time

from .wordloop import AnyKeys, PlayError

# Keys whose code may be given a character while a test types, besides the
# codes of no key: the keypad and F4 to F12 (the game reads only F1 to F3).
SPARE_KEYSYMS = frozenset({f"KP_{d}" for d in range(10)} | {f"F{n}" for n in range(4, 13)} | {
    "KP_Decimal", "KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide"})


class Keyboard:
    """A typist for the word loop (wordloop.play) that types through X.

    `highest_code` is the highest key code used, `settle` the seconds a
    changed key is left before it is typed, `delay` the milliseconds between
    typed characters. A code whose character did not arrive is not used
    again. `table` is the key map as `xmodmap -pke` prints it (read from the
    server when not given); `run` runs a command (subprocess.run)."""

    def __init__(self, highest_code=255, settle=0.0, delay=25, table=None, run=subprocess.run,
                 clock=time.monotonic):
        self.settle = settle
        self.delay = delay
        self.run = run
        self.clock = clock
        if table is None:
            table = run(["xmodmap", "-pke"], check=True, capture_output=True, text=True).stdout
        pool = []
        self.mapped = set()
        for line in table.splitlines():
            match = re.match(r"keycode\s+(\d+)\s*=\s*(.*)$", line)
            if not match:
                continue
            code, syms = int(match.group(1)), match.group(2).split()
            if not syms:
                if code > 8:
                    pool.append(code)
            elif syms[0] in SPARE_KEYSYMS:
                pool.append(code)
            else:
                self.mapped.update(sym for sym in syms if len(sym) == 1)
        self.pool = sorted(code for code in pool if code <= highest_code)
        if len(self.pool) < 16:
            raise SystemExit(f"only {len(self.pool)} spare key codes in the key map")
        self.bound = {}  # character -> (its key code, when it was bound), oldest first
        self.bad = set()

    @classmethod
    def for_wine(cls, **options):
        """Wine reads the high key codes (those of no key on a PC keyboard) as
        no key at all, and takes a moment to read a changed key map."""
        return cls(highest_code=160, settle=0.4, delay=30, **options)

    def prepare(self, words):
        """Binds the characters of the words, the first ones first, freeing
        the codes of characters no longer wanted."""
        wanted = "".join(words)
        needed = []
        for char in wanted:
            if char not in self.mapped and char not in self.bound and char not in needed:
                needed.append(char)
        if not needed:
            return
        used = {code for code, _ in self.bound.values()}
        free = [c for c in self.pool if c not in self.bad and c not in used]
        for char in list(self.bound):
            if len(free) >= len(needed):
                break
            if char not in wanted:
                free.append(self.bound.pop(char)[0])
        args = ["xmodmap"]
        now = self.clock()
        for char, code in zip(needed, free):
            self.bound[char] = (code, now)
            sym = f"U{ord(char):04X}"
            args += ["-e", f"keycode {code} = {sym} {sym}"]
        if len(args) > 1:
            self.run(args, check=True)

    def ready(self, text):
        """True when every character of the text has been on its key long
        enough for the program to have read it."""
        now = self.clock()
        return all(c in self.mapped or (c in self.bound and now - self.bound[c][1] >= self.settle)
                   for c in text)

    def type(self, text):
        self.run(["xdotool", "type", "--delay", str(self.delay), "--", text], check=True)

    def missed(self, text, got):
        """Drops the keys of the characters of `text` that did not arrive."""
        for char in set(text):
            if char in self.bound and char not in got:
                self.bad.add(self.bound.pop(char)[0])


class RomajiKeys(AnyKeys):
    """A typist for an input method: each word's keys come from a table
    (word -> romaji), then `commit` (a key such as Return) is pressed."""

    def __init__(self, table, commit=None, run=subprocess.run):
        self.table = table
        self.commit = commit
        self.run = run

    def type(self, word):
        if word not in self.table:
            raise PlayError(f"no keys given for {word!r}")
        self.run(["xdotool", "type", "--delay", "40", "--", self.table[word]], check=True)
        if self.commit:
            self.run(["xdotool", "key", self.commit], check=True)
