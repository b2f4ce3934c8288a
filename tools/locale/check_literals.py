#!/usr/bin/env python3
"""Fails when a text a player reads is set from a string literal that skips the catalogues: a literal
with letters handed to SetText (use SetMessage, or Tr for a text built in code). Literals marked on
their line with "// shown as is:" and the developer console (whose commands stay English) are left out.
   check_literals.py SOURCE_DIR..."""
import os
import re
import sys

SET_TEXT = re.compile(r'\bSetText\s*\(')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
TAG = re.compile(r'<[^>]*>')


def argument(text, start):
    """The text of a call's argument list from the '(' at start to its matching ')'."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


def main():
    problems = []
    for root in sys.argv[1:]:
        for folder, _, files in os.walk(root):
            if os.path.join('platform', 'console') in folder:
                continue
            for name in sorted(files):
                if not name.endswith('.cpp'):
                    continue
                path = os.path.join(folder, name)
                text = open(path, encoding='utf-8').read()
                for match in SET_TEXT.finditer(text):
                    line_start = text.rfind('\n', 0, match.start()) + 1
                    line_end = text.find('\n', match.end())
                    if '// shown as is:' in text[line_start:line_end]:
                        continue
                    args = argument(text, match.end() - 1)
                    # Literals inside a lookup are catalogue entries.
                    plain = re.sub(r'\bTr\w*\s*\((?:[^()]|\([^()]*\))*\)', '', args)
                    for literal in LITERAL.findall(plain):
                        if re.search(r'[A-Za-z]', re.sub(r'\\(u[0-9A-Fa-f]{4}|.)', '', TAG.sub('', literal))):
                            line = text.count('\n', 0, match.start()) + 1
                            problems.append(f'{path}:{line}: "{literal}" is set as it is; '
                                            f'use SetMessage or Tr so it is translated')
    for problem in problems:
        print('catalogues: ' + problem, file=sys.stderr)
    if problems:
        sys.exit(1)


if __name__ == '__main__':
    main()
