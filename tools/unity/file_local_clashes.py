#!/usr/bin/env python3
"""Lists file-local names (anonymous namespaces, static functions and
variables) that two source files of one folder both define.

A unity build compiles several sources of one folder as one translation
unit, and which files share one moves whenever a file of the folder comes or
goes, so two files of a folder that define the same file-local name break
the build at some later, unrelated change. This reports every such pair now.
Heuristic: definitions and using-declarations at column 0 only. Overloads count as clashes too:
in one unit, two files' overloads make each other's calls ambiguous.

Usage: file_local_clashes.py DIR [DIR...]   (exit 1 on any clash)
"""
import os
import re
import sys

DEFINITION = [
    re.compile(r"^(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)\s*(?:[:{]|final|$)"),
    re.compile(r"^(?:static\s+|inline\s+|constexpr\s+|const\s+|thread_local\s+)*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\(|\{|;)"),
]
ALIAS = re.compile(r"^using\s+(\w+)\s*=\s*([^;]+);")
# A using-declaration brings a name into the namespace like a definition.
USING = re.compile(r"^using\s+((?:::)?(?:\w+::)+(\w+))\s*;")
# Overloads found by argument-dependent lookup, meant to be many.
KEYWORDS = {"PrintTo", "if", "for", "while", "switch", "return", "namespace", "operator", "main", "TEST", "TEST_F", "TEST_P"}


def names_of(path):
    names = set()
    depth_anon = []
    depth = 0
    in_enum = False  # inside an unscoped enum, whose names leak to the namespace
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            stripped = line.split("//")[0]
            if in_enum:
                m = re.match(r"^\s+(\w+)\s*(=|,|$)", stripped)
                if m:
                    names.add(m.group(1))
                if "}" in stripped:
                    in_enum = False
            elif (depth_anon or stripped.startswith("static ")) and re.match(r"^enum\s+(?!class\b|struct\b)\w*\s*(:[^{]*)?\{", stripped):
                in_enum = "}" not in stripped
                body = stripped[stripped.index("{") + 1 :].split("}")[0]
                names.update(m.group(1) for m in re.finditer(r"(?:^|,)\s*(\w+)", body))
            is_anon = re.match(r"^namespace\s*\{", stripped)
            in_anon = bool(depth_anon)
            if line[:1] not in (" ", "\t", "}", "#", "/", "\n") and not is_anon:
                local = in_anon or stripped.startswith("static ")
                if local:
                    using = USING.match(stripped)
                    if using:
                        # Two files may declare the same entity; another one clashes.
                        names.add(using.group(2) + " alias-of " + using.group(1).lstrip(":"))
                        continue
                    alias = ALIAS.match(stripped)
                    if alias:
                        # The same alias of the same type may be declared twice.
                        names.add(alias.group(1) + " alias-of " + re.sub(r"\s+", "", alias.group(2)))
                        continue
                    for pattern in DEFINITION:
                        m = pattern.match(stripped)
                        if m and m.group(1) not in KEYWORDS and not stripped.startswith("namespace"):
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
        for root, subdirs, files in os.walk(top):
            subdirs.sort()
            owners = {}
            for name in sorted(files):
                if name.endswith(".cpp"):
                    path = os.path.join(root, name)
                    for n in names_of(path):
                        owners.setdefault(n, []).append(path)
            aliases = {}
            for n in owners:
                if " alias-of " in n:
                    aliases.setdefault(n.split(" alias-of ")[0], []).append(n)
            for alias, forms in aliases.items():
                if len(forms) > 1:
                    owners[alias + " (aliases of different types)"] = sorted({p for f in forms for p in owners[f]})
                if alias in owners:
                    owners[alias] = sorted(set(owners[alias]) | {p for f in forms for p in owners[f]})
            for n, paths in sorted(owners.items()):
                if " alias-of " in n:
                    continue
                if len(paths) > 1:
                    found += 1
                    print(f"{n}: " + " ".join(paths))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
