#!/usr/bin/env python3
"""Writes data/compounds/srk_kij.tsv: the public SRK kij pairs whose two compounds
are both in data/compounds/compounds.tsv, with the source of each pair.

    python3 tools/datagen/make_srk_kij.py /work/shared/data/public data/compounds

NeqSim's SRK column is taken where NeqSim has the pair, thermopack's table
otherwise. NeqSim rows without a CAS number are matched by our compound name
(case-insensitive) and only fill pairs no CAS-keyed row gave. Prints how the
two sources compare on the pairs both have. Standard library only; the output
is sorted, so the same inputs give the same file.
"""
import csv
import os
import sys

# NeqSim names that differ from ours only in spelling.
ALIASES = {"ar": "argon"}


def read_ours(out_dir):
    with open(os.path.join(out_dir, "compounds.tsv"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        cas_col, name_col = header.index("CASN"), header.index("Name")
        ours, by_name = {}, {}
        for line in f:
            if not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            ours[cells[cas_col]] = cells[name_col]
            by_name[cells[name_col].lower()] = cells[cas_col]
    return ours, by_name


def main(public_dir, out_dir):
    ours, by_name = read_ours(out_dir)
    srk = os.path.join(public_dir, "srk")

    neqsim = {}
    named = {}
    with open(os.path.join(srk, "neqsim_kij.csv"), encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            cas, by_cas = [], True
            for k in ("1", "2"):
                c = row["CAS" + k]
                if not c:
                    by_cas = False
                    name = row["COMP" + k].lower()
                    c = by_name.get(ALIASES.get(name, name), "")
                cas.append(c)
            a, b = cas
            if a == b or a not in ours or b not in ours:
                continue
            key = tuple(sorted((a, b)))
            note = "NeqSim INTER.csv KIJSRK (" + row["COMP1"] + " / " + row["COMP2"]
            note += ", " + ("Huron-Vidal pair, classic-rule value" if row["HVTYPE"] == "HV" else "classic rule")
            note += ")" if by_cas else ", matched by name)"
            target = neqsim if by_cas else named
            target.setdefault(key, (row["KIJSRK"], note))
    for key, value in named.items():
        neqsim.setdefault(key, value)

    thermopack = {}
    with open(os.path.join(srk, "thermopack_kij_srk.csv"), encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            a, b = row["CAS1"], row["CAS2"]
            if a == b or a not in ours or b not in ours:
                continue
            key = tuple(sorted((a, b)))
            thermopack.setdefault(key, (row["kij"], "thermopack SRK_kij.json vdW " + row["comp1"] + " / " +
                                        row["comp2"]))

    rows = dict(thermopack)
    rows.update(neqsim)
    both = sorted(set(neqsim) & set(thermopack))
    with open(os.path.join(out_dir, "srk_kij.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("CAS1\tCAS2\tkij\tSource\n")
        for (a, b) in sorted(rows):
            kij, note = rows[(a, b)]
            if (a, b) in thermopack and (a, b) in neqsim:
                note += "; thermopack gives " + thermopack[(a, b)][0]
            f.write(f"{a}\t{b}\t{repr(float(kij))}\t{note}\n")
    print(f"{len(rows)} pairs written: {len(neqsim)} NeqSim, {len(rows) - len(neqsim)} thermopack only")
    diffs = sorted((abs(float(neqsim[k][0]) - float(thermopack[k][0])), k) for k in both)
    print(f"{len(both)} pairs in both; differing by more than 0.05:")
    for d, (a, b) in reversed(diffs):
        if d <= 0.05:
            break
        print(f"  {ours[a]} / {ours[b]}: NeqSim {neqsim[(a, b)][0]} thermopack {thermopack[(a, b)][0]}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_srk_kij.py PUBLIC_DATA_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
