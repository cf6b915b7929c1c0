#!/usr/bin/env python3
"""Writes the project's tables of given names and their characters, as C++
headers: the characters that names given in Taiwan use, each with its gloss,
its lean, how often real names use it, whether the common names born since
1991 use it, its era, its place in a name and its reading there where a name
reads it otherwise than everyday words; the characters unfit for a name, each
with its kind (both in OUTPUT.h); and the most common given names of two characters, by sex and
decade of birth, with how many bear them (in POPULAR_OUTPUT.h). All are data
in data/ beside this script, one row a character or a name; a table that does
not hold together fails the build, saying which row.

usage: make-name-characters.py NAME_CHARACTERS.tsv UNFIT_CHARACTERS.tsv POPULAR_NAMES.tsv OUTPUT.h POPULAR_OUTPUT.h
"""

import re
import sys

LEANS = {"皆可": "Any", "男": "Male", "女": "Female"}
KINDS = {"死喪": "Death", "疾病": "Illness", "穢物": "Filth", "卑賤": "Lowliness", "罪惡": "Crime",
         "凶厄": "Misfortune", "惡物": "Vermin", "其他": "Other"}
SOURCES = {"候選人": "Candidates", "今日": "Today"}
ERAS = {"今": "Today", "各代": "Every", "昔": "Past"}
PLACES = {"首": "First", "末": "Second", "皆": "Either"}


def fail(path, number, message):
    sys.exit(f"{path}:{number}: {message}")


# Names given from this year on are today's; those given before the other a
# grandparent's.
TODAY = 1991
PAST = 1971

# A syllable in 注音 as Reading::Text writes it: an initial, a medial and a
# final, each where it has one, then its tone mark (none for the first), or
# the neutral tone's before it.
SYLLABLE = re.compile("(˙?)([ㄅ-ㄙ]?)([ㄧㄨㄩ]?)([ㄚ-ㄦ]?)([ˊˇˋ]?)")
# The finals after each medial, and the medials after each initial (ㄐ ㄑ ㄒ
# never without one); ㄓ to ㄙ stand alone, ㄦ only alone.
FINALS = {"": "ㄚㄛㄜㄝㄞㄟㄠㄡㄢㄣㄤㄥㄦ", "ㄧ": "ㄚㄛㄝㄠㄡㄢㄣㄤㄥ", "ㄨ": "ㄚㄛㄞㄟㄢㄣㄤㄥ", "ㄩ": "ㄝㄢㄣㄥ"}
MEDIALS = {**dict.fromkeys("ㄅㄆㄇㄈㄉㄊ", "ㄧㄨ"), **dict.fromkeys("ㄋㄌ", "ㄧㄨㄩ"), **dict.fromkeys("ㄐㄑㄒ", "ㄧㄩ"),
           **dict.fromkeys("ㄍㄎㄏㄓㄔㄕㄖㄗㄘㄙ", "ㄨ"), "": "ㄧㄨㄩ"}


def is_syllable(text):
    match = SYLLABLE.fullmatch(text)
    if not text or not match:
        return False
    neutral, initial, medial, final, mark = match.groups()
    if (neutral and mark) or (medial and medial not in MEDIALS[initial]) or (final and final not in FINALS[medial]):
        return False
    if initial in ("ㄐ", "ㄑ", "ㄒ") and not medial:
        return False
    if not medial and not final:
        return initial in "ㄓㄔㄕㄖㄗㄘㄙ" and initial != ""
    return not (initial and final == "ㄦ")


def rows(path, columns, one_character=True):
    """The table's rows, without its comments and its header, each with its line number."""
    header = None
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if header is None:
                header = fields
                if header != columns:
                    fail(path, number, f"the header is {header}, not {columns}")
                continue
            if len(fields) != len(columns):
                fail(path, number, f"{len(fields)} fields, not {len(columns)}")
            if one_character and len(fields[0]) != 1:
                fail(path, number, f"{fields[0]!r} is not one character")
            yield number, fields


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def read_popular(popular_path):
    """The characters of the common names of the decades since TODAY, those
    that only the common names of the decades before PAST hold, and the names
    of two characters and of one (a given name of one, 玉 or 梅, has no place
    in a name of three, but tells the sex of a name of two): the years of all
    first, then by decade."""
    today, past, later = set(), set(), set()
    popular, single = [], []
    for number, (born_from, born_to, sex, rank, name, people) in rows(
            popular_path, ["born_from", "born_to", "sex", "rank", "name", "people"], one_character=False):
        if sex not in "MF" or not people.isdigit() or not rank.isdigit():
            fail(popular_path, number, "the sex is not M or F, or the rank or count is no number")
        if (born_from == "all") != (born_to == "all") or (born_from != "all" and not (
                born_from.isdigit() and born_to.isdigit() and int(born_from) <= int(born_to))):
            fail(popular_path, number, f"{born_from}–{born_to} is no span of years")
        if born_from != "all" and int(born_from) >= TODAY:
            today.update(name)
        if born_from != "all":
            (past if int(born_to) < PAST else later).update(name)
        if len(name) not in (1, 2):
            fail(popular_path, number, f"{name!r} is no given name of one or two characters")
        years = (0, 0) if born_from == "all" else (int(born_from), int(born_to))
        (popular if len(name) == 2 else single).append((name, years, sex, int(rank), int(people)))
    popular.sort(key=lambda row: (ord(row[0][0]), ord(row[0][1]), row[1], row[2], row[3]))
    single.sort(key=lambda row: (ord(row[0][0]), row[1], row[2], row[3]))
    return today, past - later, popular, single


def read_unfit(unfit_path):
    """Each unfit character's kind and reason."""
    unfit = {}
    for number, (character, kind, reason) in rows(unfit_path, ["character", "kind", "reason"]):
        if kind not in KINDS:
            fail(unfit_path, number, f"{kind!r} is none of {' '.join(KINDS)}")
        if not reason:
            fail(unfit_path, number, "no reason")
        if character in unfit:
            fail(unfit_path, number, f"{character} twice")
        unfit[character] = (KINDS[kind], reason)
    return unfit


def read_names(names_path, unfit, today, only_past):
    """Each name character's row, checked against the unfit characters and the
    eras of the common names."""
    names = {}
    for number, (character, gloss, lean, uses, source, era, place, reading, era_why) in rows(
            names_path, ["character", "gloss", "lean", "uses", "source", "era", "place", "reading", "era_why"]):
        if character in today and era == "昔":
            fail(names_path, number, f"{character}, of a common name born since {TODAY}, is 昔")
        elif character in only_past and era != "昔" and not era_why:
            fail(names_path, number, f"{character}, of the common names born before {PAST} alone, is not 昔 and says not why")
        elif era_why and (character not in only_past or era == "昔"):
            fail(names_path, number, f"an era_why, though {character} is 昔 or not of the common names born before {PAST} alone")
        if era not in ERAS:
            fail(names_path, number, f"the era {era!r} is none of {' '.join(ERAS)}")
        if place not in PLACES:
            fail(names_path, number, f"the place {place!r} is none of {' '.join(PLACES)}")
        if reading and not is_syllable(reading):
            fail(names_path, number, f"the reading {reading!r} is no syllable in 注音 with its tone")
        if lean not in LEANS:
            fail(names_path, number, f"{lean!r} is none of {' '.join(LEANS)}")
        if not gloss or gloss[-1] in "。，；、" or any(c in gloss for c in ',;"\\'):
            fail(names_path, number, f"the gloss {gloss!r} is empty, ends in punctuation or holds what CSV quotes")
        if not uses.isdigit():
            fail(names_path, number, f"{uses!r} is not a count")
        if source not in SOURCES:
            fail(names_path, number, f"{source!r} is none of {' '.join(SOURCES)}")
        if (source == "候選人") != (int(uses) > 0):
            fail(names_path, number, "a character of the candidates' names is used, and one of today's is not")
        if character in names:
            fail(names_path, number, f"{character} twice")
        if character in unfit:
            fail(names_path, number, f"{character} is unfit for a name: {unfit[character][1]}")
        names[character] = (gloss, LEANS[lean], int(uses), SOURCES[source], ERAS[era], PLACES[place], reading)
    return names


def write_characters(output, names, unfit, today):
    with open(output, "w", encoding="utf-8") as header:
        header.write("// Made by make-name-characters.py from data/name-characters.tsv,\n"
                     "// data/unfit-characters.tsv and data/popular-names.tsv: do not edit.\n#pragma once\n\n"
                     "namespace analysis::name_characters {\n\n")
        header.write("// By code point.\ninline constexpr NameCharacter kNameCharacters[] = {\n")
        for character in sorted(names, key=ord):
            gloss, lean, uses, source, era, place, reading = names[character]
            recent = "true" if character in today else "false"
            header.write(f"    {{U'{character}', {uses}, {quoted(gloss)}, Lean::{lean}, NameSource::{source}, {recent}, "
                         f"NameEra::{era}, NamePlace::{place}, {quoted(reading)}}},\n")
        header.write("};\n\n// By code point.\ninline constexpr UnfitCharacter kUnfitCharacters[] = {\n")
        for character in sorted(unfit, key=ord):
            kind, reason = unfit[character]
            header.write(f"    {{U'{character}', UnfitKind::{kind}, {quoted(reason)}}},\n")
        header.write("};\n\n}  // namespace analysis::name_characters\n")


def write_popular(popular_output, popular, single):
    with open(popular_output, "w", encoding="utf-8") as header:
        header.write("// Made by make-name-characters.py from data/popular-names.tsv: do not edit.\n#pragma once\n\n"
                     "namespace analysis::popular_names {\n\n"
                     "// By the name's code points, the years of all first, then by decade.\n"
                     "inline constexpr PopularName kPopularNames[] = {\n")
        for name, (born_from, born_to), sex, rank, people in popular:
            lean = "Male" if sex == "M" else "Female"
            header.write(f"    {{U'{name[0]}', U'{name[1]}', {born_from}, {born_to}, Lean::{lean}, {rank}, {people}}},\n")
        header.write("};\n\n// The given names of one character, their second 0, in the same order.\n"
                     "inline constexpr PopularName kOneCharacterNames[] = {\n")
        for name, (born_from, born_to), sex, rank, people in single:
            lean = "Male" if sex == "M" else "Female"
            header.write(f"    {{U'{name[0]}', 0, {born_from}, {born_to}, Lean::{lean}, {rank}, {people}}},\n")
        header.write("};\n\n}  // namespace analysis::popular_names\n")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    names_path, unfit_path, popular_path, output, popular_output = sys.argv[1:]
    today, only_past, popular, single = read_popular(popular_path)
    unfit = read_unfit(unfit_path)
    names = read_names(names_path, unfit, today, only_past)
    for character in sorted(today - names.keys()):
        fail(popular_path, 0, f"{character}, of a common name, is not in {names_path}")
    write_characters(output, names, unfit, today)
    write_popular(popular_output, popular, single)


if __name__ == "__main__":  # make-compound-surnames.py reads its check of a syllable
    main()
