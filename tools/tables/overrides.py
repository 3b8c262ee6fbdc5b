"""Reads the overrides file: the few entries and splits that must stand as a person wants them."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PATH = os.path.join(HERE, "overrides.txt")


class Overrides:
    """Lines of the file, one instruction each ("#" starts a comment):

    split C P1 P2 [P3] [/S]  C splits into these parts (letters from their names or
                       readings); /S gives the structure letter where the parts are fewer than three
    split C -          C is a single component
    code C CODE        C's entry under the first letter of CODE is coded CODE
    word+ WORD [CODE]  WORD is in its table (with CODE when given)
    word- WORD ...     these words are in no table
    start T ENTRY ...  table T begins with these entries (code followed by characters)
    """

    def __init__(self, path=DEFAULT_PATH):
        self.splits = {}
        self.structures = {}
        self.codes = {}
        self.words_in = {}
        self.words_out = set()
        self.starts = {}
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].split()
                if not line:
                    continue
                keyword, args = line[0], line[1:]
                if keyword == "split" and len(args) >= 2:
                    parts = args[1:]
                    if parts[-1].startswith("/"):
                        self.structures[args[0]] = parts.pop()[1:]
                    self.splits[args[0]] = None if parts == ["-"] else parts
                elif keyword == "code" and len(args) == 2:
                    self.codes[(args[0], args[1][0])] = args[1]
                elif keyword == "word+" and len(args) in (1, 2):
                    self.words_in[args[0]] = args[1] if len(args) == 2 else None
                elif keyword == "word-" and args:
                    self.words_out.update(args)
                elif keyword == "start" and len(args) >= 2:
                    self.starts[args[0]] = args[1:]
                else:
                    raise ValueError(f"{path}:{number}: cannot read {raw.strip()!r}")
