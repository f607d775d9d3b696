#!/usr/bin/env python3
"""Builds the curated pure-compound source table of the library.

    python3 tools/datagen/make_compounds.py [PUBLIC_DATA_DIR] [OUTPUT_DIR]

Defaults: PUBLIC_DATA_DIR = /work/shared/data/public, OUTPUT_DIR = data/compounds
beside this repository's root.  Writes compounds.tsv (one row per compound,
columns named after the compound-database fields) and sources.tsv (where every
group of fields came from and how it was converted or fitted).

This is a development-time tool: it reads the public data collection, which is
not part of the repository, and it is never run by the build or the tests; the
TSV files it writes are committed.  Python 3 standard library only.  The output
is deterministic: the same inputs give byte-identical files.

Units written: K, kPa, m3/kmol, kg/m3, kJ/kmol, kJ/(kmol K), kg/kmol.
"""

import csv
import math
import re
import os
import sys
import xml.etree.ElementTree as ET

from activity_columns import ACTIVITY_COLUMNS, ActivityColumns
from cubic_alpha_columns import CUBIC_ALPHA_COLUMNS, fill_cubic_alpha, read_mathias_copeman
from transport_columns import TRANSPORT_COLUMNS, TransportColumns
from gasification_columns import GASIFICATION_COLUMNS, GasificationColumns
from formation_columns import FormationColumns
from janaf_rows import JanafRows
from urea_acid_rows import UreaAcidRows

R_LIB = 8.31439          # kJ/(kmol K), the gas constant of the ideal-gas polynomial code
T_STD = 288.7055555555555  # 60 degF, reference of the standard liquid density
T_298 = 298.15
LN10 = math.log(10.0)
# Vapour-pressure rules that tovdb enforces at build time: Psat(Tb) against 101.325 kPa, an exact
# conversion against its source (12 significant digits written), a fit against its source over
# the fitted range. A row that cannot meet them is named in vapour_pressure_exceptions.tsv.
VP_TB_TOL = 0.003
VP_EXACT_TOL = 1e-6
VP_FIT_TOL = 0.01
VP_POINTS = 9
CAS_LIKE = re.compile(r"^\d+-\d\d-\d$")

# ---------------------------------------------------------------------------
# The curated compound list.  Row order gives IdentificationNumber (1..N):
# append new compounds at the end and never reorder, so ids stay stable.
# (CAS, Name, ChemicalFamily code)
# ---------------------------------------------------------------------------
COMPOUNDS = [
    # water, permanent, acid and other inorganic gases
    ("7732-18-5", "Water", "OI"),
    ("1333-74-0", "Hydrogen", "LX"),
    ("7440-59-7", "Helium", "LX"),
    ("7440-01-9", "Neon", "LX"),
    ("7440-37-1", "Argon", "LX"),
    ("7439-90-9", "Krypton", "LX"),
    ("7440-63-3", "Xenon", "LX"),
    ("7727-37-9", "Nitrogen", "LX"),
    ("7782-44-7", "Oxygen", "LX"),
    ("7782-50-5", "Chlorine", "LX"),
    ("630-08-0", "Carbon Monoxide", "IG"),
    ("124-38-9", "Carbon Dioxide", "IG"),
    ("7783-06-4", "Hydrogen Sulfide", "IG"),
    ("7446-09-5", "Sulfur Dioxide", "IG"),
    ("7446-11-9", "Sulfur Trioxide", "IG"),
    ("463-58-1", "Carbonyl Sulfide", "IG"),
    ("75-15-0", "Carbon Disulfide", "SF"),
    ("7664-41-7", "Ammonia", "IB"),
    ("7647-01-0", "Hydrogen Chloride", "IC"),
    ("10102-43-9", "Nitric Oxide", "IG"),
    ("10102-44-0", "Nitrogen Dioxide", "IG"),
    ("10024-97-2", "Nitrous Oxide", "IG"),
    ("74-90-8", "Hydrogen Cyanide", "NX"),
    # n-alkanes C1-C20
    ("74-82-8", "Methane", "AA"),
    ("74-84-0", "Ethane", "AA"),
    ("74-98-6", "Propane", "AA"),
    ("106-97-8", "n-Butane", "AA"),
    ("109-66-0", "n-Pentane", "AA"),
    ("110-54-3", "n-Hexane", "AA"),
    ("142-82-5", "n-Heptane", "AA"),
    ("111-65-9", "n-Octane", "AA"),
    ("111-84-2", "n-Nonane", "AA"),
    ("124-18-5", "n-Decane", "AA"),
    ("1120-21-4", "n-Undecane", "AA"),
    ("112-40-3", "n-Dodecane", "AA"),
    ("629-50-5", "n-Tridecane", "AA"),
    ("629-59-4", "n-Tetradecane", "AA"),
    ("629-62-9", "n-Pentadecane", "AA"),
    ("544-76-3", "n-Hexadecane", "AA"),
    ("629-78-7", "n-Heptadecane", "AA"),
    ("593-45-3", "n-Octadecane", "AA"),
    ("629-92-5", "n-Nonadecane", "AA"),
    ("112-95-8", "n-Eicosane", "AA"),
    # branched alkanes C4-C8
    ("75-28-5", "Isobutane", "MA"),
    ("78-78-4", "Isopentane", "MA"),
    ("463-82-1", "Neopentane", "DA"),
    ("75-83-2", "2,2-Dimethylbutane", "DA"),
    ("79-29-8", "2,3-Dimethylbutane", "DA"),
    ("107-83-5", "2-Methylpentane", "MA"),
    ("96-14-0", "3-Methylpentane", "MA"),
    ("591-76-4", "2-Methylhexane", "MA"),
    ("589-34-4", "3-Methylhexane", "MA"),
    ("590-35-2", "2,2-Dimethylpentane", "DA"),
    ("565-59-3", "2,3-Dimethylpentane", "DA"),
    ("108-08-7", "2,4-Dimethylpentane", "DA"),
    ("562-49-2", "3,3-Dimethylpentane", "DA"),
    ("617-78-7", "3-Ethylpentane", "OA"),
    ("464-06-2", "2,2,3-Trimethylbutane", "OA"),
    ("592-27-8", "2-Methylheptane", "MA"),
    ("589-81-1", "3-Methylheptane", "MA"),
    ("589-53-7", "4-Methylheptane", "MA"),
    ("589-43-5", "2,4-Dimethylhexane", "DA"),
    ("592-13-2", "2,5-Dimethylhexane", "DA"),
    ("540-84-1", "2,2,4-Trimethylpentane", "OA"),
    ("565-75-3", "2,3,4-Trimethylpentane", "OA"),
    # olefins, dienes, alkynes
    ("74-85-1", "Ethylene", "AE"),
    ("115-07-1", "Propylene", "AE"),
    ("106-98-9", "1-Butene", "AE"),
    ("590-18-1", "cis-2-Butene", "BE"),
    ("624-64-6", "trans-2-Butene", "BE"),
    ("115-11-7", "Isobutene", "ME"),
    ("106-99-0", "1,3-Butadiene", "DE"),
    ("590-19-2", "1,2-Butadiene", "DE"),
    ("78-79-5", "Isoprene", "DE"),
    ("109-67-1", "1-Pentene", "AE"),
    ("627-20-3", "cis-2-Pentene", "BE"),
    ("646-04-8", "trans-2-Pentene", "BE"),
    ("563-46-2", "2-Methyl-1-butene", "ME"),
    ("513-35-9", "2-Methyl-2-butene", "ME"),
    ("563-45-1", "3-Methyl-1-butene", "ME"),
    ("592-41-6", "1-Hexene", "AE"),
    ("592-76-7", "1-Heptene", "AE"),
    ("111-66-0", "1-Octene", "AE"),
    ("110-83-8", "Cyclohexene", "CE"),
    ("463-49-0", "Propadiene", "DE"),
    ("74-86-2", "Acetylene", "YY"),
    ("74-99-7", "Methylacetylene", "YY"),
    # cycloalkanes
    ("287-92-3", "Cyclopentane", "CA"),
    ("96-37-7", "Methylcyclopentane", "GA"),
    ("1640-89-7", "Ethylcyclopentane", "GA"),
    ("110-82-7", "Cyclohexane", "CA"),
    ("108-87-2", "Methylcyclohexane", "HA"),
    ("1678-91-7", "Ethylcyclohexane", "HA"),
    ("493-02-7", "trans-Decalin", "RA"),
    # aromatics
    ("71-43-2", "Benzene", "AR"),
    ("108-88-3", "Toluene", "AR"),
    ("100-41-4", "Ethylbenzene", "AR"),
    ("95-47-6", "o-Xylene", "BR"),
    ("108-38-3", "m-Xylene", "BR"),
    ("106-42-3", "p-Xylene", "BR"),
    ("100-42-5", "Styrene", "MR"),
    ("98-82-8", "Cumene", "BR"),
    ("103-65-1", "n-Propylbenzene", "AR"),
    ("104-51-8", "n-Butylbenzene", "AR"),
    ("95-63-6", "1,2,4-Trimethylbenzene", "BR"),
    ("108-67-8", "Mesitylene", "BR"),
    ("91-20-3", "Naphthalene", "DR"),
    ("90-12-0", "1-Methylnaphthalene", "DR"),
    ("92-52-4", "Biphenyl", "PR"),
    # alcohols
    ("67-56-1", "Methanol", "AL"),
    ("64-17-5", "Ethanol", "AL"),
    ("71-23-8", "1-Propanol", "AL"),
    ("67-63-0", "Isopropanol", "OL"),
    ("71-36-3", "1-Butanol", "AL"),
    ("78-92-2", "2-Butanol", "OL"),
    ("78-83-1", "Isobutanol", "OL"),
    ("75-65-0", "tert-Butanol", "OL"),
    ("71-41-0", "1-Pentanol", "AL"),
    ("111-27-3", "1-Hexanol", "AL"),
    ("108-93-0", "Cyclohexanol", "CL"),
    ("108-95-2", "Phenol", "RL"),
    # glycols and polyols
    ("107-21-1", "Ethylene Glycol", "PL"),
    ("111-46-6", "Diethylene Glycol", "PL"),
    ("112-27-6", "Triethylene Glycol", "PL"),
    ("112-60-7", "Tetraethylene Glycol", "PL"),
    ("56-81-5", "Glycerol", "PL"),
    # amines and alkanolamines
    ("141-43-5", "Monoethanolamine", "PN"),
    ("111-42-2", "Diethanolamine", "PN"),
    ("105-59-9", "Methyldiethanolamine", "PN"),
    ("102-71-6", "Triethanolamine", "PN"),
    ("110-97-4", "Diisopropanolamine", "PN"),
    ("110-85-0", "Piperazine", "PM"),
    ("107-15-3", "Ethylenediamine", "PM"),
    ("74-89-5", "Methylamine", "AM"),
    ("75-04-7", "Ethylamine", "AM"),
    ("109-89-7", "Diethylamine", "BM"),
    ("75-50-3", "Trimethylamine", "BM"),
    ("121-44-8", "Triethylamine", "BM"),
    # ketones
    ("67-64-1", "Acetone", "KK"),
    ("78-93-3", "Methyl Ethyl Ketone", "KK"),
    ("108-10-1", "Methyl Isobutyl Ketone", "KK"),
    ("107-87-9", "2-Pentanone", "KK"),
    ("96-22-0", "3-Pentanone", "KK"),
    ("108-94-1", "Cyclohexanone", "KK"),
    # aldehydes
    ("50-00-0", "Formaldehyde", "LD"),
    ("75-07-0", "Acetaldehyde", "LD"),
    ("123-38-6", "Propanal", "LD"),
    ("123-72-8", "Butanal", "LD"),
    # acids
    ("64-19-7", "Acetic Acid", "AC"),
    ("79-09-4", "Propionic Acid", "AC"),
    ("107-92-6", "n-Butyric Acid", "AC"),
    ("79-10-7", "Acrylic Acid", "OC"),
    # ethers
    ("115-10-6", "Dimethyl Ether", "AT"),
    ("540-67-0", "Methyl Ethyl Ether", "AT"),
    ("60-29-7", "Diethyl Ether", "AT"),
    ("108-20-3", "Diisopropyl Ether", "AT"),
    ("1634-04-4", "Methyl tert-Butyl Ether", "AT"),
    ("637-92-3", "Ethyl tert-Butyl Ether", "AT"),
    ("994-05-8", "Methyl tert-Pentyl Ether", "AT"),
    ("109-99-9", "Tetrahydrofuran", "OT"),
    ("123-91-1", "1,4-Dioxane", "OT"),
    # esters
    ("107-31-3", "Methyl Formate", "FS"),
    ("79-20-9", "Methyl Acetate", "ES"),
    ("141-78-6", "Ethyl Acetate", "ES"),
    ("123-86-4", "n-Butyl Acetate", "ES"),
    ("108-05-4", "Vinyl Acetate", "ES"),
    # sulfur compounds
    ("74-93-1", "Methyl Mercaptan", "SD"),
    ("75-08-1", "Ethyl Mercaptan", "SD"),
    ("107-03-9", "n-Propyl Mercaptan", "SD"),
    ("75-18-3", "Dimethyl Sulfide", "SF"),
    ("624-92-0", "Dimethyl Disulfide", "SF"),
    ("110-02-1", "Thiophene", "SF"),
    ("126-33-0", "Sulfolane", "SP"),
    ("67-68-5", "Dimethyl Sulfoxide", "SP"),
    # other solvents and intermediates
    ("75-05-8", "Acetonitrile", "NX"),
    ("68-12-2", "N,N-Dimethylformamide", "PM"),
    ("110-86-1", "Pyridine", "OM"),
    ("98-01-1", "Furfural", "PO"),
    ("75-21-8", "Ethylene Oxide", "CT"),
    ("75-56-9", "Propylene Oxide", "CT"),
    ("74-87-3", "Methyl Chloride", "AH"),
    ("75-01-4", "Vinyl Chloride", "AH"),
    ("107-06-2", "1,2-Dichloroethane", "AH"),
    ("67-66-3", "Chloroform", "PH"),
    ("56-23-5", "Carbon Tetrachloride", "PH"),
    # the physical-solvent package's first solvent
    ("108-32-7", "Propylene Carbonate", "PO"),
]

# Conventional formulas for carbon-free species (Hill order would give e.g.
# "H3N" or "O2S"); same atoms as the Hill formula computed from the structure.
CONVENTIONAL_FORMULA = {
    "7664-41-7": "NH3", "7647-01-0": "HCl", "7783-06-4": "H2S", "7446-09-5": "SO2",
    "7446-11-9": "SO3", "10102-43-9": "NO", "10102-44-0": "NO2", "10024-97-2": "N2O",
    "74-90-8": "HCN",
}

# Formulas of the compounds that cannot burn (their combustion enthalpy is 0).
NON_COMBUSTIBLE = {"H2O", "N2", "O2", "Ar", "He", "CO2", "Ne", "Xe", "Kr", "Rn"}

COLUMNS = [
    "Name", "Formula", "CASN", "ChemicalFamily", "Notes", "Owner", "CreationInfo", "UNIFACStructure",
    "IdentificationNumber",
    "ComponentType", "MinT", "MaxT", "MinP", "MaxP", "NormalBoilingPoint", "MolecularWeight",
    "CriticalTemperature", "CriticalPressure", "CriticalVolume", "CriticalCompressibility", "AcentricFactor",
    "Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE",
    "Poly5IdealGasCpTmin", "Poly5IdealGasCpTmax",
    "RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN", "RackettLiquidDensityTc",
    "RackettLiquidDensityTmin", "RackettLiquidDensityTmax",
    "StandardLiquidDensity", "LiquidDensityRefT", "LiquidDensity@298",
    "IdealGasEnthalpyOfFormationA", "IdealGasEnthalpyOfFormationB", "IdealGasEnthalpyOfFormationC",
    "IdealGasEnthalpyOfFormation@298",
    "IdealGasGibbsFreeEnergyOfFormationA", "IdealGasGibbsFreeEnergyOfFormationB",
    "IdealGasGibbsFreeEnergyOfFormationC", "IdealGasGibbsFreeEnergyOfFormation@298",
    "Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE",
    "Antoine5LogTmin", "Antoine5LogTmax",
    "WilsonMolarVolume", "EnthalpyOfCombustionAt298", "RON", "MON",
] + TRANSPORT_COLUMNS + CUBIC_ALPHA_COLUMNS + GASIFICATION_COLUMNS + [
    "RadiusOfGyration", "DipoleMoment",
] + ACTIVITY_COLUMNS + [
    "Synonyms",
    # Ions only (rows written by hand); empty for the databank's molecules.
    "ElectricCharge",
]

# ---------------------------------------------------------------------------
# Number formatting and small numerics
# ---------------------------------------------------------------------------


def fmt(x):
    """Shortest text of x that reads back to the same double, 'e' for big/small."""
    if x is None:
        return ""
    if x == 0.0:
        return "0"
    for digits in range(6, 18):
        text = "%.*g" % (digits, x)
        if float(text) == x:
            return text
    return repr(x)


def fmt12(x):
    """Derived numbers: twelve significant digits hide conversion noise."""
    if x is None:
        return ""
    return fmt(float("%.12g" % x))


def lstsq(rows, rhs):
    """Linear least squares by Householder QR on column-scaled data."""
    m = len(rows)
    n = len(rows[0])
    scale = [max(abs(r[j]) for r in rows) or 1.0 for j in range(n)]
    a = [[r[j] / scale[j] for j in range(n)] for r in rows]
    b = list(rhs)
    for k in range(n):
        norm = math.sqrt(sum(a[i][k] ** 2 for i in range(k, m)))
        if norm == 0.0:
            raise ValueError("rank-deficient least-squares problem")
        alpha = -norm if a[k][k] > 0 else norm
        v = [0.0] * m
        v[k] = a[k][k] - alpha
        for i in range(k + 1, m):
            v[i] = a[i][k]
        vnorm2 = sum(v[i] ** 2 for i in range(k, m))
        for j in range(k, n):
            s = sum(v[i] * a[i][j] for i in range(k, m)) * 2.0 / vnorm2
            for i in range(k, m):
                a[i][j] -= s * v[i]
        s = sum(v[i] * b[i] for i in range(k, m)) * 2.0 / vnorm2
        for i in range(k, m):
            b[i] -= s * v[i]
    x = [0.0] * n
    for k in range(n - 1, -1, -1):
        x[k] = (b[k] - sum(a[k][j] * x[j] for j in range(k + 1, n))) / a[k][k]
    return [x[j] / scale[j] for j in range(n)]


def linspace(lo, hi, count):
    return [lo + (hi - lo) * i / (count - 1) for i in range(count)]


def antoine5(c, t):
    """kPa from log10 P = A + B/T + C log10 T + D T + E T^2."""
    return 10.0 ** (c[0] + c[1] / t + c[2] * math.log10(t) + c[3] * t + c[4] * t * t)


def poly_cp(c, t):
    return c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])))


def rackett(a, b, n, tc, t):
    return a * b ** (-((1.0 - t / tc) ** n))


# ---------------------------------------------------------------------------
# Readers of the public data
# ---------------------------------------------------------------------------


def read_tsv(path, key="CAS"):
    """First row per CAS number; cells stripped."""
    table = {}
    with open(path, newline="", encoding="utf-8") as handle:
        reader = csv.DictReader(handle, delimiter="\t")
        for row in reader:
            cas = (row.get(key) or "").strip()
            if cas and cas not in table:
                table[cas] = {k: (v or "").strip() for k, v in row.items() if k is not None}
    return table


def num(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def read_chemsep(path):
    table = {}
    root = ET.parse(path).getroot()
    for comp in root:
        entry = {}
        for child in comp:
            if len(child) == 0:
                entry[child.tag] = child.get("value")
            elif child.tag == "UnifacVLE":
                entry[child.tag] = [(int(g.get("id")), int(g.get("value"))) for g in child]
            else:
                corr = {"units": child.get("units")}
                for sub in child:
                    corr[sub.tag] = sub.get("value")
                entry[child.tag] = corr
        cas = entry.get("CAS")
        if cas and cas not in table:
            table[cas] = entry
    return table


def read_pubchem(path):
    table = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            cells = line.rstrip("\n").split("\t")
            if len(cells) > 8 and cells[1] not in table:
                table[cells[1]] = {"formula": cells[2], "mw": num(cells[3]), "names": cells[7:]}
    return table


def read_gibbs60(path):
    """CAS -> list of (T, dGf kJ/kmol) from the long table, unflagged points only."""
    points = {}
    with open(path, newline="", encoding="utf-8") as handle:
        for row in csv.DictReader(handle, delimiter="\t"):
            if not row["dGf_kJ_per_mol"].strip():
                continue
            points.setdefault(row["key"], []).append(
                (float(row["T_K"]), float(row["dGf_kJ_per_mol"]) * 1000.0, row["flag"].strip(), row["route"]))
    return points


def read_iapws(folder):
    const = {}
    with open(os.path.join(folder, "iapws95_constants.tsv"), encoding="utf-8") as handle:
        for row in csv.DictReader(handle, delimiter="\t"):
            const[row["name"]] = float(row["value"])
    aux = {"pressure": [], "liquid_density": []}
    with open(os.path.join(folder, "iapws_sat_aux.tsv"), encoding="utf-8") as handle:
        for row in csv.DictReader(handle, delimiter="\t"):
            if row["equation"] in aux:
                aux[row["equation"]].append(
                    (float(row["value"]), float(row["exponent_numerator"]) / float(row["exponent_denominator"])))
    return const, aux


# ---------------------------------------------------------------------------
# Molecular formula from SMILES (organic subset and bracket atoms)
# ---------------------------------------------------------------------------

VALENCES = {"B": (3,), "C": (4,), "N": (3, 5), "O": (2,), "P": (3, 5), "S": (2, 4, 6),
            "F": (1,), "Cl": (1,), "Br": (1,), "I": (1,)}
BOND_ORDER = {"-": 1, "=": 2, "#": 3, ":": 1}


def smiles_atoms(smiles):
    """Element counts of a SMILES text, implicit hydrogens included."""
    atoms = []       # [element, explicit H or None, aromatic, bond order sum]
    stack = []
    prev = None
    bond = None
    rings = {}
    i = 0
    while i < len(smiles):
        ch = smiles[i]
        if ch == "(":
            stack.append(prev)
            i += 1
            continue
        if ch == ")":
            prev = stack.pop()
            i += 1
            continue
        if ch in BOND_ORDER:
            bond = BOND_ORDER[ch]
            i += 1
            continue
        if ch in "/\\.":
            if ch == ".":
                prev = None
            i += 1
            continue
        if ch.isdigit() or ch == "%":
            if ch == "%":
                label = smiles[i + 1:i + 3]
                i += 3
            else:
                label = ch
                i += 1
            if label in rings:
                other, ring_bond = rings.pop(label)
                order = bond or ring_bond or 1
                atoms[other][3] += order
                atoms[prev][3] += order
            else:
                rings[label] = (prev, bond)
            bond = None
            continue
        if ch == "[":
            end = smiles.index("]", i)
            body = smiles[i + 1:end]
            j = 0
            while j < len(body) and body[j].isdigit():
                j += 1
            elem = body[j]
            j += 1
            if j < len(body) and body[j].islower() and body[j] != "H":
                elem += body[j]
                j += 1
            aromatic = elem[0].islower()
            elem = elem[0].upper() + elem[1:]
            hcount = 0
            if j < len(body) and body[j] == "H":
                j += 1
                digits = ""
                while j < len(body) and body[j].isdigit():
                    digits += body[j]
                    j += 1
                hcount = int(digits) if digits else 1
            atoms.append([elem, hcount, aromatic, 0])
            i = end + 1
        else:
            two = smiles[i:i + 2]
            if two in ("Cl", "Br"):
                elem, aromatic, i = two, False, i + 2
            elif ch in "BCNOPSFI":
                elem, aromatic, i = ch, False, i + 1
            elif ch in "bcnops":
                elem, aromatic, i = ch.upper(), True, i + 1
            else:
                raise ValueError("unsupported SMILES character %r in %s" % (ch, smiles))
            atoms.append([elem, None, aromatic, 0])
        index = len(atoms) - 1
        if prev is not None:
            order = bond or 1
            atoms[prev][3] += order
            atoms[index][3] += order
        bond = None
        prev = index
    counts = {}
    for elem, hcount, aromatic, bonds in atoms:
        counts[elem] = counts.get(elem, 0) + 1
        if hcount is None:
            used = bonds + (1 if aromatic else 0)
            valence = next((v for v in VALENCES[elem] if v >= used), used)
            hcount = valence - used
        if hcount:
            counts["H"] = counts.get("H", 0) + hcount
    return counts


def hill_formula(counts):
    def part(elem):
        n = counts[elem]
        return elem + (str(n) if n > 1 else "")
    if "C" in counts:
        order = ["C"] + (["H"] if "H" in counts else []) + sorted(e for e in counts if e not in ("C", "H"))
    else:
        order = sorted(counts)
    return "".join(part(e) for e in order)


def read_atomic_weights(path):
    weights = {}
    with open(path, newline="", encoding="utf-8") as handle:
        for row in csv.DictReader(handle, delimiter="\t"):
            weights[row["Symbol"]] = float(row["AtomicWeight"])
    return weights


# ---------------------------------------------------------------------------
# Field builders.  Each returns (values dict, source text, note text).
# ---------------------------------------------------------------------------


class Builder:
    def __init__(self, public):
        chem = os.path.join(public, "chemicals")
        self.cs = read_chemsep(os.path.join(public, "chemsep", "ChemSep8.32.xml"))
        self.iupac = read_tsv(os.path.join(chem, "Critical Properties", "IUPACOrganicCriticalProps.tsv"))
        self.poling_cp = read_tsv(os.path.join(chem, "Heat Capacity", "PolingDatabank.tsv"))
        self.poling_antoine = read_tsv(os.path.join(chem, "Vapor Pressure", "Antoine Collection Poling.tsv"))
        self.poling_wagner = read_tsv(os.path.join(chem, "Vapor Pressure", "Wagner Collection Poling.tsv"))
        self.perry_vp = read_tsv(os.path.join(chem, "Vapor Pressure",
                                              "Table 2-8 Vapor Pressure of Inorganic and Organic Liquids.tsv"))
        self.perry105 = read_tsv(os.path.join(chem, "Density", "Perry Parameters 105.tsv"))
        self.janaf = read_tsv(os.path.join(chem, "Reactions", "JANAF_1998.tsv"))
        self.atct = read_tsv(os.path.join(chem, "Reactions", "ATcT 1.112 (g).tsv"))
        self.yaws_tb = read_tsv(os.path.join(chem, "Phase Change", "Yaws Boiling Points.tsv"))
        self.pubchem = read_pubchem(os.path.join(chem, "Identifiers", "chemical identifiers pubchem small.tsv"))
        self.gibbs60 = read_gibbs60(os.path.join(public, "formation", "gibbs_formation_60_long.tsv"))
        self.iapws_const, self.iapws_aux = read_iapws(os.path.join(public, "iapws"))
        self.water_tb = None
        with open(os.path.join(public, "iapws", "iapws_sat_aux_check.tsv"), encoding="utf-8") as handle:
            for check in csv.DictReader(handle, delimiter="\t"):
                if float(check["ps_MPa"]) == 0.101325:
                    self.water_tb = float(check["T_K"])
        self.weights = read_atomic_weights(os.path.join(public, "unifac", "elements.tsv"))
        self.sources = []
        self.checks = []
        # Source points of every vapour-pressure row and the rows excused from a check, for tovdb.
        self.vp_points = []
        self.vp_exceptions = []
        self.transport = TransportColumns(public, lstsq, linspace, read_tsv, fmt, fmt12)
        self.gasification = GasificationColumns(lstsq, linspace, fmt, fmt12)
        self.activity = ActivityColumns("chemsep/ChemSep8.32.xml", fmt, fmt12)
        self.mathias_copeman = read_mathias_copeman(public)

    def note(self, cas, name, group, fields, source, remark=""):
        self.sources.append((cas, name, group, fields, source, remark))

    # -- water from the IAPWS releases ---------------------------------------
    def water_psat_kpa(self, t):
        tc = self.iapws_const["Tc"]
        pc = self.iapws_const["pc"] * 1000.0
        theta = 1.0 - t / tc
        s = sum(a * theta ** e for a, e in self.iapws_aux["pressure"])
        return pc * math.exp(tc / t * s)

    def water_rho_liq(self, t):
        tc = self.iapws_const["Tc"]
        theta = 1.0 - t / tc
        return self.iapws_const["rhoc"] * (1.0 + sum(b * theta ** e for b, e in self.iapws_aux["liquid_density"]))

    # -- one compound --------------------------------------------------------
    def build(self, ident, cas, name, family):
        cs = self.cs.get(cas)
        if cs is None:
            raise SystemExit("compound %s (%s) is not in the ChemSep databank" % (name, cas))
        row = {c: "" for c in COLUMNS}
        row.update({"Name": name, "CASN": cas, "ChemicalFamily": family, "IdentificationNumber": str(ident)})
        cs_file = "chemsep/ChemSep8.32.xml"

        # identity ---------------------------------------------------------
        counts = smiles_atoms(cs["Smiles"].strip())
        formula = hill_formula(counts)
        mw_formula = sum(self.weights[e] * n for e, n in counts.items())
        mw = num(cs["MolecularWeight"])
        if abs(mw_formula - mw) > 0.02:
            raise SystemExit("%s: formula %s weighs %.4f, databank MW %.4f" % (name, formula, mw_formula, mw))
        pc_entry = self.pubchem.get(cas)
        if pc_entry and pc_entry["formula"] != formula:
            raise SystemExit("%s: formula %s differs from the identifier table's %s" % (name, formula, pc_entry["formula"]))
        row["Formula"] = CONVENTIONAL_FORMULA.get(cas, formula)
        row["MolecularWeight"] = fmt(mw)
        groups = cs.get("UnifacVLE")
        if groups:
            row["UNIFACStructure"] = " ".join("%d %d" % (count, sub) for sub, count in groups)
        synonyms = self.synonyms(cas, name, cs)
        row["Synonyms"] = "; ".join(synonyms)
        self.note(cas, name, "identity", "Formula MolecularWeight UNIFACStructure", cs_file,
                  "Formula: Hill order of the atoms of the databank's SMILES %s%s; its weight from "
                  "unifac/elements.tsv agrees with MW within %.3f kg/kmol%s" % (
                      cs["Smiles"], " (written " + row["Formula"] + ")" if cas in CONVENTIONAL_FORMULA else "",
                      abs(mw_formula - mw),
                      "; UNIFACStructure: the databank's UNIFAC-VLE groups as count/subgroup pairs "
                      "(subgroup numbering of unifac/unifac_rev5_subgroups.tsv)" if groups else
                      "; the databank gives no UNIFAC-VLE groups"))
        if synonyms:
            self.note(cas, name, "synonyms", "Synonyms",
                      "chemsep/ChemSep8.32.xml; chemicals/Critical Properties/IUPACOrganicCriticalProps.tsv; "
                      "chemicals/Identifiers/chemical identifiers pubchem small.tsv", "names other than Name, lower case as given")

        # molecular size and polarity (virial models) ----------------------
        rg = num(cs.get("RadiusOfGyration"))
        mu = num(cs.get("DipoleMoment"))
        if rg is not None and rg > 0.0:
            row["RadiusOfGyration"] = fmt(rg)
        if mu is not None:
            row["DipoleMoment"] = fmt(mu)
        if row["RadiusOfGyration"] or row["DipoleMoment"]:
            self.note(cas, name, "size and polarity", "RadiusOfGyration DipoleMoment",
                      cs_file + " RadiusOfGyration (m), DipoleMoment (C m)",
                      "as given; a radius of gyration of 0 is taken as not given")

        # boiling point ----------------------------------------------------
        tb = num(cs.get("NormalBoilingPointTemperature"))
        yaws = num(self.yaws_tb.get(cas, {}).get("Tb"))
        if tb is not None:
            remark = "Yaws Tb %s K (difference %+.2f K)" % (fmt(yaws), yaws - tb) if yaws else ""
            self.note(cas, name, "boiling point", "NormalBoilingPoint", cs_file + " NormalBoilingPointTemperature",
                      remark)
        else:
            tb = yaws
            ttp = num(cs.get("TriplePointTemperature"))
            remark = "the databank gives none"
            if ttp and tb < ttp:
                remark += "; below the triple point (%s K): the normal sublimation temperature" % fmt(ttp)
            self.note(cas, name, "boiling point", "NormalBoilingPoint",
                      "chemicals/Phase Change/Yaws Boiling Points.tsv", remark)
        if cas == "7732-18-5":
            tb = self.water_tb
            self.sources[-1] = (cas, name, "boiling point", "NormalBoilingPoint",
                                "iapws/iapws_sat_aux_check.tsv (IAPWS SR1-86, saturation at 0.101325 MPa)",
                                "the databank gives %s K" % cs["NormalBoilingPointTemperature"])
        elif yaws is not None and yaws != tb:
            # A boiling point that the databank's own vapour-pressure correlation contradicts while it
            # agrees with the second collection is taken from that collection (helium: 4.3 vs 4.22 K).
            wide, lo, hi = self.wide_vapour_pressure(cs)[:3]
            if (lo <= tb <= hi and lo <= yaws <= hi and abs(wide(tb) / 101.325 - 1.0) > 0.02
                    and abs(wide(yaws) / 101.325 - 1.0) <= 0.02):
                self.sources[-1] = (cas, name, "boiling point", "NormalBoilingPoint",
                                    "chemicals/Phase Change/Yaws Boiling Points.tsv",
                                    "the databank's %s K gives %.4g kPa on its own vapour-pressure correlation; "
                                    "Yaws's %s K gives %.4g kPa" % (fmt(tb), wide(tb), fmt(yaws), wide(yaws)))
                tb = yaws
            elif self.wagner_vapour_pressure(cas) is not None:
                # Likewise when the evaluated Wagner correlation contradicts the databank's boiling point
                # and agrees with the second collection's (ethanol 351.8 vs 351.44 K, 1-propanol).
                wagner, lo, hi = self.wagner_vapour_pressure(cas)[:3]
                if (lo <= tb <= hi and lo <= yaws <= hi and abs(wagner(tb) / 101.325 - 1.0) > VP_TB_TOL
                        and abs(wagner(yaws) / 101.325 - 1.0) <= VP_TB_TOL):
                    self.sources[-1] = (cas, name, "boiling point", "NormalBoilingPoint",
                                        "chemicals/Phase Change/Yaws Boiling Points.tsv",
                                        "the databank's %s K gives %.4g kPa on Poling's Wagner correlation "
                                        "(chemicals/Vapor Pressure/Wagner Collection Poling.tsv); Yaws's %s K "
                                        "gives %.4g kPa" % (fmt(tb), wagner(tb), fmt(yaws), wagner(yaws)))
                    tb = yaws
        row["NormalBoilingPoint"] = fmt(tb)

        # critical constants ---------------------------------------------------
        if cas == "7732-18-5":
            tc = self.iapws_const["Tc"]
            pc = self.iapws_const["pc"] * 1000.0
            vc = self.iapws_const["M"] / self.iapws_const["rhoc"]
            src = "iapws/iapws95_constants.tsv (IAPWS-95: Tc, pc, rhoc, M)"
            remark = "Vc = M / rhoc"
        elif self.iupac_usable(cas, cs):
            iu = self.iupac[cas]
            tc = num(iu["Tc"])
            pc = num(iu["Pc"]) / 1000.0
            vc = num(iu["Vc"]) * 1000.0 if num(iu["Vc"]) else num(cs["CriticalVolume"])
            src = "chemicals/Critical Properties/IUPACOrganicCriticalProps.tsv (IUPAC evaluated)"
            remark = "Pc Pa->kPa, Vc m3/mol->m3/kmol"
            if not num(iu["Vc"]):
                remark += "; Vc from " + cs_file + " (IUPAC gives none)"
            remark += "; databank Tc %s K, Pc %s kPa" % (fmt(num(cs["CriticalTemperature"])),
                                                       fmt(num(cs["CriticalPressure"]) / 1000.0))
        else:
            tc = num(cs["CriticalTemperature"])
            pc = num(cs["CriticalPressure"]) / 1000.0
            vc = num(cs["CriticalVolume"])
            src = cs_file + " CriticalTemperature/CriticalPressure/CriticalVolume"
            remark = "Pc Pa->kPa"
            if cas in self.iupac:
                remark += ("; the IUPAC table's row for this CAS (%s, Tc %s K) was not used: its Tc differs by more "
                           "than 0.8 %% while the databank Tc matches the upper end of the databank's vapour-pressure "
                           "correlation (%s K)" % (self.iupac[cas]["Chemical"], self.iupac[cas]["Tc"],
                                                   cs["VaporPressure"]["Tmax"]))
        zc = pc * vc / (R_LIB * tc)
        row["CriticalTemperature"] = fmt12(tc)
        row["CriticalPressure"] = fmt12(pc)
        row["CriticalVolume"] = fmt12(vc)
        row["CriticalCompressibility"] = fmt12(zc)
        self.note(cas, name, "critical constants", "CriticalTemperature CriticalPressure CriticalVolume", src, remark)
        self.note(cas, name, "critical compressibility", "CriticalCompressibility", "computed",
                  "Zc = Pc Vc / (R Tc) with R = 8.31439 kJ/(kmol K) from the values above; databank Zc %s"
                  % cs["CriticalCompressibility"])

        omega = num(cs["AcentricityFactor"])

        # vapour pressure ------------------------------------------------------
        ant, ant_range, src, remark = self.vapour_pressure(cas, name, cs, tb, tc, pc)
        for key, value in zip("ABCDE", ant):
            row["Antoine5Log" + key] = fmt12(value)
        row["Antoine5LogTmin"] = fmt(ant_range[0])
        row["Antoine5LogTmax"] = fmt(ant_range[1])
        ant = [float(row["Antoine5Log" + k]) for k in "ABCDE"]
        if ant_range[0] <= tb <= ant_range[1]:
            p_tb = antoine5(ant, tb)
            remark += "; gives %.4g kPa at Tb" % p_tb
            self.checks.append(("Psat(Tb)/101.325-1", name, p_tb / 101.325 - 1.0))
            if abs(p_tb / 101.325 - 1.0) > VP_TB_TOL:
                self.vp_exceptions.append((cas, name, "boiling point", (
                    "%.4g kPa at Tb %s K: no correlation on hand meets 101.325 kPa there within %g %%"
                    % (p_tb, fmt(tb), 100.0 * VP_TB_TOL))))
        else:
            remark += "; Tb outside the range"
            tb_note = [e[5] for e in self.sources if e[0] == cas and e[2] == "boiling point"][-1]
            self.vp_exceptions.append((cas, name, "boiling point", (
                "Tb %s K lies outside the correlation's range %s-%s K (%s)"
                % (fmt(tb), fmt(ant_range[0]), fmt(ant_range[1]), tb_note or "no liquid there"))))
        self.note(cas, name, "vapour pressure", "Antoine5LogA..E Antoine5LogTmin Antoine5LogTmax", src, remark)

        # Acentric factor.  The databank's value is kept when it matches its definition,
        # -log10(Psat(0.7 Tc) / Pc) - 1, evaluated with the Antoine5Log, Tc and Pc written here within
        # 0.02; otherwise (other critical constants chosen, or a databank value that contradicts its own
        # Tb, Tc and vapour pressure) the definition's value is written, so that an equation of state
        # built on these constants reproduces the written vapour pressure near Tr = 0.7.
        t07 = 0.7 * tc
        if ant_range[0] <= t07 <= ant_range[1]:
            omega_def = -math.log10(antoine5(ant, t07) / pc) - 1.0
            self.checks.append(("omega(definition)-omega(databank)", name, omega_def - omega))
            if abs(omega_def - omega) <= 0.02:
                self.note(cas, name, "acentric factor", "AcentricFactor", cs_file + " AcentricityFactor",
                          "its definition with the Antoine5Log, Tc and Pc written gives %.4f" % omega_def)
            else:
                self.note(cas, name, "acentric factor", "AcentricFactor", "computed",
                          "-log10(Psat(0.7 Tc)/Pc) - 1 with the Antoine5Log, Tc and Pc written (Psat(%.2f K) = "
                          "%.5g kPa); the databank's %s differs by %+.3f" % (t07, antoine5(ant, t07), fmt(omega),
                                                                          omega - omega_def))
                omega = float(fmt12(omega_def))
        else:
            self.note(cas, name, "acentric factor", "AcentricFactor", cs_file + " AcentricityFactor",
                      "0.7 Tc is outside the vapour-pressure range; not checked")
        row["AcentricFactor"] = fmt(omega)

        # ideal-gas heat capacity ----------------------------------------------
        cp, cp_range, src, remark = self.ideal_gas_cp(cas, name, cs)
        for key, value in zip("ABCDE", cp):
            row["Poly5IdealGasCp" + key] = fmt12(value)
        row["Poly5IdealGasCpTmin"] = fmt(cp_range[0])
        row["Poly5IdealGasCpTmax"] = fmt(cp_range[1])
        cp = [float(row["Poly5IdealGasCp" + k]) for k in "ABCDE"]
        cp298 = poly_cp(cp, T_298)
        remark += "; Cp(298.15 K) = %.3f kJ/(kmol K)" % cp298
        self.note(cas, name, "ideal-gas heat capacity", "Poly5IdealGasCpA..E Poly5IdealGasCpTmin Poly5IdealGasCpTmax",
                  src, remark)

        # liquid density ---------------------------------------------------------
        rk, src, remark = self.liquid_density(cas, name, cs, mw)
        a, b, n, rtc, tmin, tmax = rk
        row["RackettLiquidDensityA"] = fmt12(a)
        row["RackettLiquidDensityB"] = fmt12(b)
        row["RackettLiquidDensityN"] = fmt12(n)
        row["RackettLiquidDensityTc"] = fmt12(rtc)
        row["RackettLiquidDensityTmin"] = fmt(tmin)
        row["RackettLiquidDensityTmax"] = fmt(tmax)
        a, b, n, rtc = (float(row["RackettLiquidDensity" + k]) for k in ("A", "B", "N", "Tc"))
        self.note(cas, name, "liquid density", "RackettLiquidDensityA RackettLiquidDensityB RackettLiquidDensityN "
                  "RackettLiquidDensityTc RackettLiquidDensityTmin RackettLiquidDensityTmax", src, remark)

        t_std = T_STD if rtc > T_STD else tb
        t_298 = T_298 if rtc > T_298 else tb
        rho_std = rackett(a, b, n, rtc, t_std)
        rho_298 = rackett(a, b, n, rtc, t_298)
        if cas == "7732-18-5":
            rho_std = self.water_rho_liq(t_std)
            rho_298 = self.water_rho_liq(t_298)
        row["StandardLiquidDensity"] = fmt12(rho_std)
        row["LiquidDensityRefT"] = fmt(t_std)
        row["LiquidDensity@298"] = fmt12(rho_298)
        outside = [t for t in sorted({t_std, t_298}) if not (tmin <= t <= tmax)]
        remark = ("Rackett fields evaluated at 288.7056 K (60 degF) and 298.15 K; at Tb where the Rackett Tc "
                  "is below that temperature")
        if cas == "7732-18-5":
            remark = ("IAPWS saturated liquid density (iapws/iapws_sat_aux.tsv) at 288.7056 K (60 degF) and "
                      "298.15 K; the Rackett fit gives %.2f and %.2f" % (rackett(a, b, n, rtc, t_std),
                                                                       rackett(a, b, n, rtc, t_298)))
        if outside:
            remark += "; extrapolated (subcooled liquid) at %s K, outside %s-%s K" % (
                ", ".join("%.2f" % t for t in outside), fmt(tmin), fmt(tmax))
        self.note(cas, name, "reference liquid densities", "StandardLiquidDensity LiquidDensityRefT LiquidDensity@298",
                  "computed from the Rackett fields", remark)

        wv = num(cs.get("WilsonVolume"))
        if wv:
            row["WilsonMolarVolume"] = fmt(wv)
            self.note(cas, name, "Wilson volume", "WilsonMolarVolume", cs_file + " WilsonVolume",
                      "m3/kmol; MW / LiquidDensity@298 = %.6g" % (mw / rho_298))

        # formation properties ---------------------------------------------------
        self.formation(cas, name, cs, row)
        if family == "LX" and float(row["IdealGasEnthalpyOfFormation@298"]) == 0.0 \
                and float(row["IdealGasGibbsFreeEnergyOfFormation@298"]) == 0.0:
            for stem in ("IdealGasEnthalpyOfFormation", "IdealGasGibbsFreeEnergyOfFormation"):
                for key in "ABC":
                    row[stem + key] = "0"
            self.note(cas, name, "formation vs T",
                      "IdealGasEnthalpyOfFormationA B C IdealGasGibbsFreeEnergyOfFormationA B C", "definition",
                      "an element in its reference state: both are zero at every temperature")

        # combustion -------------------------------------------------------------
        if row["Formula"] in NON_COMBUSTIBLE:
            row["EnthalpyOfCombustionAt298"] = "0"
            self.note(cas, name, "combustion", "EnthalpyOfCombustionAt298", "none",
                      "0: %s does not burn" % row["Formula"])
        elif cs.get("HeatOfCombustion") is not None:
            lhv = -num(cs["HeatOfCombustion"]) / 1000.0
            row["EnthalpyOfCombustionAt298"] = fmt12(lhv)
            self.note(cas, name, "combustion", "EnthalpyOfCombustionAt298", cs_file + " HeatOfCombustion",
                      "net (lower) heating value, J/kmol->kJ/kmol, sign turned positive (heat released)")
        # transport ------------------------------------------------------
        self.transport.fill(row, cas, name, cs, num(cs["CriticalTemperature"]),
                            lambda group, fields, source, remark="": self.note(cas, name, group, fields, source,
                                                                                remark),
                            lambda kind, who, value: self.checks.append((kind, who, value)))
        self.gasification.fill(row, cas, name, cs, num(cs["CriticalTemperature"]),
                               lambda group, fields, source, remark="": self.note(cas, name, group, fields, source,
                                                                                   remark))
        self.activity.fill(row, cas, name, cs,
                           lambda group, fields, source, remark="": self.note(cas, name, group, fields, source, remark))
        fill_cubic_alpha(row, cas, self.mathias_copeman,
                         lambda group, fields, source, remark="": self.note(cas, name, group, fields, source, remark),
                         fmt12)
        return row

    def iupac_usable(self, cas, cs):
        """The IUPAC row, unless it looks like a slip of the table (swapped or mistyped row).

        A row is set aside when its Tc differs from the databank's by more than 0.8 % and the databank Tc
        agrees within 0.5 % with the upper end of the databank's vapour-pressure correlation, which the
        databank ends at its critical point: the table swaps cyclohexane and methylcyclopentane, for one.
        """
        iu = self.iupac.get(cas)
        if not iu or not num(iu["Tc"]) or not num(iu["Pc"]):
            return False
        tc_cs = num(cs["CriticalTemperature"])
        tmax_vp = num(cs["VaporPressure"]["Tmax"])
        if abs(num(iu["Tc"]) / tc_cs - 1.0) > 0.008 and abs(tmax_vp / tc_cs - 1.0) < 0.005:
            return False
        return True

    def synonyms(self, cas, name, cs):
        seen = {name.lower()}
        out = []

        def add(text):
            text = text.strip()
            low = text.lower()
            if (not text or low in seen or ";" in text or "\t" in text or low == cas
                    or len(text) > 60 or "[" in text):
                return
            seen.add(low)
            out.append(text)
        add(cs["CompoundID"].lower())
        if cas in self.iupac:
            add(self.iupac[cas]["Chemical"].lower())
        if cas in self.pubchem:
            for text in self.pubchem[cas]["names"][:8]:
                if len(out) >= 6:
                    break
                if CAS_LIKE.match(text):
                    continue
                add(text)
        return out[:6]

    @staticmethod
    def wide_vapour_pressure(cs):
        """The databank's vapour-pressure correlation: (kPa function, Tmin, Tmax, form text, exact or None)."""
        vp = cs["VaporPressure"]
        eq = vp["eqno"]
        tmin, tmax = num(vp["Tmin"]), num(vp["Tmax"])
        if eq == "101":
            a, b, c, d, e = (num(vp[k]) for k in "ABCDE")
            exact = None
            if e in (1.0, 2.0):
                # ln P = A + B/T + C ln T + D T^E over ln 10 is the five-term form; Pa -> kPa shifts A by 3.
                exact = [a / LN10 - 3.0, b / LN10, c, d / LN10 if e == 1.0 else 0.0, d / LN10 if e == 2.0 else 0.0]
            return (lambda t: math.exp(a + b / t + c * math.log(t) + d * t ** e) / 1000.0, tmin, tmax,
                    "ln P = A + B/T + C ln T + D T^%s" % fmt(e), exact)
        if eq == "10":
            a, b, c = (num(vp[k]) for k in "ABC")
            return lambda t: math.exp(a - b / (t + c)) / 1000.0, tmin, tmax, "ln P = A - B/(T + C)", None
        raise SystemExit("%s: vapour-pressure equation %s not handled" % (cs["CompoundID"], eq))

    def perry_vapour_pressure(self, cas):
        """Perry's Table 2-8 (DIPPR eq 101, Pa): the databank's form, exact when C5 is 1 or 2."""
        r = self.perry_vp.get(cas)
        if r is None:
            return None
        c1, c2, c3, c4, c5 = (num(r[k]) for k in ("C1", "C2", "C3", "C4", "C5"))
        exact = None
        if c5 in (1.0, 2.0):
            exact = [c1 / LN10 - 3.0, c2 / LN10, c3, c4 / LN10 if c5 == 1.0 else 0.0, c4 / LN10 if c5 == 2.0 else 0.0]
        return (lambda t: math.exp(c1 + c2 / t + c3 * math.log(t) + c4 * t ** c5) / 1000.0,
                num(r["Tmin"]), num(r["Tmax"]), "ln P = C1 + C2/T + C3 ln T + C4 T^%s" % fmt(c5), exact)

    def wagner_vapour_pressure(self, cas):
        """Poling's Wagner 2.5-5 correlation, which ends at its own critical point."""
        r = self.poling_wagner.get(cas)
        if r is None:
            return None
        a, b, c, d, tc, pc = (num(r[k]) for k in ("A", "B", "C", "D", "Tc", "Pc"))

        def psat(t):
            tau = max(1.0 - t / tc, 0.0)
            return pc / 1000.0 * math.exp((a * tau + b * tau ** 1.5 + c * tau ** 2.5 + d * tau ** 5) / (1.0 - tau))
        return (psat, num(r["Tmin"]), min(num(r["Tmax"]), tc),
                "ln(P/Pc) = (A tau + B tau^1.5 + C tau^2.5 + D tau^5)/(1 - tau), Tc %s K, Pc %s kPa"
                % (fmt(tc), fmt(pc / 1000.0)), None)

    def record_vp_points(self, cas, name, source, func, lo, hi, tol):
        for t in linspace(lo, hi, VP_POINTS):
            self.vp_points.append((cas, name, "%.10g" % t, "%.10g" % func(t), "%g" % tol, source))

    def vapour_pressure(self, cas, name, cs, tb, tc, pc):
        """Antoine5Log coefficients, range, source and note.

        The databank's correlation (DIPPR eq 101, which converts exactly when its exponent is 1 or 2)
        is used as it is when it passes three anchors: 101.325 kPa at Tb within 0.3 %, Pc at Tc within
        5 % and, at 0.7 Tc, the pressure that the databank's acentric factor implies within 5 %.  When
        it misses one, the evaluated correlations of Perry's Table 2-8 (exact when its exponent is 1
        or 2) and Poling's Wagner collection are tried in that order, exact ones first, each held to
        the same Tb and critical-point anchors; failing that, one that meets the critical point and
        misses Tb by less than the databank's is fitted with Tb pinned.  Many of the databank's sets were fitted to
        low-pressure data and run off towards the critical point (n-decane's gives half of Pc at Tc);
        when no other correlation passes, Antoine5Log is fitted by weighted least squares to the
        databank's correlation between Tmin and the larger of Tb and 0.7 Tc, together with the anchors:
        Tb (weight 50, or 500 where 50 leaves it off by more than 0.3 %), the critical point and the
        acentric-factor point (weight 20 each; the latter
        with the databank's own Tc and Pc, and only when the correlation agrees with it within 10 %:
        otherwise the databank's acentric factor contradicts its own data).  Every row leaves the
        points of its source for tovdb's check (record_vp_points).
        """
        if cas == "7732-18-5":
            tmin, tmax = self.iapws_const["Tt"], self.iapws_const["Tc"]
            ts = linspace(tmin, tmax - 0.5, 80)
            coef, dev = fit_antoine5(ts, [self.water_psat_kpa(t) for t in ts])
            self.checks.append(("Antoine5Log fit max rel dev", name, dev))
            src = "iapws/iapws_sat_aux.tsv (IAPWS SR1-86 saturation pressure)"
            self.record_vp_points(cas, name, src, self.water_psat_kpa, tmin, tmax - 0.5, VP_FIT_TOL)
            return coef, (tmin, tmax), src, (
                "Antoine5Log fitted by least squares in log10 P to 80 points of the auxiliary equation over "
                "%s-%s K, max rel dev %.1e; IAPWS Psat(373.15 K) = %.4f kPa, fit %.4f kPa" % (
                    fmt(tmin), fmt(tmax - 0.5), dev, self.water_psat_kpa(373.15), antoine5(coef, 373.15)))
        wide, tmin, tmax, form, exact = self.wide_vapour_pressure(cs)
        src = "chemsep/ChemSep8.32.xml VaporPressure (DIPPR eq %s, Pa)" % cs["VaporPressure"]["eqno"]
        # The acentric-factor point comes with the databank's own Tc and Pc, the set it was derived with.
        omega = num(cs["AcentricityFactor"])
        t07 = 0.7 * num(cs["CriticalTemperature"])
        p07 = num(cs["CriticalPressure"]) / 1000.0 * 10.0 ** (-1.0 - omega)
        anchors = []
        if tmin <= tb <= tmax:
            anchors.append(("Tb", tb, 101.325, VP_TB_TOL))
        anchors.append(("critical point", min(tc, tmax), pc, 0.05))
        if tmin <= t07 <= tmax:
            anchors.append(("acentric factor", t07, p07, 0.05))
        misses = [(label, t, p, wide(t) / p - 1.0) for label, t, p, tol in anchors if abs(wide(t) / p - 1.0) > tol]
        if not misses:
            if exact is not None:
                self.record_vp_points(cas, name, src, wide, tmin, tmax, VP_EXACT_TOL)
                return exact, (tmin, tmax), src, "exact: %s divided by ln 10, Pa->kPa" % form
            ts = linspace(tmin, tmax, 80)
            coef, dev = fit_antoine5(ts, [wide(t) for t in ts])
            self.checks.append(("Antoine5Log fit max rel dev", name, dev))
            self.record_vp_points(cas, name, src, wide, tmin, tmax, VP_FIT_TOL)
            return coef, (tmin, tmax), src, (
                "Antoine5Log fitted by least squares in log10 P to 80 points of %s over %s-%s K, "
                "max rel dev %.1e" % (form, fmt(tmin), fmt(tmax), dev))
        miss_text = ", ".join("%s %+.2f %%" % (label, 100.0 * d) for label, t, p, d in misses)

        # An evaluated correlation of the other collections that meets the anchors: an exact one first,
        # else the one the five-term form follows best.
        tried, passing, near = [], [], []
        others = [("chemicals/Vapor Pressure/Table 2-8 Vapor Pressure of Inorganic and Organic Liquids.tsv "
                   "(Perry's Handbook, DIPPR eq 101, Pa)", self.perry_vapour_pressure(cas)),
                  ("chemicals/Vapor Pressure/Wagner Collection Poling.tsv (Poling, Prausnitz, O'Connell, "
                   "5th ed., App. A)", self.wagner_vapour_pressure(cas))]
        for other_src, other in others:
            if other is None:
                continue
            func, lo, hi, other_form, other_exact = other
            short = other_src.split(" (")[0].split("/")[-1]
            if not lo <= tb <= hi:
                tried.append("%s does not reach Tb" % short)
                continue
            d_tb = func(tb) / 101.325 - 1.0
            d_c = func(min(tc, hi)) / pc - 1.0
            if abs(d_tb) > VP_TB_TOL or abs(d_c) > 0.05:
                tried.append("%s gives Tb %+.2f %%, critical point %+.1f %%" % (short, 100.0 * d_tb, 100.0 * d_c))
                if abs(d_tb) <= 0.02 and abs(d_c) <= 0.05:
                    near.append((abs(d_tb), other_src, other, d_tb, d_c))
                continue
            if other_exact is not None:
                passing.append((0.0, other_src, other, other_exact, d_tb, d_c))
                continue
            ts = linspace(lo, hi, 80)
            rows = [[1.0, 1.0 / t, math.log10(t), t, t * t] for t in ts]
            ys = [math.log10(func(t)) for t in ts]
            rows.append([50.0 * v for v in (1.0, 1.0 / tb, math.log10(tb), tb, tb * tb)])
            ys.append(50.0 * math.log10(101.325))
            coef = lstsq(rows, ys)
            dev = max(abs(antoine5(coef, t) / func(t) - 1.0) for t in ts)
            passing.append((dev, other_src, other, coef, d_tb, d_c))
        if passing:
            dev, other_src, (func, lo, hi, other_form, other_exact), coef, d_tb, d_c = min(passing, key=lambda e: e[0])
            lead = "the databank's correlation (%s) misses %s; " % (form, miss_text)
            if other_exact is not None:
                self.record_vp_points(cas, name, other_src, func, lo, hi, VP_EXACT_TOL)
                return coef, (lo, hi), other_src, lead + (
                    "exact: %s divided by ln 10, Pa->kPa (Tb %+.3f %%, critical point %+.2f %%)" % (
                        other_form, 100.0 * d_tb, 100.0 * d_c))
            self.checks.append(("Antoine5Log fit max rel dev", name, dev))
            self.record_vp_points(cas, name, other_src, func, lo, hi, VP_FIT_TOL)
            if dev > VP_FIT_TOL:
                worst = max(linspace(lo, hi, 80), key=lambda t: abs(antoine5(coef, t) / func(t) - 1.0))
                self.vp_exceptions.append((cas, name, "range", (
                    "the databank's correlation misses %s; %s meets the anchors but the five-term form follows it "
                    "only within %.1f %% over %s-%s K (worst at %.0f K)" % (
                        miss_text, other_src.split(" (")[0], 100.0 * dev, fmt(lo), fmt(hi), worst))))
            return coef, (lo, hi), other_src, lead + (
                "Antoine5Log fitted by least squares in log10 P to 80 points of %s over %s-%s K and to Tb "
                "(weight 50), max rel dev %.1e (correlation at Tb %+.3f %%)" % (
                    other_form, fmt(lo), fmt(hi), dev, 100.0 * d_tb))

        # None meets Tb within 0.3 %. An evaluated correlation that meets the critical point and misses Tb
        # by less than the databank's (or the databank's misses the critical point or the acentric-factor
        # point) is fitted with Tb pinned instead of the databank's.
        databank_tb = abs(wide(tb) / 101.325 - 1.0) if tmin <= tb <= tmax else float("inf")
        databank_ends_ok = all(label == "Tb" for label, t, p, d in misses)
        near = [n for n in near if n[0] < databank_tb or not databank_ends_ok]
        if near:
            _, other_src, (func, lo, hi, other_form, other_exact), d_tb, d_c = min(near, key=lambda e: e[0])
            ts = linspace(lo, hi, 80)
            for tb_weight in (50.0, 500.0):
                rows = [[1.0, 1.0 / t, math.log10(t), t, t * t] for t in ts]
                ys = [math.log10(func(t)) for t in ts]
                rows.append([tb_weight * v for v in (1.0, 1.0 / tb, math.log10(tb), tb, tb * tb)])
                ys.append(tb_weight * math.log10(101.325))
                coef = lstsq(rows, ys)
                if abs(antoine5(coef, tb) / 101.325 - 1.0) <= VP_TB_TOL:
                    break
            dev = max(abs(antoine5(coef, t) / func(t) - 1.0) for t in ts)
            self.checks.append(("Antoine5Log fit max rel dev", name, dev))
            self.record_vp_points(cas, name, other_src, func, lo, hi, VP_FIT_TOL)
            if dev > VP_FIT_TOL:
                self.vp_exceptions.append((cas, name, "range", (
                    "the databank's correlation misses %s; %s, which meets the critical point (%+.1f %%) and "
                    "misses Tb by %+.2f %%, is fitted with Tb pinned and departs from it by up to %.1f %% over "
                    "%s-%s K" % (miss_text, other_src.split(" (")[0], 100.0 * d_c, 100.0 * d_tb, 100.0 * dev,
                                 fmt(lo), fmt(hi)))))
            return coef, (lo, hi), other_src + "; Tb from this row", (
                "the databank's correlation (%s) misses %s; %s gives Tb %+.2f %% and the critical point %+.1f %%; "
                "Antoine5Log fitted by least squares in log10 P to 80 points of it over %s-%s K and to Tb "
                "(weight %g), max rel dev %.1e" % (form, miss_text, other_form, 100.0 * d_tb, 100.0 * d_c,
                                                   fmt(lo), fmt(hi), tb_weight, dev))

        t_hi = min(tmax, max(tb, t07))
        ts = linspace(tmin, t_hi, 60)
        rows = [[1.0, 1.0 / t, math.log10(t), t, t * t] for t in ts]
        ys = [math.log10(wide(t)) for t in ts]
        # Tb weighs 50; where that leaves Tb more than 0.3 % off, 500.
        for tb_weight in (50.0, 500.0):
            fit_rows, fit_ys, used = list(rows), list(ys), []
            for label, t, p in [("Tb", tb, 101.325), ("critical point", tc, pc), ("acentric factor", t07, p07)]:
                if label == "acentric factor" and not (tmin <= t07 <= tmax and abs(wide(t07) / p07 - 1.0) <= 0.10):
                    continue
                if label == "Tb" and not (tmin <= tb <= tmax):
                    continue
                weight = tb_weight if label == "Tb" else 20.0
                fit_rows.append([weight * v for v in (1.0, 1.0 / t, math.log10(t), t, t * t)])
                fit_ys.append(weight * math.log10(p))
                used.append((label, t, p))
            coef = lstsq(fit_rows, fit_ys)
            if not tmin <= tb <= tmax or abs(antoine5(coef, tb) / 101.325 - 1.0) <= VP_TB_TOL:
                break
        dev = max(abs(antoine5(coef, t) / wide(t) - 1.0) for t in ts)
        self.checks.append(("Antoine5Log anchored fit max rel dev from correlation", name, dev))
        self.record_vp_points(cas, name, src, wide, tmin, t_hi, VP_FIT_TOL)
        anchor_text = ", ".join("%s (%.2f K, %.5g kPa: fit %+.1e)" % (label, t, p, antoine5(coef, t) / p - 1.0)
                                for label, t, p in used)
        tried_text = "; ".join(tried) if tried else "no other collection on hand has a correlation of it"
        if dev > VP_FIT_TOL:
            self.vp_exceptions.append((cas, name, "range", (
                "the databank's correlation misses %s and no evaluated correlation on hand meets the anchors "
                "(%s); fitted to the correlation and the anchors, the row departs from the correlation by up "
                "to %.1f %% over %s-%s K" % (miss_text, tried_text, 100.0 * dev, fmt(tmin), fmt(t_hi)))))
        return coef, (tmin, max(tc, tmax)), src + "; anchors from this row", (
            "the correlation (%s) misses %s (%s); Antoine5Log fitted by weighted least squares to 60 points of it "
            "over %s-%s K, max rel dev %.1e there, and to the anchors %s" % (
                form, miss_text, tried_text, fmt(tmin), fmt12(t_hi), dev, anchor_text))

    def ideal_gas_cp(self, cas, name, cs):
        """Poling's polynomial, else the databank's polynomial, else a fit to the databank's eq 16.

        A polynomial is taken only when it agrees with the databank's eq 16 correlation within 3 % at
        298.15 K and 5 % at 800 K (or its upper limit): a few rows of the polynomial tables carry slips
        (3-methylpentane's gives a third of the heat capacity), and Poling's tabulated Cp(298) column
        has slips of its own (acetylene, chlorine), so it is not used as the referee.
        """
        ig = cs["IdealGasHeatCapacityCp"]
        if ig["eqno"] == "1":
            a = num(ig["A"])

            def ref(t):
                return a / 1000.0
        elif ig["eqno"] == "16":
            a, b, c, d, e = (num(ig[k]) for k in "ABCDE")

            def ref(t):
                return (a + math.exp(b / t + c + d * t + e * t * t)) / 1000.0
        else:
            raise SystemExit("%s: ideal-gas Cp equation %s not handled" % (name, ig["eqno"]))

        def agrees(coef, tmax):
            # 3 % at 298.15 K and 5 % at 800 K: the two evaluations differ by a few per cent at high
            # temperature, while the slips are larger.
            low = abs(poly_cp(coef, T_298) / ref(T_298) - 1.0)
            high = abs(poly_cp(coef, min(800.0, tmax)) / ref(min(800.0, tmax)) - 1.0)
            return low <= 0.03 and high <= 0.05, max(low, high)

        rejected = []
        pol = self.poling_cp.get(cas)
        if pol and num(pol["a0"]) is not None and num(pol["Tmin"]) and num(pol["Tmax"]):
            coef = [(num(pol["a%d" % i]) or 0.0) * R_LIB for i in range(5)]
            ok, worst = agrees(coef, num(pol["Tmax"]))
            if ok:
                return coef, (num(pol["Tmin"]), num(pol["Tmax"])), \
                    "chemicals/Heat Capacity/PolingDatabank.tsv (Poling, Prausnitz, O'Connell, 5th ed., App. A)", \
                    "exact: Cp/R polynomial a0..a4 times R = 8.31439 kJ/(kmol K); largest difference from the " \
                    "databank's eq 16 at 298.15 and 800 K %.2g %%" % (100.0 * worst)
            rejected.append("Poling's polynomial (off by %.0f %%)" % (100.0 * worst))
        rpp = cs.get("RPPHeatCapacityCp")
        if rpp and rpp["eqno"] in ("4", "100"):
            coef = [(num(rpp.get(k)) or 0.0) / 1000.0 for k in "ABCDE"]
            if rpp["eqno"] == "4":
                coef[4] = 0.0
            ok, worst = agrees(coef, num(rpp["Tmax"]))
            if ok:
                why = "; ".join(rejected + ([] if pol else ["not in Poling's databank"]))
                if pol and not rejected:
                    why = "Poling's databank gives no range or coefficients"
                return coef, (num(rpp["Tmin"]), num(rpp["Tmax"])), \
                    "chemsep/ChemSep8.32.xml RPPHeatCapacityCp (eq %s, J/(kmol K))" % rpp["eqno"], \
                    "exact: polynomial J->kJ; %s" % why
            rejected.append("the databank's polynomial (off by %.0f %%)" % (100.0 * worst))
        tmin, tmax = max(num(ig["Tmin"]), 200.0), min(num(ig["Tmax"]), 1000.0)
        ts = linspace(tmin, tmax, 60)
        ys = [ref(t) for t in ts]
        coef = lstsq([[1.0, t, t * t, t ** 3, t ** 4] for t in ts], ys)
        dev = max(abs(poly_cp(coef, t) / y - 1.0) for t, y in zip(ts, ys))
        self.checks.append(("Cp fit max rel dev", name, dev))
        return coef, (tmin, tmax), "chemsep/ChemSep8.32.xml IdealGasHeatCapacityCp (eq 16: A + exp(B/T + C + D T + E T^2))", \
            "polynomial fitted by least squares to 60 points over %s-%s K, max rel dev %.1e; not used: %s" % (
                fmt(tmin), fmt(tmax), dev, "; ".join(rejected) or "-")

    def liquid_density(self, cas, name, cs, mw):
        if cas == "7732-18-5":
            tc = self.iapws_const["Tc"]
            tmin, tmax = self.iapws_const["Tt"], 623.15
            ts = linspace(tmin, tmax, 80)
            rho = [self.water_rho_liq(t) for t in ts]
            a, b, n, dev = fit_rackett(ts, rho, tc)
            self.checks.append(("water Rackett fit max rel dev", name, dev))
            return (a, b, n, tc, tmin, tmax), "iapws/iapws_sat_aux.tsv (IAPWS SR1-86 saturated liquid density)", (
                "rho = A B^-(1-T/Tc)^N fitted to 80 points over %s-%s K with Tc = 647.096 K (least squares in "
                "ln rho, N by golden section in 0.1-0.6), max rel dev %.1e (the form has no density maximum); the library evaluates liquid water by the "
                "auxiliary equation itself" % (fmt(tmin), fmt(tmax), dev))
        ld = cs.get("LiquidDensity")
        if ld and ld["eqno"] == "105":
            c1, c2, c3, c4 = (num(ld[k]) for k in "ABCD")
            return (mw * c1 / c2, c2, c4, c3, num(ld["Tmin"]), num(ld["Tmax"])), \
                "chemsep/ChemSep8.32.xml LiquidDensity (DIPPR eq 105, kmol/m3)", \
                "exact: rho = C1/C2^(1+(1-T/C3)^C4) gives A = MW C1/C2 (kg/m3), B = C2, N = C4, Tc = C3"
        pe = self.perry105.get(cas)
        if pe:
            c1, c2, c3, c4 = (num(pe[k]) for k in ("C1", "C2", "C3", "C4"))
            return (mw * c1 / 1000.0 / c2, c2, c4, c3, num(pe["Tmin"]), num(pe["Tmax"])), \
                "chemicals/Density/Perry Parameters 105.tsv (mol/m3)", \
                "exact: A = MW C1/1000/C2 (kg/m3), B = C2, N = C4, Tc = C3"
        raise SystemExit("%s: no DIPPR 105 liquid density" % name)

    def formation(self, cas, name, cs, row):
        """Hf and Gf at 298.15 K as one pair from one evaluation, so that (Hf - Gf)/T0 stays that
        evaluation's entropy of formation: JANAF where it has the gas, else the databank; the other
        pair is taken when the first is more than 2 kJ/mol from the Active Thermochemical Tables'
        Hf and the other is within 2 kJ/mol of it (JANAF's formaldehyde, for one)."""
        pairs = []
        jan = self.janaf.get(cas)
        if jan and num(jan.get("Hfg")) is not None and num(jan.get("Gfg")) is not None:
            pairs.append((num(jan["Hfg"]), num(jan["Gfg"]),
                          "chemicals/Reactions/JANAF_1998.tsv (NIST-JANAF 4th ed., %s gas)" % jan["Chemical"],
                          "J/mol = kJ/kmol"))
        pairs.append((num(cs["HeatOfFormation"]) / 1000.0, num(cs["GibbsEnergyOfFormation"]) / 1000.0,
                      "chemsep/ChemSep8.32.xml HeatOfFormation, GibbsEnergyOfFormation (ideal gas)",
                      "J/kmol->kJ/kmol"))
        at = num(self.atct.get(cas, {}).get("Hfg"))
        chosen = pairs[0]
        if at is not None and abs(chosen[0] - at) > 2000.0:
            for other in pairs[1:]:
                if abs(other[0] - at) <= 2000.0:
                    chosen = other
                    break
        hf, gf, src, remark = chosen
        for other in pairs:
            if other is not chosen:
                remark += "; other pair %s / %s (%s)" % (fmt(other[0]), fmt(other[1]), other[2].split(" ")[0])
        if at is not None:
            remark += "; ATcT Hf %s (difference %+.0f)" % (fmt(at), at - hf)
            self.checks.append(("Hf - ATcT (kJ/kmol)", name, hf - at))
        row["IdealGasEnthalpyOfFormation@298"] = fmt12(hf)
        row["IdealGasGibbsFreeEnergyOfFormation@298"] = fmt12(gf)
        self.note(cas, name, "formation at 298.15 K",
                  "IdealGasEnthalpyOfFormation@298 IdealGasGibbsFreeEnergyOfFormation@298", src, remark)


def fit_antoine5(ts, ps):
    """Least squares in log10 P; returns (coefficients, max relative deviation in P)."""
    rows = [[1.0, 1.0 / t, math.log10(t), t, t * t] for t in ts]
    coef = lstsq(rows, [math.log10(p) for p in ps])
    dev = max(abs(antoine5(coef, t) / p - 1.0) for t, p in zip(ts, ps))
    return coef, dev


def fit_rackett(ts, rhos, tc):
    """rho = A B^-(1-T/tc)^N: for a given N, ln rho is linear in (ln A, ln B)."""
    def solve(n):
        rows = [[1.0, -((1.0 - t / tc) ** n)] for t in ts]
        la, lb = lstsq(rows, [math.log(r) for r in rhos])
        err = sum((la - (1.0 - t / tc) ** n * lb - math.log(r)) ** 2 for t, r in zip(ts, rhos))
        return err, la, lb
    lo, hi = 0.1, 0.6
    golden = (math.sqrt(5.0) - 1.0) / 2.0
    x1, x2 = hi - golden * (hi - lo), lo + golden * (hi - lo)
    f1, f2 = solve(x1)[0], solve(x2)[0]
    for _ in range(200):
        if f1 < f2:
            hi, x2, f2 = x2, x1, f1
            x1 = hi - golden * (hi - lo)
            f1 = solve(x1)[0]
        else:
            lo, x1, f1 = x1, x2, f2
            x2 = lo + golden * (hi - lo)
            f2 = solve(x2)[0]
    n = 0.5 * (lo + hi)
    _, la, lb = solve(n)
    a, b = math.exp(la), math.exp(lb)
    dev = max(abs(rackett(a, b, n, tc, t) / r - 1.0) for t, r in zip(ts, rhos))
    return a, b, n, dev


def carry_hand_rows(out_dir, rows, sources):
    """Keeps the rows written by hand (compounds the databank lacks) across a
    regeneration: a row of the existing table whose CAS number the tool does not
    build, and whose source lines say it is written by hand, is appended with
    its source lines; columns the row does not have stay empty."""
    table = os.path.join(out_dir, "compounds.tsv")
    notes = os.path.join(out_dir, "sources.tsv")
    if not (os.path.exists(table) and os.path.exists(notes)):
        return
    built = {row["CASN"] for row in rows}
    with open(notes, encoding="utf-8") as handle:
        old_sources = [line.rstrip("\n").split("\t") for line in handle][1:]
    by_hand = {e[0] for e in old_sources if len(e) > 5 and "written by hand" in e[5]}
    with open(table, encoding="utf-8") as handle:
        header = handle.readline().rstrip("\n").split("\t")
        for line in handle:
            values = line.rstrip("\n").split("\t")
            old = dict(zip(header, values))
            cas = old.get("CASN", "")
            if cas in built or cas not in by_hand:
                continue
            row = {c: old.get(c, "") for c in COLUMNS}
            row["IdentificationNumber"] = str(len(rows) + 1)
            rows.append(row)
            sources.extend(e for e in old_sources if e[0] == cas)


def keep_row_order(out_dir, rows):
    """Rows of the existing table keep their places and ids; new rows follow
    in the order built."""
    table = os.path.join(out_dir, "compounds.tsv")
    order = {}
    if os.path.exists(table):
        with open(table, encoding="utf-8") as handle:
            header = handle.readline().rstrip("\n").split("\t")
            at = header.index("CASN")
            for line in handle:
                order.setdefault(line.rstrip("\n").split("\t")[at], len(order))
    placed = sorted(enumerate(rows), key=lambda e: (order.get(e[1]["CASN"], len(order)), e[0]))
    rows[:] = [row for _, row in placed]
    for ident, row in enumerate(rows, start=1):
        row["IdentificationNumber"] = str(ident)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    public = argv[1] if len(argv) > 1 else "/work/shared/data/public"
    out_dir = argv[2] if len(argv) > 2 else os.path.join(here, "..", "..", "data", "compounds")
    builder = Builder(public)
    names, cases = set(), set()
    rows = []
    for ident, (cas, name, family) in enumerate(COMPOUNDS, start=1):
        if name in names or cas in cases:
            raise SystemExit("duplicate compound %s / %s" % (name, cas))
        names.add(name)
        cases.add(cas)
        rows.append(builder.build(ident, cas, name, family))

    tables = (public, COLUMNS, lstsq, read_tsv, fmt, fmt12, builder.weights, builder.note)
    for extra in (JanafRows(*tables), UreaAcidRows(*tables, builder.pubchem)):
        for row in extra.rows():
            if row["Name"] in names or row["CASN"] in cases:
                raise SystemExit("duplicate compound %s / %s" % (row["Name"], row["CASN"]))
            names.add(row["Name"])
            cases.add(row["CASN"])
            rows.append(row)
        builder.checks.extend(extra.checks)
        builder.vp_points.extend(getattr(extra, "vp_points", []))

    # Formation curves last: they take the rows' own 298.15 K pairs and heat capacities.
    formation = FormationColumns(public, lstsq, read_tsv, fmt, fmt12, builder.note, builder.gibbs60)
    for row in rows:
        formation.fill(row)
    builder.checks.extend(formation.checks)
    # Each compound's source lines together, in the order the compounds were built.
    first = {}
    for k, entry in enumerate(builder.sources):
        first.setdefault(entry[0], k)
    builder.sources.sort(key=lambda entry: first[entry[0]])

    os.makedirs(out_dir, exist_ok=True)
    carry_hand_rows(out_dir, rows, builder.sources)
    keep_row_order(out_dir, rows)
    with open(os.path.join(out_dir, "compounds.tsv"), "w", encoding="utf-8", newline="\n") as handle:
        handle.write("\t".join(COLUMNS) + "\n")
        for row in rows:
            handle.write("\t".join(row[c] for c in COLUMNS) + "\n")
    with open(os.path.join(out_dir, "sources.tsv"), "w", encoding="utf-8", newline="\n") as handle:
        handle.write("CASN\tName\tFieldGroup\tFields\tSource\tNote\n")
        for entry in builder.sources:
            handle.write("\t".join(entry) + "\n")
    # What tovdb holds every vapour-pressure row to, in the table's row order.
    order = {row["CASN"]: k for k, row in enumerate(rows)}
    with open(os.path.join(out_dir, "vapour_pressure_points.tsv"), "w", encoding="utf-8", newline="\n") as handle:
        handle.write("CASN\tName\tT\tP\tTolerance\tSource\n")
        for entry in sorted(builder.vp_points, key=lambda e: order[e[0]]):
            handle.write("\t".join(entry) + "\n")
    with open(os.path.join(out_dir, "vapour_pressure_exceptions.tsv"), "w", encoding="utf-8",
              newline="\n") as handle:
        handle.write("CASN\tName\tCheck\tReason\n")
        for entry in sorted(builder.vp_exceptions, key=lambda e: (order[e[0]], e[2])):
            handle.write("\t".join(entry) + "\n")

    # Summary of the checks, worst first, for the developer running the tool.
    worst = {}
    for kind, name, value in builder.checks:
        if kind not in worst or abs(value) > abs(worst[kind][1]):
            worst[kind] = (name, value)
    sys.stderr.write("%d compounds written\n" % len(rows))
    for kind in sorted(worst):
        sys.stderr.write("worst %-42s %-28s %+.4g\n" % (kind, worst[kind][0], worst[kind][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
