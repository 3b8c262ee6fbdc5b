#!/usr/bin/env python3
# Writes sample.kvt, a record file built byte by byte from the dBase III layout without the
# program's own writer, so the tests can hold the writer and the reader to it.
# Run from this folder: python3 make_fixtures.py
import struct

FIELDS = [("汉字", 30), ("编码", 15)]
RECORDS = [  # (deleted, phrase, code)
    (False, "中国  ", "zg"),
    (False, "", ""),
    (True, "删除", "sc"),
    (False, "一二三四五六七八九十一二三四五", "abcdefghijklmno"),
]

header_length = 32 + 32 * len(FIELDS) + 1
record_length = 1 + sum(width for _, width in FIELDS)
out = bytearray()
out += struct.pack("<BBBBIHH", 0x03, 126, 1, 2, len(RECORDS), header_length, record_length)
out += bytes(17) + b"\x4d" + bytes(2)
for name, width in FIELDS:
    out += name.encode("gbk").ljust(11, b"\0") + b"C" + bytes(4) + bytes([width, 0]) + bytes(14)
out += b"\x0d"
for deleted, *values in RECORDS:
    out += b"*" if deleted else b" "
    for value, (_, width) in zip(values, FIELDS):
        out += value.encode("gbk").ljust(width, b"\0")
out += b"\x1a"
with open("sample.kvt", "wb") as f:
    f.write(out)
