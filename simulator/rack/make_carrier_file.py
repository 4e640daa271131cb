#!/usr/bin/env python3
"""Writes the configuration file that a carrier is sent when it starts.

Usage: make_carrier_file.py FILE

The image means nothing, but ends with its own hash, by which the simulated carrier knows that it arrived whole.
"""
import pathlib
import struct
import sys

MARKER = 0xDFC0 << 16
IMAGE_OFFSET = 64


def fnv1a(data):
    value = 2166136261
    for byte in data:
        value = (value ^ byte) * 16777619 & 0xFFFFFFFF
    return value


image = bytes(i * 7 % 256 for i in range(4092))
image += struct.pack("<I", fnv1a(image))
header = struct.pack(">9I", MARKER | 6, IMAGE_OFFSET, len(image), 0, MARKER | 1, 0, 0, 0, 256)

path = pathlib.Path(sys.argv[1])
path.parent.mkdir(parents=True, exist_ok=True)
path.write_bytes(header.ljust(IMAGE_OFFSET, b"\xff") + image)
