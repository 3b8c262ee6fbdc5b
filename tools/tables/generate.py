#!/usr/bin/env python3
"""Generates the 26 code tables and the readings table from open data.

Usage: generate.py [--cache DIR] [--out REPO] [--check]
Writes src/input_method/tables/<letter>.txt and src/text/data/readings.tsv under REPO (by
default the repository this file lives in). --check compares instead of writing.
"""

import argparse
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sources  # noqa: E402
import splitting  # noqa: E402
from overrides import Overrides  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
TABLES_DIR = os.path.join("src", "input_method", "tables")
READINGS_PATH = os.path.join("src", "text", "data", "readings.tsv")

# The stored order of the tables.
TABLE_ORDER = "abcdefghjklmnopqrstuvwxyzi"

# Entries per table the tables are sized to, and the section markers of each letter table.
TARGET_ENTRIES = {
    "a": 347, "b": 2433, "c": 3210, "d": 2930, "e": 319, "f": 2063, "g": 2759, "h": 2630,
    "j": 4067, "k": 1538, "l": 2523, "m": 1820, "n": 1135, "o": 50, "p": 1330, "q": 2230,
    "r": 996, "s": 2404, "t": 2188, "u": 7891, "v": 236, "w": 2099, "x": 2635, "y": 4013,
    "z": 3166, "i": 7383,
}
MARKERS = {
    "a": (), "b": (5, 6), "c": (4, 5, 6, 7, 8), "d": (4, 5, 6, 7), "e": (4, 5, 6), "f": (),
    "g": (4, 5, 6, 7, 8), "h": (4, 5, 6), "j": (4, 5, 6, 7), "k": (4, 5), "l": (5,),
    "m": (4, 5), "n": (4, 5, 6, 7), "o": (), "p": (5,), "q": (4, 5, 7), "r": (4, 5, 6, 7),
    "s": (4, 5, 7), "t": (4, 5, 6), "w": (4, 5, 6), "x": (4, 5, 6, 7), "y": (4, 5, 6, 7, 8),
    "z": (4, 5, 6, 7),
}
# How the words of a letter table divide into two-character words, three-character words and
# phrases of four to nine characters.
GROUP_SHARES = (24852, 6386, 9813)

PROPER_NAME_DISCOUNT = 4
# A word no dictionary lists is often a piece of a phrase (一个多, 此话); it is weighed down, but
# an everyday word of jieba's (两个, 看着) still comes before a rare dictionary word.
UNLISTED_DISCOUNT = 3
NAME_TAGS = ("nr", "ns", "nt", "nz")
SINGLES_PER_LINE = 10

# Table v: strokes users meet as false characters, the kana it offers, and how a root is chosen.
V_STROKES = "丶丨丿乙乚亅乛"
V_KANA = set("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ")
ROOT_MIN_USE = 3
ROOT_MIN_RANK = 1500

# Characters beyond GB2312 that have entries: radicals of the radical table and 馬.
EXTRA_CHARACTERS = "癶罒牜馬"

# GBK positions FE50..FEA0 hold shapes that common converters map to private-use code points.
UNSAFE_GBK = range(0xFE50, 0xFEA1)


def Gbk(text):
    return text.encode("gbk")


def GbkSafe(text):
    try:
        data = Gbk(text)
    except UnicodeEncodeError:
        return False
    for i in range(0, len(data), 2):
        if len(data) >= i + 2 and data[i] >= 0x81 and (data[i] << 8 | data[i + 1]) in UNSAFE_GBK:
            return False
    return True


class Entry:
    __slots__ = ("code", "text", "kind", "weight", "tier")

    def __init__(self, code, text, kind, weight=0.0):
        self.code = code
        self.text = text
        self.kind = kind  # "char", "radical", "word2", "word3", "phrase", "symbol", "root"
        self.weight = weight
        self.tier = 0

    def __repr__(self):
        return self.code + self.text


class Generator:
    def __init__(self, src, overrides):
        self.src = src
        self.ov = overrides
        self.chars = sorted((src.gb2312 | set(EXTRA_CHARACTERS)) & set(src.readings), key=Gbk)
        self.charset = set(self.chars)
        self._Frequencies()
        known = {c for c in src.gb2312 if c in src.readings}
        self.splitter = splitting.Splitter(src.decomp, src.readings, known, self.rank, src.variants,
                                           overrides.splits, src.standard)

    # --- characters -----------------------------------------------------------------------
    def _Frequencies(self):
        # A character's frequency: the larger of its share of the words of two or more
        # characters counted in jieba's dictionary and its share in the reading counts of
        # Unihan's kHanyuPinlu. jieba's counts undercount the commonest particles, which
        # kHanyuPinlu's corpus has in full; its counts of single characters are left out, as
        # they rank characters of names and dialect words (浜) above everyday ones (饱).
        jieba = {}
        for word, count in self.src.word_count.items():
            if len(word) < 2:
                continue
            for ch in word:
                if ch in self.charset:
                    jieba[ch] = jieba.get(ch, 0) + count
        jieba_total = sum(jieba.values()) or 1
        pinlu_total = sum(self.src.pinlu_count.get(c, 0) for c in self.chars) or 1
        self.frequency = {}
        for ch in self.chars:
            self.frequency[ch] = max(jieba.get(ch, 0) / jieba_total,
                                     self.src.pinlu_count.get(ch, 0) / pinlu_total)
        ordered = sorted(self.chars, key=lambda c: (-self.frequency[c], Gbk(c)))
        self.rank = {c: i for i, c in enumerate(ordered)}
        self.by_frequency = ordered

    def Initials(self, ch):
        out = []
        for r in self.src.readings[ch]:
            if r[0] not in out:
                out.append(r[0])
        return out

    def Parts(self, ch):
        """The parts a character's code spells, the overrides first; None for one component."""
        return self.splitter.Parts(ch)

    def CharCode(self, ch, initial):
        if (ch, initial) in self.ov.codes:
            return self.ov.codes[(ch, initial)]
        return self.splitter.Code(ch, initial, self.Initials(ch), self.Parts(ch) or [],
                                  self.ov.structures.get(ch))

    def InitialShare(self, ch, initial):
        """How much of a character's use goes with readings of this initial: from the reading
        counts of kHanyuPinlu where it has them, else most of it with the first reading."""
        counts = self.src.pinlu_readings.get(ch)
        if counts:
            total = sum(n for _, n in counts) or 1
            return max(sum(n for r, n in counts if r[0] == initial) / total, 0.02)
        return 1.0 if self.Initials(ch)[0] == initial else 0.05

    def SingleEntries(self):
        """Per character, the code of its entry under each initial its readings have."""
        self.shape_use = {}
        for ch in self.chars:
            for part in (self.Parts(ch) or [])[:3]:
                if self.splitter.PartLetter(part) == "u" and len(part.key) == 1:
                    self.shape_use[part.key] = self.shape_use.get(part.key, 0) + 1
        self.char_codes = {}
        self.singles = []
        for ch in self.chars:
            self.char_codes[ch] = {i: self.CharCode(ch, i) for i in self.Initials(ch)}
            for initial, code in self.char_codes[ch].items():
                weight = self.frequency[ch] * self.InitialShare(ch, initial)
                self.singles.append(Entry(code, ch, "char", weight))
        self.singles.sort(key=lambda e: (-e.weight, self.rank[e.text], e.code))

    # --- words ----------------------------------------------------------------------------
    def WordReading(self, word):
        """Toneless syllables of a word: its dictionary reading, else readings of the longest
        dictionary words it is made of, else each character's first reading."""
        def fits(ch, syllable):
            return syllable in self.src.readings.get(ch, ())

        for reading in self.src.cedict.get(word, ()):
            if all(fits(c, s) for c, s in zip(word, reading)):
                return reading
        out, i = [], 0
        while i < len(word):
            for j in range(len(word), i, -1):
                piece = word[i:j]
                found = None
                if j - i > 1:
                    for reading in self.src.cedict.get(piece, ()):
                        if all(fits(c, s) for c, s in zip(piece, reading)):
                            found = reading
                            break
                if found:
                    out.extend(found)
                    i = j
                    break
            else:
                out.append(self.src.first_reading[word[i]])
                i += 1
        return out

    def WordCode(self, word, reading):
        initials = [s[0] for s in reading]
        if len(word) >= 4:
            return "".join(initials)
        first = self.char_codes[word[0]]
        head = first.get(initials[0]) or next(iter(first.values()))
        return head + "".join(initials[1:])

    def Words(self):
        kinds = {2: "word2", 3: "word3"}
        self.words = []
        candidates = dict(self.src.word_count)
        for word in self.ov.words_in:
            candidates.setdefault(word, 0)
        for word in sorted(candidates):
            if not 2 <= len(word) <= 9 or word in self.ov.words_out:
                continue
            if not all(c in self.charset for c in word):
                continue
            code = self.ov.words_in.get(word) or self.WordCode(word, self.WordReading(word))
            weight = candidates[word]
            # A name (of a place, a person, a firm) is typed less often than its count in
            # news text suggests, and crowds out the words under its code; jieba's list holds
            # many names from novels and local news that no dictionary lists.
            listed = word in self.src.cedict
            if word in self.src.proper_names or (
                    not listed and self.src.word_tag.get(word, "").startswith(NAME_TAGS)):
                weight /= PROPER_NAME_DISCOUNT
            if not listed:
                weight /= UNLISTED_DISCOUNT
            entry = Entry(code, word, kinds.get(len(word), "phrase"), weight)
            entry.tier = 0 if word in self.ov.words_in else 1
            self.words.append(entry)

    # --- the letter tables ----------------------------------------------------------------
    def LetterTables(self):
        singles = {}
        for e in self.singles:
            singles.setdefault(e.code[0], []).append(e)
        for radical, code in splitting.RADICAL_CODES:
            singles.setdefault(code[0], []).append(Entry(code, radical, "radical"))
        by_table = {}
        for w in self.words:
            by_table.setdefault(w.code[0], []).append(w)
        tables = {}
        for letter in TABLE_ORDER:
            if letter in "uvi":
                continue
            tables[letter] = self._LetterTable(letter, singles.get(letter, []), by_table.get(letter, []))
        return tables

    def _LetterTable(self, letter, singles, words):
        room = max(0, TARGET_ENTRIES[letter] - len(singles))
        groups = {"word2": [], "word3": [], "phrase": []}
        for w in words:
            groups[w.kind].append(w)
        for items in groups.values():
            items.sort(key=lambda w: (w.tier, -w.weight, Gbk(w.text)))
        total_share = sum(GROUP_SHARES)
        quota = {k: round(room * s / total_share) for k, s in zip(("word2", "word3", "phrase"), GROUP_SHARES)}
        # A group that has fewer words than its quota gives the rest to the others.
        for _ in range(3):
            spare = sum(max(0, quota[k] - len(groups[k])) for k in quota)
            for k in quota:
                quota[k] = min(quota[k], len(groups[k]))
            hungry = [k for k in quota if len(groups[k]) > quota[k]]
            for k in hungry:
                quota[k] += spare // len(hungry)
        chosen = {k: groups[k][:quota[k]] for k in quota}
        phrases = self._PhrasesWithMarkers(letter, groups["phrase"], chosen["phrase"])
        two = sorted(chosen["word2"], key=lambda w: Gbk(w.text))
        three = sorted(chosen["word3"], key=lambda w: Gbk(w.text))
        return singles, two, three, phrases

    def _PhrasesWithMarkers(self, letter, all_phrases, chosen):
        """Every section marker heads at least one phrase of its length: if the quota took
        none, the most frequent of that length takes the place of the least frequent chosen."""
        chosen = list(chosen)
        for n in MARKERS[letter]:
            if any(len(p.text) == n for p in chosen):
                continue
            extra = [p for p in all_phrases if len(p.text) == n and p not in chosen]
            if extra:
                # The one that gives way is never the only phrase of another marker's length.
                for k in range(len(chosen) - 1, -1, -1):
                    size = len(chosen[k].text)
                    if size not in MARKERS[letter] or sum(len(p.text) == size for p in chosen) > 1:
                        del chosen[k]
                        break
                chosen.append(extra[0])
        return sorted(chosen, key=lambda w: (len(w.text), Gbk(w.text)))

    # --- table text -----------------------------------------------------------------------
    def LetterTableText(self, letter, table):
        """The table text: every entry followed by one blank. Lines break where they help a
        reader of the file: every ten single characters, and between the words of one first
        character and the next; a section marker stands on a line of its own."""
        singles, two, three, phrases = table
        head = self._ApplyStart(letter, singles)
        lines = [head[i:i + SINGLES_PER_LINE] for i in range(0, len(head), SINGLES_PER_LINE)]
        lines += _Runs(two, lambda w: w.text[0]) + _Runs(three, lambda w: w.text[0])
        markers = MARKERS[letter]
        current = None
        for run in _Runs(phrases, lambda p: (len(p.text), p.text[0])):
            heads = [m for m in markers if m <= len(run[0].text)]
            group = heads[-1] if heads else None
            if group != current and group is not None:
                lines.append("#%d " % group)
            current = group
            lines.append(run)
        return _LinesText(lines)

    def _ApplyStart(self, letter, entries):
        start = self.ov.starts.get(letter)
        if not start:
            return entries
        wanted = []
        rest = list(entries)
        for item in start:
            code = "".join(c for c in item if "a" <= c <= "z")
            text = item[len(code):]
            hit = next((e for e in rest if e.code == code and e.text == text), None)
            if hit is None:
                hit = Entry(code, text, "char")
            else:
                rest.remove(hit)
            wanted.append(hit)
        return wanted + rest

    def TableU(self):
        # One entry per entry of the letter tables, so that a character read with two initials
        # is found whichever of its codes the user half remembers.
        entries = [Entry("u" + e.code[1:], e.text, "char") for e in self.singles]
        for radical, code in splitting.RADICAL_CODES:
            entries.append(Entry("u" + code, radical, "radical"))
        entries = self._ApplyStart("u", entries)
        return _LinesText([entries[i:i + SINGLES_PER_LINE] for i in range(0, len(entries), SINGLES_PER_LINE)])

    def TableI(self):
        entries = []
        for ch in self.chars:
            for reading in self.src.readings[ch]:
                entries.append(Entry("i" + reading, ch, "char"))
        entries.sort(key=lambda e: (e.code, self.rank[e.text]))
        entries = self._ApplyStart("i", entries)
        return "".join("#" + e.code + e.text for e in entries) + "#\r\n"

    def TableV(self):
        """Symbols and components. No code lists more than 31 entries, the most a lookup shows,
        so large sets are split over codes that extend each other (vr, vrr, vrrr)."""
        def run(first, last):
            return [chr(c) for c in range(ord(first), ord(last) + 1)]

        groups = [
            ("ve", run("Ⅰ", "Ⅻ") + run("ⅰ", "ⅹ")),
            ("vt", run("①", "⑩") + run("㈠", "㈩")),
            ("vw", run("α", "ρ") + run("σ", "ω")),
            ("vww", run("Α", "Ρ") + run("Σ", "Ω")),
            ("vq", list(V_STROKES)),
            ("vr", run("ㄅ", "ㄙ")),
            ("vrr", run("ㄚ", "ㄩ")),
            ("vrrr", [chr(c) for c in range(ord("あ"), ord("ほ") + 1) if chr(c) in V_KANA] + ["ん"]),
        ]
        entries = []
        for code, chars in groups:
            entries.extend(Entry(code, c, "symbol") for c in chars if GbkSafe(c))
        # Roots: characters of one component that many others are built on and that few
        # users can read (va), and the shapes without a place in GB2312 that codes write as u
        # (vaa); both under the initial of their reading.
        usage = {}
        for ch in self.chars:
            node = self.src.decomp.get(ch)
            for part in node[2] if node else ():
                usage[part] = usage.get(part, 0) + 1
        radicals = {r for r, _ in splitting.RADICAL_CODES}
        roots = [c for c in self.by_frequency
                 if usage.get(c, 0) >= ROOT_MIN_USE and self.rank[c] >= ROOT_MIN_RANK
                 and c not in radicals and c not in splitting.STROKES and not self.Parts(c)]
        shapes = [c for c in sorted(self.shape_use, key=lambda c: (-self.shape_use[c], c))
                  if c not in self.charset and c not in splitting.STROKES
                  and c in self.src.first_reading and GbkSafe(c)
                  and self.shape_use[c] >= ROOT_MIN_USE]
        va = [Entry("va" + self.src.first_reading[c][0], c, "root") for c in roots]
        vaa = [Entry("vaa" + self.src.first_reading[c][0], c, "root") for c in shapes]
        entries.extend(sorted(va, key=lambda e: e.code))
        entries.extend(sorted(vaa, key=lambda e: e.code))
        # Blanks follow the characters only, line breaks end each code's run.
        out = []
        for run in _Runs(entries, lambda e: e.code if e.kind != "root" else e.kind):
            out.append("".join("#" + e.code + e.text + (" " if e.kind == "root" or e.code == "vq" else "")
                               for e in run) + "\r\n")
        return "".join(out) + "#\r\n"

    # --- readings -------------------------------------------------------------------------
    def ReadingsText(self):
        """The first reading of every GBK ideograph that has one, in GBK order; a compatibility
        ideograph reads as the character it stands for."""
        lines = []
        for b1 in range(0x81, 0xFF):
            for b2 in range(0x40, 0xFF):
                if b2 == 0x7F:
                    continue
                try:
                    ch = bytes([b1, b2]).decode("gbk")
                except UnicodeDecodeError:
                    continue
                name = unicodedata.name(ch, "")
                if not name.startswith(("CJK UNIFIED IDEOGRAPH", "CJK COMPATIBILITY IDEOGRAPH")):
                    continue
                base = unicodedata.normalize("NFC", ch)
                reading = self.src.first_reading.get(ch) or self.src.first_reading.get(base)
                if reading:
                    lines.append(f"{ch}\t{reading}\n")
        return "".join(lines)


def _Runs(entries, key):
    """Consecutive entries with the same key, as lists."""
    runs = []
    for e in entries:
        if runs and key(runs[-1][-1]) == key(e):
            runs[-1].append(e)
        else:
            runs.append([e])
    return runs


def _LinesText(lines):
    """Lines of entries (or ready-made marker lines), each entry followed by one blank and each
    line by CR LF, and the closing "#"."""
    out = []
    for line in lines:
        if isinstance(line, str):
            out.append(line + "\r\n")
        else:
            out.append("".join("#" + e.code + e.text + " " for e in line) + "\r\n")
    return "".join(out) + "#\r\n"


def Build(cache=None):
    src = sources.Sources(cache)
    gen = Generator(src, Overrides())
    gen.SingleEntries()
    gen.Words()
    letter = gen.LetterTables()
    files = {}
    for t in TABLE_ORDER:
        if t == "u":
            files[t] = gen.TableU()
        elif t == "i":
            files[t] = gen.TableI()
        elif t == "v":
            files[t] = gen.TableV()
        else:
            files[t] = gen.LetterTableText(t, letter[t])
    return gen, files


def Outputs(cache=None):
    """Every generated file, by its path in the repository, with its text."""
    gen, files = Build(cache)
    outputs = {os.path.join(TABLES_DIR, t + ".txt"): text for t, text in files.items()}
    outputs[READINGS_PATH] = gen.ReadingsText()
    return outputs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", default=None, help="where setup.sh put the sources")
    parser.add_argument("--out", default=REPO, help="the repository to write into")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    differ = []
    for rel, text in sorted(Outputs(args.cache).items()):
        path = os.path.join(args.out, rel)
        data = text.encode("utf-8")
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                differ.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if differ:
        print("differs: " + " ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
