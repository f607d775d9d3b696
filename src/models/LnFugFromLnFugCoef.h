#pragma once
// The ln fugacity of a phase from the ln phi of its fugacity-coefficient
// property, shared by the ln f classes of the model families.
class TOVProperty;
class TOVPropertyPackage;

// out_i = ln P + ln x_i + ln phi_i at the package's state, ln x_i = ln 1e-38
// for x_i <= 1e-38; -12321 where ln phi_i has no value. Nothing is written
// without a property or a vector.
void LnFugFromLnFugCoef(TOVPropertyPackage& package, TOVProperty* lnFugCoef, double* out, int n);
