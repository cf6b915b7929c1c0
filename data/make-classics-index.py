#!/usr/bin/env python3
"""Makes the index of the classics that a name's 出處 is looked up in: every
ordered pair of characters that stand in one phrase (between punctuation) of
詩經, 楚辭, 論語, 孟子, 大學, 中庸, 唐詩三百首 and 宋詞三百首, with the phrases
it stands in, from the chinese-poetry package's tarball. The simplified texts
are converted with OpenCC's s2tw, the traditional ones brought to the same
forms with t2tw, then put right by CORRECTIONS.tsv. Each line of a pair is
marked as JUDGEMENT.tsv and UNFIT.tsv judge it: whether it honours a name of
the two (a line that says 不仁 of 富 and 仁 does not), and whether they stand
side by side; a pair's lines are kept in that order. The index is a binary
file that the programs read when a search first needs it (Classics.cpp reads
it; the layout is written there and here alike).

usage: make-classics-index.py TARBALL CORRECTIONS.tsv JUDGEMENT.tsv UNFIT.tsv OPENCC_SONAME OUTPUT
"""

import ctypes
import json
import re
import struct
import sys
import tarfile

from classics_corrections import Corrections

# Each work in rank order: its name, its file in the package, whether it is in
# simplified characters, and how one entry's title reads.
WORKS = [
    ("詩經", "package/dist/shijing/shijing.json", True),
    ("楚辭", "package/dist/chuci/chuci.json", True),
    ("論語", "package/dist/lunyu/lunyu.json", True),
    ("孟子", "package/dist/sishuwujing/mengzi.json", False),
    ("大學", "package/dist/sishuwujing/daxue.json", False),
    ("中庸", "package/dist/sishuwujing/zhongyong.json", False),
    ("唐詩三百首", "package/dist/quantangshi/唐诗三百首.json", False),
    ("宋詞三百首", "package/dist/songci/宋词三百首.json", True),
]
MAGIC = b"norvessa-classics 3\n"
# An occurrence's top bits: the line does not honour a name of the pair, and
# the two do not stand side by side in it.
DISHONOURS, APART = 1 << 31, 1 << 30
WORD = (1 << 64) - 1


def mixed(x):
    """splitmix64's finaliser: a 64-bit value well stirred, no two to the same."""
    x = ((x ^ x >> 30) * 0xBF58476D1CE4E5B9) & WORD
    x = ((x ^ x >> 27) * 0x94D049BB133111EB) & WORD
    return x ^ x >> 31


def checksum(data):
    """The index's checksum, as Classics.cpp computes it: each little-endian
    64-bit word (the last padded with zeros) plus its place times a constant,
    mixed and summed, then the length mixed in. One word changed always changes
    it; more, or words moved, all but for a chance in 2^64."""
    total, place = 0, 0
    for (word,) in struct.iter_unpack("<Q", data + bytes(-len(data) % 8)):
        total += mixed((word + place) & WORD)
        place += 0x9E3779B97F4A7C15
    return mixed((total ^ len(data)) & WORD)


class OpenCC:
    def __init__(self, soname, config):
        self.lib = ctypes.CDLL(soname)
        self.lib.opencc_open.restype = ctypes.c_void_p
        self.lib.opencc_open.argtypes = [ctypes.c_char_p]
        self.lib.opencc_convert_utf8.restype = ctypes.c_void_p
        self.lib.opencc_convert_utf8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        self.lib.opencc_convert_utf8_free.argtypes = [ctypes.c_void_p]
        self.handle = self.lib.opencc_open(config.encode())
        if self.handle in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"make-classics-index.py: OpenCC cannot open {config}")

    def __call__(self, text):
        data = text.encode()
        converted = self.lib.opencc_convert_utf8(self.handle, data, len(data))
        try:
            return ctypes.string_at(converted).decode()
        finally:
            self.lib.opencc_convert_utf8_free(converted)


def is_han(character):
    code = ord(character)
    return 0x3400 <= code <= 0x9FFF or 0xF900 <= code <= 0xFAFF or 0x20000 <= code <= 0x3FFFF


def phrases(text):
    """The runs of Han characters of a text, each with where it begins: its
    phrases, between punctuation."""
    run = ""
    for at, character in enumerate(text + "。"):
        if is_han(character):
            run += character
        elif run:
            yield at - len(run), run
            run = ""


def read_judgement(path, unfit_path):
    """The words of each kind of JUDGEMENT.tsv, and the unfit characters."""
    words = {"negation": [], "affirming": [], "contempt": []}
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            if line.startswith("#") or not line.strip() or line.startswith("kind\t"):
                continue
            cells = line.rstrip("\n").split("\t")
            if len(cells) != 3 or cells[0] not in words or not cells[1] or not all(map(is_han, cells[1])):
                sys.exit(f"{path}:{number}: a row is a kind ({', '.join(words)}), a word and what it says")
            words[cells[0]].append(cells[1])
    with open(unfit_path, encoding="utf-8") as file:
        unfit = {line.split("\t")[0] for line in file if not line.startswith("#") and not line.startswith("character\t")}
    # The longest first, so that 不可以不 is taken before 不可不 could be.
    words["affirming"].sort(key=len, reverse=True)
    return words, unfit


def marks(phrase, judgement):
    """For each placement (i, j) of a pair's two characters in a phrase, its
    occurrence's marks: DISHONOURS where, besides the name's own characters, a
    negation stands before j, or a word of contempt or an unfit character
    stands anywhere (a double negation that affirms being no negation, and no
    word of it counting); APART where j is not i + 1."""
    words, unfit = judgement
    contempt = any(word in phrase for word in words["contempt"])
    negations, unfits = [], []
    at = 0
    while at < len(phrase):
        affirming = next((word for word in words["affirming"] if phrase.startswith(word, at)), None)
        if affirming:
            at += len(affirming)
            continue
        if any(phrase.startswith(word, at) for word in words["negation"]):
            negations.append(at)
        elif phrase[at] in unfit:
            unfits.append(at)
        at += 1
    for i in range(len(phrase)):
        for j in range(i + 1, len(phrase)):
            dishonours = contempt or any(k not in (i, j) for k in unfits) or any(k != i and k < j for k in negations)
            yield i, j, (DISHONOURS if dishonours else 0) | (APART if j > i + 1 else 0)


def entries(work, data, convert):
    """Each entry's title (without the work) and its paragraphs, converted."""
    if isinstance(data, dict):
        data = [data]
    for entry in data:
        paragraphs = [convert(p) for p in entry.get("content", entry.get("paragraphs", []))]
        field = lambda key: convert(entry.get(key, "")).strip()
        if work == "詩經":
            title = [field("section") if field("chapter") == "國風" else field("chapter"), field("title")]
        elif work == "楚辭":
            title = [field("title")] if field("title") == field("section") else [field("section"), field("title")]
        elif work in ("論語", "孟子"):
            title = [field("chapter").removesuffix("篇")]
        elif work in ("大學", "中庸"):
            title = []
        elif work == "唐詩三百首":
            # "行路難三首 三" is the third of three: 行路難三首·其三.
            title = [field("author")] + ["其" + part if re.fullmatch("[一二三四五六七八九十]+", part) else part
                                         for part in field("title").split()]
        else:
            title = [field("author"), field("rhythmic")]
        yield "·".join([work] + [part for part in title if part]), paragraphs


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    tarball, corrections_path, judgement_path, unfit_path, soname, output = sys.argv[1:]
    judgement = read_judgement(judgement_path, unfit_path)
    s2tw, t2tw = OpenCC(soname, "s2tw.json"), OpenCC(soname, "t2tw.json")
    corrections = Corrections(corrections_path, [work for work, _, _ in WORKS], lambda config: OpenCC(soname, config))
    with tarfile.open(tarball) as archive:
        files = {name: archive.extractfile(name).read() for _, name, _ in WORKS}

    titles, lines = [], []  # lines: (title, where it begins in the title's text, phrase), in rank order
    for work, name, simplified in WORKS:
        convert = s2tw if simplified else t2tw
        data = json.loads(files[name])
        # Each entry as converted beside the package's own, to tell where a character was at stake.
        for (title, paragraphs), (source_title, source) in zip(entries(work, data, convert), entries(work, data, str)):
            title = corrections.correct(work, "（題）", source_title, title, simplified)
            text = corrections.correct(work, title, "\n".join(source), "\n".join(paragraphs), simplified)
            titles.append((title, text))
            seen = set()
            for at, phrase in phrases(text):
                if phrase not in seen:
                    seen.add(phrase)
                    lines.append((len(titles) - 1, at, phrase))
    corrections.finish(output)

    # Each pair's lines, each with its best marks where the two stand in it
    # more than once, honouring and side by side first, then in rank order.
    pairs = {}
    for line, (_, _, phrase) in enumerate(lines):
        best = {}
        for i, j, mark in marks(phrase, judgement):
            pair = (ord(phrase[i]), ord(phrase[j]))
            best[pair] = min(best.get(pair, mark), mark)
        for pair, mark in best.items():
            pairs.setdefault(pair, []).append(line | mark)
    for found in pairs.values():
        found.sort(key=lambda occurrence: (occurrence & DISHONOURS, occurrence & APART, occurrence & ~(DISHONOURS | APART)))

    # The layout, all numbers little-endian u32: the magic; the checksum (a
    # u64) of all that follows it; the counts of
    # titles, lines, firsts, pairs and occurrences and the text's bytes; each
    # title (text offset, bytes); each line (title, text offset, bytes); each
    # first character (code point, its first pair), then one end row; each
    # pair (second's code point, its first occurrence), then one end row; each
    # occurrence (a line, DISHONOURS and APART in its top bits); the UTF-8
    # text. The text is each title's whole text, a line end after each, where
    # its lines stand in their sentences, then the titles.
    text = bytearray()

    def stored(string):
        data = string.encode()
        text.extend(data)
        return len(text) - len(data), len(data)

    begins = []  # each title's text, where each of its characters begins
    for _, body in titles:
        at, places = len(text), []
        for character in body:
            places.append(at)
            at += len(character.encode())
        begins.append(places)
        stored(body + "\n")
    line_rows = [(title, begins[title][at], len(phrase.encode())) for title, at, phrase in lines]
    title_rows = [stored(title) for title, _ in titles]
    firsts, seconds, occurrences = [], [], []
    for (first, second) in sorted(pairs):
        if not firsts or firsts[-1][0] != first:
            firsts.append((first, len(seconds)))
        seconds.append((second, len(occurrences)))
        occurrences.extend(pairs[(first, second)])
    firsts.append((0, len(seconds)))
    seconds.append((0, len(occurrences)))

    out = bytearray()
    out += struct.pack("<6I", len(title_rows), len(line_rows), len(firsts) - 1, len(seconds) - 1,
                       len(occurrences), len(text))
    for row in title_rows:
        out += struct.pack("<2I", *row)
    for row in line_rows:
        out += struct.pack("<3I", *row)
    for row in firsts + seconds:
        out += struct.pack("<2I", *row)
    out += struct.pack(f"<{len(occurrences)}I", *occurrences)
    out += text
    out[:0] = MAGIC + struct.pack("<Q", checksum(out))
    with open(output, "wb") as file:
        file.write(out)
    print(f"the classics' index: {len(lines)} phrases, {len(pairs)} pairs, {len(occurrences)} occurrences, "
          f"{len(out)} bytes")


main()
