#!/usr/bin/env python3
"""Writes data/compounds/pr_kij.tsv: the public Peng-Robinson kij pairs whose two
compounds are both in data/compounds/compounds.tsv.

    python3 tools/datagen/make_pr_kij.py /work/shared/data/public data/compounds

Standard library only; the output is sorted, so the same inputs give the same file.
"""
import json
import os
import sys


def main(public_dir, out_dir):
    with open(os.path.join(out_dir, "compounds.tsv"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        cas_col = header.index("CASN")
        ours = {line.rstrip("\n").split("\t")[cas_col] for line in f if line.strip()}
    with open(os.path.join(public_dir, "chemsep", "pr.json"), encoding="utf-8") as f:
        data = json.load(f)["data"]
    rows = {}
    for pair, rec in data.items():
        parts = pair.split()
        if len(parts) != 2 or parts[0] == parts[1]:
            continue
        a, b = parts
        if a not in ours or b not in ours or rec.get("kij") is None:
            continue
        key = tuple(sorted((a, b)))
        if key in rows:
            continue  # one value per unordered pair: kij is symmetric
        pages = ",".join(rec.get("page") or [])
        note = "chemsep pr.json" + (" " + pages if pages else "")
        rows[key] = (repr(float(rec["kij"])), note)
    with open(os.path.join(out_dir, "pr_kij.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("CAS1\tCAS2\tkij\tSource\n")
        for (a, b) in sorted(rows):
            kij, note = rows[(a, b)]
            f.write(f"{a}\t{b}\t{kij}\t{note}\n")
    print(f"{len(rows)} pairs written")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_pr_kij.py PUBLIC_DATA_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
