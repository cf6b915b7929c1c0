#!/usr/bin/env python3
"""Makes the index of the classics that a name's 出處 is looked up in: every
ordered pair of characters that stand in one phrase (between punctuation) of
詩經, 楚辭, 論語, 孟子, 大學, 中庸, 唐詩三百首 and 宋詞三百首, with the phrases
it stands in, from the chinese-poetry package's tarball. The simplified texts
are converted with OpenCC's s2tw, the traditional ones brought to the same
forms with t2tw, then put right by CORRECTIONS.tsv. The index is a binary
file that the programs read when a search first needs it (Classics.cpp reads
it; the layout is written there and here alike).

usage: make-classics-index.py TARBALL CORRECTIONS.tsv OPENCC_SONAME OUTPUT
"""

import ctypes
import json
import re
import struct
import sys
import tarfile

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
MAGIC = b"norvessa-classics 2\n"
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
    """The runs of Han characters of a text: its phrases, between punctuation."""
    run = ""
    for character in text + "。":
        if is_han(character):
            run += character
        elif run:
            yield run
            run = ""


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


def read_corrections(path):
    rows = []
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            if len(cells) != 4 or cells[0] not in [w for w, _, _ in WORKS] or not cells[1] or not cells[2]:
                sys.exit(f"{path}:{number}: a correction is a work, the wrong text, the right one and why")
            rows.append((number, *cells[:3]))
    return rows


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tarball, corrections_path, soname, output = sys.argv[1:]
    corrections = read_corrections(corrections_path)
    s2tw, t2tw = OpenCC(soname, "s2tw.json"), OpenCC(soname, "t2tw.json")
    with tarfile.open(tarball) as archive:
        files = {name: archive.extractfile(name).read() for _, name, _ in WORKS}

    titles, lines = [], []  # lines: (title, phrase), in rank order
    texts = {}  # each work's corrected text
    for work, name, simplified in WORKS:
        convert = s2tw if simplified else t2tw
        for title, paragraphs in entries(work, json.loads(files[name]), convert):
            text = "\n".join(paragraphs)
            for _, row_work, wrong, right in corrections:
                if row_work == work:
                    text = text.replace(wrong, right)
            texts[work] = texts.get(work, "") + text + "\n"
            titles.append(title)
            seen = set()
            for phrase in phrases(text):
                if phrase not in seen:
                    seen.add(phrase)
                    lines.append((len(titles) - 1, phrase))
    # A correction that OpenCC no longer needs still leaves its right text.
    for number, work, _, right in corrections:
        if right not in texts[work]:
            sys.exit(f"{corrections_path}:{number}: {work} does not hold this correction's text")

    pairs = {}
    for line, (_, phrase) in enumerate(lines):
        for i in range(len(phrase)):
            for j in range(i + 1, len(phrase)):
                found = pairs.setdefault((ord(phrase[i]), ord(phrase[j])), [])
                if not found or found[-1] != line:
                    found.append(line)

    # The layout, all numbers little-endian u32: the magic; the checksum (a
    # u64) of all that follows it; the counts of
    # titles, lines, firsts, pairs and occurrences and the text's bytes; each
    # title (text offset, bytes); each line (title, text offset, bytes); each
    # first character (code point, its first pair), then one end row; each
    # pair (second's code point, its first occurrence), then one end row; each
    # occurrence (a line); the UTF-8 text.
    text = bytearray()

    def stored(string):
        data = string.encode()
        text.extend(data)
        return len(text) - len(data), len(data)

    title_rows = [stored(title) for title in titles]
    line_rows = [(title, *stored(phrase)) for title, phrase in lines]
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
