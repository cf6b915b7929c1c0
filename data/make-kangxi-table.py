#!/usr/bin/env python3
"""Writes the 康熙 stroke table, a C++ header, from Unicode's Unihan database.

A character counts the strokes of its radical's full form plus its residual
strokes (both from kRSKangXi, else from the first value of kRSUnicode, where a
radical marked with an apostrophe is that radical's simplified form, counted
as the full form); the numerals 一 to 十 count by their value.

usage: make-kangxi-table.py UNIHAN_FOLDER OUTPUT.h
"""

import bz2
import re
import sys
import unicodedata
from pathlib import Path

# The strokes of each radical's full form, by radical number: (first, last, strokes).
RADICAL_STROKES = [
    (1, 6, 1), (7, 29, 2), (30, 60, 3), (61, 94, 4), (95, 117, 5), (118, 146, 6),
    (147, 166, 7), (167, 175, 8), (176, 186, 9), (187, 194, 10), (195, 200, 11),
    (201, 204, 12), (205, 208, 13), (209, 210, 14), (211, 211, 15), (212, 213, 16),
    (214, 214, 17),
]

# Numerals count by the value they stand for.
NUMERALS = "一二三四五六七八九十"

# Beyond the BMP, the table is read in blocks of this many code points;
# blocks without a counted character share one block of zeros.
BLOCK = 512


def fail(message):
    sys.exit(f"make-kangxi-table: {message}")


def read_field(path, field):
    """Each code point's value of one field of a Unihan file."""
    if not path.is_file():
        fail(f"{path} is missing: install Debian's unicode-data package")
    values = {}
    with bz2.open(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] == field:
                values[int(parts[0][2:], 16)] = parts[2]
    return values


def parse_radical_stroke(value):
    """(radical, residual) of the first 'radical.residual' of a value."""
    match = re.fullmatch(r"(\d+)'*\.(-?\d+)", value.split()[0])
    if not match:
        fail(f"cannot read the radical and strokes {value!r}")
    return int(match.group(1)), int(match.group(2))


def radical_forms(path):
    """Each radical number's full form as a unified ideograph, from CJKRadicals.txt."""
    if not path.is_file():
        fail(f"{path} is missing: install Debian's unicode-data package")
    forms = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        parts = [part.strip() for part in line.split("#")[0].split(";")]
        if len(parts) == 3 and parts[0].isdigit():
            forms[int(parts[0])] = int(parts[2], 16)
    return forms


def code_page_950_ideographs():
    """The ideographs that code page 950 holds, each with its code."""
    for lead in range(0x81, 0xFF):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            try:
                text = bytes([lead, trail]).decode("cp950")
            except UnicodeDecodeError:
                continue
            if len(text) == 1 and unicodedata.name(text, "").startswith(("CJK UNIFIED", "CJK COMPATIBILITY IDEOGRAPH")):
                yield lead * 256 + trail, text


def main():
    if len(sys.argv) != 3:
        fail("usage: make-kangxi-table.py UNIHAN_FOLDER OUTPUT.h")
    folder, output = Path(sys.argv[1]), Path(sys.argv[2])

    strokes_of_radical = [0] * 215
    for first, last, strokes in RADICAL_STROKES:
        for radical in range(first, last + 1):
            strokes_of_radical[radical] = strokes
    forms = radical_forms(folder / "CJKRadicals.txt")
    if sorted(forms) != list(range(1, 215)):
        fail("CJKRadicals.txt does not name the 214 radicals")

    kangxi = read_field(folder / "Unihan_RadicalStrokeCounts.txt.bz2", "kRSKangXi")
    unicode = read_field(folder / "Unihan_IRGSources.txt.bz2", "kRSUnicode")
    if not unicode:
        fail("no kRSUnicode in Unihan_IRGSources.txt.bz2")

    strokes, radicals = {}, {}
    for code_point in sorted(set(unicode) | set(kangxi)):
        radical, residual = parse_radical_stroke(kangxi.get(code_point) or unicode[code_point])
        if not 1 <= radical <= 214:
            fail(f"U+{code_point:04X}: no radical {radical}")
        count = strokes_of_radical[radical] + residual
        if not 1 <= count <= 255:
            fail(f"U+{code_point:04X}: {count} strokes")
        strokes[code_point], radicals[code_point] = count, radical
    for value, numeral in enumerate(NUMERALS, start=1):
        strokes[ord(numeral)], radicals[ord(numeral)] = value, 0

    missing = [f"{code:04X} {text}" for code, text in code_page_950_ideographs() if ord(text) not in strokes]
    if missing:
        fail(f"{len(missing)} ideographs of code page 950 have no count: {' '.join(missing[:20])}")

    # The BMP, where nearly every name's characters lie, is one flat table of
    # strokes, read in one step; the rest is read in blocks.
    def blocked(values):
        blocks = sorted({code_point // BLOCK for code_point in values})
        if len(blocks) >= 256:
            fail(f"{len(blocks)} blocks do not fit a byte's index")
        index = [0] * (0x110000 // BLOCK)
        rows = ["    {},"]
        for number, block in enumerate(blocks, start=1):
            index[block] = number
            cells = [values.get(block * BLOCK + offset, 0) for offset in range(BLOCK)]
            rows.append("    {" + ",".join(map(str, cells)) + "},")
        return index, len(blocks) + 1, rows

    bmp = [strokes.get(code_point, 0) for code_point in range(0x10000)]
    beyond_index, beyond_blocks, beyond_rows = blocked({c: n for c, n in strokes.items() if c > 0xFFFF})
    radical_index, radical_blocks, radical_rows = blocked(radicals)

    version = re.search(r"Version (\S+)", (folder / "ReadMe.txt").read_text(encoding="utf-8", errors="replace"))
    text = [
        f"// Made by make-kangxi-table.py from the Unihan database of Unicode "
        f"{version.group(1) if version else '(unknown version)'}: do not edit.",
        "#pragma once",
        "#include <cstdint>",
        "namespace analysis::kangxi {",
        f"inline constexpr unsigned kBlock = {BLOCK};",
        f"inline constexpr std::size_t kCounted = {len(strokes)};",
        f"inline constexpr int kMaxStrokes = {max(strokes.values())};",
        "// The full form of each radical and its strokes, by radical number (none is 0).",
        "inline constexpr char32_t kRadicalForms[215] = {0," + ",".join(f"0x{forms[r]:X}" for r in range(1, 215)) + "};",
        "inline constexpr std::uint8_t kRadicalStrokes[215] = {" + ",".join(map(str, strokes_of_radical)) + "};",
        "// Each BMP code point's strokes, 0 where it has none.",
        "inline constexpr std::uint8_t kBmpStrokes[0x10000] = {" + ",".join(map(str, bmp)) + "};",
        "// Beyond the BMP: each block's row in the table below (0: none counted), and the strokes.",
        "inline constexpr std::uint8_t kBlockOfStrokes[0x110000 / kBlock] = {" + ",".join(map(str, beyond_index)) + "};",
        f"inline constexpr std::uint8_t kStrokes[{beyond_blocks}][kBlock] = {{",
        *beyond_rows,
        "};",
        "// Each code point's radical, 0 for a numeral, in blocks as above.",
        "inline constexpr std::uint8_t kBlockOfRadicals[0x110000 / kBlock] = {" + ",".join(map(str, radical_index)) + "};",
        f"inline constexpr std::uint8_t kRadicals[{radical_blocks}][kBlock] = {{",
        *radical_rows,
        "};",
        "}  // namespace analysis::kangxi",
    ]
    output.write_text("\n".join(text) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
