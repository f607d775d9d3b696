#!/usr/bin/env python3
"""Checks that every include under src/ points down the layer order.

Each top-level folder of src/ sits on one layer; a file may include headers
of its own layer and the layers below it, never above. Two class files (a
header with its source) of different folders that include each other, such
as two model families, are a circle and are reported too. A folder missing
from LAYERS is an error, so a new subsystem has to be given its place.

Usage: check_layers.py SRC_DIR   (exit 0 when clean, 1 on any finding)
"""
import os
import re
import sys

# Lowest first.
LAYERS = [
    "platform",
    "foundation",
    "compounds",
    "oil",
    "properties",
    "units",
    "models",
    "flash",
    "reactions",
    "envelopes",
    "regression",
    "interface",
]

# Layers whose files sit in named rooms, none loose in the layer's own folder:
# the interface splits into the C exports, the interface object and its
# methods, the registered objects and their tables, the small unit
# operations, the special-property commands and the BASIC-host wrappers.
ROOMS = {
    "interface": ["exports", "instance", "objects", "operations", "special", "vbcompat"],
}

# Both forms: the build puts src/ on the include path, so <flash/X.h> works too.
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")


def scan(src):
    """Yields (file, line number, included path) for each include that names
    a file under src/."""
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and os.path.isfile(os.path.join(src, m.group(1))):
                        yield rel, number, m.group(1)


def check(src):
    rank = {name: i for i, name in enumerate(LAYERS)}
    findings = []
    edges = {}
    for rel, number, target in scan(src):
        own, other = rel.split("/")[0], target.split("/")[0]
        if own in rank and other in rank and rank[other] > rank[own]:
            findings.append(f"{rel}:{number}: includes \"{target}\": "
                            f"{other} sits above {own}")
        here, there = os.path.splitext(rel)[0], os.path.splitext(target)[0]
        if os.path.dirname(here) != os.path.dirname(there):
            edges.setdefault((here, there), (rel, number, target))
    for (here, there), (rel, number, target) in sorted(edges.items()):
        if here < there and (there, here) in edges:
            back = edges[(there, here)]
            findings.append(f"{rel}:{number}: includes \"{target}\" while "
                            f"{back[0]}:{back[1]} includes \"{back[2]}\": "
                            f"the two include each other")
    unplaced = [name for name in os.listdir(src)
                if os.path.isdir(os.path.join(src, name)) and name not in rank
                and not name.startswith((".", "_"))]
    for folder in sorted(unplaced):
        findings.append(f"{folder}/: folder has no layer; add it to LAYERS "
                        f"in {os.path.basename(__file__)}")
    for layer, rooms in sorted(ROOMS.items()):
        folder = os.path.join(src, layer)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.startswith((".", "_")):
                continue
            if os.path.isdir(os.path.join(folder, name)):
                if name not in rooms:
                    findings.append(f"{layer}/{name}/: room not in ROOMS of {layer} "
                                    f"in {os.path.basename(__file__)}")
            elif name.endswith(SOURCE_SUFFIXES):
                findings.append(f"{layer}/{name}: file outside the rooms of {layer} "
                                f"({', '.join(rooms)})")
    return findings


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(f"usage: {os.path.basename(argv[0])} SRC_DIR", file=sys.stderr)
        return 2
    findings = check(argv[1])
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} finding(s) against the layer order "
              f"({' -> '.join(LAYERS)})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
