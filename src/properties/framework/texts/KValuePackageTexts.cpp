// Definition texts of the K-value correlation packages: the Advanced
// Peng-Robinson text (its enthalpies and volumes) with the model's four
// classes serving the ln fugacity coefficient, ln fugacity, ln activity
// coefficient and standard-state fugacity.
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

// dataSource and name are separate because they can differ, as they do for BK10. The macro below
// fills the fields by position.
struct KValueTextParts {
    const char* dataSource;
    const char* name;
    const char* description;
    const char* model;  // class-name stem, e.g. "KYRChaoSeader"
    bool redlichKwong;  // maps the Redlich-Kwong vapour and the regular solution
};

// Edits a copy of the Advanced Peng-Robinson text. Associations that are not replaced here, such
// as those for enthalpy and volume, go on using its classes.
std::string ComposeKValue(const KValueTextParts& p)
{
    std::string text = AdvancedPengRobinsonPackageText();
    const std::string m = p.model;
    ReplaceLine(text, "DataSource ", std::string("DataSource ") + p.dataSource);
    ReplaceLine(text, "PropertyPackageName ", std::string("PropertyPackageName ") + p.name);
    ReplaceLine(text, "PropertyPackageType ", "PropertyPackageType ActivityCoefficient");
    ReplaceLine(text, "PropertyPackageDescription ",
                std::string("PropertyPackageDescription ") + p.description + " EndPkgDescription");
    ReplaceFirst(text, "LiquidDensity@298", "LiquidDensity@298 SolubilityParameter");
    // The stem plus four fixed endings gives the class names, for example KYRBK10LnFugCoef. The
    // associations at the end use the same endings, so the two places must change together.
    std::string classes = "  " + m + "LnFugCoef\n  " + m + "LnActCoef\n  " + m + "LnFug\n  " + m + "LnStdStateFug\n";
    if (p.redlichKwong) {
        // The Redlich-Kwong vapour reads the SRK pure-compound rows.
        const std::string prRows = "PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac";
        ReplaceFirst(text, prRows, prRows + "\n    SRK_b SRK_ac SRK_fw SRK_sqrtac");
    }
    if (p.redlichKwong)
        classes += "  TovRKAlpha\n  TovRKZFactor\n  TovRKLnFugCoef\n  TovRKLnActCoef\n  TovRegularSolutionLnGamma\n";
    // The mechanical properties line is written back as the anchor, with the collected classes
    // behind it. The list therefore has to be complete by this point, Redlich-Kwong classes
    // included.
    ReplaceFirst(text, "  TovStdPengRobinsonMechanicalProperties\n",
                 "  TovStdPengRobinsonMechanicalProperties\n" + classes);
    // The end marker is put back after the new line, which keeps the matrix line inside its block.
    // TovRKZFactor is mapped only under the same flag.
    if (p.redlichKwong)
        ReplaceFirst(text, "EndMatrixAssociation", "  TovRKZFactor KYRStdRK AijEcho.txt\nEndMatrixAssociation");
    // The space that closes each key keeps TovLnFugacity from matching the
    // TovLnFugacityCoefficient line.
    ReplaceLine(text, "  TovLnFugacityCoefficient ", "  TovLnFugacityCoefficient " + m + "LnFugCoef");
    ReplaceLine(text, "  TovLnFugacity ", "  TovLnFugacity " + m + "LnFug");
    ReplaceLine(text, "  TovLnActivityCoefficient ", "  TovLnActivityCoefficient " + m + "LnActCoef");
    ReplaceLine(text, "  TovLnStandardStateFugacity ", "  TovLnStandardStateFugacity " + m + "LnStdStateFug");
    return text;
}

}  // namespace

// Variadic because the fields arrive as a comma-separated list that goes straight into the braces.
// Each use defines one public function with its own static text, composed on the first call.
#define TOV_KVALUE_TEXT(Function, ...)                                               \
    const char* Function()                                                           \
    {                                                                                \
        static const std::string text = ComposeKValue(KValueTextParts{__VA_ARGS__}); \
        return text.c_str();                                                         \
    }

// The final true adds the Redlich-Kwong vapour and regular-solution classes, the SRK rows and the
// KYRStdRK matrix. The packages with false get only their four model classes.
TOV_KVALUE_TEXT(ChaoSeaderPackageText, "ChaoSeader", "ChaoSeader", "Chao-Seader property package with APR enthalpies",
                "KYRChaoSeader", true)
TOV_KVALUE_TEXT(GraysonStreedPackageText, "GraysonStreed", "GraysonStreed",
                "Grayson-Streed property package with APR enthalpies", "KYRGraysonStreed", true)
TOV_KVALUE_TEXT(MaxwellBonellPackageText, "MaxwellBonell", "MaxwellBonell",
                "Maxwell-Bonell property package with APR enthalpies", "KYRMaxwellBonell", false)
// The text of entry 84 carries the package name "MaxwellBonell".
TOV_KVALUE_TEXT(BK10PackageText, "BK10", "MaxwellBonell", "Braun K10 property package with APR enthalpies", "KYRBK10",
                false)
TOV_KVALUE_TEXT(SARARegularSolutionPackageText, "SARARegularSolution", "SARARegularSolution",
                "Regular solution model for asphaltene precipitation - Yarranton 2003-2005 APR enthalpies",
                "KYRYarranton", false)

#undef TOV_KVALUE_TEXT
