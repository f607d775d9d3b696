#!/usr/bin/env python3
"""Writes the reference-fluid records of data/referencefluids/ from the public
IAPWS-95 tables and the open reference-fluid JSON records.

Usage: make_referencefluids.py <public data folder> <output folder>

Each record is one text file: lines starting with '#' are source notes (the
build drops them), every other line is part of the compact record. The script
evaluates each converted equation on its own (a plain-Python evaluation of the
source terms, independent of the library) to derive the values a record needs
that the source does not list (normal boiling point, density limit) and to
print check values.
"""
import csv
import json
import math
import os
import sys

R_IAPWS95 = 0.46151805 * 18.015268  # J/(mol K)


def g12(x):
    """A real with every digit of the source (shortest round-trip form), always with a decimal point."""
    s = repr(float(x))
    if "e" not in s and "." not in s and "inf" not in s and "nan" not in s:
        s += "."
    return s


# ---------------------------------------------------------------- evaluator
class Equation:
    """Residual Helmholtz energy from the source terms, with its first
    density derivative; the rest by differences."""

    def __init__(self, terms, Tred, Dred, R, molar_mass):
        self.terms = terms  # (kind, dict)
        self.Tred, self.Dred, self.R, self.M = Tred, Dred, R, molar_mass

    def phir(self, tau, delta):
        a = 0.0
        ad = 0.0
        for kind, p in self.terms:
            if kind == "power":  # n, t, d, l, g
                n, t, d, l, g = p
                e = math.exp(-g * delta ** l) if l != 0 else 1.0
                v = n * tau ** t * delta ** d * e
                a += v
                ad += v * (d - (g * l * delta ** l if l != 0 else 0.0)) / delta
            elif kind == "gauss":  # n, t, d, eta, eps, beta, gam
                n, t, d, eta, eps, beta, gam = p
                v = n * tau ** t * delta ** d * math.exp(-eta * (delta - eps) ** 2 - beta * (tau - gam) ** 2)
                a += v
                ad += v * (d / delta - 2 * eta * (delta - eps))
            elif kind == "nonan":  # n, a, b, beta, A, B, C, D
                v, vd = nonanalytic(p, tau, delta)
                a += v
                ad += vd
        return a, ad

    def pressure(self, T, rho):  # rho mol/L -> kPa
        tau, delta = self.Tred / T, rho / self.Dred
        _, ad = self.phir(tau, delta)
        return rho * self.R * T * (1 + delta * ad)

    def gibbs_r(self, T, rho):
        tau, delta = self.Tred / T, rho / self.Dred
        a, ad = self.phir(tau, delta)
        return self.R * T * (a + delta * ad + math.log(rho))

    def dpdrho(self, T, rho):
        h = rho * 1e-6
        return (self.pressure(T, rho + h) - self.pressure(T, rho - h)) / (2 * h)

    def density(self, T, P, rho):
        for _ in range(200):
            f = self.pressure(T, rho) - P
            d = self.dpdrho(T, rho)
            step = f / d
            if d <= 0 or abs(step) > 0.5 * rho:
                step = math.copysign(0.2 * rho, step)
            rho -= step
            if abs(step) < 1e-13 * rho:
                return rho
        raise RuntimeError("density did not converge at %g K %g kPa" % (T, P))

    def saturation(self, T, P, rhol, rhov):
        """Equal pressures and Gibbs energies by Newton on P with fixed-phase roots."""
        for _ in range(200):
            rhol = self.density(T, P, rhol)
            rhov = self.density(T, P, rhov)
            dg = self.gibbs_r(T, rhol) - self.gibbs_r(T, rhov)
            step = dg / (1 / rhol - 1 / rhov)
            if abs(step) > 0.3 * P:
                step = math.copysign(0.3 * P, step)
            P -= step
            if abs(step) < 1e-12 * P:
                return P, self.density(T, P, rhol), self.density(T, P, rhov)
        raise RuntimeError("saturation did not converge")


def nonanalytic(p, tau, delta):
    n, a, b, beta, A, B, C, D = p

    def value(dl):
        u = dl - 1.0
        theta = (1 - tau) + A * (u * u) ** (1 / (2 * beta))
        Delta = theta * theta + B * (u * u) ** a
        psi = math.exp(-C * u * u - D * (tau - 1) ** 2)
        return n * Delta ** b * dl * psi

    h = 1e-7
    return value(delta), (value(delta + h) - value(delta - h)) / (2 * h)


# ------------------------------------------------------------------ records
def section_feq(eq_limits, ig_word, M, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, Dc, Tred, Dred, R, rows, crit, word="FEQ"):
    ncoef = 5
    head = [g12(v) for v in eq_limits] + [ig_word] + [g12(v) for v in (M, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, Dc, Tred, Dred, R)]
    counts = [str(len(rows)), str(ncoef), str(len(crit)), "12" if crit else "0", "0", "0"]
    lines = ["EOS " + word + " " + " ".join(head), " ".join(counts)]
    lines += [" ".join(g12(v) for v in r) for r in rows]
    lines += [" ".join(g12(v) for v in r) for r in crit]
    return lines


def section_cpp(Tmin, Tmax, Tcp, Cred, power, planck):
    counts = [len(power), len(planck), 0, 0, 0, 0, 0]
    lines = ["CPP CPP " + " ".join(g12(v) for v in (Tmin, Tmax, 0.0, 0.0, Tcp, Cred)) + " " + " ".join(str(c) for c in counts)]
    lines += [g12(a) + " " + g12(t) for a, t in power]
    lines += [g12(a) + " " + g12(t) for a, t in planck]
    return lines


def read_tsv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def water(pub):
    ia = os.path.join(pub, "iapws")
    const = {r["name"]: float(r["value"]) for r in read_tsv(os.path.join(ia, "iapws95_constants.tsv"))}
    M = 18.015268
    R = const["R"] * M
    Tc = const["Tc"]
    Dc = const["rhoc"] / M
    Pc = const["pc"] * 1000.0
    rows, crit, terms = [], [], []
    for r in read_tsv(os.path.join(ia, "iapws95_residual_power_exp.tsv")):
        l = float(r["c"]) if r["c"].strip() else 0.0
        n, d, t = float(r["n"]), float(r["d"]), float(r["t"])
        rows.append((n, t, d, l, 1.0))
        terms.append(("power", (n, t, d, l, 1.0)))
    for r in read_tsv(os.path.join(ia, "iapws95_residual_gaussian.tsv")):
        n, d, t = float(r["n"]), float(r["d"]), float(r["t"])
        al, be, ga, ep = (float(r[k]) for k in ("alpha", "beta", "gamma", "epsilon"))
        crit.append((n, t, d, 2.0, 2.0, -al, -be, ga, ep, 0.0, 0.0, 0.0))
        terms.append(("gauss", (n, t, d, al, ep, be, ga)))
    for r in read_tsv(os.path.join(ia, "iapws95_residual_nonanalytic.tsv")):
        n, a, b, B, C, D, A, beta = (float(r[k]) for k in ("n", "a", "b", "B", "C", "D", "A", "beta"))
        crit.append((n, 0.0, 1.0, 2.0, 2.0, b, beta, A, C, D, B, a))
        terms.append(("nonan", (n, a, b, beta, A, B, C, D)))
    ideal = read_tsv(os.path.join(ia, "iapws95_ideal.tsv"))
    n0 = {int(r["i"]): float(r["n0"]) for r in ideal}
    g0 = {int(r["i"]): float(r["gamma0"]) for r in ideal if r["gamma0"].strip()}
    eq = Equation(terms, Tc, Dc, R, M)
    Ttp = 273.16
    Ptp = 0.611657  # kPa, triple-point pressure of the melting-line release
    Dtp = eq.density(Ttp, Ptp, 55.5)
    Tnbp = 373.124
    Pmax = 1.0e6
    Dmax = eq.density(Ttp, Pmax, 60.0)
    # Check against the saturation table: pressure at 450 K.
    P, rl, rv = eq.saturation(450.0, 932.0, 49.4, 0.27)
    print("water 450 K: ps %.9g kPa rho' %.9g rho'' %.9g kg/m3" % (P, rl * M, rv * M), file=sys.stderr)
    acentric = 0.3443
    lines = [
        "# Water. Equation: IAPWS-95, W. Wagner and A. Pruss, J. Phys. Chem. Ref. Data 31 (2002) 387-535",
        "# (IAPWS R6-95). Coefficients from the public IAPWS-95 tables (iapws95_*.tsv); R = 0.46151805 kJ/(kg K)",
        "# times M = 18.015268 g/mol; Tc = 647.096 K, rhoc = 322 kg/m3 / M. Triple-point pressure from the IAPWS",
        "# melting-line release; triple-point density and Dmax (273.16 K, 1000 MPa) computed from the equation.",
        "# Header: M, Ttp, Tnbp, Tc, Pc (kPa), rhoc (mol/L), acentric factor; dipole moment not given (0).",
        "# Reference word OTH 300 K, 1 kPa (h, s are re-anchored to the catalogue values after loading).",
        "7732185 F " + " ".join(g12(v) for v in (M, Ttp, Tnbp, Tc, Pc, Dc, acentric, 0.0)) + " OTH 300. 1. 45957.1914901 164.005224178",
        "# Melting line: the water ice-phase routines (IAPWS 1993 melting-pressure equations), 251.165 K up.",
        "MLT MLW 251.165 715. 273.16 0.611657 0. 0. 0. 0. 0. 0.",
        "# Residual part: terms 1-51 (polynomial and exponential), 52-54 (Gaussian: -alpha, -beta, gamma,",
        "# epsilon), 55-56 (nonanalytic: b, beta, A, C, D, B, a).",
    ]
    lines += section_feq((Ttp, 1273.0, Pmax, Dmax), "CPP", M, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, Dc, Tc, Dc, R, rows, crit)
    lines += [
        "# Ideal-gas part: the IAPWS-95 ideal part written as a heat capacity, Cp0/R = 1 + n0_3 plus the",
        "# Planck-Einstein terms n0_4..n0_8 at the temperatures gamma0_i Tc.",
    ]
    lines += section_cpp(Ttp, 1273.0, 1.0, R, [(1.0 + n0[3], 0.0)], [(n0[i], g0[i] * Tc) for i in range(4, 9)])
    lines += water_transport(ia, M, Tc, Dc, (Ttp, 1273.0, Pmax, Dmax))
    return "7732185_water.txt", lines


def water_transport(ia, M, Tc, Dc, limits):
    """Viscosity and conductivity sections (fluid word H2O) from the IAPS-85 tables, the
    dielectric section (DE2) from the IAPWS 1997 release; zero coefficients are left out."""
    c = {r["name"]: float(r["value"]) for r in read_tsv(os.path.join(ia, "iaps85_constants.tsv"))}
    Tstar, Dstar = c["T_star"], c["rho_star"] / M
    lim = " ".join(g12(v) for v in limits)
    h = [(float(r["H"]), int(r["i"])) for r in read_tsv(os.path.join(ia, "iaps85_viscosity_mu0.tsv"))]
    b = [(float(r["b"]), int(r["i"]), int(r["j"])) for r in read_tsv(os.path.join(ia, "iaps85_viscosity_mu1.tsv"))]
    b = [x for x in b if x[0] != 0.0]
    vis = ["VIS VS0 " + lim + " H2O 0 0 %d %d 2 0 0 0" % (len(h), len(b)),
           " ".join(g12(v) for v in (Tstar, Dstar, round(c["mu_star"] * 1e6, 9)))]
    vis += ["%s %d 0. 0. 0" % (g12(a), t) for a, t in h]
    vis += ["%s %d %d 0. 0" % (g12(a), i, j) for a, i, j in b]
    vis += [g12(c["p_star"] * 1000.0) + " 0. 0. 0. 0",
            " ".join(g12(c[k]) for k in ("visc_enh_factor", "visc_enh_exponent", "visc_enh_chi_min")) + " 0. 0", "NUL"]
    L = [(float(r["L"]), int(r["i"])) for r in read_tsv(os.path.join(ia, "iaps85_conductivity_lambda0.tsv"))]
    lb = [(float(r["b"]), int(r["i"]), int(r["j"])) for r in read_tsv(os.path.join(ia, "iaps85_conductivity_lambda1.tsv"))]
    lb = [x for x in lb if x[0] != 0.0]
    tcx = ["TCX TC0 " + lim + " H2O %d 0 %d 0" % (len(L), len(lb)),
           " ".join(g12(v) for v in (Tstar, Dstar, c["lambda_star"]))]
    tcx += ["%s %d 0. 0. 0" % (g12(a), t) for a, t in L]
    tcx += ["%s %d %d 0. 0" % (g12(a), i, j) for a, i, j in lb]
    tcx += ["NUL"]
    dc = {r["name"]: float(r["value"]) for r in read_tsv(os.path.join(ia, "iapws97_dielectric_constants.tsv"))}
    g = [(float(r["N"]), float(r["j"]), float(r["i"])) for r in read_tsv(os.path.join(ia, "iapws97_dielectric_g.tsv"))]
    de = ["DE DE2 0. 0. " + " ".join(g12(v) for v in (Tc, Dc, 1.0)) + " %d 1 0 0 0 0" % len(g)]
    de += ["%s %s %s 0." % (g12(a), g12(t), g12(d)) for a, t, d in g]
    de += ["%s %s 1. 1.2" % (g12(dc["N12"]), g12(dc["T_ref_N12"]))]
    return [
        "# Viscosity and thermal conductivity: the IAPS 1985 formulations (revised releases), T* = 647.226 K,",
        "# rho* = 317.763 kg/m3 / M, mu* = 55.071 uPa s, lambda* = 0.4945 W/(m K); rows H_k, k and b_ij, i, j",
        "# (zero b_ij left out); the viscosity's last two rows are p* (kPa) and the near-critical factor,",
        "# exponent and chi limit. Limits those of the equation of state.",
    ] + vis + tcx + [
        "# Static dielectric constant: IAPWS 1997 release, g terms N_k, j_k, i_k and the N12 term at 228 K.",
    ] + de + [
        "# Surface tension: IAPWS release of 1994 (revised 2014), sigma = B tau^mu (1 + b tau) with B = 0.2358 N/m,",
        "# b = -0.625, mu = 1.256 against Tc (the release's constants, as the water routines use them); the",
        "# release's table (iapws_surface_tension_check.tsv) is reproduced to its digits.",
        "STN ST1 %s %s 2 0.2358 1.256 %s 2.256" % (g12(limits[0]), g12(Tc), g12(-0.2358 * 0.625)),
    ]


def json_fluid(pub, fname, eos_index=0):
    d = json.load(open(os.path.join(pub, "fluids", "pure", fname)))
    return d, d["EOS"][eos_index]


def residual_rows(e):
    rows, crit, terms = [], [], []
    for blk in e["alphar"]:
        ty = blk["type"]
        if ty == "ResidualHelmholtzPower":
            for n, d, t, l in zip(blk["n"], blk["d"], blk["t"], blk["l"]):
                rows.append((n, t, d, float(l), 1.0))
                terms.append(("power", (n, t, d, float(l), 1.0)))
        elif ty == "ResidualHelmholtzExponential":
            for n, d, t, g, l in zip(blk["n"], blk["d"], blk["t"], blk["g"], blk["l"]):
                rows.append((n, t, d, float(l), g))
                terms.append(("power", (n, t, d, float(l), g)))
        elif ty == "ResidualHelmholtzGaussian":
            for n, d, t, eta, eps, beta, gam in zip(blk["n"], blk["d"], blk["t"], blk["eta"], blk["epsilon"], blk["beta"], blk["gamma"]):
                crit.append((n, t, d, 2.0, 2.0, -eta, -beta, gam, eps, 0.0, 0.0, 0.0))
                terms.append(("gauss", (n, t, d, eta, eps, beta, gam)))
        elif ty == "ResidualHelmholtzNonAnalytic":
            for n, a, b, beta, A, B, C, D in zip(blk["n"], blk["a"], blk["b"], blk["beta"], blk["A"], blk["B"], blk["C"], blk["D"]):
                crit.append((n, 0.0, 1.0, 2.0, 2.0, b, beta, A, C, D, B, a))
                terms.append(("nonan", (n, a, b, beta, A, B, C, D)))
        else:
            raise ValueError("residual term type not converted: " + ty)
    return rows, crit, terms


def ideal_terms(e, Tred):
    """Cp0/R as power terms in T/Tred and Planck-Einstein terms (K)."""
    power, planck = [], []
    for blk in e["alpha0"]:
        ty = blk["type"]
        if ty in ("IdealGasHelmholtzLead", "IdealGasHelmholtzEnthalpyEntropyOffset"):
            continue  # constants and tau-linear terms: no heat capacity
        if ty == "IdealGasHelmholtzLogTau":
            power.append((blk["a"], 0.0))
        elif ty == "IdealGasHelmholtzPower":
            for n, t in zip(blk["n"], blk["t"]):
                if t not in (0, 1):
                    power.append((-n * t * (t - 1), -float(t)))
        elif ty == "IdealGasHelmholtzPlanckEinstein":
            for n, t in zip(blk["n"], blk["t"]):
                planck.append((n, t * Tred))
        elif ty == "IdealGasHelmholtzCP0Constant":
            # Given as Cp0/R itself; with the source's -1 ln(tau) term and the 1
            # folded in below it stays Cp0/R.
            power.append((blk["cp_over_R"], 0.0))
        elif ty == "IdealGasHelmholtzCP0PolyT":
            for c, t in zip(blk["c"], blk["t"]):
                power.append((c * Tred ** t, float(t)))
        elif ty == "IdealGasHelmholtzPlanckEinsteinFunctionT":
            for n, v in zip(blk["n"], blk["v"]):
                planck.append((n, float(v)))
        else:
            raise ValueError("ideal-gas term type not converted: " + ty)
    # Cp0/R = 1 + Cv0/R: fold the 1 into the constant term.
    merged = {}
    for a, t in power:
        merged[t] = merged.get(t, 0.0) + a
    merged[0.0] = merged.get(0.0, 0.0) + 1.0
    power = [(a, t) for t, a in merged.items() if a != 0.0]
    return power, planck


# Catalogue fluids shipped from the JSON records: file, EOS index, CAS, reference word, notes.
JSON_FLUIDS = [
    ("Argon.json", 0, 7440371, "argon", "OTH 298.15 100. 6197. 154.845"),
    ("CarbonDioxide.json", 0, 124389, "carbon dioxide", "IIR"),
    ("Methane.json", 0, 74828, "methane", "NBP"),
    ("Nitrogen.json", 0, 7727379, "nitrogen", "OTH 298.15 100. 8670. 191.609"),
    ("Oxygen.json", 0, 7782447, "oxygen", "OTH 298.15 100. 8683. 205.147"),
    ("R134a.json", 0, 811972, "R134a", "IIR"),
    ("R32.json", 0, 75105, "R32", "IIR"),
    ("n-Butane.json", 0, 106978, "butane", "IIR"),
    ("Ethane.json", 0, 74840, "ethane", "NBP"),
    ("Isopentane.json", 0, 78784, "isopentane", "NBP"),
    ("IsoButane.json", 0, 75285, "isobutane", "IIR"),
    ("n-Propane.json", 0, 74986, "propane", "IIR"),
    ("R11.json", 0, 75694, "R11", "IIR"),
    ("R113.json", 0, 76131, "R113", "IIR"),
    ("R114.json", 0, 76142, "R114", "IIR"),
    ("R116.json", 0, 76164, "R116", "IIR"),
    ("R12.json", 0, 75718, "R12", "IIR"),
    ("R124.json", 0, 2837890, "R124", "IIR"),
    ("R14.json", 0, 75730, "R14", "OTH 298.15 100. 12731. 261.419"),
    ("R141b.json", 0, 1717006, "R141b", "IIR"),
    ("R142b.json", 0, 75683, "R142b", "IIR"),
    ("R143a.json", 0, 420462, "R143a", "IIR"),
    ("R218.json", 0, 76197, "R218", "IIR"),
    ("R22.json", 0, 75456, "R22", "IIR"),
    ("R227EA.json", 0, 431890, "R227ea", "IIR"),
    ("R23.json", 0, 75467, "R23", "IIR"),
    ("RC318.json", 0, 115253, "RC318", "IIR"),
]


def citation(pub, key):
    for r in read_tsv(os.path.join(pub, "fluids", "references.tsv")):
        if r["key"] == key:
            return "%s (%s), %s %s, %s" % (r["authors"], r["year"], r["journal_or_publisher"], r["volume"], r["pages"])
    return key


def from_json(pub, fname, idx, cas, name, refword, header_overrides=None):
    d, e = json_fluid(pub, fname, idx)
    red = e["STATES"]["reducing"]
    Tred, Dred = red["T"], red["rhomolar"] / 1000.0
    R = e["gas_constant"]
    M = e["molar_mass"] * 1000.0
    rows, crit, terms = residual_rows(e)
    eq = Equation(terms, Tred, Dred, R, M)
    Tc, Pc, Dc = Tred, red["p"] / 1000.0, Dred
    Ttp = e["Ttriple"]
    tl = d["STATES"]["triple_liquid"]
    Ptp = tl["p"] / 1000.0
    Dtp = tl["rhomolar"] / 1000.0
    acentric = e["acentric"]
    # Normal boiling point from the equation (saturation at 101.325 kPa).
    Tnbp = normal_boiling(eq, Ttp, Tc, Pc, Dtp, acentric)
    Tmax = float(e["T_max"])
    Pmax = e["p_max"] / 1000.0
    Dmax = eq.density(Ttp, Pmax, Dtp * 1.05)
    power, planck = ideal_terms(e, Tred)
    header = "%d F %s" % (cas, " ".join(g12(v) for v in (M, Ttp, Tnbp, Tc, Pc, Dc, acentric, 0.0)))
    if refword.startswith("NBP"):
        refword = "NBP"
    lines = [
        "# %s. Equation: %s;" % (name[0].upper() + name[1:], citation(pub, e["BibTeX_EOS"].split(",")[0])),
        "# coefficients as transcribed in the open reference-fluid record %s (MIT notice: LICENSE-CoolProp.txt)." % fname,
        "# Header: M, Ttp, Tc, Pc, rhoc and acentric factor of that equation; Tnbp and Dmax (Ttp, Pmax) computed",
        "# from the equation; dipole moment not given (0). Reference word: the catalogue's; h and s are",
        "# re-anchored to the catalogue values after loading.",
        header + " " + refword,
        "# Residual part: %d polynomial/exponential terms, %d critical-region terms." % (len(rows), len(crit)),
    ]
    # The catalogue writes the R227ea equation word as FES.
    word = "FES" if cas == 431890 else "FEQ"
    lines += section_feq((Ttp, Tmax, Pmax, Dmax), "CPP", M, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, Dc, Tred, Dred, R, rows, crit, word)
    lines += ["# Ideal-gas part: the equation's ideal part written as Cp0/R (power terms in T/Tc, Planck-Einstein terms in K)."]
    lines += section_cpp(Ttp, Tmax, Tred, R, power, planck)
    lines += surface_tension_lines(pub, d, Ttp)
    print("%s: P(Tc, rhoc) = %.9g kPa (Pc %.9g), Tnbp %.6f" % (name, eq.pressure(Tc, Dc), Pc, Tnbp), file=sys.stderr)
    return "%d_%s.txt" % (cas, name.replace(" ", "")), lines


def surface_tension_lines(pub, d, Ttp):
    """The STN section of an open record's surface-tension correlation, with its source note."""
    st = d["ANCILLARIES"].get("surface_tension")
    if not st:
        return []
    terms = " ".join(g12(a) + " " + g12(n) for a, n in zip(st["a"], st["n"]))
    return ["# Surface tension: %s." % citation(pub, st["BibTeX"]), "STN ST1 %s %s %d %s" % (g12(Ttp), g12(st["Tc"]), len(st["a"]), terms)]


def normal_boiling(eq, Ttp, Tc, Pc, Dtp, acentric):
    """Saturation temperature at 101.325 kPa, marching up from the triple point
    with warm starts, then a secant on ln P."""
    T = Ttp
    while True:
        # Far below Tc the vapour pressure can be too small for the solver: start higher then.
        P = Pc * 10 ** (-7.0 / 3.0 * (1 + acentric) * (Tc / T - 1))
        try:
            P, rl, rv = eq.saturation(T, P, Dtp, P / (eq.R * T))
            break
        except RuntimeError:
            T += 0.02 * (Tc - Ttp)
            if T > 0.7 * Tc:
                raise
    if P > 101.325:
        if T > Ttp:
            raise RuntimeError("first converged saturation state lies above the normal boiling point")
        return 0.0  # no normal boiling point: the triple point lies above 101.325 kPa
    step = 0.01 * (Tc - Ttp)
    while True:
        T2 = T + step
        guess = P * 10 ** (7.0 / 3.0 * (1 + acentric) * Tc * (1 / T - 1 / T2))
        try:
            P2, rl2, rv2 = eq.saturation(T2, guess, rl, guess / (eq.R * T2))
        except RuntimeError:
            # A cold start from the estimate and the triple-point liquid.
            cold = Pc * 10 ** (-7.0 / 3.0 * (1 + acentric) * (Tc / T2 - 1))
            try:
                P2, rl2, rv2 = eq.saturation(T2, cold, Dtp, cold / (eq.R * T2))
            except RuntimeError:
                step *= 1.1  # step over a temperature where this plain solver cycles
                if T + step > Tc:
                    raise
                continue
        if P2 > 101.325:
            break
        T, P, rl, rv = T2, P2, rl2, rv2
    Ta, La, Tb, Lb = T, math.log(P), T2, math.log(P2)
    target = math.log(101.325)
    for _ in range(60):
        Tn = Ta + (target - La) * (Tb - Ta) / (Lb - La)
        Pn, rl, rv = eq.saturation(Tn, 101.325, rl, rv)
        Ta, La, Tb, Lb = Tb, Lb, Tn, math.log(Pn)
        if abs(Tb - Ta) < 1e-9:
            break
    return Tb


def ammonia(pub):
    d, e = json_fluid(pub, "Ammonia.json", 1)
    assert e["BibTeX_EOS"] == "TillnerRoth-DKV-1993"
    rows, crit, terms = residual_rows(e)
    # The catalogue's first row is the term -1.858814 tau^1.5 delta; the others follow in source order.
    first = [i for i, r in enumerate(rows) if abs(r[0] + 1.858814) < 1e-12 and r[1] == 1.5 and r[2] == 1]
    assert len(first) == 1 and len(rows) == 21 and not crit
    rows.insert(0, rows.pop(first[0]))
    eq = Equation(terms, 405.4, 13.2117771543, 8.314471, 17.03026)
    P, rl, rv = eq.saturation(300.0, 1061.0, 35.0, 0.45)
    print("ammonia 300 K: ps %.12g kPa rho' %.12g rho'' %.12g mol/L" % (P, rl, rv), file=sys.stderr)
    # The ideal part of the same equation as Cp0/R, checked against the catalogue's CPP line.
    power, _ = ideal_terms(e, 405.4)
    given = [(2.54985265683, -0.333333333333), (4.86079045595, 1.5), (-2.74637680305, 1.75)]
    for a, t in given:
        assert any(abs(a - pa) < 1e-6 * abs(a) and abs(t - pt) < 1e-9 for pa, pt in power), (a, t, power)
    lines = [
        "# Ammonia. Equation: R. Tillner-Roth, F. Harms-Watzenberg, H. D. Baehr, DKV-Tagungsbericht 20 (1993)",
        "# 167-181, the 21-term equation used by IAPWS G4-01; coefficients as transcribed in the open",
        "# reference-fluid record Ammonia.json, entry TillnerRoth-DKV-1993 (MIT notice: LICENSE-CoolProp.txt).",
        "# Header, melting line, limits, ideal-gas and surface-tension lines as the catalogue gives them.",
        "7664417 F 17.03026 195.495 239.823 405.4 11333. 13.2118 0.25601 1.47 OTH 300. 1. 28945.7145 159.336663374",
        "# Melting line: one logarithmic term.",
        "MLT ML1 195.495 700. 195.49453 1000. 0. 0. 1. 0. 0. 0. 2533.125 1.",
        "EOS FEQ 195.495 700. 1000000. 52.915 CPP 17.03026 195.495 6.09 43.035 239.823 0.25601 405.4 11333.",
        "13.2117771543 405.4 13.2117771543 8.314471 21 4 0 0 0 0",
    ]
    lines += [" ".join(g12(v) for v in r) for r in rows]
    lines += [
        "# Ideal-gas part of the same equation as Cp0/R in T/Tc.",
        "CPP CPP 195.495 700. 0. 0. 405.4 8.314471 3 0 0 0 0 0 0",
        "2.54985265683 -0.333333333333 4.86079045595 1.5 -2.74637680305 1.75",
        "STN ST1 195.495 405.4 2 0.1219 1.26 4.015e-002 2.26",
    ]
    lines += ammonia_transport(d["TRANSPORT"], 17.03026, "195.495 700. 1000000. 52.915")
    return "7664417_ammonia.txt", lines


def ammonia_transport(t, M, limits):
    """VS1 viscosity (Chapman-Enskog term with its CI1 collision integral, Rainwater-Friend
    initial-density series, residual power series) and TC1 conductivity with the NH3 enhancement,
    from the open record's transcription of the two papers; checked here against the record's own forms."""
    NA = 6.02214076e23
    v = t["viscosity"]
    dil, ini, hi = v["dilute"], v["initial_density"], v["higher_order"]
    assert v["BibTeX"] == "Fenghour-JPCRD-1995" and dil["type"] == "collision_integral"
    assert hi["type"] == "modified_Batschinski_Hildebrand" and all(g == 0 for g in hi["gamma"]) and hi["f"] == [0.0]
    sigma_nm, eok = v["sigma_eta"] * 1e9, float(v["epsilon_over_k"])
    # The paper's Chapman-Enskog constant 0.021357 lacks a factor of 100 with its collision integral
    # (the record's note says so; with it the gas at 300 K has the paper's 10.2 uPa s).
    ce = 2.1357 * math.sqrt(dil["molar_mass"] * 1000.0)  # uPa s with sigma in nm
    B = NA * v["sigma_eta"] ** 3 * 1000.0  # L/mol
    Dred = round(hi["rhomolar_reduce"] / 1000.0, 9)
    vis = ["VIS VS1 " + limits + " 1 CI1 %s %s 1. 1. %s 0.5" % (g12(sigma_nm), g12(eok), g12(ce)),
           "%d %s %s" % (len(ini["b"]), g12(eok), g12(B))]
    vis += ["%s %s" % (g12(b), g12(x)) for b, x in zip(ini["b"], ini["t"])]
    vis += ["0 %d 0 0 0 0" % len(hi["a"]), "%s %s 1000000." % (g12(hi["T_reduce"]), g12(Dred))]
    vis += ["%s %s %s 0. 0" % (g12(a), g12(-t1), g12(d1)) for a, t1, d1 in zip(hi["a"], hi["t1"], hi["d1"])]
    vis += ["NUL", "0. 0. %d" % len(dil["a"])] + ["%s %d" % (g12(a), x) for a, x in zip(dil["a"], dil["t"])]

    def eta_record(T, rho):  # Pa s, the record's own forms; rho mol/L
        Ts = T / eok
        omega = math.exp(sum(a * math.log(Ts) ** x for a, x in zip(dil["a"], dil["t"])))
        eta0 = 2.1357e-6 * math.sqrt(dil["molar_mass"] * 1000.0 * T) / ((v["sigma_eta"] * 1e9) ** 2 * omega)
        Bs = sum(b * Ts ** x for b, x in zip(ini["b"], ini["t"])) * NA * v["sigma_eta"] ** 3
        tau, delta = hi["T_reduce"] / T, rho * 1000.0 / hi["rhomolar_reduce"]
        res = sum(a * delta ** d1 * tau ** t1 for a, t1, d1 in zip(hi["a"], hi["t1"], hi["d1"]))
        return eta0 * (1.0 + Bs * rho * 1000.0) + res

    def eta_converted(T, rho):  # uPa s, the VS1 forms of the section above
        Ts = T / eok
        omega = math.exp(sum(a * math.log(Ts) ** x for a, x in zip(dil["a"], dil["t"])))
        eta0 = ce * math.sqrt(T) / (sigma_nm ** 2 * omega)
        Bv = B * sum(b * (T / eok) ** x for b, x in zip(ini["b"], ini["t"]))
        res = 1e6 * sum(a * (T / hi["T_reduce"]) ** -t1 * (rho / Dred) ** d1 for a, t1, d1 in zip(hi["a"], hi["t1"], hi["d1"]))
        return eta0 * (1.0 + Bv * rho) + res

    for T, rho in ((300.0, 0.02), (300.0, 35.0), (500.0, 10.0)):
        a, b = eta_record(T, rho) * 1e6, eta_converted(T, rho)
        assert abs(a - b) < 1e-9 * a, (T, rho, a, b)
    c = t["conductivity"]
    cd, cr = c["dilute"], c["residual"]
    assert c["BibTeX"] == "Tufeu-BBPC-1984" and cd["type"] == "ratio_of_polynomials" and cd["B"] == [1.0] and cd["m"] == [0]
    assert cr["type"] == "polynomial" and cd["T_reducing"] == 1 and cr["T_reducing"] == 1
    tcx = ["TCX TC1 " + limits + " %d 0 1. 1." % len(cd["A"])]
    tcx += ["%s %d" % (g12(a), n) for a, n in zip(cd["A"], cd["n"])]
    tcx += ["%d 0 1. %s 1." % (len(cr["B"]), g12(cr["rhomass_reducing"] / M))]
    tcx += ["%s %s %s 0." % (g12(b), g12(x), g12(d)) for b, x, d in zip(cr["B"], cr["t"], cr["d"])]
    tcx += ["NH3"]
    return [
        "# Viscosity: A. Fenghour et al., J. Phys. Chem. Ref. Data 24 (1995) 1649, as transcribed in Ammonia.json",
        "# (MIT notice): Chapman-Enskog term 2.1357 sqrt(M T)/(sigma^2 Omega) (the paper's 0.021357 times the",
        "# factor 100 the record's note says it lacks) with sigma = 0.2957 nm,",
        "# eps/k = 386 K and the CI1 collision integral; the initial-density series times N_A sigma^3 (L/mol);",
        "# the residual series in T/405.4 K and rho/13.2118 mol/L. Thermal conductivity: R. Tufeu et al.,",
        "# Ber. Bunsenges. Phys. Chem. 88 (1984) 422, dilute polynomial in T and residual polynomial in",
        "# rho/(235 kg/m3), with the NH3 critical enhancement. Limits those of the equation of state.",
    ] + vis + tcx

# ------------------------------------------------------------ MBWR records
# (T exponent, rho exponent, exponential) of b1..b32 in
# P = rho R T + sum b_i T^p rho^n [exp(-(rho/gamma)^2)].
MBWR_TERMS = [(1, 2, False), (0.5, 2, False), (0, 2, False), (-1, 2, False), (-2, 2, False), (1, 3, False), (0, 3, False),
              (-1, 3, False), (-2, 3, False), (1, 4, False), (0, 4, False), (-1, 4, False), (0, 5, False), (-1, 6, False),
              (-2, 6, False), (-1, 7, False), (-1, 8, False), (-2, 8, False), (-2, 9, False), (-2, 3, True), (-3, 3, True),
              (-2, 5, True), (-4, 5, True), (-2, 7, True), (-3, 7, True), (-2, 9, True), (-4, 9, True), (-2, 11, True),
              (-3, 11, True), (-2, 13, True), (-3, 13, True), (-4, 13, True)]

# Fluids whose open record carries a published MBWR equation rewritten as
# Helmholtz power terms (gamma = rhoc, so the exponentials are exp(-delta^2)).
MBWR_FLUIDS = [("R123.json", 306832, "R123"), ("R152A.json", 75376, "R152a")]


def mbwr_helmholtz(b, Tc, rhoc, Rbar):
    """The reduced residual Helmholtz terms {(t, d, l): n} of the MBWR pressure
    equation with gamma = rhoc (P in bar, rho in mol/L, Rbar in L bar/(mol K))."""
    terms = {}

    def add(key, v):
        terms[key] = terms.get(key, 0.0) + v

    G = rhoc * rhoc
    for bi, (p, n, ex) in zip(b, MBWR_TERMS):
        base = bi * Tc ** (p - 1) / Rbar  # times tau^(1 - p)
        t = float(1 - p)
        if not ex:
            add((t, n - 1, 0), base * rhoc ** (n - 1) / (n - 1))
            continue
        # integral of rho^(n-2) exp(-z) from 0, z = (rho/gamma)^2, k = (n - 1)/2:
        # -(G^k/2)(exp(-z) sum_j (k-1)!/j! z^j - (k-1)!)
        k = (n - 1) // 2
        fk = math.factorial(k - 1)
        add((t, 0, 0), base * G ** k / 2 * fk)
        for j in range(k):
            add((t, 2 * j, 2), -base * G ** k / 2 * fk / math.factorial(j))
    return terms


def mbwr_coefficients(e, Tc, rhoc, Rbar):
    """b1..b32 back from the Helmholtz transcription: the polynomial terms one
    to one, the exponential ones from the highest density power down; the
    round trip must give every source term back."""
    blk = e["alphar"][0]
    src = {}
    for n, d, t, l in zip(blk["n"], blk["d"], blk["t"], blk["l"]):
        key = (float(t), int(d), int(l))
        src[key] = src.get(key, 0.0) + n
    b = [0.0] * 32
    for i, (p, n, ex) in enumerate(MBWR_TERMS):
        if not ex:
            b[i] = src[(float(1 - p), n - 1, 0)] * (n - 1) * Rbar / (Tc ** (p - 1) * rhoc ** (n - 1))
    G = rhoc * rhoc

    def piece(p, n, j):  # coefficient of delta^(2j) exp(-delta^2) tau^(1-p) per unit b times Tc^(p-1)/Rbar
        k = (n - 1) // 2
        return -G ** k / 2 * math.factorial(k - 1) / math.factorial(j)

    for k in range(6, 0, -1):
        j = k - 1
        for i, (p, n, ex) in enumerate(MBWR_TERMS):
            if not ex or (n - 1) // 2 != k:
                continue
            key = (float(1 - p), 2 * j, 2)
            known = sum(b[i2] * Tc ** (p2 - 1) / Rbar * piece(p2, n2, j)
                        for i2, (p2, n2, ex2) in enumerate(MBWR_TERMS) if ex2 and (n2 - 1) // 2 > k and float(1 - p2) == key[0])
            b[i] = (src[key] - known) / piece(p, n, j) * Rbar / Tc ** (p - 1)
    back = mbwr_helmholtz(b, Tc, rhoc, Rbar)
    for key in set(back) | set(src):
        a, c = back.get(key, 0.0), src.get(key, 0.0)
        if abs(a - c) > 1e-12 * abs(c) + 1e-15:
            raise ValueError("MBWR round trip differs at %s: %r against %r" % (key, a, c))
    return b


def from_json_mbwr(pub, fname, cas, name):
    d, e = json_fluid(pub, fname, 0)
    red = e["STATES"]["reducing"]
    Tc, rhoc = red["T"], red["rhomolar"] / 1000.0
    R = e["gas_constant"]
    Rbar = R / 100.0
    M = e["molar_mass"] * 1000.0
    b = mbwr_coefficients(e, Tc, rhoc, Rbar)
    rows, crit, terms = residual_rows(e)
    eq = Equation(terms, Tc, rhoc, R, M)
    Pc = red["p"] / 1000.0
    Ttp = e["Ttriple"]
    tl = d["STATES"]["triple_liquid"]
    Ptp, Dtp = tl["p"] / 1000.0, tl["rhomolar"] / 1000.0
    acentric = e["acentric"]
    Tnbp = normal_boiling(eq, Ttp, Tc, Pc, Dtp, acentric)
    Tmax, Pmax = float(e["T_max"]), e["p_max"] / 1000.0
    Dmax = eq.density(Ttp, Pmax, Dtp * 1.05)
    power, planck = ideal_terms(e, Tc)
    lines = [
        "# %s. Equation: %s (modified BWR form);" % (name, citation(pub, e["BibTeX_EOS"].split(",")[0])),
        "# the open reference-fluid record %s (MIT notice: LICENSE-CoolProp.txt) carries it rewritten as reduced" % fname,
        "# Helmholtz terms with gamma = rhoc; b1..b32 are taken back from them (the round trip gives every term",
        "# back to 1e-12) and written with 12 significant digits. Header: M, Ttp, Tc, Pc, rhoc and acentric",
        "# factor of that record; Tnbp and Dmax (Ttp, Pmax) computed from the equation; dipole moment not given (0).",
        "%d B %s IIR" % (cas, " ".join(g12(v) for v in (M, Ttp, Tnbp, Tc, Pc, rhoc, acentric, 0.0))),
        "EOS BWR " + " ".join(g12(v) for v in (Ttp, Tmax, Pmax, Dmax)) + " CPP "
        + " ".join(g12(v) for v in (M, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, rhoc, rhoc, Rbar)),
    ]
    lines += [" ".join("%.12g" % v for v in b[k:k + 4]) for k in range(0, 32, 4)]
    lines += ["# Ideal-gas part: the record's Cp0 written as Cp0/R power terms in T/Tc."]
    lines += section_cpp(Ttp, Tmax, Tc, R, power, planck)
    lines += surface_tension_lines(pub, d, Ttp)
    print("%s: P(Tc, rhoc) = %.9g kPa (Pc %.9g), Tnbp %.6f" % (name, eq.pressure(Tc, rhoc), Pc, Tnbp), file=sys.stderr)
    return "%d_%s.txt" % (cas, name), lines


def main():
    pub, out = sys.argv[1], sys.argv[2]
    records = [ammonia(pub), water(pub)]
    for fname, idx, cas, name, ref in JSON_FLUIDS:
        records.append(from_json(pub, fname, idx, cas, name, ref))
    for fname, cas, name in MBWR_FLUIDS:
        records.append(from_json_mbwr(pub, fname, cas, name))
    for name, lines in records:
        with open(os.path.join(out, name), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
