#!/usr/bin/env python3
"""Writes the activity-model tables of data/compounds from the public data:

  unifac_subgroups.tsv, unifac_interactions.tsv, joback_groups.tsv, elements.tsv
      (UNIFAC revision-5 groups and main-group pairs, Joback groups, elements);
  nrtl_pairs.tsv, wilson_pairs.tsv, uniquac_pairs.tsv   (directed pairs of compounds we ship);
  henry_pairs.tsv                    (gas/water pairs that pass the 298.15 K check).

    python3 tools/datagen/make_activity_data.py /work/shared/data/public data/compounds

Standard library only; outputs are sorted, so the same inputs give the same files.
"""
import csv
import json
import math
import os
import sys

# Henry rows left out, with the reason (checked against the published
# compilation of Henry's-law constants at 298.15 K).
HENRY_EXCLUDED = {
    ("1333-74-0", "7732-18-5"): "H2/water 5-6 times too high at every temperature",
    ("7727-37-9", "7732-18-5"): "N2/water about 10 times too low, false maximum at 319 K",
    ("7440-01-9", "7732-18-5"): "neon: wrong sign of B",
    ("7553-56-2", "7732-18-5"): "iodine: unusable (4.6e-11 Pa)",
    ("78-79-5", "7732-18-5"): "keyed with isoprene's CAS but holds isopentane's values",
}


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def write_tsv(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(str(v) for v in r) + "\n")


def num(text, blank="0"):
    """The cell, or an explicit value where the published table is blank."""
    text = (text or "").strip()
    return text if text else blank


def directed_rows(data, ours, values, defaults, source):
    """Rows CAS1 CAS2 values... Source of the directed pairs of shipped
    compounds, with the defaults for a direction the databank omits."""
    rows = []
    for key, rec in data.items():
        a, b = key.split()
        if a == b or a not in ours or b not in ours:
            continue
        rows.append([a, b] + values(rec) + [source])
        if f"{b} {a}" not in data:
            rows.append([b, a] + defaults + [source + " default"])
    return rows


def main(public_dir, out_dir):
    comp = read_tsv(os.path.join(out_dir, "compounds.tsv"))
    ours = {r["CASN"]: r for r in comp}
    uni = os.path.join(public_dir, "unifac")

    sub = read_tsv(os.path.join(uni, "unifac_rev5_subgroups.tsv"))
    write_tsv(os.path.join(out_dir, "unifac_subgroups.tsv"),
              ["SubGroup", "MainGroup", "MainName", "SubName", "Rvalue", "Qvalue", "AtomicStr", "JobackStr"],
              [[r["SubGroup"], r["MainGroup"], r["MainName"], r["SubName"], num(r["Rvalue"]), num(r["Qvalue"]),
                r["AtomicStr"], r["JobackStr"]] for r in sorted(sub, key=lambda r: int(r["SubGroup"]))])

    inter = read_tsv(os.path.join(uni, "unifac_rev5_interactions.tsv"))
    write_tsv(os.path.join(out_dir, "unifac_interactions.tsv"),
              ["index1", "index2", "aij", "aji", "bij", "bji", "cij", "cji"],
              [[r["index1"], r["index2"]] + [num(r[k]) for k in ("aij", "aji", "bij", "bji", "cij", "cji")]
               for r in sorted(inter, key=lambda r: (int(r["index1"]), int(r["index2"])))])

    job = read_tsv(os.path.join(uni, "joback_groups.tsv"))
    fields = ["Tc", "Pc", "Vc", "Tb", "Tf", "Hf", "Gf", "Cpa", "Cpb", "Cpc", "Cpd"]
    write_tsv(os.path.join(out_dir, "joback_groups.tsv"), ["JobackID", "GroupName", "AtomicStr"] + fields,
              [[r["JobackID"], r["GroupName"], r["AtomicStr"]] + [num(r[k]) for k in fields]
               for r in sorted(job, key=lambda r: int(r["JobackID"]))])

    el = read_tsv(os.path.join(uni, "elements.tsv"))
    write_tsv(os.path.join(out_dir, "elements.tsv"), ["ID", "Symbol", "AtomicWeight"],
              [[r["ID"], r["Symbol"], num(r["AtomicWeight"])] for r in sorted(el, key=lambda r: int(r["ID"]))])

    cs = os.path.join(public_dir, "chemsep")
    with open(os.path.join(cs, "nrtl.json"), encoding="utf-8") as f:
        nrtl = json.load(f)["data"]
    # A direction the databank omits takes its stated defaults (b 0, alpha 0.3).
    rows = directed_rows(nrtl, ours, lambda rec: [repr(float(rec.get("bij") or 0.0)),
                                                  repr(float(rec.get("alphaij", 0.3)))],
                         ["0.0", "0.3"], "chemsep nrtl.json")
    write_tsv(os.path.join(out_dir, "nrtl_pairs.tsv"), ["CAS1", "CAS2", "bij", "alphaij", "Source"], sorted(rows))

    with open(os.path.join(cs, "wilson.json"), encoding="utf-8") as f:
        wilson = json.load(f)["data"]
    rows = []
    for key, rec in wilson.items():
        a, b = key.split()
        if a == b or a not in ours or b not in ours:
            continue
        va, vb = ours[a]["WilsonMolarVolume"], ours[b]["WilsonMolarVolume"]
        if not va or not vb:
            continue
        # Our form is (V_j/V_i) exp(a + b/T): the databank's volume ratio
        # comes out of a, leaving only the difference of the two volume sets.
        aij = float(rec.get("aij") or 0.0) - math.log(float(vb) / float(va))
        rows.append([a, b, repr(aij), repr(float(rec.get("bij") or 0.0)), "chemsep wilson.json"])
        # A direction the databank omits takes its stated defaults (a 0, b 0).
        if f"{b} {a}" not in wilson:
            rows.append([b, a, repr(-math.log(float(va) / float(vb))), "0.0", "chemsep wilson.json default"])
    write_tsv(os.path.join(out_dir, "wilson_pairs.tsv"), ["CAS1", "CAS2", "aij", "bij", "Source"], sorted(rows))

    with open(os.path.join(cs, "uniquac.json"), encoding="utf-8") as f:
        uniquac = json.load(f)["data"]
    # tau_ij = exp(b_ij / T): b_ij goes to pane 1, panes 0 and 2 stay 0. A
    # direction the databank omits takes its stated default (b 0).
    rows = directed_rows(uniquac, ours, lambda rec: [repr(float(rec.get("bij") or 0.0))], ["0.0"],
                         "chemsep uniquac.json")
    write_tsv(os.path.join(out_dir, "uniquac_pairs.tsv"), ["CAS1", "CAS2", "bij", "Source"], sorted(rows))

    with open(os.path.join(cs, "henry.json"), encoding="utf-8") as f:
        henry = json.load(f)["data"]
    rows = []
    for key, rec in henry.items():
        a, b = key.split()
        if (a, b) in HENRY_EXCLUDED or a not in ours or b not in ours:
            continue
        # ln(H/kPa) = (A - ln 1000) + B/T + C ln T + D T
        rows.append([a, b, repr(float(rec["A"]) - math.log(1000.0)), repr(float(rec["B"])), repr(float(rec["C"])),
                     repr(float(rec["D"])), "chemsep henry.json"])
    write_tsv(os.path.join(out_dir, "henry_pairs.tsv"), ["CAS1", "CAS2", "A", "B", "C", "D", "Source"], sorted(rows))
    print("written")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_activity_data.py PUBLIC_DATA_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
