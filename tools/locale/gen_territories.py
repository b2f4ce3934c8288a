#!/usr/bin/env python3
"""Writes assets/locale/territories/<language>.json: the names of the countries and territories whose
flags the game ships, as players of each shipped language write them, from the pinned Debian CLDR
package. English keeps the game's own names (the flags' files); a name CLDR lacks falls back to them.
   gen_territories.py ASSETS_DIR"""
import glob
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

CLDR = '/usr/share/unicode/cldr/common/main'
PINNED = '41-0.1'
# Shipped language -> CLDR locale (CLDR's "pt" is Brazilian Portuguese, its "zh" simplified Chinese).
LOCALE = {'pt-BR': 'pt', 'zh-Hans': 'zh'}
LONG = 16  # a name longer than this takes CLDR's short form where it has one ("香港", "Hong Kong")


def names_of(locale):
    root = ElementTree.parse(os.path.join(CLDR, f'{locale}.xml')).getroot()
    main, short = {}, {}
    for territory in root.iter('territory'):
        code, alt = territory.get('type'), territory.get('alt')
        if alt is None:
            main[code] = territory.text
        elif alt == 'short':
            short[code] = territory.text
    return {code: short[code] if len(name) > LONG and code in short else name for code, name in main.items()}


def main():
    found = subprocess.run(['dpkg-query', '-W', '-f=${Version}', 'unicode-cldr-core'], capture_output=True,
                           text=True).stdout
    if found != PINNED:
        sys.exit(f'gen_territories: unicode-cldr-core {PINNED} is needed, found {found or "none"}')
    assets = sys.argv[1]
    codes = sorted(os.path.basename(p).split('_', 1)[1][:-5] for p in glob.glob(f'{assets}/Skins/Bodes/*.json'))
    with open(f'{assets}/locale/languages.json', encoding='utf-8') as f:
        languages = [l['code'] for l in json.load(f)['languages'] if l['code'] != 'en' and not l.get('pseudo')]
    out_dir = f'{assets}/locale/territories'
    os.makedirs(out_dir, exist_ok=True)
    for language in languages:
        names = names_of(LOCALE.get(language, language))
        table = {code: names[code.upper()] for code in codes if code.upper() in names}
        missing = [code for code in codes if code not in table]
        target = f'{out_dir}/{language}.json'
        with open(target + '.tmp', 'w', encoding='utf-8') as f:
            json.dump(table, f, ensure_ascii=False, indent=0, sort_keys=True)
            f.write('\n')
        os.replace(target + '.tmp', target)
        print(f'{language}: {len(table)} names' + (f', none for {", ".join(missing)}' if missing else ''))


if __name__ == '__main__':
    main()
