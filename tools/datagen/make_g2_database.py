#!/usr/bin/env python3
"""Writes data/g2/g2_database.txt, the library's species database of
formation reactions and phase-wise enthalpy and Gibbs-energy ranges, from the
NASA Glenn nine-coefficient records of thermo.inp (NASA/TP-2002-211556).

Each NASA interval becomes one enthalpy range and one Gibbs range, exactly:
  H = R(-a1/T + a2 ln T + a3 T + a4 T^2/2 + a5 T^3/3 + a6 T^4/4 + a7 T^5/5 + b1)
  G = H - T S with S = R(-a1/(2T^2) - a2/T + a3 ln T + a4 T + a5 T^2/2 + a6 T^3/3 + a7 T^4/4 + b2)
in the range forms (J/mol; S at 1 bar; R = 8.314472 J/(mol K)).

Usage: make_g2_database.py <thermo.inp> <output file>
"""
import sys

R = 8.314472

# The components: name, CAS, flag, phases (label, state, density g/cm3 or
# None, NASA record names in temperature order). Elements first so that
# formation entries can name them.
COMPONENTS = [
    ("Hydrogen", "1333-74-0", "N", [("Gas", "G", None, ["H2"])]),
    ("Oxygen", "7782-44-7", "N", [("Gas", "G", None, ["O2"])]),
    ("Nitrogen", "7727-37-9", "N", [("Gas", "G", None, ["N2"])]),
    ("Chlorine", "7782-50-5", "N", [("Gas", "G", None, ["CL2"])]),
    ("Argon", "7440-37-1", "N", [("Gas", "G", None, ["Ar"])]),
    ("Helium", "7440-59-7", "N", [("Gas", "G", None, ["He"])]),
    ("Carbon", "7440-44-0", "N", [("Graphite", "S", 2.26, ["C(gr)"])]),
    ("Sulfur", "7704-34-9", "N", [("Orthorhombic", "S", 2.07, ["S(a)"]), ("Monoclinic", "S", 1.96, ["S(b)"]),
                                  ("Liquid", "L", None, ["S(L)"])]),
    ("Phosphorus", "7723-14-0", "N", [("White", "S", 1.82, ["P(cr)"]), ("Liquid", "L", None, ["P(L)"])]),
    ("Silicon", "7440-21-3", "N", [("Solid", "S", 2.33, ["Si(cr)"]), ("Liquid", "L", None, ["Si(L)"])]),
    ("Aluminium", "7429-90-5", "N", [("fcc", "S", 2.70, ["AL(cr)"]), ("Liquid", "L", None, ["AL(L)"])]),
    ("Iron", "7439-89-6", "M", [("bcc_a", "S", 7.87, ["Fe(a)"]), ("fcc", "S", None, ["Fe(c)"]),
                                ("bcc_d", "S", None, ["Fe(d)"]), ("Liquid", "L", None, ["Fe(L)"])]),
    ("Calcium", "7440-70-2", "N", [("fcc", "S", 1.55, ["Ca(a)"]), ("bcc", "S", None, ["Ca(b)"]),
                                   ("Liquid", "L", None, ["Ca(L)"])]),
    ("Magnesium", "7439-95-4", "N", [("hcp", "S", 1.74, ["Mg(cr)"]), ("Liquid", "L", None, ["Mg(L)"])]),
    ("Sodium", "7440-23-5", "N", [("bcc", "S", 0.97, ["Na(cr)"]), ("Liquid", "L", None, ["Na(L)"])]),
    ("Potassium", "7440-09-7", "N", [("bcc", "S", 0.86, ["K(cr)"]), ("Liquid", "L", None, ["K(L)"])]),
    ("Titanium", "7440-32-6", "N", [("hcp", "S", 4.51, ["Ti(a)"]), ("bcc", "S", None, ["Ti(b)"]),
                                    ("Liquid", "L", None, ["Ti(L)"])]),
    ("Chromium", "7440-47-3", "Y", [("bcc", "S", 7.19, ["Cr(cr)"]), ("Liquid", "L", None, ["Cr(L)"])]),
    ("Manganese", "7439-96-5", "Y", [("alpha", "S", 7.21, ["Mn(a)"]), ("beta", "S", None, ["Mn(b)"]),
                                     ("gamma", "S", None, ["Mn(c)"]), ("delta", "S", None, ["Mn(d)"]),
                                     ("Liquid", "L", None, ["Mn(L)"])]),
    ("Nickel", "7440-02-0", "Y", [("fcc", "S", 8.91, ["Ni(cr)"]), ("Liquid", "L", None, ["Ni(L)"])]),
    ("Copper", "7440-50-8", "N", [("fcc", "S", 8.96, ["Cu(cr)"]), ("Liquid", "L", None, ["Cu(L)"])]),
    ("Lead", "7439-92-1", "N", [("fcc", "S", 11.34, ["Pb(cr)"]), ("Liquid", "L", None, ["Pb(L)"])]),
    ("Water", "7732-18-5", "N", [("Ice", "S", 0.917, ["H2O(cr)"]), ("Liquid", "L", 1.0, ["H2O(L)"]),
                                 ("Steam", "G", None, ["H2O"])]),
    ("CarbonMonoxide", "630-08-0", "N", [("Gas", "G", None, ["CO"])]),
    ("CarbonDioxide", "124-38-9", "N", [("Gas", "G", None, ["CO2"])]),
    ("Methane", "74-82-8", "N", [("Gas", "G", None, ["CH4"])]),
    ("HydrogenSulfide", "7783-06-4", "N", [("Gas", "G", None, ["H2S"])]),
    ("SulfurDioxide", "7446-09-5", "N", [("Gas", "G", None, ["SO2"])]),
    ("SulfurTrioxide", "7446-11-9", "N", [("Gas", "G", None, ["SO3"])]),
    ("CarbonylSulfide", "463-58-1", "N", [("Gas", "G", None, ["COS"])]),
    ("Ammonia", "7664-41-7", "N", [("Gas", "G", None, ["NH3"])]),
    ("NitricOxide", "10102-43-9", "N", [("Gas", "G", None, ["NO"])]),
    ("NitrogenDioxide", "10102-44-0", "N", [("Gas", "G", None, ["NO2"])]),
    ("HydrogenChloride", "7647-01-0", "N", [("Gas", "G", None, ["HCL"])]),
    ("SiliconDioxide", "14808-60-7", "N", [("Quartz(l)", "S", 2.65, ["SiO2(a-qz)"]), ("Quartz(h)", "S", None, ["SiO2(b-qz)"]),
                                           ("Cristobalite(h)", "S", None, ["SiO2(b-crt)"]), ("Liquid", "L", None, ["SiO2(L)"])]),
    ("AluminiumOxide", "1344-28-1", "N", [("corundum(alpha)", "S", 3.99, ["AL2O3(a)"]), ("Liquid", "L", None, ["AL2O3(L)"])]),
    ("DiironTrioxide", "1309-37-1", "N", [("hematite", "S", 5.24, ["Fe2O3(cr)"])]),
    ("CalciumOxide", "1305-78-8", "N", [("Solid", "S", 3.34, ["CaO(cr)"]), ("Liquid", "L", None, ["CaO(L)"])]),
    ("MagnesiumOxide", "1309-48-4", "N", [("Solid", "S", 3.58, ["MgO(cr)"]), ("Liquid", "L", None, ["MgO(L)"])]),
    ("DisodiumOxide", "1313-59-3", "N", [("gamma", "S", 2.27, ["Na2O(c)"]), ("beta", "S", None, ["Na2O(b)"]),
                                         ("alpha", "S", None, ["Na2O(a)"]), ("Liquid", "L", None, ["Na2O(L)"])]),
    ("DipotassiumOxide", "12136-45-7", "N", [("gamma", "S", 2.35, ["K2O(c)"]), ("beta", "S", None, ["K2O(b)"]),
                                             ("alpha", "S", None, ["K2O(a)"]), ("Liquid", "L", None, ["K2O(L)"])]),
    ("TitaniumDioxide", "13463-67-7", "N", [("rutile", "S", 4.23, ["TiO2(cr)"]), ("Liquid", "L", None, ["TiO2(L)"])]),
    ("TetraphosphorusDecaoxide", "16752-60-6", "N", [("Solid", "S", 2.39, ["P4O10(cr)"]), ("Liquid", "L", None, ["P4O10(L)"])]),
    ("ChromiumSesquioxide", "1308-38-9", "Y", [("Solid", "S", 5.22, ["Cr2O3(I')", "Cr2O3(I)"]), ("Liquid", "L", None, ["Cr2O3(L)"])]),
    ("CalciumCarbonate", "471-34-1", "N", [("calcite", "S", 2.71, ["CaCO3(cr)"]), ("Liquid", "L", None, ["CaCO3(L)"])]),
    ("CopperOxide", "1317-38-0", "N", [("tenorite", "S", 6.31, ["CuO(cr)"])]),
]

# The reference species each element is formed from, with atoms per species.
REFERENCE = {"H": ("1333-74-0", 2, "G"), "O": ("7782-44-7", 2, "G"), "N": ("7727-37-9", 2, "G"),
             "CL": ("7782-50-5", 2, "G"), "AR": ("7440-37-1", 1, "G"), "HE": ("7440-59-7", 1, "G"),
             "C": ("7440-44-0", 1, "S"), "S": ("7704-34-9", 1, "S"), "P": ("7723-14-0", 1, "S"),
             "SI": ("7440-21-3", 1, "S"), "AL": ("7429-90-5", 1, "S"), "FE": ("7439-89-6", 1, "S"),
             "CA": ("7440-70-2", 1, "S"), "MG": ("7439-95-4", 1, "S"), "NA": ("7440-23-5", 1, "S"),
             "K": ("7440-09-7", 1, "S"), "TI": ("7440-32-6", 1, "S"), "CR": ("7440-47-3", 1, "S"),
             "MN": ("7439-96-5", 1, "S"), "NI": ("7440-02-0", 1, "S"), "CU": ("7440-50-8", 1, "S"),
             "PB": ("7439-92-1", 1, "S")}


def number(text):
    return float(text.replace("D", "E").replace("d", "e"))


def read_records(path):
    """name -> list of records (formula, intervals [(Tlo, Thi, a1..a7, b1, b2)])."""
    with open(path, encoding="latin-1") as f:
        lines = [l.rstrip("\r\n") for l in f]
    records = {}
    i = 0
    while i < len(lines) and not lines[i].startswith("thermo"):
        i += 1
    i += 2
    while i < len(lines):
        line = lines[i]
        if line.startswith("END"):
            break
        if line.startswith("!") or not line.strip():
            i += 1
            continue
        name = line[:18].strip()
        head = lines[i + 1]
        count = int(head[0:2])
        formula = []
        for k in range(5):
            field = head[10 + 8 * k:18 + 8 * k]
            symbol, amount = field[:2].strip(), field[2:].strip()
            if symbol and amount and float(amount) != 0.0:
                formula.append((symbol.upper(), float(amount)))
        intervals = []
        for n in range(count):
            a, b, c = lines[i + 2 + 3 * n], lines[i + 3 + 3 * n], lines[i + 4 + 3 * n]
            lo, hi = float(a[0:11]), float(a[11:21])
            coeffs = [number(b[16 * k:16 * k + 16]) for k in range(5)]
            coeffs += [number(c[0:16]), number(c[16:32])]
            intervals.append((lo, hi, coeffs, number(c[48:64]), number(c[64:80])))
        records.setdefault(name, []).append((formula, intervals))
        i += 2 + 3 * max(count, 1)
    return records


def fmt(x):
    return repr(float(x))


def ranges(interval):
    lo, hi, a, b1, b2 = interval
    h = [0.0] * 14
    h[0], h[1], h[2], h[3] = R * b1, R * a[2], R * a[3] / 2, R * a[4] / 3
    h[4], h[5], h[7], h[8] = R * a[5] / 4, R * a[6] / 5, -R * a[0], R * a[1]
    g = [0.0] * 15
    g[0], g[1], g[2], g[3] = R * (b1 + a[1]), R * (a[2] - b2), -R * a[3] / 2, -R * a[4] / 6
    g[4], g[5], g[7], g[8], g[11] = -R * a[5] / 12, -R * a[6] / 20, -R * a[0] / 2, R * a[1], -R * a[2]
    return h + [lo, hi], g + [lo, hi]


def main():
    records = read_records(sys.argv[1])
    words = ["BeginG2Database", "BeginVersion", "1", "EndVersion"]
    for name, cas, flag, phases in COMPONENTS:
        words += ["BeginComponent", name, cas, flag, "NASA-Glenn-TP-2002-211556"]
        formula = records[phases[0][3][0]][0][0]
        words += ["BeginFormation", cas, "1", phase_at_298(phases, records)]
        if not (len(formula) == 1 and REFERENCE[formula[0][0]][0] == cas):
            for symbol, amount in formula:
                ref_cas, atoms, state = REFERENCE[symbol]
                words += [ref_cas, fmt(-amount / atoms), state]
        words.append("EndFormation")
        for label, state, density, names in phases:
            words += ["BeginPhase", label, state, fmt(density) if density is not None else "-12321"]
            intervals = [iv for n in names for _, ivs in records[n] for iv in ivs]
            pairs = [ranges(iv) for iv in intervals]
            for h, _ in pairs:
                words += ["BeginRangeH"] + [fmt(v) for v in h] + ["EndRangeH"]
            for _, g in pairs:
                words += ["BeginRangeG"] + [fmt(v) for v in g] + ["EndRangeG"]
            words.append("EndPhase")
        words.append("EndComponent")
    words.append("EndG2Database")
    with open(sys.argv[2], "w") as out:
        line = ""
        for w in words:
            if len(line) + len(w) + 1 > 100:
                out.write(line.rstrip() + "\n")
                line = ""
            line += w + " "
        out.write(line.rstrip() + "\n")


def phase_at_298(phases, records):
    # The state the formation refers to: that of the phase whose ranges hold 298.15 K.
    for _, state, _, names in phases:
        for n in names:
            for _, ivs in records[n]:
                if any(lo <= 298.15 <= hi for lo, hi, _, _, _ in ivs):
                    return state
    return phases[0][1]


if __name__ == "__main__":
    main()
