#pragma once
// Process-wide constants and tables of the interface: library identity, the
// amine mass-transfer constants, the CAPE-OPEN compound-constant names, the
// property-table keywords and the light-hydrocarbon CAS numbers.
#include <array>
#include <string>
#include <string_view>

class Logger;

namespace tov {

inline constexpr double kPackageVersion = 6.5;
inline constexpr long kPackageBuild = 111123;
inline constexpr double kExtensionSdkVersion = 1.0;
inline constexpr char kServicePack[] = "0";

// Two constants of the amine mass-transfer correlation of the tray
// efficiency, shared by every package and changed by package messages.
struct AmineMassTransferConstants {
    static constexpr double kDefaultFirst = 2.46;
    static constexpr double kDefaultSecond = -0.09538;
    double first = kDefaultFirst;
    double second = kDefaultSecond;
};
AmineMassTransferConstants& AmineMassTransfer();

// One CAPE-OPEN compound constant and the database parameter answering it:
// "-12321" for a constant the databases cannot give; "KYRhvFormula",
// "KYRlv25" and "KYRParachor" for values derived from several parameters.
struct CapeOpenConstant {
    const char* capeOpenName;
    const char* databaseName;
};
inline constexpr int kCapeOpenConstantRows = 40;  // the last row is the "quit" end marker
const std::array<CapeOpenConstant, kCapeOpenConstantRows>& CapeOpenConstantTable();
// Row of the exact (case-sensitive) name, searched from the top and ending
// at "quit"; -1 for an unknown name.
int FindCapeOpenConstant(std::string_view name);

// Property-table keywords: entry j belongs to the standard property id j - 5
// (ids -5 to 53); empty entries match no word.
inline constexpr int kPropertyKeywordCount = 59;
inline constexpr int kPropertyKeywordFirstId = -5;
const std::array<const char*, kPropertyKeywordCount>& PropertyTableKeywords();
// The id of an exactly matching keyword; -12321 when none matches.
int FindPropertyTableKeyword(std::string_view word);

// CAS numbers of the light hydrocarbons and light gases a shared compound
// list names.
inline constexpr int kLightHydrocarbonCasCount = 15;
const std::array<const char*, kLightHydrocarbonCasCount>& LightHydrocarbonCasNumbers();

// The logger "kyrthermo.GibbsReactor" of the Gibbs-minimisation call.
Logger* GibbsReactorLogger();

}  // namespace tov
