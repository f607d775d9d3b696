#!/usr/bin/env python3
"""Export reference of the public headers, made from their comments.

Conventions in a header:
  /* @family Title | docs/page.md */   starts a family; every export after it
                                       belongs to it until the next marker.
  /* @common ... @param name text */   texts of arguments that many exports
                                       share (code, handles), and a @return
                                       for the header's entries that give
                                       none; an entry's own texts win.
  /* plain prose */                    notes shared by the exports after it,
                                       up to the next comment.
  /** brief                            the entry of the declaration right
   * @param[in|out|in,out] name text   after it; the direction may be left
   * @return text                      out where the argument's constness
   * @inherit OtherExport */           tells it. @inherit takes the brief,
                                       arguments and return of another entry
                                       where this one gives none of its own.

--check fails on an export with no entry, an entry that names an argument
the export does not have, an argument with no text, a non-void export with
no @return, an export outside a family, and a note borrowed: one that speaks
of arguments (*name) only the first export after it has, shared by a later
export that has none of them and that it does not name (a prose note runs
on to the next prose comment, so an export written after another's own note
takes it). A method of an exported class
(CAPIInstance::TovX) without an entry of its own takes the entry and family
of the C export of its name; its other arguments need texts of their own.
An export outside a family marker takes the family of the entry it inherits. --out DIR writes DIR/index.md.
"""
import argparse
import os
import re
import sys

DECL = re.compile(r'(?:TOVPKG_API|TOVPKG_CXX_API)\s+([^;{}()]*?)\b(\w+)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?;', re.S)
COMMENT = re.compile(r'/\*.*?\*/', re.S)
TAG = re.compile(r'@(param|return|inherit|brief)(?:\[([a-z,]+)\])?\s*', re.S)


def strip_comment(text):
    body = text[2:-2]
    if body.startswith('*'):
        body = body[1:]
    # A star opening the first line is the text's own ("/* *mode 0: ..."):
    # only the later lines carry the comment's margin of stars.
    first, *rest = body.split('\n')
    lines = [first.strip()] + [re.sub(r'^\s*\*?\s?', '', line) for line in rest]
    return '\n'.join(lines).strip()


def split_args(args):
    out, depth, cur = [], 0, ''
    for ch in args:
        if ch in '(<':
            depth += 1
        elif ch in ')>':
            depth -= 1
        if ch == ',' and depth == 0:
            out.append(cur)
            cur = ''
        else:
            cur += ch
    out.append(cur)
    result = []
    for arg in out:
        arg = ' '.join(arg.split())
        if not arg or arg == 'void':
            continue
        arg = arg.split('=')[0].strip()
        m = re.search(r'(\w+)\s*(\[[^\]]*\])?$', arg)
        if not m or re.fullmatch(r'(const\s+)?[\w:]+\s*[*&]*', arg):
            result.append(('', arg))  # unnamed
        else:
            result.append((m.group(1), arg))
    return result


def parse_tags(text):
    """brief, {name: (dir, text)}, return, inherit"""
    entry = {'brief': '', 'params': {}, 'order': [], 'return': None, 'inherit': None}
    pieces = TAG.split(text)
    entry['brief'] = ' '.join(pieces[0].split())
    i = 1
    while i < len(pieces):
        tag, direction, rest = pieces[i], pieces[i + 1], pieces[i + 2]
        i += 3
        rest = ' '.join(rest.split())
        if tag == 'param':
            m = re.match(r'(\w+)\s*(.*)', rest, re.S)
            if m:
                entry['params'][m.group(1)] = (direction, m.group(2))
                entry['order'].append(m.group(1))
        elif tag == 'return':
            entry['return'] = rest
        elif tag == 'inherit':
            entry['inherit'] = rest.split()[0] if rest else None
        elif tag == 'brief':
            entry['brief'] = rest
    return entry


LINE_COMMENTS = re.compile(r'(?:^[ \t]*//[^\n]*\n)+', re.M)
CLASS = re.compile(r'\bclass\s+(?:TOVPKG_API\s+|TOVPKG_CXX_API\s+)(\w+)\s*(?::[^{]*)?\{')


def as_block_comments(text):
    """Runs of // lines become one /* */ prose comment of the same length."""
    def block(m):
        body = re.sub(r'^[ \t]*//\s?', '', m.group(0), flags=re.M).rstrip('\n')
        # keep line numbers: as many newlines as the run had
        n = m.group(0).count('\n')
        return '/* ' + body.replace('*/', '* /') + ' */' + '\n' * (n - body.count('\n'))
    return LINE_COMMENTS.sub(block, text)


def class_methods(clean):
    """(start, end, qualified name, return, args) of each method declared in an exported class."""
    found = []
    for m in CLASS.finditer(clean):
        depth, i = 1, m.end()
        start = i
        while i < len(clean) and depth:
            if clean[i] == '{':
                depth += 1
            elif clean[i] == '}':
                depth -= 1
            i += 1
        body_end = i - 1
        # statements at depth 1
        j, depth, stmt_start = start, 0, start
        while j < body_end:
            ch = clean[j]
            if ch == '{':
                depth += 1
            elif ch == '}':
                depth -= 1
                if depth == 0:
                    stmt_start = j + 1
            elif ch == ';' and depth == 0:
                stmt = clean[stmt_start:j]
                mm = re.match(r'\s*(?:(?:public|private|protected)\s*:\s*)?((?:static\s+|virtual\s+)?[\w:<>,\s\*&]*?)\b(\w+)\s*\((.*)\)\s*(?:const)?\s*$', stmt, re.S)
                if mm and not re.search(r'=\s*(delete|default)', stmt) and mm.group(2) != m.group(1) \
                        and not stmt.strip().startswith(('using', 'friend', 'typedef')) and mm.group(1).strip():
                    found.append((stmt_start + mm.start(1), j + 1, m.group(1) + '::' + mm.group(2),
                                  ' '.join(mm.group(1).replace('static', '').split()), mm.group(3)))
                stmt_start = j + 1
            j += 1
    return found


def parse_header(path):
    text = as_block_comments(open(path, encoding='utf-8').read())
    items = []
    for m in COMMENT.finditer(text):
        items.append((m.start(), 'comment', m.group(0), m.end()))
    clean = COMMENT.sub(lambda m: ' ' * len(m.group(0)), text)
    for m in DECL.finditer(clean):
        items.append((m.start(), 'decl', (m.group(2), m.group(1), m.group(3)), m.end()))
    for start, end, name, ret, args in class_methods(clean):
        items.append((start, 'decl', (name, ret, args), end))
    items.sort(key=lambda it: it[0])
    family, notes, pending, common = None, '', None, {}
    exports = []
    for pos, kind, payload, end in items:
        if kind == 'comment':
            body = strip_comment(payload)
            if payload.startswith('/* @family'):
                title, _, page = body[len('@family'):].partition('|')
                family = (title.strip(), page.strip())
                notes, pending = '', None
            elif payload.startswith('/* @common'):
                tags = parse_tags(body[len('@common'):])
                common = dict(tags['params'])
                if tags['return'] is not None:
                    common['@return'] = ('', tags['return'])
            elif payload.startswith('/**'):
                pending = parse_tags(body)
            else:
                notes, pending = body, None
            continue
        name, ret, args = payload
        exports.append({
            'name': name,
            'returns': ' '.join(ret.replace('TOVPKG_API', '').split()),
            'args': split_args(args),
            'signature': re.sub(r'^(TOVPKG_API|TOVPKG_CXX_API)\s+', '', ' '.join(text[pos:end].split())),
            'entry': pending,
            'notes': notes,
            'family': family,
            'line': text.count('\n', 0, pos) + 1,
            'header': os.path.basename(path),
        })
        pending = None
    return exports, common


def direction_of(argdecl):
    if argdecl.startswith('const ') or '*' not in argdecl and '&' not in argdecl:
        return 'in'
    return 'out'


def inherited(export, by_name):
    """The export an entry's @inherit names: as written, or a member of the same class."""
    entry = export['entry']
    if not entry or not entry['inherit']:
        return None
    found = by_name.get(entry['inherit'])
    if found is None and '::' in export['name']:
        found = by_name.get(export['name'].split('::', 1)[0] + '::' + entry['inherit'])
    return found


def c_twin(export, by_name):
    """The C export a method forwards to: the one of its own name."""
    if '::' not in export['name']:
        return None
    return by_name.get(export['name'].split('::', 1)[1])


def resolve(export, by_name, commons):
    """The brief, argument texts and return text of an export, with @inherit
    and a method's C export followed, then the shared texts."""
    seen, chain, current = set(), [], export
    while current is not None:
        entry = current['entry']
        if entry is not None and id(entry) not in seen:
            seen.add(id(entry))
            chain.append(entry)
            parent = inherited(current, by_name)
            if parent is not None:
                current = parent
                continue
        twin = c_twin(current, by_name)
        current = twin if twin is not None and (twin['entry'] is None or id(twin['entry']) not in seen) else None
    brief = next((e['brief'] for e in chain if e['brief']), '')
    ret = next((e['return'] for e in chain if e['return'] is not None), None)
    if ret is None and '@return' in commons[0]:
        ret = commons[0]['@return'][1]
    params = {}
    for e in reversed(chain):
        params.update(e['params'])
    for common in commons:
        for name, value in common.items():
            if name != '@return':
                params.setdefault(name, value)
    return brief, params, ret


def family_of(export, by_name, seen=None):
    """Its own family, else that of its C export, else that of the entry it inherits."""
    if export['family'] is not None:
        return export['family']
    twin = c_twin(export, by_name)
    if twin is not None:
        return family_of(twin, by_name)
    seen = seen or set()
    parent = inherited(export, by_name)
    if parent is None or parent['name'] in seen:
        return None
    seen.add(export['name'])
    return family_of(parent, by_name, seen)


NOTE_ARGUMENT = re.compile(r'(?<![\w*])\*(\w+)')


def borrowed_notes(exports):
    """(export, owner, arguments) where an export shares a note that speaks
    only of arguments of the first export after it."""
    runs = []
    for e in exports:
        if not e['notes']:
            continue
        if runs and runs[-1][0]['notes'] is e['notes']:
            runs[-1].append(e)
        else:
            runs.append([e])
    found = []
    for owner, *others in runs:
        spoken = set(NOTE_ARGUMENT.findall(owner['notes']))
        if not spoken or not spoken & {n for n, _ in owner['args']}:
            continue
        def shares(e):
            return spoken & {n for n, _ in e['args']} or re.search(r'\b%s\b' % re.escape(e['name'].split('::')[-1]), owner['notes'])
        if any(shares(e) for e in others):
            continue
        found += [(e, owner, sorted(spoken)) for e in others]
    return found


def check(exports, by_name, commons):
    problems = []
    for e, owner, spoken in borrowed_notes(exports):
        problems.append('%s:%d %s: note of %s borrowed (it speaks of %s, which %s does not have)' % (
            e['header'], e['line'], e['name'], owner['name'], ', '.join('*' + n for n in spoken), e['name']))
    for e in exports:
        where = '%s:%d %s' % (e['header'], e['line'], e['name'])
        if family_of(e, by_name) is None:
            problems.append(where + ': outside a family')
        twin = c_twin(e, by_name)
        if e['entry'] is None and twin is None:
            problems.append(where + ': no reference entry')
            continue
        if e['entry'] is not None and e['entry']['inherit'] and inherited(e, by_name) is None:
            problems.append(where + ': @inherit names no export: ' + e['entry']['inherit'])
        brief, params, ret = resolve(e, by_name, commons)
        names = {n for n, _ in e['args'] if n}
        for n in (e['entry']['params'] if e['entry'] else {}):
            if n not in names:
                problems.append(where + ': entry names an argument it does not have: ' + n)
        for n, decl in e['args']:
            if n and n not in params:
                problems.append(where + ': argument without text: ' + n)
        if not brief:
            problems.append(where + ': entry without a brief')
        if e['returns'] not in ('void', '') and ret is None:
            problems.append(where + ': no @return for a ' + e['returns'] + ' export')
    return problems


def render(all_exports, by_name, root, out):
    lines = ['# TovPkg export reference', '',
             'Made from the comments of the public headers by `tools/reference/make_reference.py`;',
             'the family pages give the background and the worked cases.', '']
    for header, exports, common in all_exports:
        commons = [common] + [c for _, _, c in all_exports if c is not common]
        families = []
        for e in exports:
            family = family_of(e, by_name) or ('Other', '')
            if not families or families[-1][0] != family:
                families.append((family, []))
            families[-1][1].append(e)
        lines += ['## %s' % header, '']
        for (title, page), members in families:
            lines.append('- [%s](#%s): %s' % (title, anchor(header + ' ' + title), ', '.join('`%s`' % m['name'] for m in members)))
        lines.append('')
        for (title, page), members in families:
            link = os.path.relpath(os.path.join(root, page), out) if page else ''
            lines += ['<a id="%s"></a>' % anchor(header + ' ' + title), '### %s' % title, '']
            if link:
                lines += ['Family page: [%s](%s)' % (page, link), '']
            last_notes, notes_owner = None, ''
            for e in members:
                brief, params, ret = resolve(e, by_name, commons)
                lines += ['#### `%s`' % e['name'], '', '```' + ('cpp' if '::' in e['name'] else 'c'), e['signature'], '```', '']
                if brief:
                    lines += [brief, '']
                if e['args']:
                    lines += ['| argument | direction | meaning |', '|---|---|---|']
                    for n, decl in e['args']:
                        direction, textv = params.get(n, ('', ''))
                        lines.append('| `%s` | %s | %s |' % (decl, direction or direction_of(decl), textv.replace('|', '\\|')))
                    lines.append('')
                if ret:
                    lines += ['Returns: ' + ret, '']
                if e['notes'] and e['notes'] != last_notes:
                    lines += ['Notes: ' + ' '.join(e['notes'].split()), '']
                    notes_owner = e['name']
                elif e['notes']:
                    lines += ['Notes: as for `%s` above.' % notes_owner, '']
                last_notes = e['notes']
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'index.md'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def anchor(text):
    return re.sub(r'[^a-z0-9]+', '-', text.lower()).strip('-')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('headers', nargs='+')
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--out')
    parser.add_argument('--root', default='.')
    args = parser.parse_args()
    parsed = []
    problems = []
    for header in args.headers:
        exports, common = parse_header(header)
        if not exports:
            problems.append(header + ': no exports found')
        parsed.append((os.path.basename(header), exports, common))
    by_name = {}
    for _, exports, _ in parsed:
        for e in exports:
            by_name.setdefault(e['name'], e)
    if args.check:
        for header, exports, common in parsed:
            problems += check(exports, by_name, [common] + [c for _, _, c in parsed if c is not common])
    if problems:
        print('\n'.join(problems), file=sys.stderr)
        print('%d problem(s)' % len(problems), file=sys.stderr)
    if args.out:
        render(parsed, by_name, os.path.abspath(args.root), os.path.abspath(args.out))
    return 1 if problems and args.check else 0


if __name__ == '__main__':
    sys.exit(main())
