// Definition text of the "S2" package: the NRTL chemical layout with an
// ideal-gas vapour, the second sulfuric-acid classes for the liquid and the
// transport properties, their pair sets, and the flash reactor with the
// acid-water and disulfuric-acid equilibria (species by CAS number). The
// standard-state fugacity stays the activity layout's: the NRTL class reads
// it, and the second model's own ln f0 class is built on that NRTL class.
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
                {"  TovLnFugacity TovHeterogeneousLnFugacity\n",
                 "  TovLnFugacity TovHeterogeneousLnFugacity\n  TovLnActivityCoefficient TovSulfuric2LnActCoef\n"},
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
