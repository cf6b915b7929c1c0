#!/usr/bin/env python3
"""Writes the project's list of unfortunate 台語 words, a C++ header: every
row of data/taigi-unfortunate-words.tsv beside this script, in its order,
with its 臺羅, theme and meaning. A list that does not hold together fails
the build, saying which row: a word not of two or three characters, a 臺羅
not of as many syllables, a hyphen between, a syllable that is none of its
character's readings in taigi-readings.tsv (capitals aside, any variant of
a/b), an unknown theme or a word twice.

usage: make-taigi-unfortunate-words.py TAIGI_UNFORTUNATE_WORDS.tsv TAIGI_READINGS.tsv OUTPUT.h
"""

import importlib.util
import sys
from pathlib import Path

# The reading of a table is that of the tables of name characters.
_spec = importlib.util.spec_from_file_location("name_characters", Path(__file__).with_name("make-name-characters.py"))
name_characters = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(name_characters)

THEMES = ("死亡", "疾病", "身體", "侮辱", "錢", "粗俗")


def read_syllables(readings_path):
    """Each character's syllables, every variant of each reading, in small letters."""
    syllables = {}
    for _, (character, reading, _, _) in name_characters.rows(
            readings_path, ["character", "reading", "kind", "fits"], one_character=False):
        if len(character) == 1:
            syllables.setdefault(character, set()).update(variant.lower() for variant in reading.split("/"))
    return syllables


def read_words(path, syllables):
    words = []
    seen = set()
    fail = name_characters.fail
    for number, (word, taigi, theme, meaning) in name_characters.rows(
            path, ["word", "taigi", "theme", "meaning"], one_character=False):
        if len(word) not in (2, 3):
            fail(path, number, f"{word!r} is not of two or three characters")
        parts = taigi.split("-")
        if len(parts) != len(word):
            fail(path, number, f"{taigi!r} is not {len(word)} syllables, a hyphen between")
        for character, syllable in zip(word, parts):
            if syllable.lower() not in syllables.get(character, ()):
                fail(path, number, f"{syllable!r} is none of the readings of {character} in taigi-readings.tsv")
        if theme not in THEMES:
            fail(path, number, f"the theme {theme!r} is none of {' '.join(THEMES)}")
        if not meaning:
            fail(path, number, "no meaning")
        if word in seen:
            fail(path, number, f"{word} twice")
        seen.add(word)
        words.append((word, taigi, theme, meaning))
    return words


def write_words(output, words):
    quoted = name_characters.quoted
    with open(output, "w", encoding="utf-8") as header:
        header.write("// Made by make-taigi-unfortunate-words.py from data/taigi-unfortunate-words.tsv: do not edit.\n"
                     "#pragma once\n\nnamespace analysis::taigi_unfortunate_words {\n\n"
                     "// In the list's order.\ninline constexpr TaigiUnfortunateWord kWords[] = {\n")
        for word, taigi, theme, meaning in words:
            header.write(f"    {{{quoted(word)}, {quoted(taigi)}, {quoted(theme)}, {quoted(meaning)}}},\n")
        header.write("};\n\n}  // namespace analysis::taigi_unfortunate_words\n")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    path, readings_path, output = sys.argv[1:]
    write_words(output, read_words(path, read_syllables(readings_path)))


if __name__ == "__main__":
    main()
