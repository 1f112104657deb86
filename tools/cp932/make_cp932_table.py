#!/usr/bin/env python3
"""Writes the code page 932 tables of the browser edition's CP932 codec.

The tables give the same answers as the C library's CP932 converter, which
the Linux edition uses: Windows' mapping (0x5C the backslash, 0x8160
U+FF5E, the NEC and IBM extensions, the user-defined area), without the
single bytes 0x80, 0xA0 and 0xFD to 0xFF that only Windows decodes. The
codes come from Python's cp932 codec, and for a character the code page
holds twice, the code the C library's iconv writes. Two sorted lists of
(from, to) pairs: every code (one byte, or lead byte * 256 + trail byte)
with its character, and every character with its code.

    usage: make_cp932_table.py OUTPUT
"""

import subprocess
import sys

WINDOWS_ONLY = {0x80, 0xA0, 0xFD, 0xFE, 0xFF}
LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))


def decoded(data: bytes):
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 and ord(text) <= 0xFFFF else None


def main() -> int:
    decode = []
    for byte in range(0x80, 0x100):
        if byte in LEADS or byte in WINDOWS_ONLY:
            continue
        char = decoded(bytes([byte]))
        if char is not None:
            decode.append((byte, char))
    for lead in LEADS:
        for trail in TRAILS:
            char = decoded(bytes([lead, trail]))
            if char is not None:
                decode.append((lead * 256 + trail, char))
    # One call of iconv for every character, one a line.
    chars = sorted({char for _, char in decode})
    written = subprocess.run(
        ["iconv", "-f", "UTF-8", "-t", "CP932"],
        input="\n".join(map(chr, chars)).encode("utf-8"),
        capture_output=True, check=True).stdout.split(b"\n")
    if len(written) != len(chars):
        sys.exit("iconv wrote %d codes for %d characters" % (len(written), len(chars)))
    encode = {}
    for char, data in zip(chars, written):
        encode[char] = data[0] if len(data) == 1 else data[0] * 256 + data[1]

    def rows(pairs):
        return ",\n".join("    {0x%04X, 0x%04X}" % pair for pair in pairs)

    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("// Written by tools/cp932/make_cp932_table.py; do not edit.\n")
        out.write("// Codes from 0x80 up with their characters, sorted by code.\n")
        out.write("constexpr std::uint16_t kCp932ToUnicode[][2] = {\n%s};\n" % rows(decode))
        out.write("// Characters from U+0080 up with their codes, sorted by character.\n")
        out.write("constexpr std::uint16_t kUnicodeToCp932[][2] = {\n%s};\n"
                  % rows(sorted(encode.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
