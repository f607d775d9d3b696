#include "properties/framework/texts/BuiltinPackageTexts.h"

const char* PengRobinsonPackageText()
{
    return R"(DataSource PengRobinson
PropertyPackageName Peng-Robinson
PropertyPackageType EquationOfState
PropertyPackageDescription Standard Peng-Robinson Equation of State EndPkgDescription
BeginStdEstimatorDatabaseMapping
  StandardUNIFAC StandardUNIFAC
EndStdEstimatorDatabaseMapping
BeginComponentMapping
  DataSource kyrpure
  AlternateDataSource dechemaVI
  BeginStringVariable
    Name Formula CASN ChemicalFamily Notes Owner CreationInfo UNIFACStructure
  EndStringVariable
  BeginLongVariable
    IdentificationNumber
  EndLongVariable
  BeginDoubleVariable
    ComponentType MinT MaxT MinP MaxP NormalBoilingPoint MolecularWeight
    CriticalTemperature CriticalPressure CriticalVolume CriticalCompressibility AcentricFactor
    Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE
    Poly5IdealGasCpTmin Poly5IdealGasCpTmax
    RackettLiquidDensityA RackettLiquidDensityB RackettLiquidDensityN RackettLiquidDensityTc
    RackettLiquidDensityTmin RackettLiquidDensityTmax
    PengRobinson_b PengRobinson_ac PengRobinson_fw PengRobinson_sqrtac
    StandardLiquidDensity LiquidDensityRefT LiquidDensity@298
    IdealGasEnthalpyOfFormationA IdealGasEnthalpyOfFormationB IdealGasEnthalpyOfFormationC
    IdealGasEnthalpyOfFormation@298
    IdealGasGibbsFreeEnergyOfFormationA IdealGasGibbsFreeEnergyOfFormationB
    IdealGasGibbsFreeEnergyOfFormationC IdealGasGibbsFreeEnergyOfFormation@298
    Antoine5LogA Antoine5LogB Antoine5LogC Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax
    Antoine5LogAExtrapMin Antoine5LogBExtrapMin Antoine5LogAExtrapMax Antoine5LogBExtrapMax
    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON
  EndDoubleVariable
EndComponentMapping
BeginPropertyMapping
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
  { Properties defining transport behaviour }
  TovLohrenzViscosity
  TovHaddenSurfaceTension
  TovAPINonPolarTCond
  TOVStdSurTen
  { Properties defining common access / common properties }
  TovStartPhaseSplit
  TOVStdViscosity
  TOVStdTConductivity
  TovIdealGasPolyProps
  TOVPolyEnthalpy
  TOVPolyEntropy
  TOVPolyCp
  TovStdMolWeight
  TovStdMolWeightVector
  TovStdMassDensity
  TovStdEnthalpy
  TovStdEntropy
  TovStdCp
  TovStdCv
  TovStdCpCv
  TovStdMechanicalPhaseIdentity
  TOVPolyIghf
  TOVPolyIggf
  TovStdPengRobinsondVdTp
  TovLnAntoine5VapourPressure
  TovSimplePoynting
  TovStandardStateLnSatFugacity
  TovStdMassFraction
  TovStdIdealVolumeFraction
  TovGibbsFreeEnergy
  TovHelmholtzEnergy
  TovInternalEnergy
  TovWilsonIdealKFactor
  TovUnknownpH
  TovRackettIdealDensity
  TovRackettIdealVolume
  TovIdealGasPolyRxnOffset
  TovKinematicViscosity
  KYRLowHeatingValue
  KYRHighHeatingValue
  KYRLowWobbeIndex
  KYRHighWobbeIndex
  KYRRONClear
  KYRMONClear
  KYRJT
  KYRStdLiqVolFraction
  KYRStdLiqVolumePerCmp
  KYRPseudoTc
  KYRPseudoPc
  KYRPseudoVc
  KYREnvelopeComponent
  TovRackettVolume
  TovStdMassEnthalpy
  TovStdMassEntropy
  TovStdMassCp
  TovStdMassCv
  KYRZFactorFromDensity
  KYRExergy
  TovStdPartialPressure
EndPropertyMapping
BeginMatrixAssociation
  TovStdPengRobinsonZFactor KYRPR AijEcho.txt
EndMatrixAssociation
BeginStdPropertyAssociation
  TovMolecularWeight TovStdMolWeight
  TovMolecularWeightArray TovStdMolWeightVector
  TovMassDensity TovStdMassDensity
  TovEnthalpy TovStdEnthalpy
  TovEntropy TovStdEntropy
  TovCp TovStdCp
  TovCv TovStdCv
  TovIdealGasEnthalpy TOVPolyEnthalpy
  TovIdealGasEntropy TOVPolyEntropy
  TovIdealGasCp TOVPolyCp
  TovZFactor TovStdPengRobinsonZFactor
  TovVolume TovStdPengRobinsonVolume
  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef
  TovLnFugacity TovStdPengRobinsonLnFug
  TovLnActivityCoefficient TovStdPengRobinsonLnActCoef
  TovLnStandardStateFugacity TovStdPengRobinsonLnStdStateFug
  TovResidualEnthalpy TovStdPengRobinsonEnthalpy
  TovResidualEntropy TovStdPengRobinsonEntropy
  TovResidualCp TovStdPengRobinsonCp
  TovResidualCv TovStdPengRobinsonCv
  TovViscosity TovLohrenzViscosity
  TovSurfaceTension TovHaddenSurfaceTension
  TovThermalConductivity TovAPINonPolarTCond
  TovSpeedOfSound TovStdPengRobinsonSpeedOfSound
  TovIsothermalCompressibility TovStdPengRobinsonIsothermalCompressibility
  TovdPdVt TovStdPengRobinsondPdVt
  TovIdealGasFormation TOVPolyIghf
  TovIdealGasGibbs TOVPolyIggf
  TovMechanicalZFactor TovPRMechanicalCompressibility
  TovdVdTp TovStdPengRobinsondVdTp
  TovLnPoynting TovSimplePoynting
  TovLnSatFugacity TovStandardStateLnSatFugacity
  TovLnVaporPressure TovLnAntoine5VapourPressure
  TovMassFraction TovStdMassFraction
  TovIdealVolumeFraction TovStdIdealVolumeFraction
  TovGibbsFreeEnergy TovGibbsFreeEnergy
  TovHelmholtzEnergy TovHelmholtzEnergy
  TovInternalEnergy TovInternalEnergy
  TovIdealKValue TovWilsonIdealKFactor
  TovpH TovUnknownpH
  TovStdLiqDensity TovRackettIdealDensity
  TovStdLiqVolume TovRackettIdealVolume
  TovRxnBasisOffset TovIdealGasPolyRxnOffset
  TovKinematicViscosity TovKinematicViscosity
  TovLowHeatingValue KYRLowHeatingValue
  TovHighHeatingValue KYRHighHeatingValue
  TovLowWobbeIndex KYRLowWobbeIndex
  TovHighWobbeIndex KYRHighWobbeIndex
  TovRONClear KYRRONClear
  TovMONClear KYRMONClear
  TovJT KYRJT
  TovStdLiqVolFraction KYRStdLiqVolFraction
  TovStdLiqVolumePerCmp KYRStdLiqVolumePerCmp
  TovPseudoTc KYRPseudoTc
  TovPseudoPc KYRPseudoPc
  TovPseudoVc KYRPseudoVc
  TovEnvelopeCmp KYREnvelopeComponent
  TovMassEnthalpy TovStdMassEnthalpy
  TovMassEntropy TovStdMassEntropy
  TovMassCp TovStdMassCp
  TovMassCv TovStdMassCv
  TovZFactorFromDensity KYRZFactorFromDensity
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
