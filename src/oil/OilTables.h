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
    kBulkFlowType = 6,
    kBulkFlowValue = 7,
    kBulkExperiment = 8,
    kBulkName = 16,
    kBulkBlend = 36,
    kBulkUseLightEndsInBulk = 37,
    kBulkHypoBaseNameMode = 42,
};

extern const char* const AssayBulkKeywords[kAssayBulkCount];
extern const char* const AssayBulkDefaults[kAssayBulkCount];
extern const char* const AssayBulkDisplayNames[kAssayBulkCount];
extern const char* const AssayBulkDisplayDefaults[kAssayBulkCount];

constexpr int kAssayBulkTabCount = 6;
extern const char* const AssayBulkTabs[kAssayBulkTabCount];
extern const char* const AssayBulkTabContents[kAssayBulkTabCount];

// The eleven properties a boiling range estimates and their default methods.
constexpr int kRangePropertyCount = 11;
extern const char* const RangePropertyNames[kRangePropertyCount];
extern const char* const RangeDefaultMethods[kRangePropertyCount];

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

// Fills the table with the standard light-ends records; the library holds
// none yet, so the table stays empty.
void BuildLightEndsTable(std::vector<LightEndsLibraryRecord>& table);
void DestroyLightEndsTable(std::vector<LightEndsLibraryRecord>& table);
// Names of the records of that family ("ALL" for every record), ";"-separated.
std::string LightEndsTableNames(const std::vector<LightEndsLibraryRecord>& table, const std::string& family);
// Index of the first record of that name, -1 when none.
int FindLightEndsRecord(const std::vector<LightEndsLibraryRecord>& table, const std::string& name);
