#!/usr/bin/python3
"""Fails when a catalogue or a list of country names shows a character that no shipped font draws
(the cut-down fonts are older than the texts: run tools/catalogues.sh fonts).
   check_fonts.py ASSETS_DIR"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import po  # noqa: E402

from fontTools.ttLib import TTFont  # noqa: E402


def main():
    assets = sys.argv[1]
    drawn = set()
    for path in sorted(glob.glob(os.path.join(assets, 'Fonts', '*.[ot]tf'))):
        drawn |= set(TTFont(path).getBestCmap())
    shown = {}
    for path in sorted(glob.glob(os.path.join(assets, 'locale', '*.po'))):
        for entry in po.read(path):
            if entry.id:
                for form in entry.forms.values():
                    for c in form:
                        shown.setdefault(c, os.path.basename(path))
    for path in sorted(glob.glob(os.path.join(assets, 'locale', 'territories', '*.json'))):
        with open(path, encoding='utf-8') as f:
            for name in json.load(f).values():
                for c in name:
                    shown.setdefault(c, os.path.basename(path))
    with open(os.path.join(assets, 'locale', 'languages.json'), encoding='utf-8') as f:
        for language in json.load(f)['languages']:
            for c in language['name']:
                shown.setdefault(c, 'languages.json')
    # Line breaks and the zero-width joiners are not drawn.
    missing = sorted(c for c in shown if ord(c) not in drawn and c not in '\n\u200c\u200d')
    for c in missing[:20]:
        print(f'fonts: U+{ord(c):04X} {c!r} ({shown[c]}) is drawn by no shipped font', file=sys.stderr)
    if len(missing) > 20:
        print(f'fonts: ... and {len(missing) - 20} more', file=sys.stderr)
    if missing:
        print('fonts: run tools/catalogues.sh fonts', file=sys.stderr)
        sys.exit(1)
    print(f'fonts: every one of {len(shown)} characters shown has a font')


if __name__ == '__main__':
    main()
