/*
 * Supplies the sections of a package text as macros that expand to whole rows, each ending in a
 * newline, so that runs can be set one after another or between a text's own rows. Some runs open
 * a section and others close it, so their order matters: the compound head leaves its section open
 * for the tail to close, and the association head leaves its end marker to the text. Mapping runs
 * list classes, and association runs tie standard properties to them, so the matching runs belong
 * in the same text. Spacing counts, because package texts are also edited by exact match.
 */
#pragma once
// Runs of lines several package definition texts share, as adjacent string
// literals: a text composed of them is still one literal, usable from any
// static initialiser. A run serves only where the texts hold it unchanged;
// where a family's block differs, its text writes its own lines.

#define TOV_TEXT_UNIFAC_ESTIMATOR            \
    "BeginStdEstimatorDatabaseMapping\n"     \
    "  StandardUNIFAC StandardUNIFAC\n"      \
    "EndStdEstimatorDatabaseMapping\n"

// The compound fields every layout opens with, up to the ideal-gas Cp range.
#define TOV_TEXT_COMPOUND_FIELDS_HEAD                                                          \
    "  BeginStringVariable\n"                                                                  \
    "    Name Formula CASN ChemicalFamily Notes Owner CreationInfo UNIFACStructure\n"          \
    "  EndStringVariable\n"                                                                    \
    "  BeginLongVariable\n"                                                                    \
    "    IdentificationNumber\n"                                                               \
    "  EndLongVariable\n"                                                                      \
    "  BeginDoubleVariable\n"                                                                  \
    "    ComponentType MinT MaxT MinP MaxP NormalBoilingPoint MolecularWeight\n"               \
    "    CriticalTemperature CriticalPressure CriticalVolume CriticalCompressibility AcentricFactor\n" \
    "    Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE\n"   \
    "    Poly5IdealGasCpTmin Poly5IdealGasCpTmax\n"

// Continues the double-variable block that the compound head leaves open, so it belongs between
// the head and the tail.
#define TOV_TEXT_COMPOUND_FORMATION_FIELDS                                                  \
    "    IdealGasEnthalpyOfFormationA IdealGasEnthalpyOfFormationB IdealGasEnthalpyOfFormationC\n" \
    "    IdealGasEnthalpyOfFormation@298\n"                                                 \
    "    IdealGasGibbsFreeEnergyOfFormationA IdealGasGibbsFreeEnergyOfFormationB\n"         \
    "    IdealGasGibbsFreeEnergyOfFormationC IdealGasGibbsFreeEnergyOfFormation@298\n"

// Closes the double-variable block and then the component mapping, so further fields must come
// before it. Its first row is the one the Hayden-O'Connell text extends and the simple-solid text
// replaces, and MappingSections cuts at its last.
#define TOV_TEXT_COMPOUND_FIELDS_TAIL                                \
    "    WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON\n"      \
    "  EndDoubleVariable\n"                                          \
    "EndComponentMapping\n"

// Property mapping: the transport classes and the opening of the common ones.
#define TOV_TEXT_TRANSPORT_AND_ACCESS_HEAD                              \
    "  { Properties defining transport behaviour }\n"                   \
    "  TovLohrenzViscosity\n"                                           \
    "  TovHaddenSurfaceTension\n"                                       \
    "  TovAPINonPolarTCond\n"                                           \
    "  TOVStdSurTen\n"                                                  \
    "  { Properties defining common access / common properties }\n"    \
    "  TovStartPhaseSplit\n"                                            \
    "  TOVStdViscosity\n"                                               \
    "  TOVStdTConductivity\n"

// The association head uses TOVPolyEnthalpy, TOVPolyEntropy and TOVPolyCp, and the liquid-and-fuel
// run uses TovIdealGasPolyRxnOffset; a text with those runs needs these rows mapped. The mixed TOV
// and Tov spellings are part of the names.
#define TOV_TEXT_POLY_CLASSES        \
    "  TovIdealGasPolyProps\n"       \
    "  TOVPolyEnthalpy\n"            \
    "  TOVPolyEntropy\n"             \
    "  TOVPolyCp\n"                  \
    "  TOVPolyCv\n"                  \
    "  TOVPolyIghf\n"                \
    "  TOVPolyIggf\n"                \
    "  TovIdealGasPolyRxnOffset\n"

// Counterpart of the association head, which ties seven of these classes to properties; TovStdCpCv
// has no row there.
#define TOV_TEXT_STD_CLASSES         \
    "  TovStdMolWeight\n"            \
    "  TovStdMolWeightVector\n"      \
    "  TovStdMassDensity\n"          \
    "  TovStdEnthalpy\n"             \
    "  TovStdEntropy\n"              \
    "  TovStdCp\n"                   \
    "  TovStdCv\n"                   \
    "  TovStdCpCv\n"

// Pairs with the fraction-and-energy association run, which names all six of these classes.
#define TOV_TEXT_FRACTION_AND_ENERGY_CLASSES \
    "  TovStdMassFraction\n"                 \
    "  TovStdIdealVolumeFraction\n"          \
    "  TovGibbsFreeEnergy\n"                 \
    "  TovHelmholtzEnergy\n"                 \
    "  TovInternalEnergy\n"                  \
    "  TovWilsonIdealKFactor\n"

// Pairs row for row with the fuel association run, which the liquid-and-fuel run already contains.
#define TOV_TEXT_FUEL_CLASSES        \
    "  KYRLowHeatingValue\n"         \
    "  KYRHighHeatingValue\n"        \
    "  KYRLowWobbeIndex\n"           \
    "  KYRHighWobbeIndex\n"          \
    "  KYRRONClear\n"                \
    "  KYRMONClear\n"                \
    "  KYRJT\n"

// Needed by a text that uses the liquid-and-fuel run, since that run ends with the associations of
// these three classes.
#define TOV_TEXT_PSEUDO_CRITICAL_CLASSES \
    "  KYRPseudoTc\n"                    \
    "  KYRPseudoPc\n"                    \
    "  KYRPseudoVc\n"

// Pairs with the mass association run.
#define TOV_TEXT_MASS_CLASSES        \
    "  TovStdMassEnthalpy\n"         \
    "  TovStdMassEntropy\n"          \
    "  TovStdMassCp\n"               \
    "  TovStdMassCv\n"

// Standard-property association: the lines every text opens with.
#define TOV_TEXT_ASSOCIATION_HEAD                 \
    "BeginStdPropertyAssociation\n"               \
    "  TovMolecularWeight TovStdMolWeight\n"      \
    "  TovMolecularWeightArray TovStdMolWeightVector\n" \
    "  TovMassDensity TovStdMassDensity\n"        \
    "  TovEnthalpy TovStdEnthalpy\n"              \
    "  TovEntropy TovStdEntropy\n"                \
    "  TovCp TovStdCp\n"                          \
    "  TovCv TovStdCv\n"                          \
    "  TovIdealGasEnthalpy TOVPolyEnthalpy\n"     \
    "  TovIdealGasEntropy TOVPolyEntropy\n"       \
    "  TovIdealGasCp TOVPolyCp\n"

// The gas-water and RefProp texts search for rows worded like these to put in their own transport
// classes. There is no TovTowerViscosity row here; a text that associates it writes its own.
#define TOV_TEXT_ASSOCIATION_TRANSPORT                    \
    "  TovViscosity TovLohrenzViscosity\n"                \
    "  TovSurfaceTension TovHaddenSurfaceTension\n"       \
    "  TovThermalConductivity TovAPINonPolarTCond\n"

// The left word is the property and the right one the class. For the three energies both are the
// same word, so an edit meant for one of them has to match the full row.
#define TOV_TEXT_ASSOCIATION_FRACTION_AND_ENERGY              \
    "  TovMassFraction TovStdMassFraction\n"                  \
    "  TovIdealVolumeFraction TovStdIdealVolumeFraction\n"    \
    "  TovGibbsFreeEnergy TovGibbsFreeEnergy\n"               \
    "  TovHelmholtzEnergy TovHelmholtzEnergy\n"               \
    "  TovInternalEnergy TovInternalEnergy\n"                 \
    "  TovIdealKValue TovWilsonIdealKFactor\n"

// Already part of the liquid-and-fuel run; a text that takes that run must not add this one too,
// or the seven rows appear twice.
#define TOV_TEXT_ASSOCIATION_FUEL                     \
    "  TovLowHeatingValue KYRLowHeatingValue\n"       \
    "  TovHighHeatingValue KYRHighHeatingValue\n"     \
    "  TovLowWobbeIndex KYRLowWobbeIndex\n"           \
    "  TovHighWobbeIndex KYRHighWobbeIndex\n"         \
    "  TovRONClear KYRRONClear\n"                     \
    "  TovMONClear KYRMONClear\n"                     \
    "  TovJT KYRJT\n"

// Also contained in the liquid-and-fuel run, as its last rows, so use one or the other.
#define TOV_TEXT_ASSOCIATION_PSEUDO_CRITICAL  \
    "  TovPseudoTc KYRPseudoTc\n"             \
    "  TovPseudoPc KYRPseudoPc\n"             \
    "  TovPseudoVc KYRPseudoVc\n"

// Not contained in the liquid-and-fuel run, so a text that offers the mass-based properties adds
// it separately, along with the mass classes in its mapping.
#define TOV_TEXT_ASSOCIATION_MASS                 \
    "  TovMassEnthalpy TovStdMassEnthalpy\n"      \
    "  TovMassEntropy TovStdMassEntropy\n"        \
    "  TovMassCp TovStdMassCp\n"                  \
    "  TovMassCv TovStdMassCv\n"

// The Rackett reference liquid, the kinematic viscosity and the fuel values
// as the Peng-Robinson and activity texts associate them.
#define TOV_TEXT_ASSOCIATION_LIQUID_AND_FUEL                   \
    "  TovStdLiqDensity TovRackettIdealDensity\n"              \
    "  TovStdLiqVolume TovRackettIdealVolume\n"                \
    "  TovRxnBasisOffset TovIdealGasPolyRxnOffset\n"           \
    "  TovKinematicViscosity TovKinematicViscosity\n"          \
    TOV_TEXT_ASSOCIATION_FUEL                                  \
    "  TovStdLiqVolFraction KYRStdLiqVolFraction\n"            \
    "  TovStdLiqVolumePerCmp KYRStdLiqVolumePerCmp\n"          \
    TOV_TEXT_ASSOCIATION_PSEUDO_CRITICAL
