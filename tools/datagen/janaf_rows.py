"""Rows of the compound table for compounds the ChemSep databank lacks but the
hot carbonate and Claus packages are built around (used by make_compounds.py):
potassium carbonate, sulfur and the gaseous sulfur molecules S2 to S8.

Every value comes from a public table, converted or fitted here, with a source
line per field group; a field no table gives stays empty.

  identity            formula and molecular weight (sum of unifac/elements.tsv)
  formation           NIST-JANAF 298.15 K rows of janaf/tables/<id>.txt, kJ/mol to kJ/kmol
  Poly5IdealGasCp*    sulfur: Poling's Cp/R polynomial times R (exact); S2..S8: a quartic
                      least-squares fit to the JANAF Cp column, 298.15-1500 K
  SolidHeatCapacity*  potassium carbonate: a quadratic fit to the JANAF crystal Cp, 298.15-1100 K
  sulfur's Tb, critical constants and Antoine5Log: Yaws boiling point, Yaws critical
                      collection (Mathews 1972 as a check), Poling's Antoine fitted in the
                      three-term form log10 P = A + B/T + C log10 T
"""

import math
import os

R_LIB = 8.31439
S_TMAX = 1500.0

# (CAS text as the classes key the compound, name, JANAF gas table, atoms of S).
# S2 to S8 carry their CAS numbers without dashes: that is the key the sulfur
# classes, the Gibbs-energy table and the transport shape tables look them up by.
SULFUR_MOLECULES = [
    ("23550450", "S2", "S-012", 2, "23550-45-0"),
    ("12597034", "S3", "S-016", 3, "12597-03-4"),
    ("19269853", "S4", "S-017", 4, "19269-85-3"),
    ("12597103", "S5", "S-018", 5, "12597-10-3"),
    ("13798237", "S6", "S-019", 6, "13798-23-7"),
    ("21459041", "S7", "S-020", 7, "21459-04-1"),
    ("10544500", "S8", "S-021", 8, "10544-50-0"),
]

POTASSIUM_CARBONATE = ("584-08-7", "Potassium Carbonate", "C-073")
SULFUR = ("7704-34-9", "Sulfur", "S-006")


def read_janaf_table(path):
    """(T, Cp, dHf, dGf) rows with numbers in every one of those columns."""
    rows = []
    with open(path, encoding="ascii") as handle:
        lines = handle.read().splitlines()[2:]
    for line in lines:
        cells = line.split("\t")
        if len(cells) < 7:
            continue
        try:
            t, cp = float(cells[0]), float(cells[1])
            dhf, dgf = float(cells[5]), float(cells[6])
        except ValueError:
            continue
        rows.append((t, cp, dhf, dgf))
    return rows


def at_298(rows, path):
    for t, cp, dhf, dgf in rows:
        if t == 298.15:
            return cp, dhf, dgf
    raise SystemExit("%s has no 298.15 K row" % path)


class JanafRows:
    def __init__(self, public, columns, lstsq, read_tsv, fmt, fmt12, weights, note):
        self.public = public
        self.columns = columns
        self.lstsq = lstsq
        self.fmt = fmt
        self.fmt12 = fmt12
        self.weights = weights
        self.note = note
        chem = os.path.join(public, "chemicals")
        self.poling_cp = read_tsv(os.path.join(chem, "Heat Capacity", "PolingDatabank.tsv"))
        self.poling_antoine = read_tsv(os.path.join(chem, "Vapor Pressure", "Antoine Collection Poling.tsv"))
        self.yaws_tb = read_tsv(os.path.join(chem, "Phase Change", "Yaws Boiling Points.tsv"))
        self.yaws_crit = read_tsv(os.path.join(chem, "Critical Properties", "Yaws Collection.tsv"))
        self.mathews = read_tsv(os.path.join(chem, "Critical Properties", "Mathews1972InorganicCriticalProps.tsv"))
        self.checks = []
        self.vp_points = []

    def table(self, table_id):
        path = os.path.join(self.public, "janaf", "tables", table_id + ".txt")
        return read_janaf_table(path), "janaf/tables/%s.txt" % table_id

    def blank(self, cas, name, family):
        row = {c: "" for c in self.columns}
        row.update({"Name": name, "CASN": cas, "ChemicalFamily": family})
        return row

    def identity(self, row, counts, formula, remark):
        mw = sum(self.weights[e] * n for e, n in counts.items())
        row["Formula"] = formula
        row["MolecularWeight"] = self.fmt12(mw)
        self.note(row["CASN"], row["Name"], "identity", "Formula MolecularWeight", "unifac/elements.tsv",
                  "MW the sum of the atomic weights of %s; %s" % (formula, remark))

    def formation(self, row, rows, path, phase_remark):
        _, dhf, dgf = at_298(rows, path)
        row["IdealGasEnthalpyOfFormation@298"] = self.fmt12(dhf * 1000.0)
        row["IdealGasGibbsFreeEnergyOfFormation@298"] = self.fmt12(dgf * 1000.0)
        self.note(row["CASN"], row["Name"], "formation", "IdealGasEnthalpyOfFormation@298 "
                  "IdealGasGibbsFreeEnergyOfFormation@298", path,
                  "delta-f H and delta-f G of the 298.15 K row, kJ/mol times 1000; %s" % phase_remark)

    def yaws_boiling_point(self, row):
        """Tb of the Yaws table as given; None (field left empty) when it has none."""
        entry = self.yaws_tb.get(row["CASN"])
        if entry is None:
            return None
        tb = float(entry["Tb"])
        row["NormalBoilingPoint"] = self.fmt(tb)
        self.note(row["CASN"], row["Name"], "boiling point", "NormalBoilingPoint",
                  "chemicals/Phase Change/Yaws Boiling Points.tsv", "as given")
        return tb

    def yaws_critical(self, row, remark=""):
        """Tc, Pc, Vc and omega of the Yaws collection, Zc derived; nothing when it has none."""
        crit = self.yaws_crit.get(row["CASN"])
        if crit is None:
            return
        tc, pc = float(crit["Tc"]), float(crit["Pc"]) / 1000.0
        vc, omega = float(crit["Vc"]) * 1000.0, float(crit["omega"])
        row["CriticalTemperature"] = self.fmt(tc)
        row["CriticalPressure"] = self.fmt12(pc)
        row["CriticalVolume"] = self.fmt12(vc)
        row["CriticalCompressibility"] = self.fmt12(pc * vc / (R_LIB * tc))
        row["AcentricFactor"] = self.fmt(omega)
        self.note(row["CASN"], row["Name"], "critical constants", "CriticalTemperature CriticalPressure "
                  "CriticalVolume AcentricFactor CriticalCompressibility",
                  "chemicals/Critical Properties/Yaws Collection.tsv",
                  "Pa to kPa, m3/mol to m3/kmol; Zc = Pc Vc / (R Tc)" + remark)

    def gas_cp(self, row, rows, path, check):
        """Poly5IdealGasCp: a quartic least-squares fit to a JANAF gas Cp column, 298.15-1500 K."""
        points = [(t, cp) for t, cp, _, _ in rows if 298.15 <= t <= S_TMAX]
        coef, dev = self.fit(points, 4)
        for k, c in enumerate(coef):
            row["Poly5IdealGasCp" + "ABCDE"[k]] = self.fmt12(c)
        row["Poly5IdealGasCpTmin"] = "298.15"
        row["Poly5IdealGasCpTmax"] = self.fmt(S_TMAX)
        self.checks.append((check, row["Name"], dev))
        self.note(row["CASN"], row["Name"], "ideal-gas Cp", "Poly5IdealGasCp*", path,
                  "quartic least squares to the Cp column, %d rows 298.15-%g K; max deviation %.3f %%"
                  % (len(points), S_TMAX, 100.0 * dev))

    def fit(self, points, degree):
        rows = [[t ** k for k in range(degree + 1)] for t, _ in points]
        coef = self.lstsq(rows, [cp for _, cp in points])
        dev = max(abs(sum(c * t ** k for k, c in enumerate(coef)) / cp - 1.0) for t, cp in points)
        return coef, dev

    # -- the rows ------------------------------------------------------------
    def potassium_carbonate(self):
        cas, name, table_id = POTASSIUM_CARBONATE
        # Soluble solid: always condensed, yet in the phase equilibrium.
        row = self.blank(cas, name, "TOV3")
        self.identity(row, {"C": 1, "K": 2, "O": 3}, "CK2O3", "CAS number as chemicals/Reactions/JANAF_1998.tsv "
                      "lists potassium carbonate")
        rows, path = self.table(table_id)
        self.formation(row, rows, path, "the crystal: the salt has no gas table, so the formation fields hold "
                       "its standard state, the crystal")
        points = [(t, cp) for t, cp, _, _ in rows if 298.15 <= t <= 1100.0]
        coef, dev = self.fit(points, 2)
        for k, c in enumerate(coef):
            row["SolidHeatCapacity" + "ABC"[k]] = self.fmt12(c)
        row["SolidHeatCapacityTmin"] = "298.15"
        row["SolidHeatCapacityTmax"] = "1100"
        self.checks.append(("potassium carbonate solid Cp fit", name, dev))
        self.note(cas, name, "solid heat capacity", "SolidHeatCapacityA SolidHeatCapacityB SolidHeatCapacityC "
                  "SolidHeatCapacityTmin SolidHeatCapacityTmax", path,
                  "Cp = A + B T + C T^2 least squares to the crystal Cp column, %d rows 298.15-1100 K; max "
                  "deviation %.2f %%" % (len(points), 100.0 * dev))
        self.note(cas, name, "not shipped", "NormalBoilingPoint Critical* AcentricFactor Poly5IdealGasCp* "
                  "Antoine5Log* Rackett* StandardLiquidDensity", "none",
                  "the salt decomposes before it boils and has no physical critical point or gas state: empty, "
                  "so the estimator's soluble-solid defaults apply when a package adds it")
        return row

    def sulfur(self):
        cas, name, table_id = SULFUR
        row = self.blank(cas, name, "LX")
        self.identity(row, {"S": 1}, "S", "CAS number as chemicals/Reactions/JANAF_1998.tsv lists sulfur")
        rows, path = self.table(table_id)
        self.formation(row, rows, path, "the monatomic gas S(g)")

        pol = self.poling_cp[cas]
        a = [float(pol["a%d" % k]) * R_LIB for k in range(5)]
        for k, c in enumerate(a):
            row["Poly5IdealGasCp" + "ABCDE"[k]] = self.fmt12(c)
        row["Poly5IdealGasCpTmin"] = self.fmt(float(pol["Tmin"]))
        row["Poly5IdealGasCpTmax"] = self.fmt(float(pol["Tmax"]))
        cp298 = sum(c * 298.15 ** k for k, c in enumerate(a))
        janaf_cp = at_298(rows, path)[0]
        self.note(cas, name, "ideal-gas Cp", "Poly5IdealGasCp*", "chemicals/Heat Capacity/PolingDatabank.tsv",
                  "exact: Cp/R polynomial a0..a4 times R = 8.31439 kJ/(kmol K); %.3f at 298.15 K against the "
                  "JANAF S(g) %.3f" % (cp298, janaf_cp))

        tb = self.yaws_boiling_point(row)
        check = self.mathews[cas]
        self.yaws_critical(row, "; Mathews1972InorganicCriticalProps.tsv gives Tc %s K, Pc %s Pa"
                           % (check["Tc"], check["Pc"]))

        ant = self.poling_antoine[cas]
        A, B, C = float(ant["A"]), float(ant["B"]), float(ant["C"])
        lo, hi = float(ant["Tmin"]), float(ant["Tmax"])
        ts = [lo + (hi - lo) * i / 40 for i in range(41)]
        log_kpa = [A - B / (t + C) - 3.0 for t in ts]
        coef = self.lstsq([[1.0, 1.0 / t, math.log10(t)] for t in ts], log_kpa)
        dev = max(abs(10.0 ** (coef[0] + coef[1] / t + coef[2] * math.log10(t) - y) - 1.0)
                  for t, y in zip(ts, log_kpa))
        for k, c in enumerate(coef + [0.0, 0.0]):
            row["Antoine5Log" + "ABCDE"[k]] = self.fmt12(c)
        row["Antoine5LogTmin"] = self.fmt(lo)
        row["Antoine5LogTmax"] = self.fmt(hi)
        p_tb = 10.0 ** (coef[0] + coef[1] / tb + coef[2] * math.log10(tb))
        self.checks.append(("sulfur vapour-pressure fit", name, dev))
        for k in range(9):
            t = lo + (hi - lo) * k / 8
            self.vp_points.append((cas, name, "%.10g" % t, "%.10g" % (10.0 ** (A - B / (t + C) - 3.0)),
                                   "0.01", "chemicals/Vapor Pressure/Antoine Collection Poling.tsv"))
        self.note(cas, name, "vapour pressure", "Antoine5Log*", "chemicals/Vapor Pressure/Antoine Collection Poling.tsv",
                  "log10 P(Pa) = A - B/(T + C) over its range %s-%s K, fitted by least squares in log10 P(kPa) "
                  "with A + B/T + C log10 T (D = E = 0) at 41 points; max deviation %.3f %%; %.2f kPa at Tb"
                  % (ant["Tmin"], ant["Tmax"], 100.0 * dev, p_tb))
        return row

    def sulfur_molecule(self, key, name, table_id, atoms, dashed):
        row = self.blank(key, name, "LX")
        self.identity(row, {"S": atoms}, name, "CAS number %s as chemicals/Reactions/JANAF_1998.tsv lists %s, "
                      "stored without dashes, the key the sulfur classes use" % (dashed, name))
        rows, path = self.table(table_id)
        self.formation(row, rows, path, "the ideal gas")
        self.gas_cp(row, rows, path, "sulfur molecule Cp fit")
        self.note(key, name, "not shipped", "NormalBoilingPoint Critical* AcentricFactor Antoine5Log* Rackett*",
                  "none", "a molecule of the sulfur vapour: no public table gives its own boiling point, critical "
                  "constants or vapour pressure; the Claus classes hold its liquid and transport behaviour")
        return row

    def rows(self):
        out = [self.potassium_carbonate(), self.sulfur()]
        out += [self.sulfur_molecule(*m) for m in SULFUR_MOLECULES]
        return out
