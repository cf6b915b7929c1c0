#!/usr/bin/env python3
"""Writes Unihan's Mandarin readings of the characters of code page 950, in
注音 with tone marks, as a C++ header.

For each character: kMandarin's reading (its second value where it gives two,
which is Taiwan's), then the other readings that kMandarin, kHanyuPinyin,
kXHC1983 and kTGHZ2013 list. Pinyin becomes 注音 by the two schemes' own table of
initials and finals; interjections with no vowel (m, ng, hm) have no 注音 and
are left out.

usage: make-reading-table.py UNIHAN_FOLDER OUTPUT.h
"""

import bz2
import re
import sys
import unicodedata
from pathlib import Path

INITIALS = {
    "b": "ㄅ", "p": "ㄆ", "m": "ㄇ", "f": "ㄈ", "d": "ㄉ", "t": "ㄊ", "n": "ㄋ", "l": "ㄌ",
    "g": "ㄍ", "k": "ㄎ", "h": "ㄏ", "j": "ㄐ", "q": "ㄑ", "x": "ㄒ",
    "zh": "ㄓ", "ch": "ㄔ", "sh": "ㄕ", "r": "ㄖ", "z": "ㄗ", "c": "ㄘ", "s": "ㄙ",
}

FINALS = {
    "a": "ㄚ", "o": "ㄛ", "e": "ㄜ", "ê": "ㄝ", "ai": "ㄞ", "ei": "ㄟ", "ao": "ㄠ", "ou": "ㄡ",
    "an": "ㄢ", "en": "ㄣ", "ang": "ㄤ", "eng": "ㄥ", "er": "ㄦ", "ong": "ㄨㄥ",
    "i": "ㄧ", "ia": "ㄧㄚ", "io": "ㄧㄛ", "ie": "ㄧㄝ", "iao": "ㄧㄠ", "iu": "ㄧㄡ", "iou": "ㄧㄡ",
    "ian": "ㄧㄢ", "in": "ㄧㄣ", "iang": "ㄧㄤ", "ing": "ㄧㄥ", "iong": "ㄩㄥ",
    "u": "ㄨ", "ua": "ㄨㄚ", "uo": "ㄨㄛ", "uai": "ㄨㄞ", "ui": "ㄨㄟ", "uei": "ㄨㄟ", "uan": "ㄨㄢ",
    "un": "ㄨㄣ", "uen": "ㄨㄣ", "uang": "ㄨㄤ", "ueng": "ㄨㄥ",
    "ü": "ㄩ", "üe": "ㄩㄝ", "üan": "ㄩㄢ", "ün": "ㄩㄣ",
}

# The spellings of finals that stand alone, with y and w.
STANDING_ALONE = {
    "yi": "i", "ya": "ia", "yo": "io", "ye": "ie", "yao": "iao", "you": "iou", "yan": "ian", "yin": "in",
    "yang": "iang", "ying": "ing", "yong": "iong", "yu": "ü", "yue": "üe", "yuan": "üan", "yun": "ün",
    "wu": "u", "wa": "ua", "wo": "uo", "wai": "uai", "wei": "uei", "wan": "uan", "wen": "uen",
    "wang": "uang", "weng": "ueng",
}

# Tone marks by the combining mark pinyin writes them with; none is the neutral tone.
TONES = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
TONE_MARKS = {1: "", 2: "ˊ", 3: "ˇ", 4: "ˋ"}


def fail(message):
    sys.exit(f"make-reading-table: {message}")


def zhuyin(pinyin):
    """A pinyin syllable with its tone mark in 注音 with its tone mark; None where it has none."""
    tone = 5
    letters = ""
    for mark in unicodedata.normalize("NFD", pinyin.lower()):
        if mark in TONES:
            tone = TONES[mark]
        else:
            letters += mark
    letters = unicodedata.normalize("NFC", letters)
    if letters in STANDING_ALONE:
        initial, final = "", STANDING_ALONE[letters]
    else:
        initial = next((i for i in ("zh", "ch", "sh") if letters.startswith(i)), letters[:1])
        if initial not in INITIALS:
            initial = ""
        final = letters[len(initial):]
        if initial in ("j", "q", "x") and final.startswith("u"):
            final = "ü" + final[1:]
        if initial in ("n", "l") and final == "ue":
            final = "üe"
    if final == "i" and initial in ("zh", "ch", "sh", "r", "z", "c", "s"):
        text = INITIALS[initial]  # the syllable is its initial alone: ㄓ, ㄗ
    elif final in FINALS:
        text = INITIALS.get(initial, "") + FINALS[final]
    else:
        return None
    return "˙" + text if tone == 5 else text + TONE_MARKS[tone]


def read_readings(path):
    """Each code point's readings: kMandarin's chosen value first, then every listed one."""
    if not path.is_file():
        fail(f"{path} is missing (install unicode-data)")
    mandarin, listed = {}, {}
    with bz2.open(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or not fields[0].startswith("U+"):
                continue
            code, field, value = int(fields[0][2:], 16), fields[1], fields[2]
            if field == "kMandarin":
                mandarin[code] = value.split()[-1]
                syllables = value.split()
            elif field in ("kHanyuPinyin", "kXHC1983", "kTGHZ2013"):
                # location:reading,reading location:reading ...
                syllables = [s for entry in value.split() for s in entry.split(":")[-1].split(",")]
            else:
                continue
            listed.setdefault(code, []).extend(syllables)
    return mandarin, listed


def in_cp950(code):
    try:
        chr(code).encode("cp950")
        return True
    except UnicodeEncodeError:
        return False


def main():
    if len(sys.argv) != 3:
        fail("usage: make-reading-table.py UNIHAN_FOLDER OUTPUT.h")
    mandarin, listed = read_readings(Path(sys.argv[1]) / "Unihan_Readings.txt.bz2")
    lines = []
    for code in sorted(mandarin):
        if not in_cp950(code) or unicodedata.category(chr(code)) != "Lo":
            continue
        chosen = zhuyin(mandarin[code])
        if chosen is None:
            continue
        others = []
        for syllable in listed[code]:
            reading = zhuyin(syllable)
            if reading and reading != chosen and reading not in others:
                others.append(reading)
        lines.append(f"{code:X}\t{chosen}\t{' '.join(others)}".rstrip("\t"))
    if len(lines) < 13000:
        fail(f"only {len(lines)} characters of code page 950 have a reading")
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write("// Made by make-reading-table.py from Unihan_Readings.txt: do not edit.\n")
        out.write("#pragma once\n\nnamespace analysis::unihan {\n\n")
        out.write("// One line a character of code page 950: its code point in hex; kMandarin's\n")
        out.write("// reading in 注音, Taiwan's where it gives two; the others Unihan lists.\n")
        out.write("inline constexpr char kReadings[] =\n")
        # Raw strings in pieces, so that no compiler meets one literal too long.
        for start in range(0, len(lines), 500):
            out.write('R"(' + "\n".join(lines[start:start + 500]) + '\n)"\n')
        out.write(";\n\n}  // namespace analysis::unihan\n")


main()
