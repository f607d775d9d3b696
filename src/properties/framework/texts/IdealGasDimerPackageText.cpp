/*
 * Supplies a complete package definition for a vapour-only ideal gas with dimerization, written
 * out as one literal instead of being edited from another package. Raw string pieces alternate
 * with TOV_TEXT_ macros from the fragments header, and the compiler joins them into a single
 * string. The text goes from header to compound fields, then the mapped classes, then the
 * associations that tie each property to one of those classes.
 */
#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextFragments.h"

// The literal has static storage, so the pointer stays valid for the whole run and nothing is
// built at call time.
const char* IdealGasDimerPackageText()
{
    // Every raw piece ends with a newline before its closing delimiter, so the next fragment
    // starts on a fresh line; text added at a seam must keep that. TovResidualCp and TovResidualCv
    // both name TovIdealGasResidualCp, so a change of that class affects both.
    return R"(DataSource IdealGasDimer
PropertyPackageName IdealGasDimer
PropertyPackageType EquationOfState
PropertyPackagePhaseApplicability V
PropertyPackageDescription <ABSTRACT> Ideal gas with dimerization for C1-C3 carboxylic acids - should be aggregated to activity coefficient property packages for associating systems EndPkgDescription
)"
    TOV_TEXT_UNIFAC_ESTIMATOR
    R"(BeginComponentMapping
  DataSource kyrpure
)"
    TOV_TEXT_COMPOUND_FIELDS_HEAD
    R"(    StandardLiquidDensity
)"
    TOV_TEXT_COMPOUND_FORMATION_FIELDS
    TOV_TEXT_COMPOUND_FIELDS_TAIL
    R"(BeginPropertyMapping
  { Properties defining thermodynamic behaviour }
  TovIdealGasDimerZFactor
  TovIdealGasDimerVolume
  TovIdealGasDimerLnFugCoef
  TovIdealGasDimerLnFug
  TovIdealGasDimerLnActCoef
  TovIdealGasDimerLnStdStateFug
  TovIdealGasResidualEnthalpy
  TovIdealGasResidualEntropy
  TovIdealGasResidualCp
  TovIdealGasdPdVt
  TovIdealGasdVdtp
  TovIdealGasIsothermalCompressibility
  TovIdealGasSpeedOfSound
  TovLnNoPoynting
  { Properties defining common access / common properties }
)"
    TOV_TEXT_POLY_CLASSES
    TOV_TEXT_STD_CLASSES
    TOV_TEXT_FRACTION_AND_ENERGY_CLASSES
    TOV_TEXT_FUEL_CLASSES
    TOV_TEXT_PSEUDO_CRITICAL_CLASSES
    TOV_TEXT_MASS_CLASSES
    R"(  KYRExergy
  TovStdPartialPressure
EndPropertyMapping
)"
    TOV_TEXT_ASSOCIATION_HEAD
    R"(  TovZFactor TovIdealGasDimerZFactor
  TovVolume TovIdealGasDimerVolume
  TovLnFugacityCoefficient TovIdealGasDimerLnFugCoef
  TovLnFugacity TovIdealGasDimerLnFug
  TovLnActivityCoefficient TovIdealGasDimerLnActCoef
  TovLnStandardStateFugacity TovIdealGasDimerLnStdStateFug
  TovResidualEnthalpy TovIdealGasResidualEnthalpy
  TovResidualEntropy TovIdealGasResidualEntropy
  TovResidualCp TovIdealGasResidualCp
  TovResidualCv TovIdealGasResidualCp
  TovSpeedOfSound TovIdealGasSpeedOfSound
  TovIsothermalCompressibility TovIdealGasIsothermalCompressibility
  TovdPdVt TovIdealGasdPdVt
  TovdVdTp TovIdealGasdVdtp
  TovLnPoynting TovLnNoPoynting
  TovIdealGasFormation TOVPolyIghf
  TovIdealGasGibbs TOVPolyIggf
)"
    TOV_TEXT_ASSOCIATION_FRACTION_AND_ENERGY
    R"(  TovRxnBasisOffset TovIdealGasPolyRxnOffset
)"
    TOV_TEXT_ASSOCIATION_FUEL
    TOV_TEXT_ASSOCIATION_PSEUDO_CRITICAL
    TOV_TEXT_ASSOCIATION_MASS
    R"(  TovExergy KYRExergy
  TovPartialPressure TovStdPartialPressure
EndStdPropertyAssociation
END
)";
}
