#pragma once
// The database tool's writing step: turns the curated compound table and the
// Peng-Robinson pair table into the scrambled database family the library
// reads from its own folder.
#include <string>
#include <string_view>

namespace tov {

// File names the tool writes into the output folder.
inline constexpr const char* kTovdbConstantsFile = "PhysCtes.bin";
inline constexpr const char* kTovdbReaderFormatFile = "ReaderFormat.bin";
inline constexpr const char* kTovdbPureDatabase = "kyrpure";  // + ".i" / ".d"
inline constexpr const char* kTovdbPengRobinsonFile = "KYRPR.bin";
inline constexpr const char* kTovdbSrkFile = "KYRStdSRK.bin";
inline constexpr const char* kTovdbRedlichKwongFile = "KYRStdRK.bin";
// No open tables: every pair of these takes its family's default estimate.
inline constexpr const char* kTovdbApiSrkFile = "KYRStdAPISRK.bin";
inline constexpr const char* kTovdbZudkevitchJoffeFile = "KYRZSRK.bin";
// Five panes: k_ij = Aij + Bij / T + Cij ln T, exponents Eij, co-volume corrections Lij.
inline constexpr const char* kTovdbExtendedSrkFile = "KYRESRK.bin";
// The electrolyte Peng-Robinson (k0, k1, k2) and NRTL (a, b, c, alpha) sets of
// the speciating amine and ammonia packages: no public pair set is on hand,
// so they ship without pairs and the models write their own defaults.
inline constexpr const char* kTovdbElectrolyteAprFile = "KYRElectrolyteAPR.bin";
inline constexpr const char* kTovdbElectrolyteNrtlFile = "KYRElectrolyteNRTL.bin";
// UNIQUAC pairs (tau_ij = exp(a_ij + b_ij / T + c_ij ln T)) of the sour-water
// package: no public set is on hand, every pair takes the class default.
inline constexpr const char* kTovdbSourFile = "kyrsour.bin";
inline constexpr const char* kTovdbGpaPengRobinsonFile = "KYRStdPRKij.bin";
// Data sets of the water Peng-Robinson and translated Peng-Robinson packages.
// They ship without pairs: the classes fill every pair with their defaults.
inline constexpr const char* kTovdbWaterPengRobinsonFile = "KYRAPRKij.bin";
inline constexpr const char* kTovdbWaterDensityFile = "KYRAPRDensity.bin";
inline constexpr const char* kTovdbMathiasDensityFile = "KYRMathiasDensity.bin";
// NRTL pairs of the Huron-Vidal Peng-Robinson package (A0, A1, A2, alpha;
// not symmetric): no public source has them, the class estimates or zeroes every pair.
inline constexpr const char* kTovdbPengRobinsonHVFile = "KYRPRHVAij.bin";
// The four UNIFAC group files of the "KYRUnifac" key and the activity-model
// pair sets; the Tsuboka-Katayama set ships without pairs (UNIFAC fills them).
inline constexpr const char* kTovdbUnifacElementsFile = "KYRUnifac-aw.bin";
inline constexpr const char* kTovdbUnifacJobackFile = "KYRUnifac-jo.bin";
inline constexpr const char* kTovdbUnifacGroupsFile = "KYRUnifac-ag.bin";
inline constexpr const char* kTovdbUnifacPairsFile = "KYRUnifac-u5.bin";
inline constexpr const char* kTovdbNrtlFile = "KYRNRTLIdeal.bin";
inline constexpr const char* kTovdbWilsonFile = "KYRWilsonIdeal.bin";
inline constexpr const char* kTovdbWilsonTkFile = "KYRWilsonTKIdeal.bin";
inline constexpr const char* kTovdbHenryFile = "KYRHenry.bin";
inline constexpr const char* kTovdbUniquacFile = "KYRUNIQUACIdeal.bin";
// No public Margules, four-suffix Margules, van Laar or fatty-acid pair sets
// are on hand: these ship without pairs (the class defaults and UNIFAC fill them).
inline constexpr const char* kTovdbMargulesFile = "KYRMargulesIdeal.bin";
inline constexpr const char* kTovdbMargules4File = "KYRMargules4Ideal.bin";
inline constexpr const char* kTovdbVanLaarFile = "KYRvanLaarIdeal.bin";
inline constexpr const char* kTovdbFattyAcidFile = "KYRFattyAcid.bin";
// No public sour-water or urea Margules pair set is on hand either.
inline constexpr const char* kTovdbMargulesSourFile = "KYRMargulesSour.bin";
// The condensed NRTL excess-enthalpy set of the NRTL chemical and extraction
// packages: no public set is on hand, every pair takes 0.
inline constexpr const char* kTovdbCondensedExcessEnthalpyFile = "sulfuriche.bin";
// The other sets of the sulfuric-acid package: NRTL pairs, the excess volume
// and the viscosity, conductivity and surface-tension pair corrections. No
// public set is on hand: they ship without pairs and every pair takes 0.
inline constexpr const char* kTovdbSulfuricNrtlFile = "sulfuric.bin";
inline constexpr const char* kTovdbSulfuricVolumeFile = "sulfuricve.bin";
inline constexpr const char* kTovdbSulfuricViscosityFile = "sulfuricmie.bin";
inline constexpr const char* kTovdbSulfuricConductivityFile = "sulfuricke.bin";
inline constexpr const char* kTovdbSulfuricSurfaceTensionFile = "sulfuricsige.bin";
// Urea pair sets, shipped without pairs (no openly licensed values).
inline constexpr const char* kTovdbUreaUniquacFile = "kyrurea.bin";
inline constexpr const char* kTovdbUreaReactiveVolumeFile = "kyrrxnvol.bin";
inline constexpr const char* kTovdbUrea5UniquacFile = "kyrurea5.bin";
inline constexpr const char* kTovdbUrea5lmUniquacFile = "kyrurea5lm.bin";
inline constexpr const char* kTovdbUrea5NrtlFile = "kyrurea5l.bin";
inline constexpr const char* kTovdbUrea5ExcessEnthalpyFile = "kyrurea5he.bin";
inline constexpr const char* kTovdbUrea5ExcessVolumeFile = "kyrurea5ve.bin";
inline constexpr const char* kTovdbTejaRiceViscosityFile = "KYRTejaRiceViscosity.bin";
inline constexpr const char* kTovdbSimpleExcessVolumeFile = "KYRSimpleExcessVolume.bin";
// Data sets of the Lee-Kesler, Lee-Kesler-Plocker, BWR and BWRS packages,
// without pairs: their Z-factor classes write the defaults.
inline constexpr const char* kTovdbLeeKeslerFile = "KYRLKkij.bin";
inline constexpr const char* kTovdbLeeKeslerPlockerFile = "KYRLKPkij.bin";
inline constexpr const char* kTovdbBwrFile = "KYRBWRSkij.bin";
inline constexpr const char* kTovdbBwrsFile = "kyrbwrskij.bin";

// The key the tool stores in the constants file for a keyed file name. Never
// print it.
std::string TovdbFileKey(std::string_view fileName);

// Reads sourceFolder/compounds.tsv, the pair tables and the UNIFAC tables and writes the
// database files into outputFolder. On failure returns false and sets
// error (files written before the failure may remain).
bool WriteTovDatabase(const std::string& sourceFolder, const std::string& outputFolder, std::string& error);

}  // namespace tov
