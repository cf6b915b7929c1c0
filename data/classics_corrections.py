"""The corrections of the classics' converted texts (classics-corrections.tsv)
and the review list they are held to (classics-review.tsv), for
make-classics-index.py.

A character is at stake where OpenCC's STCharacters gives its simplified form
more than one traditional form, or a phrase of OpenCC's chose another form than
the character's own: there the converted text may not be the received one.
Every such place of a converted work must be covered by a rule of the work for
the character as converted, or by an exception naming its phrase; the phrases
so covered, as corrected, must be those of the review list, so that another
package or OpenCC release cannot change a phrase unreviewed.
"""

import os
import struct
import sys

KINDS = ("rule", "exception", "slip")
STCHARACTERS = "/usr/share/opencc/STCharacters.ocd2"


def dictionary_values(path):
    """The values of an OpenCC .ocd2 dictionary, entry by entry: after the
    marisa trie of its keys come the count of entries, the values' bytes, the
    values (each ending in a NUL), then for each entry the count of its values
    (u16) and each value's length (u16), to the end of the file. The trie's
    length is not written, so the values are found as the one place where
    that layout ends the file exactly."""
    with open(path, "rb") as file:
        data = file.read()
    for start in range(len(data) - 8):
        count, length = struct.unpack_from("<II", data, start)
        if not 0 < count < 1 << 20 or start + 8 + length + 4 * count > len(data):
            continue
        buffer, at, offset, entries = data[start + 8:start + 8 + length], start + 8 + length, 0, []
        for _ in range(count):
            if at + 2 > len(data):
                break
            (values,) = struct.unpack_from("<H", data, at)
            if values == 0 or at + 2 + 2 * values > len(data):
                break
            sizes = struct.unpack_from(f"<{values}H", data, at + 2)
            at += 2 + 2 * values
            entries.append([buffer[offset + sum(sizes[:i]):offset + sum(sizes[:i + 1])].rstrip(b"\0")
                            for i in range(values)])
            offset += sum(sizes)
        else:
            if at == len(data) and offset == length:
                return [[value.decode() for value in values] for values in entries]
    sys.exit(f"make-classics-index.py: {path} is not laid out as OpenCC 1.1 writes dictionaries")


def ambiguous_characters(s2t, t2s):
    """The simplified characters that STCharacters gives more than one
    traditional form. The file keeps its keys in a trie; an entry's key is the
    simplified form of one of its values that s2t turns into its first."""
    found = set()
    for values in dictionary_values(STCHARACTERS):
        if len(values) > 1:
            found |= {key for key in {t2s(v) for v in values} | set(values) if len(key) == 1 and s2t(key) == values[0]}
    return found


class Corrections:
    def __init__(self, path, works, opencc):
        """opencc: a function of a configuration's name that gives its converter."""
        self.path = path
        self.review_path = os.path.join(os.path.dirname(path), "classics-review.tsv")
        self.rules, self.exceptions, self.slips = {}, {}, {}
        self.used = set()
        self.review = []
        with open(path, encoding="utf-8") as file:
            for number, line in enumerate(file, 1):
                if line.startswith("#") or not line.strip():
                    continue
                cells = line.rstrip("\n").split("\t")
                if len(cells) != 5 or cells[0] not in works or cells[1] not in KINDS or not cells[2] or not cells[3] \
                        or (cells[1] != "slip" and len(cells[2]) != len(cells[3])):
                    sys.exit(f"{path}:{number}: a correction is a work, its kind ({', '.join(KINDS)}), the text as "
                             "converted and as received (of one length but for a slip) and why")
                work, kind, converted, received = cells[:4]
                if kind == "rule":
                    for was, now in zip(converted, received):
                        if was in self.rules.setdefault(work, {}):
                            sys.exit(f"{path}:{number}: {work} has a rule for {was} already")
                        self.rules[work][was] = now
                else:
                    table = self.exceptions if kind == "exception" else self.slips
                    table.setdefault(work, []).append((number, converted, received))
        self.s2tw = opencc("s2tw.json")
        self.ambiguous = ambiguous_characters(opencc("s2t.json"), opencc("t2s.json"))
        self.defaults = {}

    def at_stake(self, work, source, converted):
        if source not in self.defaults:
            self.defaults[source] = self.s2tw(source)
        return source in self.ambiguous or converted != self.defaults[source] or converted in self.rules.get(work, {})

    def correct(self, work, where, source, converted, checked):
        """The received text of a converted one (checked: of a simplified
        work, whose places at stake the rules and exceptions must cover), its
        phrases at stake written to the review list under where."""
        if len(source) != len(converted):
            sys.exit(f"make-classics-index.py: {where}: OpenCC changed the text's length")
        rules = self.rules.get(work, {})
        text, how = list(converted), [""] * len(converted)
        if checked:
            for at, (was, is_now) in enumerate(zip(source, converted)):
                if self.at_stake(work, was, is_now):
                    if is_now not in rules:
                        sys.exit(f"{self.path}: {where}「{self.phrase_at(converted, at)}」: {work} has no rule for "
                                 f"{is_now} (from {was}) nor an exception for the phrase")
                    text[at], how[at] = rules[is_now], "rule"
        ruled = "".join(text)
        # An exception's text is the phrase as the conversion and the rules make it.
        for number, wrong, right in self.exceptions.get(work, []):
            at = ruled.find(wrong)
            while at >= 0:
                self.used.add(number)
                text[at:at + len(wrong)] = right
                how[at:at + len(wrong)] = ["exception" if mark else "" for mark in how[at:at + len(wrong)]]
                at = ruled.find(wrong, at + 1)
        text = "".join(text)
        if checked:
            seen = set()
            for begin, end in runs(text):
                marked = [(text[i], how[i]) for i in range(begin, end) if how[i]]
                if marked:
                    row = (where, text[begin:end],
                           "".join(c for c, kind in marked if kind == "rule"),
                           "".join(c for c, kind in marked if kind == "exception"))
                    if row not in seen:
                        seen.add(row)
                        self.review.append(row)
        for number, wrong, right in self.slips.get(work, []):
            if wrong in text:
                self.used.add(number)
                text = text.replace(wrong, right)
        return text

    @staticmethod
    def phrase_at(text, at):
        return next((text[begin:end] for begin, end in runs(text) if begin <= at < end), text[at])

    def finish(self, output):
        """Fails the build for a row that no text needed, and for a review
        list that is not the one the conversion makes, writing the one it
        makes beside OUTPUT to be read and put in its place."""
        unused = [number for rows in list(self.exceptions.values()) + list(self.slips.values())
                  for number, _, _ in rows if number not in self.used]
        if unused:
            sys.exit(f"{self.path}: no text of its work holds the phrase of the rows on lines {unused}")
        made = "".join("\t".join(row) + "\n" for row in self.review)
        with open(self.review_path, encoding="utf-8") as file:
            kept = [line for line in file if not line.startswith("#")]
        if made != "".join(kept):
            fresh = os.path.join(os.path.dirname(output), "classics-review.tsv")
            with open(fresh, "w", encoding="utf-8") as file:
                file.write(made)
            added = [line.rstrip("\n") for line in made.splitlines(True) if line not in set(kept)]
            gone = [line.rstrip("\n") for line in kept if line not in set(made.splitlines(True))]
            sys.exit(f"{self.review_path}: the corrected phrases at stake are not the list reviewed (the list "
                     f"as made is {fresh}); unreviewed:\n" + "\n".join(added[:20]) + "\nno longer made:\n"
                     + "\n".join(gone[:20]))


def runs(text):
    """Where each run of Han characters (or a title, with its ·) begins and ends."""
    begin = None
    for at, character in enumerate(text + "。"):
        han = character == "·" or 0x3400 <= ord(character) <= 0x9FFF or 0xF900 <= ord(character) <= 0xFAFF \
            or 0x20000 <= ord(character) <= 0x3FFFF
        if han and begin is None:
            begin = at
        elif not han and begin is not None:
            yield begin, at
            begin = None
