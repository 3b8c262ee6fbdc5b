#!/usr/bin/env python3
"""The splitting rules on a small hand-written piece of decomposition data."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import splitting  # noqa: E402

# char: (config, join, parts), written as the decomposition data writes them.
DECOMP = {
    "立": ("d", "t", ("亠", "䒑")), "䒑": ("d", "t", ("丷", "一")), "丷": ("msp", "", ("八",)),
    "六": ("d", "", ("亠", "八")), "八": ("rrefr", "", ("㇒",)), "亠": ("wt", "", ("一", "丶")),
    "欧": ("a", "", ("区", "欠")), "区": ("sl", "", ("匚", "乂")), "欠": ("d", "", ("⺈", "人")),
    "偶": ("a", "", ("亻", "禺")), "禺": ("d", "m", ("甲", "禸")),
    "巴": ("d", "m", ("𠃜", "乚")),
    "宝": ("d", "", ("宀", "玉")), "玉": ("wbr", "", ("王", "丶")), "王": ("d", "t", ("一", "土")),
    "差": ("stl", "", ("羊", "工")), "工": ("d", "t", ("一", "丄")), "羊": ("d", "t", ("㇒", "丷")),
    "土": ("d", "t", ("十", "一")), "十": ("lock", "", ("一", "丨")),
    "弄": ("d", "", ("王", "艹")),
    "江": ("a", "", ("氵", "工")),
    "别": ("a", "", ("另", "刂")), "另": ("d", "", ("口", "力")),
    "密": ("d", "", ("宀", "𡶇")), "𡶇": ("d", "", ("必", "山")), "宓": ("d", "", ("宀", "必")),
    "必": ("lock", "", ("心", "丿")), "山": ("lock", "", ("丨", "凵")),
    "长": ("lock", "", ("𠂈", "一")),
    "产": ("d", "s", ("立", "厂")), "扫": ("a", "", ("扌", "彐")), "彐": ("str", "", ("㇕", "二")),
    "二": ("rd", "", ("一",)),
    "脱": ("a", "", ("月", "兑")), "兑": ("d", "", ("丷", "兄")), "兄": ("d", "t", ("口", "儿")),
}
READINGS = {
    "立": ["li"], "六": ["liu"], "一": ["yi"], "亠": ["tou"], "八": ["ba"], "欧": ["ou"],
    "区": ["qu", "ou"], "欠": ["qian"], "人": ["ren"], "匚": ["fang"], "偶": ["ou"], "禺": ["yu"],
    "甲": ["jia"], "亻": ["ren"], "巴": ["ba"], "宝": ["bao"], "玉": ["yu"], "王": ["wang"],
    "宀": ["mian"], "丶": ["zhu"], "差": ["cha", "chai", "ci"], "羊": ["yang"], "工": ["gong"],
    "土": ["tu"], "十": ["shi"], "弄": ["nong", "long"], "廾": ["gong"], "江": ["jiang"],
    "氵": ["shui"], "密": ["mi"], "宓": ["mi"], "必": ["bi"], "山": ["shan"],
    "长": ["zhang", "chang"], "别": ["bie"], "另": ["ling"], "口": ["kou"], "力": ["li"],
    "刂": ["dao"], "产": ["chan"], "厂": ["chang"], "扫": ["sao"], "二": ["er"], "脱": ["tuo"], "月": ["yue"], "兑": ["dui"], "兄": ["xiong"], "儿": ["er"],
}
COMMON = set(READINGS)
RANK = {c: i for i, c in enumerate("一人工王十土山立长江区八六欠必差宝巴密甲羊禺偶欧宓弄口力另别月儿兄兑脱二厂产扫")}


class SplittingTest(unittest.TestCase):
    def setUp(self):
        self.splitter = splitting.Splitter(DECOMP, READINGS, COMMON, RANK)

    def Code(self, ch, initial=None):
        initials = []
        for r in READINGS[ch]:
            if r[0] not in initials:
                initials.append(r[0])
        return self.splitter.Code(ch, initial or initials[0], initials)

    def test_codes(self):
        cases = [
            ("立", "llye", "亠 and the opened 丷 regroup into 六; 一 is read"),
            ("欧", "oqur", "the left part stays whole; the right one fills the code with a stroke"),
            ("偶", "odyh", "a molded part stays whole; a radical gives its name letter"),
            ("巴", "baoo", "one component ending in a wrapping hook"),
            ("宝", "bbwu", "a rare part splits to give the third part; a stroke is u"),
            ("差", "cygo", "a part whose pieces only touch stays whole"),
            ("土", "taaa", "lines and 十 alone make one component, of type a"),
            ("弄", "nwne", "the hands at the foot are 廾, not grass"),
            ("江", "jsgh", "a character of two parts is filled by its structure letter"),
            ("别", "bllh", "the left part of a left-right character is never split"),
            ("密", "mbbs", "two characters with readings are not regrouped into a rarer one"),
            ("产", "clpe", "the foot of 立 is the top of 厂: 六 over 厂, no 一 between"),
            ("扫", "stuh", "彐 is one shape, not ㇕ and a readable 二"),
            ("脱", "tyke", "兑 gives 丷 兄 one step down, but 口 儿 in full"),
        ]
        for ch, code, why in cases:
            with self.subTest(ch=ch, why=why):
                self.assertEqual(self.Code(ch), code)

    def test_a_rare_left_part_leaves_a_letter_to_the_right(self):
        # 孛 fills the code with 十 冖 子 and is read whole; 另 gives 口 力 and is split.
        decomp = dict(DECOMP, 勃=("a", "", ("孛", "力")), 孛=("d", "", ("十", "冖", "子")),
                      叻=("a", "", ("另", "巴")))
        readings = dict(READINGS, 勃=["bo"], 孛=["bei"], 子=["zi"], 冖=["mi"], 叻=["le"])
        rank = {c: i for i, c in enumerate(RANK)}
        rank.update(子=len(rank), 冖=len(rank) + 1)
        rank.pop("另")
        splitter = splitting.Splitter(decomp, readings, set(readings), rank)
        self.assertEqual(splitter.Code("勃", "b", ["b"]), "bblh")
        self.assertEqual(splitter.Code("叻", "l", ["l"]), "lklb")

    def test_one_component_with_two_initials_names_the_other(self):
        self.assertEqual(self.Code("长", "z"), "zaac")
        self.assertEqual(self.Code("长", "c"), "caaz")


class FamiliarComponentTest(unittest.TestCase):
    """A rare character that many characters are built from is read; one that reads as two
    common characters, or that is only lines, is not."""

    def Splitter(self, component, parts, users, left=False):
        decomp = dict(DECOMP, **{component: ("d", "", parts)})
        readings = dict(READINGS, **{component: ["zhui"], "米": ["mi"], "女": ["nv"]})
        chars = [chr(0x9F00 + i) for i in range(users)]
        for ch in chars:
            decomp[ch] = ("a", "", (component, "亻") if left else ("亻", component))
            readings[ch] = ["xi"]
        rank = dict(RANK, 米=len(RANK), 女=len(RANK) + 1)
        return splitting.Splitter(decomp, readings, set(readings), rank), chars[0]

    def test_read_from_nine_characters_on(self):
        for users, code in ((9, "xdzh"), (8, "xduh")):
            with self.subTest(users=users):
                splitter, ch = self.Splitter("隹", ("𠂉", "㇐"), users)
                self.assertEqual(splitter.Code(ch, "x", ["x"]), code)

    def test_a_part_of_two_common_characters_is_split(self):
        splitter, ch = self.Splitter("娄", ("米", "女"), 12, left=True)
        self.assertEqual(splitter.Code(ch, "x", ["x"]), "xmnd")

    def test_strokes_built_into_a_glyph_are_read(self):
        splitter, ch = self.Splitter("戋", ("一",), 12)
        splitter.decomp["戋"] = ("built", "", ("㇂", "二", "㇒", "丶"))
        splitter = splitting.Splitter(splitter.decomp, dict(splitter.readings, 戋=["jian"]),
                                      set(splitter.readings) | {"戋"}, splitter.rank)
        self.assertEqual(splitter.Code(ch, "x", ["x"]), "xdjh")

    def test_a_component_outside_gb2312_in_use_is_read(self):
        splitter, ch = self.Splitter("夬", ("38343", "人"), 9)
        # The top of 夬 is a shape of three strokes, too big to be opened to fill the code.
        splitter.decomp["38343"] = ("a", "", ("㇐", "㇕", "丨"))
        known = set(splitter.readings) - {"夬"}
        for standard, code in (({"夬"}, "xdgh"), (set(), "xdur")):
            with self.subTest(standard=standard):
                readings = dict(splitter.readings, 夬=["guai"])
                other = splitting.Splitter(splitter.decomp, readings, known, splitter.rank,
                                           standard=standard)
                self.assertEqual(other.Code(ch, "x", ["x"]), code)

    def test_a_variant_without_its_dots_reads_as_its_character(self):
        decomp = dict(DECOMP, 第=("d", "", ("⺮", "𢎨")), 弟=("d", "", ("丷", "𢎨")))
        readings = dict(READINGS, 第=["di"], 弟=["di"])
        rank = dict(RANK, 弟=len(RANK), 第=len(RANK) + 1)
        splitter = splitting.Splitter(decomp, readings, set(readings), rank)
        self.assertEqual(splitter.Code("第", "d", ["d"]), "dzde")
        self.assertEqual(splitter.Code("弟", "d", ["d"]), "daaa")

    def test_lines_stay_unread(self):
        splitter, ch = self.Splitter("亍", ("㇐", "丨"), 12)
        self.assertEqual(splitter.Code(ch, "x", ["x"]), "xduh")


if __name__ == "__main__":
    unittest.main(verbosity=1)
