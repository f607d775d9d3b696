"""Gasification columns of the compound table (used by make_compounds.py).

The library's forms (T in K; kJ/kmol, kJ/(kmol K)):
  FreezingPoint, EnthalpyOfFusion   the databank's melting point and heat of fusion
  liquid heat capacity     Cp = A + B T + C T^2 + D T^3             (LiquidHeatCapacityA-D, Tmin, Tmax)
  heat of vaporisation     dHv = A (1 - T/B)^N                       (EnthalpyOfVapourizationA, B, N, Tmin, Tmax)
  solid heat capacity      Cp = A + B T + C T^2                      (SolidHeatCapacityA-C, Tmin, Tmax)
  heat capacity            Cp = A + B T + C T^2 + D T^3              (HeatCapacityA-D, Tmin, Tmax), from
                           the databank's RPPHeatCapacityCp

A databank correlation converts exactly where its form is the library's
(eq 100 without the higher terms; eq 106 with C = D = E = 0, B = the
databank's Tc); otherwise the library's form is fitted by least squares over
the source's own range, and the range and worst deviation are recorded.
"""

import math

from transport_columns import CS_FILE, FIT_POINTS, _f, dippr

GASIFICATION_COLUMNS = [
    "FreezingPoint", "EnthalpyOfFusion",
    "LiquidHeatCapacityA", "LiquidHeatCapacityB", "LiquidHeatCapacityC", "LiquidHeatCapacityD",
    "LiquidHeatCapacityTmin", "LiquidHeatCapacityTmax",
    "EnthalpyOfVapourizationA", "EnthalpyOfVapourizationB", "EnthalpyOfVapourizationN",
    "EnthalpyOfVapourizationTmin", "EnthalpyOfVapourizationTmax",
    "SolidHeatCapacityA", "SolidHeatCapacityB", "SolidHeatCapacityC", "SolidHeatCapacityTmin",
    "SolidHeatCapacityTmax",
    "HeatCapacityA", "HeatCapacityB", "HeatCapacityC", "HeatCapacityD", "HeatCapacityTmin", "HeatCapacityTmax",
]


class GasificationColumns:
    def __init__(self, lstsq, linspace, fmt, fmt12):
        self.lstsq, self.linspace, self.fmt, self.fmt12 = lstsq, linspace, fmt, fmt12

    def _poly(self, c, degree, unit):
        """Polynomial of the degree in T (kJ/(kmol K)) from a databank Cp correlation (J/(kmol K))."""
        eq = int(c["eqno"])
        lo, hi = _f(c.get("Tmin")), _f(c.get("Tmax"))
        keys = "ABCDE"
        if eq == 100 and all(_f(c.get(k)) == 0.0 for k in keys[degree + 1:]):
            return [_f(c.get(k)) / 1000.0 for k in keys[:degree + 1]], lo, hi, "eq 100: exact (J to kJ)"
        ts = self.linspace(lo, hi, FIT_POINTS)
        ys = [dippr(eq, c, t) / 1000.0 for t in ts]
        rows = [[t ** k / y for k in range(degree + 1)] for t, y in zip(ts, ys)]
        coef = self.lstsq(rows, [1.0] * len(ts))
        dev = max(abs(sum(coef[k] * t ** k for k in range(degree + 1)) / y - 1.0) for t, y in zip(ts, ys))
        return coef, lo, hi, "eq %d (%s) fitted as a degree-%d polynomial over %s-%s K (the source range), %d points, " \
            "worst %.2f %%" % (eq, unit, degree, self.fmt(lo), self.fmt(hi), FIT_POINTS, 100 * dev)

    def fill(self, row, cas, name, cs, tc_cs, note):
        fmt, fmt12 = self.fmt, self.fmt12
        tm = cs.get("NormalMeltingPointTemperature")
        if tm and _f(tm.get("value") if isinstance(tm, dict) else tm) > 0.0:
            row["FreezingPoint"] = fmt(_f(tm.get("value") if isinstance(tm, dict) else tm))
            note("freezing point", "FreezingPoint", CS_FILE + " NormalMeltingPointTemperature", "K as given")
        hf = cs.get("HeatOfFusionAtMeltingPoint")
        if hf:
            value = _f(hf.get("value") if isinstance(hf, dict) else hf)
            row["EnthalpyOfFusion"] = fmt12(value / 1000.0)
            note("heat of fusion", "EnthalpyOfFusion", CS_FILE + " HeatOfFusionAtMeltingPoint", "J/kmol to kJ/kmol")

        for field, group, prefix, degree in (("LiquidHeatCapacityCp", "liquid heat capacity", "LiquidHeatCapacity", 3),
                                             ("SolidHeatCapacityCp", "solid heat capacity", "SolidHeatCapacity", 2),
                                             ("RPPHeatCapacityCp", "heat capacity", "HeatCapacity", 3)):
            c = cs.get(field)
            if not isinstance(c, dict) or "eqno" not in c:
                continue
            try:
                coef, lo, hi, remark = self._poly(c, degree, "J/(kmol K)")
            except (ValueError, ZeroDivisionError, OverflowError):
                continue
            for k, v in zip("ABCD", coef):
                row[prefix + k] = fmt12(v)
            row[prefix + "Tmin"], row[prefix + "Tmax"] = fmt(lo), fmt(hi)
            note(group, "%sA-%s Tmin Tmax" % (prefix, "ABCD"[degree]), CS_FILE + " " + field, remark)

        c = cs.get("HeatOfVaporization")
        if isinstance(c, dict) and c.get("eqno") == "106" and tc_cs:
            lo, hi = _f(c.get("Tmin")), min(_f(c.get("Tmax")), tc_cs)
            if all(_f(c.get(k)) == 0.0 for k in "CDE"):
                a, n, remark = _f(c["A"]) / 1000.0, _f(c["B"]), "eq 106 with C = D = E = 0: exact, B = the databank's Tc"
            else:
                ts = self.linspace(lo, lo + 0.98 * (hi - lo), FIT_POINTS)
                ys = [dippr(106, c, t, tc_cs) / 1000.0 for t in ts]
                la, n = self.lstsq([[1.0, math.log(1.0 - t / tc_cs)] for t in ts], [math.log(y) for y in ys])
                a = math.exp(la)
                dev = max(abs(a * (1.0 - t / tc_cs) ** n / y - 1.0) for t, y in zip(ts, ys))
                remark = "eq 106 fitted as A (1 - T/Tc)^N with B = the databank's Tc over %s-%s K (the source " \
                         "range up to 98 %% of the way to its end), %d points, worst %.2f %%" % (
                             fmt(lo), fmt(lo + 0.98 * (hi - lo)), FIT_POINTS, 100 * dev)
            row["EnthalpyOfVapourizationA"] = fmt12(a)
            row["EnthalpyOfVapourizationB"] = fmt(tc_cs)
            row["EnthalpyOfVapourizationN"] = fmt12(n)
            row["EnthalpyOfVapourizationTmin"], row["EnthalpyOfVapourizationTmax"] = fmt(lo), fmt(hi)
            note("heat of vaporisation", "EnthalpyOfVapourizationA B N Tmin Tmax", CS_FILE + " HeatOfVaporization",
                 remark + "; range: the source's, ending at its Tc at the latest")
