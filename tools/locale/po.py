"""A small reader of gettext PO files, enough for the catalogue checks and the pseudo-language."""
import re

ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\'}


def unquote(text):
    text = text.strip()
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise ValueError('not a quoted string: ' + text)
    out, i, body = [], 0, text[1:-1]
    while i < len(body):
        c = body[i]
        if c == '\\':
            i += 1
            out.append(ESCAPES[body[i]])
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def quote(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t') + '"'


class Entry:
    def __init__(self):
        self.context = None
        self.id = None
        self.plural = None
        self.forms = {}
        self.flags = set()
        self.comments = []  # lines starting with '#' other than flags, kept as written
        self.obsolete = False

    def key(self):
        return (self.context or '', self.id)


def read(path):
    entries, entry, target = [], Entry(), None

    def finish():
        nonlocal entry, target
        if entry.id is not None:
            entries.append(entry)
        entry, target = Entry(), None

    with open(path, encoding='utf-8') as f:
        for raw in f:
            line = raw.strip()
            if not line:
                finish()
                continue
            if line.startswith('#~'):
                entry.obsolete = True
                continue
            if line.startswith('#'):
                if entry.id is not None:
                    finish()
                if line.startswith('#,'):
                    entry.flags.update(flag.strip() for flag in line[2:].split(','))
                else:
                    entry.comments.append(line)
                continue
            if line.startswith('"'):
                kind, index = target
                if kind == 'forms':
                    entry.forms[index] += unquote(line)
                else:
                    setattr(entry, kind, getattr(entry, kind) + unquote(line))
                continue
            keyword, _, rest = line.partition(' ')
            if keyword in ('msgctxt', 'msgid') and entry.id is not None:
                finish()
            m = re.fullmatch(r'msgstr\[(\d)\]', keyword)
            if keyword == 'msgctxt':
                entry.context, target = unquote(rest), ('context', None)
            elif keyword == 'msgid':
                entry.id, target = unquote(rest), ('id', None)
            elif keyword == 'msgid_plural':
                entry.plural, target = unquote(rest), ('plural', None)
            elif keyword == 'msgstr':
                entry.forms[0], target = unquote(rest), ('forms', 0)
            elif m:
                entry.forms[int(m.group(1))], target = unquote(rest), ('forms', int(m.group(1)))
            else:
                raise ValueError(f'{path}: unexpected line: {line}')
    finish()
    return [e for e in entries if not e.obsolete]


def header_field(entries, name):
    for e in entries:
        if e.id == '' and not e.context:
            for line in e.forms.get(0, '').split('\n'):
                key, _, value = line.partition(':')
                if key.strip() == name:
                    return value.strip()
    return ''


def placeholders(text):
    text = text.replace('{{', '').replace('}}', '')
    return set(re.findall(r'\{([^{}]*)\}', text))
