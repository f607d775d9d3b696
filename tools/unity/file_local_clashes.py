#!/usr/bin/env python3
"""Lists file-local names (anonymous namespaces, static functions and
variables) that two source files of one build target both define.

A unity build compiles several sources as one translation unit, and which
files share one moves whenever a file is added, so two files that define the
same file-local name break the build at some later, unrelated change. This
reports every such pair now. Heuristic, column-0 definitions only.

Usage: file_local_clashes.py DIR [DIR...]   (each DIR is one target's sources;
exit 1 on any clash)
"""
import os
import re
import sys

DEFINITION = [
    re.compile(r"^(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)\s*(?:[:{]|final|$)"),
    re.compile(r"^using\s+(\w+)\s*="),
    re.compile(r"^(?:static\s+|inline\s+|constexpr\s+|const\s+|thread_local\s+)*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\(|\{|;)"),
]
KEYWORDS = {"if", "for", "while", "switch", "return", "namespace", "operator", "main", "TEST", "TEST_F", "TEST_P"}


def names_of(path):
    names = set()
    depth_anon = []
    depth = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            stripped = line.split("//")[0]
            is_anon = re.match(r"^namespace\s*\{", stripped)
            in_anon = bool(depth_anon)
            if line[:1] not in (" ", "\t", "}", "#", "/", "\n") and not is_anon:
                local = in_anon or stripped.startswith("static ")
                if local:
                    for pattern in DEFINITION:
                        m = pattern.match(stripped)
                        if m and m.group(1) not in KEYWORDS:
                            names.add(m.group(1))
                            break
            opens = stripped.count("{")
            closes = stripped.count("}")
            if is_anon:
                depth_anon.append(depth)
            depth += opens - closes
            while depth_anon and depth <= depth_anon[-1]:
                depth_anon.pop()
    return names


def main(dirs):
    found = 0
    for top in dirs:
        owners = {}
        for root, subdirs, files in os.walk(top):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(".cpp"):
                    path = os.path.join(root, name)
                    for n in names_of(path):
                        owners.setdefault(n, []).append(path)
        for n, paths in sorted(owners.items()):
            if len(paths) > 1:
                found += 1
                print(f"{n}: " + " ".join(paths))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
