#!/usr/bin/env python3
"""Checks that a picture of the whole screen shows the game in every band: no black bars.

usage: no_bars.py SHOT [OUT.png]

SHOT is an X window dump (xwd -root) or a PNG (a browser's screenshot). The picture is cut into
BANDS rows and BANDS columns; in each, at least a share MIN_SHARE of the pixels must be something
other than near black, so a letterboxed or pillarboxed game (or a window drawn at the wrong size) fails
naming the empty bands. OUT.png, when given, gets the picture as a PNG to look at.
"""
import sys

from picture import read_picture, write_png

BANDS = 12
MIN_SHARE = 0.5
DARK = 24  # a pixel whose every channel is at most this counts as black
SAMPLE = 3


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    width, height, pixel = read_picture(sys.argv[1])
    if len(sys.argv) == 3:
        write_png(sys.argv[2], width, height, pixel)
    # A grid of samples, every SAMPLE pixels each way: plenty to find a bar, and cheap.
    lit_rows, lit_cols = [0] * BANDS, [0] * BANDS
    all_rows, all_cols = [0] * BANDS, [0] * BANDS
    for y in range(0, height, SAMPLE):
        band_y = y * BANDS // height
        for x in range(0, width, SAMPLE):
            band_x = x * BANDS // width
            all_rows[band_y] += 1
            all_cols[band_x] += 1
            if max(pixel(x, y)) > DARK:
                lit_rows[band_y] += 1
                lit_cols[band_x] += 1
    empty = []
    for kind, lit, seen in (("row", lit_rows, all_rows), ("column", lit_cols, all_cols)):
        for i in range(BANDS):
            if seen[i] == 0 or lit[i] < MIN_SHARE * seen[i]:
                empty.append(f"{kind} band {i + 1} of {BANDS} ({lit[i] / max(seen[i], 1):.0%} lit)")
    if empty:
        raise SystemExit(f"{sys.argv[1]} ({width}x{height}): black bars: " + ", ".join(empty))
    print(f"{sys.argv[1]} ({width}x{height}): game content in every band")


if __name__ == "__main__":
    main()
