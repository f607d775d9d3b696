// Texts of the built-in packages composed from the Peng-Robinson text of
// entry 1: they share its sections and common classes and differ in the
// lines replaced here.
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

// Each edit replaces the first occurrence of its text; a text that is not
// found leaves the base alone (the tests compare the mapped classes).
std::string ComposePengRobinsonFamily(const Edits& edits)
{
    // The base text is copied into a local string, so entry 1 itself stays unchanged and each
    // composition starts from the same wording, whichever variants were built before it.
    std::string text = PengRobinsonPackageText();
    // Edits run in list order on the running text, so a later edit searches what earlier ones have
    // written. In TranslatedPengRobinsonText the volume line is replaced by itself plus two
    // further lines, and a later edit looking for that same line would still find it. A pattern
    // has to match the text as it stands at its turn, which may differ from entry 1.
    for (const auto& [from, to] : edits) {
        // The search starts at the beginning of the text and matches anywhere, not just at line
        // starts, so callers anchor their patterns with the leading spaces and the newline. "
        // TovStdPengRobinsonVolume\n" hits the class-list line but not "  TovVolume
        // TovStdPengRobinsonVolume\n", where a single space precedes the class name. An empty
        // pattern would match at position 0 and put its replacement in front of the whole text.
        const size_t at = text.find(from);
        // The replacement may have a different length from the pattern, and an empty one deletes
        // the matched lines, which is how the mechanical associations are dropped. A missing
        // pattern skips just its own edit and the loop goes on, so a variant can come out with
        // part of its edits applied. When entry 1's wording changes, the patterns have to change
        // with it.
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// These two lines go into the class list, directly after the volume class or at the end of a
// variant's block. The closing newline is part of the text, because whatever followed the replaced
// lines continues right behind it. This is a pointer, so it can't be joined to a neighbouring
// literal by adjacency, and callers add it to a std::string.
const char* const kTranslationLines = "  TOVPRPenelouxMathias\n  TovTranslatedPengRobinsonV\n";

// The Peng-Robinson members of entry 1's property mapping, which a variant
// family replaces.
const char* const kStandardPengRobinsonBlock =
    "  TovStdPengRobinsonAlpha\n"
    "  TovStdPengRobinsonZFactor\n"
    "  TovStdPengRobinsonVolume\n"
    "  TovStdPengRobinsonLnFugCoef\n"
    "  TovStdPengRobinsonThermal\n"
    "  TovStdPengRobinsonEntropy\n"
    "  TovStdPengRobinsonEnthalpy\n"
    "  TovStdPengRobinsonCp\n"
    "  TovStdPengRobinsonCv\n"
    "  TovStdPengRobinsonLnActCoef\n"
    "  TovStdPengRobinsondPdVt\n"
    "  TovStdPengRobinsonSpeedOfSound\n"
    "  TovStdPengRobinsonIsothermalCompressibility\n"
    "  TovStdPengRobinsonLnFug\n"
    "  TovStdPengRobinsonLnStdStateFug\n"
    "  TovStdPengRobinsonMechanicalPc\n"
    "  TovStdPengRobinsonMechanicalVc\n"
    "  TovStdPengRobinsonMechanicalTc\n"
    "  TovStdPengRobinsonMechanicalProperties\n";

}  // namespace

namespace {

// Entry 1 with the Peneloux-Mathias volume translation serving the volume.
std::string TranslatedPengRobinsonText(const std::string& dataSource, const std::string& name,
                                       const std::string& description)
{
    // Two edits extend the class list and the matrix lines while keeping the original line, and
    // the last one moves the TovVolume association. With dataSource "APRD" the first edit turns
    // "DataSource PengRobinson\n" into "DataSource APRD\n". The Z factor, fugacity, enthalpy and
    // entropy associations are left on the standard classes. PengRobinson_m is added to the
    // pure-component constants here, as in the other variants that list the translation classes.
    return ComposePengRobinsonFamily({
        {"DataSource PengRobinson\n", "DataSource " + dataSource + "\n"},
        {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName " + name + "\n"},
        {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
         "PropertyPackageDescription " + description + " EndPkgDescription"},
        {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
         "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m"},
        {"  TovStdPengRobinsonVolume\n", std::string("  TovStdPengRobinsonVolume\n") + kTranslationLines},
        {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
         "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n  TOVPRPenelouxMathias KYRMathiasDensity AijEcho.txt\n"},
        {"  TovVolume TovStdPengRobinsonVolume\n", "  TovVolume TovTranslatedPengRobinsonV\n"},
    });
}

}  // namespace

// SourPackageText starts from this text and searches for the data source, name and description
// given below, letter for letter. It also looks for the TovVolume line that
// TranslatedPengRobinsonText writes. Changing one of these strings means changing the matching
// pattern there.
const char* AdvancedPengRobinsonPackageText()
{
    // A function-local static is built on the first call and reused afterwards, and the language
    // guarantees that concurrent first calls run the initialiser once. The replacements therefore
    // cost nothing on later calls.
    static const std::string text = TranslatedPengRobinsonText(
        "AdvancedPengRobinson", "Advanced_Peng-Robinson",
        "Peng-Robinson Equation of State with Peneloux-Mathias volume translation");
    // The pointer belongs to the static string and stays valid until static destruction at program
    // exit. Callers must not free it, and code that runs during exit should not rely on it. The
    // same holds for the other package functions.
    return text.c_str();
}

// This text differs from the one of AdvancedPengRobinsonPackageText in the data source and the
// package name alone. The description is the same, so a change to the translated layout in
// TranslatedPengRobinsonText reaches both packages.
const char* APRDPackageText()
{
    static const std::string text = TranslatedPengRobinsonText(
        "APRD", "APRD", "Peng-Robinson Equation of State with Peneloux-Mathias volume translation");
    return text.c_str();
}

// The standard volume class stays in the class list and TovStdPengRobinsonAPIVolume is added after
// it, then the TovVolume association moves to the new class. No translation class, matrix line or
// PengRobinson_m is added, unlike in the translated variants, and the other associations remain
// those of entry 1.
const char* RefineryAPRPackageText()
{
    // The Peng-Robinson vapour and the Rackett liquid volume.
    static const std::string text = ComposePengRobinsonFamily({
        {"DataSource PengRobinson\n", "DataSource RefineryAPR\n"},
        {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName RefineryAPR\n"},
        {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
         "PropertyPackageDescription Peng-Robinson Equation of State with Rackett liquid volumes, for refinery "
         "applications EndPkgDescription"},
        {"  TovStdPengRobinsonVolume\n", "  TovStdPengRobinsonVolume\n  TovStdPengRobinsonAPIVolume\n"},
        {"  TovVolume TovStdPengRobinsonVolume\n", "  TovVolume TovStdPengRobinsonAPIVolume\n"},
    });
    return text.c_str();
}

// Here the standard classes are taken out of the list rather than extended. The 19 lines of
// kStandardPengRobinsonBlock give way to 15 water classes and the two translation lines.
// Associations that named a removed class have to move too, or the mapping would point at a class
// that is no longer listed. TovVolume goes to the translated class, not to
// TovWaterPengRobinsonVolume, which stays in the list.
const char* APRNGLPackageText()
{
    // The block is one pattern of 19 consecutive lines, so it matches only while entry 1 keeps
    // those lines adjacent and in that order; a class inserted between them there would leave the
    // whole block in place. TovStdPengRobinsondVdTp is not part of the block and needs its own
    // edit. That pattern, with two leading spaces, finds the list line, and the later "  TovdVdTp
    // ..." pattern finds the association. The translation class gets KYRAPRDensity here, where the
    // other translated variants use KYRMathiasDensity.
    static const std::string text = ComposePengRobinsonFamily({
        {"DataSource PengRobinson\n", "DataSource APRNGL\n"},
        {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName APRNGL\n"},
        {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
         "PropertyPackageDescription Standard KYR model for natural gas processing with refinements for water, "
         "mercury and glycols handling EndPkgDescription"},
        {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
         "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m"},
        {kStandardPengRobinsonBlock,
         std::string("  TovWaterPengRobinsonAlpha\n"
                     "  TovWaterPengRobinsonZFactor\n"
                     "  TovWaterPengRobinsonVolume\n"
                     "  TovWaterPengRobinsonLnFugCoef\n"
                     "  TovWaterPengRobinsonThermal\n"
                     "  TovWaterPengRobinsonEntropy\n"
                     "  TovWaterPengRobinsonEnthalpy\n"
                     "  TovWaterPengRobinsonCp\n"
                     "  TovWaterPengRobinsonCv\n"
                     "  TovWaterPengRobinsonLnActCoef\n"
                     "  TovWaterPengRobinsondPdVt\n"
                     "  TovWaterPengRobinsonSpeedOfSound\n"
                     "  TovWaterPengRobinsonIsothermalCompressibility\n"
                     "  TovWaterPengRobinsonLnFug\n"
                     "  TovWaterPengRobinsonLnStdStateFug\n") +
             kTranslationLines},
        {"  TovStdPengRobinsondVdTp\n", "  TovWaterPengRobinsondVdTp\n"},
        {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
         "  TovWaterPengRobinsonZFactor KYRAPRKij AijEcho.txt\n  TOVPRPenelouxMathias KYRAPRDensity AijEcho.txt\n"},
        {"  TovZFactor TovStdPengRobinsonZFactor\n", "  TovZFactor TovWaterPengRobinsonZFactor\n"},
        {"  TovVolume TovStdPengRobinsonVolume\n", "  TovVolume TovTranslatedPengRobinsonV\n"},
        {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
         "  TovLnFugacityCoefficient TovWaterPengRobinsonLnFugCoef\n"},
        {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovWaterPengRobinsonLnFug\n"},
        {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n",
         "  TovLnActivityCoefficient TovWaterPengRobinsonLnActCoef\n"},
        {"  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug\n",
         "  TovLnStandardStateFugacity TovWaterPengRobinsonLnStdStateFug\n"},
        {"  TovResidualEnthalpy TovStdPengRobinsonEnthalpy\n", "  TovResidualEnthalpy TovWaterPengRobinsonEnthalpy\n"},
        {"  TovResidualEntropy TovStdPengRobinsonEntropy\n", "  TovResidualEntropy TovWaterPengRobinsonEntropy\n"},
        {"  TovResidualCp TovStdPengRobinsonCp\n", "  TovResidualCp TovWaterPengRobinsonCp\n"},
        {"  TovResidualCv TovStdPengRobinsonCv\n", "  TovResidualCv TovWaterPengRobinsonCv\n"},
        {"  TovSpeedOfSound TovStdPengRobinsonSpeedOfSound\n", "  TovSpeedOfSound TovWaterPengRobinsonSpeedOfSound\n"},
        {"  TovIsothermalCompressibility TovStdPengRobinsonIsothermalCompressibility\n",
         "  TovIsothermalCompressibility TovWaterPengRobinsonIsothermalCompressibility\n"},
        {"  TovdPdVt TovStdPengRobinsondPdVt\n", "  TovdPdVt TovWaterPengRobinsondPdVt\n"},
        {"  TovdVdTp TovStdPengRobinsondVdTp\n", "  TovdVdTp TovWaterPengRobinsondVdTp\n"},
        // The mechanical critical point classes belong to the standard family.
        {"  TovMechanicalPc TovStdPengRobinsonMechanicalPc\n"
         "  TovMechanicalVc TovStdPengRobinsonMechanicalVc\n"
         "  TovMechanicalTc TovStdPengRobinsonMechanicalTc\n",
         ""},
    });
    return text.c_str();
}

// The layout follows APRNGLPackageText: the standard block is swapped for 15 classes plus the
// translation lines, and the associations move with it. The differences are the class family, the
// KYRStdPRKij name on the Z factor line and KYRMathiasDensity for the translation. A property
// added to one of the two usually needs its counterpart in the other.
const char* PhysicalSolventPackageText()
{
    // The Z factor class name occurs in three kinds of line, each with its own pattern. The list
    // line ends right after the name and goes with the block, the matrix line continues with "
    // KYRPR AijEcho.txt", and the association line starts with "  TovZFactor ". The trailing
    // characters keep these edits from hitting each other's lines.
    static const std::string text = ComposePengRobinsonFamily({
        {"DataSource PengRobinson\n", "DataSource PhysicalSolvent\n"},
        {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName PhysicalSolvent\n"},
        {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
         "PropertyPackageDescription KYR model for gas treatment using physical solvents EndPkgDescription"},
        {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
         "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m"},
        {kStandardPengRobinsonBlock,
         std::string("  KYRPhysicalSolventAlpha\n"
                     "  KYRPhysicalSolventZFactor\n"
                     "  KYRPhysicalSolventVolume\n"
                     "  KYRPhysicalSolventLnFugCoef\n"
                     "  KYRPhysicalSolventThermal\n"
                     "  KYRPhysicalSolventEntropy\n"
                     "  KYRPhysicalSolventEnthalpy\n"
                     "  KYRPhysicalSolventCp\n"
                     "  KYRPhysicalSolventCv\n"
                     "  KYRPhysicalSolventLnActCoef\n"
                     "  KYRPhysicalSolventdPdVt\n"
                     "  KYRPhysicalSolventSpeedOfSound\n"
                     "  KYRPhysicalSolventIsothermalCompressibility\n"
                     "  KYRPhysicalSolventLnFug\n"
                     "  KYRPhysicalSolventLnStdStateFug\n") +
             kTranslationLines},
        {"  TovStdPengRobinsondVdTp\n", "  KYRPhysicalSolventdVdTp\n"},
        {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
         "  KYRPhysicalSolventZFactor KYRStdPRKij AijEcho.txt\n  TOVPRPenelouxMathias KYRMathiasDensity AijEcho.txt\n"},
        {"  TovZFactor TovStdPengRobinsonZFactor\n", "  TovZFactor KYRPhysicalSolventZFactor\n"},
        {"  TovVolume TovStdPengRobinsonVolume\n", "  TovVolume TovTranslatedPengRobinsonV\n"},
        {"  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
         "  TovLnFugacityCoefficient KYRPhysicalSolventLnFugCoef\n"},
        {"  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity KYRPhysicalSolventLnFug\n"},
        {"  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef\n",
         "  TovLnActivityCoefficient KYRPhysicalSolventLnActCoef\n"},
        {"  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug\n",
         "  TovLnStandardStateFugacity KYRPhysicalSolventLnStdStateFug\n"},
        {"  TovResidualEnthalpy TovStdPengRobinsonEnthalpy\n", "  TovResidualEnthalpy KYRPhysicalSolventEnthalpy\n"},
        {"  TovResidualEntropy TovStdPengRobinsonEntropy\n", "  TovResidualEntropy KYRPhysicalSolventEntropy\n"},
        {"  TovResidualCp TovStdPengRobinsonCp\n", "  TovResidualCp KYRPhysicalSolventCp\n"},
        {"  TovResidualCv TovStdPengRobinsonCv\n", "  TovResidualCv KYRPhysicalSolventCv\n"},
        {"  TovSpeedOfSound TovStdPengRobinsonSpeedOfSound\n", "  TovSpeedOfSound KYRPhysicalSolventSpeedOfSound\n"},
        {"  TovIsothermalCompressibility TovStdPengRobinsonIsothermalCompressibility\n",
         "  TovIsothermalCompressibility KYRPhysicalSolventIsothermalCompressibility\n"},
        {"  TovdPdVt TovStdPengRobinsondPdVt\n", "  TovdPdVt KYRPhysicalSolventdPdVt\n"},
        {"  TovdVdTp TovStdPengRobinsondVdTp\n", "  TovdVdTp KYRPhysicalSolventdVdTp\n"},
        // The mechanical critical point classes belong to the standard family.
        {"  TovMechanicalPc TovStdPengRobinsonMechanicalPc\n"
         "  TovMechanicalVc TovStdPengRobinsonMechanicalVc\n"
         "  TovMechanicalTc TovStdPengRobinsonMechanicalTc\n",
         ""},
    });
    return text.c_str();
}

// The equation of state is left as in entry 1, volume included, and the edits concern the
// transport properties. The two KYRTRAPP classes are listed after the empirical viscosity and
// conductivity classes, and the associations for viscosity, thermal conductivity and tower
// viscosity then name the KYRTRAPP classes.
const char* TrappPackageText()
{
    // The WilsonMolarVolume edit repeats its line unchanged and appends 21 constant names: 5 for
    // gas viscosity, 6 for liquid viscosity, 5 for gas conductivity and 5 for liquid conductivity.
    // Liquid viscosity has the extra one because its coefficients run from A to D.
    // LiquidThermalConductivityEqType goes on the IdentificationNumber line instead. "
    // TovViscosity " cannot match the tower line, whose key begins "  TovTower", so both viscosity
    // associations need an edit.
    static const std::string text = ComposePengRobinsonFamily({
        {"DataSource PengRobinson\n", "DataSource TRAPP\n"},
        {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName TRAPP\n"},
        {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
         "PropertyPackageDescription Peng-Robinson Equation of State with TRAPP corresponding-states viscosity and "
         "thermal conductivity EndPkgDescription"},
        {"    IdentificationNumber\n", "    IdentificationNumber LiquidThermalConductivityEqType\n"},
        {"    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON\n",
         "    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON\n"
         "    GasViscosityA GasViscosityB GasViscosityC GasViscosityTmin GasViscosityTmax\n"
         "    LiquidViscosityA LiquidViscosityB LiquidViscosityC LiquidViscosityD LiquidViscosityTmin "
         "LiquidViscosityTmax\n"
         "    GasThermalConductivityA GasThermalConductivityB GasThermalConductivityC GasThermalConductivityTmin "
         "GasThermalConductivityTmax\n"
         "    LiquidThermalConductivityA LiquidThermalConductivityB LiquidThermalConductivityC "
         "LiquidThermalConductivityTmin LiquidThermalConductivityTmax\n"},
        {"  TOVStdSurTen\n",
         "  TOVStdSurTen\n  TovEmpirical1Viscosity\n  TovEmpirical2TConductivity\n  KYRTRAPPViscosity\n"
         "  KYRTRAPPThermalConductivity\n"},
        {"  TovViscosity TovLohrenzViscosity\n", "  TovViscosity KYRTRAPPViscosity\n"},
        {"  TovThermalConductivity TovAPINonPolarTCond\n", "  TovThermalConductivity KYRTRAPPThermalConductivity\n"},
        {"  TovTowerViscosity TovLohrenzViscosity\n", "  TovTowerViscosity KYRTRAPPViscosity\n"},
    });
    return text.c_str();
}

// --- Peng-Robinson variants: Huron-Vidal mixing, solid carbon dioxide, HOB ---

namespace {


// The variants below append this behind the matrix line they keep or write, so it needs its own
// closing newline. It is the same line that TranslatedPengRobinsonText and
// PhysicalSolventPackageText spell out in place, and a change to one should be carried to the
// others.
const char* const kMathiasMatrixLine = "  TOVPRPenelouxMathias KYRMathiasDensity AijEcho.txt\n";

// The residual, fugacity and volume associations of entry 1 moved to the
// classes of a variant; the common classes stay.
Edits VariantAssociations(const char* volume, const char* lnPhi, const char* lnFug, const char* lnGamma,
                          const char* lnStdFug, const char* h, const char* s, const char* cp, const char* cv)
{
    // The helper builds both sides of an edit in the exact layout of the mapping: two spaces, the
    // property, one space, the class, a newline. line("TovVolume", "TovStdPengRobinsonVolume")
    // gives "  TovVolume TovStdPengRobinsonVolume\n". The space after the property keeps
    // TovLnFugacity from matching the TovLnFugacityCoefficient line, and the newline keeps a class
    // name from matching a longer one that begins the same way.
    const auto line = [](const char* standard, const char* variant) {
        // The leading std::string makes the whole chain a string concatenation; a literal and a
        // const char* cannot be added.
        return std::string("  ") + standard + " " + variant + "\n";
    };
    // Nine edits, one for each parameter and in the same order. The parameters all share one type,
    // so two swapped arguments compile and quietly map a property to the wrong class. The Z
    // factor, speed of sound, compressibility and the two volume derivatives are not covered, and
    // a variant that replaces those classes has to add the edits itself, as
    // GePengRobinsonPackageText does.
    return {
        {line("TovVolume", "TovStdPengRobinsonVolume"), line("TovVolume", volume)},
        {line("TovLnFugacityCoefficient", "TovStdPengRobinsonLnFugCoef"), line("TovLnFugacityCoefficient", lnPhi)},
        {line("TovLnFugacity", "TovStdPengRobinsonLnFug"), line("TovLnFugacity", lnFug)},
        {line("TovLnActivityCoefficient", "TovStdPengRobinsonLnActCoef"), line("TovLnActivityCoefficient", lnGamma)},
        {line("TovLnStandardStateFugacity", "TovStdPengRobinsonLnStdStateFug"),
         line("TovLnStandardStateFugacity", lnStdFug)},
        {line("TovResidualEnthalpy", "TovStdPengRobinsonEnthalpy"), line("TovResidualEnthalpy", h)},
        {line("TovResidualEntropy", "TovStdPengRobinsonEntropy"), line("TovResidualEntropy", s)},
        {line("TovResidualCp", "TovStdPengRobinsonCp"), line("TovResidualCp", cp)},
        {line("TovResidualCv", "TovStdPengRobinsonCv"), line("TovResidualCv", cv)},
    };
}

// The first list is taken by value, so the result can grow from it without touching the caller's
// list. ComposePengRobinsonFamily then applies the variant's own edits before the associations
// appended here.
Edits Join(Edits first, const Edits& second)
{
    // The second list is copied to the end, and the order inside both lists is kept.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

// The Huron-Vidal classes replace the whole standard block, with KYRNRTLHV at the head of the
// list. The matrix line of the standard Z factor is replaced too, by one for KYRNRTLHV, since the
// standard class is gone. The constants edit ends without a newline, so the rest of entry 1's line
// continues after the third Mathias-Copeman name.
const char* GePengRobinsonPackageText()
{
    // The 13 edits written here and the 9 from VariantAssociations make 22. The own list carries
    // the Z factor, speed of sound, compressibility, TovdPdVt and TovdVdTp associations, because
    // the standard classes they named leave with the block and with the separate
    // TovStdPengRobinsondVdTp line.
    static const std::string text = ComposePengRobinsonFamily(Join(
        {
            {"DataSource PengRobinson\n", "DataSource GePengRobinson\n"},
            {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName Ge_Peng-Robinson\n"},
            {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
             "PropertyPackageDescription Huron-Vidal based Peng-Robinson equation of state with Mathias-Copeman "
             "vapor pressures EndPkgDescription"},
            {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
             "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m\n"
             "    PengRobinsonMathiasCopemanA PengRobinsonMathiasCopemanB PengRobinsonMathiasCopemanC"},
            {kStandardPengRobinsonBlock, std::string("  KYRNRTLHV\n"
                                                                       "  KYRPengRobinsonHVAlpha\n"
                                                                       "  KYRPengRobinsonHVZFactor\n"
                                                                       "  KYRPengRobinsonHVVolume\n"
                                                                       "  KYRPengRobinsonHVLnFugCoef\n"
                                                                       "  KYRPengRobinsonHVLnFug\n"
                                                                       "  KYRPengRobinsonHVThermal\n"
                                                                       "  KYRPengRobinsonHVEnthalpy\n"
                                                                       "  KYRPengRobinsonHVEntropy\n"
                                                                       "  KYRPengRobinsonHVCp\n"
                                                                       "  KYRPengRobinsonHVCv\n"
                                                                       "  KYRPengRobinsonHVLnActCoef\n"
                                                                       "  KYRPengRobinsonHVLnStdStateFug\n"
                                                                       "  KYRPengRobinsonHVdPdVt\n"
                                                                       "  KYRPengRobinsonHVSpeedOfSound\n"
                                                                       "  KYRPengRobinsonHVIsothermalCompressibility\n"
                                                                       "  KYRPengRobinsonHVPhaseId\n") +
                                                               kTranslationLines},
            {"  TovStdPengRobinsondVdTp\n", "  KYRPengRobinsonHVdVdTp\n"},
            {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
             std::string("  KYRNRTLHV KYRPRHVAij AijEcho.txt\n") + kMathiasMatrixLine},
            {"  TovZFactor TovStdPengRobinsonZFactor\n", "  TovZFactor KYRPengRobinsonHVZFactor\n"},
            {"  TovSpeedOfSound TovStdPengRobinsonSpeedOfSound\n", "  TovSpeedOfSound KYRPengRobinsonHVSpeedOfSound\n"},
            {"  TovIsothermalCompressibility TovStdPengRobinsonIsothermalCompressibility\n",
             "  TovIsothermalCompressibility KYRPengRobinsonHVIsothermalCompressibility\n"},
            {"  TovdPdVt TovStdPengRobinsondPdVt\n", "  TovdPdVt KYRPengRobinsonHVdPdVt\n"},
            {"  TovdVdTp TovStdPengRobinsondVdTp\n", "  TovdVdTp KYRPengRobinsonHVdVdTp\n"},
            // The mechanical critical point classes belong to the standard family.
            {"  TovMechanicalPc TovStdPengRobinsonMechanicalPc\n"
             "  TovMechanicalVc TovStdPengRobinsonMechanicalVc\n"
             "  TovMechanicalTc TovStdPengRobinsonMechanicalTc\n",
             ""},
        },
        VariantAssociations("TovTranslatedPengRobinsonV", "KYRPengRobinsonHVLnFugCoef", "KYRPengRobinsonHVLnFug",
                            "KYRPengRobinsonHVLnActCoef", "KYRPengRobinsonHVLnStdStateFug",
                            "KYRPengRobinsonHVEnthalpy", "KYRPengRobinsonHVEntropy", "KYRPengRobinsonHVCp",
                            "KYRPengRobinsonHVCv")));
    return text.c_str();
}

// The standard classes all stay, and ten carbon dioxide classes follow
// TovStdPengRobinsonMechanicalProperties, the last line of the standard block. With the classes
// still listed, the mechanical critical point associations can remain, as can those for the Z
// factor, speed of sound and the derivatives. TovVolume moves to TovStdPengRobinsonVolumeCO2,
// although the translation classes are listed as well.
const char* ZADEvoreVI2PackageText()
{
    // The anchor line is repeated at the start of its own replacement; without it the edit would
    // drop the mechanical class instead of adding behind it. The matrix line is kept in the same
    // way, with the translation line after it.
    static const std::string text = ComposePengRobinsonFamily(Join(
        {
            {"DataSource PengRobinson\n", "DataSource ZADEvoreVI2\n"},
            {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName ZADEvoreVI2\n"},
            {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
             "PropertyPackageDescription Peng-Robinson Equation of State with solid carbon dioxide "
             "EndPkgDescription"},
            {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
             "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m"},
            {"  TovStdPengRobinsonMechanicalProperties\n",
             std::string("  TovStdPengRobinsonMechanicalProperties\n"
                         "  TovStdPengRobinsonLnFugCoefSolidCO2\n"
                         "  TovStdPengRobinsonChooseStablePhase\n"
                         "  TovStdPengRobinsonLnFugCO2\n"
                         "  TovStdPengRobinsonLnActCoefCO2\n"
                         "  TovStdPengRobinsonLnStdStateFugCO2\n"
                         "  TovStdPengRobinsonVolumeCO2\n"
                         "  TovStdPengRobinsonEnthalpyCO2\n"
                         "  TovStdPengRobinsonEntropyCO2\n"
                         "  TovStdPengRobinsonCpCO2\n"
                         "  TovStdPengRobinsonCvCO2\n") +
                 kTranslationLines},
            {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
             std::string("  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n") + kMathiasMatrixLine},
        },
        VariantAssociations("TovStdPengRobinsonVolumeCO2", "TovStdPengRobinsonLnFugCoefSolidCO2",
                            "TovStdPengRobinsonLnFugCO2", "TovStdPengRobinsonLnActCoefCO2",
                            "TovStdPengRobinsonLnStdStateFugCO2", "TovStdPengRobinsonEnthalpyCO2",
                            "TovStdPengRobinsonEntropyCO2", "TovStdPengRobinsonCpCO2", "TovStdPengRobinsonCvCO2")));
    return text.c_str();
}

// Built like ZADEvoreVI2PackageText: twelve HOB classes follow the standard block, nine
// associations move to them, and the others stay on the standard classes. The standard alpha can't
// be removed from the list here, because the HOB alpha depends on the m it provides.
const char* APRHOBPackageText()
{
    static const std::string text = ComposePengRobinsonFamily(Join(
        {
            {"DataSource PengRobinson\n", "DataSource APRHOB\n"},
            {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName APRHOB\n"},
            {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
             "PropertyPackageDescription APR KYR model for hydrocarbon systems including heavy oils and bitumens "
             "EndPkgDescription"},
            {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
             "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m"},
            // After the standard alpha: its m is the one both alphas read.
            {"  TovStdPengRobinsonMechanicalProperties\n",
             std::string("  TovStdPengRobinsonMechanicalProperties\n"
                         "  TovStdPengRobinsonHOBAlpha\n"
                         "  TovStdPengRobinsonHOBThermal\n"
                         "  TovStdPengRobinsonHOBLnFugCoef\n"
                         "  TovStdPengRobinsonHOBChooseStablePhase\n"
                         "  TovStdPengRobinsonHOBLnFug\n"
                         "  TovStdPengRobinsonHOBLnActCoef\n"
                         "  TovStdPengRobinsonHOBLnStdStateFug\n"
                         "  TovStdPengRobinsonHOBVolume\n"
                         "  TovStdPengRobinsonHOBEnthalpy\n"
                         "  TovStdPengRobinsonHOBEntropy\n"
                         "  TovStdPengRobinsonHOBCp\n"
                         "  TovStdPengRobinsonHOBCv\n") +
                 kTranslationLines},
            {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
             std::string("  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n") + kMathiasMatrixLine},
        },
        VariantAssociations("TovStdPengRobinsonHOBVolume", "TovStdPengRobinsonHOBLnFugCoef",
                            "TovStdPengRobinsonHOBLnFug", "TovStdPengRobinsonHOBLnActCoef",
                            "TovStdPengRobinsonHOBLnStdStateFug", "TovStdPengRobinsonHOBEnthalpy",
                            "TovStdPengRobinsonHOBEntropy", "TovStdPengRobinsonHOBCp", "TovStdPengRobinsonHOBCv")));
    return text.c_str();
}

// --- hot potassium carbonate: the carbonate classes over entry 2's layout ---

const char* BenfieldPackageText()
{
    // Besides the nine associations from VariantAssociations, the total enthalpy, Cp and Cv are
    // moved, so that for instance TovEnthalpy and TovResidualEnthalpy both name
    // KYRBenfieldEnthalpy. The package type changes to ActivityCoefficient as well. The standard
    // Peng-Robinson classes remain listed and keep the associations that are not moved, such as
    // TovZFactor.
    static const std::string text = ComposePengRobinsonFamily(Join(
        {
            {"DataSource PengRobinson\n", "DataSource Benfield\n"},
            {"PropertyPackageName Peng-Robinson\n", "PropertyPackageName Benfield\n"},
            {"PropertyPackageType EquationOfState\n", "PropertyPackageType ActivityCoefficient\n"},
            {"PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription",
             "PropertyPackageDescription Hot potassium carbonate solutions for CO2 and H2S removal with a "
             "Peng-Robinson vapour EndPkgDescription"},
            {"PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac",
             "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac PengRobinson_m"},
            {"  TovStdPengRobinsonVolume\n", std::string("  TovStdPengRobinsonVolume\n") + kTranslationLines},
            // After the Rackett volume, the Antoine vapour pressure and the
            // Peng-Robinson classes that the carbonate classes read.
            {"  TovRackettVolume\n",
             "  TovRackettVolume\n"
             "  KYRBenfieldLnFugCoef\n"
             "  KYRBenfieldLnFug\n"
             "  KYRBenfieldLnActCoef\n"
             "  KYRBenfieldLnStdStateFug\n"
             "  KYRBenfieldVolume\n"
             "  KYRBenfieldEnthalpy\n"
             "  KYRBenfieldEntropy\n"
             "  KYRBenfieldCp\n"
             "  KYRBenfieldCv\n"},
            {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
             std::string("  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n") + kMathiasMatrixLine},
            {"  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy KYRBenfieldEnthalpy\n"},
            {"  TovCp TovStdCp\n", "  TovCp KYRBenfieldCp\n"},
            {"  TovCv TovStdCv\n", "  TovCv KYRBenfieldCv\n"},
        },
        VariantAssociations("KYRBenfieldVolume", "KYRBenfieldLnFugCoef", "KYRBenfieldLnFug", "KYRBenfieldLnActCoef",
                            "KYRBenfieldLnStdStateFug", "KYRBenfieldEnthalpy", "KYRBenfieldEntropy", "KYRBenfieldCp",
                            "KYRBenfieldCv")));
    return text.c_str();
}
