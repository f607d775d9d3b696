#include "properties/framework/texts/BuiltinPackageTexts.h"

const char* IdealGasDimerPackageText()
{
    return R"(DataSource IdealGasDimer
PropertyPackageName IdealGasDimer
PropertyPackageType EquationOfState
PropertyPackagePhaseApplicability V
PropertyPackageDescription <ABSTRACT> Ideal gas with dimerization for C1-C3 carboxylic acids - should be aggregated to activity coefficient property packages for associating systems EndPkgDescription
BeginStdEstimatorDatabaseMapping
  StandardUNIFAC StandardUNIFAC
EndStdEstimatorDatabaseMapping
BeginComponentMapping
  DataSource kyrpure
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
    StandardLiquidDensity
    IdealGasEnthalpyOfFormationA IdealGasEnthalpyOfFormationB IdealGasEnthalpyOfFormationC
    IdealGasEnthalpyOfFormation@298
    IdealGasGibbsFreeEnergyOfFormationA IdealGasGibbsFreeEnergyOfFormationB
    IdealGasGibbsFreeEnergyOfFormationC IdealGasGibbsFreeEnergyOfFormation@298
    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON
  EndDoubleVariable
EndComponentMapping
BeginPropertyMapping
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
  TovIdealGasPolyProps
  TOVPolyEnthalpy
  TOVPolyEntropy
  TOVPolyCp
  TOVPolyCv
  TOVPolyIghf
  TOVPolyIggf
  TovIdealGasPolyRxnOffset
  TovStdMolWeight
  TovStdMolWeightVector
  TovStdMassDensity
  TovStdEnthalpy
  TovStdEntropy
  TovStdCp
  TovStdCv
  TovStdCpCv
  TovStdMassFraction
  TovStdIdealVolumeFraction
  TovGibbsFreeEnergy
  TovHelmholtzEnergy
  TovInternalEnergy
  TovWilsonIdealKFactor
  KYRLowHeatingValue
  KYRHighHeatingValue
  KYRLowWobbeIndex
  KYRHighWobbeIndex
  KYRRONClear
  KYRMONClear
  KYRJT
  KYRPseudoTc
  KYRPseudoPc
  KYRPseudoVc
  TovStdMassEnthalpy
  TovStdMassEntropy
  TovStdMassCp
  TovStdMassCv
  KYRExergy
  TovStdPartialPressure
EndPropertyMapping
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
  TovZFactor TovIdealGasDimerZFactor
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
  TovMassFraction TovStdMassFraction
  TovIdealVolumeFraction TovStdIdealVolumeFraction
  TovGibbsFreeEnergy TovGibbsFreeEnergy
  TovHelmholtzEnergy TovHelmholtzEnergy
  TovInternalEnergy TovInternalEnergy
  TovIdealKValue TovWilsonIdealKFactor
  TovRxnBasisOffset TovIdealGasPolyRxnOffset
  TovLowHeatingValue KYRLowHeatingValue
  TovHighHeatingValue KYRHighHeatingValue
  TovLowWobbeIndex KYRLowWobbeIndex
  TovHighWobbeIndex KYRHighWobbeIndex
  TovRONClear KYRRONClear
  TovMONClear KYRMONClear
  TovJT KYRJT
  TovPseudoTc KYRPseudoTc
  TovPseudoPc KYRPseudoPc
  TovPseudoVc KYRPseudoVc
  TovMassEnthalpy TovStdMassEnthalpy
  TovMassEntropy TovStdMassEntropy
  TovMassCp TovStdMassCp
  TovMassCv TovStdMassCv
  TovExergy KYRExergy
  TovPartialPressure TovStdPartialPressure
EndStdPropertyAssociation
END
)";
}
