/*
 * Drives an OilManager through its text commands for estimation methods, range sets and assay
 * ranges, and compares the answers with fixed texts. Two of the tests are tables of steps handed
 * to RunOilCommandSteps, where a step can depend on what earlier steps created, renamed or
 * deleted, so the order of rows is part of the test. The third calls Command itself and looks at
 * the assay's ranges after each line. A refused command shows up in two ways: it returns true with
 * the status "Error", or it returns false with the exception's text as the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oil/OilCommandSteps.h"
#include "oil/OilManager.h"

namespace {

// Macros rather than constants, because the expected texts below are built by joining neighbouring
// string literals. The order of the eleven names carries meaning: it follows the property list
// expected in the first test, so the first belongs to MolecularWeight and the last to
// IdealGasHeatCapacity.
#define DEFAULT_METHODS "HARIU-SAGE;TWU;CONSTANTUOPK;TWU;TWU;TWU;LEE-KESLER-LEE;API-KYR;API;API;LEE-KESLER"
// The fourth name is the one TcMethod reads and the fifth the one PcMethod reads, which is why
// setting TcMethod to LEE-KESLER later replaces CAVETT in the listing.
#define R1_METHODS "API1982;SOREIDE;KATZ-FIROOZABADI;CAVETT;API;RIAZI-DAUBERT;KORSTEN;TWU;RIAZI-FAGHRI;BROCK-BIRD;TWU-BLACK"
// The same eleven names as R1_METHODS, separated by blanks because the command takes them as words
// while the answer joins them with semicolons. Change both together.
#define R1_WORDS "API1982 SOREIDE KATZ-FIROOZABADI CAVETT API RIAZI-DAUBERT KORSTEN TWU RIAZI-FAGHRI BROCK-BIRD TWU-BLACK"

// These answers need no oil, so the manager stays empty. A name without methods gives an empty
// result, whereas leaving the name out altogether is an exception.
TEST(OilRangeSetCommands, EstimationPropertiesAndMethods)
{
    OilManager m;
    // A row holds the command line, the expected return value, the result text and the status
    // text. After an exception the status repeats the command line, so the two texts in such a row
    // must be edited together.
    const OilCommandStep steps[] = {
        {"GetPureComponentPropertiesForEstimation", true,
         "MolecularWeight;NormalBoilingPoint;LiquidDensity;CriticalTemperature;CriticalPressure;CriticalVolume;"
         "AcentricFactor;LiquidViscosity;LiquidThermalConductivity;LiquidSurfaceTension;IdealGasHeatCapacity",
         "OK"},
        {"GetEstimationMethodsForProperty MolecularWeight", true,
         "API1982;API1997;LEE-KESLER;HARIU-SAGE;WINN-MOBIL;SIM-1;API2B2;COALLIQUID", "OK"},
        {"GetEstimationMethodsForProperty CriticalVolume", true,
         "TWU;RIAZI-DAUBERT;RIAZI-HEAVYHYDROCARBON;HALL-YARBOROUGH", "OK"},
        {"GetEstimationMethodsForProperty IdealGasHeatCapacity", true, "LEE-KESLER;CAVETT;TWU-BLACK", "OK"},
        // Kept as the host has it: an unknown property is no failure.
        {"GetEstimationMethodsForProperty Viscosity", true, "", "OK"},
        {"GetEstimationMethodsForProperty", false, "Invalid index for token vector",
         "Exception found executing command GetEstimationMethodsForProperty"},
    };
    RunOilCommandSteps(m, steps);
}

// Follows one range set from creation to deletion. Sets are listed in the order they were added,
// and two may share a name; a lookup by name takes the first, so renaming Mine to Yours gives
// "Yours;Mine".
TEST(OilRangeSetCommands, RangeSetsOfAnOil)
{
    // One manager serves the whole table, so a row inserted or moved changes what the later rows
    // see.
    OilManager m;
    // GetRangeSetData writes the set name directly before the first range, without a separator:
    // set Mine with range R1 reads "MineR1;10;300;600;", then the methods. The numbers are the
    // cuts, MinT and MaxT. A failed AddRangeToRangeSet with ten methods leaves the set as it was.
    // Property names are case-sensitive: "mint" is an error and MinT stays 300. An assay remembers
    // its active set by position: with Yours at 3 deleted, Mine moves to 3 and becomes the answer;
    // with Mine gone too, 3 lies past the last set and the query throws.
    const OilCommandStep steps[] = {
        {"AddOil O1", true, "Added Oil O1", "OK"},
        {"AddAssay O1 A1", true, "Added Assay A1 to Oil O1", "OK"},
        {"GetRangeSets O1", true, "Default;Bitumen;SingleRange", "OK"},
        {"GetIndexFromOilColl O1 RangeSets Bitumen", true, "1", "OK"},
        {"GetIndexFromOilColl O1 RangeSets Nope", false, "Could not find range set named Nope",
         "Exception found executing command GetIndexFromOilColl O1 RangeSets Nope"},
        {"GetNameFromOilColl O1 RangeSets 2", true, "SingleRange", "OK"},
        {"GetNameFromOilColl O1 RangeSets 99", true, "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        {"GetIndexFromOilColl O1 Ranges Bitumen", true, "Unknown collection Ranges in GetIndexFromOilColl", "Error"},
        {"GetNameFromOilColl O1 Ranges 0", true, "Unknown collection Ranges in GetNameFromOilColl", "Error"},
        {"GetNameFromOilColl O1 RangeSets -1", true, "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        // Beyond int or long the index is still a bad one, never cut to 0.
        {"GetNameFromOilColl O1 RangeSets 4294967296", true, "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        {"GetNameFromOilColl O1 RangeSets -9223372036854775808", true,
         "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        {"GetNameFromOilColl O1 RangeSets 1e30", true, "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        {"GetNameFromOilColl O1 RangeSets abc", false, "index abc is not a number",
         "Exception found executing command GetNameFromOilColl O1 RangeSets abc"},
        {"GetNameFromOilColl O1 RangeSets nan", false, "index nan must be a whole number",
         "Exception found executing command GetNameFromOilColl O1 RangeSets nan"},
        {"GetRangeSetData O1 SingleRange", true, "SingleRangeRange;40;310.93;1144.26;" DEFAULT_METHODS, "OK"},
        {"CreateRangeSet O1 Mine", true, "", "OK"},
        {"CreateRangeSet O1 Mine", true, "", "OK"},
        {"GetRangeSets O1", true, "Default;Bitumen;SingleRange;Mine;Mine", "OK"},
        {"GetRangeSetData O1 Mine", true, "Mine", "OK"},
        {"AddRangeToRangeSet O1 Mine R1 10 300 600 " R1_WORDS, true, "", "OK"},
        {"AddRangeToRangeSet O1 Mine R2 5 600 900 A B C D E F G H I J", false, "Invalid index for token vector",
         "Exception found executing command AddRangeToRangeSet O1 Mine R2 5 600 900 A B C D E F G H I J"},
        {"GetRangeSetData O1 Mine", true, "MineR1;10;300;600;" R1_METHODS, "OK"},
        {"AddRangeToRangeSet O1 Mine R2 5 600 900 " R1_WORDS, true, "", "OK"},
        {"GetRangeSetData O1 Mine", true, "MineR1;10;300;600;" R1_METHODS ";R2;5;600;900;" R1_METHODS, "OK"},
        {"GetIndexFromRangeSetColl O1 Mine Ranges R2", true, "1", "OK"},
        {"GetIndexFromRangeSetColl O1 Mine Ranges Zz", true, "", "OK"},
        {"GetIndexFromRangeSetColl O1 Mine RangeSets R2", true, "", "Error"},
        {"GetNameFromRangeSetColl O1 Mine Ranges 0", true, "R1", "OK"},
        {"GetNameFromRangeSetColl O1 Mine Ranges 1", true, "R2", "OK"},
        {"GetNameFromRangeSetColl O1 Mine Ranges 5", true, "", "Error"},
        {"GetNameFromRangeSetColl O1 Mine Ranges 1", true, "R2", "OK"},
        {"GetNameFromRangeSetColl O1 Mine Ranges -1", true, "", "Error"},
        // Another collection empties the answer and keeps the status.
        {"GetNameFromRangeSetColl O1 Mine Other 0", true, "Unknown collection Other in GetNameFromRangeSetColl", "Error"},
        {"SetValueToRange O1 Mine R1 mint 5", true, "", "Error"},
        {"GetValueFromRange O1 Mine R1 MinT", true, "300", "OK"},
        {"SetValueToRange O1 Mine R1 MaxT 650", true, "", "OK"},
        {"SetValueToRange O1 Mine R1 Name First", true, "", "OK"},
        {"SetValueToRange O1 Mine First NuCuts 12", true, "", "OK"},
        {"SetValueToRange O1 Mine First TcMethod LEE-KESLER", true, "", "OK"},
        {"SetValueToRange O1 Mine First IGCpMethod", false, "Invalid index for token vector",
         "Exception found executing command SetValueToRange O1 Mine First IGCpMethod"},
        {"GetValueFromRange O1 Mine First TcMethod", true, "LEE-KESLER", "OK"},
        {"GetValueFromRange O1 Mine First PcMethod", true, "API", "OK"},
        {"GetValueFromRange O1 Mine First NuCuts", true, "12", "OK"},
        {"GetValueFromRange O1 Default Range-2 TcMethod", true, "TWU", "OK"},
        {"GetValueFromRange O1 Default Range-2 LiqViscMethod", true, "API-KYR", "OK"},
        {"GetValueFromRange O1 Default Range-2 Colour", true, "", "Error"},
        {"GetValueFromRange O1 Mine R1 Name", false, "Could not find range named R1",
         "Exception found executing command GetValueFromRange O1 Mine R1 Name"},
        {"GetRangeSetData O1 Mine", true,
         "MineFirst;12;300;650;API1982;SOREIDE;KATZ-FIROOZABADI;LEE-KESLER;API;RIAZI-DAUBERT;KORSTEN;TWU;"
         "RIAZI-FAGHRI;BROCK-BIRD;TWU-BLACK;R2;5;600;900;" R1_METHODS,
         "OK"},
        {"DeleteRangeFromRangeSet O1 Mine First", true, "", "OK"},
        {"GetRangeSetData O1 Mine", true, "MineR2;5;600;900;" R1_METHODS, "OK"},
        {"SetValueToRangeSet O1 Mine Name Yours", true, "", "OK"},
        {"SetValueToRangeSet O1 Yours Colour", true, "", "OK"},
        {"SetValueToRangeSet O1 Yours Name", false, "Invalid index for token vector",
         "Exception found executing command SetValueToRangeSet O1 Yours Name"},
        {"GetRangeSets O1", true, "Default;Bitumen;SingleRange;Yours;Mine", "OK"},
        {"GetActiveRangeSet O1 A1", true, "Default", "OK"},
        {"SetActiveRangeSet O1 A1 Bitumen", true, "", "OK"},
        {"GetActiveRangeSet O1 A1", true, "Bitumen", "OK"},
        {"SetActiveRangeSet O1 A1 Yours", true, "", "OK"},
        {"GetActiveRangeSet O1 A1 NoBlend", true, "Yours", "OK"},
        // Deleting a set does not move the assays' choice.
        {"DeleteRangeSet O1 Yours", true, "", "OK"},
        {"GetActiveRangeSet O1 A1", true, "Mine", "OK"},
        {"DeleteRangeSet O1 Mine", true, "", "OK"},
        {"GetActiveRangeSet O1 A1", false, "Invalid index for rangeset in GetActiveRangeSet",
         "Exception found executing command GetActiveRangeSet O1 A1"},
        {"DeleteRangeSet O1 Mine", false, "Could not find range set named Mine",
         "Exception found executing command DeleteRangeSet O1 Mine"},
        {"SetActiveRangeSet O1 A1 Mine", false, "Could not find range set named Mine",
         "Exception found executing command SetActiveRangeSet O1 A1 Mine"},
    };
    RunOilCommandSteps(m, steps);
}

// SetRange reads groups of four words (name, cuts, lower and upper temperature) until the word q.
// The old ranges go first, so a line with q alone leaves the assay with none.
TEST(OilRangeSetCommands, SetRangeReplacesTheAssaysOwnRanges)
{
    OilManager m;
    const OilCommandStep setup[] = {
        {"AddOil O1", true, "Added Oil O1", "OK"},
        {"AddAssay O1 A1", true, "Added Assay A1 to Oil O1", "OK"},
    };
    // The setup has to succeed before the assay is fetched by position below.
    RunOilCommandSteps(m, setup);
    // A reference into the manager's own data, so the loop sees what the commands change without
    // asking for the assay again.
    const KYRAssay& a = *m.oils[0]->assays[0];
    // A new assay starts with three ranges; without them the first case could not show that
    // SetRange removes anything.
    ASSERT_EQ(a.ranges.size(), 3u);

    // The names are the ranges expected after the command, also when it fails. For "L 5 300 400 H
    // 3" the group L is complete and stored, then reading the third word of H runs past the end
    // and throws, which leaves L alone.
    struct Case {
        const char* line;
        bool ok;
        const char* result;
        std::vector<std::string> names;
    } cases[] = {
        {"SetRange O1 A1 q", true, "Reset Ranges", {}},
        {"SetRange O1 A1 L 5 300 400 H 3 400 600 q", true, "Reset Ranges", {"L", "H"}},
        // Without the closing word the groups before the end stay.
        {"SetRange O1 A1 L 5 300 400 H 3", false, "Invalid index for token vector", {"L"}},
        {"SetRange O1 A1 L 5 300 400", false, "Invalid index for token vector", {"L"}},
    };
    for (const Case& c : cases) {
        std::string status, result;
        // The message carries the command line, because the cases share these checks and a failure
        // would otherwise not tell which one it was.
        EXPECT_EQ(m.Command(c.line, status, result), c.ok) << c.line;
        EXPECT_EQ(result, c.result) << c.line;
        std::vector<std::string> names;
        for (const auto& r : a.ranges) names.push_back(r->name);
        // Comparing whole lists checks number and order at once, so a range left over from the
        // previous case would show.
        EXPECT_EQ(names, c.names) << c.line;
    }
    // The state left by the last case, "L 5 300 400" without q. It has to stay last in the table
    // for these checks to hold.
    ASSERT_EQ(a.ranges.size(), 1u);
    EXPECT_EQ(a.ranges[0]->ncuts, "5");
    EXPECT_EQ(a.ranges[0]->mint, "300");
    EXPECT_EQ(a.ranges[0]->maxt, "400");
    // SetRange takes no methods, so a range made by it gets default ones; for the viscosity that
    // is the eighth name of DEFAULT_METHODS.
    EXPECT_EQ(a.ranges[0]->GetPropValue("LiquidViscosity"), "API-KYR");
}

}  // namespace

// The method lists end with this file: in a unity build the files after it
// would see them.
#undef DEFAULT_METHODS
#undef R1_METHODS
#undef R1_WORDS
