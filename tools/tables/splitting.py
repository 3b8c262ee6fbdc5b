"""Splits a character into the parts its code is made of and spells the four-letter code."""

# The 53 radicals that users type by the initials of their names, with those codes. A radical
# used as a part gives the first letter of its code, never the initial of its reading: 亻 is d
# (单人旁儿), not r.
RADICAL_CODES = (
    ("冫", "ldsr"), ("冖", "tbgr"), ("讠", "yzpr"), ("厂", "pcr"), ("匚", "skr"),
    ("刂", "ldr"), ("冂", "tzkr"), ("亻", "drpr"), ("勹", "bztr"), ("厶", "szr"),
    ("廴", "jzpr"), ("卩", "depr"), ("阝", "sepr"), ("氵", "sdsr"), ("丬", "jzpr"),
    ("忄", "sxpr"), ("宀", "bgr"), ("广", "gzpr"), ("辶", "zzpr"), ("土", "ttpr"),
    ("艹", "cztr"), ("廾", "nzdr"), ("尢", "yzpr"), ("扌", "tspr"), ("囗", "fkr"),
    ("彳", "srpr"), ("彡", "spr"), ("夂", "zwr"), ("犭", "fqpr"), ("饣", "szpr"),
    ("孑", "zzpr"), ("纟", "jspr"), ("巛", "sgr"), ("灬", "sdr"), ("火", "hzpr"),
    ("礻", "szpr"), ("王", "wzpr"), ("木", "mzpr"), ("牜", "nzpr"), ("攵", "fwpr"),
    ("疒", "bzpr"), ("衤", "yzpr"), ("春", "czpr"), ("罒", "sztr"), ("皿", "mzdr"),
    ("钅", "jzpr"), ("禾", "hmpr"), ("癶", "dztr"), ("卷", "jztr"), ("米", "mzpr"),
    ("虍", "hzpr"), ("竹", "zztr"), ("足", "zzpr"),
)

# Other shapes of those radicals as the decomposition data writes them; they stand for the
# radical of the right-hand side. 春 and 卷 are named after their tops, 竹 and 足 after their
# side or head forms.
RADICAL_VARIANTS = {
    "訁": "讠", "⻈": "讠", "言": None,
    "⺅": "亻", "⺡": "氵", "⺖": "忄", "⺘": "扌", "⺨": "犭",
    "飠": "饣", "⻠": "饣", "⻟": "饣", "𩙿": "饣",
    "糹": "纟", "⺯": "纟", "纟": "纟",
    "釒": "钅", "⻐": "钅",
    "⺮": "竹", "𥫗": "竹",
    "⻊": "足", "𧾷": "足",
    "艸": "艹", "⺾": "艹", "⺿": "艹", "⻀": "艹", "䒑": None,
    "攴": "攵", "⺙": "攵",
    "辵": "辶", "⻌": "辶", "⻍": "辶", "⻎": "辶",
    "⻂": "衤", "⺬": "礻", "⺭": "礻",
    "⺧": "牜",
    "⺲": "罒", "⺫": "罒", "㓁": "罒", "⺳": "冖",
    "⻏": "阝", "⻖": "阝",
    "⺁": "厂", "⺩": "王", "⺣": "灬",
    "𡗗": "春", "龹": "卷",
}

# Strokes and one-stroke shapes: false characters, written u. 一, 乙, 二 and 十 are characters in
# their own right (立 splits into 六 and 一, ly) and keep their readings, but a character made
# of them and strokes alone (三, 干, 土) is one component.
STROKES = set("丶丨丿乀乁乚亅乛𠃊𠃋𠃌𠃍𠄌𠄎⺀⺄⺃⺂") | {chr(c) for c in range(0x31C0, 0x31F0)}
WEAK_CHARACTERS = set("一乙二十")

# A dot stands apart from the shape it sits on (玉 is 王 and a dot); any other stroke or pair
# of dots set into a shape crosses it or is held inside it (及, 久, 朱, 本, 平, 斗), and the
# shape stays one component.
DOTS = set("丶㇔")

# Shapes that a part's glyph shows as another character: 曰 and 冃 inside a character are
# drawn as 日 (喝, 最, 冕), the foot of 录 and 泰 as 水, the foot of 杂 and 条 as 木, the
# top of 看 as 手, the top of 肖 and 尚 as 小, of 占 and 卓 as 卜, of 要 and 票 as 西, of
# 青 as 丰 and of 采 and 爱 as 爪.
READ_AS = {"曰": "日", "冃": "日", "氺": "水", "朩": "木", "龵": "手", "⺌": "小", "⺊": "卜",
           "覀": "西", "龶": "丰", "爫": "爪", "𢎨": "弟"}

# 亠 over 丷, which the glyph shows as 六 (the top of 帝, 旁, 啇).
SIX_TOP = ("亠", "丷")

# A shape without a reading in a split given by hand (the box in 鹿).
UNREAD_SHAPE = "□"

# Lines that meet in a T: the data draws them locked like crossing lines.
T_JUNCTIONS = set("丄丅⺊")

# Shapes that close a character from below or the bottom left and are written last.
WRITTEN_LAST = set("凵辶廴⻌⻍⻎")

# Hooks that wrap round the body of a character; a single-component character ending in one is
# written as enclosing (巴, 匕, 艮).
WRAPPING_HOOKS = set("乚㇟㇈㇠⺄")

# The common characters are the 3,500 most frequent: a part that is not one of them is split
# into common simple characters where it can be (孛 is 十 冖 子).
COMMON_COUNT = 3500
# A rarer character that is a part of at least this many GB2312 characters is a familiar
# component and is read too (隹, 酉, 艮, 勺, 聿, 戊, 缶): readers know it from the characters
# built of it. Lines (亠, 彐) and a radical turned over (凵) stay unread.
COMPONENT_COUNT = 9

# Configs of a shape set into another: on top, at the foot, in a corner, or anywhere.
WITHIN = ("w", "wt", "wb", "wtl", "wtr", "wbl", "wbr")

STRUCTURE_ACROSS, STRUCTURE_DOWN, STRUCTURE_ENCLOSING, STRUCTURE_ONE = "h", "e", "o", "a"


def ConfigFamily(config):
    """The structure letter a decomposition config stands for."""
    if config in ("a", "ra", "r3a", "r4a", "r5a", "rrefh", "refh"):
        return STRUCTURE_ACROSS
    if config in ("d", "rd", "r3d", "r4d", "r3tr", "r4sq", "split", "r4dia", "r5x", "r5p"):
        return STRUCTURE_DOWN
    if config in ("wl", "wr"):
        return STRUCTURE_ACROSS
    if config in ("wt", "wb", "wtl", "wtr", "wbl", "wbr"):
        return STRUCTURE_DOWN
    if config == "w":
        return STRUCTURE_ONE
    if config.startswith("s") or config in ("rs", "rst", "rstl", "rsb", "rsbr", "rsq", "r3st", "r3str", "r3stl"):
        return STRUCTURE_ENCLOSING
    return STRUCTURE_ONE


def Repeated(config, parts):
    """Spells out the repetition configs: 林 ra(木) is 木 木, 品 r3tr(口) is 口 口 口."""
    counts = {"ra": 2, "rd": 2, "rs": 2, "r3a": 3, "r3d": 3, "r3tr": 3, "r4sq": 4, "r4a": 4,
              "r4d": 4, "r4dia": 4, "r5x": 5, "r5p": 5}
    if config in counts and len(parts) == 1:
        return parts * counts[config]
    return parts


def Splittable(config, join):
    """Whether a decomposition separates parts a person would also separate: crossing strokes
    (lock, bare w, merged m* shapes, reflections and rotations, the /m mold and /o overlap
    joins) keep a shape whole."""
    if join in ("m", "o"):
        return False
    if config in ("lock", "w", "c", "me", "built", "cbl", "ctl", "ctlbr"):
        return False
    if config.startswith("m") or config.startswith("ref") or config.startswith("rref"):
        return False
    if config.startswith("rrot") or config.startswith("rot"):
        return False
    return True


def IsStroke(key):
    return key in STROKES or (len(key) == 1 and 0x31C0 <= ord(key) < 0x31F0)


class Part:
    __slots__ = ("key", "left", "regrouped", "letter")

    def __init__(self, key, left=False, regrouped=False, letter=None):
        self.key = key
        self.left = left
        self.regrouped = regrouped
        # The letter of a part read where its key alone would not be (a rare left part).
        self.letter = letter

    def __repr__(self):
        return self.key


class Splitter:
    """Turns a character into parts and letters by the splitting rules the users are taught."""

    def __init__(self, decomp, readings, known, frequency_rank, variants=None, fixed=None,
                 standard=()):
        self.decomp = decomp
        self.readings = readings
        self.known = known  # characters a user can read: GB2312 with a reading
        self.common = {c for c in known if frequency_rank.get(c, 1 << 30) < COMMON_COUNT}
        self.variants = variants or {}
        # Splits a person gives where the data draws a shape otherwise, wherever the shape
        # stands (a list of parts, or None for one component).
        self.fixed = fixed or {}
        self.radical_letter = {}
        for radical, code in RADICAL_CODES:
            self.radical_letter[radical] = code[0]
        for variant, base in RADICAL_VARIANTS.items():
            if base is not None:
                self.radical_letter[variant] = dict(RADICAL_CODES)[base][0]
        self.rank = frequency_rank
        # Characters outside GB2312 still in use, which may be familiar components (夬).
        self.standard = set(standard)
        # The top 亠 over 丷 is drawn as 六 wherever it stands (帝 is 六 冖 巾, 商 六 冂 ...).
        self.read_as = dict(READ_AS)
        for key, (config, _, parts) in decomp.items():
            if config == "d" and parts == SIX_TOP:
                self.read_as[key] = "六"
        self.common |= self._FamiliarComponents()
        self._all_parts = {}
        self._BuildRegroupIndex(frequency_rank)

    def _FamiliarComponents(self):
        """Rare characters that many characters are built from: found in the decomposition of
        at least COMPONENT_COUNT of them (short of a shape whose strokes cross), and standing
        as a part of its own, not inside a common character, in at least half as many."""
        uses, stands = {}, {}

        def Walk(key, seen, standing, depth):
            node = self.Node(key)
            if node is None or depth > 10:
                return
            for part in node[2]:
                part = self.read_as.get(part, part)
                if part == key or part in seen:
                    continue
                seen[part] = standing
                if not self.Whole(part):
                    Walk(part, seen, standing and not self.IsCommon(part), depth + 1)

        for ch in self.known:
            if self.Whole(ch):
                continue
            seen = {}
            Walk(ch, seen, True, 0)
            for part, standing in seen.items():
                known = self.Known(part)
                # A component outside GB2312 that is still a character in use counts too
                # (夬 of 快).
                if known is None and part in self.standard and part in self.readings:
                    known = part
                if known is not None:
                    uses.setdefault(known, set()).add(ch)
                    if standing:
                        stands.setdefault(known, set()).add(ch)
        familiar = set()
        for known, chars in uses.items():
            if len(chars) < COMPONENT_COUNT or known in self.common or known in self.radical_letter:
                continue
            if 2 * len(stands.get(known, ())) < COMPONENT_COUNT:
                continue
            # Lines set together have no name (亠, 彐); strokes crossed into a glyph do (戋).
            if IsStroke(known) or self._Mirror(known):
                continue
            if self._Lines(known) and self.decomp[known][0] != "built":
                continue
            familiar.add(known)
        # One that a reader sees as two read parts is read as them (娄 is 米 女, 殳 is 几 又).
        base = self.common
        self.common = base | familiar
        compound = set()
        for known in familiar:
            pieces = [p for half in self.Pieces(known) or () for p in self._SplitUnknown(half)]
            if sum(1 for p in pieces if self.Strong(p.key)) >= 2:
                compound.add(known)
        self.common = base
        familiar -= compound
        self.known = set(self.known) | familiar
        return familiar

    def _Mirror(self, key):
        """A shape drawn as a radical turned over (凵 is 冂 upside down), which has no name of
        its own to a reader."""
        node = self.decomp.get(key)
        return (node is not None and len(node[2]) == 1 and node[0].startswith(("ref", "rref"))
                and self.IsRadical(node[2][0]))

    # --- what a part is -------------------------------------------------------------------
    def Node(self, key):
        if self.fixed.get(key):
            return "fixed", "", tuple(self.fixed[key])
        node = self.decomp.get(key)
        if node is None:
            return None
        config, join, parts = node
        # The data draws the hands 廾 at the foot of 弄, 异, 弃, 戒 with the grass shape 艹.
        if config != "a" and "艹" in parts[1:]:
            parts = parts[:1] + tuple("廾" if p == "艹" else p for p in parts[1:])
        # Wrapping round the rest from the top left, the data's 丆 is 厂 (石).
        if config == "stl" and parts[0] == "丆":
            parts = ("厂",) + parts[1:]
        # Over 工 (经, 轻, 劲) the data's hooked top is 又.
        if parts == ("龴", "工"):
            parts = ("又", "工")
        # Two shapes sharing a stroke: the line is the second one's (产 is 六 over 厂, whose
        # top is the foot of 立), so the first gives it up.
        if join == "s" and len(parts) == 2:
            lead = self._WithoutFoot(parts[0])
            if lead:
                config, join, parts = "d", "", lead + parts[1:]
        # 只 with more below it is 口 over the two dots of 䒑 (喜, 嘉), not 只 with its legs.
        if config in ("d", "r3d") and "只" in parts[:-1]:
            i = parts.index("只")
            parts = parts[:i] + ("口", "丷") + parts[i + 1:]
        return config, join, Repeated(config, parts)

    def _WithoutFoot(self, key, depth=0):
        """The pieces of a shape without the line at its foot (立 gives 六), or None."""
        node = self.decomp.get(key)
        if node is None or node[0] != "d" or depth > 4 or not Splittable(node[0], node[1]):
            return None
        *rest, last = node[2]
        if last == "一":
            lead = tuple(rest)
        else:
            foot = self._WithoutFoot(last, depth + 1)
            if foot is None:
                return None
            lead = tuple(rest) + foot
        return ("六",) if lead == SIX_TOP else lead

    def _LineShape(self, key, depth=0):
        """A shape of strokes and lines only, however it is drawn (彐, 卌, the top of 舞)."""
        if IsStroke(key) or key in WEAK_CHARACTERS:
            return True
        node = self.decomp.get(key)
        if node is None or depth > 6 or (self.Readable(key) and self.Known(key)):
            return False
        return all(p == key or self._LineShape(p, depth + 1) for p in node[2])

    def _JoinedLines(self, key, depth=0):
        """A line shape whose strokes wrap or cross one another (彐, the top of 舞): a reader
        sees one shape there, not 一 and 二 in it."""
        if not self._LineShape(key) or IsStroke(key) or key in WEAK_CHARACTERS:
            return False
        node = self.decomp.get(key)
        if node[0] == "lock" or (node[0].startswith("s") and self._Lines(key)):
            return True
        return any(self._JoinedLines(p, depth + 1) for p in node[2] if p != key and depth < 6)

    def IsRadical(self, key):
        return key in self.radical_letter

    def Known(self, key):
        """The readable character a part is, directly, as a variant shape of it (戶 is 户), or as
        the character its glyph shows."""
        key = self.read_as.get(key, key)
        if key in self.known and key not in STROKES:
            return key
        for other in self.variants.get(key, ()):
            if other in self.known and other not in STROKES:
                return other
        return None

    def Whole(self, key):
        """A shape a person never splits: given so, or its strokes cross."""
        if key in self.fixed:
            return self.fixed[key] is None
        node = self.decomp.get(key)
        if node is None:
            return False
        config, join, parts = node
        if not Splittable(config, join):
            return True
        # A character drawn from its own variant shape (弟 is 丷 over the 弟 of 第) is one.
        if any(self.read_as.get(p) == key for p in parts):
            return True
        # A line that the vertical of a crossing shape runs into is crossed with it (the right
        # of 拜 is no 一 over 丰); a character such as 干 or 土 has its own rules.
        if (join == "t" and len(parts) == 2 and "一" in parts and self.Known(key) is None
                and any(self.decomp.get(p, ("",))[0] == "lock" for p in parts if p != "一")):
            return True
        # Set into another shape, only a dot or a character of its own stands apart (坐 is
        # 人 人 土); at the foot, only a dot (乖 and 耒 are one component). A shape set beside
        # another at its left or right (the stroke by 亻 in 候) stands apart.
        if config in WITHIN and len(parts) == 2 and parts[1] not in DOTS:
            return config == "wb" or not (self.Strong(parts[1]) and self.IsCommon(parts[1]))
        return False

    def IsCommon(self, key):
        return self.Known(key) in self.common

    def LeafLetter(self, key):
        """The letter of a part that is kept whole, or None when it has neither a name nor a
        reading (so it must be split further or counts as u)."""
        if key in self.radical_letter:
            return self.radical_letter[key]
        if IsStroke(key):
            return "u"
        # Only a common character is read where it stands; a rare one (亠, 亢's kind) is split
        # into common characters where it can be, else it is a false character.
        known = self.Known(key)
        if known in self.common:
            return self.readings[known][0][0]
        return None

    def Letter(self, key):
        letter = self.LeafLetter(key)
        return letter if letter is not None else "u"

    def Strong(self, key):
        """A part that makes a split worth having: a radical or a common character that is not
        only lines (一 二 十 are read, but a character made of them alone is one component; a
        rare one such as 亠 is read where it stands, but 方 is no 亠 and a stroke)."""
        if self.IsRadical(key):
            return True
        known = self.Known(key)
        return known in self.common and known not in WEAK_CHARACTERS

    def Substantial(self, key, depth=0):
        """A part that makes a character more than one component: a strong part, or a rare
        character that is more than lines (隹 in 雏, where 亠 in 方 is only lines)."""
        if self.Strong(key):
            return True
        known = self.Known(key)
        if known is None or known in WEAK_CHARACTERS:
            return False
        pieces = self.Pieces(known)
        if not pieces or depth > 4:
            return not self._Lines(known)
        return any(self.Substantial(p, depth + 1) or not (IsStroke(p) or self._Lines(p))
                   for p in pieces)

    def _Lines(self, key):
        """A shape drawn as strokes only, with nothing in it a person reads (亠, 乂, 彐)."""
        node = self.decomp.get(key)
        if node is None:
            return IsStroke(key)
        return all(IsStroke(p) or p in WEAK_CHARACTERS or p == key for p in node[2])

    def Readable(self, key):
        return self.Letter(key) != "u"

    def PartLetter(self, part):
        return part.letter or self.Letter(part.key)

    def PartReadable(self, part):
        return self.PartLetter(part) != "u"

    def Norm(self, key):
        """A shape without a reading that only varies another shape stands for it (丷 for 八)."""
        if self.LeafLetter(key) is None:
            node = self.decomp.get(key)
            if node and node[0] in ("msp", "me") and len(node[2]) == 1:
                return node[2][0]
        return key

    def _BuildRegroupIndex(self, frequency_rank):
        self.regroup = {}
        for ch in sorted(self.common, key=lambda c: (frequency_rank.get(c, 1 << 30), c)):
            node = self.decomp.get(ch)
            if not node or len(node[2]) != 2 or node[0] not in ("a", "d"):
                continue
            key = (node[0], self.Norm(node[2][0]), self.Norm(node[2][1]))
            self.regroup.setdefault(key, ch)

    @staticmethod
    def _Ordered(node):
        config, _, parts = node
        # In these configs the inner shape stands on top and is written first (主 is 丶 王).
        if config in ("wt", "wtl") and len(parts) == 2:
            return [parts[1], parts[0]]
        # 凵 closing a shape from below is written after what it holds (凶, 画, 齿, 函), and so
        # are 辶 and 廴 (这 is 文 辶, 建 聿 廴).
        if config in ("sb", "sbl") and len(parts) == 2 and parts[0] in WRITTEN_LAST:
            return [parts[1], parts[0]]
        return list(parts)

    def Pieces(self, key):
        """The shapes a part splits into, in writing order, or None when it stays whole."""
        key = self.read_as.get(key, key)
        if self.Whole(key):
            return None
        node = self.Node(key)
        if node is None:
            return None
        return self._Ordered(node)

    # --- the rules ------------------------------------------------------------------------
    def _SplitUnknown(self, key, depth=0):
        """A part that is not a common character is split into common simple characters; what
        cannot be split that way stays whole: read if it has a reading, else a false character."""
        if self.IsRadical(key) or IsStroke(key) or self.IsCommon(key):
            return [Part(key)]
        pieces = self.Pieces(key)
        if pieces is None or depth > 6:
            return [Part(key)]
        out = []
        for sub in pieces:
            out.extend(self._SplitUnknown(sub, depth + 1))
        if not any(self.Strong(p.key) for p in out):
            return [Part(key)]
        # A rare character is split only where a common character comes out of it (孛 gives
        # 子); 豕 gives only 一 and shapes, and keeps its own reading.
        if self.Known(key) and not any(self.IsCommon(p.key) and self.Strong(p.key) for p in out):
            return [Part(key)]
        return out

    def _Flatten(self, family, key):
        """A part without a reading that joins in the same direction as the character is opened
        up, so that its pieces can be regrouped with a neighbour."""
        if self.LeafLetter(key) is not None:
            return [key], False
        node = self.Node(key)
        if node is None or self.Whole(key) or node[0] not in ("a", "d"):
            return [key], False
        if ConfigFamily(node[0]) != family:
            return [key], False
        out = []
        for sub in node[2]:
            out.extend(self._Flatten(family, sub)[0])
        return out, True

    def _SplitOnce(self, part):
        """The pieces a part splits into to make a third readable part, or None. Never a named
        radical, the left part of a left-right character or a regrouped part; and only into
        pieces of which one is more than lines (差 keeps 工, which is 一 丨 一)."""
        if part.left or part.regrouped or self.IsRadical(part.key):
            return None
        halves = self.Pieces(part.key)
        if not halves or len(halves) < 2:
            return None
        pieces = []
        for h in halves:
            pieces.extend(self._SplitUnknown(h))
        # A false character may open into a readable line and strokes (页 is 一 and 贝 with a
        # stroke between); a character only into something more than lines, or as it splits
        # when it is coded alone (拉 is 扌 and 立 split into 六 一).
        if not any(self.Strong(p.key) for p in pieces):
            if self.Readable(part.key):
                own = self.AllParts(part.key) if self.Known(part.key) == part.key else None
                if own and any(self.Readable(p.key) for p in own):
                    return [Part(p.key, regrouped=p.regrouped) for p in own]
                return None
            # A dot on lines stays one false character with them (亠 is no 一 and a dot), and
            # lines that wrap or cross stay one shape (彐 is no ㇕ and 二).
            if self._Lines(part.key) and any(p.key in DOTS for p in pieces):
                return None
            if self._JoinedLines(part.key):
                return None
            if not any(self.Readable(p.key) for p in pieces):
                return None
        return pieces

    def _ReadableCount(self, parts):
        return sum(1 for p in parts if self.PartReadable(p))

    def _Best(self, part, depth=0):
        """The most readable parts a part gives, kept whole or split as far as the rules let
        it be split (兄 gives 口 儿, so 兑 gives three)."""
        whole = self._ReadableCount([part])
        pieces = self._SplitOnce(part) if depth < 6 else None
        if not pieces:
            return whole
        return max(whole, sum(self._Best(p, depth + 1) for p in pieces))

    def _Gain(self, part, pieces):
        """Whether splitting a part gives more readable parts than keeping it whole, counted
        over the full split, not one step (兑 is 丷 兄 and 兄 is 口 儿)."""
        return sum(self._Best(p) for p in pieces) > self._ReadableCount([part])

    def Chosen(self, parts):
        """The three parts a code spells: the first three readable parts in order, and where
        there are fewer, the false characters among them in their places."""
        readable = [i for i, p in enumerate(parts) if self.PartReadable(p)]
        if len(readable) < 3:
            others = [i for i in range(len(parts)) if i not in readable]
            readable = sorted(readable + others[:3 - len(readable)])
        return [parts[i] for i in readable[:3]]

    def Parts(self, ch):
        """The parts a character's code spells, or None when it is a single component."""
        parts = self.AllParts(ch)
        return self.Chosen(parts) if parts else None

    def AllParts(self, ch):
        """Every part a character splits into, in order, or None for a single component."""
        if ch not in self._all_parts:
            self._all_parts[ch] = None  # a shape drawn with itself inside stays whole
            self._all_parts[ch] = self._SplitAll(ch)
        return self._all_parts[ch]

    def _SplitAll(self, ch):
        parts = self._SplitAllRaw(ch)
        if not parts:
            return parts
        out = []
        for p in parts:
            if out and (out[-1].key, p.key) == SIX_TOP:
                out[-1] = Part("六", regrouped=True)
                continue
            out.append(p)
        return out

    def _SplitAllRaw(self, ch):
        if ch in self.fixed:
            given = self.fixed[ch]
            return [Part(p) for p in given] if given else None
        node = self.Node(ch)
        if node is None or self.Whole(ch):
            return None
        # The radicals are the units users split other characters into; written alone they
        # are one component each. 春, 卷 and 足 are named after a part of themselves.
        if ch in self.radical_letter and ch not in "春卷足":
            return None
        config, join, raw = node
        family = ConfigFamily(config)
        keys, origin, opened = [], [], []
        for n, k in enumerate(self._Ordered(node)):
            flat, was_opened = self._Flatten(family, k)
            keys.extend(flat)
            origin.extend([n] * len(flat))
            opened.extend([was_opened] * len(flat))
        parts = [Part(k) for k in keys]
        if any(opened):
            # Regroup neighbours into a common character; a part that was opened up but whose
            # pieces found no partner is closed again.
            i = 0
            while i + 1 < len(parts):
                weak_pair = not (self.Strong(parts[i].key) and self.Strong(parts[i + 1].key))
                # A common character stays itself (豆 keeps 口 apart from the 丷 below it).
                common_piece = any(self.IsCommon(parts[j].key) and self.Strong(parts[j].key)
                                   for j in (i, i + 1))
                if (opened[i] or opened[i + 1]) and weak_pair and not common_piece:
                    hit = self.regroup.get((config, self.Norm(parts[i].key), self.Norm(parts[i + 1].key)))
                    if hit and hit != ch:
                        parts[i:i + 2] = [Part(hit, regrouped=True)]
                        opened[i:i + 2] = [False]
                        origin[i:i + 2] = [-1]
                        continue
                i += 1
            closed = []
            for n, k in enumerate(self._Ordered(node)):
                pieces = [p for p, o in zip(parts, origin) if o == n]
                if pieces and len(pieces) == origin.count(n) and any(opened[j] for j, o in enumerate(origin) if o == n):
                    touched = len(pieces) != len(self._Flatten(family, k)[0])
                    if not touched:
                        pieces = [Part(k)]
                closed.append((n, pieces))
            rebuilt = []
            j = 0
            while j < len(parts):
                if origin[j] == -1:
                    rebuilt.append(parts[j])
                    j += 1
                    continue
                n = origin[j]
                while j < len(parts) and origin[j] == n:
                    j += 1
                rebuilt.extend(dict(closed)[n])
            opened_any = len(rebuilt) != len(self._Ordered(node))
            parts = rebuilt
        else:
            opened_any = False
        # The left part, and a shape that wraps round the rest from the left (魅), stay whole;
        # one over the top left splits where its pieces give more (厌 in 靥 is 厂 犬).
        if ((config == "a" and len(raw) == 2 and not opened_any)
                or (config in ("sl", "sbl") and raw[0] not in WRITTEN_LAST)):
            parts[0].left = True
        expanded = []
        for p in parts:
            if p.regrouped:
                expanded.append(p)
                continue
            pieces = self._SplitUnknown(p.key)
            # A rare left part split into common characters must leave a letter to the right
            # part: where its pieces would fill all three, it is read whole instead, and the
            # right part gives the rest (懿 is 壹 次 心, not 士 冖 豆).
            known = self.Known(p.key)
            if p.left and known and len(pieces) > 1 and self._ReadableCount(pieces) >= 3:
                p.letter = self.readings[known][0][0]
                expanded.append(p)
                continue
            if len(pieces) > 1:
                expanded.extend(pieces)
                continue
            expanded.append(p)
        parts = expanded
        # A split must add a readable part: 主 in 住 stays 主 rather than a dot and 王.
        while self._ReadableCount(parts) < 3:
            for i in range(len(parts) - 1, -1, -1):
                pieces = self._SplitOnce(parts[i])
                if pieces and self._Gain(parts[i], pieces):
                    parts[i:i + 1] = pieces
                    break
            else:
                break
        # Fewer than three parts: the last part that splits into a readable piece and small
        # strokes without a reading is split all the same, to fill the code with a false
        # character ("可拆三部分的拆三": 欧 is 区 ⺈ 人, oqur, and 宝 is 宀 王 丶, bbwu, as the
        # help shows them). A bigger shape without a reading stays inside its part (鬼 in 魏),
        # and so does the 六 the help reads in 立 and 帝 (产 is 六 厂).
        while len(parts) < 3:
            for i in range(len(parts) - 1, -1, -1):
                if parts[i].key == "六":
                    continue
                pieces = self._SplitOnce(parts[i])
                if (pieces and len(pieces) > 1 and self._ReadableCount(pieces) >= 1
                        and all(self.PartReadable(q) or self.Strokes(q.key) <= 2 for q in pieces)):
                    parts[i:i + 1] = pieces
                    break
            else:
                break
        # Without a part that is more than lines a character is one component (方 is no 亠 and
        # a stroke), unless it is shapes standing side by side, none of them a line (既).
        if not any(self.Substantial(p.key) for p in parts):
            if config != "a" or any(IsStroke(p.key) or self.Known(p.key) for p in parts):
                return None
        return parts

    def Structure(self, ch):
        node = self.Node(ch)
        if node is None:
            return STRUCTURE_ONE
        return ConfigFamily(node[0])

    def Strokes(self, key, depth=0):
        """The number of strokes of a shape, counted from the decomposition data. A shape
        without a reading that a split given by hand writes □ counts as more than a stroke
        or two."""
        if key == UNREAD_SHAPE:
            return 3
        node = self.Node(key)
        if IsStroke(key) or node is None or depth > 10 or not node[2]:
            return 1
        if node[2] == (key,) or node[0] in ("me", "c"):
            return 1
        return sum(self.Strokes(p, depth + 1) for p in node[2] if p != key)

    def LastStroke(self, key, depth=0):
        node = self.Node(key)
        if node is None or depth > 8 or not node[2]:
            return key
        return self.LastStroke(node[2][-1], depth + 1)

    def SingleStructure(self, ch):
        """The structure letter of a single-component character: a (the usage text calls every
        character that gives no readable part type A), o where its strokes enclose without
        crossing, as a hook wrapping round the body does (巴, 艮; but 电 and 九 are a). Pieces
        of strokes set above or beside one another (the data draws 王 as 一 over 土) make no
        top-bottom character of it."""
        if self._Crossed(ch):
            return STRUCTURE_ONE
        if self.LastStroke(ch) in WRAPPING_HOOKS or self.Structure(ch) == STRUCTURE_ENCLOSING:
            return STRUCTURE_ENCLOSING
        return STRUCTURE_ONE

    def _Crossed(self, key, depth=0):
        """Whether strokes of a shape cross one another (十 in 电, 九). The data locks the
        lines of a T as well (丄, 丅 and ⺊ in 片, 斤), which only touch."""
        node = self.Node(key)
        if node is None or depth > 8 or key in T_JUNCTIONS:
            return False
        if node[0] in ("lock", "built"):
            return True
        return any(self._Crossed(p, depth + 1) for p in node[2] if p != key)

    def Code(self, ch, initial, initials, parts=None, structure=None):
        """The four letters of a character's entry under one of its initials. `parts` and
        `structure` replace what the rules give (an empty list of parts: one component)."""
        if parts is None:
            parts = self.Parts(ch)
        if parts:
            letters = "".join(self.PartLetter(p) for p in parts[:3])
            if len(letters) < 3:
                letters += structure or self.Structure(ch)
            return initial + letters[:3]
        structure = structure or self.SingleStructure(ch)
        others = [i for i in initials if i != initial]
        return initial + "a" + structure + (others[0] if others else structure)
