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

# Hooks that wrap round the body of a character; a single-component character ending in one is
# written as enclosing (巴, 匕, 艮).
WRAPPING_HOOKS = set("乚㇟㇈㇠⺄")

# Characters ranked below this by frequency are not the common simple characters a part is
# split into.
COMMON_RANK = 4000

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
    (lock, bare w, merged m* shapes, reflections and rotations, the /m mold and /o overlap joins)
    keep a shape whole."""
    if join in ("m", "o"):
        return False
    if config in ("lock", "w", "c", "me", "built", "cbl", "ctl", "ctlbr"):
        return False
    if config.startswith("m") or config.startswith("ref") or config.startswith("rref"):
        return False
    if config.startswith("rrot") or config.startswith("rot"):
        return False
    return True


class Part:
    __slots__ = ("key", "left", "regrouped")

    def __init__(self, key, left=False, regrouped=False):
        self.key = key
        self.left = left
        self.regrouped = regrouped

    def __repr__(self):
        return self.key


class Splitter:
    """Turns a character into parts and letters by the splitting rules the users are taught."""

    def __init__(self, decomp, readings, common, frequency_rank, variants=None):
        self.decomp = decomp
        self.readings = readings
        self.common = common  # characters a user knows by reading: GB2312 with a reading
        self.variants = variants or {}
        self.radical_letter = {}
        for radical, code in RADICAL_CODES:
            self.radical_letter[radical] = code[0]
        for variant, base in RADICAL_VARIANTS.items():
            if base is not None:
                self.radical_letter[variant] = dict(RADICAL_CODES)[base][0]
        self.rank = frequency_rank
        self._BuildRegroupIndex(frequency_rank)

    # --- what a part is -------------------------------------------------------------------
    def Node(self, key):
        node = self.decomp.get(key)
        if node is None:
            return None
        config, join, parts = node
        # The data draws the hands 廾 at the foot of 弄, 异, 弃, 戒 with the grass shape 艹.
        if config != "a" and "艹" in parts[1:]:
            parts = parts[:1] + tuple("廾" if p == "艹" else p for p in parts[1:])
        return config, join, Repeated(config, parts)

    def IsRadical(self, key):
        return key in self.radical_letter

    def Known(self, key):
        """The common character a part is, directly or as a variant shape of it (戶 is 户)."""
        if key in self.common and key not in STROKES:
            return key
        for other in self.variants.get(key, ()):
            if other in self.common and other not in STROKES:
                return other
        return None

    def LeafLetter(self, key):
        """The letter of a part that is kept whole, or None when it has neither a name nor a
        reading (so it must be split further or counts as u)."""
        if key in self.radical_letter:
            return self.radical_letter[key]
        if key in STROKES or (len(key) == 1 and 0x31C0 <= ord(key) < 0x31F0):
            return "u"
        known = self.Known(key)
        if known:
            return self.readings[known][0][0]
        return None

    def Letter(self, key):
        letter = self.LeafLetter(key)
        return letter if letter is not None else "u"

    def Strong(self, key):
        """A part that makes a split worth having: a radical or a character of two strokes or
        more that is not only lines (一 二 十 are read, but a character made of them alone is
        one component)."""
        letter = self.LeafLetter(key)
        return letter not in (None, "u") and self.Known(key) not in WEAK_CHARACTERS

    def IsCharacter(self, key):
        """A common simple character, one that people use (勹 is a shape they know by its
        radical name rather than as a character)."""
        known = self.Known(key)
        return (known is not None and known not in WEAK_CHARACTERS
                and self.rank.get(known, 1 << 30) < COMMON_RANK)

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
        return list(parts)

    # --- the rules ------------------------------------------------------------------------
    def _SplitUnknown(self, key, depth=0):
        """A part that is not a common character is split into common simple characters; what
        cannot be split that way stays one false character."""
        if self.LeafLetter(key) is not None:
            return [Part(key)]
        node = self.Node(key)
        if node is None or depth > 6 or not Splittable(node[0], node[1]):
            return [Part(key)]
        pieces = []
        for sub in self._Ordered(node):
            pieces.extend(self._SplitUnknown(sub, depth + 1))
        if not any(self.Strong(p.key) for p in pieces):
            return [Part(key)]
        return pieces

    def _Flatten(self, family, key):
        """A part without a reading that joins in the same direction as the character is opened
        up, so that its pieces can be regrouped with a neighbour."""
        if self.LeafLetter(key) is not None:
            return [key], False
        node = self.Node(key)
        if node is None or not Splittable(node[0], node[1]) or node[0] not in ("a", "d"):
            return [key], False
        if ConfigFamily(node[0]) != family:
            return [key], False
        out = []
        for sub in node[2]:
            out.extend(self._Flatten(family, sub)[0])
        return out, True

    def _SplitOnce(self, part, room):
        """The two pieces a part splits into to make a third part, or None. Never a named
        radical, the left part of a left-right character, a regrouped part, or a part whose
        pieces only touch (差 keeps 工); and only into pieces of which one is a character."""
        if part.left or part.regrouped or self.IsRadical(part.key):
            return None
        node = self.Node(part.key)
        if node is None or not Splittable(node[0], node[1]) or node[1] == "t":
            return None
        halves = self._Ordered(node)
        if len(halves) != 2 or not any(self.IsCharacter(p) for p in halves):
            return None
        # A piece without a reading is opened up into characters only while the parts stay
        # three; else it is one false character.
        pieces = [Part(h) for h in halves]
        for i in (1, 0):
            opened = self._SplitUnknown(halves[i])
            if len(opened) > 1 and len(pieces) - 1 + len(opened) <= room:
                pieces[i:i + 1] = opened
        return pieces

    def Parts(self, ch):
        """The parts of a character, or None when it is a single component."""
        node = self.Node(ch)
        if node is None or not Splittable(node[0], node[1]):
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
                if (opened[i] or opened[i + 1]) and weak_pair:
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
        if config == "a" and len(raw) == 2 and not opened_any:
            parts[0].left = True
        expanded = []
        for p in parts:
            if self.LeafLetter(p.key) is None:
                pieces = self._SplitUnknown(p.key)
                if len(pieces) > 1:
                    expanded.extend(pieces)
                    continue
            expanded.append(p)
        parts = expanded
        while len(parts) < 3:
            for i in range(len(parts) - 1, -1, -1):
                pieces = self._SplitOnce(parts[i], 3 - (len(parts) - 1))
                if pieces:
                    parts[i:i + 1] = pieces
                    break
            else:
                break
        if not any(self.Strong(p.key) for p in parts[:3]):
            return None
        return parts

    def Structure(self, ch):
        node = self.Node(ch)
        if node is None:
            return STRUCTURE_ONE
        return ConfigFamily(node[0])

    def LastStroke(self, key, depth=0):
        node = self.Node(key)
        if node is None or depth > 8 or not node[2]:
            return key
        return self.LastStroke(node[2][-1], depth + 1)

    def SingleStructure(self, ch):
        """The structure letter of a single-component character: how its strokes are laid out,
        enclosing when it ends in a wrapping hook."""
        node = self.Node(ch)
        if self.LastStroke(ch) in WRAPPING_HOOKS:
            return STRUCTURE_ENCLOSING
        return self.Structure(ch)

    def Code(self, ch, initial, initials, parts=None, structure=None):
        """The four letters of a character's entry under one of its initials. `parts` and
        `structure` replace what the rules give (an empty list of parts: one component)."""
        if parts is None:
            parts = self.Parts(ch)
        if parts:
            letters = "".join(self.Letter(p.key) for p in parts[:3])
            if len(letters) < 3:
                letters += structure or self.Structure(ch)
            return initial + letters[:3]
        structure = structure or self.SingleStructure(ch)
        others = [i for i in initials if i != initial]
        return initial + "a" + structure + (others[0] if others else structure)
