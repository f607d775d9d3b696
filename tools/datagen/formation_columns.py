"""Ideal-gas enthalpy and Gibbs energy of formation against temperature (used
by make_compounds.py): IdealGasEnthalpyOfFormationA/B/C and
IdealGasGibbsFreeEnergyOfFormationA/B/C, dHf(T) = A + B T + C T^2 in kJ/kmol,
the same form for dGf.

Each row's curves start from its own pair at 298.15 K, so that they pass
through the @298 values exactly:

  dHf(T) = dHf(T0) + [H(T) - H(T0)]compound - sum n_e [H(T) - H(T0)]element
  dSf(T) = (dHf(T0) - dGf(T0)) / T0 + [S(T) - S(T0)]compound - sum n_e [S(T) - S(T0)]element
  dGf(T) = dHf(T) - T dSf(T)

with the elements in their NIST-JANAF reference states (janaf/tables/, per
atom: H-050 H2, C-002 graphite, N-023 N2, O-029 O2, S-001 sulfur, Cl-073 Cl2)
and the compound's ideal-gas H and S from, in this order:

  janaf   its NIST-JANAF gas table (the one of its formula whose dHf(298.15)
          is the JANAF value the formation pair was checked against)
  trc     the TRC ideal-gas heat-capacity equation (chemicals/Heat Capacity/
          TRC Thermodynamics of Organic Compounds in the Gas State.tsv),
          integrated numerically over its range
  poly5   the row's own Poly5IdealGasCp polynomial over its own range

The quadratic is fitted by least squares to the points of the JANAF grid
(298.15, 300, 350, ..., 500, 600, ..., 1500 K) inside the source's range, the
298.15 K value held exactly. Sulfur's reference state changes from the liquid
to S2 gas at 882.117 K, a step in every sulfur compound's dHf that no quadratic
follows: sulfur compounds are fitted up to that temperature only. A row that
lacks the 298.15 K value, a heat capacity from 298.15 K up to at least 500 K,
or has an element other than those above gets no curve.
"""

import math
import os
import re

T0 = 298.15
R_TRC = 8.314462618  # J/(mol K): the TRC equation gives Cp/R
GRID = [298.15, 300.0, 350.0, 400.0, 450.0, 500.0] + [float(t) for t in range(600, 1501, 100)]
SULFUR_CHANGE = 882.117
LOWEST_TOP = 500.0

# Element -> (JANAF reference-state table, atoms in the tabulated formula).
REFERENCE_TABLES = {
    "H": ("H-050", 2), "C": ("C-002", 1), "N": ("N-023", 2), "O": ("O-029", 2), "S": ("S-001", 1),
    "Cl": ("Cl-073", 2),
}

STEMS = ("IdealGasEnthalpyOfFormation", "IdealGasGibbsFreeEnergyOfFormation")


def atoms(formula):
    """'C2H6O' or 'C2H6O1(g)' -> {'C': 2, 'H': 6, 'O': 1}."""
    counts = {}
    for symbol, count in re.findall(r"([A-Z][a-z]?)(\d*)", formula.split("(")[0]):
        counts[symbol] = counts.get(symbol, 0) + (int(count) if count else 1)
    return counts


def read_janaf_table(path):
    """T -> (H - H298 in kJ/mol, S in J/(mol K)); at a transition the first
    (lower-phase) row of that temperature."""
    rows = {}
    with open(path, encoding="ascii") as handle:
        lines = handle.read().splitlines()[2:]
    for line in lines:
        cells = line.split("\t")
        if len(cells) < 5:
            continue
        try:
            t, s, h = float(cells[0]), float(cells[2]), float(cells[4])
        except ValueError:
            continue
        rows.setdefault(t, (h, s))
    return rows


def trc_cp(c, t):
    """The TRC equation, J/(mol K)."""
    a0, a1, a2, a3, a4, a5, a6, a7 = c
    y = (t - a7) / (t + a6) if t > a7 else 0.0
    return R_TRC * (a0 + a1 / (t * t) * math.exp(-a2 / t) + a3 * y * y + (a4 - a5 / ((t - a7) * (t - a7))) * y ** 8)


def integrate(cp, t):
    """[H(t) - H(T0), S(t) - S(T0)] of a heat capacity, Simpson's rule in steps of at most 1 K."""
    if t == T0:
        return 0.0, 0.0
    n = max(2, 2 * int(math.ceil(abs(t - T0) / 2.0)))
    step = (t - T0) / n
    h = s = 0.0
    for k in range(n + 1):
        x = T0 + k * step
        w = 1.0 if k in (0, n) else (4.0 if k % 2 else 2.0)
        value = cp(x)
        h += w * value
        s += w * value / x
    return h * step / 3.0, s * step / 3.0


class FormationColumns:
    def __init__(self, public, lstsq, read_tsv, fmt, fmt12, note, gibbs_table):
        self.public = public
        # CAS -> (T, dGf kJ/kmol, flag, route) of formation/gibbs_formation_60_long.tsv: a second route.
        self.gibbs_table = gibbs_table
        self.lstsq, self.fmt, self.fmt12, self.note = lstsq, fmt, fmt12, note
        self.checks = []
        janaf = os.path.join(public, "janaf")
        self.elements = {e: (read_janaf_table(os.path.join(janaf, "tables", table + ".txt")), table, n)
                         for e, (table, n) in REFERENCE_TABLES.items()}
        chem = os.path.join(public, "chemicals")
        self.janaf_pairs = read_tsv(os.path.join(chem, "Reactions", "JANAF_1998.tsv"))
        self.trc = read_tsv(os.path.join(chem, "Heat Capacity",
                                         "TRC Thermodynamics of Organic Compounds in the Gas State.tsv"))
        # Gas tables by formula, with their dHf(298.15) in kJ/mol.
        self.gas_tables = {}
        with open(os.path.join(janaf, "janaf_index.tsv"), encoding="utf-8") as handle:
            header = handle.readline().rstrip("\n").split("\t")
            for line in handle:
                row = dict(zip(header, line.rstrip("\n").split("\t")))
                if row["phase"] != "g" or not row["dHf_298_kJ_per_mol"]:
                    continue
                key = tuple(sorted(atoms(row["janaf_formula"]).items()))
                self.gas_tables.setdefault(key, []).append(row)

    # -- the compound's ideal-gas H and S from 298.15 K ----------------------
    def compound_source(self, cas, row, counts):
        """(route, source text, top temperature, function T -> (dH kJ/kmol, dS kJ/(kmol K)), the
        temperatures it gives or None for any), or None."""
        pair = self.janaf_pairs.get(cas)
        if pair and pair.get("Hfg"):
            hf = float(pair["Hfg"]) / 1000.0
            found = [t for t in self.gas_tables.get(tuple(sorted(counts.items())), [])
                     if abs(float(t["dHf_298_kJ_per_mol"]) - hf) < 0.0015]
            if len(found) == 1:
                table = found[0]
                points = read_janaf_table(os.path.join(self.public, "janaf", "tables", table["table_id"] + ".txt"))
                h0, s0 = points[T0]

                def from_table(t, points=points, h0=h0, s0=s0):
                    h, s = points[t]
                    return 1000.0 * (h - h0), s - s0
                return ("janaf", "janaf/tables/%s.txt (NIST-JANAF 4th ed., %s)" % (table["table_id"], table["title"]),
                        float(table["T_max_K"]), from_table, set(points))
        trc = self.trc.get(cas)
        if trc and trc.get("a0"):
            c = [float(trc["a%d" % k]) for k in range(8)]
            if float(trc["Tmin"]) <= T0:
                return ("trc", "chemicals/Heat Capacity/TRC Thermodynamics of Organic Compounds in the Gas State.tsv"
                        " (%s, %s-%s K)" % (trc["Chemical"], trc["Tmin"], trc["Tmax"]), float(trc["Tmax"]),
                        lambda t: integrate(lambda x: trc_cp(c, x), t), None)
        keys = ["Poly5IdealGasCp" + k for k in "ABCDE"]
        if all(row.get(k) for k in keys) and row.get("Poly5IdealGasCpTmin") and row.get("Poly5IdealGasCpTmax"):
            a, b, c2, d, e = (float(row[k]) for k in keys)
            tmin, tmax = float(row["Poly5IdealGasCpTmin"]), float(row["Poly5IdealGasCpTmax"])
            if tmin <= 300.0:
                def poly(t):
                    dh = (a * (t - T0) + b / 2 * (t ** 2 - T0 ** 2) + c2 / 3 * (t ** 3 - T0 ** 3) +
                          d / 4 * (t ** 4 - T0 ** 4) + e / 5 * (t ** 5 - T0 ** 5))
                    ds = (a * math.log(t / T0) + b * (t - T0) + c2 / 2 * (t ** 2 - T0 ** 2) +
                          d / 3 * (t ** 3 - T0 ** 3) + e / 4 * (t ** 4 - T0 ** 4))
                    return dh, ds
                return ("poly5", "the row's Poly5IdealGasCp (%s-%s K; its source line above)" % (
                    self.fmt(tmin), self.fmt(tmax)), tmax, poly, None)
        return None

    def element_change(self, counts, t):
        dh = ds = 0.0
        for symbol, n in counts.items():
            points, _, per = self.elements[symbol]
            h, s = points[t]
            h0, s0 = points[T0]
            dh += n / per * 1000.0 * (h - h0)
            ds += n / per * (s - s0)
        return dh, ds

    def fit(self, points):
        """A, B, C with A + B T0 + C T0^2 = the 298.15 K value exactly; max abs deviation."""
        v0 = points[0][1]
        b, c = self.lstsq([[t - T0, t * t - T0 * T0] for t, _ in points], [y - v0 for _, y in points])
        a = v0 - b * T0 - c * T0 * T0
        dev = max(abs(a + b * t + c * t * t - y) for t, y in points)
        return (a, b, c), dev

    def fill(self, row):
        """Writes the A, B, C of a row that has none, with a source line per curve."""
        cas, name = row["CASN"], row["Name"]
        if any(row.get(stem + k) for stem in STEMS for k in "ABC"):
            return
        if not row.get("IdealGasEnthalpyOfFormation@298"):
            return
        counts = atoms(row["Formula"])
        if not counts or any(symbol not in self.elements for symbol in counts):
            return
        source = self.compound_source(cas, row, counts)
        if source is None:
            return
        route, text, top, change, given = source
        top = min(top, GRID[-1])
        if "S" in counts:
            top = min(top, SULFUR_CHANGE)
        if top < LOWEST_TOP:
            return
        grid = [t for t in GRID if t <= top]
        if "S" in counts and SULFUR_CHANGE <= top:
            grid.append(SULFUR_CHANGE)
        if given is not None:
            grid = [t for t in grid if t in given]
        # Sulfur's table has no row at 350 and 450 K (its transitions sit there).
        grid = [t for t in grid if all(t in self.elements[symbol][0] for symbol in counts)]
        hf0 = float(row["IdealGasEnthalpyOfFormation@298"])
        gf0 = float(row["IdealGasGibbsFreeEnergyOfFormation@298"]) if row.get(
            "IdealGasGibbsFreeEnergyOfFormation@298") else None
        h_points, g_points = [], []
        for t in grid:
            dhc, dsc = change(t)
            dhe, dse = self.element_change(counts, t)
            hf = hf0 + dhc - dhe
            h_points.append((t, hf))
            if gf0 is not None:
                g_points.append((t, hf - t * ((hf0 - gf0) / T0 + dsc - dse)))
        tables = ", ".join("%s %s" % (s, self.elements[s][1]) for s in sorted(counts))
        span = "%s-%s K" % (self.fmt(grid[0]), self.fmt(grid[-1]))
        why = "; a sulfur compound: the fit ends below %s K, where sulfur's reference state changes" % (
            self.fmt(SULFUR_CHANGE)) if "S" in counts else ""
        for stem, points, what, at298 in (("IdealGasEnthalpyOfFormation", h_points, "dHf", hf0),
                                          ("IdealGasGibbsFreeEnergyOfFormation", g_points, "dGf", gf0)):
            if not points:
                continue
            coef, dev = self.fit(points)
            second = ""
            others = [(t, g, r) for t, g, flag, r in self.gibbs_table.get(cas, [])
                      if not flag and grid[0] <= t <= grid[-1]] if what == "dGf" else []
            start = [g for t, g, _ in others if t == T0]
            if others and start:
                # The table's own 298.15 K value may come from another evaluation: compare the changes.
                off = max(abs(coef[0] + coef[1] * t + coef[2] * t * t - at298 - (g - start[0])) for t, g, _ in others)
                second = "; second route formation/gibbs_formation_60_long.tsv (%s, %d points in that range): " \
                         "dGf(T) - dGf(298.15) within %.0f kJ/kmol, its 298.15 K value %+.0f from the row's" % (
                             ", ".join(sorted({r for _, _, r in others})), len(others), off, start[0] - at298)
                self.checks.append(("dGf(T) change vs the 60-row formation table (kJ/kmol)", name, off))
            for k, value in zip("ABC", coef):
                row[stem + k] = self.fmt12(value)
            self.checks.append(("%s(T) quadratic max abs dev (kJ/kmol)" % what, name, dev))
            form = ("dHf(T) = dHf(298.15) + [H(T) - H(298.15)] of the compound - sum of n [H(T) - H(298.15)] of its "
                    "elements" if what == "dHf" else
                    "dGf(T) = dHf(T) - T dSf(T), dSf(T) = (dHf - dGf)(298.15) / 298.15 + [S(T) - S(298.15)] of the "
                    "compound - sum of n [S(T) - S(298.15)] of its elements")
            self.note(cas, name, "%s vs T" % ("enthalpy of formation" if what == "dHf" else
                                              "Gibbs energy of formation"),
                      " ".join(stem + k for k in "ABC"),
                      "%s; elements in their reference states: janaf/tables/ (%s)" % (text, tables),
                      "%s, with the row's 298.15 K value %s kJ/kmol; %s = A + B T + C T^2 fitted by least squares "
                      "to %d points over %s (route %s), the 298.15 K value held; max abs dev %.0f kJ/kmol%s%s" % (
                          form, self.fmt(at298), what, len(points), span, route, dev, why, second))
