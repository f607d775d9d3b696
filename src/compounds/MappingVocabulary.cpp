/*
 * Holds three constant name lists, one for each value type, and hands them out as read-only spans.
 * The lists have static storage and constant initialisers, so they need no set-up call, and a span
 * stays valid for the whole run of the program. Each length is taken from its array, so a name
 * added to a list reaches the callers without a count to update.
 */
#include "compounds/MappingVocabulary.h"

namespace {

// Text-valued names. TOVPureComponent reads "Name" and "CASN" from its string table, the first to
// label the registered compound and the second to decide the range-check exemption, so both
// spellings must match there exactly.
const char* const kStrings[] = {"Name",  "Formula", "CASN",         "ChemicalFamily",
                                "Notes", "Owner",   "CreationInfo", "UNIFACStructure"};

// Integer-valued names. TOVPureComponent searches one typed table at a time, so a name moved to
// another list has to be looked up through the accessors of that other type.
const char* const kLongs[] = {"IdentificationNumber", "LiquidThermalConductivityEqType", "ElectricCharge",
                              "GammaNormalization"};

// Real-valued names, including the "MinT", "MaxT", "MinP" and "MaxP" that
// TOVPureComponent::UpdateLimits looks up. Case matters: "PengRobinson_Ai" and "PengRobinson_ai"
// are two separate entries, so a comparison that ignores case would merge them. Spellings such as
// "EnthalpyOfVapourizationA" and "LiquidDensity@298" are keys, and changing one breaks the match
// with any text that uses it.
const char* const kDoubles[] = {
    "ComponentType", "MinT", "MaxT", "MinP", "MaxP", "NormalBoilingPoint", "MolecularWeight", "CriticalTemperature",
    "CriticalPressure", "CriticalVolume", "CriticalCompressibility", "AcentricFactor", "Poly5IdealGasCpA",
    "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE", "Poly5IdealGasCpTmin",
    "Poly5IdealGasCpTmax", "RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN",
    "RackettLiquidDensityTc", "RackettLiquidDensityTmin", "RackettLiquidDensityTmax", "PengRobinson_b",
    "PengRobinson_ac", "PengRobinson_fw", "PengRobinson_sqrtac", "StandardLiquidDensity", "LiquidDensityRefT",
    "LiquidDensity@298", "IdealGasEnthalpyOfFormationA", "IdealGasEnthalpyOfFormationB",
    "IdealGasEnthalpyOfFormationC", "IdealGasEnthalpyOfFormation@298", "IdealGasGibbsFreeEnergyOfFormationA",
    "IdealGasGibbsFreeEnergyOfFormationB", "IdealGasGibbsFreeEnergyOfFormationC",
    "IdealGasGibbsFreeEnergyOfFormation@298", "Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD",
    "Antoine5LogE", "Antoine5LogTmin", "Antoine5LogTmax", "Antoine5LogAExtrapMin", "Antoine5LogBExtrapMin",
    "Antoine5LogAExtrapMax", "Antoine5LogBExtrapMax", "WilsonMolarVolume", "EnthalpyOfCombustionAt298", "RON", "MON",
    "DipoleMoment", "PengRobinson_m", "LiquidThermalConductivityA", "LiquidThermalConductivityB",
    "LiquidThermalConductivityC", "LiquidThermalConductivityTmin", "LiquidThermalConductivityTmax",
    "GasThermalConductivityA", "GasThermalConductivityB", "GasThermalConductivityC", "GasThermalConductivityTmin",
    "GasThermalConductivityTmax", "LiquidViscosityA", "LiquidViscosityB", "LiquidViscosityC", "LiquidViscosityD",
    "LiquidViscosityTmin", "LiquidViscosityTmax", "GasViscosityA", "GasViscosityB", "GasViscosityC",
    "GasViscosityTmin", "GasViscosityTmax", "SurfaceTensionA", "SurfaceTensionB", "SurfaceTensionN",
    "SurfaceTensionTmin", "SurfaceTensionTmax", "PengRobinsonMathiasCopemanA", "PengRobinsonMathiasCopemanB",
    "PengRobinsonMathiasCopemanC", "vanderWaalsVolume", "vanderWaalsArea", "UNIQUACR", "UNIQUACQ", "UNIQUACL",
    "SolubilityParameter", "TovLiquidVolumeA", "TovLiquidVolumeB", "TovLiquidVolumeC", "SolidHeatCapacityA",
    "SolidHeatCapacityB", "SolidHeatCapacityC", "SolidHeatCapacityTmin", "SolidHeatCapacityTmax", "SolidDensity",
    "SolidDensityTemperature", "SolidThermalConductivityA", "SolidThermalConductivityB", "SolidThermalConductivityC",
    "SolidThermalConductivityTmin", "SolidThermalConductivityTmax", "SRK_b", "SRK_ac", "SRK_fw", "SRK_sqrtac",
    "EnthalpyReferenceT", "ResidualEnthalpyAtRefT", "ResidualEntropyAtRefT", "LiquidEnthalpyCte", "LiquidEntropyCte",
    "LiquidHeatCapacityA", "LiquidHeatCapacityB", "LiquidHeatCapacityC", "LiquidHeatCapacityD",
    "LiquidHeatCapacityTmin", "LiquidHeatCapacityTmax", "EnthalpyOfVapourizationA", "EnthalpyOfVapourizationB",
    "EnthalpyOfVapourizationN", "EnthalpyOfVapourizationTmin", "EnthalpyOfVapourizationTmax", "RadiusOfGyration",
    "HaydenOConnell", "HONonPolarAcentric", "HOSizeParameter", "HOEnergyParameter", "HOSizeParameterNonPolar",
    "HOEnergyParameterNonPolar", "TCondTheta1", "TCondTheta2", "SRKMathiasCopemanA", "SRKMathiasCopemanB",
    "SRKMathiasCopemanC", "PSRKPenelouxC", "StandardAbsoluteEntropyOfFormation", "PengRobinson_Ai", "PengRobinson_Bi",
    "PengRobinson_ai", "FreezingPoint", "EnthalpyOfFusion", "StdKabadiDannerTwu_b", "HeatCapacityA", "HeatCapacityB",
    "HeatCapacityC", "HeatCapacityD", "HeatCapacityTmin", "HeatCapacityTmax"};

}  // namespace

// The array converts to a span that carries pointer and length without copying. The elements are
// char pointers, so compare them as text; == between two of them compares addresses.
std::span<const char* const> MappingStringNames() { return kStrings; }
std::span<const char* const> MappingLongNames() { return kLongs; }
std::span<const char* const> MappingDoubleNames() { return kDoubles; }
