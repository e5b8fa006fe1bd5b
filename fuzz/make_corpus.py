#!/usr/bin/env python3
"""Writes the seed corpus of the save fuzz target (see SaveFuzzInput.h for what byte 0 means).
Mode 0 seeds are the openssl-made containers of tests/data/save; run from anywhere."""
import hashlib
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
VECTORS = HERE.parent / "tests" / "data" / "save"
OUT = HERE / "corpus" / "save"
TAG = 0xFC7A1C5A7E5A4E01


def record(length, payload, tag=TAG, digest=None):
    digest = hashlib.sha256(payload).digest() if digest is None else digest
    return struct.pack("<qQ", length, tag) + payload + digest


seeds = {
    "raw-int": b"\0" + (VECTORS / "container_int.bin").read_bytes(),
    "raw-empty": b"\0" + (VECTORS / "container_empty.bin").read_bytes(),
    "raw-negative-length": b"\0" + (VECTORS / "crafted_negative_length.bin").read_bytes(),
    "raw-cut-in-salt": b"\0" + (VECTORS / "container_int.bin").read_bytes()[:20],
    "raw-ragged": b"\0" + (VECTORS / "container_int.bin").read_bytes()[:95],
    "raw-block-appended": b"\0" + (VECTORS / "container_int.bin").read_bytes() + bytes(16),
    "raw-byte-appended": b"\0" + (VECTORS / "container_int.bin").read_bytes() + b"x",
    "record-int": b"\1" + record(4, struct.pack("<i", 42)),
    "record-after-digest": b"\1" + record(4, struct.pack("<i", 42)) + b"trailing",
    "record-wrong-tag": b"\1" + record(4, struct.pack("<i", 42), tag=TAG ^ 1),
    "record-short-digest": b"\1" + record(4, struct.pack("<i", 42))[:-5],
    "record-bad-digest": b"\1" + record(4, struct.pack("<i", 42), digest=bytes(32)),
    "record-header-only": b"\1" + struct.pack("<qQ", 0, TAG),
    "record-truncated-header": b"\1" + struct.pack("<q", 4),
    "length-int": b"\2" + struct.pack("<q", 4) + struct.pack("<i", -5),
    "length-eight-bytes": b"\2" + struct.pack("<q", 8) + bytes(range(8)),
    "length-huge": b"\2" + struct.pack("<q", 1 << 62) + struct.pack("<i", 7),
    "length-2pow31": b"\2" + struct.pack("<q", 1 << 31) + struct.pack("<i", 7),
    "length-negative": b"\2" + struct.pack("<q", -1) + struct.pack("<i", 7),
    "length-short": b"\2" + struct.pack("<q", 2) + struct.pack("<i", 7),
    "length-empty": b"\2" + struct.pack("<q", 0),
}
OUT.mkdir(parents=True, exist_ok=True)
for name, data in seeds.items():
    (OUT / name).write_bytes(data)
