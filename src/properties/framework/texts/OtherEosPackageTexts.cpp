// Texts of the built-in packages of the corresponding-states, BWR, virial and
// inert-solid families. The equation-of-state texts are entry 1's layout and
// common classes with the Peng-Robinson classes, associations and matrix
// replaced by the family's; the mechanical critical-point classes, which
// belong to the cubic families, are left out.
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

// Standard property -> class of the family, for the associations the family
// replaces.
struct FamilyClass {
    // Left-hand word of an association row. ComposeEos compares it for equality with the whole
    // first word, so the TovLnFugacity entry does not catch the TovLnFugacityCoefficient row.
    const char* standard;
    // Joined to the family prefix for the mapping row and the association row alike: KYRLK with
    // LnFugCoef gives KYRLKLnFugCoef in both, which keeps the associated class among the mapped
    // ones.
    const char* suffix;
};

// The order here is the order of the rows in the composed mapping block. An entry added here
// reaches all packages built through ComposeEos, the gas-water and steam ones included, so each of
// those families must have a class with that suffix.
constexpr FamilyClass kFamilyClasses[] = {
    {"TovZFactor", "ZFactor"},
    {"TovVolume", "Volume"},
    {"TovLnFugacityCoefficient", "LnFugCoef"},
    {"TovLnFugacity", "LnFug"},
    {"TovLnActivityCoefficient", "LnActCoef"},
    {"TovLnStandardStateFugacity", "LnStdStateFug"},
    {"TovResidualEnthalpy", "Enthalpy"},
    {"TovResidualEntropy", "Entropy"},
    {"TovResidualCp", "Cp"},
    {"TovResidualCv", "Cv"},
    {"TovSpeedOfSound", "SpeedOfSound"},
    {"TovIsothermalCompressibility", "IsothermalCompressibility"},
    {"TovdPdVt", "dPdVt"},
    {"TovdVdTp", "dVdTp"},
};

// Matches a whole leading word: the word must be followed by a space or end the line. A line
// shorter than the word fails the compare, so the index into line stays in range.
bool StartsWith(const std::string& line, const std::string& word)
{
    return line.compare(0, word.size(), word) == 0 &&
           (line.size() == word.size() || line[word.size()] == ' ');
}

// Splits at newlines and drops them; callers add them back. A final newline yields no extra empty
// row, while blank rows inside the text are kept as empty strings.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        // For a last row without a newline, end is npos and the oversized length is clamped by
        // substr to the rest of the text.
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

// Holds borrowed pointers. ComposeEos copies what it needs into its result before returning, so a
// caller may pass the c_str() of a string that lives just as long as the call.
struct EosTextParts {
    // Written to both the DataSource and the PropertyPackageName row; a package whose two names
    // differ has to edit one of them afterwards.
    const char* name;
    // Goes without the closing EndPkgDescription, which ComposeEos appends.
    const char* description;
    const char* prefix;      // "KYRLK": class names are prefix + suffix
    // Spelled out in full because it cannot be derived from the prefix: the RefProp text passes
    // its bare prefix here, without a kij ending.
    const char* matrix;      // attached to the family's Z factor; null: no matrix
};

// Entry 1 with the family's classes in place of the Peng-Robinson ones.
std::string ComposeEos(const EosTextParts& p)
{
    const std::string prefix = p.prefix;
    std::string out;
    // The section flags confine the Peng-Robinson test to the mapping and association sections.
    // Component fields such as PengRobinson_sqrtac contain the same word and have to pass through;
    // ComposeSteam later searches for that one.
    bool inMapping = false;
    bool inAssociation = false;
    // Set once the family block has been written, so that the rest of the Peng-Robinson mapping
    // rows vanish instead of each producing another block.
    bool familyListed = false;
    // The branches are tried in order and the first match takes the row. A row that matches none
    // is copied as it stands, indentation included, because the tests run on the trimmed copy.
    for (const std::string& raw : Lines(PengRobinsonPackageText())) {
        std::string line = raw;
        // A blank row has no first non-space character; taking the row's size instead gives an
        // empty string, where npos would make substr throw.
        const std::string trimmed = line.substr(line.find_first_not_of(' ') == std::string::npos
                                                    ? line.size()
                                                    : line.find_first_not_of(' '));
        // Looking in out limits the change to the first DataSource row; once that one has been
        // written, a later row opening with the same word is no longer renamed.
        if (StartsWith(trimmed, "DataSource") && out.find("DataSource") == std::string::npos) {
            line = std::string("DataSource ") + p.name;
        } else if (StartsWith(trimmed, "PropertyPackageName")) {
            line = std::string("PropertyPackageName ") + p.name;
        } else if (StartsWith(trimmed, "PropertyPackageDescription")) {
            // The matched row is discarded whole, so the closing word has to be written again
            // here.
            line = std::string("PropertyPackageDescription ") + p.description + " EndPkgDescription";
        } else if (trimmed == "BeginPropertyMapping") {
            inMapping = true;
        } else if (trimmed == "EndPropertyMapping") {
            inMapping = false;
        } else if (trimmed == "BeginStdPropertyAssociation") {
            inAssociation = true;
        } else if (trimmed == "EndStdPropertyAssociation") {
            inAssociation = false;
        } else if (inMapping && (trimmed.find("PengRobinson") != std::string::npos ||
                                 trimmed == "TovPRMechanicalCompressibility" ||
                                 trimmed == "TovStdMechanicalPhaseIdentity")) {
            // The Peng-Robinson block gives way to the family's classes.
            if (familyListed) continue;
            // The first matching row becomes the entire family block, which therefore stands where
            // the Peng-Robinson block began.
            familyListed = true;
            line.clear();
            for (const FamilyClass& c : kFamilyClasses) line += "  " + prefix + c.suffix + "\n";
            // Drops the newline of the last class, since the end of the loop adds one to every row
            // it writes; keeping it would leave a blank row after the block.
            line.pop_back();
        } else if (StartsWith(trimmed, "TovStdPengRobinsonZFactor")) {
            // This branch sees the matrix row alone: in the mapping section the same class name is
            // taken by the branch above, and association rows open with the property name. Without
            // a matrix the row goes but the section's markers stay.
            if (p.matrix == nullptr) continue;
            line = "  " + prefix + "ZFactor " + p.matrix + " AijEcho.txt";
        } else if (inAssociation) {
            // An association row is "property class". Without a space, standard takes the whole
            // row, because substr clamps npos, and cls stays empty.
            const size_t space = trimmed.find(' ');
            const std::string standard = trimmed.substr(0, space);
            const std::string cls = space == std::string::npos ? "" : trimmed.substr(space + 1);
            // The mechanical classes were removed from the mapping above, so rows associating them
            // would name unmapped classes. ComposeGasWater puts one such row back with a class of
            // its own.
            if (standard.rfind("TovMechanical", 0) == 0) continue;
            // For KYRLK, the TovResidualEnthalpy row becomes "  TovResidualEnthalpy
            // KYRLKEnthalpy"; the suffix comes from the table, not from the property's name.
            for (const FamilyClass& c : kFamilyClasses)
                if (standard == c.standard) line = "  " + standard + " " + prefix + c.suffix;
            // An unchanged row that still names a Peng-Robinson class has no entry in the family
            // table. Its class is no longer mapped, so the row is dropped rather than left
            // dangling.
            if (cls.find("PengRobinson") != std::string::npos && line == raw) continue;
        }
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace

// The text is composed on the first call and kept in a function-local static, so later calls
// return the same pointer. It stays valid until static destruction, and the caller must not free
// it. The other package functions below work the same way.
const char* LeeKeslerPackageText()
{
    static const std::string text = ComposeEos({"LK", "Lee-Kesler Equation of State", "KYRLK", "KYRLKkij"});
    return text.c_str();
}

const char* LeeKeslerPlockerPackageText()
{
    static const std::string text =
        ComposeEos({"LKP", "Lee-Kesler-Plocker Equation of State", "KYRLKP", "KYRLKPkij"});
    return text.c_str();
}

const char* BWRPackageText()
{
    static const std::string text = ComposeEos({"BWR", "Benedict-Webb-Rubin Equation of State", "KYRBWR", "KYRBWRSkij"});
    return text.c_str();
}

// The edits here and below are exact text matches, and ReplaceAll changes nothing when its search
// text is absent. Rewording or respacing a base row therefore leaves the old class in place
// without any error, so base and edits have to change together.
const char* RefPropPackageText()
{
    // Entry 1's layout with the outside library's classes for every property
    // it answers, transport and surface tension included; the library keeps
    // its own mixing parameters, so no matrix is attached.
    static const std::string text = [] {
        // The matrix name passed here makes ComposeEos write a matrix row, which the edit further
        // down removes by its exact text. A null matrix leads to the same result, so change the
        // two together.
        std::string t = ComposeEos({"KYRRefProp", "REFPROP reference-fluid equations through the host's own library (not included)",
                                    "KYRRefProp", "KYRRefProp"});
        ReplaceAll(t, "PropertyPackageType EquationOfState\n", "PropertyPackageType ActivityCoefficient\n");
        ReplaceAll(t, "  KYRRefPropZFactor KYRRefProp AijEcho.txt\n", "");
        // The mapping rows are matched as one run of three adjacent lines; another row between
        // them in the base would defeat the match. The association rows are edited separately
        // below.
        ReplaceAll(t, "  TovLohrenzViscosity\n  TovHaddenSurfaceTension\n  TovAPINonPolarTCond\n",
                   "  KYRRefPropViscosity\n  KYRRefPropSurfaceTension\n  KYRRefPropThermalCond\n");
        ReplaceAll(t, "TovViscosity TovLohrenzViscosity", "TovViscosity KYRRefPropViscosity");
        ReplaceAll(t, "TovSurfaceTension TovHaddenSurfaceTension", "TovSurfaceTension KYRRefPropSurfaceTension");
        ReplaceAll(t, "TovThermalConductivity TovAPINonPolarTCond", "TovThermalConductivity KYRRefPropThermalCond");
        // Needs its own edit: "TovViscosity" does not occur inside "TovTowerViscosity", so the
        // viscosity edit above passes this row by.
        ReplaceAll(t, "TovTowerViscosity TovLohrenzViscosity", "TovTowerViscosity KYRRefPropViscosity");
        return t;
    }();
    return text.c_str();
}

namespace {

// The gas-water classes of one generation for every property they answer;
// the transport classes (and the first generation's thermal calculator) are
// mapped beside them, and the mechanical Z factor is the activity packages'
// constant one.
std::string ComposeGasWater(const char* name, const char* description, const std::string& prefix, bool thermal)
{
    // The null matrix makes ComposeEos drop the matrix row.
    std::string t = ComposeEos({name, description, prefix.c_str(), nullptr});
    ReplaceAll(t, "PropertyPackageType EquationOfState\n", "PropertyPackageType ActivityCoefficient\n");
    // The two leading spaces and the newline pick out the mapping row. The association row "
    // TovZFactor KYRGasWaterZFactor" has a single space before the class and does not match. The
    // replacement contains the search text, but ReplaceAll resumes after what it inserted, so it
    // does not loop.
    ReplaceAll(t, "  " + prefix + "ZFactor\n",
               "  " + prefix + "ZFactor\n" + (thermal ? "  " + prefix + "Thermal\n" : std::string()) + "  " +
                   prefix + "Viscosity\n  " + prefix + "SurfaceTension\n  " + prefix +
                   "ThermalCond\n  TovActivityMechanicalCompressibility\n");
    // Only the associations move to the family's transport classes; the Lohrenz, Hadden and API
    // rows of the mapping are not touched.
    ReplaceAll(t, "  TovViscosity TovLohrenzViscosity\n", "  TovViscosity " + prefix + "Viscosity\n");
    ReplaceAll(t, "  TovTowerViscosity TovLohrenzViscosity\n", "  TovTowerViscosity " + prefix + "Viscosity\n");
    ReplaceAll(t, "  TovSurfaceTension TovHaddenSurfaceTension\n",
               "  TovSurfaceTension " + prefix + "SurfaceTension\n");
    ReplaceAll(t, "  TovThermalConductivity TovAPINonPolarTCond\n",
               "  TovThermalConductivity " + prefix + "ThermalCond\n");
    // Restores the mechanical Z factor that ComposeEos left out. Inserting before the end marker
    // puts the row last in the section, and its class was mapped by the Z factor edit above.
    ReplaceAll(t, "EndStdPropertyAssociation",
               "  TovMechanicalZFactor TovActivityMechanicalCompressibility\nEndStdPropertyAssociation");
    return t;
}

}  // namespace

const char* GasWaterPackageText()
{
    static const std::string text =
        ComposeGasWater("GasWater", "Simple property package to model natural gas and water mixtures", "KYRGasWater", true);
    return text.c_str();
}

const char* GasWaterMK2PackageText()
{
    // No thermal calculator: the second generation's Z factor writes the
    // thermal results. Its data source is its own; the package it reports is
    // "GasWater", as the first generation's.
    static const std::string text = [] {
        std::string t = ComposeGasWater(
            "GasWaterMK2",
            "Simple property package to model natural gas and water mixtures with enhanced enthalpy method.",
            "KYRGasWaterMK2", false);
        // The leading key word keeps this edit off the DataSource row, which ends in the same
        // name.
        ReplaceAll(t, "PropertyPackageName GasWaterMK2\n", "PropertyPackageName GasWater\n");
        return t;
    }();
    return text.c_str();
}

const char* BWRSPackageText()
{
    static const std::string text =
        ComposeEos({"BWRS", "Benedict-Webb-Rubin-Starling Equation of State", "KYRBWRS", "kyrbwrskij"});
    return text.c_str();
}

namespace {

// Entry 1's layout with the steam-table mixture classes: the family's
// enthalpy, entropy and heat capacities are total values, its residual
// readers serve the residual properties, and no interaction matrix.
std::string ComposeSteam(const char* name, const char* description, const std::string& prefix)
{
    std::string t = ComposeEos({name, description, prefix.c_str(), nullptr});
    ReplaceAll(t, "PropertyPackageType EquationOfState", "PropertyPackageType ActivityCoefficient");
    // Extends the component fields by one row; ComposeEos left them alone because they lie outside
    // the two sections it rewrites.
    ReplaceAll(t, "PengRobinson_sqrtac\n", "PengRobinson_sqrtac\n    PengRobinson_Ai PengRobinson_Bi PengRobinson_ai\n");
    // Adds the classes that have no entry in the family table. The totals, such as
    // KYRSteam97Enthalpy, are already mapped by ComposeEos; the residual readers associated in the
    // loop below are mapped here.
    ReplaceAll(t, "  " + prefix + "ZFactor\n",
               "  " + prefix + "Alpha\n  " + prefix + "ZFactor\n  " + prefix + "Thermal\n  " + prefix +
                   "ResidualThermal\n  " + prefix + "ResidualEnthalpy\n  " + prefix + "ResidualEntropy\n  " +
                   prefix + "ResidualCp\n  " + prefix + "ResidualCv\n");
    // ComposeEos associated the total classes with the residual properties, so each pass makes two
    // moves. For Cp, "TovResidualCp KYRSteam97Cp" becomes "TovResidualCp KYRSteam97ResidualCp",
    // and then "TovCp TovStdCp" becomes "TovCp KYRSteam97Cp".
    for (const char* q : {"Enthalpy", "Entropy", "Cp", "Cv"}) {
        ReplaceAll(t, std::string("  TovResidual") + q + " " + prefix + q + "\n",
                   std::string("  TovResidual") + q + " " + prefix + "Residual" + q + "\n");
        ReplaceAll(t, std::string("  Tov") + q + " TovStd" + q + "\n", std::string("  Tov") + q + " " + prefix + q + "\n");
    }
    return t;
}

}  // namespace

const char* Steam97PackageText()
{
    static const std::string text = ComposeSteam(
        "Steam97", "Multicomponent extension of the ASME 1997 steam tables with water decantation support",
        "KYRSteam97");
    return text.c_str();
}

const char* Steam95PackageText()
{
    // The Steam97 text with every class replaced by its twin.
    static const std::string text = [] {
        // Works on a copy, so the Steam97 text is unaffected. The edits below repeat words of that
        // text, its description included, and have to follow any change to it.
        std::string t = Steam97PackageText();
        ReplaceAll(t, "KYRSteam97", "KYRSteam95");
        ReplaceAll(t, "DataSource Steam97\n", "DataSource Steam95\n");
        ReplaceAll(t, "PropertyPackageName Steam97\n", "PropertyPackageName Steam95\n");
        ReplaceAll(t, "ASME 1997 steam tables", "NIST 1995 steam tables");
        return t;
    }();
    return text.c_str();
}

namespace {

// The words between "PropertyPackageDescription" and "EndPkgDescription".
void ReplaceDescription(std::string& text, const std::string& description)
{
    const size_t at = text.find("PropertyPackageDescription ");
    // If the first search failed, at is npos and this search fails too, so the test below also
    // covers that case.
    const size_t end = text.find("EndPkgDescription", at);
    if (at == std::string::npos || end == std::string::npos) return;
    // The replaced span stops short of EndPkgDescription, which stays in place; the trailing space
    // keeps it a separate word.
    text.replace(at, end - at, "PropertyPackageDescription " + description + " ");
}

// The estimator and component mapping sections of a text, through
// "EndComponentMapping".
std::string MappingSections(const std::string& text)
{
    const size_t at = text.find("BeginStdEstimatorDatabaseMapping");
    const size_t end = text.find("EndComponentMapping\n", at);
    // The length runs from at past the end marker and its newline, 20 characters beyond end.
    return at == std::string::npos || end == std::string::npos
               ? std::string()
               : text.substr(at, end + std::string("EndComponentMapping\n").size() - at);
}

}  // namespace

const char* HaydenOConnellPackageText()
{
    // The vapour layout of the dimerising ideal gas, with the virial classes
    // in place of its volumetric, fugacity and residual classes.
    static const std::string text = [] {
        std::string t = IdealGasDimerPackageText();
        ReplaceAll(t, "DataSource IdealGasDimer", "DataSource HaydenOConnell");
        ReplaceAll(t, "PropertyPackageName IdealGasDimer", "PropertyPackageName HaydenOConnell");
        ReplaceDescription(t, "<ABSTRACT> Hayden-O'Connell virial equation with dimerization for associating "
                              "vapours - should be aggregated to activity coefficient property packages");
        // The original row is repeated in the replacement, so the virial fields are added after it
        // and none is lost.
        ReplaceAll(t, "    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON\n",
                   "    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON\n"
                   "    RadiusOfGyration DipoleMoment HaydenOConnell HONonPolarAcentric HOSizeParameter\n"
                   "    HOEnergyParameter HOSizeParameterNonPolar HOEnergyParameterNonPolar\n");
        // Renames the classes that share this stem. The package names above lack the Tov and
        // needed their own edits.
        ReplaceAll(t, "TovIdealGasDimer", "TovHaydenOConnell");
        // Seven adjacent mapping rows become nine: Cv and PhaseId have no counterpart in the
        // ideal-gas run.
        ReplaceAll(t,
                   "  TovIdealGasResidualEnthalpy\n  TovIdealGasResidualEntropy\n  TovIdealGasResidualCp\n"
                   "  TovIdealGasdPdVt\n  TovIdealGasdVdtp\n  TovIdealGasIsothermalCompressibility\n"
                   "  TovIdealGasSpeedOfSound\n",
                   "  TovHaydenOConnellEnthalpy\n  TovHaydenOConnellEntropy\n  TovHaydenOConnellCp\n"
                   "  TovHaydenOConnellCv\n  TovHaydenOConnelldPdVt\n  TovHaydenOConnelldVdTp\n"
                   "  TovHaydenOConnellIsothermalCompressibility\n  TovHaydenOConnellSpeedOfSound\n"
                   "  TovHaydenOConnellPhaseId\n");
        ReplaceAll(t, "TovResidualEnthalpy TovIdealGasResidualEnthalpy", "TovResidualEnthalpy TovHaydenOConnellEnthalpy");
        ReplaceAll(t, "TovResidualEntropy TovIdealGasResidualEntropy", "TovResidualEntropy TovHaydenOConnellEntropy");
        ReplaceAll(t, "TovResidualCp TovIdealGasResidualCp", "TovResidualCp TovHaydenOConnellCp");
        // The base uses one class, TovIdealGasResidualCp, for both Cp and Cv. Matching property
        // and class together lets the two rows part; renaming the class alone would give both the
        // Cp class.
        ReplaceAll(t, "TovResidualCv TovIdealGasResidualCp", "TovResidualCv TovHaydenOConnellCv");
        ReplaceAll(t, "TovSpeedOfSound TovIdealGasSpeedOfSound", "TovSpeedOfSound TovHaydenOConnellSpeedOfSound");
        ReplaceAll(t, "TovIsothermalCompressibility TovIdealGasIsothermalCompressibility",
                   "TovIsothermalCompressibility TovHaydenOConnellIsothermalCompressibility");
        ReplaceAll(t, "TovdPdVt TovIdealGasdPdVt", "TovdPdVt TovHaydenOConnelldPdVt");
        // The base class is spelled with a lower-case t and the search is case-sensitive, so the
        // two spellings must stay different here.
        ReplaceAll(t, "TovdVdTp TovIdealGasdVdtp", "TovdVdTp TovHaydenOConnelldVdTp");
        return t;
    }();
    return text.c_str();
}

namespace {

// Opens directly with its section marker and runs to the closing END, so it has to come last. Each
// class on the right of an association row is also listed in the mapping; keep that so when adding
// a row.
const char* const kSimpleSolidProperties = R"(BeginPropertyMapping
  TovPolymerMassDensity
  TovPolymerEnthalpy
  TovPolymerEntropy
  TovPolymerCp
  TovPolymerCv
  TovPolymerZFactor
  TovPolymerVolume
  TovPolymerLnFugCoef
  TovPolymerLnFug
  TovPolymerLnActCoef
  TovPolymerLnStdStateFug
  TovPolymerResidualEnthalpy
  TovPolymerResidualEntropy
  TovPolymerResidualCp
  TovPolymerResidualCv
  TovPolymerViscosity
  TovPolymerTCond
  TovPolymerSpeedOfSound
  TovPolymerIsothermalCompressibility
  TovPolymerSurfaceTension
  TovPolymerdPdVt
  TovPolymerdVdTp
  TovIdealGasPolyProps
  TOVPolyEnthalpy
  TOVPolyEntropy
  TOVPolyCp
  TovStdMolWeight
  TovStdMolWeightVector
EndPropertyMapping
BeginStdPropertyAssociation
  TovMolecularWeight TovStdMolWeight
  TovMolecularWeightArray TovStdMolWeightVector
  TovMassDensity TovPolymerMassDensity
  TovEnthalpy TovPolymerEnthalpy
  TovEntropy TovPolymerEntropy
  TovCp TovPolymerCp
  TovCv TovPolymerCv
  TovIdealGasEnthalpy TOVPolyEnthalpy
  TovIdealGasEntropy TOVPolyEntropy
  TovIdealGasCp TOVPolyCp
  TovZFactor TovPolymerZFactor
  TovVolume TovPolymerVolume
  TovLnFugacityCoefficient TovPolymerLnFugCoef
  TovLnFugacity TovPolymerLnFug
  TovLnActivityCoefficient TovPolymerLnActCoef
  TovLnStandardStateFugacity TovPolymerLnStdStateFug
  TovResidualEnthalpy TovPolymerResidualEnthalpy
  TovResidualEntropy TovPolymerResidualEntropy
  TovResidualCp TovPolymerResidualCp
  TovResidualCv TovPolymerResidualCv
  TovViscosity TovPolymerViscosity
  TovSurfaceTension TovPolymerSurfaceTension
  TovThermalConductivity TovPolymerTCond
  TovSpeedOfSound TovPolymerSpeedOfSound
  TovIsothermalCompressibility TovPolymerIsothermalCompressibility
  TovdPdVt TovPolymerdPdVt
  TovdVdTp TovPolymerdVdTp
EndStdPropertyAssociation
END
)";

}  // namespace

const char* SimpleSolidPackageText()
{
    // The mapping sections of entry 79 with the solid constants in place of
    // its combustion and octane rows.
    static const std::string text = [] {
        // Takes just the estimator and component sections, so none of the dimer's classes or
        // associations come along.
        std::string mapping = MappingSections(IdealGasDimerPackageText());
        // Here the base row is not repeated, so its four fields are gone from the result, unlike
        // in the Hayden-O'Connell text.
        ReplaceAll(mapping, "    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON\n",
                   "    SolidDensity SolidHeatCapacityA SolidHeatCapacityB SolidHeatCapacityC\n"
                   "    LiquidViscosityA LiquidViscosityB LiquidViscosityC LiquidViscosityD\n"
                   "    SolidThermalConductivityA SolidThermalConductivityB SolidThermalConductivityC\n");
        return std::string("DataSource SimpleSolid\nPropertyPackageName SimpleSolid\nPropertyPackageType "
                           "ActivityCoefficient\nPropertyPackageDescription <ABSTRACT> Property package for inert "
                           "solids EndPkgDescription\n") +
               mapping + kSimpleSolidProperties;
    }();
    return text.c_str();
}


// Takes a copy and returns it edited. Apply it once per text: the inserts keep their section
// markers, so a second pass would list the classes and the matrix row twice.
std::string WithLeeKeslerCalorics(std::string t)
{
    ReplaceAll(t, "BeginPropertyMapping\n",
               "BeginPropertyMapping\n  KYRLKZFactor\n  KYRLKEnthalpy\n  KYRLKEntropy\n  KYRLKCp\n  KYRLKCv\n"
               "  KYRLKSpeedOfSound\n");
    // The matrix goes to the Lee-Kesler Z factor even though TovZFactor keeps the base's class;
    // that Z factor is mapped and given its matrix, but not associated.
    ReplaceAll(t, "BeginMatrixAssociation\n", "BeginMatrixAssociation\n  KYRLKZFactor KYRLKkij AijEcho.txt\n");
    const char* caloric[][2] = {{"TovResidualEnthalpy", "KYRLKEnthalpy"}, {"TovResidualEntropy", "KYRLKEntropy"},
                                {"TovResidualCp", "KYRLKCp"},             {"TovResidualCv", "KYRLKCv"},
                                {"TovSpeedOfSound", "KYRLKSpeedOfSound"}};
    for (const auto& c : caloric) {
        // The leading spaces and the trailing space make this the start of an association row for
        // exactly this property; mapping rows hold a single word and do not match.
        const std::string key = std::string("  ") + c[0] + " ";
        const size_t at = t.find(key);
        // A property the base does not associate is skipped, and no row is added for it.
        if (at == std::string::npos) continue;
        const size_t end = t.find('\n', at);
        // Replaces up to the line end and keeps the newline. The old class is not checked, so this
        // works on a base whatever class it associates.
        t.replace(at, end - at, key + c[1]);
    }
    return t;
}

const char* APRLKPackageText()
{
    // Entry 2 (Peng-Robinson with the translated volume) for the volumetric
    // and fugacity properties; the residual caloric properties and the speed
    // of sound from Lee-Kesler, whose Z factor the caloric classes need.
    static const std::string text = [] {
        std::string t = AdvancedPengRobinsonPackageText();
        // The base spells its two names differently, AdvancedPengRobinson and
        // Advanced_Peng-Robinson, so each row needs its own search text.
        ReplaceAll(t, "DataSource AdvancedPengRobinson\n", "DataSource APRLK\n");
        ReplaceAll(t, "PropertyPackageName Advanced_Peng-Robinson\n", "PropertyPackageName APRLK\n");
        ReplaceDescription(t, "Peng-Robinson Equation of State with Peneloux-Mathias volume translation and "
                              "Lee-Kesler enthalpies");
        return WithLeeKeslerCalorics(t);
    }();
    return text.c_str();
}

const char* KalinaPackageText()
{
    // Entry 1 with the ammonia-water classes mapped beside the Peng-Robinson
    // ones, which they blend with, and associated in their place. The thermal
    // classes give totals (ideal-gas part included), so they stand for the
    // total properties, not the residual ones.
    static const std::string text = [] {
        // Starts from the base text itself and not from ComposeEos, which would remove the
        // Peng-Robinson classes that must stay mapped here.
        std::string t = PengRobinsonPackageText();
        ReplaceAll(t, "DataSource PengRobinson\n", "DataSource Kalina\n");
        ReplaceAll(t, "PropertyPackageName Peng-Robinson", "PropertyPackageName Kalina");
        ReplaceDescription(t, "Kalina package for modeling power cycles with NH3 and H2O");
        std::string classes;
        for (const char* c : {"ZFactor", "Volume", "LnFugCoef", "Entropy", "Enthalpy", "Cp", "Cv", "LnActCoef", "dPdVt",
                              "SpeedOfSound", "IsothermalCompressibility", "LnFug", "LnStdStateFug", "dVdTp"})
            classes += std::string("  KYRKalina") + c + "\n";
        // The anchor row is written back before the new classes, so the Peng-Robinson block stays
        // complete.
        ReplaceAll(t, "  TovStdPengRobinsonMechanicalProperties\n", "  TovStdPengRobinsonMechanicalProperties\n" + classes);
        // The matrix row keeps its Peng-Robinson Z factor class and changes just the matrix name.
        ReplaceAll(t, "TovStdPengRobinsonZFactor KYRPR AijEcho.txt", "TovStdPengRobinsonZFactor KYRStdPRKij AijEcho.txt");
        const std::pair<const char*, const char*> associations[] = {
            {"TovZFactor TovStdPengRobinsonZFactor", "TovZFactor KYRKalinaZFactor"},
            {"TovVolume TovStdPengRobinsonVolume", "TovVolume KYRKalinaVolume"},
            {"TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef", "TovLnFugacityCoefficient KYRKalinaLnFugCoef"},
            {"TovLnFugacity TovStdPengRobinsonLnFug", "TovLnFugacity KYRKalinaLnFug"},
            {"TovLnActivityCoefficient TovStdPengRobinsonLnActCoef", "TovLnActivityCoefficient KYRKalinaLnActCoef"},
            {"TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug", "TovLnStandardStateFugacity KYRKalinaLnStdStateFug"},
            {"TovEnthalpy TovStdEnthalpy", "TovEnthalpy KYRKalinaEnthalpy"},
            {"TovEntropy TovStdEntropy", "TovEntropy KYRKalinaEntropy"},
            {"TovCp TovStdCp", "TovCp KYRKalinaCp"},
            {"TovCv TovStdCv", "TovCv KYRKalinaCv"},
            {"TovSpeedOfSound TovStdPengRobinsonSpeedOfSound", "TovSpeedOfSound KYRKalinaSpeedOfSound"},
            {"TovIsothermalCompressibility TovStdPengRobinsonIsothermalCompressibility",
             "TovIsothermalCompressibility KYRKalinaIsothermalCompressibility"},
            {"TovdPdVt TovStdPengRobinsondPdVt", "TovdPdVt KYRKalinadPdVt"},
            {"TovdVdTp TovStdPengRobinsondVdTp", "TovdVdTp KYRKalinadVdTp"},
        };
        // The added spaces and newline tie each edit to one complete association row, so the order
        // of the table does not matter and mapping rows are not hit.
        for (const auto& [from, to] : associations) ReplaceAll(t, std::string("  ") + from + "\n", std::string("  ") + to + "\n");
        return t;
    }();
    return text.c_str();
}
