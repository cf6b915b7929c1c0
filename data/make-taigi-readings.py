#!/usr/bin/env python3
"""Writes the 台語 readings of the 臺灣台語常用詞辭典, a C++ header: every row of
data/taigi-readings.tsv beside this script, in its order, each reading as the
dictionary writes it and its first variant, its kind and whether it is the
one of the character's gloss in name-characters.tsv; the rows of each
character, by code point, for a look-up; and the compound surnames' rows,
each split into its two syllables. A table that does not hold together
fails the build, saying which row: a reading not of 臺羅's letters and tone
marks in NFC, or not of one syllable a character (two, a hyphen between, for
a compound surname's), an unknown kind, a row twice or out of order, a
compound surname not read as a surname, or a 名 where the character has not
several 文 or 一 readings, twice for one character, or for a character that
name-characters.tsv has not; or a table whose head has lost the credit and
the licence that it must carry wherever it is shipped.

usage: make-taigi-readings.py TAIGI_READINGS.tsv NAME_CHARACTERS.tsv OUTPUT.h
"""

import importlib.util
import re
import sys
import unicodedata
from pathlib import Path

# The reading of a table is that of the tables of name characters.
_spec = importlib.util.spec_from_file_location("name_characters", Path(__file__).with_name("make-name-characters.py"))
name_characters = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(name_characters)

CREDIT = "教育部《臺灣台語常用詞辭典》"
LICENCE = "CC BY-ND 3.0 TW"
KINDS = {"文": "Literary", "白": "Colloquial", "一": "Unsplit", "替": "Substitute", "又": "Second", "姓": "Surname"}
# A syllable of 臺羅 taken apart (NFD): letters, each vowel or nasal with at
# most one tone mark (2nd ́, 3rd ̀, 5th ̂, 7th ̄, 8th ̍, 9th ̋ or ̆, and ̌) after it;
# a particle's, read in the neutral tone, after "--" (--leh).
SYLLABLE = re.compile("(?:--)?(?:[a-zA-Z][\u0300\u0301\u0302\u0304\u0306\u030b\u030c\u030d]?)+")


def is_reading(text, syllables):
    """Whether text is variants a/b of as many syllables as given, a hyphen between."""
    if not text or not unicodedata.is_normalized("NFC", text):
        return False
    for variant in text.split("/"):
        parts = re.split("(?<=[^-])-(?=[^-])", unicodedata.normalize("NFD", variant))
        if len(parts) != syllables or not all(SYLLABLE.fullmatch(part) for part in parts):
            return False
    return True


def check_head(path):
    with open(path, encoding="utf-8") as table:
        head = "".join(line for line in table if line.startswith("#"))
    for needed in (CREDIT, LICENCE):
        if needed not in head:
            name_characters.fail(path, 1, f"the head does not say {needed}")


def read_readings(path, name_characters_path):
    fail = name_characters.fail
    check_head(path)
    named = {fields[0] for _, fields in name_characters.rows(
        name_characters_path, ["character", "gloss", "lean", "uses", "source", "era", "place", "reading", "era_why"])}
    readings, seen, fits = [], set(), {}  # fits: the line of each character's 名
    given = {}  # each character's 文 and 一 readings
    for number, (character, reading, kind, fit) in name_characters.rows(
            path, ["character", "reading", "kind", "fits"], one_character=False):
        if kind not in KINDS:
            fail(path, number, f"the kind {kind!r} is none of {' '.join(KINDS)}")
        if len(character) == 2 and kind != "姓":
            fail(path, number, f"{character}, of two characters, is not read as a surname (姓)")
        if len(character) not in (1, 2) or not is_reading(reading, len(character)):
            fail(path, number, f"{reading!r} is not {'two syllables' if len(character) == 2 else 'a syllable'} "
                               f"of 臺羅 in NFC (variants a/b) for {character!r}")
        if (character, reading, kind) in seen:
            fail(path, number, f"{character} {reading} {kind} twice")
        if readings and [ord(c) for c in character] < [ord(c) for c in readings[-1][0]]:
            fail(path, number, f"{character} is out of the order of code points")
        if fit not in ("", "名") or (fit and kind not in ("文", "一")):
            fail(path, number, "fits is 名, for a 文 or 一 reading, or empty")
        if fit and character not in named:
            fail(path, number, f"{character} is marked 名 but is not of name-characters.tsv")
        if fit and character in fits:
            fail(path, number, f"{character} marked 名 twice")
        if fit:
            fits[character] = number
        if kind in ("文", "一"):
            given.setdefault(character, set()).add(reading)
        seen.add((character, reading, kind))
        readings.append((character, reading, kind, bool(fit)))
    for character, number in fits.items():
        if len(given[character]) < 2:
            fail(path, number, f"{character} is marked 名 but has one 文 or 一 reading, not several")
    return readings


def write_readings(output, readings):
    quoted = name_characters.quoted
    with open(output, "w", encoding="utf-8") as header:
        header.write("// Made by make-taigi-readings.py from data/taigi-readings.tsv: do not edit.\n#pragma once\n\n"
                     "#include <cstdint>\n#include <string_view>\n\nnamespace analysis::taigi_readings {\n\n"
                     "// In the table's order, each character's rows together.\ninline constexpr TaigiEntry kEntries[] = {\n")
        for _, reading, kind, fit in readings:
            first = reading.split("/")[0]
            header.write(f"    {{{quoted(reading)}, {quoted(first)}, TaigiKind::{KINDS[kind]}, {str(fit).lower()}}},\n")
        header.write("};\n\n// Each character's rows in kEntries, by code point.\n"
                     "struct Rows {\n    char32_t character;\n    std::uint16_t first, count;\n};\n"
                     "inline constexpr Rows kCharacters[] = {\n")
        at = 0
        while at < len(readings):
            end = at
            while end < len(readings) and readings[end][0] == readings[at][0]:
                end += 1
            if len(readings[at][0]) == 1:
                header.write(f"    {{U'{readings[at][0]}', {at}, {end - at}}},\n")
            at = end
        header.write("};\n\n// The compound surnames' rows, by code points, each syllable its character's.\n"
                     "struct Compound {\n    char32_t first, second;\n    std::uint16_t entry;\n"
                     "    std::string_view firstSyllable, secondSyllable;\n};\n"
                     "inline constexpr Compound kCompounds[] = {\n")
        for at, (character, reading, _, _) in enumerate(readings):
            if len(character) == 2:
                first, second = reading.split("/")[0].split("-")
                header.write(f"    {{U'{character[0]}', U'{character[1]}', {at}, {quoted(first)}, {quoted(second)}}},\n")
        header.write("};\n\n}  // namespace analysis::taigi_readings\n")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    path, name_characters_path, output = sys.argv[1:]
    readings = read_readings(path, name_characters_path)
    if len(readings) > 0xFFFF:
        name_characters.fail(path, 0, "more rows than a row's place counts")
    write_readings(output, readings)


main()
