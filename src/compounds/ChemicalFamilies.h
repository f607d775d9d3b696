#pragma once
// Constant tables of chemical families, specially treated compounds and the
// light hydrocarbons and aromatics of the K-value model, read by row index.
#include <string>
#include <string_view>

inline constexpr int kChemicalFamilyCount = 87;
inline constexpr int kSpecialCompoundCount = 36;
inline constexpr int kCasCompoundNameCount = 63;
// Family index of "Unknown" and of a code that is not in the table.
inline constexpr int kNoChemicalFamily = 88;
// Family rows the package and the estimator single out.
inline constexpr int kInertSolidFamily = 83;    // "TOV1"
inline constexpr int kInertGasFamily = 84;      // "TOV2"
inline constexpr int kSolubleSolidFamily = 85;  // "TOV3"
inline constexpr int kPetroleumFamily = 86;     // "OIL"

// Family codes (case-sensitive, as a compound's "ChemicalFamily" holds them)
// and names, by family index.
extern const char* const ChemicalFamilyCodes[kChemicalFamilyCount];
extern const char* const ChemicalFamilyNames[kChemicalFamilyCount];

// CAS numbers of the special compounds by specialCompoundIndex; row 0 is
// water. Row 34 holds an identifier of the form the library writes for a
// compound without a CAS number.
extern const char* const SpecialCompoundTable[kSpecialCompoundCount];

// The row index selects the K-value model's own coefficient row; the names
// only document the rows.
struct CasCompoundName {
    const char* cas;
    const char* name;
};
extern const CasCompoundName CasCompoundNameTable[kCasCompoundNameCount];

// Row of the exactly equal code, kNoChemicalFamily (88) when there is none.
int ChemicalFamilyIndex(const std::string& code);

// True for the family indices of alkenes, alkyl benzenes, cyclic, branched,
// condensed-ring and terpene hydrocarbons, alkynes and petroleum fractions;
// false for n-alkanes (0), for 88 and for any index outside the table.
bool IsHydrocarbonFamilyCode(int familyIndex);

// Hydrocarbon test of a compound's "ChemicalFamily" text: "OIL", the
// n-alkane code, or a family the code test above counts; an empty or
// "Unknown" text takes family 88.
bool IsHydrocarbonFamilyText(const std::string& family);

// False for an empty code, true for "AA" (n-alkanes), otherwise the
// hydrocarbon test of the code's family index.
bool ChemicalFamilyTestByCode(const std::string& code);

// Bounds-checked row access; "" for a row outside the table.
const char* ChemicalFamilyCode(int familyIndex);
const char* ChemicalFamilyName(int familyIndex);
const char* SpecialCompoundCas(int row);

// Rows of the special-compound table the flash treats on their own.
constexpr int kWaterSpecialRow = 0;
constexpr int kCarbonDioxideSpecialRow = 4;

// Row of the CAS table whose CAS number equals cas exactly; -1 when none.
int CasCompoundNameIndex(std::string_view cas);
