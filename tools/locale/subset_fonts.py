#!/usr/bin/python3
"""Cuts the game's fonts down to the characters it shows in them, from the pinned Debian font packages.
The faces of the scripts other than Latin and Cyrillic keep the texts of the catalogues in that script,
the country names (assets/locale/territories) and a fixed base (the script's own letters where it has
few; kana; punctuation). The Latin face keeps the common Latin and Cyrillic letters and signs (what a
player may type), the Arabic letters it has, every character of any catalogue, country name or language
name outside the scripts that have faces of their own, and its hinting, so its texts look as before.
Run by tools/catalogues.sh fonts after the catalogues change; the content test fails when a catalogue
shows a character its fonts lack.
   subset_fonts.py ASSETS_DIR"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import po  # noqa: E402

from fontTools import subset  # noqa: E402
from fontTools.ttLib import TTCollection, TTFont  # noqa: E402

NOTO = '/usr/share/fonts/truetype/noto'
CJK = '/usr/share/fonts/opentype/noto'
ASCII = ''.join(chr(c) for c in range(0x20, 0x7F))
PUNCTUATION = '\u00a0\u00b7\u2013\u2014\u2018\u2019\u201c\u201d\u2026\u00ab\u00bb'
CJK_BASE = ''.join(chr(c) for c in range(0x3000, 0x3040)) + ''.join(chr(c) for c in range(0xFF01, 0xFF5F))


def block(first, last):
    return ''.join(chr(c) for c in range(first, last + 1))


DEJAVU = '/usr/share/fonts/truetype/dejavu'
# What the Latin face keeps whatever the catalogues say (a player may type it into the shop's search):
# Basic Latin, Latin-1, Latin Extended-A, Cyrillic, punctuation and currency signs, and the Arabic
# letters it has, whole: it draws Arabic in the other languages' texts (the language picker's name, a
# word typed), and a word whose letters came from two faces would not join.
LATIN_BLOCKS = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x4FF), (0x600, 0x6FF), (0x2000, 0x206F), (0x20A0, 0x20BF)]
# The scripts that come with faces of their own: their letters in the catalogues are drawn by those.
OWN_FACES = [(0x0600, 0x06FF), (0x0750, 0x077F), (0x08A0, 0x08FF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF),
             (0x0900, 0x097F), (0xA8E0, 0xA8FF), (0x1100, 0x11FF), (0x2E80, 0x9FFF), (0xAC00, 0xD7FF),
             (0xF900, 0xFAFF), (0xFF00, 0xFFEF)]

# face file stem -> (languages whose texts it draws, base characters, source for regular, source for bold)
FACES = {
    'NotoSansArabic': (['ar'], block(0x0600, 0x06FF) + '\u060c\u061b\u061f',
                       (f'{NOTO}/NotoSansArabic-Regular.ttf', None), (f'{NOTO}/NotoSansArabic-Bold.ttf', None)),
    'NotoSansDevanagari': (['hi'], block(0x0900, 0x097F) + '\u20b9',
                           (f'{NOTO}/NotoSansDevanagari-Regular.ttf', None),
                           (f'{NOTO}/NotoSansDevanagari-Bold.ttf', None)),
    'NotoSansCJKjp': (['ja'], block(0x3040, 0x30FF) + CJK_BASE,
                      (f'{CJK}/NotoSansCJK-Regular.ttc', 0), (f'{CJK}/NotoSansCJK-Bold.ttc', 0)),
    'NotoSansCJKkr': (['ko'], CJK_BASE, (f'{CJK}/NotoSansCJK-Regular.ttc', 1), (f'{CJK}/NotoSansCJK-Bold.ttc', 1)),
    'NotoSansCJKsc': (['zh-Hans'], CJK_BASE,
                      (f'{CJK}/NotoSansCJK-Regular.ttc', 2), (f'{CJK}/NotoSansCJK-Bold.ttc', 2)),
}


def texts_of(assets, language):
    chars = set()
    path = os.path.join(assets, 'locale', f'{language}.po')
    if os.path.exists(path):
        for entry in po.read(path):
            if entry.id:
                for form in entry.forms.values():
                    chars.update(form)
    names = os.path.join(assets, 'locale', 'territories', f'{language}.json')
    if os.path.exists(names):
        with open(names, encoding='utf-8') as f:
            for name in json.load(f).values():
                chars.update(name)
    return chars


def load(source):
    path, number = source
    font = TTFont(path) if number is None else TTCollection(path).fonts[number]
    font.recalcTimestamp = False  # the same input makes the same bytes
    return font


def language_names(assets):
    """The languages' own names, which the language picker shows whatever the player reads."""
    with open(os.path.join(assets, 'locale', 'languages.json'), encoding='utf-8') as f:
        return set(''.join(language['name'] for language in json.load(f)['languages']))


PINNED = {'fonts-dejavu-core': '2.37-6', 'fonts-noto-core': '20201225-1', 'fonts-noto-cjk': '1:20220127+repack1-1'}


def check_pinned():
    import subprocess
    for package, version in PINNED.items():
        found = subprocess.run(['dpkg-query', '-W', '-f=${Version}', package], capture_output=True,
                               text=True).stdout
        if found != version:
            sys.exit(f'subset_fonts: {package} {version} is needed, found {found or "none"}')


def latin_characters(assets, names):
    chars = {chr(c) for first, last in LATIN_BLOCKS for c in range(first, last + 1)}
    shown = set()
    for path in glob.glob(os.path.join(assets, 'locale', '*.po')):
        shown |= texts_of(assets, os.path.basename(path)[:-len('.po')])
    chars |= {c for c in shown if not any(first <= ord(c) <= last for first, last in OWN_FACES)}
    # The language picker shows every language's own name, whatever the player reads.
    chars |= names
    chars -= set('\n\u200c\u200d')
    return chars


def subset_latin(assets, out_dir, names):
    chars = latin_characters(assets, names)
    for name in ('DejaVuSans', 'DejaVuSans-Bold'):
        font = TTFont(f'{DEJAVU}/{name}.ttf')
        font.recalcTimestamp = False
        options = subset.Options()
        options.layout_features = ['*']
        options.name_IDs = ['*']
        options.name_languages = ['*']
        options.notdef_outline = True
        options.hinting = True  # the face's own hinting: texts keep their shapes and widths
        options.drop_tables += ['DSIG', 'FFTM']
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(ord(c) for c in chars))
        subsetter.subset(font)
        target = os.path.join(out_dir, f'{name}.ttf')
        font.save(target + '.tmp')
        os.replace(target + '.tmp', target)
        print(f'{os.path.basename(target)}: {len(chars)} characters, {os.path.getsize(target)} bytes')


def main():
    check_pinned()
    assets = sys.argv[1]
    out_dir = os.path.join(assets, 'Fonts')
    names = language_names(assets)
    subset_latin(assets, out_dir, names)
    for stem, (languages, base, regular, bold) in FACES.items():
        chars = set(base) | set(ASCII) | set(PUNCTUATION) | names
        for language in languages:
            chars |= texts_of(assets, language)
        chars.discard('\n')
        for style, source in (('Regular', regular), ('Bold', bold)):
            font = load(source)
            options = subset.Options()
            options.layout_features = ['*']  # joining, conjuncts and marks need every shaping feature
            options.name_IDs = ['*']
            options.name_languages = ['*']
            options.notdef_outline = True
            options.hinting = False
            options.drop_tables += ['DSIG']
            subsetter = subset.Subsetter(options)
            subsetter.populate(unicodes=sorted(ord(c) for c in chars))
            subsetter.subset(font)
            extension = '.otf' if 'CFF ' in font else '.ttf'
            target = os.path.join(out_dir, f'{stem}-{style}{extension}')
            font.save(target + '.tmp')
            os.replace(target + '.tmp', target)
            print(f'{os.path.basename(target)}: {len(chars)} characters, {os.path.getsize(target)} bytes')
    for name, package in (('LICENSE-DejaVu.txt', 'fonts-dejavu-core'), ('LICENSE-Noto.txt', 'fonts-noto-core'),
                          ('LICENSE-NotoCJK.txt', 'fonts-noto-cjk')):
        with open(f'/usr/share/doc/{package}/copyright', encoding='utf-8') as src:
            text = src.read()
        with open(os.path.join(out_dir, name), 'w', encoding='utf-8') as dst:
            dst.write(text)


if __name__ == '__main__':
    main()
