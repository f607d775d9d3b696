"""Activity-model columns of the compound table (used by make_compounds.py).

  UNIQUACR, UNIQUACQ     the databank's UniquacR / UniquacQ (dimensionless)
  UNIQUACL               derived: l = 5 (r - q) - (r - 1), the bulk factor with z = 10
  SolubilityParameter    the databank's SolubilityParameter, (J/m3)^0.5
  GammaNormalization     0 for every compound (symmetric convention)

A value the databank lacks stays blank, so the compound estimator fills it.
"""

ACTIVITY_COLUMNS = ["UNIQUACR", "UNIQUACQ", "UNIQUACL", "SolubilityParameter", "GammaNormalization"]


class ActivityColumns:
    def __init__(self, cs_file, fmt, fmt12):
        self.cs_file = cs_file
        self.fmt = fmt
        self.fmt12 = fmt12

    @staticmethod
    def _value(cs, tag):
        text = cs.get(tag)
        try:
            return float(text)
        except (TypeError, ValueError):
            return None

    def fill(self, row, cas, name, cs, note):
        r, q = self._value(cs, "UniquacR"), self._value(cs, "UniquacQ")
        if r is not None and q is not None and r > 0 and q > 0:
            row["UNIQUACR"], row["UNIQUACQ"] = self.fmt(r), self.fmt(q)
            row["UNIQUACL"] = self.fmt12(5.0 * (r - q) - (r - 1.0))
            note("UNIQUAC parameters", "UNIQUACR UNIQUACQ", self.cs_file + " UniquacR UniquacQ")
            note("UNIQUAC bulk factor", "UNIQUACL", "computed", "derived: l = 5 (r - q) - (r - 1), z = 10")
        delta = self._value(cs, "SolubilityParameter")
        if delta is not None and delta > 0:
            row["SolubilityParameter"] = self.fmt(delta)
            note("solubility parameter", "SolubilityParameter", self.cs_file + " SolubilityParameter",
                 "(J/m3)^0.5 as in the databank")
        row["GammaNormalization"] = "0"
        note("activity convention", "GammaNormalization", "definition",
             "0: symmetric convention (no shipped compound is normalised to infinite dilution)")
