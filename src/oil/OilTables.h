#pragma once
// The constant tables of oil characterisation: the 46 bulk slots of an assay
// with their defaults and display texts, the assay's tabs, the estimation
// methods of a boiling range, the allowed values of the option lists, and
// the standard light-ends library.
#include <string>
#include <vector>

constexpr int kAssayBulkCount = 46;

// Slots of an assay's bulk tables that the code addresses by position.
enum AssayBulkSlot : int {
    kBulkLD60 = 0,
    kBulkMW = 1,
    kBulkUOPK = 2,
    kBulkABP = 3,
    kBulkPressure = 4,
    kBulkCrackCorrection = 5,
    kBulkFlowType = 6,
    kBulkFlowValue = 7,
    kBulkExperiment = 8,
    kBulkPrefix = 9,
    kBulkSuffix = 10,
    kBulkConversionD86 = 11,
    kBulkInterpolation = 12,
    kBulkLowExtrapolation = 13,
    kBulkHighExtrapolation = 14,
    kBulkTBBasis = 15,
    kBulkName = 16,
    kBulkVisc100 = 17,
    kBulkVisc210 = 18,
    kBulkLightEnds = 19,
    kBulkLightEndsBasis = 20,
    kBulkConversionEFV = 21,
    kBulkConversionD1160 = 22,
    kBulkConversionD2887 = 23,
    kBulkSliceStyle = 24,
    kBulkNumberOfCuts = 25,
    kBulkMWExperiment = 26,
    kBulkLDExperiment = 27,
    kBulkMWEstimation = 28,
    kBulkMWCurveInterpolation = 29,
    kBulkMWCurveLowExtrapolation = 30,
    kBulkMWCurveHighExtrapolation = 31,
    kBulkLDCurveInterpolation = 32,
    kBulkLDCurveLowExtrapolation = 33,
    kBulkLDCurveHighExtrapolation = 34,
    kBulkBlend = 36,
    kBulkUseLightEndsInBulk = 37,
    kBulkGammaAlpha = 39,
    kBulkGammaEta = 40,
    kBulkAutoLightEnds = 41,
    kBulkHypoBaseNameMode = 42,
    kBulkHypoBaseName = 43,
    kBulkHypoPhysProps = 44,
    kBulkEstimateFormula = 45,
};

// Temperatures (K) of the bulk viscosities kBulkVisc100 and kBulkVisc210 in
// the estimates, fits and blending: 100 F and 210 F rounded to 7 decimals.
inline constexpr double kAssayT100F = 310.9277778;
inline constexpr double kAssayT210F = 372.0388889;

extern const char* const AssayBulkKeywords[kAssayBulkCount];
extern const char* const AssayBulkDefaults[kAssayBulkCount];
extern const char* const AssayBulkDisplayNames[kAssayBulkCount];
extern const char* const AssayBulkDisplayDefaults[kAssayBulkCount];
extern const char* const AssayBulkUnitTypes[kAssayBulkCount];

constexpr int kAssayBulkTabCount = 6;
extern const char* const AssayBulkTabs[kAssayBulkTabCount];
extern const char* const AssayBulkTabContents[kAssayBulkTabCount];

// The eleven properties a boiling range estimates and their default methods.
constexpr int kRangePropertyCount = 11;
extern const char* const RangePropertyNames[kRangePropertyCount];
extern const char* const RangeDefaultMethods[kRangePropertyCount];
extern const char* const RangeAllowedMethods[kRangePropertyCount];
// The allowed methods of a range property; empty for another name.
std::string RangeMethodsOf(const std::string& property);

extern const char* const DistributionBasisOptions;
extern const char* const DistributionMixRuleBasisOptions;
extern const char* const DistributionMixRuleOptions;

// The entries in order with the separator between them (none after the last).
std::string JoinedTable(const char* const* entries, int count, const char* separator);

// Option word and its allowed values, entries separated by ";".
struct OilListOption {
    const char* option;
    const char* values;
};
constexpr int kOilListOptionCount = 34;
extern const OilListOption OilListBuilderTable[kOilListOptionCount];

// Slot of the bulk keyword; throws KYRException "Could not find property
// named " + keyword when there is none.
int FindAssayBulkIndex(const std::string& keyword);
// The same, -12321 when there is none.
int FindAssayBulkIndexOrNone(const std::string& keyword);

// One standard light-end component (all values as texts).
struct LightEndsLibraryRecord {
    std::string name;
    std::string normalBoilingPoint;
    std::string molecularWeight;
    std::string liquidDensity;
    std::string family;
};

// Fills an empty table with the 159 built-in light compounds in order.
void BuildLightEndsTable(std::vector<LightEndsLibraryRecord>& table);
void AddLightEndsTableRow(std::vector<LightEndsLibraryRecord>& table, const char* name, const char* nbp,
                          const char* mw, const char* density, const char* family);
constexpr int kLightEndsTableRows = 159;
void DestroyLightCompoundTable(std::vector<LightEndsLibraryRecord>& table);
// Names of the records of that family (compared exactly; "ALL" for every
// record), each followed by ";" unless it is the table's last row.
std::string LightCompoundNames(const std::vector<LightEndsLibraryRecord>& table, const std::string& family);
// Index of the first record of that name, -1 when none.
int FindLightEndsRecord(const std::vector<LightEndsLibraryRecord>& table, const std::string& name);
