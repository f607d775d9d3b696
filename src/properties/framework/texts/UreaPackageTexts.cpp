// Definition texts of the built-in urea packages: the translated
// Peng-Robinson layout (vapour and the pure-compound departures) with the
// urea generation's classes mapped to the standard properties, the Sander
// electrolyte UNIQUAC liquid and their pair sets. "Urea40" adds the flash
// reactor with the carbamate and bicarbonate reactions (species by CAS
// number); "Urea50" and "Urea50LM" speciate inside their own classes.
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

// Every edit must find its text: a base text that moved under it is a fault
// of this file, caught by the package tests as a creation failure.
std::string EditOrEmpty(std::string text, const Edits& edits)
{
    // The edits run in list order on the same string, so a later search also sees the text put in
    // by earlier replacements. A new edit must not bring in an earlier copy of a line that a later
    // edit looks for.
    for (const auto& [from, to] : edits) {
        // The first match from the start is the one replaced; further copies of the same text stay
        // as they are.
        const size_t at = text.find(from);
        // The partly edited text is dropped here, so a caller gets either the complete result or
        // an empty string. An empty input ends the same way at the first edit, which lets a
        // failure pass through nested calls.
        if (at == std::string::npos) return std::string();
        text.replace(at, from.size(), to);
    }
    return text;
}

// The edits every urea text shares: identity, the compound fields the
// Sander and Rackett classes read, the property list, the matrices and the
// standard associations named by the generation's class suffix.
struct UreaText {
    // The callers fill this record by position and its fields share one type, so two swapped names
    // still compile and simply produce a wrong text.
    const char* dataSource;
    const char* name;
    const char* description;
    // Whole lines, each with two leading blanks and its own newline, because the shared volume and
    // transport classes are appended directly behind them.
    const char* classes;
    // Lines of class, pair set and echo file, in the same whole-line form; they land between the
    // Peng-Robinson and the excess-volume matrices.
    const char* matrices;
    // The order from here is fugacity coefficient, fugacity, activity coefficient, standard-state
    // fugacity. The class lists of the callers name the last two the other way round, so copying
    // from them would swap the pair.
    const char* lnPhi;
    const char* lnFug;
    const char* lnGamma;
    const char* lnF0;
    // Enthalpy, entropy and Cp are used twice: for the plain property and for its residual
    // counterpart, so both are served by the same class.
    const char* enthalpy;
    const char* entropy;
    const char* cp;
    const char* volume;
    // Goes behind the tower viscosity line. It starts with two blanks but has no final newline,
    // since the association helper adds that.
    const char* extraAssociations;
};

// Builds one urea text by running the shared edits over a copy of the Peng-Robinson layout. The
// result is empty when one of the expected base lines is not found.
std::string ComposeUrea(const UreaText& u)
{
    // Makes an edit that swaps the class behind a standard property: TovCp, TovStdCp and
    // TovUreaCp4 turn "  TovCp TovStdCp" into "  TovCp TovUreaCp4". The blanks and the newline are
    // part of the search, so a class name that is merely the beginning of a longer one, such as
    // TovStdPengRobinsonLnFug before Coef, does not match. The target is a std::string so that it
    // can carry further lines.
    auto assoc = [](const char* id, const char* from, const std::string& to) {
        return std::pair<std::string, std::string>{std::string("  ") + id + " " + from + "\n",
                                                   std::string("  ") + id + " " + to + "\n"};
    };
    // The transport heading is searched for once and written back after the inserted classes,
    // which keeps them in the property list ahead of it. The two urea transport classes named
    // there are the ones the viscosity, tower viscosity and conductivity associations point to
    // further down, so list and associations have to change together.
    return EditOrEmpty(AdvancedPengRobinsonPackageText(),
                       {
                           {"DataSource AdvancedPengRobinson\n", std::string("DataSource ") + u.dataSource + "\n"},
                           {"PropertyPackageName Advanced_Peng-Robinson\n",
                            std::string("PropertyPackageName ") + u.name + "\n"},
                           {"PropertyPackageType EquationOfState\n", "PropertyPackageType ActivityCoefficient\n"},
                           {"PropertyPackageDescription Peng-Robinson Equation of State with Peneloux-Mathias volume "
                            "translation EndPkgDescription",
                            std::string("PropertyPackageDescription ") + u.description + " EndPkgDescription"},
                           {"    IdentificationNumber\n",
                            "    IdentificationNumber ElectricCharge GammaNormalization\n"},
                           {"    WilsonMolarVolume ", "    UNIQUACR UNIQUACQ UNIQUACL\n    WilsonMolarVolume "},
                           {"  { Properties defining transport behaviour }\n",
                            std::string(u.classes) +
                                "  TovIdealGasVolume\n"
                                "  TovHeterogeneousVolume BeginPhaseConnection Vapour TovIdealGasVolume Liquid "
                                "TovRackettVolume EndPhaseConnection\n"
                                "  TovUreaViscosity4\n"
                                "  TovUreaThermalConductivity4\n"
                                "  { Properties defining transport behaviour }\n"},
                           {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
                            std::string("  TovStdPengRobinsonZFactor KYRStdPRKij AijEcho.txt\n") + u.matrices +
                                "  KYRSimpleExcessVolume KYRSimpleExcessVolume AijEcho.txt\n"},
                           assoc("TovEnthalpy", "TovStdEnthalpy", u.enthalpy),
                           assoc("TovEntropy", "TovStdEntropy", u.entropy),
                           assoc("TovCp", "TovStdCp", u.cp),
                           assoc("TovVolume", "TovTranslatedPengRobinsonV", u.volume),
                           assoc("TovLnFugacityCoefficient", "TovStdPengRobinsonLnFugCoef", u.lnPhi),
                           assoc("TovLnFugacity", "TovStdPengRobinsonLnFug", u.lnFug),
                           assoc("TovLnActivityCoefficient", "TovStdPengRobinsonLnActCoef", u.lnGamma),
                           assoc("TovLnStandardStateFugacity", "TovStdPengRobinsonLnStdStateFug", u.lnF0),
                           assoc("TovResidualEnthalpy", "TovStdPengRobinsonEnthalpy", u.enthalpy),
                           assoc("TovResidualEntropy", "TovStdPengRobinsonEntropy", u.entropy),
                           assoc("TovResidualCp", "TovStdPengRobinsonCp", u.cp),
                           assoc("TovViscosity", "TovLohrenzViscosity", "TovUreaViscosity4"),
                           assoc("TovThermalConductivity", "TovAPINonPolarTCond", "TovUreaThermalConductivity4"),
                           assoc("TovTowerViscosity", "TovLohrenzViscosity", "TovUreaViscosity4" + std::string("\n") +
                                                                                 u.extraAssociations),
                       });
}

// ln K = A/T + B ln T + C T + D: CO2 + 2 NH3 = carbamate + ammonium, and
// CO2 + NH3 + H2O = bicarbonate + ammonium.
constexpr const char* kUrea40Reactions =
    "BeginReactionDefinition\n"
    "  Reactor FlashReactor CoeffCount 4\n"
    "  Rxn 0 9.9068e3 7.4296e-2 -5.3985e-3 -20.2220 124-38-9 -1 7664-41-7 -2 KYR-38 1 KYR-39 1\n"
    "  Rxn 1 8.8226e3 0.8404e-2 1.8736e-3 -21.6135 124-38-9 -1 7664-41-7 -1 7732-18-5 -1 KYR-40 1 KYR-39 1\n"
    "EndReactionDefinition\n"
    "END";

// Puts a reaction block in place of the closing END. The block brings its own END, so the text
// stays terminated.
std::string WithReactions(std::string text, const char* reactions)
{
    // The search is case-sensitive and runs from the back, so words such as EndPkgDescription are
    // passed over and the last END is taken.
    const size_t end = text.rfind("END");
    // An empty text from a failed edit stays empty here instead of becoming a lone reaction block.
    if (text.empty() || end == std::string::npos) return std::string();
    text.replace(end, 3, reactions);
    return text;
}

}  // namespace

// Works from the inside out: the shared edits, then the Cv association, then the reaction block.
// An empty result at one stage is handed on unchanged to the end.
const char* Urea40PackageText()
{
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid and must not be freed. The Cv edit stands apart from the shared list because the two
    // version 5.0 texts leave the base's Cv association alone.
    static const std::string text = WithReactions(
        EditOrEmpty(
            ComposeUrea({"UreonPkg4", "Urea40",
                         "Urea synthesis and recovery: water, ammonia, carbon dioxide and urea with their ions, "
                         "version 4.0 classes",
                         "  FlashReactor\n  TovUNIQUACLnGammaCond\n  TovSander\n  TovUreaLnFugCoef4\n  TovUreaLnFug4\n"
                         "  TovUreaLnStdStateFug4\n  TovUreaLnActCoef4\n  TovUreaEnthalpy4\n  TovUreaEntropy4\n"
                         "  TovUreaCp4\n  TovUreaCv4\n  TovUreaVolume\n  TovReactiveExcessVolume\n",
                         "  TovUreaViscosity KYRTejaRiceViscosity AijEcho.txt\n"
                         "  TovUNIQUACLnGammaCond kyrurea AijEcho.txt\n"
                         "  TovReactiveExcessVolume kyrrxnvol AijEcho.txt\n",
                         "TovUreaLnFugCoef4", "TovUreaLnFug4", "TovUreaLnActCoef4", "TovUreaLnStdStateFug4",
                         "TovUreaEnthalpy4", "TovUreaEntropy4", "TovUreaCp4", "TovUreaVolume", ""}),
            // Cv to go with the generation's Cp, which is not the Peng-Robinson one outside the vapour.
            {{"  TovCv TovStdCv\n", "  TovCv TovUreaCv4\n"}}),
        kUrea40Reactions);
    return text.c_str();
}

// Has no reaction block; the speciation enters through the last field, which associates
// TovActualPhaseComposition with TovUreaReactor5.
const char* Urea50PackageText()
{
    // The classes given a pair set in the second list also appear in the first, so a class should
    // be added to or removed from both together.
    static const std::string text = ComposeUrea(
        {"UREA5", "Urea50", "Urea synthesis and recovery: water, ammonia, carbon dioxide and urea, version 5.0 classes",
         "  TovUNIQUACLnGammaCond\n  TovSander\n  TovLnIncompressibleIdealHenryConstant\n"
         "  TovMargulesSourLnFugCoef\n  TovCondNRTLLnGamma\n  TovUreaLnFugCoef5\n  TovUreaLnFug5\n"
         "  TovUreaLnStdStateFug5\n  TovUreaLnActCoef5\n  TovUreaEnthalpy5\n  TovUreaEntropy5\n  TovUreaCp5\n"
         "  TovUrea5Volume\n  TovUrea5LiquidComposition\n  TovCondNRTLHE\n  TovCondNRTLExcessVolume\n"
         "  TovUreaReactor5\n",
         "  TovUNIQUACLnGammaCond kyrurea5 AijEcho.txt\n"
         "  TovCondNRTLHE kyrurea5he AijEcho.txt\n"
         "  TovCondNRTLExcessVolume kyrurea5ve AijEcho.txt\n"
         "  TovMargulesSourLnFugCoef KYRMargulesSour AijEcho.txt\n"
         "  TovLnIncompressibleIdealHenryConstant KYRHenry AijEcho.txt\n"
         "  TovCondNRTLLnGamma kyrurea5l AijEcho.txt\n",
         "TovUreaLnFugCoef5", "TovUreaLnFug5", "TovUreaLnActCoef5", "TovUreaLnStdStateFug5", "TovUreaEnthalpy5",
         "TovUreaEntropy5", "TovUreaCp5", "TovUrea5Volume", "  TovActualPhaseComposition TovUreaReactor5"});
    return text.c_str();
}

// The recovery variant of the version 5.0 text, with its own lm classes and reactor but without
// the Margules class and the liquid composition class.
const char* Urea50LMPackageText()
{
    // Leaving out the Margules class also means leaving out its matrix line. The UNIQUAC pair set
    // is its own, while kyrurea5he, kyrurea5ve and kyrurea5l are named by Urea50 too, so a change
    // to one of those sets reaches both packages.
    static const std::string text = ComposeUrea(
        {"UREA5LM", "Urea50LM", "Urea recovery: version 5.0 low and medium pressure model",
         "  TovUNIQUACLnGammaCond\n  TovSander\n  TovLnIncompressibleIdealHenryConstant\n  TovCondNRTLLnGamma\n"
         "  TovUreaLnFugCoef5lm\n  TovUreaLnFug5lm\n  TovUreaLnStdStateFug5lm\n  TovUreaLnActCoef5lm\n"
         "  TovUreaEnthalpy5lm\n  TovUreaEntropy5lm\n  TovUreaCp5lm\n  TovUrea5lmVolume\n  TovCondNRTLHE\n"
         "  TovCondNRTLExcessVolume\n  TovUreaReactor5lm\n",
         "  TovUNIQUACLnGammaCond kyrurea5lm AijEcho.txt\n"
         "  TovCondNRTLHE kyrurea5he AijEcho.txt\n"
         "  TovCondNRTLExcessVolume kyrurea5ve AijEcho.txt\n"
         "  TovLnIncompressibleIdealHenryConstant KYRHenry AijEcho.txt\n"
         "  TovCondNRTLLnGamma kyrurea5l AijEcho.txt\n",
         "TovUreaLnFugCoef5lm", "TovUreaLnFug5lm", "TovUreaLnActCoef5lm", "TovUreaLnStdStateFug5lm",
         "TovUreaEnthalpy5lm", "TovUreaEntropy5lm", "TovUreaCp5lm", "TovUrea5lmVolume",
         "  TovActualPhaseComposition TovUreaReactor5lm"});
    return text.c_str();
}
