// Definition texts of the two sulfuric-acid packages.
// "S2": the NRTL chemical layout with an ideal-gas vapour, the second
// sulfuric-acid classes for the liquid and the transport properties, their
// pair sets, and the flash reactor with the acid-water and disulfuric-acid
// equilibria (species by CAS number).
// "SULFON": the NRTL layout with an ideal-gas vapour and the first model's
// eight classes for the liquid; its internal reactor speciates, so the
// package has no reaction block. The first model's enthalpy and entropy add
// the Peng-Robinson departures of the pure compounds, so the Peng-Robinson
// classes are mapped with their matrix; its Cv is the one that goes with
// the model's Cp.
// In both the standard-state fugacity stays the activity layout's: the NRTL
// class reads it, and each model's own ln f0 class is built on that NRTL
// class, so associating it would make the NRTL class read itself.
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

constexpr const char* kSulfuricClasses = "  TovSulfuric2LnFugCoef\n"
                                         "  TovSulfuric2LnActCoef\n"
                                         "  TovSulfuric2LnFug\n"
                                         "  TovSulfuric2LnStdStateFug\n"
                                         "  TovSulfuric2Enthalpy\n"
                                         "  TovSulfuric2Entropy\n"
                                         "  TovSulfuric2Cp\n"
                                         "  TovSulfuric2Volume\n"
                                         "  TovSulfuric2Zfactor\n"
                                         "  TovCondNRTLExcessVolume\n"
                                         "  FlashReactor\n"
                                         "  { Properties defining transport behaviour }\n"
                                         "  TovSulfuric2Viscosity\n"
                                         "  TovSulfuric2TCond\n"
                                         "  TovSulfuric2Surten\n"
                                         "  TovEmpirical1Viscosity\n"
                                         "  TovEmpirical1TConductivity\n";

// ln K = c0/T + c1 ln T + c2 T + c3: 4 H2O + H2SO4 = the three products,
// and H2S2O7 = SO3 + H2SO4.
constexpr const char* kSulfuricReactions =
    "BeginReactionDefinition\n"
    "  Reactor FlashReactor CoeffCount 4\n"
    "  Rxn 0 8770.3 0 0 -18.116 7732-18-5 -4 7664-93-9 -1 KYR-35 1 KYR-36 1 KYR-37 1\n"
    "  Rxn 1 -3303.382 0 0 6.93979 7783-05-3 -1 7446-11-9 1 7664-93-9 1\n"
    "EndReactionDefinition\n"
    "END";

constexpr const char* kSulfonClasses = "  TovSulfuricReactor\n"
                                       "  TovSulfuricLnFugCoef\n"
                                       "  TovSulfuricLnActCoef\n"
                                       "  TovSulfuricLnFug\n"
                                       "  TovSulfuricLnStdStateFug\n"
                                       "  TovStdPengRobinsonAlpha\n"
                                       "  TovStdPengRobinsonZFactor\n"
                                       "  TovStdPengRobinsonLnFugCoef\n"
                                       "  TovStdPengRobinsonThermal\n"
                                       "  TovStdPengRobinsonEntropy\n"
                                       "  TovStdPengRobinsonEnthalpy\n"
                                       "  TovSulfuricEnthalpy\n"
                                       "  TovSulfuricEntropy\n"
                                       "  TovSulfuricCp\n"
                                       "  TovSulfuricCv\n"
                                       "  { Properties defining transport behaviour }\n";
}  // namespace

const char* SulfuricAcidPackageText()
{
    static const std::string text = [] {
        std::string t = Edit(
            NRTLIdealChemicalPackageText(),
            {
                {"DataSource NRTLIdealChemical\n", "DataSource S2\n"},
                {"PropertyPackageName NRTL/Ideal/Chemical\n", "PropertyPackageName S2\n"},
                {"PropertyPackageDescription NRTL activity coefficients for chemical systems with an ideal-gas vapour "
                 "EndPkgDescription",
                 "PropertyPackageDescription Sulfuric acid, sulfur trioxide and water with the products of their "
                 "reactions EndPkgDescription"},
                {"    IdentificationNumber GammaNormalization\n",
                 "    IdentificationNumber GammaNormalization LiquidThermalConductivityEqType\n"},
                {"    WilsonMolarVolume ",
                 "    EnthalpyOfVapourizationA EnthalpyOfVapourizationB EnthalpyOfVapourizationN "
                 "EnthalpyOfVapourizationTmax\n"
                 "    LiquidViscosityA LiquidViscosityB LiquidViscosityC LiquidViscosityD\n"
                 "    LiquidThermalConductivityA LiquidThermalConductivityB LiquidThermalConductivityC\n"
                 "    SurfaceTensionA SurfaceTensionB SurfaceTensionN\n"
                 "    WilsonMolarVolume "},
                {"Liquid TovNRTLLnFugCoef EndPhaseConnection", "Liquid TovSulfuric2LnFugCoef EndPhaseConnection"},
                {"Liquid TovNRTLLnFug EndPhaseConnection", "Liquid TovSulfuric2LnFug EndPhaseConnection"},
                {"Liquid TovRackettZFactor EndPhaseConnection", "Liquid TovSulfuric2Zfactor EndPhaseConnection"},
                {"Liquid TovRackettVolume EndPhaseConnection", "Liquid TovSulfuric2Volume EndPhaseConnection"},
                {"  { Properties defining transport behaviour }\n", kSulfuricClasses},
                {"  TovNRTLLnFugCoef KYRNRTLIdeal AijEcho.txt\n",
                 "  TovNRTLLnFugCoef sulfuric AijEcho.txt\n"
                 "  TovCondNRTLExcessVolume sulfuricve AijEcho.txt\n"
                 "  TovSulfuric2Viscosity sulfuricmie AijEcho.txt\n"
                 "  TovSulfuric2TCond sulfuricke AijEcho.txt\n"
                 "  TovSulfuric2Surten sulfuricsige AijEcho.txt\n"},
                {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy TovSulfuric2Enthalpy\n"},
                {"  TovEntropy TovStdEntropy\n", "  TovEntropy TovSulfuric2Entropy\n"},
                {"  TovCp TovStdCp\n", "  TovCp TovSulfuric2Cp\n"},
                {"  TovHeterogeneousLnActivityCoefficient\n", ""},
                {"  TovLnActivityCoefficient TovHeterogeneousLnActivityCoefficient\n",
                 "  TovLnActivityCoefficient TovSulfuric2LnActCoef\n"},
                {"  TovViscosity TovLohrenzViscosity\n", "  TovViscosity TovSulfuric2Viscosity\n"},
                {"  TovSurfaceTension TovHaddenSurfaceTension\n", "  TovSurfaceTension TovSulfuric2Surten\n"},
                {"  TovThermalConductivity TovAPINonPolarTCond\n", "  TovThermalConductivity TovSulfuric2TCond\n"},
                {"  TovTowerViscosity TovLohrenzViscosity\n", "  TovTowerViscosity TovSulfuric2Viscosity\n"},
            });
        const size_t end = t.rfind("END");
        if (end != std::string::npos) t.replace(end, 3, kSulfuricReactions);
        return t;
    }();
    return text.c_str();
}

const char* SulfonPackageText()
{
    static const std::string text = Edit(
        NRTLIdealHCPackageText(),
        {
            {"DataSource NRTLIdealHC\n", "DataSource SULFONPkg\n"},
            {"PropertyPackageName NRTL/Ideal/HC\n", "PropertyPackageName SULFON-001\n"},
            {"PropertyPackageDescription NRTL activity coefficients for the liquid with an ideal-gas vapour "
             "EndPkgDescription",
             "PropertyPackageDescription Sulfuric acid, sulfur trioxide and water, speciated inside the liquid "
             "model, ideal-gas vapour EndPkgDescription"},
            {"Liquid TovNRTLLnFugCoef EndPhaseConnection", "Liquid TovSulfuricLnFugCoef EndPhaseConnection"},
            {"Liquid TovNRTLLnFug EndPhaseConnection", "Liquid TovSulfuricLnFug EndPhaseConnection"},
            {"  TovHeterogeneousLnActivityCoefficient\n", ""},
            {"  { Properties defining transport behaviour }\n", kSulfonClasses},
            {"  TovNRTLLnFugCoef KYRNRTLIdeal AijEcho.txt\n",
             "  TovNRTLLnFugCoef Sulfuric AijEcho.txt\n  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n"},
            {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy TovSulfuricEnthalpy\n"},
            {"  TovEntropy TovStdEntropy\n", "  TovEntropy TovSulfuricEntropy\n"},
            {"  TovCp TovStdCp\n", "  TovCp TovSulfuricCp\n"},
            {"  TovCv TovStdCv\n", "  TovCv TovSulfuricCv\n"},
            {"  TovLnActivityCoefficient TovHeterogeneousLnActivityCoefficient\n",
             "  TovLnActivityCoefficient TovSulfuricLnActCoef\n"},
        });
    return text.c_str();
}
