#pragma once
// Packages of the urea tests: a test-only definition text made from the
// advanced Peng-Robinson text with the tested classes added and mapped, the
// database's water, ammonia and carbon dioxide, and fixture compounds that
// the database lacks (documented test values, not fitted data).
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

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
        // A text that moved under the edit is a fault of the fixture.
        if (at == std::string::npos) throw std::logic_error("test text lacks: " + from);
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
// The ionic pseudo-compounds the urea classes look for by CAS text.
inline const Fixture kCarbamateIon{"Carbamate ion", "KYR-38", 60.03, 700.0, 9000.0, 0.2, 0.5};
inline const Fixture kAmmoniumIon{"Ammonium ion", "KYR-39", 18.04, 700.0, 9000.0, 0.1, 0.5};
inline const Fixture kBicarbonateIon{"Bicarbonate ion", "KYR-40", 61.02, 700.0, 9000.0, 0.2, 0.5};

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

// The test texts of the first and sixth urea generations and the first
// sulfuric-acid model, each with its classes mapped to the standard properties.
inline void RegisterGeneration1Text()
{
    ureatest::RegisterText(
        "UreaGeneration1ForTest",
        {"TovUreaLnFugCoef", "TovUreaLnActCoef", "TovUreaLnFug", "TovUreaLnStdStateFug", "TovUreaEnthalpy",
         "TovUreaDensity"},
        {{"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n", "  TovLnFugacityCoefficient TovUreaLnFugCoef\n"},
         {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovUreaLnFug\n"},
         {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n", "  TovLnActivityCoefficient TovUreaLnActCoef\n"},
         {"  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug\n",
          "  TovLnStandardStateFugacity TovUreaLnStdStateFug\n"},
         {"  TovResidualEnthalpy TovStdPengRobinsonEnthalpy\n", "  TovResidualEnthalpy TovUreaEnthalpy\n"},
         {"  TovVolume TovTranslatedPengRobinsonV\n", "  TovVolume TovUreaDensity\n"}});
}

inline void RegisterGeneration6Text()
{
    ureatest::RegisterText(
        "UreaGeneration6ForTest",
        {"TovUNIQUACLnGammaCond", "TovSander", "TovUreaLnFugCoef6", "TovUreaLnActCoef6", "TovUreaLnFug6",
         "TovUreaLnStdStateFug6", "TovUreaEnthalpy6", "TovUreaEntropy6", "TovUreaCp6", "TovUrea6Volume"},
        {{"    IdentificationNumber\n", "    IdentificationNumber ElectricCharge GammaNormalization\n"},
         {"    WilsonMolarVolume ", "    UNIQUACR UNIQUACQ UNIQUACL\n    WilsonMolarVolume "},
         {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
          "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n  TovUNIQUACLnGammaCond kyrsour AijEcho.txt\n"},
         {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
          "  TovLnFugacityCoefficient TovUreaLnFugCoef6\n"},
         {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovUreaLnFug6\n"},
         {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n", "  TovLnActivityCoefficient TovUreaLnActCoef6\n"},
         {"  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug\n",
          "  TovLnStandardStateFugacity TovUreaLnStdStateFug6\n"},
         {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy TovUreaEnthalpy6\n"},
         {"  TovEntropy TovStdEntropy\n", "  TovEntropy TovUreaEntropy6\n"},
         {"  TovCp TovStdCp\n", "  TovCp TovUreaCp6\n"},
         {"  TovVolume TovTranslatedPengRobinsonV\n", "  TovVolume TovUrea6Volume\n"}});
}

// The third urea generation (variant "3" or "3a") over the four-suffix
// Margules liquid, with the generation's reactor, enthalpy and Rackett volume.
// selfStandardState: the standard state association names the generation's
// own ln f0 class, on which the Margules liquid would then be built.
inline void RegisterGeneration3Text(const std::string& variant, bool selfStandardState = false)
{
    const std::string g = variant;
    std::vector<std::string> classes = {"TovLnIncompressibleIdealHenryConstant", "TovLnNoPoynting",
                                        "TovStandardStateLnSatFugacity", "TovStandardStateLnFugacity",
                                        "TovMargules4LnFugCoef", "TovCondMargules4LnGamma", "TovUreaReactor",
                                        "TovUreaLnFugCoef" + g, "TovUreaLnActCoef" + g, "TovUreaLnFug" + g,
                                        "TovUreaLnStdStateFug" + g};
    if (g == "3") classes.insert(classes.end(), {"TovUreaEnthalpy3", "TovUreaRackettVolume"});
    Edits edits = {
        {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
         "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n  TovMargules4LnFugCoef KYRMargules4Ideal AijEcho.txt\n"
         "  TovCondMargules4LnGamma KYRMargules4Ideal AijEcho.txt\n"
         "  TovLnIncompressibleIdealHenryConstant KYRHenry AijEcho.txt\n"},
        {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n", "  TovLnFugacityCoefficient TovUreaLnFugCoef" + g + "\n"},
        {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovUreaLnFug" + g + "\n"},
        {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n", "  TovLnActivityCoefficient TovUreaLnActCoef" + g + "\n"},
        // The Margules liquid takes its own standard state through this
        // association; the generation's ln f0 class stays in the list.
        {"  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug\n",
         selfStandardState ? "  TovLnStandardStateFugacity TovUreaLnStdStateFug" + g + "\n"
                           : std::string("  TovLnStandardStateFugacity TovStandardStateLnFugacity\n")}};
    if (g == "3")
        edits.insert(edits.end(), {{"  TovResidualEnthalpy TovStdPengRobinsonEnthalpy\n", "  TovResidualEnthalpy TovUreaEnthalpy3\n"},
                                   {"  TovVolume TovTranslatedPengRobinsonV\n", "  TovVolume TovUreaRackettVolume\n"}});
    ureatest::RegisterText("UreaGeneration" + g + (selfStandardState ? "SelfStandardState" : "") + "ForTest", classes,
                           edits);
}

inline void RegisterSulfuric1Text()
{
    ureatest::RegisterText(
        "SulfuricGeneration1ForTest",
        {"TovNRTLLnFugCoef", "TovSulfuricReactor", "TovSulfuricLnFugCoef", "TovSulfuricLnActCoef", "TovSulfuricLnFug",
         "TovSulfuricLnStdStateFug", "TovSulfuricEnthalpy", "TovSulfuricEntropy", "TovSulfuricCp"},
        {{"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
          "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n  TovNRTLLnFugCoef KYRNRTLIdeal AijEcho.txt\n"},
         {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
          "  TovLnFugacityCoefficient TovSulfuricLnFugCoef\n"},
         {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovSulfuricLnFug\n"},
         {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n", "  TovLnActivityCoefficient TovSulfuricLnActCoef\n"},
         {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy TovSulfuricEnthalpy\n"},
         {"  TovEntropy TovStdEntropy\n", "  TovEntropy TovSulfuricEntropy\n"},
         {"  TovCp TovStdCp\n", "  TovCp TovSulfuricCp\n"}});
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

namespace sulfurictest {

// The species the database lacks (test values; the vapour pressures are
// plain log10 P = A + B/T lines).
struct Species {
    ureatest::Fixture fixture;
    double antoineA, antoineB;
};
inline const Species kAcid{{"Sulfuric acid", "7664-93-9", 98.079, 925.0, 6400.0, 0.177, 0.5}, 8.0, -4000.0};
inline const Species kDisulfuric{{"Disulfuric acid", "7783-05-3", 178.14, 950.0, 5000.0, 0.3, 0.6}, 8.0, -4500.0};
inline const Species kProductA{{"Product A", "KYR-35", 56.7, 900.0, 6000.0, 0.1, 0.5}, 8.0, -4200.0};
inline const Species kProductB{{"Product B", "KYR-36", 56.7, 900.0, 6000.0, 0.1, 0.5}, 8.0, -4200.0};
inline const Species kProductC{{"Product C", "KYR-37", 56.7, 900.0, 6000.0, 0.1, 0.5}, 8.0, -4200.0};
// All five, in the order the package texts list them.
inline const std::vector<const Species*> kAllSpecies = {&kAcid, &kDisulfuric, &kProductA, &kProductB, &kProductC};

inline void Add(TOVPropertyPackage& p, const Species& s,
                std::vector<std::pair<const char*, double>> extra = {})
{
    extra.insert(extra.end(), {{"Antoine5LogA", s.antoineA}, {"Antoine5LogB", s.antoineB}, {"Antoine5LogC", 0.0},
                               {"Antoine5LogD", 0.0}, {"Antoine5LogE", 0.0}, {"Antoine5LogTmin", 200.0},
                               {"Antoine5LogTmax", 1000.0}});
    ureatest::AddFixture(p, s.fixture, extra);
}

}  // namespace sulfurictest
