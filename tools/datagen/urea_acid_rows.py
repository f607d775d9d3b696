"""Rows of the compound table for the urea-synthesis and sulfuric-acid species
the ChemSep databank lacks (used by make_compounds.py): urea, biuret, ammonium
carbamate, ammonium bicarbonate, melamine, sulfuric acid and disulfuric acid.

Each field is taken from a public table, converted or fitted here, with a source
line per field group; a field no table gives stays empty. All rows are neutral
(ElectricCharge 0): the urea and acid classes find them by CAS number.

  identity            formula and molecular weight (sum of unifac/elements.tsv); the CAS
                      number as the table named in the source line lists it
  boiling point       Yaws boiling points
  critical constants  Yaws critical collection (Pa to kPa, m3/mol to m3/kmol), Zc derived
  formation           sulfuric acid: the NIST-JANAF gas table (H-076); urea: Yaws Hf of the gas;
                      biuret: the TRC gas Hf (the only one on hand); no Gibbs energy where the
                      source has none
  Poly5IdealGasCp*    urea and biuret: a quartic least-squares fit to the TRC gas heat-capacity
                      equation over its range; sulfuric acid: a quartic fit to the JANAF Cp
                      column, 298.15-1500 K
"""

import math
import os

from janaf_rows import JanafRows

R_LIB = 8.31439
FIT_POINTS = 41

CHEM = "chemicals/"
PUBCHEM = CHEM + "Identifiers/chemical identifiers pubchem small.tsv"
YAWS_TB = CHEM + "Phase Change/Yaws Boiling Points.tsv"
YAWS_CRIT = CHEM + "Critical Properties/Yaws Collection.tsv"
YAWS_HF = CHEM + "Reactions/Yaws Hf S0 (g).tsv"
API_HF = CHEM + "Reactions/API TDB Albahri Hf (g).tsv"
TRC_CP = CHEM + "Heat Capacity/TRC Thermodynamics of Organic Compounds in the Gas State.tsv"

# (CAS, name, formula as written, atoms, where the CAS number is listed)
SPECIES = [
    ("57-13-6", "Urea", "CH4N2O", {"C": 1, "H": 4, "N": 2, "O": 1}, PUBCHEM),
    ("108-19-0", "Biuret", "C2H5N3O2", {"C": 2, "H": 5, "N": 3, "O": 2}, TRC_CP),
    ("1111-78-0", "AmmoniumCarbamate", "CH6N2O2", {"C": 1, "H": 6, "N": 2, "O": 2}, YAWS_CRIT),
    ("1066-33-7", "Ammonium Bicarbonate", "CH5NO3", {"C": 1, "H": 5, "N": 1, "O": 3}, PUBCHEM),
    ("108-78-1", "Melamine", "C3H6N6", {"C": 3, "H": 6, "N": 6}, PUBCHEM),
    ("7664-93-9", "Sulfuric Acid", "H2SO4", {"H": 2, "S": 1, "O": 4}, PUBCHEM),
    ("7783-05-3", "Disulfuric Acid", "H2S2O7", {"H": 2, "S": 2, "O": 7}, None),
]

SULFURIC_ACID_GAS = "H-076"


def trc_cp_over_r(c, t):
    """The TRC gas heat-capacity equation, Cp/R, with y = (T - a7)/(T + a6) above a7."""
    a = [float(c["a%d" % k]) for k in range(8)]
    j = float(c["J"])
    y = (t - a[7]) / (t + a[6]) if t > a[7] else 0.0
    return a[0] + a[1] / t ** 2 * math.exp(-a[2] / t) + a[3] * y ** 2 + (a[4] - a[5] / (t - a[7]) ** 2) * y ** j


class UreaAcidRows(JanafRows):
    def __init__(self, public, columns, lstsq, read_tsv, fmt, fmt12, weights, note, pubchem):
        super().__init__(public, columns, lstsq, read_tsv, fmt, fmt12, weights, note)
        self.yaws_hf = read_tsv(os.path.join(public, YAWS_HF))
        self.api_hf = read_tsv(os.path.join(public, API_HF))
        self.trc = read_tsv(os.path.join(public, TRC_CP))
        self.pubchem = pubchem  # CAS -> {"formula", "mw", ...} of the PubChem identifier table

    def species_identity(self, row, formula, counts, listed):
        cas = row["CASN"]
        if listed is None:
            remark = "not in the public tables: the CAS Registry Number of the compound"
        else:
            remark = "CAS number as %s lists it" % listed
            if cas in self.pubchem:
                entry = self.pubchem[cas]
                remark += "; PubChem formula %s, MW %s" % (entry["formula"], entry["mw"])
        self.identity(row, counts, formula, remark + "; not in the ChemSep databank")
        row["ElectricCharge"] = "0"
        self.note(cas, row["Name"], "charge", "ElectricCharge", "definition",
                  "0: a neutral molecule; the urea and acid classes find it by CAS number")

    def trc_cp(self, row):
        cas = row["CASN"]
        c = self.trc[cas]
        lo, hi = float(c["Tmin"]), float(c["Tmax"])
        points = [(lo + (hi - lo) * i / (FIT_POINTS - 1), 0.0) for i in range(FIT_POINTS)]
        points = [(t, R_LIB * trc_cp_over_r(c, t)) for t, _ in points]
        coef, dev = self.fit(points, 4)
        for k, v in enumerate(coef):
            row["Poly5IdealGasCp" + "ABCDE"[k]] = self.fmt12(v)
        row["Poly5IdealGasCpTmin"] = self.fmt(lo)
        row["Poly5IdealGasCpTmax"] = self.fmt(hi)
        self.checks.append(("TRC ideal-gas Cp fit", row["Name"], dev))
        self.note(cas, row["Name"], "ideal-gas heat capacity", "Poly5IdealGasCpA..E Poly5IdealGasCpTmin "
                  "Poly5IdealGasCpTmax", TRC_CP,
                  "Cp/R = a0 + a1/T^2 exp(-a2/T) + a3 y^2 + (a4 - a5/(T - a7)^2) y^J, y = (T - a7)/(T + a6), "
                  "times R = 8.31439 kJ/(kmol K); quartic least squares at %d points over %s-%s K, max deviation "
                  "%.3f %%; Cp(%s K) = %.3f kJ/(kmol K)" % (FIT_POINTS, c["Tmin"], c["Tmax"], 100.0 * dev, c["Tmin"],
                                                            points[0][1]))

    def hf_only(self, row, value, source, remark):
        row["IdealGasEnthalpyOfFormation@298"] = self.fmt12(value)
        self.note(row["CASN"], row["Name"], "formation at 298.15 K", "IdealGasEnthalpyOfFormation@298", source,
                  "J/mol = kJ/kmol; %s; no public table on hand gives its Gibbs energy of formation" % remark)

    def sulfuric_acid(self, row):
        rows, path = self.table(SULFURIC_ACID_GAS)
        self.formation(row, rows, path, "the ideal gas; Yaws Hf %s J/mol" % self.yaws_hf[row["CASN"]]["Hfg"])
        self.gas_cp(row, rows, path, "sulfuric acid Cp fit")

    def rows(self):
        out = []
        for cas, name, formula, counts, listed in SPECIES:
            row = self.blank(cas, name, "")
            self.species_identity(row, formula, counts, listed)
            self.yaws_boiling_point(row)
            self.yaws_critical(row, " with R = 8.31439 kJ/(kmol K)")
            if cas in self.trc:
                self.trc_cp(row)
            if cas == "57-13-6":
                self.hf_only(row, float(self.yaws_hf[cas]["Hfg"]), YAWS_HF,
                             "API TDB (Albahri) gives %s, the TRC gas table %s" % (self.api_hf[cas]["Hfg"],
                                                                                 self.trc[cas]["Hfg"]))
            elif cas == "108-19-0":
                self.hf_only(row, float(self.trc[cas]["Hfg"]), TRC_CP, "the only value on hand")
            elif cas == "7664-93-9":
                self.sulfuric_acid(row)
            missing = [f for f in ("NormalBoilingPoint", "CriticalTemperature", "Poly5IdealGasCpA",
                                   "IdealGasEnthalpyOfFormation@298") if row[f] == ""]
            self.note(cas, name, "not shipped", " ".join(missing + ["Antoine5Log*", "Rackett*", "liquid and "
                      "transport correlations"]), "none",
                      "no public table on hand gives them: empty; a host that needs them gives them with the compound")
            out.append(row)
        return out
