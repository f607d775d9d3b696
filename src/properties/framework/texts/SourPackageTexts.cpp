// Definition texts of the "Sour" package (entry 2's Peng-Robinson layout,
// with the translated volume, for the vapour; the sour-water classes for the
// liquid over the Sander activity coefficients; the flash reactor with the
// ionisation and carbamate reactions) and of the "Urea6" package (entry 1's layout with the
// urea-synthesis ln phi and enthalpy over the extended reactor and the
// electrolyte standard state).
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

// The last line is the heading that SourPackageText uses as its search pattern. The edit consumes
// that heading, so it has to be written back here, and the 13 classes end up just before it.
// FlashReactor must keep the name that the "Reactor" line of kSourReactions refers to.
constexpr const char* kSourClasses = "  TovUNIQUACLnGammaCond\n"
                                     "  TovSander\n"
                                     "  KYRCrissCobbleCp\n"
                                     "  TovYawsDHV\n"
                                     "  TovSourLnFugCoef\n"
                                     "  TovSourLnFug\n"
                                     "  TovSourLnActCoef\n"
                                     "  TovSourLnStdStateFug\n"
                                     "  TovSourEnthalpy\n"
                                     "  TovSourEntropy\n"
                                     "  TovSourCp\n"
                                     "  TovSourVolume\n"
                                     "  FlashReactor\n"
                                     "  { Properties defining transport behaviour }\n";

// The ionisations of ammonia, carbon dioxide, bicarbonate, hydrogen sulfide
// and water and the carbamate formation, ln K = c0/T + c1 ln T + c2 T + c3 on
// the reactor's mole-fraction scale. Reactions 1-5 are the molality constants
// of data/sour/edwards_1978.tsv with c3 shifted by dn ln(0.01801528 kg/mol).
constexpr const char* kSourReactions =
    "BeginReactionDefinition\n"
    "  Reactor FlashReactor CoeffCount 4\n"
    "  Rxn 0 -5930.7 -15.063 -1.1127e-2 9.395944e1 7732-18-5 -1 7664-41-7 -1 NH4+ 1 OH- 1\n"
    "  Rxn 1 -12092.1 -36.7816 0 231.465465 7732-18-5 -1 124-38-9 -1 H+ 1 HCO3- 1\n"
    "  Rxn 2 -12431.7 -35.4819 0 216.050465 HCO3- -1 H+ 1 CO3-- 1\n"
    "  Rxn 3 -12995.4 -33.5471 0 214.582465 7783-06-4 -1 H+ 1 HS- 1\n"
    "  Rxn 4 -13445.9 -22.4773 0 132.898930 7732-18-5 -1 H+ 1 OH- 1\n"
    "  Rxn 5 2900 0 0 -4.583465 7664-41-7 -1 HCO3- -1 NH2COO- 1 7732-18-5 1\n"
    "EndReactionDefinition\n"
    "END";

}  // namespace

// The text is built in two steps: line edits on the Advanced_Peng-Robinson text, then the reaction
// block at its end. Starting from that text brings the translation classes, their matrix line and
// PengRobinson_m along without further edits.
const char* SourPackageText()
{
    // The lambda is called on the spot, so both steps run inside the initialiser of the static.
    // They happen once, and the finished string can be const.
    static const std::string text = [] {
        // The patterns have to match the Advanced_Peng-Robinson text, not entry 1, which is why
        // the volume edit looks for TovTranslatedPengRobinsonV. The pattern "    WilsonMolarVolume
        // " ends in a space and is repeated in its replacement, so new constant lines go in front
        // and the rest of the original line survives. The UNIQUAC matrix line lands between the Z
        // factor line and the translation line.
        std::string t = Edit(AdvancedPengRobinsonPackageText(), {
            {"DataSource AdvancedPengRobinson\n", "DataSource Sour\n"},
            {"PropertyPackageName Advanced_Peng-Robinson\n", "PropertyPackageName Sour\n"},
            {"PropertyPackageType EquationOfState\n", "PropertyPackageType ActivityCoefficient\n"},
            {"PropertyPackageDescription Peng-Robinson Equation of State with Peneloux-Mathias volume translation "
             "EndPkgDescription",
             "PropertyPackageDescription Sour water: ammonia, carbon dioxide and light gases with their ions in "
             "water EndPkgDescription"},
            {"    IdentificationNumber\n", "    IdentificationNumber ElectricCharge GammaNormalization\n"},
            {"    WilsonMolarVolume ",
             "    UNIQUACR UNIQUACQ UNIQUACL StandardAbsoluteEntropyOfFormation\n"
             "    EnthalpyOfVapourizationA EnthalpyOfVapourizationB EnthalpyOfVapourizationN\n"
             "    WilsonMolarVolume "},
            {"  { Properties defining transport behaviour }\n", kSourClasses},
            {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
             "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n  TovUNIQUACLnGammaCond kyrsour AijEcho.txt\n"},
            {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy TovSourEnthalpy\n"},
            {"  TovEntropy TovStdEntropy\n", "  TovEntropy TovSourEntropy\n"},
            {"  TovCp TovStdCp\n", "  TovCp TovSourCp\n"},
            {"  TovVolume TovTranslatedPengRobinsonV\n", "  TovVolume TovSourVolume\n"},
            {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
             "  TovLnFugacityCoefficient TovSourLnFugCoef\n"},
            {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovSourLnFug\n"},
            {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n", "  TovLnActivityCoefficient TovSourLnActCoef\n"},
            {"  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug\n",
             "  TovLnStandardStateFugacity TovSourLnStdStateFug\n"},
            {"  TovResidualEnthalpy TovStdPengRobinsonEnthalpy\n", "  TovResidualEnthalpy TovSourEnthalpy\n"},
            {"  TovResidualEntropy TovStdPengRobinsonEntropy\n", "  TovResidualEntropy TovSourEntropy\n"},
            {"  TovResidualCp TovStdPengRobinsonCp\n", "  TovResidualCp TovSourCp\n"},
        });
        // The reaction block stands before the text's closing word.
        const size_t end = t.rfind("END");
        // The three characters of "END" are replaced by a block that closes with "END" itself, so
        // the text keeps its last word. Without a match the text stays without reactions. After
        // its number, a reaction line holds the four coefficients announced by CoeffCount, then
        // pairs of species and stoichiometric number. Reaction 4 at 298.15 K gives ln K = -45.10 -
        // 128.07 + 0 + 132.90, about -40.27.
        if (end != std::string::npos) t.replace(end, 3, kSourReactions);
        return t;
    }();
    return text.c_str();
}

// This one starts from entry 1 directly, so it has no translated volume, and TovVolume stays on
// the standard class. Unlike the Sour text it gets no reaction block.
const char* Urea6PackageText()
{
    // The transport heading serves as the insertion point again and is written back after the
    // seven new classes. Total and residual enthalpy both go to KYRUrea6Enthalpy, so the two
    // associations have to be changed together. The UNIQUAC constants are put in front of the
    // WilsonMolarVolume line, whose remainder is kept.
    static const std::string text = Edit(
        PengRobinsonPackageText(),
        {
            {"DataSource PengRobinson\n", "DataSource UREA6\n"},
            {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName Urea6\n"},
            {"PropertyPackageType EquationOfState\n", "PropertyPackageType ActivityCoefficient\n"},
            {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
             "PropertyPackageDescription Urea synthesis: ammonia, carbon dioxide, water and urea with carbamate "
             "EndPkgDescription"},
            {"    IdentificationNumber\n", "    IdentificationNumber ElectricCharge GammaNormalization\n"},
            {"    WilsonMolarVolume ", "    UNIQUACR UNIQUACQ UNIQUACL\n    WilsonMolarVolume "},
            {"  { Properties defining transport behaviour }\n",
             "  TovExtendedReactor\n  KYRElectrolyteLnStdStateFug\n  KYRUrea6LnFugCoef\n  KYRUrea6LnFug\n  KYRUrea6Enthalpy\n"
             "  KYRUrea6Cp\n  KYRUrea6Cv\n  { Properties defining transport behaviour }\n"},
            {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy KYRUrea6Enthalpy\n"},
            {"  TovCp TovStdCp\n", "  TovCp KYRUrea6Cp\n"},
            {"  TovCv TovStdCv\n", "  TovCv KYRUrea6Cv\n"},
            {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
             "  TovLnFugacityCoefficient KYRUrea6LnFugCoef\n"},
            {"  TovResidualEnthalpy TovStdPengRobinsonEnthalpy\n", "  TovResidualEnthalpy KYRUrea6Enthalpy\n"},
            {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity KYRUrea6LnFug\n"},
        });
    return text.c_str();
}
