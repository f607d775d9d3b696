#pragma once
// The "Benfield" package from its built-in text over the shipped database,
// with potassium carbonate, which the database does not hold, added as a
// host compound of fixture constants (chosen for a non-volatile salt, not
// fitted data).
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"

namespace benfieldtest {

inline void AddPotassiumCarbonate(TOVPropertyPackage& p)
{
    TOVPureComponent* c = p.NewCompound();
    c->SetStringValueByName("Name", "Potassium Carbonate");
    c->SetStringValueByName("CASN", "584-08-7");
    const struct {
        const char* row;
        double value;
    } rows[] = {{"MolecularWeight", 138.205},      {"CriticalTemperature", 1500.0},   {"CriticalPressure", 5000.0},
                {"CriticalVolume", 0.25},          {"CriticalCompressibility", 0.1},  {"AcentricFactor", 0.5},
                {"NormalBoilingPoint", 1200.0},    {"Poly5IdealGasCpA", 110.0},       {"Poly5IdealGasCpB", 0.0},
                {"Poly5IdealGasCpC", 0.0},         {"Poly5IdealGasCpD", 0.0},         {"Poly5IdealGasCpE", 0.0},
                {"Poly5IdealGasCpTmin", 50.0},     {"Poly5IdealGasCpTmax", 2000.0},   {"RackettLiquidDensityA", 220.0},
                {"RackettLiquidDensityB", 0.0782}, {"RackettLiquidDensityN", 0.1},    {"RackettLiquidDensityTc", 1500.0},
                {"RackettLiquidDensityTmin", 273.16}, {"RackettLiquidDensityTmax", 1400.0},
                {"StandardLiquidDensity", 2290.0}, {"IdealGasEnthalpyOfFormation@298", -1.15e6},
                // log10 P(kPa) = A + B/T: a vapour pressure far below the water's
                {"Antoine5LogA", 6.0},             {"Antoine5LogB", -6000.0},         {"Antoine5LogC", 0.0},
                {"Antoine5LogD", 0.0},             {"Antoine5LogE", 0.0},             {"Antoine5LogTmin", 273.16},
                {"Antoine5LogTmax", 1400.0}};
    for (const auto& r : rows) c->SetDoubleValueByName(r.row, r.value);
    c->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);
}

// Water, CO2 and H2S from the database, then K2CO3 (index 3).
struct System {
    explicit System(const std::string& folder)
        : s(folder, {"Water", "Carbon Dioxide", "Hydrogen Sulfide"}, "Benfield")
    {
        if (s.ok) AddPotassiumCarbonate(s.package);
    }
    flashtest::PrSystem s;
};

}  // namespace benfieldtest
