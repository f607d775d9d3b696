// Definition text of the "Claus" package: the four-suffix Margules
// activity layout with the sulfur-species classes serving phase
// equilibrium, enthalpies, volumes and transport.
#include <string>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextEdits.h"

namespace {

// Rows the Claus enthalpy and the empirical transport classes read.
constexpr const char* kClausRows =
    "\n    LiquidHeatCapacityA LiquidHeatCapacityB LiquidHeatCapacityC LiquidHeatCapacityD\n"
    "    LiquidHeatCapacityTmin LiquidHeatCapacityTmax\n"
    "    EnthalpyOfVapourizationA EnthalpyOfVapourizationB EnthalpyOfVapourizationN\n"
    "    LiquidViscosityA LiquidViscosityB LiquidViscosityC LiquidViscosityD LiquidViscosityTmin LiquidViscosityTmax\n"
    "    GasViscosityA GasViscosityB GasViscosityC GasViscosityTmin GasViscosityTmax\n"
    "    GasThermalConductivityA GasThermalConductivityB GasThermalConductivityC GasThermalConductivityTmin "
    "GasThermalConductivityTmax\n"
    "    LiquidThermalConductivityA LiquidThermalConductivityB LiquidThermalConductivityC "
    "LiquidThermalConductivityTmin LiquidThermalConductivityTmax\n"
    "    SurfaceTensionA SurfaceTensionB SurfaceTensionN SurfaceTensionTmin SurfaceTensionTmax\n"
    "  EndDoubleVariable";

// The block is spliced into the text as it stands, so each entry keeps its two-space indent and
// its own newline. It has to hold every class that the associations table in ComposeClaus names,
// and also TovCondMargules4LnGamma, which the matrix line names.
constexpr const char* kClausClasses = "  TovCondMargules4LnGamma\n"
                                      "  KYRClausLnFugCoef\n"
                                      "  KYRClausLnFug\n"
                                      "  KYRClausLnActivityCoefficient\n"
                                      "  KYRClausStdStateLnFug\n"
                                      "  KYRClausEnthalpy\n"
                                      "  KYRClausEntropy\n"
                                      "  KYRClausCp\n"
                                      "  KYRClausCv\n"
                                      "  KYRClausVolume\n"
                                      "  KYRClausDensity\n"
                                      "  KYRClausZFactor\n"
                                      "  TovYawsDHV\n"
                                      "  TovEmpirical2TConductivity\n"
                                      "  TovEmpirical2Viscosity\n"
                                      "  TovEmpirical2SurTen\n"
                                      "  KYRClausThermalConductivity\n"
                                      "  KYRClausViscosity\n"
                                      "  KYRClausSurfaceTension\n";

// Works on its own copy of the Margules text, so the base package is unaffected. The edits find
// their places by literal text, indents and spaces included, so a reworded base text needs
// matching keys here.
std::string ComposeClaus()
{
    std::string text = Margules4IdealChemicalPackageText();
    ReplaceLine(text, "DataSource ", "DataSource Claus");
    ReplaceLine(text, "PropertyPackageName ", "PropertyPackageName Claus");
    ReplaceLine(text, "PropertyPackageDescription ",
                "PropertyPackageDescription Claus Plant Simulation Package EndPkgDescription");
    // kClausRows opens with a newline and closes with its own EndDoubleVariable. Swapping it for
    // the end marker therefore adds the rows after the last existing one and leaves the block
    // closed.
    ReplaceFirst(text, "\n  EndDoubleVariable", kClausRows);
    // The Claus ln phi and ln f serve both phases; the Margules ln gamma carries the matrix.
    ReplaceFirst(text, "  TovMargules4LnFugCoef\n  TovMargules4LnFug\n", "");
    // The closing space in the keys tells the two names apart: "LnFug " cannot match inside
    // "LnFugCoef ".
    ReplaceFirst(text, "Liquid TovMargules4LnFugCoef ", "Liquid KYRClausLnFugCoef ");
    ReplaceFirst(text, "Liquid TovMargules4LnFug ", "Liquid KYRClausLnFug ");
    ReplaceFirst(text, "  { Properties defining transport behaviour }\n",
                 std::string(kClausClasses) + "  { Properties defining transport behaviour }\n");
    // The matrix moves from the ln phi class, whose mapping was removed above, to the ln gamma
    // class that kClausClasses maps. With KYRMargules4Ideal in the key, only a matrix line can
    // match.
    ReplaceLine(text, "  TovMargules4LnFugCoef KYRMargules4Ideal", "  TovCondMargules4LnGamma KYRMargules4Ideal AijEcho.txt");
    // Each key is a property name with its indent and a closing space, so the TovLnFugacity key
    // does not hit the TovLnFugacityCoefficient line. The new line repeats the property name and
    // changes only the class that serves it.
    const struct {
        const char* key;
        const char* line;
    } associations[] = {
        {"  TovEnthalpy ", "  TovEnthalpy KYRClausEnthalpy"},
        {"  TovEntropy ", "  TovEntropy KYRClausEntropy"},
        {"  TovCp ", "  TovCp KYRClausCp"},
        {"  TovCv ", "  TovCv KYRClausCv"},
        {"  TovZFactor ", "  TovZFactor KYRClausZFactor"},
        {"  TovVolume ", "  TovVolume KYRClausVolume"},
        {"  TovMassDensity ", "  TovMassDensity KYRClausDensity"},
        {"  TovLnFugacityCoefficient ", "  TovLnFugacityCoefficient KYRClausLnFugCoef"},
        {"  TovLnFugacity ", "  TovLnFugacity KYRClausLnFug"},
        {"  TovLnStandardStateFugacity ", "  TovLnStandardStateFugacity KYRClausStdStateLnFug"},
        {"  TovLnActivityCoefficient ", "  TovLnActivityCoefficient KYRClausLnActivityCoefficient"},
        {"  TovViscosity ", "  TovViscosity KYRClausViscosity"},
        {"  TovSurfaceTension ", "  TovSurfaceTension KYRClausSurfaceTension"},
        {"  TovThermalConductivity ", "  TovThermalConductivity KYRClausThermalConductivity"},
    };
    for (const auto& a : associations) ReplaceLine(text, a.key, a.line);
    // The key includes the newline, so the whole line goes and no blank one stays behind.
    ReplaceFirst(text, "  TovHeterogeneousLnActivityCoefficient\n", "");
    return text;
}

}  // namespace

// The text is composed on the first call and kept in a static. Later calls return the same
// pointer, which the caller must not free.
const char* ClausPackageText()
{
    static const std::string text = ComposeClaus();
    return text.c_str();
}
