#!/usr/bin/env python3
"""Checks the colour a screenshot shows inside one region of a stage.

usage: region_colour.py SHOT.png STAGE.json REGION R,G,B

The point looked at lies halfway between the region's node and the outline point farthest from it,
clear of the ball, its badge and its markers. The camera is the stage's own (after the opening zoom).
"""
import json
import struct
import sys
import zlib

TOLERANCE = 14


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    shot, stage_file, region_name, rgb = sys.argv[1:5]
    want = [int(v) for v in rgb.split(",")]
    stage = json.load(open(stage_file))
    region = next(r for r in stage["regions"] if r["name"] == region_name)
    nx, ny = region["node"]
    far = max((p for ring in region["outline"] for p in ring), key=lambda p: (p[0] - nx) ** 2 + (p[1] - ny) ** 2)
    scale = stage["mapScale"]
    wx, wy = (nx + far[0]) / 2 * scale[0], (ny + far[1]) / 2 * scale[1]
    if stage["cameraAngle"][0] != 0:
        raise SystemExit("the check assumes an untilted camera")
    cx, cy = stage["cameraPos"][0], stage["cameraPos"][1]
    width, height, channels, rows = read_png(shot)
    ppu = height / (2 * stage["screenSize"])
    px = int(width / 2 + (wx - cx) * ppu)
    py = int(height / 2 - (wy - cy) * ppu)
    got = list(rows[py][px * channels:px * channels + 3])
    ok = all(abs(g - w) <= TOLERANCE for g, w in zip(got, want))
    print(f"{shot}: {region_name} at pixel ({px}, {py}) is {got}, expected {want}: {'ok' if ok else 'WRONG'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
