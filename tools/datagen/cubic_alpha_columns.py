"""Extended and predictive SRK columns of the compound table (used by make_compounds.py).

SRKMathiasCopemanA/B/C: the Mathias-Copeman c1, c2, c3 of
chemsep/mathias_copeman.csv (fitted for SRK, see that folder's README); a
cell the source leaves blank stays empty (absent).

PSRKPenelouxC: an estimate, the Peneloux-Rauzy-Freze (1982) correlation
c = 0.40768 (0.29441 - Z_RA) R Tc / Pc with our own Tc, Pc (kPa), R = 8.31439
and the Rackett compressibility Z_RA that makes the Rackett equation
V = (R Tc / Pc) Z_RA^(1 + (1 - T/Tc)^(2/7)) give our StandardLiquidDensity at
LiquidDensityRefT; written with the opposite sign (m3/kmol), because the
model adds the translation to V.
"""

import csv
import os

CUBIC_ALPHA_COLUMNS = ["SRKMathiasCopemanA", "SRKMathiasCopemanB", "SRKMathiasCopemanC", "PSRKPenelouxC"]

MC_FILE = "chemsep/mathias_copeman.csv"
R_LIB = 8.31439


def read_mathias_copeman(public):
    table = {}
    with open(os.path.join(public, MC_FILE), newline="", encoding="utf-8") as handle:
        for row in csv.DictReader(handle):
            table.setdefault(row["CAS"].strip(), (row["c1"].strip(), row["c2"].strip(), row["c3"].strip()))
    return table


def _num(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def fill_cubic_alpha(row, cas, mc_table, note, fmt12):
    """Writes the four cells of row; note(group, fields, source, remark)."""
    mc = mc_table.get(cas)
    fields = ("SRKMathiasCopemanA", "SRKMathiasCopemanB", "SRKMathiasCopemanC")
    if mc is None:
        for f in fields:
            row[f] = ""
        note("Mathias-Copeman alpha", "SRKMathiasCopemanA-C", "none", "not in the source: absent")
    else:
        for f, text in zip(fields, mc):
            value = _num(text)
            row[f] = fmt12(value) if value is not None else ""
        note("Mathias-Copeman alpha", "SRKMathiasCopemanA-C", MC_FILE,
             "c1, c2, c3 of the SRK fit as the source gives them; a blank one absent")
    tc, pc, mw, rho, t = (_num(row.get(k)) for k in ("CriticalTemperature", "CriticalPressure", "MolecularWeight",
                                                      "StandardLiquidDensity", "LiquidDensityRefT"))
    if None in (tc, pc, mw, rho, t) or pc <= 0.0 or rho <= 0.0 or not 0.0 < t < tc:
        row["PSRKPenelouxC"] = ""
        note("volume translation", "PSRKPenelouxC", "none", "no Tc, Pc or liquid density below Tc: absent")
        return
    zra = (mw / rho * pc / (R_LIB * tc)) ** (1.0 / (1.0 + (1.0 - t / tc) ** (2.0 / 7.0)))
    row["PSRKPenelouxC"] = fmt12(0.40768 * (zra - 0.29441) * R_LIB * tc / pc)
    note("volume translation", "PSRKPenelouxC", "estimate: Peneloux-Rauzy-Freze (1982)",
         "0.40768 (Z_RA - 0.29441) R Tc / Pc, m3/kmol, Z_RA %.5f from the Rackett equation at "
         "StandardLiquidDensity; added to V" % zra)
