"""Gasification formation text from the NASA Glenn database file.

    python3 tools/datagen/make_gasification_formation.py PUBLIC_DATA_DIR data/gasification

Reads nasa9/thermo.inp and writes formation_text.txt: one block per
component ("KEY <CAS>"), with its phases, the enthalpy and Gibbs-energy
ranges of every NASA record of the component (one range per temperature
interval) and its formation reaction from the elements. Ranges hold the 14
coefficients of H/R and G/R (K) in the terms

    1, T, T^2, T^3, T^4, T^5, ln T, T ln T, 1/T, 1/T^2, sqrt T, T^1.5, 1/sqrt T, 1/T^3

which the NASA forms fill exactly:
    H/R = -a1/T + a2 ln T + a3 T + a4 T^2/2 + a5 T^3/3 + a6 T^4/4 + a7 T^5/5 + b1
    G/R = H/R - T S/R,  S/R = -a1/(2 T^2) - a2/T + a3 ln T + a4 T + a5 T^2/2 + a6 T^3/3 + a7 T^4/4 + b2
Standard library only; the output is deterministic.
"""

import os
import sys

# (CAS, name, {phase letter: [thermo.inp record names]}, formation [(CAS, kind, coefficient)])
# kind: 0 gas, 3 the most stable condensed phase. An element's reaction is
# itself alone (formation values 0).
COMPONENTS = [
    ("1333-74-0", "H2", {"G": ["H2"]}, []),
    ("7727-37-9", "N2", {"G": ["N2"]}, []),
    ("7782-44-7", "O2", {"G": ["O2"]}, []),
    ("7440-44-0", "C", {"G": ["C"], "S": ["C(gr)"]}, []),
    ("7704-34-9", "S", {"G": ["S"], "L": ["S(L)"], "S": ["S(a)", "S(b)"]}, []),
    ("7439-89-6", "Fe", {"G": ["Fe"], "L": ["Fe(L)"], "S": ["Fe(a)", "Fe(c)", "Fe(d)"]}, []),
    ("7440-62-2", "V", {"G": ["V"], "L": ["V(L)"], "S": ["V(cr)"]}, []),
    ("17778-88-0", "N", {"G": ["N"]}, [("7727-37-9", 0, 0.5)]),
    ("17778-80-2", "O", {"G": ["O"]}, [("7782-44-7", 0, 0.5)]),
    ("630-08-0", "CO", {"G": ["CO"]}, [("7440-44-0", 3, 1), ("7782-44-7", 0, 0.5)]),
    ("124-38-9", "CO2", {"G": ["CO2"]}, [("7440-44-0", 3, 1), ("7782-44-7", 0, 1)]),
    ("7732-18-5", "H2O", {"G": ["H2O"], "L": ["H2O(L)"], "S": ["H2O(cr)"]},
     [("1333-74-0", 0, 1), ("7782-44-7", 0, 0.5)]),
    ("463-58-1", "COS", {"G": ["COS"]}, [("7440-44-0", 3, 1), ("7782-44-7", 0, 0.5), ("7704-34-9", 3, 1)]),
    ("7783-06-4", "H2S", {"G": ["H2S"]}, [("1333-74-0", 0, 1), ("7704-34-9", 3, 1)]),
    ("7446-09-5", "SO2", {"G": ["SO2"]}, [("7704-34-9", 3, 1), ("7782-44-7", 0, 1)]),
    ("7446-11-9", "SO3", {"G": ["SO3"]}, [("7704-34-9", 3, 1), ("7782-44-7", 0, 1.5)]),
    ("75-15-0", "CS2", {"G": ["CS2"]}, [("7440-44-0", 3, 1), ("7704-34-9", 3, 2)]),
    ("74-90-8", "HCN", {"G": ["HCN"]}, [("1333-74-0", 0, 0.5), ("7440-44-0", 3, 1), ("7727-37-9", 0, 0.5)]),
    ("23550-45-0", "S2", {"G": ["S2"]}, [("7704-34-9", 3, 2)]),
    ("12597-03-4", "S3", {"G": ["S3"]}, [("7704-34-9", 3, 3)]),
    ("19269-85-3", "S4", {"G": ["S4"]}, [("7704-34-9", 3, 4)]),
    ("12597-10-3", "S5", {"G": ["S5"]}, [("7704-34-9", 3, 5)]),
    ("13798-23-7", "S6", {"G": ["S6"]}, [("7704-34-9", 3, 6)]),
    ("21459-04-1", "S7", {"G": ["S7"]}, [("7704-34-9", 3, 7)]),
    ("10544-50-0", "S8", {"G": ["S8"]}, [("7704-34-9", 3, 8)]),
    ("1345-25-1", "FeO", {"G": ["FeO"]}, [("7439-89-6", 3, 1), ("7782-44-7", 0, 0.5)]),
    ("12035-98-2", "VO", {"G": ["VO"], "L": ["VO(L)"], "S": ["VO(cr)"]}, [("7440-62-2", 3, 1), ("7782-44-7", 0, 0.5)]),
]


def num(text):
    text = text.strip().replace("D", "E")
    return float(text) if text else 0.0


def read_records(path):
    """name -> list of records; a record is (mw, [(Tlow, Thigh, a[7], b1, b2)])."""
    with open(path, encoding="ascii") as f:
        lines = [l.rstrip("\r\n") for l in f]
    records = {}
    i = 0
    while i < len(lines) and not lines[i].startswith("thermo"):
        i += 1
    i += 2  # "thermo" and the global temperature line
    while i < len(lines):
        line = lines[i]
        if line.startswith("END"):
            break
        name = line[:18].strip()
        head = lines[i + 1]
        n = int(head[:2])
        mw = num(head[52:65])
        intervals = []
        k = i + 2
        for _ in range(n):
            t = lines[k]
            c1, c2 = lines[k + 1], lines[k + 2]
            a = [num(c1[16 * j:16 * j + 16]) for j in range(5)] + [num(c2[0:16]), num(c2[16:32])]
            intervals.append((num(t[0:11]), num(t[11:22]), a, num(c2[48:64]), num(c2[64:80])))
            k += 3
        records.setdefault(name, []).append((mw, intervals))
        i = k if n > 0 else i + 3
    return records


def h_coefficients(a, b1):
    c = [0.0] * 14
    c[0], c[1], c[2], c[3], c[4], c[5] = b1, a[2], a[3] / 2, a[4] / 3, a[5] / 4, a[6] / 5
    c[6], c[8] = a[1], -a[0]
    return c


def g_coefficients(a, b1, b2):
    c = [0.0] * 14
    c[0], c[1] = b1 + a[1], a[2] - b2
    c[2], c[3], c[4], c[5] = -a[3] / 2, -a[4] / 6, -a[5] / 12, -a[6] / 20
    c[6], c[7], c[8] = a[1], -a[2], -a[0] / 2
    return c


def fmt(x):
    return "%.12g" % x


def main(public, out_dir):
    records = read_records(os.path.join(public, "nasa9", "thermo.inp"))
    out = ["KEY version", "BeginVersion 1 |"]
    for cas, name, phases, formation in COMPONENTS:
        out.append("KEY " + cas)
        out.append("BeginComponent %s |" % name)
        phase_index = 0
        for letter in ("G", "L", "S"):
            for record in phases.get(letter, []):
                if record not in records:
                    raise SystemExit("no record " + record)
                for mw, intervals in records[record]:
                    out.append("BeginPhase %s %s %s |" % (record, letter, fmt(mw)))
                    for lo, hi, a, b1, b2 in intervals:
                        out.append("BeginRangeH %d %s %s %s |" % (
                            phase_index, fmt(lo), fmt(hi), " ".join(fmt(x) for x in h_coefficients(a, b1))))
                        out.append("BeginRangeG %d %s %s %s |" % (
                            phase_index, fmt(lo), fmt(hi), " ".join(fmt(x) for x in g_coefficients(a, b1, b2))))
                    phase_index += 1
        out.append("BeginFormation %s 0 1 |" % cas)
        for other, kind, coefficient in formation:
            out.append("BeginFormation %s %d %s |" % (other, kind, fmt(-coefficient)))
        out.append("EndComponent |")
    with open(os.path.join(out_dir, "formation_text.txt"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
