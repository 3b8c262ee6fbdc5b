#!/usr/bin/env python3
"""Reruns the generator and compares its output with the committed files byte for byte.

Exits 77 (reported as skipped) when the sources are not installed: run tools/tables/setup.sh.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate  # noqa: E402
import sources  # noqa: E402

SKIPPED = 77


def main():
    try:
        outputs = generate.Outputs()
    except sources.SourceMissing as missing:
        print("skipped: the generator's sources are not installed (tools/tables/setup.sh): "
              + str(missing))
        return SKIPPED
    differ = []
    for rel, text in sorted(outputs.items()):
        with open(os.path.join(generate.REPO, rel), "rb") as f:
            if f.read() != text.encode("utf-8"):
                differ.append(rel)
    if differ:
        print("a rerun of the generator differs from the committed files: " + ", ".join(differ))
        return 1
    print("a rerun of the generator gives the committed %d files byte for byte" % len(outputs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
