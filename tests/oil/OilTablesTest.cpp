/*
 * Pins the fixed tables behind the oil commands: the assay options, the lists of allowed values
 * and the light compounds. The tables are sampled directly by index and then again through
 * commands sent to an OilManager, so a row that is moved or retyped shows up in both places.
 * Values are compared as text, not as numbers, so digits and spelling count.
 */
#include "oil/OilTables.h"

#include <gtest/gtest.h>

#include <string>

#include "oil/KYRAssay.h"
#include "oil/OilCommandTestSupport.h"
#include "oil/OilManager.h"

namespace {

using oiltest::Reply;
using oiltest::Send;

// The option tables are parallel arrays that share one index, so inserting an entry in one of them
// shifts it against the others. The rows sample the start, the middle and the end to catch that.
TEST(OilTables, OptionTableRowsAndKeyLookups)
{
    // The default and the display default are separate texts and can differ: SUFFIX has F in one
    // and K in the other.
    struct Row {
        int index;
        const char* key;
        const char* display;
        const char* def;
        const char* displayDefault;
        const char* unit;
    } rows[] = {
        {0, "LD60", "LD60", "-12321", "-12321", "Density"},
        {4, "PRESSURE", "Pressure", "101.325", "101.325", "Pressure"},
        {10, "SUFFIX", "Suffix", "F", "K", "-12321"},
        {17, "VISC100", "Visc100", "-12321", "-12321", "KinematicViscosity"},
        {28, "MWESTIMATION", "MWBulkEstimation", "HARIU-SAGE", "API2.B.2", "-12321"},
        {33, "LDCURVELOWINTERPOLATION", "LDCurveLowExtrapolation", "CURVE", "Curve", "-12321"},
        {43, "HYPOBASENAME", "HypoBaseName", "", "", "-12321"},
        {44, "HYPOPHYSPROPS", "HypoPhysProps", "ORIGINAL", "Default", ""},
        {45, "ESTIMATEFORMULA", "EstimateFormula", "NO", "No", ""},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(AssayBulkKeywords[r.index], r.key);
        EXPECT_STREQ(AssayBulkDisplayNames[r.index], r.display);
        EXPECT_STREQ(AssayBulkDefaults[r.index], r.def);
        EXPECT_STREQ(AssayBulkDisplayDefaults[r.index], r.displayDefault);
        EXPECT_STREQ(AssayBulkUnitTypes[r.index], r.unit) << r.key;
        // The way back from key to index must land on the same row.
        EXPECT_EQ(FindAssayBulkIndex(r.key), r.index);
    }
    // Two lookups with different answers to an unknown key: this one returns -12321, the other
    // throws. Both search the keys, which can differ from the display names, as in row 33.
    EXPECT_EQ(FindAssayBulkIndexOrNone("LDCURVELOWEXTRAPOLATION"), -12321);
    EXPECT_THROW(FindAssayBulkIndex("LDCURVELOWEXTRAPOLATION"), std::exception);
    try {
        FindAssayBulkIndex("ldcurve");
    } catch (const std::exception& e) {
        // The message repeats the name as it was given, in its own case.
        EXPECT_STREQ(e.what(), "Could not find property named ldcurve");
    }
    // A new assay takes its values from the defaults, so the suffix is F and not the K meant for
    // display.
    const KYRAssay assay(nullptr, false);
    EXPECT_EQ(assay.bulkValue[kBulkSuffix], "F");
}

// Runs the same tables through the commands, where the separators and the treatment of unknown
// names are part of the answer.
TEST(OilTables, CommandAnswers)
{
    OilManager m;
    const Reply defaults = Send(m, "GetAssayDefaults");
    // Searching backwards from position 0 can match at the very start only, so a result of 0 means
    // the text begins with this prefix.
    EXPECT_EQ(defaults.result.rfind("LD60:-12321; MW:-12321; UOPK:-12321; ABP:-12321; PRESSURE:101.325; ", 0), 0u);
    // An option with an empty default keeps its place: the key, a colon and nothing after it.
    EXPECT_NE(defaults.result.find("; HYPOBASENAME:; "), std::string::npos);
    const std::string tail = "; HYPOPHYSPROPS:ORIGINAL; ESTIMATEFORMULA:NO";
    ASSERT_GE(defaults.result.size(), tail.size());
    // The last entry has no separator behind it.
    EXPECT_EQ(defaults.result.substr(defaults.result.size() - tail.size()), tail);
    EXPECT_EQ(Send(m, "GetAssayPrettyDefaults").result.find("Suffix:K"), Send(m, "GetAssayPrettyDefaults").result.find("Suffix:"));

    const std::string units = Send(m, "GetBulkPropertyUnitTypes").result;
    EXPECT_EQ(units.rfind("Density;-12321;-12321;Temperature;Pressure;", 0), 0u);
    // The last three units are "-12321", "" and "" (rows 43 to 45). Joined with semicolons they
    // end in ";-12321;;", which is nine characters.
    EXPECT_EQ(units.substr(units.size() - 9), ";-12321;;");

    // Tabs and their contents are separated by blanks, the other lists by semicolons. An unknown
    // tab or property gives an empty answer with success, while a missing value list makes the
    // command fail. Options can depend on the experiment: TBBASIS defaults to MASSPCT for D2887
    // but to MOLE for CHROMATOGRAPH.
    struct Case {
        const char* line;
        bool ok;
        const char* result;
    } cases[] = {
        {"GetAssayBulkTabs", true, "Identification BulkProperties Interconversion Interpolation Slicing Flow"},
        {"GetAssayBulkTabContents Flow", true, "FlowType FlowValue"},
        {"GetAssayBulkTabContents Nowhere", true, ""},
        {"GetList LDCURVELOWEXTRAPOLATION", true, "CURVE"},
        {"GetList ESTIMATEFORMULA", true, "NO;YES"},
        {"GetList HYPOPHYSPROPS", true, "ORIGINAL;RANGEBASED"},
        {"GetList MWBASIS", true, "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT"},
        {"GetList LDCURVELOWINTERPOLATION", false, "Could not get list values"},
        {"GetListForExperiment D86 CRACKCORRECTION", true, "NO;YES"},
        {"GetListForExperiment TBP CRACKCORRECTION", true, "-12321"},
        {"GetListForExperiment D2887 TBBASIS", true, "MASS;MASSPCT"},
        {"GetDefaultForExperiment D2887 TBBASIS", true, "MASSPCT"},
        {"GetDefaultForExperiment CHROMATOGRAPH TBBASIS", true, "MOLE"},
        {"GetDefaultForExperiment TBP SUFFIX", true, "F"},
        {"GetDefaultForExperiment TBP MWBASIS", false, "Could not get list values"},
        {"GetPureComponentPropertiesForEstimation", true,
         "MolecularWeight;NormalBoilingPoint;LiquidDensity;CriticalTemperature;CriticalPressure;CriticalVolume;"
         "AcentricFactor;LiquidViscosity;LiquidThermalConductivity;LiquidSurfaceTension;IdealGasHeatCapacity"},
        {"GetEstimationMethodsForProperty LiquidSurfaceTension", true, "BROCK-BIRD;API"},
        {"GetEstimationMethodsForProperty Colour", true, ""},
        {"GetDistributionMixRuleOptions", true, "MIX1;MIX2;MIX3;MIX4;MIX5"},
        {"GetDistributionMixRuleBasisOptions", true, "VOLUME;MASS;MOLE;VOLUMEFLOW;MASSFLOW;MOLEFLOW"},
        {"GetDistributionBasisOptions", true, "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT"},
    };
    for (const Case& c : cases) {
        const Reply r = Send(m, c.line);
        EXPECT_EQ(r.ok, c.ok) << c.line;
        EXPECT_EQ(r.result, c.result) << c.line;
    }
}

// Checks the compound table by position, then the library that a manager holds.
TEST(OilTables, LightCompoundTable)
{
    std::vector<LightEndsLibraryRecord> table;
    BuildLightEndsTable(table);
    // Stops here if the size is wrong, since the indexes below reach up to 158.
    ASSERT_EQ(table.size(), 159u);
    // Numbers are kept as text, so "398.822222222222" must match to the last digit and "361.00" is
    // not the same as "361".
    struct Row {
        size_t index;
        const char* name;
        const char* nbp;
        const char* mw;
        const char* density;
        const char* family;
    } rows[] = {
        {0, "HYDROGEN", "20.39", "2.01588", "1781.66", "INERTGAS"},
        {5, "CO2", "185.60", "44.0095", "817.20", "INERTGAS"},
        {8, "WATER", "373.15", "18.01528", "997.05", "INORGANIC"},
        {51, "1,1-DIMETYLCYCLOPENTANE", "361.00", "98.18606", "750.00", "NAPHTHENE"},
        {75, "n-OCTANE", "398.822222222222", "114.23", "706.308554", "PARAFFIN"},
        {86, "n-NONADECANE", "616.95", "268.53", "786.1304118", "PARAFFIN"},
        {87, "n-EICOSANE", "616.95", "282.55", "791.6250328", "PARAFFIN"},
        {146, "1,1-DIMETHYLCYCLOPENTANE", "360.994444444444", "98.19", "758.4575024", "NAPHTHENE"},
        {158, "1,3,5-TRIMETHYLBENZENE", "437.894444444444", "120.19", "869.0492378", "AROMATIC"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(table[r.index].name, r.name);
        EXPECT_EQ(table[r.index].normalBoilingPoint, r.nbp) << r.name;
        EXPECT_EQ(table[r.index].molecularWeight, r.mw) << r.name;
        EXPECT_EQ(table[r.index].liquidDensity, r.density) << r.name;
        EXPECT_EQ(table[r.index].family, r.family) << r.name;
    }
    OilManager m;
    EXPECT_EQ(m.lightEndsLibrary.size(), 159u);
    // A filtered answer ends with a semicolon, the answer for ALL does not.
    EXPECT_EQ(Send(m, "GetChromatographNames ACETYLENE").result, "1-PENTYNE;");
    const std::string all = Send(m, "GetChromatographNames ALL").result;
    EXPECT_EQ(all.rfind("HYDROGEN;NITROGEN;CO;", 0), 0u);
    // The last compound's name has 22 characters, so this compares exactly the end of the list
    // with row 158.
    EXPECT_EQ(all.substr(all.size() - 22), "1,3,5-TRIMETHYLBENZENE");
}

}  // namespace
