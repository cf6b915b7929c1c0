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

With them, the standard form (正字) that each character the dictionary lacks
is read by, from Unihan's variants (Unihan_Variants.txt.bz2 in UNIHAN_DIR)
by the rule of taigi-variants.tsv's head, and that table's judgements; one
of those that does not hold (a character the dictionary has, a standard form
it lacks, or one that the rule decides alike) fails the build too.

usage: make-taigi-readings.py TAIGI_READINGS.tsv NAME_CHARACTERS.tsv TAIGI_VARIANTS.tsv UNIHAN_DIR OUTPUT.h
"""

import bz2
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
# The variants a standard form is taken from, strongest first; a specialised
# one (the same in some senses only) where the others name none.
VARIANTS = ("kZVariant", "kTraditionalVariant", "kSemanticVariant")
SPECIALISED = "kSpecializedSemanticVariant"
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


def read_unihan_variants(unihan_dir):
    """Each character's variants, by kind, as Unihan lists them (its sources left off)."""
    variants = {}
    with bz2.open(Path(unihan_dir) / "Unihan_Variants.txt.bz2", "rt", encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            code, kind, value = line.rstrip("\n").split("\t")
            if kind in VARIANTS or kind == SPECIALISED:
                variants.setdefault(chr(int(code[2:], 16)), {})[kind] = [
                    chr(int(variant.split("<")[0][2:], 16)) for variant in value.split()]
    return variants


def standard_by_rule(character, kinds, rows):
    """The one variant with rows, or the first of several whose rows are the same; else None."""
    # A character that is its own traditional form as well is no variant of the other (丰 beside 豐).
    usable = [kind for kind in VARIANTS if not (kind == "kTraditionalVariant" and character in kinds.get(kind, []))]
    if not any(variant != character for kind in VARIANTS for variant in kinds.get(kind, [])):
        usable.append(SPECIALISED)
    found = []
    for kind in usable:
        found += [variant for variant in kinds.get(kind, []) if variant != character and variant in rows
                  and variant not in found]
    return found[0] if found and all(rows[variant] == rows[found[0]] for variant in found) else None


def read_standard_forms(readings, variants_path, unihan_dir):
    """Each character the dictionary lacks with the standard form it is read by, by code point."""
    fail = name_characters.fail
    rows = {}
    for character, reading, kind, _ in readings:
        if len(character) == 1:
            rows.setdefault(character, []).append((reading, kind))
    unihan = read_unihan_variants(unihan_dir)
    standards = {character: standard for character in unihan if character not in rows
                 for standard in [standard_by_rule(character, unihan[character], rows)] if standard}
    for number, (character, standard, why) in name_characters.rows(variants_path, ["character", "standard", "why"]):
        if character in rows:
            fail(variants_path, number, f"{character} has rows of its own in the dictionary")
        if standard and (len(standard) != 1 or standard not in rows):
            fail(variants_path, number, f"{standard!r} is no character that the dictionary has")
        if not why:
            fail(variants_path, number, f"{character} does not say why")
        if standards.get(character) == (standard or None):
            fail(variants_path, number, f"{character}: the rule reads it so already")
        if standard:
            standards[character] = standard
        else:
            standards.pop(character, None)
    return sorted(standards.items())


def write_readings(output, readings, standards):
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
        header.write("};\n\n// Each character the dictionary lacks that is read by its standard form, by code point.\n"
                     "struct Variant {\n    char32_t character, standard;\n};\n"
                     "inline constexpr Variant kVariants[] = {\n")
        for character, standard in standards:
            header.write(f"    {{U'{character}', U'{standard}'}},\n")
        header.write("};\n\n}  // namespace analysis::taigi_readings\n")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    path, name_characters_path, variants_path, unihan_dir, output = sys.argv[1:]
    readings = read_readings(path, name_characters_path)
    if len(readings) > 0xFFFF:
        name_characters.fail(path, 0, "more rows than a row's place counts")
    write_readings(output, readings, read_standard_forms(readings, variants_path, unihan_dir))


main()
