#pragma once
// Vapour pressure of a petroleum fraction from its normal boiling point by
// the Maxwell-Bonnell correlation (Ind. Eng. Chem. 49 (1957) 1187), with
// the Watson-factor correction of the boiling point.

// P in kPa at T (K) for a fraction boiling at Tb (K). useKw 1 applies the
// given Watson factor, 0 the factor 12 (no correction). The corrected
// boiling point depends on P: the correction is iterated until two
// successive values differ by less than 0.01 degree Rankine (at most 100
// times); -12321 when it does not settle or for T, Tb <= 0.
double MaxwellBonnellVapourPressure(int useKw, double T, double Tb, double Kw);
