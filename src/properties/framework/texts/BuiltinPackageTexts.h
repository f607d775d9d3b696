#pragma once
// Definition texts of the built-in packages, one function per text. Each
// returns a string literal, so a text is usable from any static initialiser.
// A model family adds its texts here (or in a file of its own) and names the
// function in the registry's built-in table.
#include <string>

// Entry 1, "Peng-Robinson".
const char* PengRobinsonPackageText();

// Entry 79, "IdealGasDimer" (IdealGasDimerPackageText.cpp).
const char* IdealGasDimerPackageText();

// Entries 14 "SRK", 16 "RK" and 88 "KabadiDannerTwu": the layout and common
// classes of entry 1 with its Peng-Robinson members replaced by the family's
// (CubicFamilyPackageTexts.cpp).
const char* SrkPackageText();
const char* RedlichKwongPackageText();
const char* KabadiDannerTwuPackageText();
// Entries 15 "RefinerySRK" (the refinery SRK classes with the Rackett liquid
// volume), 28 "ZSRK" (the Zudkevitch-Joffe SRK classes) and 30 "NGLPR" (the
// natural-gas-liquids Peng-Robinson classes): the same composition without
// the mechanical critical point classes.
const char* RefinerySrkPackageText();
// Entry 68 "RefinerySRKLK": entry 15 with the Lee-Kesler caloric classes.
const char* RefinerySrkLeeKeslerPackageText();
const char* ZudkevitchJoffeSrkPackageText();
// Entries 70 "ESRK" and 69 "MSRKExp": the extended SRK classes, one text
// under two names.
const char* ExtendedSrkPackageText();
const char* MSRKExpPackageText();
// Entry 27 "PSRK": the predictive SRK classes, UNIFAC mixing, no matrix.
const char* PredictiveSrkPackageText();
const char* NglPengRobinsonPackageText();

// Entry 2, "Advanced_Peng-Robinson": entry 1 with the translated volume.
const char* AdvancedPengRobinsonPackageText();
// Entry 31, "APRD": the same classes as entry 2 under its own name.
const char* APRDPackageText();
// Entry 74, "RefineryAPR": entry 1 with the Rackett liquid volume serving the
// volume (TovStdPengRobinsonAPIVolume).
const char* RefineryAPRPackageText();
// Entry 62, "APRNGL": the water Peng-Robinson family with the translated volume.
const char* APRNGLPackageText();
// Entry 73, "PhysicalSolvent": the physical-solvent family with the translated
// volume and its matrix KYRStdPRKij.
const char* PhysicalSolventPackageText();
// Entry 76, "TRAPP": entry 1 with the TRAPP viscosity and thermal conductivity.
const char* TrappPackageText();

// Entries 3 "Ge_Peng-Robinson" (Huron-Vidal mixing), 83 "ZADEvoreVI2" (solid
// carbon dioxide) and 86 "APRHOB" (heavy oils): entry 1 with the variant's
// classes and the translated volume (PengRobinsonFamilyTexts.cpp).
const char* GePengRobinsonPackageText();
const char* ZADEvoreVI2PackageText();
const char* APRHOBPackageText();
// Entry 46 "Benfield": the hot potassium carbonate classes over entry 2's
// translated Peng-Robinson layout (PengRobinsonFamilyTexts.cpp).
const char* BenfieldPackageText();

// Activity-coefficient packages with an ideal-gas vapour (ActivityPackageTexts.cpp):
// entries 6 "Wilson/Ideal/HC", 7 "NRTL/Ideal/HC", 12 "TKWilson/Ideal/HC",
// 13 "IdealLiquid/Ideal/HC", 51 "IdealLiquid/Ideal/Chemical",
// 55 "Wilson/Ideal/Chemical", 56 "TKWilson/Ideal/Chemical",
// 57 "NRTL/Ideal/Chemical" and 80 "KYRNRTLExtraction".
const char* WilsonIdealHCPackageText();
const char* NRTLIdealHCPackageText();
const char* TKWilsonIdealHCPackageText();
const char* IdealLiquidHCPackageText();
const char* IdealLiquidChemicalPackageText();
const char* WilsonIdealChemicalPackageText();
const char* TKWilsonIdealChemicalPackageText();
const char* NRTLIdealChemicalPackageText();
const char* NRTLExtractionPackageText();
// Entries 66 "LK" and 65 "LKP": entry 1's layout with the Lee-Kesler and
// Lee-Kesler-Plocker classes (OtherEosPackageTexts.cpp).
const char* LeeKeslerPackageText();
const char* LeeKeslerPlockerPackageText();
// Entries 64 "BWR" and 63 "BWRS", the same layout with the BWR classes.
const char* BWRPackageText();
const char* KalinaPackageText();
const char* BWRSPackageText();
// Entry 75 "GasWater": the gas-water classes (OtherEosPackageTexts.cpp).
const char* GasWaterPackageText();
// Entry 78 "GasWaterMK2": the second-generation gas-water classes.
const char* GasWaterMK2PackageText();
// Entry 91 "KYRRefProp": entry 1's layout with the outside library's classes.
const char* RefPropPackageText();
// Entry 19 "HaydenOConnell": entry 79's vapour layout with the virial
// classes; entry 11 "SimpleSolid": the inert-solid classes.
const char* HaydenOConnellPackageText();
const char* SimpleSolidPackageText();
// Entry 67 "APRLK": entry 2 with the Lee-Kesler caloric classes.
const char* APRLKPackageText();
// The text with the Lee-Kesler Z factor and caloric classes mapped and
// serving the residual caloric properties and the speed of sound.
std::string WithLeeKeslerCalorics(std::string text);

const char* UNIQUACIdealPackageText();
const char* UNIQUACIdealHCPackageText();
const char* UNIQUACIdealChemicalPackageText();
const char* MargulesIdealHCPackageText();
const char* MargulesIdealChemicalPackageText();
const char* FattyPackageText();
const char* MargulesSourPackageText();
const char* MargulesU5PackageText();
const char* Margules4IdealHCPackageText();
const char* Margules4IdealChemicalPackageText();
const char* VanLaarIdealHCPackageText();
const char* VanLaarIdealChemicalPackageText();
const char* UNIFACIdealHCPackageText();
const char* UNIFACIdealChemicalPackageText();
// Entry 71 "Claus": the four-suffix Margules layout with the sulfur-species
// classes (ClausPackageText.cpp).
const char* ClausPackageText();
// Entry 33 "Sour": entry 2's layout with the sour-water classes and the flash
// reactor's reaction block (SourPackageTexts.cpp).
const char* SourPackageText();
// Entry 61 "Urea6": entry 1's layout with the urea-synthesis classes over the
// extended reactor (SourPackageTexts.cpp).
const char* Urea6PackageText();
// Entry 29 "S2": the NRTL chemical layout with the second sulfuric-acid
// classes and the flash reactor's two reactions (SulfuricPackageText.cpp).
const char* SulfuricAcidPackageText();
// Entry 24 "SULFON": the NRTL layout with the first sulfuric-acid classes
// for the liquid (SulfuricPackageText.cpp).
const char* SulfonPackageText();
// Entries 26 "Urea40", 44 "Urea50" and 45 "Urea50LM": the translated
// Peng-Robinson layout with the urea generation's classes (UreaPackageTexts.cpp).
const char* Urea40PackageText();
const char* Urea50PackageText();
const char* Urea50LMPackageText();

// K-value correlation packages (KValuePackageTexts.cpp): entries 42, 43, 48, 84, 85.
const char* ChaoSeaderPackageText();
const char* GraysonStreedPackageText();
const char* MaxwellBonellPackageText();
const char* BK10PackageText();
const char* SARARegularSolutionPackageText();
// Entries 89 "Steam97" and 37 "Steam95": the steam-table mixture classes on
// entry 1's layout (OtherEosPackageTexts.cpp).
const char* Steam97PackageText();
const char* Steam95PackageText();
// Entries 82 "Gasification" and 87 "Gasification_2010" (both named
// "Gasification"): the ideal-gas layout with the gasification classes
// (ActivityPackageTexts.cpp).
const char* GasificationPackageText();
const char* Gasification2010PackageText();

// Entry 47 "Amine": entry 1 with the speciating amine liquid classes.
const char* AminePackageText();
// Entries 77 "Amine2" and 81 "NH3FlueGasTreating": entry 1 with the
// speciating Peng-Robinson liquid classes and the electrolyte matrices.
const char* Amine2PackageText();
const char* NH3FlueGasTreatingPackageText();
// Entries 49 "DIPA" and 50 "MDEA": entry 1 with the acid-gas solubility
// classes and the 2002 amine enthalpy (CubicFamilyPackageTexts.cpp).
const char* DipaPackageText();
const char* MdeaPackageText();
