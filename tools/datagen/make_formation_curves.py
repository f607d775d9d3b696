#!/usr/bin/env python3
"""Writes data/g2/formation_curves.txt, the built-in tabulated curves of the
gasification formation data, from the NIST-JANAF Thermochemical Tables, 4th
edition (Chase 1998), as gathered in janaf/gasification_curve_tables.tsv.

- Formation curves: the delta-f H and delta-f G columns (kJ/mol, times 1000
  to kJ/kmol, digits kept) at the grid temperatures of each species.
- High-temperature curves of nitrogen and oxygen: enthalpy and entropy per
  mole of N2 (O2) of the dissociating gas at 1 bar in equilibrium
  (N2 = 2 N, O2 = 2 O), from the tables of the molecule and the atom:
  K = 10^(2 log Kf(atom)), degree of dissociation a = sqrt(K / (4 + K)),
  H = (1 - a) H2(T) + 2 a H1(T) with H(T) = delta-f H(298.15) + [H - H(298.15)],
  S = (1 - a) S2 + 2 a S1 - R [(1 - a) ln x2 + 2 a ln x1], x2 = (1 - a)/(1 + a),
  x1 = 2 a / (1 + a).

Usage: make_formation_curves.py <gasification_curve_tables.tsv> <output file>
"""
import math
import sys

R = 8.314462618

GRID_A = [298.15, 300.0] + [float(t) for t in range(400, 2001, 100)]
GRID_B = [298.15, 300.0, 350.0, 400.0, 450.0] + [float(t) for t in range(500, 2001, 100)]
GRID_C = [298.15, 300.0] + [float(t) for t in range(400, 1501, 100)]
GRID_N = [float(t) for t in range(3000, 6001, 200)]
GRID_O = [float(t) for t in range(2000, 6001, 200)]

# (key, component, JANAF table, grid, note on the choice of table)
FORMATION = [
    ("463-58-1", "CarbonOxysulfide", "C-094", GRID_A, "COS(g)"),
    ("7783-06-4", "HydrogenSulfide", "H-080", GRID_A, "H2S(g)"),
    ("7440-62-2", "Vanadium", "V-001", GRID_A, "V reference state (all values 0)"),
    ("7446-09-5", "SulfurDioxide", "O-034", GRID_A, "SO2(g)"),
    ("1317-61-9", "FerrousFerricOxide", "Fe-032", GRID_A, "Fe3O4(cr), magnetite"),
    ("1317-60-8", "DiironTrioxide", "Fe-030", GRID_A, "Fe2O3(cr), hematite"),
    ("7439-89-6", "Iron", "Fe-003", GRID_A, "Fe reference state (all values 0)"),
    ("7446-11-9", "SulfurTrioxide", "O-058", GRID_B, "SO3(g)"),
    ("10544500", "Sulfur8", "S-021", GRID_B, "S8(g)"),
    ("21459041", "Sulfur7", "S-020", GRID_B, "S7(g)"),
    ("13798237", "Sulfur6", "S-019", GRID_B, "S6(g)"),
    ("12597103", "Sulfur5", "S-018", GRID_B, "S5(g)"),
    ("19269853", "Sulfur4", "S-017", GRID_B, "S4(g)"),
    ("12597034", "Sulfur3", "S-016", GRID_B, "S3(g)"),
    ("23550450", "Sulfur2", "S-012", GRID_B, "S2(g); 0 above 882.117 K, where S2 becomes the reference state"),
    ("7704-34-9", "Sulfur", "S-006", GRID_B, "S(g), monatomic"),
    ("1345-25-1", "IronMonoxide", "Fe-018", GRID_B,
     "FeO(cr); the phase is our choice (JANAF also has cr,l Fe-020 and g Fe-021)"),
    ("75-15-0", "CarbonDisulfide", "C-099", GRID_A, "CS2(g)"),
    ("1314-62-1", "VanadiumOxide", "O-025", GRID_C,
     "VO(cr,l), equal to the crystal O-023 on this grid; the phase is our choice (JANAF also has g O-026)"),
    ("74-90-8", "HydrogenCyanide", "C-052", GRID_A, "HCN(g)"),
]

HIGH_T = [
    ("7727-37-9", "Nitrogen", "N-023", "N-002", GRID_N, 3000.0),
    ("7782-44-7", "Oxygen", "O-029", "O-001", GRID_O, 2000.0),
]


def read_tables(path):
    tables = {}
    with open(path, encoding="ascii") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if row["dHf_kJ_per_mol"] == "":
                continue  # transition rows carry no formation values
            tables.setdefault(row["table_id"], {}).setdefault(float(row["T_K"]), row)
    return tables


def kj_to_j(text):
    """kJ/mol text to J/mol text with the table's digits."""
    value = float(text) * 1000.0
    return "%.0f" % value if abs(value - round(value)) < 1e-6 else "%.3f" % value


def equilibrium(molecule, atom, T):
    m, a = molecule[T], atom[T]
    K = 10.0 ** (2.0 * float(a["log10_Kf"]) - float(m["log10_Kf"]))
    alpha = math.sqrt(K / (4.0 + K))
    h2 = float(m["H_minus_H298_kJ_per_mol"]) * 1000.0
    h1 = (float(atom[298.15]["dHf_kJ_per_mol"]) + float(a["H_minus_H298_kJ_per_mol"])) * 1000.0
    x2 = (1.0 - alpha) / (1.0 + alpha)
    x1 = 2.0 * alpha / (1.0 + alpha)
    mix = (1.0 - alpha) * math.log(x2) + (2.0 * alpha * math.log(x1) if alpha > 0 else 0.0)
    H = (1.0 - alpha) * h2 + 2.0 * alpha * h1
    S = (1.0 - alpha) * float(m["S_J_per_mol_K"]) + 2.0 * alpha * float(a["S_J_per_mol_K"]) - R * mix
    return H, S, alpha, h2, float(m["S_J_per_mol_K"])


def main(source, out):
    tables = read_tables(source)
    lines = [
        "{ Built-in curves of the gasification formation data. Read as blank-separated words;",
        "  words between braces are notes. BeginCurves key kind, then T and two values per point,",
        "  EndCurves. Kind F: heat and Gibbs energy of formation (kJ/kmol); kind T: gas enthalpy",
        "  (kJ/kmol, formation basis) and entropy (kJ/(kmol K), 1 bar) at high temperature.",
        "  Source: M. W. Chase, Jr., NIST-JANAF Thermochemical Tables, 4th ed., J. Phys. Chem.",
        "  Ref. Data Monograph 9 (1998), NIST SRD 13; kJ/mol times 1000. Written by",
        "  tools/datagen/make_formation_curves.py. }",
    ]
    for key, name, table, grid, note in FORMATION:
        rows = tables[table]
        lines.append("{ %s %s: JANAF %s %s }" % (key, name, table, note))
        words = ["BeginCurves", key, "F"]
        absent = [T for T in grid if T not in rows]
        for T in grid:
            if T in rows:
                row = rows[T]
                words += ["%g" % T, kj_to_j(row["dHf_kJ_per_mol"]), kj_to_j(row["dGf_kJ_per_mol"])]
        if absent:
            # The curves are linear between their points, so a grid point the
            # table lacks is left out rather than filled in.
            lines.append("{ The table has no row at %s K; the linear curve spans the gap. }"
                         % ", ".join("%g" % T for T in absent))
        words.append("EndCurves")
        lines.append(" ".join(words))
    for key, name, molecule, atom, grid, limit in HIGH_T:
        m, a = tables[molecule], tables[atom]
        worst_h = worst_s = 0.0
        words = ["BeginCurves", key, "T"]
        for T in grid:
            H, S, alpha, h2, s2 = equilibrium(m, a, T)
            words += ["%g" % T, "%.2f" % H, "%.4f" % S]
            worst_h = max(worst_h, abs(H - h2))
            worst_s = max(worst_s, abs(S - s2))
        lines.append(
            "{ %s %s from %.0f K: the 1-bar equilibrium of the dissociating gas computed from JANAF %s and %s"
            " (their log Kf, H - H(298.15), S and the atom's delta-f H at 298.15 K); it exceeds the molecule's own"
            " columns by up to %.0f J/mol in H and %.3f J/(mol K) in S on this grid. A tabulation of this curve"
            " that is not JANAF's differs from it by up to 271 J/mol in H and 0.5 J/(mol K) in S. }"
            % (key, name, limit, molecule, atom, worst_h, worst_s))
        words.append("EndCurves")
        lines.append(" ".join(words))
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
