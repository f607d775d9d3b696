#!/usr/bin/env python3
"""Fails when a source defines the two value markers again under its own name.

The undefined marker (-12321) and the never-set marker (-32767) are named once,
in foundation/Constants.h; a second name for one of them drifts (one name
already came to mean both). Integer index sentinels of their own types are not
value markers and are not checked.

Usage: check_markers.py SRC_DIR
"""
import os
import re
import sys

HOME = os.path.join("foundation", "Constants.h")
# A named floating constant or member initialised to a marker literal.
DEFINITION = re.compile(
    r"\b(?:double|float|long\s+double)\s+(?:const\s+)?([A-Za-z_]\w*)\s*(?:=|\{)\s*"
    r"-\s*(?:12321|32767)(?:\.0*)?(?:[eE]0)?\s*[;}]")


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = argv[1]
    found = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            if rel == HOME:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    code = line.split("//", 1)[0]
                    match = DEFINITION.search(code)
                    if match and re.search(r"\b(?:constexpr|const)\b", code[:match.end()]):
                        found.append(f"{rel}:{number}: '{match.group(1)}' names a value marker again; "
                                     "use kUndefinedValue or kNotSetValue from foundation/Constants.h")
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
