#!/usr/bin/env python3
"""Checks translated catalogues against the template: every text translated (not fuzzy), the same
placeholders as the English text in every form, and as many plural forms as the header's rule has.
   check.py TEMPLATE.pot CATALOGUE.po..."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import po  # noqa: E402


def main():
    args = sys.argv[1:]
    # While texts are being written, an untranslated one is a warning (the strict check is the test
    # command's): --allow-untranslated.
    lenient = '--allow-untranslated' in args
    args = [a for a in args if a != '--allow-untranslated']
    template = {e.key(): e for e in po.read(args[0]) if e.id}
    problems, warnings = [], []
    for path in args[1:]:
        entries = po.read(path)
        name = os.path.basename(path)
        rule = po.header_field(entries, 'Plural-Forms')
        m = re.search(r'nplurals\s*=\s*(\d+)', rule)
        if not m:
            problems.append(f'{name}: no Plural-Forms header')
            continue
        forms = int(m.group(1))
        by_key = {e.key(): e for e in entries if e.id}
        for key, source in template.items():
            label = (f'[{key[0]}] ' if key[0] else '') + repr(key[1])
            entry = by_key.get(key)
            if entry is None or 'fuzzy' in entry.flags or not all(entry.forms.values()):
                (warnings if lenient else problems).append(f'{name}: {label} is not translated')
                continue
            if source.plural is not None:
                if len(entry.forms) != forms:
                    problems.append(f'{name}: {label} has {len(entry.forms)} plural forms, the rule has {forms}')
                wanted = po.placeholders(source.plural)
            else:
                wanted = po.placeholders(source.id)
            for index, text in sorted(entry.forms.items()):
                got = po.placeholders(text)
                # A language may name the count in words in a form that only ever means one ("one coin").
                if got != wanted and not (source.plural is not None and got == wanted - {'n'} and forms > 1
                                          and index == 0):
                    problems.append(f'{name}: {label} form {index} has placeholders {sorted(got)}, '
                                    f'the English text has {sorted(wanted)}')
        for key in by_key:
            if key not in template:
                (warnings if lenient else problems).append(f'{name}: {key[1]!r} is no longer in the template (run tools/catalogues.sh extract)')
    for warning in warnings:
        print('catalogues: warning: ' + warning, file=sys.stderr)
    for problem in problems:
        print('catalogues: ' + problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    if not warnings:
        print(f'catalogues: {len(args) - 1} catalogues hold all {len(template)} texts')


if __name__ == '__main__':
    main()
