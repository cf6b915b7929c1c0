#!/usr/bin/env python3
"""Writes the project's table of compound surnames (複姓), a C++ header: each
surname of two characters with its reading as a surname in 注音 and where the
table has it from, in the table's order, and the rows' places by the
surname's code points for a look-up. From data/compound-surnames.tsv beside
this script; a table that does not hold together fails the build, saying
which row: a surname not of two characters of code page 950, a reading not
of two syllables, a surname twice, an unknown source, or a 臺羅 reading
where the row is not of the dictionary's appendix (or none where it is).

usage: make-compound-surnames.py COMPOUND_SURNAMES.tsv OUTPUT.h
"""

import importlib.util
import sys
from pathlib import Path

# The check of a syllable in 注音 and the reading of a table are those of the
# tables of name characters.
_spec = importlib.util.spec_from_file_location("name_characters", Path(__file__).with_name("make-name-characters.py"))
name_characters = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(name_characters)

APPENDIX = "台語辭典附錄"
SOURCES = (APPENDIX, "百家姓", "台語辭典附錄、百家姓")


def is_cp950(text):
    try:
        text.encode("cp950")
    except UnicodeEncodeError:
        return False
    return True


def read_surnames(path):
    surnames = []
    seen = set()
    fail = name_characters.fail
    for number, (surname, zhuyin, source, taigi) in name_characters.rows(
            path, ["surname", "zhuyin", "source", "taigi"], one_character=False):
        if len(surname) != 2:
            fail(path, number, f"{surname!r} is not two characters")
        if not is_cp950(surname):
            fail(path, number, f"{surname} is not of code page 950")
        syllables = zhuyin.split(" ")
        if len(syllables) != 2 or not all(name_characters.is_syllable(syllable) for syllable in syllables):
            fail(path, number, f"the reading {zhuyin!r} is not two syllables in 注音 with their tones, a space between")
        if source not in SOURCES:
            fail(path, number, f"the source {source!r} is none of {' '.join(SOURCES)}")
        if bool(taigi) != source.startswith(APPENDIX):
            fail(path, number, f"a 臺羅 reading is given where, and only where, the row is of {APPENDIX}")
        if surname in seen:
            fail(path, number, f"{surname} twice")
        seen.add(surname)
        surnames.append((surname, zhuyin, source))
    return surnames


def write_surnames(output, surnames):
    quoted = name_characters.quoted
    with open(output, "w", encoding="utf-8") as header:
        header.write("// Made by make-compound-surnames.py from data/compound-surnames.tsv: do not edit.\n#pragma once\n\n"
                     "#include <cstdint>\n\nnamespace analysis::compound_surnames {\n\n"
                     "// In the table's order.\ninline constexpr CompoundSurname kCompoundSurnames[] = {\n")
        for surname, zhuyin, source in surnames:
            header.write(f"    {{U'{surname[0]}', U'{surname[1]}', {quoted(zhuyin)}, {quoted(source)}}},\n")
        header.write("};\n\n// The rows' places in kCompoundSurnames, by the surname's code points.\n"
                     "inline constexpr std::uint8_t kByCodePoints[] = {\n")
        order = sorted(range(len(surnames)), key=lambda at: [ord(c) for c in surnames[at][0]])
        for start in range(0, len(order), 16):
            header.write("    " + ", ".join(str(at) for at in order[start:start + 16]) + ",\n")
        header.write("};\n\n}  // namespace analysis::compound_surnames\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, output = sys.argv[1:]
    surnames = read_surnames(path)
    if len(surnames) > 255:
        name_characters.fail(path, 0, "more rows than kByCodePoints counts")
    write_surnames(output, surnames)


main()
