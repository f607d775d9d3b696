// Oil command texts as a careless or hostile host sends them: empty, blank,
// huge, non-finite and out-of-range words, unknown sub-words. Each is refused
// or reported with its code and a text naming the word, and leaves the oils
// as they were; a failed cut or recall is told by its code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OilHostSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::OilReply;

class OilCommandWordsHost : public hosttest::OilSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OilSession::SetUp());
        ASSERT_NO_FATAL_FAILURE(CutAssay("Crude1", "A1"));
        Send("AddAssay Crude1 Empty");
    }

    // The whole collection as text, after a neutral command: a store takes
    // the earlier reply into its text.
    std::string Snapshot()
    {
        Send("GetNumberOfOils");
        return Send("Store");
    }
};

const std::string kExceptionStatus = "Exception found executing command ";

TEST_F(OilCommandWordsHost, BadWordsFailNamingTheWordAndChangeNothing)
{
    const std::string hugeWord(100000, '7');
    const std::string hugeName(100000, 'x');
    struct Case {
        std::string command;
        long code;
        std::string text;  // the start of the answer
        std::string status;  // "" for the status of a command refused in the oil manager
    };
    const std::vector<Case> cases = {
        // The package refuses an empty line before the oil manager sees it.
        {"", TOV_E_FAIL, "", "-"},
        {"   ", TOV_E_FAIL, "Invalid command", "Error"},
        {hugeName, TOV_E_FAIL, "Invalid command", "Error"},
        {"frob Crude1", TOV_E_FAIL, "Invalid command", "Error"},
        // Cut counts and curve points have ceilings, checked before any work.
        {"AssayBulkValue Crude1 A1 NUMBEROFCUTS 100000", TOV_E_FAIL,
         "NUMBEROFCUTS 100000 is above the ceiling 200", ""},
        {"AssayBulkValue Crude1 A1 NUMBEROFCUTS 1e9", TOV_E_FAIL, "NUMBEROFCUTS 1e9 is above the ceiling 200", ""},
        {"AssayBulkValue Crude1 A1 NUMBEROFCUTS nan", TOV_E_FAIL, "NUMBEROFCUTS nan must be a whole number", ""},
        {"AssayBulkValue Crude1 A1 NUMBEROFCUTS -3", TOV_E_FAIL, "NUMBEROFCUTS -3 must not be negative", ""},
        {"AssayBulkValue Crude1 A1 LD60 inf", TOV_E_FAIL, "LD60 inf must be a finite number", ""},
        {"GetPhysicalPropertyCurve Crude1 A1 Temperature MassDensity 300 600 1000000000", TOV_E_FAIL,
         "points 1000000000 is above the ceiling 10000", ""},
        {"GetPhysicalPropertyCurve Crude1 A1 Temperature MassDensity 300 600 " + hugeWord, TOV_E_FAIL,
         "points 777", ""},
        {"GetPhysicalPropertyCurve Crude1 A1 Temperature MassDensity 300 600 -5", TOV_E_FAIL,
         "points -5 must not be negative", ""},
        {"GetPhysicalPropertyCurve Crude1 A1 Temperature MassDensity inf 600 5", TOV_E_FAIL,
         "temperature inf must be a finite number above 0 and at most 1e+06 K", ""},
        {"GetPhysicalPropertyCurve Crude1 A1 Distillation VOLUME MassDensity 1e-400", TOV_E_FAIL,
         "temperature 1e-400 must be a finite number above 0", ""},
        {"GetPhysicalPropertyCurve Crude1 A1 Distillation VOLUME MassDensity 300K", TOV_E_FAIL,
         "temperature 300K is not a number", ""},
        // Input points: a NaN percent never reaches the cut.
        {"AddDistillationCurve Crude1 A1 nan 500", TOV_E_FAIL, "x nan must be a finite number", ""},
        {"AddDistillationCurve Crude1 A1 50 1e999", TOV_E_FAIL, "y 1e999 must be a finite number", ""},
        // A share distilled lies in 0 to 100; two negative numbers remove a point.
        {"AddDistillationCurve Crude1 A1 -5000 500", TOV_E_FAIL, "x -5000 must lie within 0 and 100", ""},
        {"AddDistillationCurve Crude1 A1 1e308 500", TOV_E_FAIL, "x 1e308 must lie within 0 and 100", ""},
        {"AddMolecularWeightCurve Crude1 A1 100.5 300", TOV_E_FAIL, "x 100.5 must lie within 0 and 100", ""},
        {"SetInputCurve Crude1 A1 DistillationCurve -5 500", TOV_E_FAIL, "x -5 must lie within 0 and 100", ""},
        {"SetInputCurve Crude1 A1 DistillationCurve 1e308 500", TOV_E_FAIL, "x 1e308 must lie within 0 and 100",
         ""},
        {"SetDensityTCurve Crude1 A1 -0 850 q", TOV_E_FAIL, "temperature -0 must be a finite number above 0", ""},
        {"SetDensityTCurve Crude1 A1 300 850 350 nan q", TOV_E_FAIL, "density nan must be a finite number", ""},
        {"AddLightEnds Crude1 A1 PROPANE inf", TOV_E_FAIL, "amount inf must be a finite number", ""},
        {"AddBlend Crude1 B1 99999999999 A1", TOV_E_FAIL, "count 99999999999 is above the ceiling 1000000", ""},
        {"AddBlend Crude1 B1 -1 A1", TOV_E_FAIL, "count -1 must not be negative", ""},
        {"BlendWithFlows R Crude1 1 A1 nan MASS", TOV_E_FAIL, "flow nan must be a finite number", ""},
        // The cuts of a range count like NUMBEROFCUTS; its limits are temperatures.
        {"AddRangeToRangeSet Crude1 Default R9 1e9 300 400 X X X X X X X X X X X", TOV_E_FAIL,
         "NuCuts of range R9 1e9 is above the ceiling 200", ""},
        {"SetValueToRange Crude1 Default Range-1 MaxT inf", TOV_E_FAIL,
         "MaxT of range Range-1 inf must be a finite number above 0", ""},
        {"SetRange Crude1 A1 R1 10 nan 500 q", TOV_E_FAIL, "MinT of range R1 nan must be a finite number", ""},
        // Indexes: one beyond the list is the command's bad index, whatever its size.
        {"GetNameFromOilColl Crude1 RangeSets -9223372036854775808", TOV_S_OIL_REPORTED_FAILURE,
         "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        {"GetNameFromOilColl Crude1 RangeSets 4294967296", TOV_S_OIL_REPORTED_FAILURE,
         "Invalid index for rangeset in GetNameFromOilColl", "Error"},
        {"GetNameFromOilColl Crude1 RangeSets 0.5", TOV_E_FAIL, "index 0.5 must be a whole number", ""},
        // Unknown sub-words are reported, never answered with the earlier reply.
        {"GetNamesFromOilColl Crude1 Frob X", TOV_S_OIL_REPORTED_FAILURE,
         "Unknown collection Frob in GetNamesFromOilColl", "Error"},
        {"GetValueFromAssay Crude1 A1 -12321 Frob", TOV_S_OIL_REPORTED_FAILURE,
         "Unknown item Frob in GetValueFromAssay", "Error"},
        {"GetCurve Crude1 A1 Frob", TOV_S_OIL_REPORTED_FAILURE, "Unknown curve type Frob in GetCurve", "Error"},
        // The third word names a blend: one the oil lacks is no request for the oil's own assay.
        {"GetAssayBulkProperty Crude1 A1 FROBNICATE", TOV_S_OIL_REPORTED_FAILURE,
         "Unknown blend FROBNICATE in GetAssayBulkProperty", "Error"},
        {"DeleteDistribution Crude1 A1 NoDist", TOV_S_OIL_REPORTED_FAILURE,
         "Unknown distribution NoDist in DeleteDistribution", "Error"},
        {"GetPhysicalPropertyCurve Crude1 A1 Pressure MassDensity 300 600 5", TOV_S_OIL_REPORTED_FAILURE,
         "Unknown mode Pressure in GetPhysicalPropertyCurve", "Error"},
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string shown = c.command.substr(0, 80);
        Send("GetNumberOfOils");  // an earlier answer the case must not hand back
        const OilReply r = Oil(c.command);
        EXPECT_EQ(r.code, c.code) << shown << ": " << r.text;
        EXPECT_EQ(r.text.substr(0, c.text.size()), c.text) << shown;
        const std::string status = c.status == "-"  ? ""
                                   : c.status.empty() ? kExceptionStatus + c.command.substr(0, 511 - kExceptionStatus.size())
                                                      : c.status;
        EXPECT_EQ(r.status, status) << shown;
        const std::string message = Message();
        if (c.code == TOV_E_FAIL)
            EXPECT_EQ(message.substr(0, 28), "Error processing oil command") << shown;
        else
            EXPECT_EQ(message, r.text.substr(0, message.size())) << shown;
        EXPECT_EQ(Snapshot(), before) << shown;
    }
}

TEST_F(OilCommandWordsHost, AFailedCutOrRecallHasItsOwnCode)
{
    // A successful command after a failed one has code 0 whatever status it leaves.
    OilReply r = Oil("Cut Crude1 Empty");
    EXPECT_EQ(r.code, TOV_S_OIL_REPORTED_FAILURE);
    EXPECT_EQ(r.text.substr(0, 38), "Failed cutting assay Empty from oil Cr");
    EXPECT_EQ(r.status, "Error");
    r = Oil("AddDistillationCurve Crude1 Empty 0 330");
    EXPECT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(r.status, "Error");  // left as the cut set it
    EXPECT_EQ(Send("IsAssayCut Crude1 Empty"), "NO");
    EXPECT_EQ(Oil("Cut Crude1 A1").code, 0);

    const std::string before = Snapshot();
    r = Oil("Recall", "no oil here");
    EXPECT_EQ(r.code, TOV_S_OIL_REPORTED_FAILURE);
    EXPECT_EQ(r.text, "Invalid Oil String");
    EXPECT_EQ(r.status, "Error");
    EXPECT_EQ(Snapshot(), before);

    // A TBP curve whose temperatures fall as the percent rises is no curve to cut.
    Send("AddAssay Crude1 Falling");
    Send("AssayBulkValue Crude1 Falling LD60 850");
    for (const char* point : {"0 600", "30 520", "70 430", "100 350"})
        Send(std::string("AddDistillationCurve Crude1 Falling ") + point);
    r = Oil("Cut Crude1 Falling");
    EXPECT_EQ(r.code, TOV_S_OIL_REPORTED_FAILURE) << r.text;
    EXPECT_NE(r.text.find("Not Monotonic"), std::string::npos) << r.text;
    EXPECT_EQ(Send("IsAssayCut Crude1 Falling"), "NO");
    Send("DeleteAssay Crude1 Falling");

    // A stored text whose cut holds NaN (or a field beyond int) adds no oil:
    // its compounds would read nan.
    const std::string stored = Send("Store");
    struct Edit {
        std::string from, to, message;
    } edits[] = {
        {" Beginxmol ", " Beginxmol nan Endxmol Beginxmol ", "xmol nan must be a finite number"},
        {" BeginliqtconEq ", " BeginliqtconEq 1e999 EndliqtconEq BeginliqtconEq ",
         "liqtconEq 1e999 must be a whole number"},
    };
    Send("DeleteOil Crude1");
    const std::string empty = Snapshot();
    for (const Edit& e : edits) {
        std::string text = stored;
        const size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.from;
        text.replace(at, e.from.size(), e.to);
        r = Oil("Recall", text);
        EXPECT_EQ(r.code, TOV_E_FAIL) << e.message;
        EXPECT_EQ(r.text, e.message);
        EXPECT_EQ(Snapshot(), empty) << e.message;
        EXPECT_EQ(Send("GetNumberOfOils"), "0");
    }
    // The text as stored recalls and installs as before.
    EXPECT_EQ(Oil("Recall", stored).code, 0);
    EXPECT_EQ(Oil("InstallOil Crude1 A1").code, 0) << Message();
    for (const double z : Composition("Crude1", "A1")) EXPECT_TRUE(std::isfinite(z));
}

}  // namespace
