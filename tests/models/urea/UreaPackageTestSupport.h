#pragma once
// Packages of the urea tests: a test-only definition text made from the
// advanced Peng-Robinson text with the tested classes added and mapped, the
// database's water, ammonia and carbon dioxide, and fixture compounds that
// the database lacks (documented test values, not fitted data).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/BuiltinPackageTexts.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace ureatest {

using Edits = std::vector<std::pair<std::string, std::string>>;

// Registers (once) a package text: classes are added to the property
// mapping, then each edit replaces its text (which must be there).
inline void RegisterText(const std::string& name, const std::vector<std::string>& classes, const Edits& edits)
{
    if (PropPkgDescRegistry::Instance().FindByName(name) != nullptr) return;
    std::string text = AdvancedPengRobinsonPackageText();
    std::string lines;
    for (const std::string& c : classes) lines += "  " + c + "\n";
    const std::string anchor = "  { Properties defining transport behaviour }\n";
    text.replace(text.find(anchor), anchor.size(), lines + anchor);
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    RegisterExtensionPackage(name, text);
}

struct Fixture {
    const char* name;
    const char* cas;
    double mw, Tc, Pc, Vc, omega;
};
// Non-volatile solids and salts of the urea system, with rounded literature
// magnitudes for the constants a cubic equation needs.
inline const Fixture kUrea{"Urea", "57-13-6", 60.06, 705.0, 9050.0, 0.218, 0.5};
inline const Fixture kCarbamate{"Ammonium carbamate", "1111-78-0", 78.07, 700.0, 9000.0, 0.25, 0.5};
inline const Fixture kBicarbonate{"Ammonium bicarbonate", "1066-33-7", 79.06, 700.0, 9000.0, 0.25, 0.5};
inline const Fixture kBiuret{"Biuret", "108-19-0", 103.08, 800.0, 7000.0, 0.35, 0.6};
inline const Fixture kNitrogen{"Nitrogen", "7727-37-9", 28.013, 126.2, 3400.0, 0.0895, 0.037};
inline const Fixture kOxygen{"Oxygen", "7782-44-7", 31.999, 154.58, 5043.0, 0.0734, 0.022};

// extra: further double constants; longs: integer constants.
inline void AddFixture(TOVPropertyPackage& p, const Fixture& f,
                       const std::vector<std::pair<const char*, double>>& extra = {},
                       const std::vector<std::pair<const char*, int>>& longs = {})
{
    TOVPureComponent* c = p.NewCompound();
    c->SetStringValueByName("Name", f.name);
    c->SetStringValueByName("CASN", f.cas);
    for (const auto& [row, value] :
         {std::pair<const char*, double>{"MolecularWeight", f.mw}, {"CriticalTemperature", f.Tc},
          {"CriticalPressure", f.Pc}, {"CriticalVolume", f.Vc}, {"AcentricFactor", f.omega},
          {"CriticalCompressibility", f.Pc * f.Vc / (8.31439 * f.Tc)}})
        c->SetDoubleValueByName(row, value);
    for (const auto& [row, value] : extra) c->SetDoubleValueByName(row, value);
    for (const auto& [row, value] : longs) c->SetLongValueByName(row, value);
    c->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);
}

inline void SetState(TOVPropertyPackage& p, double T, double P, const std::vector<double>& x, int phase)
{
    p.SetTemperature(T);
    p.SetPressure(P);
    p.SetComposition(x.data());
    p.SetPhaseType(phase);
}

inline std::vector<double> Vector(TOVProperty* property, int n)
{
    const double* v = property != nullptr ? property->CalculateVector() : nullptr;
    return v != nullptr ? std::vector<double>(v, v + n) : std::vector<double>();
}

}  // namespace ureatest
