// The assay input, cutting and result commands as a host sends them: one
// line at a time through OilManager::Command, checking the result text, the
// status text and the success flag of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/OilManager.h"
#include "AssayCutsFixture.h"
#include "OilCommandSteps.h"
#include "OilTestSupport.h"

namespace {

// Returns only the result text. The status and the success flag are dropped, so a setup line that
// is refused goes unnoticed here and shows only in the checks that follow.
std::string SendText(OilManager& m, const std::string& line)
{
    std::string status, result;
    m.Command(line, status, result);
    return result;
}

// The points are given as fractions from 0 to 1, so TBBASIS must be VOLUME; the default,
// VOLUMEPCT, counts to 100. FIXEDCUTS with NUMBEROFCUTS 10 yields the ten cuts that
// ResultsOfACutAssay relies on.
const char* const kCuttable[] = {
    "AddOil O",
    "AddAssay O A",
    "AssayBulkValue O A EXPERIMENT TBP",
    "AssayBulkValue O A TBBASIS VOLUME",
    "AssayBulkValue O A LD60 800",
    "AssayBulkValue O A SLICESTYLE FIXEDCUTS",
    "AssayBulkValue O A NUMBEROFCUTS 10",
    "AddDistillationCurve O A 0 350",
    "AddDistillationCurve O A 0.1 400",
    "AddDistillationCurve O A 0.3 450",
    "AddDistillationCurve O A 0.5 500",
    "AddDistillationCurve O A 0.7 560",
    "AddDistillationCurve O A 0.9 650",
    "AddDistillationCurve O A 1 720",
};

// An oil O with the TBP assay A (not yet cut) and the empty assay B.
void MakeCuttableOil(OilManager& m)
{
    for (const char* line : kCuttable) SendText(m, line);
    // B comes after A, so the tests can reach A as assays[0] and B as assays[1]. Without a
    // distillation curve B cannot be cut, which makes it the failing and the empty case.
    SendText(m, "AddAssay O B");
}

TEST(OilAssayCommands, OptionsAndBulkValues)
{
    OilManager m;
    // Each row holds the line, the expected success flag, the result text and the status text. The
    // rows run in order on one manager, so later ones see what earlier ones set. Failure comes in
    // two forms: a refused line gives false and a status that quotes the line, while a look-up
    // that finds no such oil or assay still gives true, with the status "Error". The number -12321
    // stands for a value that is not set and also fills the place of the blend name when none is
    // meant.
    const OilCommandStep steps[] = {
        {"AddOil O", true, "Added Oil O", "OK"},
        {"AddAssay O A", true, "Added Assay A to Oil O", "OK"},
        {"AssayBulkValue O A LD60 850", true, "Set Bulk Property LD60 to 850 in (O,A)", "OK"},
        {"GetVarStatusFromAssay O A -12321 LD60", true, "YES", "OK"},
        {"GetValueFromAssay O A -12321 LD60", true, "850", "OK"},
        // No value word unsets the option.
        {"AssayBulkValue O A LD60", true, "Set Bulk Property LD60 to -12321 in (O,A)", "OK"},
        {"GetVarStatusFromAssay O A -12321 LD60", true, "NO", "OK"},
        {"GetValueFromAssay O A -12321 LD60", true, "-12321", "OK"},
        // ... except for the base name, which becomes empty and set.
        {"AssayBulkValue O A HYPOBASENAME", true, "Set Bulk Property HYPOBASENAME to  in (O,A)", "OK"},
        {"GetVarStatusFromAssay O A -12321 HYPOBASENAME", true, "YES", "OK"},
        {"GetValueFromAssay O A -12321 HYPOBASENAME", true, "", "OK"},
        {"AssayBulkValue O A HYPOBASENAME Cut", true, "Set Bulk Property HYPOBASENAME to Cut in (O,A)", "OK"},
        {"AssayBulkValue O A HYPOBASENAME -12321", true, "Set Bulk Property HYPOBASENAME to  in (O,A)", "OK"},
        {"GetVarStatusFromAssay O A -12321 HYPOBASENAME", true, "YES", "OK"},
        {"AssayBulkValue O A NOSUCH 1", false, "Could not set bulk value in assay",
         "Exception found executing command AssayBulkValue O A NOSUCH 1"},
        {"AssayBulkValue O A", false, "Could not set bulk value in assay",
         "Exception found executing command AssayBulkValue O A"},
        {"GetVarStatusFromAssay O A -12321 NOSUCH", false, "Could not find property named NOSUCH",
         "Exception found executing command GetVarStatusFromAssay O A -12321 NOSUCH"},
        // The option is word 4 even without a blend.
        {"GetVarStatusFromAssay O A LD60", false, "Invalid index for token vector",
         "Exception found executing command GetVarStatusFromAssay O A LD60"},
        {"GetValueFromAssay X A -12321 LD60", true, "Error in GetValueFromAssay", "Error"},
        {"GetVarStatusFromAssay O Z -12321 LD60", true, "Error in GetValueFromAssay", "Error"},
        {"GetValueFromAssay O A -12321 Status", true, "", "OK"},
        {"GetValueFromAssay O A -12321 FLOWTYPE", true, "STDVOLUME", "OK"},
        {"nonsense", false, "Invalid command", "Error"},
        // An item that is neither "Status" nor an option changes neither text.
        {"GetValueFromAssay O A -12321 Whatever", true, "Unknown item Whatever in GetValueFromAssay", "Error"},
        {"GetAssayBulkTabs", true, "Identification BulkProperties Interconversion Interpolation Slicing Flow",
         "OK"},
        {"GetAssayBulkTabContents Flow", true, "FlowType FlowValue", "OK"},
        {"GetAssayBulkTabContents flow", true, "", "OK"},
        {"GetList CRACKCORRECTION", true, "NO;YES", "OK"},
        {"GetList NOSUCH", false, "Could not get list values", "Exception found executing command GetList NOSUCH"},
        {"GetListForExperiment TBP CRACKCORRECTION", true, "-12321", "OK"},
        {"GetListForExperiment D86 CRACKCORRECTION", true, "NO;YES", "OK"},
        {"GetListForExperiment D2887 TBBASIS", true, "MASS;MASSPCT", "OK"},
        {"GetDefaultForExperiment CHROMATOGRAPH TBBASIS", true, "MOLE", "OK"},
        {"GetDefaultForExperiment D2887 TBBASIS", true, "MASSPCT", "OK"},
        {"GetDefaultForExperiment TBP TBBASIS", true, "VOLUMEPCT", "OK"},
        {"GetDefaultForExperiment TBP NOSUCH", false, "Could not get list values",
         "Exception found executing command GetDefaultForExperiment TBP NOSUCH"},
    };
    RunOilCommandSteps(m, steps);
}

TEST(OilAssayCommands, WholeTablesOfOptions)
{
    OilManager m;
    SendText(m, "AddOil O");
    SendText(m, "AddAssay O A");
    // One value that differs from its default, so that the listing of the assay can be told from
    // the listing of the defaults below.
    SendText(m, "AssayBulkValue O A MW 210");

    const std::string units = SendText(m, "GetBulkPropertyUnitTypes");
    EXPECT_EQ(CountOccurrences(units, ";"), 45u);  // 46 entries
    EXPECT_EQ(units.substr(0, 8), "Density;");
    // The text closes with two separators, so the last two of the 46 entries are empty; code that
    // splits it and drops empty entries would lose count against the options.
    EXPECT_EQ(units.substr(units.size() - 8), "-12321;;");

    const std::string bulk = SendText(m, "GetAssayBulkProperty O A");
    // As many options as there are unit entries above: 45 separators between 46 pairs. The
    // separator here is a semicolon with a blank, and none follows the last pair.
    EXPECT_EQ(CountOccurrences(bulk, "; "), 45u);
    EXPECT_EQ(bulk.substr(0, 23), "LD60:-12321; MW:210; UO");
    EXPECT_NE(bulk.find("; NAME:A; "), std::string::npos);
    EXPECT_EQ(bulk.substr(bulk.size() - 18), "ESTIMATEFORMULA:NO");

    const std::string defaults = SendText(m, "GetAssayDefaults");
    EXPECT_EQ(CountOccurrences(defaults, "; "), 45u);
    // MW is unset here although the assay holds 210: the defaults do not depend on any assay's
    // input.
    EXPECT_EQ(defaults.substr(0, 24), "LD60:-12321; MW:-12321; ");
    EXPECT_NE(defaults.find("; TBBASIS:VOLUMEPCT; "), std::string::npos);
    const std::string pretty = SendText(m, "GetAssayPrettyDefaults");
    // The pretty listing differs in the letter case of names and values, TBbasis:VolumePct against
    // TBBASIS:VOLUMEPCT, so the two are not interchangeable in an exact comparison.
    EXPECT_NE(pretty.find("; TBbasis:VolumePct; "), std::string::npos);

    const std::string names = SendText(m, "GetChromatographNames ALL");
    // The names are joined without a closing separator, so a table of n rows gives n - 1
    // semicolons.
    EXPECT_EQ(CountOccurrences(names, ";"), static_cast<size_t>(kLightEndsTableRows - 1));
    EXPECT_EQ(SendText(m, "GetLightEndsNames"), "");  // no package compounds
}

// Points go in by their own Add commands or through SetInputCurve and are read back with
// GetInputCurve. In AddLightEnds the last word that is not empty is the amount and the words
// before it form the name, so "CARBON DIOXIDE 0.5" works without quotes. Adding the same compound
// again appends a second entry; it neither replaces the first nor sums up.
TEST(OilAssayCommands, LightEndsChromatographAndInputCurves)
{
    OilManager m;
    // The "nonsense" rows leave a known reply, "Invalid command" with "Error", so the next row
    // shows which of the two texts a command writes itself. DeleteChromoData, for instance, sets
    // the status to "OK" and leaves the old result standing. Such rows depend on the one before
    // them: moving or inserting a row changes what they must expect.
    const OilCommandStep steps[] = {
        {"AddOil O", true, "Added Oil O", "OK"},
        {"AddAssay O A", true, "Added Assay A to Oil O", "OK"},
        {"AddLightEnds O A CARBON DIOXIDE 0.5", true, "Added Light Ends Point to (O,A)", "OK"},
        // A trailing blank adds an empty last word; it is no amount.
        {"AddLightEnds O A CARBON DIOXIDE 0.5 ", true, "Added Light Ends Point to (O,A)", "OK"},
        {"AddLightEnds O A PROPANE 0.25 ", true, "Added Light Ends Point to (O,A)", "OK"},
        {"AddLightEnds O A n-BUTANE 0.125", true, "Added Light Ends Point to (O,A)", "OK"},
        // Four words: the one word would be name and amount; a name is no amount.
        {"AddLightEnds O A WATER", false, "amount WATER is not a number",
         "Exception found executing command AddLightEnds O A WATER"},
        {"AddLightEnds O A WATER nan", false, "amount nan must be a finite number",
         "Exception found executing command AddLightEnds O A WATER nan"},
        {"AddLightEnds O A", false, "Invalid index for token vector",
         "Exception found executing command AddLightEnds O A"},
        {"AddLightEnds O A ", false, "Invalid index for token vector",
         "Exception found executing command AddLightEnds O A "},
        {"GetInputCurve LightEnds O A", true,
         "CARBON DIOXIDE 0.5 CARBON DIOXIDE 0.5 PROPANE 0.25 n-BUTANE 0.125 ", "OK"},
        {"DeleteLightEnds O A", true, "Deleted Light Ends From (O,A)", "OK"},
        {"GetInputCurve LightEnds O A", true, "", "OK"},

        {"AddChromoPoint O A METHANE 0.1", true, "Added Chromatograph Point to (O,A)", "OK"},
        {"AddChromoPoint O A UNOBTAINIUM 1", false, "Invalid component in chromatograph component list",
         "Exception found executing command AddChromoPoint O A UNOBTAINIUM 1"},
        {"GetInputCurve Chromatograph O A", true, "METHANE 0.1 ", "OK"},
        {"nonsense", false, "Invalid command", "Error"},
        {"DeleteChromoData O A", true, "Invalid command", "OK"},
        {"GetInputCurve Chromatograph O A", true, "", "OK"},
        {"DeleteChromoData X A", true, "Error processing DeleteChromoData command", "Error"},

        {"nonsense", false, "Invalid command", "Error"},
        // The three point commands keep the status of the command before.
        {"AddDistillationCurve O A 0 300", true, "Added Distillation Curve Point to (O,A)", "Error"},
        {"AddDistillationCurve O A 0.5 400", true, "Added Distillation Curve Point to (O,A)", "Error"},
        {"AddMolecularWeightCurve O A 0.5 200", true, "Added Molecular Weight Curve Point to (O,A)", "Error"},
        {"AddLiquidDensityCurve O A 0.5 800", true, "Added Liquid Density Curve Point to (O,A)", "Error"},
        {"GetInputCurve DistillationCurve O A", true, "0 300 0.5 400 ", "OK"},
        {"GetInputCurve MWCurve O A", true, "0.5 200 ", "OK"},
        {"GetInputCurve DensityCurve O A", true, "0.5 800 ", "OK"},
        {"GetInputCurve Unknown O A", true, "", "Error"},
        {"GetInputCurve DistillationCurve O", false, "Invalid index for token vector",
         "Exception found executing command GetInputCurve DistillationCurve O"},
        // SetInputCurve changes neither reply text.
        {"SetInputCurve O A DistillationCurve 0 310", true, "Invalid index for token vector",
         "Exception found executing command GetInputCurve DistillationCurve O"},
        {"SetInputCurve O A LightEndsCurve PROPANE 0.3", true, "Invalid index for token vector",
         "Exception found executing command GetInputCurve DistillationCurve O"},
        // A word that is no finite number, or a kind it does not know, changes nothing.
        {"SetInputCurve O A DistillationCurve nan 310", false, "x nan must be a finite number",
         "Exception found executing command SetInputCurve O A DistillationCurve nan 310"},
        {"SetInputCurve O A LightEndsCurve PROPANE inf", false, "amount inf must be a finite number",
         "Exception found executing command SetInputCurve O A LightEndsCurve PROPANE inf"},
        {"SetInputCurve O A Curve 1 2", true, "Unknown kind Curve in SetInputCurve", "Error"},
        {"GetInputCurve DistillationCurve O A", true,
         "0.0000000e+000 3.1000000e+002 5.0000000e-001 4.0000000e+002 ", "OK"},
        {"GetInputCurve LightEnds O A", true, "PROPANE 0.3 ", "OK"},
        {"DeleteDistillationCurve O A", true, "Deleted Distillation Curve From (O,A)", "OK"},
        {"DeleteMolecularWeightCurve O A", true, "Deleted Molecular Weight Curve From (O,A)", "OK"},
        {"DeleteLiquidDensityCurve O A", true, "Deleted Liquid Density Curve From (O,A)", "OK"},
        {"GetInputCurve DistillationCurve O A", true, "", "OK"},
        {"GetInputCurve MWCurve O A", true, "", "OK"},
        {"GetInputCurve DensityCurve O A", true, "", "OK"},

        {"SetDensityTCurve O A 300 850 350 820 q", true, "", "OK"},  // texts of the line before
        {"GetInputCurve DensityTCurve O A", true,
         "3.0000000e+002 8.5000000e+002 3.5000000e+002 8.2000000e+002 ", "OK"},
        {"SetDensityTCurve O A q", true,
         "3.0000000e+002 8.5000000e+002 3.5000000e+002 8.2000000e+002 ", "OK"},
        {"GetInputCurve DensityTCurve O A", true, "", "OK"},
        // Without the closing "q" the pairs read so far stay.
        {"SetDensityTCurve O A 300 850 350", false, "Invalid index for token vector",
         "Exception found executing command SetDensityTCurve O A 300 850 350"},
        {"GetInputCurve DensityTCurve O A", true, "3.0000000e+002 8.5000000e+002 ", "OK"},
        // A temperature left without its density is not stored.
        {"SetDensityTCurve O A 300 850 350 q", true, "3.0000000e+002 8.5000000e+002 ", "OK"},
        {"GetInputCurve DensityTCurve O A", true, "3.0000000e+002 8.5000000e+002 ", "OK"},
        {"DeleteDensityTCurve O A", true, "3.0000000e+002 8.5000000e+002 ", "OK"},
        {"GetInputCurve DensityTCurve O A", true, "", "OK"},
    };
    // Two rules follow from the rows. SetInputCurve at an x that exists replaces its value, 300 by
    // 310 at 0, and the whole curve then reads back in exponent form instead of as typed.
    // SetDensityTCurve empties the curve before it reads pairs: a lone "q" clears it, and sending
    // 300 850 again lists that pair once. A line refused halfway has therefore already lost the
    // old curve.
    RunOilCommandSteps(m, steps);
}

TEST(OilAssayCommands, EveryInputChangeMarksTheBlendsMadeFromTheAssay)
{
    // The delete commands run here on an assay that has nothing to delete and must mark all the
    // same, so the mark follows from the command and not from a comparison of old and new data.
    const char* const lines[] = {
        "AssayBulkValue O A MW 200",        "AddLightEnds O A PROPANE 0.1",        "DeleteLightEnds O A",
        "AddChromoPoint O A METHANE 0.1",   "DeleteChromoData O A",                "AddDistillationCurve O A 0 300",
        "AddMolecularWeightCurve O A 0 1",  "AddLiquidDensityCurve O A 0 800",     "DeleteDistillationCurve O A",
        "DeleteMolecularWeightCurve O A",   "DeleteLiquidDensityCurve O A",        "SetInputCurve O A MWCurve 1 2",
        "SetDensityTCurve O A 300 850 q",   "DeleteDensityTCurve O A",
    };
    for (const char* line : lines) {
        // A new manager for each line, since a mark left by an earlier line would hide a command
        // that fails to set one.
        OilManager m;
        SendText(m, "AddOil O");
        SendText(m, "AddAssay O A");
        SendText(m, "AddAssay O Other");
        SendText(m, "AddAssay O R");
        KYRAssay& result = *m.oils[0]->assays[2];
        KYRAssay& other = *m.oils[0]->assays[1];
        // A stands second in the list, so a search that looked only at the first parent would miss
        // it.
        result.parentAssays = {"Other", "A"};
        other.parentAssays = {"R"};
        SendText(m, line);
        EXPECT_TRUE(result.parentChanged) << line;
        // Other is made from R, and R from A, yet Other stays unmarked: the mark reaches the
        // assays that name the changed one as a parent and is not passed on from there.
        EXPECT_FALSE(other.parentChanged) << line;
    }
}

TEST(OilAssayCommands, CutAndItsFailures)
{
    OilManager m;
    MakeCuttableOil(m);
    // SetIsAssayCut writes no result text, so its rows expect the answer of the row before: the
    // "YES" after "yes" is the old reply, and the flag is in fact cleared, as the next row shows.
    // A cut that fails is reported in the result text with status "Error" while the command itself
    // returns true; only a line with too few words returns false. A host therefore has to look at
    // the status to know whether an assay was cut.
    const OilCommandStep steps[] = {
        {"IsAssayCut O A", true, "NO", "OK"},
        {"Cut O A", true, "Cut assay A from oil O", "OK"},
        {"IsAssayCut O A", true, "YES", "OK"},
        // Only the exact word "YES" sets the flag.
        {"SetIsAssayCut O A yes", true, "YES", "OK"},
        {"IsAssayCut O A", true, "NO", "OK"},
        {"SetIsAssayCut O A YES", true, "NO", "OK"},
        {"IsAssayCut O A", true, "YES", "OK"},
        {"Cut O B USERANGESET", true,
         "Failed cutting assay B from oil O - Invalid curve in KYRAssay::GetCurveFromOwnerAndType", "Error"},
        // The option is set even though the cut failed; its flag is not touched.
        {"GetValueFromAssay O B -12321 HYPOPHYSPROPS", true, "RANGEBASED", "OK"},
        {"GetVarStatusFromAssay O B -12321 HYPOPHYSPROPS", true, "NO", "OK"},
        {"IsAssayCut O B", true, "NO", "OK"},
        {"Cut X A", true, "Failed cutting assay A from oil X - Could not find oil named X", "Error"},
        {"Cut O Z", true, "Failed cutting assay Z from oil O - Could not find assay named Z", "Error"},
        {"Cut O", false, "Invalid index for token vector", "Exception found executing command Cut O"},
    };
    RunOilCommandSteps(m, steps);
    // The cut marks the blends made from the assay.
    OilManager n;
    MakeCuttableOil(n);
    // B is never cut or edited here; naming A as its parent is enough for A's cut to mark it.
    n.oils[0]->assays[1]->parentAssays = {"A"};
    SendText(n, "Cut O A");
    EXPECT_TRUE(n.oils[0]->assays[1]->parentChanged);
}

TEST(OilAssayCommands, ResultsOfACutAssay)
{
    OilManager m;
    MakeCuttableOil(m);
    SendText(m, "Cut O A");
    const KYRAssay& a = *m.oils[0]->assays[0];
    // Both checks stop the test on failure, because the code below indexes the cuts and compares
    // against ten of them.
    ASSERT_TRUE(a.IamCut);
    ASSERT_EQ(a.cuts.size(), 10u);

    std::string names;
    // The reply closes each name with a semicolon, the last one included. An unknown blend name
    // gives this same list and no error.
    for (const auto& c : a.cuts) names += c->name + ";";
    // The steps hold pointers: expected texts live as long as the steps.
    const std::string volumeFractions = a.GetPseudoComposition("VOLUME");
    // The expected texts come from the assay itself, so these rows check that a command reaches
    // the right method and passes its text on unchanged; the numbers are checked further down. The
    // pointers into Report and ProductDistribution hold only while the assay keeps those strings,
    // so no row may cut A again. After the "nonsense" row the status stays "Error" even for good
    // answers, since GetPseudoFraction and GetCurve do not write it.
    const OilCommandStep steps[] = {
        {"GetPseudoCompNames O A", true, names.c_str(), "OK"},
        {"GetPseudoCompNames O A NoSuchBlend", true, names.c_str(), "OK"},
        {"GetPseudoCompNames O B", true, "", "OK"},
        {"GetPseudoCompNames X A", true, "Error in GetPseudoCompNames", "Error"},
        {"GetPseudoCompProperties X A", true, "Error processing GetPseudoCompProperties command", "Error"},
        {"GetPseudoCompProperties O B", true, "", "OK"},
        {"GetAssayValues O A x Volume", true, "", "Error"},
        {"GetAssayValues O B x VolFrac", true, "", "OK"},
        {"GetAssayReport O A", true, a.Report.c_str(), "OK"},
        {"GetAssayReport O B", true, "", "OK"},
        {"nonsense", false, "Invalid command", "Error"},
        {"GetPseudoFraction O A VOLUME", true, volumeFractions.c_str(), "Error"},
        {"GetCurve O A PRODUCTDISTRIBUTION", true, a.ProductDistribution.c_str(), "Error"},
        {"GetCurve O A NOSUCHTYPE", true, "Unknown curve type NOSUCHTYPE in GetCurve", "Error"},
        {"GetCurve O B D86", false, "Invalid curve in KYRAssay::GetCurveFromOwnerAndType",
         "Exception found executing command GetCurve O B D86"},
    };
    RunOilCommandSteps(m, steps);

    // Name and family, then 17 fields, each followed by ";".
    const std::string props = SendText(m, "GetPseudoCompProperties O A");
    // Ten cuts with 2 + 17 = 19 fields each make 190 separators.
    EXPECT_EQ(CountOccurrences(props, ";"), 10u * 19u);
    const KYROilCut& c0 = *a.cuts[0];
    // The 2 in the length counts the semicolons after name and family.
    EXPECT_EQ(props.substr(0, c0.name.size() + c0.family.size() + 2), c0.name + ";" + c0.family + ";");
    EXPECT_NE(props.find(";" + tov::CFormatExponent3(c0.ld60, 12, 5) + ";" + tov::CFormatExponent3(c0.mw, 12, 5) + ";"),
              std::string::npos);

    // The cut fractions of each basis add up to the whole oil.
    for (const char* basis : {"VolFrac", "MassFrac", "MoleFrac"}) {
        const std::string text = SendText(m, std::string("GetAssayValues O A x ") + basis);
        // Here the last number is followed by a semicolon too, unlike in the curve texts below.
        EXPECT_EQ(text.back(), ';');
        const std::vector<double> x = SemicolonNumbers(text);
        ASSERT_EQ(x.size(), 10u) << basis;
        double sum = 0.0;
        for (size_t i = 0; i < 10; ++i) sum += x[i];
        // A fraction below 1 written with eight digits is off by at most 5e-9, so ten of them stay
        // within 5e-8, inside the limit.
        EXPECT_NEAR(sum, 1.0, 1e-7) << basis;  // eight digits written
    }

    // 29 fractions from 0 to 1, each with its value; no trailing ";".
    const std::string d86 = SendText(m, "GetCurve O A D86");
    const std::vector<double> v = SemicolonNumbers(d86);
    // The 58 numbers are 29 pairs: fraction i stands at 2 * i and its temperature at 2 * i + 1,
    // which puts the last fraction at index 56.
    ASSERT_EQ(v.size(), 58u);
    EXPECT_NE(d86.back(), ';');
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[56], 1.0);
    for (size_t i = 0; i < 29; ++i) EXPECT_DOUBLE_EQ(v[2 * i], kCurveSampleFractions[i]);
    // Each temperature is compared with the one a pair earlier; equal neighbours are allowed, so a
    // flat stretch passes.
    for (size_t i = 1; i < 29; ++i) EXPECT_GE(v[2 * i + 1], v[2 * i - 1]);  // a distillation curve rises

    // The calculated TBP runs through the points given.
    const std::vector<double> tbp = SemicolonNumbers(SendText(m, "GetCurve O A TBP"));
    ASSERT_EQ(tbp.size(), 58u);
    // Index 29 holds the temperature at fraction 0.5, where the input gives 500.
    EXPECT_NEAR(tbp[2 * 14 + 1], 500.0, 1.0);  // fraction 0.5
    // The straight line between 0.1 at 400 and 0.3 at 450 passes through 425 at 0.2. The limit of
    // 30 is wide because the curve need not be straight between the points given.
    EXPECT_NEAR(tbp[2 * 8 + 1], 450.0 - 50.0 * 0.5, 30.0);  // fraction 0.2, between 400 and 450
}

// GetCurve TBP looks first for the calculated curve, INTERNAL myCompleteTBP, and then for the one
// the user entered, ME TBP. The test removes the curves one after the other to reach each stage.
TEST(OilAssayCommands, TbpFallsBackToTheUsersCurve)
{
    OilManager m;
    MakeCuttableOil(m);
    SendText(m, "Cut O A");
    KYRAssay& a = *m.oils[0]->assays[0];
    const int complete = a.GetCurveFromOwnerAndType("INTERNAL", "myCompleteTBP");
    // Erasing shifts the curves behind this one, so the index is not used again and each later
    // removal looks its curve up anew.
    a.curves.erase(a.curves.begin() + complete);
    const std::string expected = CurveSamplesText(a.CurveOf("ME", "TBP"), 1.0);
    EXPECT_EQ(SendText(m, "GetCurve O A TBP"), expected);
    EXPECT_EQ(SemicolonNumbers(expected).size(), 58u);
    // Only TBP falls back.
    a.curves.erase(a.curves.begin() + a.GetCurveFromOwnerAndType("INTERNAL", "myD86"));
    std::string status, result;
    EXPECT_FALSE(m.Command("GetCurve O A D86", status, result));
    // Without the user's curve too, the look-up fails.
    a.curves.erase(a.curves.begin() + a.GetCurveFromOwnerAndType("ME", "TBP"));
    // With both TBP curves gone the second look-up throws, and the command turns that into a
    // refusal whose result is the text of the exception.
    EXPECT_FALSE(m.Command("GetCurve O A TBP", status, result));
    EXPECT_EQ(result, "Invalid curve in KYRAssay::GetCurveFromOwnerAndType");
}

TEST(OilAssayCommands, PhysicalPropertyCurves)
{
    OilManager m;
    MakeCuttableOil(m);
    SendText(m, "Cut O A");
    const KYRAssay& a = *m.oils[0]->assays[0];
    // The steps hold pointers: expected texts live as long as the steps.
    const std::string densities = a.GetPropertyAgainstTemperature("MassDensity", 3, 300.0, 400.0);
    // The command and the method take their words in different orders. The line has the basis
    // before the property, the call the property first; in the temperature mode the line ends with
    // the number of points, while the call above takes it before the two temperatures.
    const std::string viscosities = a.GetPropertyAlongDistillation("DynamicViscosity", "VOLUMEPCT", 320.0);
    // An empty result with status "OK" is a normal answer here: zero points give no pairs, and a
    // basis that is not known, such as WEIGHT, gives none either. A missing count, in contrast,
    // refuses the line. The first row sets the status to "Error" so that the later "OK" must come
    // from the command itself.
    const OilCommandStep steps[] = {
        {"nonsense", false, "Invalid command", "Error"},
        // Neither mode: both texts stay.
        {"GetPhysicalPropertyCurve O A Pressure MassDensity 300 400 3", true,
         "Unknown mode Pressure in GetPhysicalPropertyCurve", "Error"},
        {"GetPhysicalPropertyCurve O A Temperature MassDensity 300 400 3", true,
         densities.c_str(), "OK"},
        {"GetPhysicalPropertyCurve O A Temperature MassDensity 300 400 0", true, "", "OK"},
        {"GetPhysicalPropertyCurve O A Distillation VOLUMEPCT DynamicViscosity 320", true,
         viscosities.c_str(), "OK"},
        {"GetPhysicalPropertyCurve O A Distillation WEIGHT MassDensity 300", true, "", "OK"},
        {"GetPhysicalPropertyCurve O A Temperature MassDensity 300 400", false, "Invalid index for token vector",
         "Exception found executing command GetPhysicalPropertyCurve O A Temperature MassDensity 300 400"},
    };
    RunOilCommandSteps(m, steps);
    // The density of the cut oil falls as it warms.
    const std::vector<double> d = SemicolonNumbers(a.GetPropertyAgainstTemperature("MassDensity", 3, 300.0, 400.0));
    // Three points make six numbers, temperature and density in turn, so the densities stand at
    // the odd indexes.
    ASSERT_EQ(d.size(), 6u);
    EXPECT_GT(d[1], d[3]);
    EXPECT_GT(d[3], d[5]);
    // Wide bounds around the LD60 of 800 given to the assay; a density in another unit, such as
    // 0.8, would fall outside.
    EXPECT_GT(d[1], 600.0);
    EXPECT_LT(d[1], 1000.0);
}

}  // namespace
