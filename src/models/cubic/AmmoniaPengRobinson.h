#pragma once
// Pure ammonia by the Peng-Robinson equation with its fitted alpha: the
// reference fluid of the urea models' corresponding states. T in K, P in
// kPa; density kg/m3, viscosity Pa s, thermal conductivity W/(m K). The
// selector is the root selector of SolveCubicZFactor (0 largest root, 1
// smallest above B*, 5 lower Gibbs energy).

// Density with the volume shift of the fitted liquid.
double AmmoniaPengRobinsonDensity(int selector, double T, double P);
// (V / R)(dP/dT)_V - 1 of the unshifted volume.
double AmmoniaThermalPressureTerm(int selector, double T, double P);
// From the reduced density; T and P taken as given.
double AmmoniaViscosityFromDensity(double T, double P, int selector);
// From the thermal-pressure term, T held to [300, 474] K and P to [100, 30000] kPa.
double AmmoniaViscosityClampedTP(int selector, double T, double P);
// From the thermal-pressure term, T held to [300, 600] K and P to [100, 20000] kPa.
double AmmoniaThermalConductivityClampedTP(int selector, double T, double P);
