#!/usr/bin/env python3
"""Compares a blind review's hand-coded samples with the committed code tables.

A sample line gives an item (a character or a word), its group (L1, L2 or W), the reviewer's
code, the other codes the rules leave open, the split the reviewer used and a note. An item
agrees when the tables list it under the reviewer's code or one of those others. A word the
tables do not hold at all is counted apart, since no code of its first character could agree.

    python3 tools/tables/blind_check.py [sample.tsv ...]    # default: blind/sample_b.tsv
"""
import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "..", "src", "input_method", "tables")
GROUPS = (("L1", "level 1"), ("L2", "level 2"), ("W", "words"))


def table_codes():
    """Every text of the tables with the set of codes it is listed under."""
    codes = collections.defaultdict(set)
    for letter in "abcdefghijklmnopqrstuvwxyz":
        with open(os.path.join(TABLES, letter + ".txt"), encoding="utf-8") as f:
            for m in re.finditer(r"#([a-z]+)([^#\s]+)", f.read()):
                codes[m.group(2)].add(m.group(1))
    return codes


def read_sample(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or line.startswith("item\t"):
                continue
            fields = line.rstrip("\n").split("\t")
            yield fields + [""] * (6 - len(fields))


def check(path, codes):
    total, agree, absent = collections.Counter(), collections.Counter(), collections.Counter()
    differ = []
    for item, group, code, others, split, _note in read_sample(path):
        total[group] += 1
        accepted = {code} | {c for c in others.split(",") if c}
        listed = codes.get(item, set())
        if accepted & listed:
            agree[group] += 1
        elif not listed:
            absent[group] += 1
            differ.append((group, item, code, others, "(not in the tables)", split))
        else:
            table = " ".join(sorted(c for c in listed if not c.startswith(("i", "u"))) or listed)
            differ.append((group, item, code, others, table, split))
    print(os.path.basename(path))
    for group, name in GROUPS:
        if total[group]:
            held = total[group] - absent[group]
            line = f"  {name}: {agree[group]} of {total[group]} agree ({100 * agree[group] / total[group]:.0f} %)"
            if absent[group]:
                line += f"; {agree[group]} of the {held} the tables hold ({100 * agree[group] / held:.0f} %)"
            print(line)
    print("  disagreements (group, item, reviewer's code, others open, tables' codes, split):")
    for row in differ:
        print("   ", "\t".join(row))


def main():
    paths = sys.argv[1:] or [os.path.join(HERE, "blind", "sample_b.tsv")]
    codes = table_codes()
    for path in paths:
        check(path, codes)


if __name__ == "__main__":
    main()
