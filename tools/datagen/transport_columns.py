"""Transport columns of the compound table (used by make_compounds.py).

The library's forms (T in K; Pa s, W/(m K), N/m):
  gas viscosity          mu = A + B T + C T^2
  liquid viscosity       ln mu = A + B/T + C T + D T^2
  gas conductivity       k = A + B T + C T^2
  liquid conductivity    k = A + B T + C T^2 (LiquidThermalConductivityEqType 100)
  surface tension        sigma = A (1 - T/B)^N

A source correlation converts exactly where its form is one of these (a DIPPR
polynomial without cubic and quartic terms, eq 101 without its ln T term and
an exponent of 1 or 2, eq 106 with a constant exponent, a linear surface
tension); otherwise the library's form is fitted by least squares over the
source's own range, and the range and the worst deviation are recorded.
"""

import math
import os

TRANSPORT_COLUMNS = [
    "GasViscosityA", "GasViscosityB", "GasViscosityC", "GasViscosityTmin", "GasViscosityTmax",
    "LiquidViscosityA", "LiquidViscosityB", "LiquidViscosityC", "LiquidViscosityD",
    "LiquidViscosityTmin", "LiquidViscosityTmax",
    "GasThermalConductivityA", "GasThermalConductivityB", "GasThermalConductivityC",
    "GasThermalConductivityTmin", "GasThermalConductivityTmax",
    "LiquidThermalConductivityA", "LiquidThermalConductivityB", "LiquidThermalConductivityC",
    "LiquidThermalConductivityEqType", "LiquidThermalConductivityTmin", "LiquidThermalConductivityTmax",
    "SurfaceTensionA", "SurfaceTensionB", "SurfaceTensionN", "SurfaceTensionTmin", "SurfaceTensionTmax",
]

CS_FILE = "chemsep/ChemSep8.32.xml"
PERRY_LIQ_VISC = "chemicals/Viscosity/Table 2-313 Viscosity of Inorganic and Organic Liquids.tsv"
PERRY_LIQ_COND = "chemicals/Thermal Conductivity/Table 2-315 Thermal Conductivity of Inorganic and Organic Liquids.tsv"
VDI_SURFACE = "chemicals/Interface/VDI PPDS surface tensions.tsv"
JASPER = "chemicals/Interface/Jasper-Lange.tsv"

FIT_POINTS = 41


def _f(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return 0.0


def dippr(eq, c, t, tc=None):
    """Value of a databank correlation (ChemSep equation numbers) at T."""
    a, b, cc, d, e = (_f(c.get(k)) for k in ("A", "B", "C", "D", "E"))
    if eq == 3:
        return a + b * t + cc * t * t
    if eq == 10:
        return math.exp(a - b / (cc + t))
    if eq == 16:
        return a + math.exp(b / t + cc + d * t + e * t * t)
    if eq == 100:
        return a + t * (b + t * (cc + t * (d + t * e)))
    if eq == 101:
        return math.exp(a + b / t + cc * math.log(t) + d * t ** e)
    if eq == 102:
        return a * t ** b / (1.0 + cc / t + d / (t * t))
    if eq == 106:
        tr = t / tc
        return a * (1.0 - tr) ** (b + cc * tr + d * tr * tr + e * tr ** 3)
    if eq == 116:
        tau = 1.0 - t / tc
        return a + b * tau ** 0.35 + cc * tau ** (2.0 / 3.0) + d * tau + e * tau ** (4.0 / 3.0)
    raise ValueError("equation %d is not handled" % eq)


class TransportColumns:
    def __init__(self, public, lstsq, linspace, read_tsv, fmt, fmt12):
        chem = os.path.join(public, "chemicals")
        self.lstsq, self.linspace, self.fmt, self.fmt12 = lstsq, linspace, fmt, fmt12
        self.perry_visc = read_tsv(os.path.join(chem, "Viscosity", os.path.basename(PERRY_LIQ_VISC)))
        self.perry_cond = read_tsv(os.path.join(chem, "Thermal Conductivity", os.path.basename(PERRY_LIQ_COND)))
        self.vdi = read_tsv(os.path.join(chem, "Interface", os.path.basename(VDI_SURFACE)))
        self.jasper = read_tsv(os.path.join(chem, "Interface", os.path.basename(JASPER)))

    # -- fits ------------------------------------------------------------------
    def _poly_fit(self, ts, ys):
        """Quadratic in T, least squares in relative deviation."""
        rows = [[1.0 / y, t / y, t * t / y] for t, y in zip(ts, ys)]
        coef = self.lstsq(rows, [1.0] * len(ts))
        dev = max(abs((coef[0] + coef[1] * t + coef[2] * t * t) / y - 1.0) for t, y in zip(ts, ys))
        return coef, dev

    def _ln_visc_fit(self, ts, ys):
        rows = [[1.0, 1.0 / t, t, t * t] for t in ts]
        coef = self.lstsq(rows, [math.log(y) for y in ys])
        dev = max(abs(math.exp(coef[0] + coef[1] / t + coef[2] * t + coef[3] * t * t) / y - 1.0)
                  for t, y in zip(ts, ys))
        return coef, dev

    def _sigma_fit(self, ts, ys, tc):
        rows = [[1.0, math.log(1.0 - t / tc)] for t in ts]
        la, n = self.lstsq(rows, [math.log(y) for y in ys])
        a = math.exp(la)
        dev = max(abs(a * (1.0 - t / tc) ** n / y - 1.0) for t, y in zip(ts, ys))
        return a, n, dev

    def _fitted(self, fit, eq, c, lo, hi, form, unit):
        """Fits the library's form to the source over [lo, hi]: (coefficients, remark, worst)."""
        ts = self.linspace(lo, hi, FIT_POINTS)
        coef, dev = fit(ts, [dippr(eq, c, t) for t in ts])
        remark = "eq %d (%s) fitted as %s over %s-%s K (the source range), %d points, worst %.2f %%" % (
            eq, unit, form, self.fmt(lo), self.fmt(hi), FIT_POINTS, 100 * dev)
        return coef, remark, dev

    @staticmethod
    def _range(c):
        return _f(c.get("Tmin")), _f(c.get("Tmax"))

    # -- one compound --------------------------------------------------------
    def fill(self, row, cas, name, cs, tc_cs, note, check):
        """Writes the transport cells of row; note(group, fields, source, remark)."""
        fmt, fmt12 = self.fmt, self.fmt12

        # gas viscosity --------------------------------------------------------
        c = cs["VaporViscosity"]
        eq = int(c["eqno"])
        lo, hi = self._range(c)
        coef, remark, dev = self._fitted(self._poly_fit, eq, c, lo, hi, "A + B T + C T^2", "Pa s")
        for k, v in zip("ABC", coef):
            row["GasViscosity" + k] = fmt12(v)
        row["GasViscosityTmin"], row["GasViscosityTmax"] = fmt(lo), fmt(hi)
        note("gas viscosity", "GasViscosityA-C Tmin Tmax", CS_FILE + " VaporViscosity", remark)
        check("gas viscosity fit", name, dev)

        # liquid viscosity -----------------------------------------------------
        c = cs["LiquidViscosity"]
        eq = int(c["eqno"])
        lo, hi = self._range(c)
        perry = self.perry_visc.get(cas)
        if eq == 101 and _f(c.get("C")) == 0.0 and _f(c.get("E")) in (1.0, 2.0):
            e = _f(c["E"])
            coef = [_f(c["A"]), _f(c["B"]), _f(c["D"]) if e == 1.0 else 0.0, _f(c["D"]) if e == 2.0 else 0.0]
            source, remark = CS_FILE + " LiquidViscosity", "eq 101 without its ln T term: exact"
        elif perry and _f(perry["C3"]) == 0.0 and (_f(perry["C4"]) == 0.0 or _f(perry["C5"]) in (1.0, 2.0)):
            e = _f(perry["C5"])
            d = _f(perry["C4"])
            coef = [_f(perry["C1"]), _f(perry["C2"]), d if e == 1.0 else 0.0, d if e == 2.0 else 0.0]
            lo, hi = _f(perry["Tmin"]), _f(perry["Tmax"])
            source, remark = PERRY_LIQ_VISC, "DIPPR eq 101 without its ln T term: exact"
        else:
            coef, remark, dev = self._fitted(self._ln_visc_fit, eq, c, lo, hi, "ln mu = A + B/T + C T + D T^2",
                                             "Pa s")
            source = CS_FILE + " LiquidViscosity"
            check("liquid viscosity fit", name, dev)
        for k, v in zip("ABCD", coef):
            row["LiquidViscosity" + k] = fmt12(v)
        row["LiquidViscosityTmin"], row["LiquidViscosityTmax"] = fmt(lo), fmt(hi)
        note("liquid viscosity", "LiquidViscosityA-D Tmin Tmax", source, remark)

        # gas conductivity -----------------------------------------------------
        c = cs["VaporThermalConductivity"]
        eq = int(c["eqno"])
        lo, hi = self._range(c)
        if eq == 3:
            coef = [_f(c["A"]), _f(c["B"]), _f(c["C"])]
            remark = "eq 3 (quadratic): exact"
        else:
            coef, remark, dev = self._fitted(self._poly_fit, eq, c, lo, hi, "A + B T + C T^2", "W/(m K)")
            check("gas conductivity fit", name, dev)
        for k, v in zip("ABC", coef):
            row["GasThermalConductivity" + k] = fmt12(v)
        row["GasThermalConductivityTmin"], row["GasThermalConductivityTmax"] = fmt(lo), fmt(hi)
        note("gas conductivity", "GasThermalConductivityA-C Tmin Tmax", CS_FILE + " VaporThermalConductivity",
             remark)

        # liquid conductivity --------------------------------------------------
        c = cs["LiquidThermalConductivity"]
        eq = int(c["eqno"])
        lo, hi = self._range(c)
        perry = self.perry_cond.get(cas)
        if eq == 100 and _f(c.get("D")) == 0.0 and _f(c.get("E")) == 0.0:
            coef = [_f(c["A"]), _f(c["B"]), _f(c["C"])]
            source, remark = CS_FILE + " LiquidThermalConductivity", "eq 100 without cubic and quartic terms: exact"
        elif perry and _f(perry["C4"]) == 0.0 and _f(perry["C5"]) == 0.0:
            coef = [_f(perry["C1"]), _f(perry["C2"]), _f(perry["C3"])]
            lo, hi = _f(perry["Tmin"]), _f(perry["Tmax"])
            source, remark = PERRY_LIQ_COND, "DIPPR eq 100 without cubic and quartic terms: exact"
        else:
            coef, remark, dev = self._fitted(self._poly_fit, eq, c, lo, hi, "A + B T + C T^2", "W/(m K)")
            source = CS_FILE + " LiquidThermalConductivity"
            check("liquid conductivity fit", name, dev)
        for k, v in zip("ABC", coef):
            row["LiquidThermalConductivity" + k] = fmt12(v)
        row["LiquidThermalConductivityEqType"] = "100"
        row["LiquidThermalConductivityTmin"], row["LiquidThermalConductivityTmax"] = fmt(lo), fmt(hi)
        note("liquid conductivity", "LiquidThermalConductivityA-C EqType Tmin Tmax", source,
             remark + "; EqType 100: k = A + B T + C T^2")

        # surface tension ------------------------------------------------------
        c = cs["SurfaceTension"]
        eq = int(c["eqno"])
        lo, hi = self._range(c)
        vdi = self.vdi.get(cas)
        jasper = self.jasper.get(cas)
        if eq == 106 and all(_f(c.get(k)) == 0.0 for k in "CDE"):
            a, b, n = _f(c["A"]), tc_cs, _f(c["B"])
            source, remark = CS_FILE + " SurfaceTension", "eq 106 with a constant exponent: exact (B = Tc)"
        elif vdi and all(_f(vdi[k]) == 0.0 for k in "CDE"):
            a, b, n = _f(vdi["A"]), _f(vdi["Tc"]), _f(vdi["B"])
            lo, hi = _f(vdi["Tm"]), _f(vdi["Tc"])
            source, remark = VDI_SURFACE, "A (1 - T/Tc)^B with constant exponent: exact; range Tm-Tc"
        elif jasper:
            ja, jb = _f(jasper["a"]), _f(jasper["b"])
            a, b, n = (ja + 273.15 * jb) / 1000.0, (ja + 273.15 * jb) / jb, 1.0
            lo, hi = _f(jasper["Tmin"]), _f(jasper["Tmax"])
            source, remark = JASPER, "sigma = a - b t (mN/m, t in degC): exact with N = 1"
        else:
            # Near Tc the source runs to zero (or below); the fit stops at 0.95 Tc.
            hi_fit = min(hi, 0.95 * tc_cs)
            ts = self.linspace(lo, hi_fit, FIT_POINTS)
            a, n, dev = self._sigma_fit(ts, [dippr(eq, c, t, tc_cs) for t in ts], tc_cs)
            b = tc_cs
            source = CS_FILE + " SurfaceTension"
            remark = ("eq %d (N/m) fitted as A (1 - T/Tc)^N, B = the databank's Tc %s K, over %s-%s K, "
                      "%d points, worst %.2f %%" % (eq, fmt(tc_cs), fmt(lo), fmt(hi_fit), FIT_POINTS, 100 * dev))
            check("surface tension fit", name, dev)
        row["SurfaceTensionA"], row["SurfaceTensionB"], row["SurfaceTensionN"] = fmt12(a), fmt12(b), fmt12(n)
        row["SurfaceTensionTmin"], row["SurfaceTensionTmax"] = fmt(lo), fmt(hi)
        note("surface tension", "SurfaceTensionA B N Tmin Tmax", source, remark)
