#pragma once
// The correlations of solid CO2 and sulfur formation and the NRTL pairs of
// CO2 with its hydrocarbon partners (A in K, tau = A / T).
#include <string>

namespace tov::special {

struct CO2NrtlPair {
    const char* cas;
    double aCO2Partner;
    double aPartnerCO2;
    double alpha;
};

// Partners by CAS number, compared as texts.
inline constexpr CO2NrtlPair kCO2NrtlPairs[] = {
    {"74-82-8", 358.4822333, 309.3751478, 0.594876827},     // methane
    {"74-84-0", 290.8767644, 302.4574329, 0.654215043},     // ethane
    {"74-98-6", 369.6023439, 300.9569641, 0.593151086},     // propane
    {"75-28-5", 606.7386854, 329.9169294, 0.561307431},     // isobutane
    {"106-97-8", 606.7386854, 329.9169294, 0.561307431},    // n-butane
    {"74-85-1", 209.7548505, 209.7548505, 0.3},             // ethylene
    {"115-07-01", 64.90778734, 64.90778734, 0.3},           // propylene
};

const CO2NrtlPair* FindCO2NrtlPair(const std::string& cas);

// ln of the pure solid's fugacity (kPa) at T (K).
double LnSolidCO2Fugacity(double T);
// ln of CO2's fugacity (kPa) in an NRTL liquid: the subcooled liquid's
// vapour pressure times gamma x.
double LnNrtlLiquidCO2Fugacity(double T, double lnGamma, double x);
// Ideal freezing-point depression of sulfur at mole fraction x.
double SulfurFreezingTemperature(double x);

}  // namespace tov::special
