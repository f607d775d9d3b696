#!/usr/bin/env python3
"""Checks the shared library's dynamic table against the installed headers.

Every defined dynamic symbol must be a C export declared with TOVPKG_API in
a header of the include folder, or a member of the exported class
CAPIInstance of tovpkg.hpp; every such declaration must have its symbol, and
each method name as many symbols as the header declares overloads.
Usage: check_dynamic_table.py LIBRARY INCLUDE_DIR   (exit 0 when they match)
"""
import os
import re
import subprocess
import sys
from collections import Counter

C_EXPORT = re.compile(r"TOVPKG_API\s+[^;(]*?\b(\w+)\s*\(")
CLASS_BODY = re.compile(r"class\s+TOVPKG_API\s+CAPIInstance\s*\{(.*)\n\};", re.S)
MEMBER = re.compile(r"(~?\w+)\s*\(")


def header_exports(include_dir):
    """C export names of the C headers, and the member declarations of the
    exported class: {name: number of declarations}, data members as 1."""
    c_names = set()
    members = Counter()
    for name in sorted(os.listdir(include_dir)):
        path = os.path.join(include_dir, name)
        text = open(path, encoding="utf-8").read()
        text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
        text = re.sub(r"//[^\n]*", "", text)
        text = re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)
        if name.endswith(".h"):
            c_names.update(m.group(1) for m in C_EXPORT.finditer(text))
            continue
        body = CLASS_BODY.search(text)
        if not body:
            continue
        for statement in body.group(1).split(";"):
            statement = " ".join(statement.split())
            if not statement or statement.startswith("using ") or "= delete" in statement:
                continue
            statement = re.sub(r"^(public|private|protected):\s*", "", statement)
            if "(" in statement and ")" not in statement.split("(")[0]:
                m = MEMBER.search(statement)
                # The pointer-to-function type of a parameter is no member.
                members[m.group(1)] += 1
            elif statement.startswith("static "):
                members[statement.split()[-1]] += 1
    return c_names, members


def dynamic_symbols(library):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", library], check=True, capture_output=True,
                         text=True).stdout
    symbols = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3:
            symbols.append(parts[2])
    return symbols


def compare(c_names, members, symbols):
    findings = []
    seen_c = set()
    signatures = {}
    for symbol in set(symbols):
        if symbol.startswith("CAPIInstance::"):
            name = symbol[len("CAPIInstance::"):].split("(")[0]
            signatures.setdefault(name, set()).add(symbol)
        elif symbol in c_names:
            seen_c.add(symbol)
        else:
            findings.append(f"{symbol}: in the dynamic table but declared by no installed header")
    for name in sorted(c_names - seen_c):
        findings.append(f"{name}: declared in a C header but not in the dynamic table")
    for name in sorted(set(members) | set(signatures)):
        declared = members.get(name, 0)
        found = len(signatures.get(name, ()))
        if declared != found:
            findings.append(f"CAPIInstance::{name}: {declared} declaration(s) in tovpkg.hpp, {found} symbol(s)")
    return findings


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    c_names, members = header_exports(argv[2])
    findings = compare(c_names, members, dynamic_symbols(argv[1]))
    for finding in findings:
        print(finding)
    if not findings:
        print(f"{len(c_names)} C exports and {sum(members.values())} class members, nothing else")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
