#pragma once
// CAS numbers of the light hydrocarbons and gases that several models treat
// specially, compared exactly as the compound's "CASN" text.
#include <array>
#include <string_view>

namespace tov {

enum CommonCas : int {
    kCasMethane, kCasEthane, kCasPropane, kCasNButane, kCasNPentane, kCasNHexane, kCasNHeptane, kCasNOctane,
    kCasEthylene, kCasPropylene, kCasCarbonDioxide, kCasHydrogenSulfide, kCasNitrogen, kCasIsobutane,
    kCasIsopentane, kCommonCasCount
};

inline constexpr std::array<const char*, kCommonCasCount> CommonCasNumbers = {
    "74-82-8",  "74-84-0",  "74-98-6",   "106-97-8",  "109-66-0", "110-54-3", "142-82-5", "111-65-9",
    "74-85-1",  "115-07-1", "124-38-9",  "7783-06-4", "7727-37-9", "75-28-5", "78-78-4"};

// Position of the text in the table (exact comparison); -12321 when absent.
int FindCommonCasNumber(std::string_view cas);

// The same fifteen compounds as the light-component list of the BWR and
// corresponding-states models, which index their tables by this position.
inline constexpr const std::array<const char*, kCommonCasCount>& LightComponentCAS = CommonCasNumbers;
inline int FindLightComponentCAS(std::string_view cas) { return FindCommonCasNumber(cas); }

// Compounds models recognise by their "CASN" text, and the path separator
// of the data-file names.
inline constexpr const char WaterCAS[] = "7732-18-5";
inline constexpr const char HydrogenSulfideCAS[] = "7783-06-4";
inline constexpr const char NitrogenCAS[] = "7727-37-9";
inline constexpr const char CarbonDioxideCAS[] = "124-38-9";
inline constexpr const char SodiumChlorideCAS[] = "7647-14-5";
inline constexpr const char PathSeparatorText[] = "/";

}  // namespace tov
