#!/usr/bin/env python3
"""Checks the colour a screenshot shows inside one region of a stage.

usage: region_colour.py SHOT.png STAGE.json REGION R,G,B

The point looked at lies halfway between the region's node and the outline point farthest from it,
clear of the ball, its badge and its markers. The camera is the stage's own (after the opening zoom).
"""
import json
import sys

from picture import read_picture

TOLERANCE = 14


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
    width, height, pixel = read_picture(shot)
    ppu = height / (2 * stage["screenSize"])
    px = int(width / 2 + (wx - cx) * ppu)
    py = int(height / 2 - (wy - cy) * ppu)
    got = list(pixel(px, py))
    ok = all(abs(g - w) <= TOLERANCE for g, w in zip(got, want))
    print(f"{shot}: {region_name} at pixel ({px}, {py}) is {got}, expected {want}: {'ok' if ok else 'WRONG'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
