#pragma once
// The ice lines of the water evaluator (T in K, P in MPa, density in kg/m3)
// and the range codes of its auxiliary properties.

// Sublimation pressure of ice (IAPWS 1993). status: 0, 1 below 190 K, 2 above
// 273.16 K (the value is computed in both).
double IceSublimationPressure(double T, int& status);

// Temperature on the sublimation line at P. status: 0 solved; 1 P below the
// sublimation pressure at 190 K (T = 190); 2 P above the triple-point
// pressure (T = 273.16); 3 not converged (the last estimate).
double IceSublimationTemperature(double P, int& status);

// Melting temperature at P on the ice Ih line (up to 209.9 MPa, ice form 1)
// or on the ice III, V, VI and VII lines. status: 0 solved; 1 P below the
// triple-point pressure (T = 273.16); 2 P above 20618 MPa (T = 715); 3 not
// converged.
double IceMeltingTemperature(double P, int& iceForm, int& status);

// The temperature more than which 35 K below it makes a state ice rather
// than fluid: the sublimation temperature at P up to the triple-point
// pressure, the melting temperature above; false when P lies outside the
// line that applies (statuses 1 and 2 above), so no test is made.
bool IceLineTemperature(double P, double& T);

// Range codes at (T, density): 0 valid, 1 outside the recommended range, 2
// out of range. Requests and codes may be null where not wanted.
struct WaterRangeRequest {
    bool ice = false;
    bool critical = false;
    bool auxiliary[5] = {false, false, false, false, false};
};
struct WaterRangeCodes {
    int ice = 0;
    int critical = 0;
    int auxiliary[5] = {0, 0, 0, 0, 0};
    int Largest() const;
};
// Auxiliary rows: 0 the equation of state, 1 viscosity, 2 thermal
// conductivity, 3 static dielectric constant, 4 refractive index.
// lastSolveStatus is the code of the last IAPWS-95 density solve.
void WaterPropertyRangeCodes(double T, double density, const WaterRangeRequest& request, WaterRangeCodes& codes,
                             int lastSolveStatus);
