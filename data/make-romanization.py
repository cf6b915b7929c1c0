#!/usr/bin/env python3
"""Writes the project's table of romanization, a C++ header: each syllable of
Mandarin in 注音 without its tone, with its spelling in 漢語拼音, 通用拼音,
威妥瑪 and 國音第二式 as a passport writes it, in upper case, the rows by the
syllable's UTF-8 bytes for a look-up. From data/romanization.tsv beside this
script; a table that does not hold together fails the build, saying which
row: a syllable twice, one not of 注音's letters or with a tone, a spelling
missing or not of the letters a to z.

usage: make-romanization.py ROMANIZATION.tsv OUTPUT.h
"""

import importlib.util
import re
import sys
from pathlib import Path

# The reading of a table is that of the tables of name characters.
_spec = importlib.util.spec_from_file_location("name_characters", Path(__file__).with_name("make-name-characters.py"))
name_characters = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(name_characters)

COLUMNS = ["zhuyin", "pinyin", "tongyong", "wade_giles", "mps2"]
# 注音's letters, ㄅ to ㄩ, one initial, medial and final at most; tones are left out.
SYLLABLE = re.compile("[ㄅ-ㄙ]?[ㄧㄨㄩ]?[ㄚ-ㄦ]?")
SPELLING = re.compile("[a-z]+")


def read_table(path):
    rows = []
    seen = set()
    fail = name_characters.fail
    for number, fields in name_characters.rows(path, COLUMNS, one_character=False):
        zhuyin, spellings = fields[0], fields[1:]
        if not zhuyin or not SYLLABLE.fullmatch(zhuyin):
            fail(path, number, f"{zhuyin!r} is not a syllable in 注音 without its tone")
        for column, spelling in zip(COLUMNS[1:], spellings):
            if not SPELLING.fullmatch(spelling):
                fail(path, number, f"the {column} spelling {spelling!r} is not of the letters a to z")
        if zhuyin in seen:
            fail(path, number, f"{zhuyin} twice")
        seen.add(zhuyin)
        rows.append((zhuyin, spellings))
    return rows


def write_table(output, rows):
    quoted = name_characters.quoted
    with open(output, "w", encoding="utf-8") as header:
        header.write("// Made by make-romanization.py from data/romanization.tsv: do not edit.\n#pragma once\n\n"
                     "namespace analysis::romanization {\n\n"
                     "// By the syllable's UTF-8 bytes; each spelling in upper case, in RomanizationSystem's order.\n"
                     "inline constexpr RomanizedSyllable kSyllables[] = {\n")
        for zhuyin, spellings in sorted(rows, key=lambda row: row[0].encode("utf-8")):
            spelt = ", ".join(quoted(spelling.upper()) for spelling in spellings)
            header.write(f"    {{{quoted(zhuyin)}, {{{spelt}}}}},\n")
        header.write("};\n\n}  // namespace analysis::romanization\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, output = sys.argv[1:]
    write_table(output, read_table(path))


main()
