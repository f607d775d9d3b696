/*
 * Keeps the descriptions of property packages and finds them by name or id. While the library
 * loads, a registrar object turns each row of the built-in table into a PropPkgDesc, whose
 * constructor enters it into the single registry under its data-source name, package name and id.
 * RegisterExtensionPackage sends extension packages down the same path with an id one above the
 * highest so far, so for both kinds construction is registration. The registry holds plain
 * pointers: it frees accepted extension entries itself, while built-in entries belong to the
 * registrar and die with it.
 */
#include "properties/framework/PropPkgDescRegistry.h"

#include <deque>

#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

// Constant-initialised, so it is valid before any registrar runs.
int gHighestPackageId = 0;

// The logger is asked for at each call instead of being kept in a global, so a warning raised
// while the built-in entries register does not depend on some other object of this file having
// been set up first.
Logger* RegistryLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PropPkgDescRegistry"); }

// Ids and names of the built-in definitions. A null text function marks an
// entry whose definition text is composed with its model family; until then
// the package cannot be created (the set-up says so).
constexpr BuiltinPackageInfo kBuiltinPackages[] = {
    {1, "Peng-Robinson", "PengRobinson", "Peng-Robinson", "EquationOfState",
     "TovStdPengRobinsonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &PengRobinsonPackageText},
    {2, "Advanced_Peng-Robinson", "AdvancedPengRobinson", "Advanced_Peng-Robinson", "EquationOfState",
     "TovStdPengRobinsonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &AdvancedPengRobinsonPackageText},
    {3, "Ge_Peng-Robinson", "GePengRobinson", "Ge_Peng-Robinson", "EquationOfState",
     "KYRPengRobinsonHVLnFugCoef", "", "", "KYRPengRobinsonHVZFactor", &GePengRobinsonPackageText},
    {4, "UNIQUAC/Ideal", "UNIQUACIdealFast", "UNIQUAC/Ideal", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovUNIQUACLnFugCoef",
     "TovHeterogeneousZFactor", &UNIQUACIdealPackageText},
    {5, "UNIQUAC/Ideal/HC", "UNIQUACIdealHC", "UNIQUAC/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovUNIQUACLnFugCoef",
     "TovHeterogeneousZFactor", &UNIQUACIdealHCPackageText},
    {6, "Wilson/Ideal/HC", "WilsonIdealHC", "Wilson/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovWilsonLnFugCoef",
     "TovHeterogeneousZFactor", &WilsonIdealHCPackageText},
    {7, "NRTL/Ideal/HC", "NRTLIdealHC", "NRTL/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovNRTLLnFugCoef",
     "TovHeterogeneousZFactor", &NRTLIdealHCPackageText},
    {9, "Margules/Ideal/HC", "MargulesIdealHC", "Margules/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargulesLnFugCoef",
     "TovHeterogeneousZFactor", &MargulesIdealHCPackageText},
    {10, "vanLaar/Ideal/HC", "vanLaarIdealHC", "vanLaar/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovvanLaarLnFugCoef",
     "TovHeterogeneousZFactor", &VanLaarIdealHCPackageText},
    {11, "SimpleSolid", "SimpleSolid", "SimpleSolid", "ActivityCoefficient",
     "TovPolymerLnFugCoef", "", "", "TovPolymerZFactor", &SimpleSolidPackageText},
    {12, "TKWilson/Ideal/HC", "TKWilsonIdealHC", "TKWilson/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovWilsonTKLnFugCoef",
     "TovHeterogeneousZFactor", &TKWilsonIdealHCPackageText},
    {13, "IdealLiquid/Ideal/HC", "IdealLiquidHC", "IdealLiquid/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovIdealGammaLnFugCoef",
     "TovHeterogeneousZFactor", &IdealLiquidHCPackageText},
    {14, "SRK", "SRK", "SRK", "EquationOfState",
     "TovStdSRKLnFugCoef", "", "", "TovStdSRKZFactor", &SrkPackageText},
    {15, "RefinerySRK", "RefinerySRK", "RefinerySRK", "EquationOfState",
     "TovAPISRKLnFugCoef", "", "", "TovAPISRKZFactor", &RefinerySrkPackageText},
    {16, "RK", "RK", "RK", "EquationOfState",
     "TovRKLnFugCoef", "", "", "TovRKZFactor", &RedlichKwongPackageText},
    {17, "YawsPhysical", "YawsPhysical", "YawsPhysical", "ActivityCoefficient",
     "", "", "", "", nullptr},
    {18, "YawsThermal", "YawsThermal", "YawsThermal", "ActivityCoefficient",
     "", "", "", "", nullptr},
    {19, "HaydenOConnell", "HaydenOConnell", "HaydenOConnell", "EquationOfState",
     "TovHaydenOConnellLnFugCoef", "", "", "TovHaydenOConnellZFactor", &HaydenOConnellPackageText},
    {21, "Margules4/Ideal/HC", "Margules4IdealHC", "Margules4/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargules4LnFugCoef",
     "TovHeterogeneousZFactor", &Margules4IdealHCPackageText},
    {24, "SULFON", "SULFONPkg", "SULFON-001", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovSulfuricLnFugCoef",
     "TovHeterogeneousZFactor", &SulfonPackageText},
    {26, "Urea40", "UreonPkg4", "Urea40", "ActivityCoefficient",
     "TovUreaLnFugCoef4", "", "", "TovStdPengRobinsonZFactor", &Urea40PackageText},
    {27, "PSRK", "PSRK", "PSRK", "EquationOfState",
     "TovStdPSRKLnFugCoef", "", "", "TovStdPSRKZFactor", &PredictiveSrkPackageText},
    {28, "ZSRK", "ZSRK", "ZSRK", "EquationOfState",
     "TovZSRKLnFugCoef", "", "", "TovZSRKZFactor", &ZudkevitchJoffeSrkPackageText},
    {29, "S2", "S2", "S2", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovSulfuric2LnFugCoef",
     "TovHeterogeneousZFactor", &SulfuricAcidPackageText},
    {30, "NGLPR", "NGLPR", "NGLPR", "EquationOfState",
     "TovGPAPengRobinsonLnFugCoef", "", "", "TovGPAPengRobinsonZFactor", &NglPengRobinsonPackageText},
    {31, "APRD", "APRD", "APRD", "EquationOfState",
     "TovStdPengRobinsonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &APRDPackageText},
    {32, "UNIFAC/Ideal/HC", "UNIFACIdealHC", "UNIFAC/Ideal/HC", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovUNIFACLnFugCoef",
     "TovHeterogeneousZFactor", &UNIFACIdealHCPackageText},
    {33, "Sour", "Sour", "Sour", "ActivityCoefficient",
     "TovSourLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &SourPackageText},
    {37, "Steam95", "Steam95", "Steam95", "ActivityCoefficient",
     "KYRSteam95LnFugCoef", "", "", "KYRSteam95ZFactor", &Steam95PackageText},
    {39, "MargulesSOUR", "MargulesSOUR", "MargulesSOUR", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargulesSourLnFugCoef",
     "TovHeterogeneousZFactor", &MargulesSourPackageText},
    {40, "MargulesU5", "MargulesU5", "MargulesU5", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargulesUreaLnFugCoef",
     "TovMargulesUreaZFactor", &MargulesU5PackageText},
    {41, "FATTY", "FATTY", "FATTY", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargulesLnFugCoef",
     "TovHeterogeneousZFactor", &FattyPackageText},
    {42, "ChaoSeader", "ChaoSeader", "ChaoSeader", "ActivityCoefficient",
     "KYRChaoSeaderLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &ChaoSeaderPackageText},
    {43, "GraysonStreed", "GraysonStreed", "GraysonStreed", "ActivityCoefficient",
     "KYRGraysonStreedLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &GraysonStreedPackageText},
    {44, "Urea50", "UREA5", "Urea50", "ActivityCoefficient",
     "TovUreaLnFugCoef5", "", "", "TovStdPengRobinsonZFactor", &Urea50PackageText},
    {45, "Urea50LM", "UREA5LM", "Urea50LM", "ActivityCoefficient",
     "TovUreaLnFugCoef5lm", "", "", "TovStdPengRobinsonZFactor", &Urea50LMPackageText},
    {46, "Benfield", "Benfield", "Benfield", "ActivityCoefficient",
     "KYRBenfieldLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &BenfieldPackageText},
    {47, "Amine", "Amine", "Amine", "ActivityCoefficient",
     "KYRAminesLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &AminePackageText},
    {48, "MaxwellBonell", "MaxwellBonell", "MaxwellBonell", "ActivityCoefficient",
     "KYRMaxwellBonellLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &MaxwellBonellPackageText},
    {49, "DIPA", "DIPA", "DIPA", "ActivityCoefficient",
     "KYRDIPALnFugCoef", "", "", "TovStdPengRobinsonZFactor", &DipaPackageText},
    {50, "MDEA", "MDEA", "MDEA", "ActivityCoefficient",
     "KYRMDEALnFugCoef", "", "", "TovStdPengRobinsonZFactor", &MdeaPackageText},
    {51, "IdealLiquid/Ideal/Chemical", "IdealLiquidChemical", "IdealLiquid/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovIdealGammaLnFugCoef",
     "TovHeterogeneousZFactor", &IdealLiquidChemicalPackageText},
    {52, "Margules/Ideal/Chemical", "MargulesIdealChemical", "Margules/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargulesLnFugCoef",
     "TovHeterogeneousZFactor", &MargulesIdealChemicalPackageText},
    {53, "vanLaar/Ideal/Chemical", "vanLaarIdealChemical", "vanLaar/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovvanLaarLnFugCoef",
     "TovHeterogeneousZFactor", &VanLaarIdealChemicalPackageText},
    {54, "Margules4/Ideal/Chemical", "Margules4IdealChemical", "Margules4/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovMargules4LnFugCoef",
     "TovHeterogeneousZFactor", &Margules4IdealChemicalPackageText},
    {55, "Wilson/Ideal/Chemical", "WilsonIdealChemical", "Wilson/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovWilsonLnFugCoef",
     "TovHeterogeneousZFactor", &WilsonIdealChemicalPackageText},
    {56, "TKWilson/Ideal/Chemical", "TKWilsonIdealChemical", "TKWilson/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovWilsonTKLnFugCoef",
     "TovHeterogeneousZFactor", &TKWilsonIdealChemicalPackageText},
    {57, "NRTL/Ideal/Chemical", "NRTLIdealChemical", "NRTL/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovNRTLLnFugCoef",
     "TovHeterogeneousZFactor", &NRTLIdealChemicalPackageText},
    {58, "UNIQUAC/Ideal/Chemical", "UNIQUACIdealChemical", "UNIQUAC/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovUNIQUACLnFugCoef",
     "TovHeterogeneousZFactor", &UNIQUACIdealChemicalPackageText},
    {60, "UNIFAC/Ideal/Chemical", "UNIFACIdealChemical", "UNIFAC/Ideal/Chemical", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "TovUNIFACLnFugCoef",
     "TovHeterogeneousZFactor", &UNIFACIdealChemicalPackageText},
    {61, "Urea6", "UREA6", "Urea6", "ActivityCoefficient",
     "KYRUrea6LnFugCoef", "", "", "TovStdPengRobinsonZFactor", &Urea6PackageText},
    {62, "APRNGL", "APRNGL", "APRNGL", "EquationOfState",
     "TovWaterPengRobinsonLnFugCoef", "", "", "TovWaterPengRobinsonZFactor", &APRNGLPackageText},
    {63, "BWRS", "BWRS", "BWRS", "EquationOfState",
     "KYRBWRSLnFugCoef", "", "", "KYRBWRSZFactor", &BWRSPackageText},
    {64, "BWR", "BWR", "BWR", "EquationOfState",
     "KYRBWRLnFugCoef", "", "", "KYRBWRZFactor", &BWRPackageText},
    {65, "LKP", "LKP", "LKP", "EquationOfState",
     "KYRLKPLnFugCoef", "", "", "KYRLKPZFactor", &LeeKeslerPlockerPackageText},
    {66, "LK", "LK", "LK", "EquationOfState",
     "KYRLKLnFugCoef", "", "", "KYRLKZFactor", &LeeKeslerPackageText},
    {67, "APRLK", "APRLK", "APRLK", "EquationOfState",
     "TovStdPengRobinsonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &APRLKPackageText},
    {68, "RefinerySRKLK", "RefinerySRKLK", "RefinerySRKLK", "EquationOfState",
     "TovAPISRKLnFugCoef", "", "", "TovAPISRKZFactor", &RefinerySrkLeeKeslerPackageText},
    {69, "MSRKExp", "MSRKExp", "MSRKExp", "EquationOfState",
     "KYRESRKLnFugCoef", "", "", "KYRESRKZFactor", &MSRKExpPackageText},
    {70, "ESRK", "ESRK", "ESRK", "EquationOfState",
     "KYRESRKLnFugCoef", "", "", "KYRESRKZFactor", &ExtendedSrkPackageText},
    {71, "Claus", "Claus", "Claus", "ActivityCoefficient",
     "KYRClausLnFugCoef", "", "", "KYRClausZFactor", &ClausPackageText},
    {72, "Kalina", "Kalina", "Kalina", "EquationOfState",
     "KYRKalinaLnFugCoef", "", "", "KYRKalinaZFactor", &KalinaPackageText},
    {73, "PhysicalSolvent", "PhysicalSolvent", "PhysicalSolvent", "EquationOfState",
     "KYRPhysicalSolventLnFugCoef", "", "", "KYRPhysicalSolventZFactor", &PhysicalSolventPackageText},
    {74, "RefineryAPR", "RefineryAPR", "RefineryAPR", "EquationOfState",
     "TovStdPengRobinsonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &RefineryAPRPackageText},
    {75, "GasWater", "GasWater", "GasWater", "ActivityCoefficient",
     "KYRGasWaterLnFugCoef", "", "", "KYRGasWaterZFactor", &GasWaterPackageText},
    {76, "TRAPP", "TRAPP", "TRAPP", "EquationOfState",
     "TovStdPengRobinsonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &TrappPackageText},
    {77, "Amine2", "Amine2", "Amine2", "ActivityCoefficient",
     "KYRAmines2LnFugCoef", "", "", "TovStdPengRobinsonZFactor", &Amine2PackageText},
    {78, "GasWaterMK2", "GasWaterMK2", "GasWater", "ActivityCoefficient",
     "KYRGasWaterMK2LnFugCoef", "", "", "KYRGasWaterMK2ZFactor", &GasWaterMK2PackageText},
    {79, "IdealGasDimer", "IdealGasDimer", "IdealGasDimer", "EquationOfState",
     "TovIdealGasDimerLnFugCoef", "", "", "TovIdealGasDimerZFactor", IdealGasDimerPackageText},
    {80, "KYRNRTLExtraction", "KYRNRTLExtraction", "KYRNRTLExtraction", "ActivityCoefficient",
     "TovHeterogeneousLnFugacityCoefficient", "TovIdealGasLnFugacityCoefficient", "KYRNRTLExtraction",
     "TovHeterogeneousZFactor", &NRTLExtractionPackageText},
    {81, "NH3FlueGasTreating", "NH3FlueGasTreating", "NH3FlueGasTreating", "ActivityCoefficient",
     "KYRSuperSourLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &NH3FlueGasTreatingPackageText},
    {82, "Gasification", "Gasification", "Gasification", "ActivityCoefficient",
     "TovGasificationLnFugacityCoefficient", "", "", "TovHeterogeneousZFactor", &GasificationPackageText},
    {83, "ZADEvoreVI2", "ZADEvoreVI2", "ZADEvoreVI2", "EquationOfState",
     "TovStdPengRobinsonLnFugCoefSolidCO2", "", "", "TovStdPengRobinsonZFactor", &ZADEvoreVI2PackageText},
    {84, "BK10", "BK10", "MaxwellBonell", "ActivityCoefficient",
     "KYRBK10LnFugCoef", "", "", "TovStdPengRobinsonZFactor", &BK10PackageText},
    {85, "SARARegularSolution", "SARARegularSolution", "SARARegularSolution", "ActivityCoefficient",
     "KYRYarrantonLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &SARARegularSolutionPackageText},
    {86, "APRHOB", "APRHOB", "APRHOB", "EquationOfState",
     "TovStdPengRobinsonHOBLnFugCoef", "", "", "TovStdPengRobinsonZFactor", &APRHOBPackageText},
    {87, "Gasification_2010", "Gasification_2010", "Gasification", "ActivityCoefficient",
     "TovGasificationLnFugacityCoefficient", "", "", "TovHeterogeneousZFactor", &Gasification2010PackageText},
    {88, "KabadiDannerTwu", "KabadiDannerTwu", "KabadiDannerTwu", "EquationOfState",
     "TovStdKabadiDannerTwuLnFugCoef", "", "", "TovStdKabadiDannerTwuZFactor", &KabadiDannerTwuPackageText},
    {89, "Steam97", "Steam97", "Steam97", "ActivityCoefficient",
     "KYRSteam97LnFugCoef", "", "", "KYRSteam97ZFactor", &Steam97PackageText},
    {90, "GasWaterMK3", "GasWaterMK3", "GasWater", "ActivityCoefficient",
     "KYRGasWaterMK3LnFugCoef", "", "", "KYRGasWaterMK3ZFactor", nullptr},
    {91, "KYRRefprop", "KYRRefProp", "KYRRefProp", "ActivityCoefficient",
     "KYRRefPropLnFugCoef", "", "", "KYRRefPropZFactor", &RefPropPackageText},
};

// The built-in entries, registered in table order while the library loads.
// A deque never moves its elements, so the registry's pointers stay valid.
struct BuiltinRegistrar {
    // The entries must be built in place. Each PropPkgDesc constructor hands its own address to
    // the registry, so building a temporary and copying it into the container would leave the
    // registry pointing at the dead temporary.
    BuiltinRegistrar()
    {
        // The flag of 1 marks the entry as built-in, which keeps Insert from adding it to the list
        // the registry deletes. Each text function runs here, once, and its result is passed on as
        // a string. A row with a null function, such as ids 17, 18 and 90, gets an empty
        // definition text but is still offered to the registry, so finding an entry does not prove
        // that it has a definition.
        for (const BuiltinPackageInfo& info : kBuiltinPackages)
            entries.emplace_back(info.id, info.dataSourceName, info.packageName, uint8_t{1},
                                 info.text != nullptr ? std::string(info.text()) : std::string());
    }
    // Sole owner of the built-in entries. Replacing it with a container that relocates its
    // elements as it grows, such as a vector, would break the addresses the registry already
    // holds.
    std::deque<PropPkgDesc> entries;
};

// Nothing refers to this object by name; it exists for the effect of its constructor, which fills
// the registry. The order of static initialisation across source files is not fixed, so a static
// initialiser elsewhere cannot count on finding the built-in packages already there.
BuiltinRegistrar gBuiltinRegistrar;

}  // namespace

// Constructing a description also registers it. The initialiser list has set the id, both names
// and the built-in flag before the body runs, and Insert reads all of them, so the call has to
// stay in the body. A constructor cannot return a result, so the outcome is kept in registered_
// and a caller must look at it afterwards.
PropPkgDesc::PropPkgDesc(int id, const std::string& dataSourceName, const std::string& packageName, uint8_t builtIn,
                         const std::string& definitionText)
    : id_(id), dataSourceName_(dataSourceName), packageName_(packageName), builtIn_(builtIn),
      definitionText_(definitionText)
{
    // Raised before the entry is offered to the registry, so the id of a refused entry counts too
    // and is not handed out again. The counter only moves up: after ids 91 and then 5 it still
    // holds 91.
    if (id >= gHighestPackageId) gHighestPackageId = id;
    // 0 means that the data-source name was already taken and that no index of the registry points
    // at this object.
    registered_ = PropPkgDescRegistry::Instance().Insert(this) ? 1 : 0;
}

// Destruction does not take the entry out of the registry. An accepted entry must therefore live
// as long as lookups can reach it, and an accepted extension entry must not be deleted by its
// user, since the registry deletes it at the end.
PropPkgDesc::~PropPkgDesc() = default;

// The registry is created by the first call, so entries that register during static initialisation
// find it ready whichever of them comes first.
PropPkgDescRegistry& PropPkgDescRegistry::Instance()
{
    // Made inside the first built-in's construction, so it outlives every
    // built-in entry; it never touches those in its destructor.
    static PropPkgDescRegistry registry;
    return registry;
}

// Runs after the registrar is gone, because the registry was completed first and static objects
// are destroyed in reverse order. By then the pointers to built-in entries refer to dead objects,
// so this code may drop them from the maps but must not follow them.
PropPkgDescRegistry::~PropPkgDescRegistry()
{
    // The owned pointers move to a local list and the maps are emptied before the first delete, so
    // at no moment does the registry hold a pointer to a freed entry.
    std::vector<PropPkgDesc*> owned;
    owned.swap(owned_);
    byName_.clear();
    byDataSource_.clear();
    byId_.clear();
    // Only extension entries are in this list. Deleting a built-in one here would free memory that
    // belongs to the registrar's deque.
    for (PropPkgDesc* entry : owned) delete entry;
}

// Adds the entry to the indexes and returns true, or returns false and leaves the registry
// unchanged. The data-source name alone decides about refusal; a repeated id or package name does
// not cause one. On false the caller still owns the entry.
bool PropPkgDescRegistry::Insert(PropPkgDesc* entry)
{
    if (entry == nullptr) return false;
    // The emplace tests for the name and claims it in a single step. It has to come before the
    // other two indexes are touched, so that a duplicate leaves no trace in them and its object
    // can be deleted without harm to later lookups.
    if (!byDataSource_.emplace(entry->DataSourceName(), entry).second) {
        // Only a built-in duplicate is logged, since the registrar does not look at the outcome.
        // For an extension package the refusal reaches the caller as a null result from
        // RegisterExtensionPackage.
        if (entry->IsBuiltIn())
            Logger::Write("Attempt to register duplicate property package (" + entry->DataSourceName() + ").",
                          RegistryLog(), kLogWarn);
        return false;
    }
    byId_.emplace(entry->Id(), entry);
    byName_.emplace(entry->PackageName(), entry);
    // From here on the registry owns an extension entry and deletes it in its destructor. The
    // built-in flag is thus also the ownership flag: an object created with new needs 0, and one
    // that lives in a container needs 1.
    if (!entry->IsBuiltIn()) owned_.push_back(entry);
    return true;
}

// Looks under the package name, not the data-source name, which can differ: one built-in row
// carries both UNIQUAC/Ideal and UNIQUACIdealFast. The result is null for an unknown name, and
// otherwise a pointer the caller must not delete.
PropPkgDesc* PropPkgDescRegistry::FindByName(const std::string& name) const
{
    // The exact spelling is tried first, so that if two names differ only in case, each still
    // finds its own entry.
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    // The fallback ignores case, so "srk" finds the package SRK. It walks the whole index when
    // nothing matches, which makes a failed lookup the slowest one, and it returns the first match
    // in the order of the map.
    for (const auto& [key, entry] : byName_)
        if (EqualNoCase(key, name)) return entry;
    return nullptr;
}

// Returns null for an id that is not registered. The built-in ids have gaps, for example at 8 and
// 20, so a loop from 1 to GetHighestPackageId must expect null on the way.
PropPkgDesc* PropPkgDescRegistry::FindById(int id) const
{
    auto it = byId_.find(id);
    return it != byId_.end() ? it->second : nullptr;
}

// Replaces the contents of names with the package names in the order of the index, which need not
// be the order of registration. Extension packages are included, and so are built-in ones whose
// definition text is empty.
void PropPkgDescRegistry::GetPackageNames(std::vector<std::string>& names) const
{
    names.clear();
    names.reserve(byName_.size());
    for (const auto& [name, entry] : byName_) names.push_back(name);
}

void GetRegisteredPackageNames(std::vector<std::string>& names) { PropPkgDescRegistry::Instance().GetPackageNames(names); }

// Returns the new entry, which the registry owns, or null if the name is already in use as a
// data-source name. The one name given serves as both data-source name and package name.
PropPkgDesc* RegisterExtensionPackage(const std::string& name, const std::string& definitionText)
{
    // The id is worked out before the constructor raises the counter: with 91 as the highest, the
    // new entry gets 92. If it is refused, the counter stays at 92 and the next attempt gets 93,
    // so extension ids may have gaps.
    auto* entry = new PropPkgDesc(gHighestPackageId + 1, name, name, uint8_t{0}, definitionText);
    if (entry->IsRegistered()) return entry;
    // A refused entry never reached the indexes or the owned list, so this is the only place that
    // can free it.
    delete entry;
    return nullptr;
}

// Gives 0 before the first description is constructed. The value may belong to an entry that was
// refused, so it is an upper bound on the registered ids and not proof that a package with that id
// exists.
int GetHighestPackageId() { return gHighestPackageId; }

// The span views the constant table itself, so it stays valid for the life of the process and
// nothing is copied. It shows the rows and not the state of the registry: extension packages do
// not appear in it, and a caller must check a row's text function for null before calling it.
std::span<const BuiltinPackageInfo> GetBuiltinPackageTable() { return kBuiltinPackages; }
