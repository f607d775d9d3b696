/*
 * Reads an acid-gas liquid out of a package by comparing each compound's CAS text with fixed
 * numbers, and gives the second virial coefficients that GasLnPhi's callers can pass for the gas
 * side.
 */
#include "models/amines/AcidGasLiquidScan.h"

#include "properties/framework/TOVPropertyPackage.h"

namespace {
constexpr const char* kAmines[] = {"141-43-5", "111-42-2", "105-59-9", "110-97-4"};  // MEA DEA MDEA DIPA
}

AcidGasLiquid ScanAcidGasLiquid(const TOVPropertyPackage& package, int casIndex, const double* x)
{
    AcidGasLiquid s;
    const int n = package.GetCompoundCount();
    // A null x skips the loop, so the indexes stay -1 and InAcidGasRange is false.
    for (int i = 0; i < n && x != nullptr; ++i) {
        const std::string& cas = package.CompoundStringValue(casIndex, i);
        if (cas == "7732-18-5") s.water = i, s.xW = x[i];
        else if (cas == "7783-06-4") s.h2s = i, s.xH2S = x[i];
        else if (cas == "124-38-9") s.co2 = i, s.xCO2 = x[i];
        else if (cas == "126-33-0") s.sulfolane = i, s.xS = x[i];
        else
            for (int a = 0; a < 4; ++a)
                if (cas == kAmines[a]) {
                    s.amine = true;
                    s.amineSum += x[i];
                    // These indexes follow the order of kAmines, so reordering that array would
                    // credit the fractions to the wrong amine.
                    if (a == 2) s.xMDEA = x[i];
                    if (a == 3) s.xDIPA = x[i];
                    break;
                }
    }
    return s;
}

double CO2SecondVirial(double T)
{
    // T to the eighth is built as T3 * T3 * T * T, and T8 * T below gives the ninth power.
    const double T3 = T * T * T, T8 = T3 * T3 * T * T;
    return 0.0478 - 30.1 / T - 2.173e6 / T3 + 1.732e18 / T8 - 3.277e20 / (T8 * T);
}

double H2SSecondVirial(double T)
{
    const double T3 = T * T * T, T8 = T3 * T3 * T * T;
    return 0.0536 - 21.5 / T - 7.655e6 / T3 + 4.96e18 / T8 - 1.763e21 / (T8 * T);
}
