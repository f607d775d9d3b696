/*
 * Holds the fixed texts of the oil layer and the look-ups over them. The bulk tables are parallel
 * arrays: FindAssayBulkIndex turns a keyword into a slot number, and that number picks the
 * default, display name, display default and unit type. The range tables work the same way by
 * property, and the option lists are found by name instead. The tables are constant, while the
 * light-end functions work on a library the caller passes in. A new slot or property must go into
 * the same position of each parallel table, with its count raised.
 */
#include "oil/OilTables.h"

#include "foundation/KYRException.h"

// The position here is the slot number the other bulk tables share: "PRESSURE" is slot 4, with
// default "101.325", display name "Pressure" and unit type "Pressure". An entry too many does not
// compile, but one too few leaves a null pointer at the end, which the comparison in
// FindAssayBulkIndexOrNone must not meet.
const char* const AssayBulkKeywords[kAssayBulkCount] = {
    "LD60", "MW", "UOPK", "ABP", "PRESSURE", "CRACKCORRECTION", "FLOWTYPE", "FLOWVALUE", "EXPERIMENT", "PREFIX",
    "SUFFIX", "CONVERSIOND86", "INTERPOLATION", "LOWEXTRAPOLATION", "HIGHEXTRAPOLATION", "TBBASIS", "NAME",
    "VISC100", "VISC210", "LIGHTENDS", "LIGHTENDSBASIS", "CONVERSIONEFV", "CONVERSIOND1160", "CONVERSIOND2887",
    "SLICESTYLE", "NUMBEROFCUTS", "MWEXPERIMENT", "LDEXPERIMENT", "MWESTIMATION", "MWCURVEINTERPOLATION",
    "MWCURVELOWEXTRAPOLATION", "MWCURVEHIGHEXTRAPOLATION", "LDCURVEINTERPOLATION", "LDCURVELOWINTERPOLATION",
    "LDCURVEHIGHINTERPOLATION", "PHYSPROPDEFAULTS", "BLEND", "USELEINBULKOILPROPS", "CONSISTENTBLENDBASIS",
    "GAMMAALPHA", "GAMMAETA", "AUTOLIGHTENDS", "HYPOBASENAMEMODE", "HYPOBASENAME", "HYPOPHYSPROPS",
    "ESTIMATEFORMULA",
};

// "-12321" stands for a slot without a default value, whereas HYPOBASENAME starts as an empty
// text.
const char* const AssayBulkDefaults[kAssayBulkCount] = {
    "-12321", "-12321", "-12321", "-12321", "101.325", "NO", "STDVOLUME", "-12321", "TBP", "ABP",
    "F", "EDMISTER", "CUBIC", "CURVE", "CURVE", "VOLUMEPCT", "-12321",
    "-12321", "-12321", "NO", "VOLUMEPCT", "API92", "EDMISTER", "KAES",
    "REFINING", "10", "VOLUMEPCT", "VOLUMEPCT", "HARIU-SAGE", "CUBIC",
    "CURVE", "CURVE", "CUBIC", "CURVE",
    "CURVE", "KYR", "NO", "YES", "YES",
    "1.0", "90.0", "NO", "AUTO", "", "ORIGINAL",
    "NO",
};

// Not just the keywords in mixed case: "LIGHTENDSBASIS" is shown as "LightEndBasis" and
// "MWESTIMATION" as "MWBulkEstimation". Going from one to the other therefore takes the slot
// number, not a change of case.
const char* const AssayBulkDisplayNames[kAssayBulkCount] = {
    "LD60", "MW", "UOPK", "ABP", "Pressure", "CrackCorrection", "FlowType", "FlowValue", "Experiment", "Prefix",
    "Suffix", "ConversionD86", "Interpolation", "LowExtrapolation", "HighExtrapolation", "TBbasis", "Name",
    "Visc100", "Visc210", "LightEnds", "LightEndBasis", "ConversionEFV", "ConversionD1160", "ConversionD2887",
    "SliceStyle", "NumberOfCuts", "MWExperiment", "LDExperiment", "MWBulkEstimation", "MWCurveInterpolation",
    "MWCurveLowExtrapolation", "MWCurveHighExtrapolation", "LDCurveInterpolation", "LDCurveLowExtrapolation",
    "LDCurveHighExtrapolation", "PhysPropDefaults", "Blend", "UseLEInBulkOilProps", "ConsistentBlendBasis",
    "GammaAlpha", "GammaEta", "AutoLightEnds", "HypoBaseNameMode", "HypoBaseName", "HypoPhysProps",
    "EstimateFormula",
};

// Kept apart from AssayBulkDefaults because the values differ in more than case: SUFFIX is "K"
// here and "F" there. A change to one table does not carry over to the other.
const char* const AssayBulkDisplayDefaults[kAssayBulkCount] = {
    "-12321", "-12321", "-12321", "-12321", "101.325", "No", "StdVolume", "-12321", "TBP", "ABP",
    "K", "Edmister", "Cubic", "Curve", "Curve", "VolumePct", "-12321",
    "-12321", "-12321", "No", "VolumePct", "API92", "Edmister", "KAES",
    "Refining", "10", "VolumePct", "VolumePct", "API2.B.2", "Cubic",
    "Curve", "Curve", "Cubic", "Curve",
    "Curve", "KYR", "No", "Yes", "Yes",
    "1.0", "90.0", "No", "Auto", "", "Default",
    "No",
};

const char* const AssayBulkTabs[kAssayBulkTabCount] = {
    "Identification", "BulkProperties", "Interconversion", "Interpolation", "Slicing", "Flow",
};

// Entry i lists the fields of AssayBulkTabs[i], separated by blanks and not by ";" as in the
// option lists. The two literals of the Interpolation entry have no comma between them and form
// one text; the blank that ends the first keeps its last name apart from the next.
const char* const AssayBulkTabContents[kAssayBulkTabCount] = {
    "Name Prefix Suffix",
    "LD60 MW ABP UOPK Visc100 Visc210 MWBulkEstimation",
    "ConversionD86 ConversionEFV ConversionD1160 ConversionD2887",
    "Interpolation LowInterpolation HighInterpolation MWCurveInterpolation MWCurveLowExtrapolation "
    "MWCurveHighExtrapolation LDCurveInterpolation LDCurveLowExtrapolation LDCurveHighExtrapolation",
    "SliceStyle NumberOfCuts",
    "FlowType FlowValue",
};

// Only LD60, ABP, PRESSURE, VISC100 and VISC210 name a unit type.
const char* const AssayBulkUnitTypes[kAssayBulkCount] = {
    "Density", "-12321", "-12321", "Temperature", "Pressure", "-12321", "-12321", "-12321", "-12321", "-12321",
    "-12321", "-12321", "-12321", "-12321", "-12321", "-12321", "-12321",
    "KinematicViscosity", "KinematicViscosity", "-12321", "-12321", "-12321", "-12321", "-12321",
    "-12321", "-12321", "-12321", "-12321", "-12321", "-12321",
    "-12321", "-12321", "-12321", "-12321",
    "-12321", "-12321", "-12321", "-12321", "-12321",
    "-12321", "-12321", "-12321", "-12321", "-12321", "",
    "",
};

// This order also governs RangeDefaultMethods, RangeAllowedMethods and the method words of the
// range commands, so reordering it alone would pair properties with the wrong methods.
const char* const RangePropertyNames[kRangePropertyCount] = {
    "MolecularWeight", "NormalBoilingPoint", "LiquidDensity", "CriticalTemperature",
    "CriticalPressure", "CriticalVolume", "AcentricFactor", "LiquidViscosity",
    "LiquidThermalConductivity", "LiquidSurfaceTension", "IdealGasHeatCapacity",
};

// Each default also appears in the allowed list of its property, though not always first:
// "HARIU-SAGE" is the fourth choice for MolecularWeight.
const char* const RangeDefaultMethods[kRangePropertyCount] = {
    "HARIU-SAGE", "TWU", "CONSTANTUOPK", "TWU", "TWU", "TWU", "LEE-KESLER-LEE", "API-KYR", "API", "API",
    "LEE-KESLER",
};

// One text per property, which RangeMethodsOf hands out whole.
const char* const RangeAllowedMethods[kRangePropertyCount] = {
    "API1982;API1997;LEE-KESLER;HARIU-SAGE;WINN-MOBIL;SIM-1;API2B2;COALLIQUID",
    "TWU;SOREIDE",
    "CONSTANTUOPK;KATZ-FIROOZABADI;COALLIQUID",
    "TWU;LEE-KESLER;CAVETT;RIAZI-DAUBERT;API;RIAZI-HEAVYHYDROCARBON",
    "TWU;LEE-KESLER;CAVETT;RIAZI-DAUBERT;API;RIAZI-HEAVYHYDROCARBON",
    "TWU;RIAZI-DAUBERT;RIAZI-HEAVYHYDROCARBON;HALL-YARBOROUGH",
    "LEE-KESLER-LEE;LEE-KESLER;KESLER-LEE;EDMISTER;KORSTEN",
    "API-KYR;API;TWU;LETSOU-STIEL;AOSTRA1989",
    "API;RIAZI-FAGHRI;COALLIQUID",
    "BROCK-BIRD;API",
    "LEE-KESLER;CAVETT;TWU-BLACK",
};

const char* const DistributionBasisOptions = "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT";
const char* const DistributionMixRuleBasisOptions = "VOLUME;MASS;MOLE;VOLUMEFLOW;MASSFLOW;MOLEFLOW";
const char* const DistributionMixRuleOptions = "MIX1;MIX2;MIX3;MIX4;MIX5";

// The separator goes in front of each entry but the first, so none trails: two entries "A" and "B"
// with ";" give "A;B", and a count of 0 gives an empty text. The count must not exceed the length
// of the table.
std::string JoinedTable(const char* const* entries, int count, const char* separator)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(i > 0 ? separator : "") + entries[i];
    return text;
}

std::string RangeMethodsOf(const std::string& property)
{
    for (int i = 0; i < kRangePropertyCount; ++i)
        if (property == RangePropertyNames[i]) return RangeAllowedMethods[i];
    // The match is exact, case included; an unknown property gives an empty text, not an
    // exception.
    return std::string();
}

namespace {
// Six options below share this text, so an edit changes the choices of all of them.
constexpr const char* kBases = "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT";
constexpr const char* kInterpolations = "QUADRATIC;CUBIC;LINEAR;";
}  // namespace

// Options are identified by name, so the order here need not follow the slots, and MWBASIS and
// LDBASIS have no slot at all. The first value is not always the default: MWESTIMATION begins with
// "TWU" but defaults to "HARIU-SAGE".
const OilListOption OilListBuilderTable[kOilListOptionCount] = {
    {"CRACKCORRECTION", "NO;YES"},
    {"FLOWTYPE", "MOLE;MASS;STDVOLUME"},
    {"EXPERIMENT", "TBP;D86;D1160;D2887;EFV;CHROMATOGRAPH;GAMMA"},
    {"CONVERSIOND86", "EDMISTER;API92;API94"},
    {"INTERPOLATION", kInterpolations},
    {"SUFFIX", "F;C;R;K"},
    {"LIGHTENDS", "NO;YES"},
    {"LIGHTENDSBASIS", kBases},
    {"TBBASIS", kBases},
    {"MWBASIS", kBases},
    {"LDBASIS", kBases},
    {"LOWEXTRAPOLATION", "CURVE;PROBABILITY"},
    {"HIGHEXTRAPOLATION", "CURVE;PROBABILITY"},
    {"CONVERSIONEFV", "API92"},
    {"CONVERSIOND1160", "EDMISTER;API92;API94"},
    {"CONVERSIOND2887", "KAES;API92;API94"},
    {"SLICESTYLE", "REFINING;FIXEDCUTS"},
    {"MWEXPERIMENT", kBases},
    {"LDEXPERIMENT", kBases},
    {"MWESTIMATION", "TWU;API2B2;API1997;LEE-KESLER;HARIU-SAGE;API1982;SIM-1;WINN-MOBIL"},
    {"MWCURVEINTERPOLATION", kInterpolations},
    {"MWCURVELOWEXTRAPOLATION", "CURVE"},
    {"MWCURVEHIGHEXTRAPOLATION", "CURVE"},
    {"LDCURVEINTERPOLATION", kInterpolations},
    {"LDCURVELOWEXTRAPOLATION", "CURVE"},
    {"LDCURVEHIGHEXTRAPOLATION", "CURVE"},
    {"PHYSPROPDEFAULTS", "KYR;LK;CAVETT;TWU"},
    {"BLEND", "NO;YES"},
    {"USELEINBULKOILPROPS", "YES;NO"},
    {"CONSISTENTBLENDBASIS", "YES;NO"},
    {"AUTOLIGHTENDS", "NO;YES;MATCH"},
    {"HYPOBASENAMEMODE", "AUTO;SPECIFY"},
    {"HYPOPHYSPROPS", "ORIGINAL;RANGEBASED"},
    {"ESTIMATEFORMULA", "NO;YES"},
};

// The comparison is exact, so "PRESSURE" gives 4 and "Pressure" gives -12321. A caller must test
// for a negative result before indexing with it.
int FindAssayBulkIndexOrNone(const std::string& keyword)
{
    for (int i = 0; i < kAssayBulkCount; ++i)
        if (keyword == AssayBulkKeywords[i]) return i;
    return -12321;
}

// For callers that need the slot to exist: the result can index the bulk tables without a further
// test.
int FindAssayBulkIndex(const std::string& keyword)
{
    const int index = FindAssayBulkIndexOrNone(keyword);
    if (index < 0) throw KYRException("Could not find property named ", keyword);
    return index;
}

void DestroyLightCompoundTable(std::vector<LightEndsLibraryRecord>& table)
{
    table.clear();
    // Clearing destroys the records but keeps the vector's capacity; this asks for that memory
    // back too, a request the library may decline.
    table.shrink_to_fit();
}

std::string LightCompoundNames(const std::vector<LightEndsLibraryRecord>& table, const std::string& family)
{
    std::string text;
    for (size_t i = 0; i < table.size(); ++i) {
        // "ALL" is a reserved word that admits each record; another family must match exactly.
        if (family != "ALL" && family != table[i].family) continue;
        text += table[i].name;
        if (i + 1 < table.size()) text += ";";
    }
    return text;
}

// The first match wins. Absence is -1 here, not the -12321 of the keyword look-up, so a test for a
// negative result covers both.
int FindLightEndsRecord(const std::vector<LightEndsLibraryRecord>& table, const std::string& name)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return -1;
}
