#!/usr/bin/env python3
"""Checks which libraries each part of the tree may include.

Every first-party source file belongs to one library (its folder under src/,
a nested library folder such as src/mididevice/fluidsynth, or the program row
of an edition's main.cpp); tests and benchmarks belong to the library of
their folder. The table below says which project libraries
and which outside interfaces each may include. An include of anything else
is reported with its file and line, and the check fails.

    usage: check_layering.py [--root DIR]
"""

import argparse
import pathlib
import re
import sys

# Outside interfaces, recognised by the header's name.
INTERFACES = {
    "qt": re.compile(r"^(Q[A-Za-z0-9]+|Qt[A-Za-z0-9]*/.*)$"),
    "fluidsynth": re.compile(r"^(fluidsynth\.h|fluidsynth/.*|alsa/.*|glib\.h|glib/.*)$"),
    "win32": re.compile(
        r"^(windows|winuser|wingdi|winbase|winreg|mmsystem|shellapi|shlobj|imm|commctrl|"
        r"wincodec|objbase|combaseapi|shellscalingapi|timeapi|versionhelpers|winnls|"
        r"processthreadsapi|synchapi|fileapi|wchar|tchar|io|direct)\.h$",
        re.IGNORECASE),
    "emscripten": re.compile(r"^(emscripten\.h|emscripten/.*)$"),
    "gtest": re.compile(r"^(gtest|gmock|benchmark)/.*$"),
}

# The toolkit-free layers, the game and the backends: what each may include.
LOWER = {"text", "form", "platform"}
GAME = {"words", "music", "menus", "play"}
TABLE = {
    "text": {"text"},
    "form": {"form", "text"},
    "platform": LOWER,
    "words": LOWER | {"words"},
    "music": LOWER | {"music"},
    "menus": LOWER | {"menus"},
    "play": LOWER | GAME,
    "qt": LOWER | GAME | {"qt", "@qt"},
    # The music device: its toolkit-free part, and the FluidSynth binding
    # inside it, the one library that may include FluidSynth.
    "mididevice": LOWER | {"mididevice"},
    "mididevice/fluidsynth": LOWER | {"mididevice", "mididevice/fluidsynth", "@fluidsynth"},
    "win32": LOWER | GAME | {"win32", "@win32"},
    "web": LOWER | GAME | {"web", "mididevice", "@emscripten"},
    # The editions' programs wire their backends together.
    "qt-program": LOWER | GAME | {"qt", "mididevice", "mididevice/fluidsynth", "@qt"},
    "win32-program": LOWER | GAME | {"win32", "@win32"},
    "web-program": LOWER | GAME | {"web", "@emscripten"},
}
# Test and benchmark folders: their library's row, the test doubles and the
# test frameworks. tests/support serves every suite, so it stays below the
# backends.
EXTRA_FOR_TESTS = {"support", "@gtest"}
SUPPORT = LOWER | {"support", "@gtest"}
# Test folders that mirror no library: the fuzz targets drive the toolkit-free
# layers, the game and the music device's own parsers, with no toolkit,
# backend interface or test framework.
TEST_ONLY = {"fuzz": LOWER | GAME | {"mididevice", "support"}}
# Libraries that live in a folder inside another library's folder.
NESTED = ("mididevice/fluidsynth",)

PROGRAMS = {
    "src/qt/main.cpp": "qt-program",
    "src/win32/main.cpp": "win32-program",
    "src/web/main.cpp": "web-program",
}
# Single files that may include more than their library's row: the text
# library's CP932 codec for Windows, in its win32/ folder, is built on
# Windows' own converters.
FILE_EXTRAS = {"src/text/win32/AnsiCodecWin32.cpp": {"@win32"}}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def library_of(path: str) -> str:
    """The library a path below src/ (or tests/, bench/) names: its first
    folder, or the nested library folder it lies in."""
    for nested in NESTED:
        if path.startswith(nested + "/"):
            return nested
    return path.split("/", 1)[0]


def allowed_for(relative: pathlib.PurePosixPath):
    """The allowed set of a file, or None for files outside the table."""
    parts = relative.parts
    text = relative.as_posix()
    if text in PROGRAMS:
        return TABLE[PROGRAMS[text]]
    if len(parts) < 3:
        return None
    top, library = parts[0], library_of("/".join(parts[1:]))
    if top == "src":
        row = TABLE.get(library)
        return None if row is None else row | FILE_EXTRAS.get(text, set())
    if top in ("tests", "bench"):
        if library == "support":
            return SUPPORT
        if top == "tests" and library in TEST_ONLY:
            return TEST_ONLY[library]
        row = TABLE.get(library)
        return None if row is None else row | {library} | EXTRA_FOR_TESTS
    return None


def classify(kind: str, header: str, known: set):
    """The library or interface an include names; None for the standard
    library, the C and POSIX headers and a file beside the includer."""
    if kind == '"':
        library = library_of(header)
        return library if "/" in header and library in known else None
    for name, pattern in INTERFACES.items():
        if pattern.match(header):
            return "@" + name
    return None


def check(root: pathlib.Path) -> list:
    known = set(TABLE) | {"support"}
    offences = []
    for folder in ("src", "tests", "bench"):
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
                continue
            relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
            allowed = allowed_for(relative)
            if allowed is None:
                continue
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = classify(match.group(1), match.group(2), known)
                if target is not None and target not in allowed:
                    what = target[1:] + " interface" if target.startswith("@") else "library " + target
                    offences.append(f"{relative}:{number}: includes {what}: {line.strip()}")
    return offences


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2])
    args = parser.parse_args()
    offences = check(args.root)
    for offence in offences:
        print(offence)
    if offences:
        print(f"layering: {len(offences)} include(s) break the layering table", file=sys.stderr)
        return 1
    print("layering: every include keeps to the layering table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
