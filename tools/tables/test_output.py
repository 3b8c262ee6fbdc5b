#!/usr/bin/env python3
"""Checks the committed code tables and readings table against the coding scheme."""

import os
import re
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TABLES = os.path.join(REPO, "src", "input_method", "tables")
READINGS = os.path.join(REPO, "src", "text", "data", "readings.tsv")

ORDER = "abcdefghjklmnopqrstuvwxyzi"
SPECIAL = "uvi"
# Entries per table of the sizes the tables are built to, and the section markers per table.
COUNTS = {
    "a": 347, "b": 2433, "c": 3210, "d": 2930, "e": 319, "f": 2063, "g": 2759, "h": 2630,
    "j": 4067, "k": 1538, "l": 2523, "m": 1820, "n": 1135, "o": 50, "p": 1330, "q": 2230,
    "r": 996, "s": 2404, "t": 2188, "u": 7891, "v": 236, "w": 2099, "x": 2635, "y": 4013,
    "z": 3166, "i": 7383,
}
MARKERS = {
    "a": "", "b": "56", "c": "45678", "d": "4567", "e": "456", "f": "", "g": "45678",
    "h": "456", "j": "4567", "k": "45", "l": "5", "m": "45", "n": "4567", "o": "", "p": "5",
    "q": "457", "r": "4567", "s": "457", "t": "456", "w": "456", "x": "4567", "y": "45678",
    "z": "4567",
}
TOTAL_ENTRIES, TOTAL_BYTES = 64395, 744540
RADICAL_CODES = {
    "冫": "ldsr", "冖": "tbgr", "讠": "yzpr", "厂": "pcr", "匚": "skr", "刂": "ldr", "冂": "tzkr",
    "亻": "drpr", "勹": "bztr", "厶": "szr", "廴": "jzpr", "卩": "depr", "阝": "sepr",
    "氵": "sdsr", "丬": "jzpr", "忄": "sxpr", "宀": "bgr", "广": "gzpr", "辶": "zzpr",
    "土": "ttpr", "艹": "cztr", "廾": "nzdr", "尢": "yzpr", "扌": "tspr", "囗": "fkr",
    "彳": "srpr", "彡": "spr", "夂": "zwr", "犭": "fqpr", "饣": "szpr", "孑": "zzpr",
    "纟": "jspr", "巛": "sgr", "灬": "sdr", "火": "hzpr", "礻": "szpr", "王": "wzpr",
    "木": "mzpr", "牜": "nzpr", "攵": "fwpr", "疒": "bzpr", "衤": "yzpr", "春": "czpr",
    "罒": "sztr", "皿": "mzdr", "钅": "jzpr", "禾": "hmpr", "癶": "dztr", "卷": "jztr",
    "米": "mzpr", "虍": "hzpr", "竹": "zztr", "足": "zzpr",
}


def Gb2312Characters():
    out = []
    for b1 in range(0xB0, 0xF8):
        for b2 in range(0xA1, 0xFF):
            try:
                out.append(bytes([b1, b2]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return out


class Table:
    """A table text split into its entries and section markers, as the lookup sees it."""

    ENTRY = re.compile(r"([a-z]+)([^\x00-\x7f]+)([ \r\n]*)$")
    MARKER = re.compile(r"([4-8])([ \r\n]*)$")

    def __init__(self, letter):
        self.letter = letter
        with open(os.path.join(TABLES, letter + ".txt"), "rb") as f:
            self.raw = f.read()
        self.text = self.raw.decode("utf-8")
        self.gbk = self.text.encode("gbk")
        pieces = self.text.split("#")
        self.head, self.closing = pieces[0], pieces[-1]
        self.entries = []  # (code, characters, separator)
        self.markers = []  # (digit, index of the next entry)
        self.bad = []
        for piece in pieces[1:-1]:
            m = self.ENTRY.match(piece)
            if m:
                self.entries.append(m.groups())
                continue
            m = self.MARKER.match(piece)
            if m:
                self.markers.append((m.group(1), len(self.entries)))
                continue
            self.bad.append(piece)

    def Lookup(self, code):
        """Entries whose code begins with the code, in table order, at most 31, each without
        the blanks and line breaks after it."""
        found = []
        pos = self.gbk.find(b"#" + code.encode())
        while pos >= 0 and len(found) < 31:
            end = self.gbk.find(b"#", pos + 1)
            found.append(self.gbk[pos + 1:end].rstrip(b" \r\n").decode("gbk"))
            pos = self.gbk.find(b"#" + code.encode(), pos + len(code))
        return found


def setUpModule():
    global TABLE, GB2312
    TABLE = {t: Table(t) for t in ORDER}
    GB2312 = Gb2312Characters()


def LetterTables():
    return [TABLE[t] for t in ORDER if t not in SPECIAL]


class FormatTest(unittest.TestCase):
    def test_every_piece_is_an_entry_or_a_marker(self):
        for t in TABLE.values():
            with self.subTest(table=t.letter):
                self.assertEqual(t.head, "")
                self.assertRegex(t.closing, r"^[ \r\n]*$")
                self.assertEqual(t.bad, [])
                self.assertNotIn("\r\r", t.text)
                self.assertNotRegex(t.text, "\r[^\n]|[^\r]\n", "line breaks are CR LF")

    def test_codes_begin_with_the_table_letter_and_characters_are_safe_gbk(self):
        for t in TABLE.values():
            for code, chars, _ in t.entries:
                self.assertTrue(code.startswith(t.letter), (t.letter, code))
                data = chars.encode("gbk")
                self.assertEqual(len(data), 2 * len(chars), chars)
                for i in range(0, len(data), 2):
                    self.assertFalse(0xFE50 <= (data[i] << 8 | data[i + 1]) <= 0xFEA0, chars)

    def test_separators(self):
        for t in TABLE.values():
            seps = [s for _, _, s in t.entries]
            with self.subTest(table=t.letter):
                if t.letter == "i":
                    self.assertTrue(all(s == "" for s in seps))
                elif t.letter == "v":
                    blanks = sum(1 for s in seps if s.startswith(" "))
                    self.assertTrue(len(seps) / 5 < blanks < len(seps) / 2)
                else:
                    self.assertTrue(all(s.startswith(" ") for s in seps))

    def test_section_markers_head_phrases_of_their_length(self):
        for t in LetterTables():
            with self.subTest(table=t.letter):
                self.assertEqual("".join(d for d, _ in t.markers), MARKERS[t.letter])
                for digit, at in t.markers:
                    self.assertLess(at, len(t.entries), "a marker heads an entry")
                    self.assertEqual(len(t.entries[at][1]), int(digit))


class SchemeTest(unittest.TestCase):
    def test_code_lengths(self):
        for t in LetterTables():
            for code, chars, _ in t.entries:
                if len(chars) == 1:
                    expected = len(RADICAL_CODES[chars]) if code == RADICAL_CODES.get(chars) else 4
                else:
                    expected = {2: 5, 3: 6}.get(len(chars), len(chars))
                self.assertEqual(len(code), expected, code + chars)
        for code, chars, _ in TABLE["u"].entries:
            self.assertEqual(len(chars), 1)
            self.assertIn(len(code), (4, 5), code + chars)
        for code, chars, _ in TABLE["i"].entries:
            self.assertEqual(len(chars), 1)
            self.assertTrue(2 <= len(code) <= 7, code + chars)
        for code, chars, _ in TABLE["v"].entries:
            self.assertEqual(len(chars), 1)
            self.assertTrue(2 <= len(code) <= 4, code + chars)

    def test_groups_in_order_words_sorted_by_gbk(self):
        for t in LetterTables():
            sizes = [min(len(chars), 4) for _, chars, _ in t.entries]
            with self.subTest(table=t.letter):
                self.assertEqual(sizes, sorted(sizes), "characters, words of 2, of 3, phrases")
                for n in (2, 3):
                    words = [c.encode("gbk") for _, c, _ in t.entries if len(c) == n]
                    self.assertEqual(words, sorted(words))
                phrases = [(len(c), c.encode("gbk")) for _, c, _ in t.entries if len(c) >= 4]
                self.assertEqual(phrases, sorted(phrases))

    def test_a_word_begins_with_a_code_of_its_first_character_in_the_same_table(self):
        for t in LetterTables():
            codes = {}
            for code, chars, _ in t.entries:
                if len(chars) == 1:
                    codes.setdefault(chars, set()).add(code)
            for code, chars, _ in t.entries:
                if len(chars) in (2, 3):
                    self.assertIn(code[:4], codes.get(chars[0], ()), code + chars)
                elif len(chars) >= 4:
                    self.assertIn(chars[0], codes, code + chars)

    def test_radicals_under_their_names(self):
        for radical, name in RADICAL_CODES.items():
            self.assertIn(name + radical, TABLE[name[0]].Lookup(name))
            self.assertIn("u" + name + radical, TABLE["u"].Lookup("u" + name))

    def test_table_u_repeats_the_single_characters(self):
        letter = {(code[1:], chars) for t in LetterTables() for code, chars, _ in t.entries
                  if len(chars) == 1 and code != RADICAL_CODES.get(chars)}
        u = {(code[1:], chars) for code, chars, _ in TABLE["u"].entries
             if code[1:] != RADICAL_CODES.get(chars)}
        self.assertEqual(u, letter)

    def test_every_gb2312_character_is_reachable(self):
        letter = {chars for t in LetterTables() for _, chars, _ in t.entries if len(chars) == 1}
        full = {chars for _, chars, _ in TABLE["i"].entries}
        self.assertEqual([c for c in GB2312 if c not in letter], [])
        self.assertEqual([c for c in GB2312 if c not in full], [])

    def test_single_codes_start_with_initials_of_readings(self):
        readings = {}
        for code, chars, _ in TABLE["i"].entries:
            readings.setdefault(chars, set()).add(code[1])
        for t in LetterTables():
            for code, chars, _ in t.entries:
                if len(chars) == 1 and code != RADICAL_CODES.get(chars) and chars in readings:
                    self.assertIn(code[0], readings[chars], code + chars)


class ScaleTest(unittest.TestCase):
    def test_entries_per_table(self):
        for t in TABLE.values():
            n, target = len(t.entries), COUNTS[t.letter]
            with self.subTest(table=t.letter, entries=n):
                if t.letter == "o":
                    self.assertTrue(40 <= n <= 60)
                elif t.letter == "v":
                    self.assertTrue(0.8 * target <= n <= 1.2 * target)
                elif target >= 300:
                    self.assertTrue(0.9 * target <= n <= 1.1 * target)

    def test_totals(self):
        entries = sum(len(t.entries) for t in TABLE.values())
        size = sum(len(t.gbk) for t in TABLE.values())
        self.assertTrue(0.95 * TOTAL_ENTRIES <= entries <= 1.05 * TOTAL_ENTRIES, entries)
        self.assertTrue(0.9 * TOTAL_BYTES <= size <= 1.1 * TOTAL_BYTES, size)


class ExamplesTest(unittest.TestCase):
    def test_table_starts(self):
        self.assertTrue(TABLE["o"].gbk.startswith("#oqur欧 ".encode("gbk")))
        self.assertTrue(TABLE["i"].gbk.startswith("#iai爱#ian安".encode("gbk")))
        self.assertTrue(TABLE["u"].gbk.startswith("#unzdr廾 ".encode("gbk")))

    def test_lookups(self):
        cases = {
            "odyh": ["odyh偶", "odyhe偶尔", "odyhh偶合", "odyhr偶然", "odyhs偶数", "odyhx偶像",
                     "odyhfx偶发性", "odyhrd偶然地", "odyhrx偶然性"],
            "oqurz": ["oqurz欧洲"],
            "oqurgt": ["oqurgt欧共体"],
            "ozg": ["ozgj欧洲国家", "ozgtt欧洲共同体"],
            "ozgtt": ["ozgtt欧洲共同体"],
            "ozjjgtt": ["ozjjgtt欧洲经济共同体"],
            "unzdr": ["unzdr廾"],
            "muso": ["muso馬"],
        }
        for code, expected in cases.items():
            self.assertEqual(TABLE[code[0]].Lookup(code), expected)

    def test_bao(self):
        bao = TABLE["b"].Lookup("bao")
        self.assertEqual(len(bao), 12)
        self.assertEqual(bao[0], "baoo巴")
        self.assertEqual(bao[8], "baoos匕首")
        self.assertEqual(bao[9:], ["baoobd巴不得", "baoolg巴拉圭", "baoonm巴拿马"])

    def test_table_o_is_all_listed_by_o_up_to_31(self):
        self.assertEqual(TABLE["o"].Lookup("o"), [c + s for c, s, _ in TABLE["o"].entries[:31]])

    def test_entries_the_help_shows(self):
        self.assertEqual(TABLE["b"].Lookup("bbwub")[0], "bbwub宝宝")
        self.assertIn("vag艮", TABLE["v"].Lookup("vag"))
        self.assertIn("uaoo艮", TABLE["u"].Lookup("uaoo"), "uaoo finds 艮 on its pages")
        self.assertIn("ldsr冫", TABLE["l"].Lookup("ldsr"))
        for code, chars in (("llye", "立"), ("dltj", "帝"), ("bfsj", "帮"), ("oqur", "欧")):
            self.assertIn(code + chars, TABLE[code[0]].Lookup(code))
        self.assertTrue(any(e.startswith("cyg") and e.endswith("差") for e in TABLE["c"].Lookup("cyg")))


class SplittingTest(unittest.TestCase):
    """Characters of each kind the splitting rules must code as a person splits them."""

    def Codes(self, ch):
        return {code for t in LetterTables() for code, chars, _ in t.entries if chars == ch}

    def test_codes_by_kind(self):
        kinds = {
            "crossing strokes stay one component, also inside another character": {
                "级": "jjjh", "极": "jmjh", "笼": "lzle", "拢": "ltlh", "妹": "mnwh", "昧": "mrwh",
                "朱": "zaaa", "久": "jaaa", "乖": "gaaa"},
            "the top of 经 is 又": {"经": "jjyg", "轻": "qcyg", "劲": "jygl", "对": "dych"},
            "shapes as the glyph shows them": {
                "喝": "hkrb", "渴": "ksrb", "最": "zrey", "豆": "dyky", "喜": "xskk", "组": "zjqh"},
            "a part splits for a third part": {
                "想": "xmmx", "何": "hddk", "拉": "ltly", "音": "ylyr"},
            "a split adds a readable part, or fills the code with small strokes": {
                "住": "zduw", "泊": "bsbh", "沪": "hsus", "吹": "ckur", "饱": "bsbs", "欧": "oqur",
                "宝": "bbwu", "的": "dbbu"},
            "a bigger shape without a reading, or the 六 of 立, is not opened to fill": {
                "魏": "wwgh", "核": "hmhh", "产": "clpe", "立": "llye"},
            "only radicals, common characters and familiar components are read": {
                "亢": "kuje", "夜": "yudu", "市": "suje", "逆": "nuzo"},
            "a rare part of many characters is read": {
                "酒": "jsyh", "很": "hsgh", "推": "ttzh", "喊": "hkwy", "家": "jbse",
                "律": "lsyh"},
            "a rare part that reads as two common ones is split": {"数": "smnf", "锅": "gjkn"},
            "variant shapes read as their character": {
                "消": "xsxy", "肖": "xxye", "峭": "qsxy", "占": "zbke", "要": "yxne"},
            "parts whose pieces touch split too": {"法": "fsts", "顶": "ddyb"},
            "lines alone do not make a third part": {"差": "cygo", "江": "jsgh", "土": "taaa"},
            "rare parts split into common characters": {"孛": "bstz", "傲": "adtf", "剐": "gknl"},
            "a rare left part is read whole where its pieces would fill the code": {
                "懿": "yycx", "勃": "bblh"},
            "shapes side by side are no single component": {"既": "juuh"},
            "parts in writing order": {"坐": "zrrt", "主": "zuwe", "齿": "czru", "画": "hytu",
                                       "这": "zwzo", "建": "jyjo", "遥": "yzfz"},
            "a wrapping left part stays whole": {"魅": "mgwo", "庞": "pglo"},
            "亠 over 丷 is 六, in a split given by hand too": {
                "帝": "dltj", "啻": "cltj", "嫡": "dnlt", "滴": "dslt", "榜": "bmlt", "商": "sltb"},
            "lines that wrap or cross stay one shape, a shared stroke counts once": {
                "挡": "dtdh", "扫": "stuh", "舞": "wuce", "拜": "bsuh", "产": "clpe", "铲": "cjlp"},
            "components read though they cannot be split: 戋 弋 夬, the 弟 of 第": {
                "践": "jzjh", "钱": "qjjh", "式": "sygo", "炔": "ghgh", "快": "ksgh", "第": "dzde"},
            "pieces the glyph does not show are not read": {
                "缓": "hjzy", "沈": "sste", "椽": "cmus", "邈": "mzbe", "旅": "lfuy",
                "察": "cbyy", "蔡": "ccyy", "象": "xuts", "像": "xdts", "帑": "tnyj",
                "途": "trym", "鹿": "lgbb", "鞲": "gguh", "彬": "bmms", "艺": "ycye", "涵": "hshh",
                "冢": "ztsu", "粱": "lsrm", "微": "wssy", "鼎": "dmuu", "北": "bubh", "与": "yuyo"},
            "a stroke crossing two pieces keeps them one shape, in a part too": {
                "我": "waaa", "娥": "enwh", "饿": "eswh", "鬼": "guus", "魏": "wwgh", "嵬": "wsge",
                "卑": "buse", "牌": "ppbh"},
            "a character of one component is type a unless it encloses without crossing": {
                "心": "xaaa", "才": "caaa", "更": "gaaa", "王": "waaa", "三": "saaa",
                "巴": "baoo", "几": "jaoo", "片": "paoo", "电": "daaa", "九": "jaaa",
                "民": "maaa"},
            "a split is weighed by all it gives, not one step down": {
                "脱": "tyke", "说": "syke", "统": "tjse", "靥": "ypqm", "腐": "fgfr"},
        }
        for kind, codes in kinds.items():
            for ch, code in codes.items():
                with self.subTest(kind=kind, ch=ch):
                    self.assertIn(code, self.Codes(ch))

    def test_no_initials_from_cross_references(self):
        for ch, initials in (("市", "s"), ("坏", "h"), ("广", "g"), ("厂", "c")):
            with self.subTest(ch=ch):
                self.assertEqual({c[0] for c in self.Codes(ch) if len(c) == 4}, set(initials))

    def test_the_r_of_erhua_is_er(self):
        entries = {(code, chars) for t in LetterTables() for code, chars, _ in t.entries}
        self.assertIn(("dbkse", "点儿"), entries)
        self.assertEqual({c[0] for c in self.Codes("儿") if len(c) == 4}, {"e"})

    def test_everyday_words_are_listed(self):
        words = {chars for t in LetterTables() for _, chars, _ in t.entries if len(chars) > 1}
        for word in ("两个", "很多", "看着", "最大", "脸上", "一天", "来说"):
            with self.subTest(word=word):
                self.assertIn(word, words)

    def test_everyday_characters_before_names(self):
        order = [chars for _, chars, _ in TABLE["b"].entries]
        self.assertLess(order.index("饱"), order.index("浜"))


class ReadingsTest(unittest.TestCase):
    def setUp(self):
        with open(READINGS, "rb") as f:
            self.raw = f.read()
        self.lines = self.raw.decode("utf-8").split("\n")

    def test_lines_sorted_by_gbk_and_unique(self):
        self.assertEqual(self.lines[-1], "")
        rows = [line.split("\t") for line in self.lines[:-1]]
        for row in rows:
            self.assertEqual(len(row), 2, row)
            self.assertEqual(len(row[0].encode("gbk")), 2, row)
            self.assertRegex(row[1], r"^[a-z]+$")
        keys = [row[0].encode("gbk") for row in rows]
        self.assertEqual(keys, sorted(set(keys)))
        self.assertGreater(len(rows), 20800)

    def test_every_gb2312_character_has_its_first_reading_in_table_i(self):
        first = dict(line.split("\t") for line in self.lines[:-1])
        full = {}
        for code, chars, _ in TABLE["i"].entries:
            full.setdefault(chars, set()).add(code[1:])
        for c in GB2312:
            self.assertIn(c, first)
            self.assertIn(first[c], full[c], c)


if __name__ == "__main__":
    unittest.main(verbosity=1)
