#!/usr/bin/env python3
"""Draws the samples of a blind review: GB2312 characters of each level and frequent words.

The reviewer codes the drawn items by hand from the coding scheme, without the tables, and
writes sample_a.tsv and sample_b.tsv; blind_check.py then compares them with the tables.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"


def gb_row(row):
    out = []
    for col in range(1, 95):
        try:
            out.append(bytes([0xA0 + row, 0xA0 + col]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
    return out


LEVEL1 = [c for r in range(16, 56) for c in gb_row(r)]
LEVEL2 = [c for r in range(56, 88) for c in gb_row(r)]
assert len(LEVEL1) == 3755, len(LEVEL1)
GBSET = set(LEVEL1) | set(LEVEL2)


def top_words(limit=20000):
    rows = []
    with open(DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            w, freq = parts[0], int(parts[1])
            pos = parts[2] if len(parts) > 2 else ""
            if 2 <= len(w) <= 4 and all(c in GBSET for c in w) and not pos.startswith("nr"):
                rows.append((freq, w))
    rows.sort(key=lambda t: (-t[0], t[1]))
    return [w for _, w in rows[:limit]]


def draw(seed, n1, n2, nw, exclude):
    rng = random.Random(seed)
    l1 = rng.sample([c for c in LEVEL1 if c not in exclude], n1)
    l2 = rng.sample([c for c in LEVEL2 if c not in exclude], n2)
    words = [w for w in top_words() if w not in exclude]
    by_len = {k: [w for w in words if len(w) == k] for k in (2, 3, 4)}
    # mostly two- and three-character words, a few of four
    n4 = max(1, nw // 8)
    n3 = (nw - n4) * 2 // 5
    n2w = nw - n4 - n3
    ws = rng.sample(by_len[2], n2w) + rng.sample(by_len[3], n3) + rng.sample(by_len[4], n4)
    return l1, l2, ws


def main():
    # Each sample leaves out every item of the samples before it.
    used = set()
    for name, seed, sizes in (("a", 1001, (100, 30, 30)), ("b", 2002, (150, 50, 50)),
                              ("c", 3003, (150, 50, 50)),
                              ("d", 4004, (150, 50, 50)), ("f", 5005, (150, 50, 50)),
                              ("g", 6006, (150, 50, 50)), ("h", 7007, (150, 50, 50))):
        sample = draw(seed, *sizes, used)
        used |= set(sample[0]) | set(sample[1]) | set(sample[2])
        with open(os.path.join(HERE, f"sample_{name}_items.txt"), "w", encoding="utf-8") as f:
            f.write(f"# seed {seed}\n")
            for group, items in zip(("L1", "L2", "W"), sample):
                for item in items:
                    f.write(f"{item}\t{group}\n")
        print(name, {g: len(v) for g, v in zip(("L1", "L2", "W"), sample)})


if __name__ == "__main__":
    main()
