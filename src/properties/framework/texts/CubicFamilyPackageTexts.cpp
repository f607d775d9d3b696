/*
 * Builds the definition texts of the cubic equation-of-state packages and of the amine and ammonia
 * packages by editing copies of the Peng-Robinson text, called entry 1 here. ComposeCubic renames
 * the class family throughout, while the amine and ammonia texts keep the Peng-Robinson names and
 * redirect single associations to their own classes. A class has to be mapped as well as
 * associated, so most class changes come as a pair of edits. Edits match literal text, so their
 * order counts and a change of wording in entry 1 reaches every package here. Each public function
 * composes its text once, on first call, and returns a pointer into a static string.
 */
#include <string>

#include "properties/framework/texts/PackageTextEdits.h"

#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

// Filled by position in braced lists, so a new member belongs at the end with a default, or every
// list below must change. The strings are only read while ComposeCubic runs and need not outlive
// the call.
struct CubicTextParts {
    const char* name;
    const char* description;
    const char* prefix;          // replaces "TovStdPengRobinson"
    const char* mechanicalZ;     // replaces "TovPRMechanicalCompressibility"
    // Null means the family has no matrix, and the matrix line is then removed instead of renamed.
    const char* matrix;          // replaces "KYRPR"
    const char* compoundRows;    // appended to the Peng-Robinson rows
    bool mechanical = true;      // the family has the mechanical critical point classes
    const char* volume = nullptr;  // standard volume other than the family's own
    // Whole lines, each with its two-space indent but without a final newline, because they take
    // the place of one line.
    const char* alphaClasses = nullptr;  // classes mapped in place of the family's Alpha
};

// Drops every line that names `what`.
void RemoveLines(std::string& text, const std::string& what)
{
    // Matching is by substring, so a name stem removes every line with a class that contains it.
    // The needle must not be empty, as an empty one is found at any position and the loop would
    // not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
        const size_t begin = text.rfind('\n', at) + 1;
        const size_t end = text.find('\n', at);
        // The newline goes with the line. In "ab\nXY\ncd" with "XY", begin is 3 and end is 5, so
        // three characters go and "ab\ncd" is left. A last line without a newline is erased to the
        // end of the text.
        text.erase(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
        // The following line has moved up to begin, so the search resumes there and does not skip
        // it.
        at = begin;
    }
}

// Entry 1's text with the family's header, classes, matrix and compound
// rows; the Peng-Robinson rows stay mapped so that the common classes find
// what they find in entry 1.
std::string ComposeCubic(const CubicTextParts& p)
{
    // A private copy, so the Peng-Robinson package keeps its own text.
    std::string text = PengRobinsonPackageText();
    ReplaceLine(text, "DataSource PengRobinson", std::string("DataSource ") + p.name);
    ReplaceLine(text, "PropertyPackageName ", std::string("PropertyPackageName ") + p.name);
    ReplaceLine(text, "PropertyPackageDescription ",
                std::string("PropertyPackageDescription ") + p.description + " EndPkgDescription");
    const std::string prRows = "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac";
    // The replacement contains the key, so this relies on ReplaceAll going on behind the text it
    // has just inserted.
    ReplaceAll(text, prRows, prRows + "\n    " + p.compoundRows);
    // Renames mapping and association lines alike: with the prefix TovStdSRK,
    // TovStdPengRobinsonLnFugCoef becomes TovStdSRKLnFugCoef. The row names lack the TovStd stem
    // and stay as they are. This must come before the Alpha, Mechanical and Volume edits, which
    // search for names built from the new prefix.
    ReplaceAll(text, "TovStdPengRobinson", p.prefix);
    ReplaceAll(text, "TovPRMechanicalCompressibility", p.mechanicalZ);
    // The spaces around KYRPR keep the match to the whole name. For SRK the line
    // "TovStdPengRobinsonZFactor KYRPR AijEcho.txt" has its class renamed above and its matrix
    // here, giving "TovStdSRKZFactor KYRStdSRK AijEcho.txt".
    if (p.matrix != nullptr)
        ReplaceAll(text, " KYRPR ", std::string(" ") + p.matrix + " ");
    else
        RemoveLines(text, " KYRPR ");
    // One mapped line can become several here: PSRK puts its a and b classes where its Alpha line
    // stood, which also fixes their order.
    if (p.alphaClasses != nullptr)
        ReplaceLine(text, std::string("  ") + p.prefix + "Alpha", p.alphaClasses);
    // Takes out both the mappings and the associations that name such a class. The name in
    // mechanicalZ has a different stem, so it does not match by itself.
    if (!p.mechanical) RemoveLines(text, std::string(p.prefix) + "Mechanical");
    // The family's own volume class stays mapped and only the standard volume is redirected. For
    // RefinerySRK, TovVolume moves from TovAPISRKVolume to TovStdSRKAPIVolume.
    if (p.volume != nullptr) {
        const std::string own = std::string(p.prefix) + "Volume";
        ReplaceLine(text, "  TovVolume " + own, std::string("  TovVolume ") + p.volume);
        // Two leading spaces and the newline single out the mapping line; in an association line
        // only one space stands before the class name.
        const std::string mapped = "  " + own + "\n";
        const size_t at = text.find(mapped);
        // Inserting behind the matched line maps the other volume class directly after the
        // family's own. If the family's class is not mapped, nothing is inserted.
        if (at != std::string::npos) text.insert(at + mapped.size(), std::string("  ") + p.volume + "\n");
    }
    return text;
}

}  // namespace

const char* SrkPackageText()
{
    static const std::string text = ComposeCubic({"SRK", "Standard Soave-Redlich-Kwong Equation of State", "TovStdSRK",
                                                  "TovSRKMechanicalCompressibility", "KYRStdSRK",
                                                  "SRK_b SRK_ac SRK_fw SRK_sqrtac"});
    return text.c_str();
}

const char* RedlichKwongPackageText()
{
    // Has its own classes and matrix but shares the SRK compound rows and the SRK mechanical
    // compressibility class, so a change to those concerns both packages.
    static const std::string text = ComposeCubic({"RK", "Redlich-Kwong Equation of State", "TovRK",
                                                  "TovSRKMechanicalCompressibility", "KYRStdRK",
                                                  "SRK_b SRK_ac SRK_fw SRK_sqrtac"});
    return text.c_str();
}

// Takes the matrix and the mechanical compressibility class from SRK, while the classes and
// compound rows are its own.
const char* KabadiDannerTwuPackageText()
{
    // The matrix is attached to the family's own Z factor.
    static const std::string text =
        ComposeCubic({"KabadiDannerTwu", "Kabadi-Danner modification of SRK equation to model water",
                      "TovStdKabadiDannerTwu", "TovSRKMechanicalCompressibility", "KYRStdSRK",
                      "KabadiDannerTwu_b KabadiDannerTwu_ac KabadiDannerTwu_fw KabadiDannerTwu_sqrtac"});
    return text.c_str();
}

const char* RefinerySrkPackageText()
{
    // The false drops the TovAPISRKMechanical lines, and the last argument redirects the standard
    // volume.
    static const std::string text = ComposeCubic(
        {"RefinerySRK",
         "SRK equation of state as defined by the API's Technical Data Book - Petroleum Refining, good for refinery "
         "applications",
         "TovAPISRK", "TovSRKMechanicalCompressibility", "KYRStdAPISRK",
         "SRK_b SRK_ac SRK_fw SRK_sqrtac SolubilityParameter", false, "TovStdSRKAPIVolume"});
    return text.c_str();
}

const char* RefinerySrkLeeKeslerPackageText()
{
    // The refinery SRK for volumes and fugacities, Lee-Kesler for the calorics.
    static const std::string text = [] {
        // Starts from the finished RefinerySRK text, so any change to that package carries over.
        // The call composes that text first if nobody has asked for it yet.
        std::string t = RefinerySrkPackageText();
        ReplaceLine(t, "DataSource RefinerySRK", "DataSource RefinerySRKLK");
        ReplaceLine(t, "PropertyPackageName ", "PropertyPackageName RefinerySRKLK");
        ReplaceLine(t, "PropertyPackageDescription ",
                    "PropertyPackageDescription SRK equation of state as defined by the API's Technical Data Book - "
                    "Petroleum Refining with Lee-Kesler enthalpies EndPkgDescription");
        // Applied last, to the text that already has the RefinerySRK classes and the new header.
        return WithLeeKeslerCalorics(t);
    }();
    return text.c_str();
}

const char* ZudkevitchJoffeSrkPackageText()
{
    static const std::string text = ComposeCubic(
        {"ZSRK", "Modified SRK equation of state for estimating gas phase compressibility factors for sour systems",
         "TovZSRK", "TovSRKMechanicalCompressibility", "KYRZSRK", "SRK_b SRK_ac SRK_fw SRK_sqrtac", false});
    return text.c_str();
}

namespace {

// Shared by ESRK and MSRKExp, whose texts differ only in the name on the DataSource and
// PropertyPackageName lines. KYRESRK serves as both class prefix and matrix name, so the matrix
// line reads "KYRESRKZFactor KYRESRK AijEcho.txt".
std::string ExtendedSrkText(const char* name)
{
    return ComposeCubic({name, "Exponential SRK Mixing Rules for Supercritical Fluid Extraction Modeling", "KYRESRK",
                         "TovSRKMechanicalCompressibility", "KYRESRK",
                         "SRK_b SRK_ac SRK_fw SRK_sqrtac SRKMathiasCopemanA SRKMathiasCopemanB SRKMathiasCopemanC "
                         "PSRKPenelouxC",
                         false});
}

}  // namespace

const char* ExtendedSrkPackageText()
{
    static const std::string text = ExtendedSrkText("ESRK");
    return text.c_str();
}

const char* MSRKExpPackageText()
{
    static const std::string text = ExtendedSrkText("MSRKExp");
    return text.c_str();
}

// The null matrix removes the KYRPR line, so the Z factor gets no matrix association. The Alpha
// line gives way to the two classes in the last argument, and TovVolume goes to the translated
// volume.
const char* PredictiveSrkPackageText()
{
    // The a property comes before b, and both before the Z factor: a added
    // compound's table constants are in place when b and Z read them.
    static const std::string text = ComposeCubic(
        {"PSRK",
         "Predictive SRK equation of state, good for low and high pressure calculations for non-associating "
         "hydrocarbon and chemical systems",
         "TovStdPSRK", "TovSRKMechanicalCompressibility", nullptr,
         "SRK_b SRK_ac SRK_fw SRK_sqrtac SRKMathiasCopemanA SRKMathiasCopemanB SRKMathiasCopemanC PSRKPenelouxC",
         false, "TovStdPSRKTranslatedVolume", "  TovStdPSRKa\n  TovStdPSRKb"});
    return text.c_str();
}

// Stays with the Peng-Robinson mechanical compressibility class, so that replacement changes
// nothing, while the lines of the family's mechanical classes are dropped.
const char* NglPengRobinsonPackageText()
{
    static const std::string text = ComposeCubic(
        {"NGLPR", "Peng-Robinson equation of state defined by GPA's RR-28, good for natural gas applications",
         "TovGPAPengRobinson", "TovPRMechanicalCompressibility", "KYRStdPRKij",
         "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac", false});
    return text.c_str();
}

const char* AminePackageText()
{
    // Entry 1 with the amine ln phi and ln f mapped, the liquid's vapour
    // pressure, Henry and NRTL classes beside it and their matrices; the
    // model writes its kij and Henry defaults over the shipped sets.
    static const std::string text = [] {
        std::string t = PengRobinsonPackageText();
        ReplaceLine(t, "DataSource PengRobinson", "DataSource Amine");
        ReplaceLine(t, "PropertyPackageName ", "PropertyPackageName Amine");
        ReplaceLine(t, "PropertyPackageType ", "PropertyPackageType ActivityCoefficient");
        ReplaceLine(t, "PropertyPackageDescription ",
                    "PropertyPackageDescription Speciating aqueous amine liquid with a Peng-Robinson vapour "
                    "EndPkgDescription");
        ReplaceAll(t, "LiquidDensity@298", "LiquidDensity@298 SolubilityParameter");
        // The TovRackettVolume line serves as an anchor and is written back first. The classes
        // named by the associations and the added matrix lines below are mapped here.
        ReplaceAll(t, "  TovRackettVolume\n",
                   "  TovRackettVolume\n  TovLnAntoine5VapourPressure\n  TovLnIncompressibleIdealHenryConstant\n"
                   "  TovNRTLLnFugCoef\n  KYRAminesLnFugCoef\n  KYRAminesLnFug\n  KYRAminesLnActCoef\n"
                   "  KYRAminesEnthalpy\n  KYRAminesCp\n  TovPhaseCvOfOwnCp\n  KYRAminespH\n");
        // The new rows go in front of WilsonMolarVolume, which is put back at the end so that the
        // rest of its row still follows it.
        ReplaceAll(t, "WilsonMolarVolume ",
                   "LiquidHeatCapacityA LiquidHeatCapacityB LiquidHeatCapacityC LiquidHeatCapacityD LiquidHeatCapacityTmin\n"
                   "    EnthalpyOfVapourizationA EnthalpyOfVapourizationB EnthalpyOfVapourizationN\n    WilsonMolarVolume ");
        // These keys hold the old class as well as the property, so they match only while entry 1
        // still has that pair.
        ReplaceLine(t, "  TovEnthalpy TovStdEnthalpy", "  TovEnthalpy KYRAminesEnthalpy");
        ReplaceLine(t, "  TovCp TovStdCp", "  TovCp KYRAminesCp");
        ReplaceLine(t, "  TovCv TovStdCv", "  TovCv TovPhaseCvOfOwnCp");
        ReplaceLine(t, "  TovpH TovUnknownpH", "  TovpH KYRAminespH");
        // One matrix line becomes three: the vapour's Z factor gets another kij matrix, and the
        // NRTL and Henry classes mapped above get theirs.
        ReplaceLine(t, "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt",
                    "  TovStdPengRobinsonZFactor KYRStdPRKij AijEcho.txt\n  TovNRTLLnFugCoef KYRNRTLIdeal AijEcho.txt\n"
                    "  TovLnIncompressibleIdealHenryConstant KYRHenry AijEcho.txt");
        ReplaceLine(t, "  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef",
                    "  TovLnFugacityCoefficient KYRAminesLnFugCoef");
        ReplaceLine(t, "  TovLnFugacity TovStdPengRobinsonLnFug", "  TovLnFugacity KYRAminesLnFug");
        ReplaceLine(t, "  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef",
                    "  TovLnActivityCoefficient KYRAminesLnActCoef");
        return t;
    }();
    return text.c_str();
}

namespace {

// Entry 1 renamed as an activity-coefficient package of the given name.
std::string ActivityPengRobinsonText(const char* name, const std::string& description)
{
    // Only header lines change. The callers rely on this, because their keys still look for the
    // TovStdPengRobinson names.
    std::string t = PengRobinsonPackageText();
    ReplaceLine(t, "DataSource PengRobinson", std::string("DataSource ") + name);
    ReplaceLine(t, "PropertyPackageName ", std::string("PropertyPackageName ") + name);
    ReplaceLine(t, "PropertyPackageType ", "PropertyPackageType ActivityCoefficient");
    ReplaceLine(t, "PropertyPackageDescription ", "PropertyPackageDescription " + description + " EndPkgDescription");
    return t;
}

// Entry 1 with a speciating Peng-Robinson liquid model of the given class
// prefix: its ln phi, ln f, ln gamma, enthalpy and Cp classes mapped, the Cv
// that goes with that Cp (and pH when it has one), the mechanical and pure-liquid reference classes beside
// them, and the electrolyte matrices.
std::string SpeciationPackageText(const char* name, const char* prefix, const char* description, bool pH)
{
    // A std::string, since two plain character pointers cannot be joined with +.
    const std::string p = prefix;
    std::string t = ActivityPengRobinsonText(name, description);
    // Class names are the prefix plus a fixed ending, so KYRAmines2 gives KYRAmines2LnFugCoef. A
    // new prefix needs classes under all of these endings, and the pH class only when the flag is
    // set.
    ReplaceAll(t, "  TovRackettVolume\n",
               "  TovRackettVolume\n  TovStdPengRobinsonMechanicalLnFugCoefc\n  TovStdPengRobinsonPureLiqRefStateLnFug\n"
               "  TovNRTLLnFugCoef\n  " + p + "LnFugCoef\n  " + p + "LnFug\n  " + p + "LnActCoef\n  " + p +
                   "Enthalpy\n  " + p + "Cp\n  TovPhaseCvOfOwnCp\n" + (pH ? "  " + p + "pH\n" : std::string()));
    ReplaceAll(t, "WilsonMolarVolume ",
               "LiquidHeatCapacityA LiquidHeatCapacityB LiquidHeatCapacityC LiquidHeatCapacityD LiquidHeatCapacityTmin\n"
               "    EnthalpyOfVapourizationA EnthalpyOfVapourizationB EnthalpyOfVapourizationN\n    WilsonMolarVolume ");
    ReplaceLine(t, "  TovEnthalpy TovStdEnthalpy", "  TovEnthalpy " + p + "Enthalpy");
    ReplaceLine(t, "  TovCp TovStdCp", "  TovCp " + p + "Cp");
    ReplaceLine(t, "  TovCv TovStdCv", "  TovCv TovPhaseCvOfOwnCp");
    // Uses the same flag as the mapping above. Without it the association stays on TovUnknownpH
    // and no unmapped class is named.
    if (pH) ReplaceLine(t, "  TovpH TovUnknownpH", "  TovpH " + p + "pH");
    // The second line gives a matrix to TovNRTLLnFugCoef, which was mapped above for this.
    ReplaceLine(t, "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt",
                "  TovStdPengRobinsonZFactor KYRElectrolyteAPR AijEcho.txt\n"
                "  TovNRTLLnFugCoef KYRElectrolyteNRTL AijEcho.txt");
    ReplaceLine(t, "  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef",
                "  TovLnFugacityCoefficient " + p + "LnFugCoef");
    ReplaceLine(t, "  TovLnFugacity TovStdPengRobinsonLnFug", "  TovLnFugacity " + p + "LnFug");
    ReplaceLine(t, "  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef",
                "  TovLnActivityCoefficient " + p + "LnActCoef");
    return t;
}

// Entry 1 with an amine solvent's acid-gas ln phi and ln f, the 2002
// enthalpy with heats of absorption, and the classes they read.
std::string AmineSolventText(const char* name, const char* description, const char* classes, const char* lnFugCoef,
                             const char* lnFug, bool reactorRows)
{
    std::string t = ActivityPengRobinsonText(name, description);
    // Adds the charge, normalization and UNIQUAC rows, which DIPA asks for and MDEA does not.
    if (reactorRows) {
        ReplaceAll(t, "    IdentificationNumber\n", "    IdentificationNumber GammaNormalization ElectricCharge\n");
        ReplaceAll(t, "WilsonMolarVolume ", "UNIQUACR UNIQUACQ UNIQUACL WilsonMolarVolume ");
    }
    // The classes argument is spliced in as it stands, so each entry needs its indent and newline.
    // It must include lnFugCoef, lnFug and KYRAminesEnthalpy2002, which the associations below
    // name.
    ReplaceAll(t, "  TovRackettVolume\n", std::string("  TovRackettVolume\n") + classes);
    ReplaceLine(t, "  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef",
                std::string("  TovLnFugacityCoefficient ") + lnFugCoef);
    ReplaceLine(t, "  TovLnFugacity TovStdPengRobinsonLnFug", std::string("  TovLnFugacity ") + lnFug);
    // Only the residual enthalpy is redirected; the TovEnthalpy association stays as entry 1 has
    // it.
    ReplaceLine(t, "  TovResidualEnthalpy TovStdPengRobinsonEnthalpy", "  TovResidualEnthalpy KYRAminesEnthalpy2002");
    return t;
}

}  // namespace

const char* Amine2PackageText()
{
    static const std::string text =
        SpeciationPackageText("Amine2", "KYRAmines2", "Speciating aqueous amine liquid over Peng-Robinson", true);
    return text.c_str();
}

const char* NH3FlueGasTreatingPackageText()
{
    // With the pH flag false, no KYRSuperSour pH class is mapped or associated.
    static const std::string text = SpeciationPackageText(
        "NH3FlueGasTreating", "KYRSuperSour", "Flue gas in speciating aqueous ammonia over Peng-Robinson", false);
    return text.c_str();
}

const char* DipaPackageText()
{
    // The class list also maps the reactor, standard-state and 2002 ln phi classes, and the true
    // adds the compound rows that go with them.
    static const std::string text = AmineSolventText(
        "DIPA", "Acid gas in aqueous DIPA, optionally with sulfolane, from solubility data with a Peng-Robinson vapour",
        "  TovExtendedReactor\n  KYRElectrolyteLnStdStateFug\n  KYRAminesLnFugCoef2002\n  KYRAminesEnthalpy2002\n"
        "  KYRDIPALnFugCoef\n  KYRDIPALnFug\n",
        "KYRDIPALnFugCoef", "KYRDIPALnFug", true);
    return text.c_str();
}

const char* MdeaPackageText()
{
    static const std::string text =
        AmineSolventText("MDEA", "Acid gas in aqueous MDEA from solubility data with a Peng-Robinson vapour",
                         "  KYRAminesEnthalpy2002\n  KYRMDEALnFugCoef\n  KYRMDEALnFug\n", "KYRMDEALnFugCoef",
                         "KYRMDEALnFug", false);
    return text.c_str();
}
