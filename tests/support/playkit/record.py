#!/usr/bin/env python3
"""The record line that a cleared ranked level saves at the top of the record
file kiroku.txt: CP932 text, one line a record, each ending in CR LF, newest
first, as

    レベル＝ Normal　タイム＝ 57秒　パス＝ <password>　プレイ時刻＝ <date and time>

Run as a program it checks a record file:

    record.py FILE LEVEL < SHOWN

SHOWN holds the captions the game showed at the level's end, one a line;
the line's time and password must be among them. Prints the time and the
password, one a line; exit status 1 with the reason on stderr when the
first line is not such a record.
"""

import re
import sys
from dataclasses import dataclass

LINE = re.compile(
    r"^レベル＝ (?P<level>\S+)　タイム＝ (?P<seconds>[0-9]+)秒　パス＝ (?P<password>.+)"
    r"　プレイ時刻＝ (?P<played>.+)$"
)


class RecordError(Exception):
    """The record file does not start with the expected record line."""


@dataclass(frozen=True)
class Record:
    level: str
    seconds: str
    password: str
    played: str


def first_record(data: bytes) -> Record:
    """The record on the first line of the file's bytes."""
    end = data.find(b"\n")
    if end < 0:
        raise RecordError("the record file holds no whole line")
    raw = data[:end]
    if not raw.endswith(b"\r"):
        raise RecordError("the record line does not end in CR LF")
    try:
        line = raw[:-1].decode("cp932")
    except UnicodeDecodeError as error:
        raise RecordError(f"the record line is not CP932 text: {error}") from None
    match = LINE.match(line)
    if match is None:
        raise RecordError(f"unexpected record line: {line}")
    return Record(**match.groupdict())


def check_record(data: bytes, level: str, shown) -> Record:
    """The first record, checked against the level played and the captions
    shown at its end."""
    record = first_record(data)
    shown = set(shown)
    if record.level != level:
        raise RecordError(f"the record is of level {record.level}, not {level}")
    if record.seconds not in shown:
        raise RecordError(f"the recorded time {record.seconds} is not the one shown: {sorted(shown)}")
    if record.password not in shown:
        raise RecordError(
            f"the recorded password {record.password!r} is not the one shown: {sorted(shown)}")
    return record


def main(argv) -> int:
    if len(argv) != 3:
        print("usage: record.py FILE LEVEL < SHOWN", file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as file:
            data = file.read()
    except OSError as error:
        print(f"the record file cannot be read: {error}", file=sys.stderr)
        return 1
    shown = sys.stdin.read().splitlines()
    try:
        record = check_record(data, argv[2], shown)
    except RecordError as error:
        print(error, file=sys.stderr)
        return 1
    print(record.seconds)
    print(record.password)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
