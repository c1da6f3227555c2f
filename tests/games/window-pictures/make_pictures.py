#!/usr/bin/env python3
"""Writes the picture files of this fixture game, the first-steps game whose
automatic entries also show the room picture (action 89): S000.PAK (the
title), R001.PAK (a full picture area, every pixel value in every position)
and R002.PAK (a doubled rectangle in the other palette, bright colours)."""
import struct

PATTERN = [0x1B, 0xE4, 0x00, 0xFF, 0x55, 0xAA, 0x36, 0xC9]


def body(background, palette, doubling, start, end, width, data):
    header = struct.pack('<HBBBBHHHHH', 0, background, 0, palette, 0, doubling, start, end, width, 0)
    b = bytearray(header + bytes(data))
    # The coded data ends before index L - 8; L = length + 7 takes all of it.
    struct.pack_into('<H', b, 0, len(b) + 7)
    return bytes(b)


def write(name, b):
    with open(name, 'wb') as f:
        f.write(struct.pack('<BHHH', 0xFD, 0xB800, 0, len(b)) + b)


def repeat_runs(lines, runs, run_bytes, shift):
    data = []
    for half in range(2):
        for line in range(lines):
            for run in range(runs):
                data += [0x80 + run_bytes - 1, PATTERN[(run + line // 2 + half * 3 + shift) % len(PATTERN)]]
    return data


def literal_lines(lines, count):
    data = []
    for half in range(2):
        for line in range(lines):
            data.append(count - 1)
            data += [PATTERN[(i + line + half) % len(PATTERN)] for i in range(count)]
    return data


write('S000.PAK', body(0, 1, 0, 20 * 80 + 30, 40 * 80, 20, repeat_runs(20, 5, 4, 0)))
write('R001.PAK', body(1, 0, 0, 0, 6400, 80, repeat_runs(80, 10, 8, 0)))
write('R002.PAK', body(0x12, 1, 1, 8 * 80 + 20, 48 * 80, 40, literal_lines(40, 20)))
