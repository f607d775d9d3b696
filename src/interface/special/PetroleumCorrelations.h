#pragma once
// The laboratory-property correlations of the petroleum test commands,
// free of any flash: cetane index, flash point, pour point, the PNA split
// of API 2B4.1, the H2S K-value chart and the Whitson gamma split of a heavy
// fraction. Inputs in K, kPa and kg/m3; kinematic viscosity in centistokes.
#include <string>
#include <vector>

namespace tov::special {

inline constexpr double kWaterDensity60F = 999.022;
inline constexpr double kSixtyFahrenheit = 288.7055555555555;
inline constexpr double kHundredFahrenheit = 310.92777777777775;

double CetaneIndexFromDensity(double massDensity);
// From the 10 % D86 (or bubble) temperature.
double FlashPointFromT10(double t10);
double PourPointCorrelation(double sg, double mw, double kinematicCentistokes);

struct PnaFractions {
    double paraffins = 0.0;
    double naphthenes = 0.0;
    double aromatics = 0.0;
};
PnaFractions PnaSplit(double refractiveIndex, double massDensity, double mw, double kinematicCentistokes);

// The chart's eleven ln P columns, eight 1/T rows and ln K entries.
struct GpsaH2SChart {
    static constexpr int kColumns = 11;
    static constexpr int kRows = 8;
    double lnPressure[kColumns];
    double inverseTemperature[kRows];
    double lnK[kRows][kColumns];
};
const GpsaH2SChart& H2SKValueChart();
// K by linear interpolation in ln K over ln P and then over 1/T, the end
// segments extended outside the chart.
double GpsaH2SKValue(double temperature, double pressure);
bool GpsaH2SKValueExtrapolated(double temperature, double pressure);

// One cut of the Whitson split.
struct GammaCut {
    double molecularWeight;
    double boilingPoint;
    double density;
    double moleFraction;
};
// Empty error text and the cuts, or the first refusal of the inputs (-12321
// marks sg or kw as not given).
std::string WhitsonGammaSplit(long n, double mwAverage, double interval, double sg, double kw, double alpha,
                              double eta, std::vector<GammaCut>& cuts);

}  // namespace tov::special
