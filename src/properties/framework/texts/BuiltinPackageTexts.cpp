/*
 * Holds the complete Peng-Robinson definition as one string literal, joined at compile time from
 * raw strings and the shared TOV_TEXT fragments. The text runs from a header through the compound
 * fields, the list of property classes and the matrix association to the table that says which
 * class serves which standard property. It is also a source for other texts: the
 * activity-coefficient packages cut their compound block out of it. A change to the compound
 * fields here therefore reaches those packages too.
 */
#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextFragments.h"

// The returned pointer refers to static storage, so callers neither free it nor copy it to keep
// it. ComponentMapping in the activity texts searches this text for BeginComponentMapping,
// EndComponentMapping and LiquidDensity@298. Renaming the first makes that function throw, and
// renaming the field makes it leave out the solubility and UNIQUAC fields without any error.
const char* PengRobinsonPackageText()
{
    // Adjacent literals are joined without a separator, so each raw piece ends with a newline
    // before its closing quote; otherwise two lines would merge. A class appears in several
    // sections under the same spelling: TovStdPengRobinsonZFactor is listed in the property
    // mapping, receives the matrix KYRPR in the matrix association, and serves TovZFactor in the
    // last table, where the property stands first and its class second. Renaming a class means
    // changing all of these places.
    return R"(DataSource PengRobinson
PropertyPackageName Peng-Robinson
PropertyPackageType EquationOfState
PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription
)"
    TOV_TEXT_UNIFAC_ESTIMATOR
    R"(BeginComponentMapping
  DataSource kyrpure
  AlternateDataSource dechemaVI
)"
    TOV_TEXT_COMPOUND_FIELDS_HEAD
    R"(    RackettLiquidDensityA RackettLiquidDensityB RackettLiquidDensityN RackettLiquidDensityTc
    RackettLiquidDensityTmin RackettLiquidDensityTmax
    PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac
    StandardLiquidDensity LiquidDensityRefT LiquidDensity@298
)"
    TOV_TEXT_COMPOUND_FORMATION_FIELDS
    R"(    Antoine5LogA Antoine5LogB Antoine5LogC Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax
    Antoine5LogAExtrapMin Antoine5LogBExtrapMin Antoine5LogAExtrapMax Antoine5LogBExtrapMax
)"
    TOV_TEXT_COMPOUND_FIELDS_TAIL
    R"(BeginPropertyMapping
  { Properties defining thermodynamic behaviour }
  TovPRMechanicalCompressibility
  TovStdPengRobinsonAlpha
  TovStdPengRobinsonZFactor
  TovStdPengRobinsonVolume
  TovStdPengRobinsonLnFugCoef
  TovStdPengRobinsonThermal
  TovStdPengRobinsonEntropy
  TovStdPengRobinsonEnthalpy
  TovStdPengRobinsonCp
  TovStdPengRobinsonCv
  TovStdPengRobinsonLnActCoef
  TovStdPengRobinsondPdVt
  TovStdPengRobinsonSpeedOfSound
  TovStdPengRobinsonIsothermalCompressibility
  TovStdPengRobinsonLnFug
  TovStdPengRobinsonLnStdStateFug
  TovStdPengRobinsonMechanicalPc
  TovStdPengRobinsonMechanicalVc
  TovStdPengRobinsonMechanicalTc
  TovStdPengRobinsonMechanicalProperties
)"
    TOV_TEXT_TRANSPORT_AND_ACCESS_HEAD
    R"(  TovIdealGasPolyProps
  TOVPolyEnthalpy
  TOVPolyEntropy
  TOVPolyCp
)"
    TOV_TEXT_STD_CLASSES
    R"(  TovStdMechanicalPhaseIdentity
  TOVPolyIghf
  TOVPolyIggf
  TovStdPengRobinsondVdTp
  TovLnAntoine5VapourPressure
  TovSimplePoynting
  TovStandardStateLnSatFugacity
)"
    TOV_TEXT_FRACTION_AND_ENERGY_CLASSES
    R"(  TovUnknownpH
  TovRackettIdealDensity
  TovRackettIdealVolume
  TovIdealGasPolyRxnOffset
  TovKinematicViscosity
)"
    TOV_TEXT_FUEL_CLASSES
    R"(  KYRStdLiqVolFraction
  KYRStdLiqVolumePerCmp
)"
    TOV_TEXT_PSEUDO_CRITICAL_CLASSES
    R"(  KYREnvelopeComponent
  TovRackettVolume
)"
    TOV_TEXT_MASS_CLASSES
    R"(  KYRZFactorFromDensity
  KYRExergy
  TovStdPartialPressure
EndPropertyMapping
BeginMatrixAssociation
  TovStdPengRobinsonZFactor KYRPR AijEcho.txt
EndMatrixAssociation
)"
    TOV_TEXT_ASSOCIATION_HEAD
    R"(  TovZFactor TovStdPengRobinsonZFactor
  TovVolume TovStdPengRobinsonVolume
  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef
  TovLnFugacity TovStdPengRobinsonLnFug
  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef
  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug
  TovResidualEnthalpy TovStdPengRobinsonEnthalpy
  TovResidualEntropy TovStdPengRobinsonEntropy
  TovResidualCp TovStdPengRobinsonCp
  TovResidualCv TovStdPengRobinsonCv
)"
    TOV_TEXT_ASSOCIATION_TRANSPORT
    R"(  TovSpeedOfSound TovStdPengRobinsonSpeedOfSound
  TovIsothermalCompressibility TovStdPengRobinsonIsothermalCompressibility
  TovdPdVt TovStdPengRobinsondPdVt
  TovIdealGasFormation TOVPolyIghf
  TovIdealGasGibbs TOVPolyIggf
  TovMechanicalZFactor TovPRMechanicalCompressibility
  TovdVdTp TovStdPengRobinsondVdTp
  TovLnPoynting TovSimplePoynting
  TovLnSatFugacity TovStandardStateLnSatFugacity
  TovLnVaporPressure TovLnAntoine5VapourPressure
)"
    TOV_TEXT_ASSOCIATION_FRACTION_AND_ENERGY
    R"(  TovpH TovUnknownpH
)"
    TOV_TEXT_ASSOCIATION_LIQUID_AND_FUEL
    R"(  TovEnvelopeCmp KYREnvelopeComponent
)"
    TOV_TEXT_ASSOCIATION_MASS
    R"(  TovZFactorFromDensity KYRZFactorFromDensity
  TovExergy KYRExergy
  TovMechanicalPc TovStdPengRobinsonMechanicalPc
  TovMechanicalVc TovStdPengRobinsonMechanicalVc
  TovMechanicalTc TovStdPengRobinsonMechanicalTc
  TovMechanicalPhaseIdentity TovStdMechanicalPhaseIdentity
  TovCpCv TovStdCpCv
  TovPartialPressure TovStdPartialPressure
  TovTowerViscosity TovLohrenzViscosity
  TovExcessEnthalpy KYRStdExcessEnthalpy
  TovExcessEntropy KYRStdExcessEntropy
  TovExcessCp KYRStdExcessCp
  TovExcessCv KYRStdExcessCv
  TovExcessGibbs KYRStdExcessGibbs
  TovExcessHelmholtz KYRStdExcessHelmholtz
  TovExcessInternalEnergy KYRStdExcessInternalEnergy
  TovExcessVolume KYRStdExcessVolume
EndStdPropertyAssociation
END
)";
}
