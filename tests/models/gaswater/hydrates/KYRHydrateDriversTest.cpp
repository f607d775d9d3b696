// Formation drivers and entry points of the hydrate object: mixture check,
// range and count limits, structure choice, stability verdict, status texts
// and the result texts, on a Peng-Robinson package and on a fake flash.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/gaswater/hydrates/HydratePackageSupport.h"
#include "models/gaswater/hydrates/KYRHydrate.h"

namespace {

using hydratetest::FakeHydrateFluid;

// Adds nothing to the package fixture; it only gives these tests their own suite name.
class HydrateDrivers : public hydratetest::HydratePackageTest {};

TEST_F(HydrateDrivers, MixtureCheck)
{
    // A missing water compound and water at zero fraction are treated differently. With the
    // compound present, a two-phase request is switched to three-phase and code 2 returned.
    // Without the compound the request fails with -20 and stays as it was, and only a three-phase
    // request goes on with code 2.
    const struct {
        const char* what;
        bool withWater;
        std::vector<double> z;
        bool twoPhase;
        long code;
        bool twoPhaseAfter;
    } cases[] = {
        {"no former", true, {1.0, 0.0, 0.0}, false, -6, false},
        {"water present", true, {0.5, 0.5, 0.0}, true, 0, true},
        {"water at zero fraction", true, {0.0, 0.5, 0.5}, true, 2, false},
        {"no water compound, two-phase", false, {0.5, 0.5}, true, -20, true},
        {"no water compound, three-phase", false, {0.5, 0.5}, false, 2, false},
    };
    for (const auto& c : cases) {
        if (c.withWater)
            MakePackage({"Water", "Methane", "Ethane"});
        else
            MakePackage({"Methane", "Ethane"});
        KYRHydrate h(&access, pkg, 0);
        h.wantTwoPhaseHydrate = c.twoPhase;
        std::string message;
        EXPECT_EQ(h.CheckMixture(c.z.data(), message), c.code) << c.what;
        // Code 0 leaves the message empty; any other code, 2 included, brings its status text.
        EXPECT_EQ(message, c.code == 0 ? "" : h.StatusMessage(c.code)) << c.what;
        EXPECT_EQ(h.wantTwoPhaseHydrate, c.twoPhaseAfter) << c.what;
        ASSERT_EQ(Api().TovDeletePkg(pkg, message), 0);
    }
    // The status texts need no compounds, so an empty package is enough.
    EXPECT_EQ(KYRHydrate(&access, Add(), 0).StatusMessage(-6), "Hydrate sI or sII can not form for the specified mixture");
}

TEST_F(HydrateDrivers, WaterAtZeroFractionContinuesAsThreePhase)
{
    MakePackage({"Water", "Methane"});
    KYRHydrate h(&access, pkg, 0);
    const double z[2] = {0.0, 1.0};
    // The pressure is the unknown here and goes in as the undefined marker. The first argument of
    // the call is a set of request bits: 1 asks for the formation pressure, 4 for the stability
    // verdict.
    double T = 280.0, P = kUndefinedValue;
    int stable = 5;
    std::string structure, result, status, message;
    const long code = h.CalculateHydrateFormation(1, true, 1, T, P, z, stable, structure, result, status, message);
    // Code 2 from the mixture check must not end the calculation: a pressure is still found, and
    // the text about assumed water goes to the status.
    EXPECT_GE(code, 0) << message;
    EXPECT_EQ(status, "No water was found in mixture - free water will be assumed");
    EXPECT_FALSE(h.wantTwoPhaseHydrate);
    EXPECT_GT(P, 1000.0);
    EXPECT_DOUBLE_EQ(std::stod(result), P);
}

TEST_F(HydrateDrivers, RangeMessagesUseTheCallersUnits)
{
    MakePackage({"Water", "Methane"});
    KYRHydrate h(&access, pkg, 0);
    h.SetUnits("C", "bar");
    EXPECT_EQ(h.pressureUnit, "bar");
    const double z[2] = {0.5, 0.5};
    double T = -1.0;
    std::string structure, message;
    // Arguments stay in K and kPa whatever units are set; only the message is converted. The 5.0
    // is 5 kPa, below the lower limit of 10 kPa that the message shows as 0.1 bar. Read as 5 bar
    // it would lie within the range.
    EXPECT_EQ(h.CalculateFormationTemperature(T, 1, 5.0, z, structure, message), 6);
    EXPECT_EQ(T, kUndefinedValue);
    EXPECT_EQ(message, "Cannot calculate formation temperature because pressure was outside "
                       "( 1.00000e-01 to  1.00000e+04) bar");
    double P = -1.0;
    // 400 K lies outside 150 to 350 K, which the message gives as -123.15 to 76.85 C.
    EXPECT_EQ(h.CalculateFormationPressure(P, 1, 400.0, z, structure, message), 5);
    EXPECT_EQ(message, "Cannot calculate formation pressure because temperature was outside (-123.15 to   76.85) C");
    // An undefined input has codes of its own, 3 and 4. It has to be recognised before the range
    // check, which the marker would fail as well.
    EXPECT_EQ(h.CalculateFormationPressure(P, 1, kUndefinedValue, z, structure, message), 3);
    EXPECT_EQ(h.CalculateFormationTemperature(T, 1, kUndefinedValue, z, structure, message), 4);
    // Not a known engine number, so the call returns -7 although temperature and mixture are fine.
    h.engine = 3;
    EXPECT_EQ(h.CalculateFormationPressure(P, 1, 280.0, z, structure, message), -7);

    // A unit the conversion refuses falls back to the internal one.
    FakeHydrateFluid fake{{"Water", "Methane"}};
    KYRHydrate f(&fake, 1, 0);
    f.SetUnits("furlong", "bar");
    // Each unit is judged by itself: the refused temperature unit becomes K while bar is kept.
    EXPECT_EQ(f.temperatureUnit, "K");
    EXPECT_EQ(f.pressureUnit, "bar");
}

TEST_F(HydrateDrivers, LineSearchFindsNothingBelowItsStart)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    KYRHydrate h(&access, pkg, 0);
    h.pressureMin = 5000.0;  // the methane point at 273.2 K lies near 2700 kPa
    // The root search is called directly here, so the Langmuir constants for structure 0 at this
    // temperature are computed first.
    h.CalculateLangmuirMunck(0, 273.2);
    double P = 0.0;
    std::string message;
    EXPECT_EQ(h.RootByBrentPressure(z, 0, 273.2, P, message), -11);
    EXPECT_EQ(P, kUndefinedValue);
    // The lower bound in the text is the changed pressureMin, so the message gives the range
    // really searched.
    EXPECT_EQ(message, "Failed to find hydrate formation pressure between ( 5.00000e+03 to  1.00000e+06) kPa");
}

TEST_F(HydrateDrivers, NegativeSelectRootSeeksTheRisingBranch)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    KYRHydrate h(&access, pkg, 0);
    double P = 0.0;
    std::string structure, message;
    // The second argument selects the branch. This mixture has no root on the one that -1 asks
    // for, so the call ends with -11, an unknown structure and the undefined marker instead of
    // falling back to the other branch.
    EXPECT_EQ(h.CalculateFormationPressure(P, -1, 280.0, z, structure, message), -11);
    EXPECT_EQ(structure, "?");
    EXPECT_EQ(P, kUndefinedValue);
}

TEST_F(HydrateDrivers, StructureChoice)
{
    // The marker is lower than any pressure, so it has to be sorted out before the comparison.
    // Otherwise {100, no} with lowerWins set would pick sII.
    const double no = -12321.0;
    const struct {
        const char* what;
        double values[2];
        bool lowerWins;
        // The index is 0 both for sI and for "neither", so only the name "?" tells a failure. A
        // tie gives index 0 too: 100 and 100.000005 differ by less than the tolerance of 1e-5 and
        // are named together.
        int index;
        const char* name;
    } cases[] = {
        {"neither", {no, no}, true, 0, "?"},
        {"only sI", {100.0, no}, true, 0, "sI"},
        {"only sII", {no, 100.0}, true, 1, "sII"},
        {"within the tolerance", {100.0, 100.0 + 5e-6}, true, 0, "sI and sII"},
        {"lower pressure wins", {200.0, 100.0}, true, 1, "sII"},
        {"higher temperature wins", {280.0, 281.0}, false, 1, "sII"},
    };
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(KYRHydrate::ChooseStructure(c.values, 1e-5, c.lowerWins, no, name), c.index) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
    }
}

TEST_F(HydrateDrivers, StabilityVerdict)
{
    MakePackage({"Water", "Methane"});
    const struct {
        const char* what;
        // List mode keeps the verdict but empties the message, so the old text must not survive
        // there.
        int listMode;
        // Equal pressures count as stable. Without a formation pressure the verdict is -1, yet the
        // call itself still returns 0.
        double P, Pform;
        int stable;
        const char* message;
    } cases[] = {
        {"equal pressures", 0, 2000.0, 2000.0, 1,
         "Hydrate formation pressure <= system pressure ( 2.00000e+03 <=  2.00000e+03) kPa - Hydrate Phase is Stable"},
        {"above", 0, 1000.0, 2000.0, 0,
         "Hydrate formation pressure > system pressure ( 2.00000e+03 >  1.00000e+03) kPa - Hydrate Phase is Unstable"},
        {"above in list mode", 1, 1000.0, 2000.0, 0, ""},
        {"no formation pressure", 0, 1000.0, -12321.0, -1,
         "I could not find a hydrate formation pressure for this system"},
    };
    for (const auto& c : cases) {
        KYRHydrate h(&access, pkg, c.listMode);
        // 7 and "old" are values the call would not produce, so an output left untouched shows up.
        int stable = 7;
        std::string message = "old";
        EXPECT_EQ(h.CompareWithSystemPressure(c.P, c.Pform, stable, message), 0) << c.what;
        EXPECT_EQ(stable, c.stable) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        // Anything other than 1 or 0 reads as UNDEFINED.
        EXPECT_EQ(h.YesNoText(stable), c.stable == 1 ? "YES" : c.stable == 0 ? "NO" : "UNDEFINED");
    }
}

TEST_F(HydrateDrivers, StatusTextsJoinNewestFirstInListMode)
{
    MakePackage({"Water", "Methane"});
    for (int listMode : {0, 1}) {
        KYRHydrate h(&access, pkg, listMode);
        std::string status;
        // Codes 0 and 9 leave the status alone, so 9, which a grid search returns when its flash
        // budget runs out, does not reach the status text.
        h.AppendStatus(0, status);
        h.AppendStatus(9, status);
        EXPECT_EQ(status, "");
        h.AppendStatus(2, status);
        h.AppendStatus(22, status);
        // In list mode a new text goes in front of the older ones, separated by ";" and a line
        // break; otherwise it replaces what was there.
        EXPECT_EQ(status, listMode ? h.StatusMessage(22) + ";\n" + h.StatusMessage(2) : h.StatusMessage(22));
    }
    KYRHydrate h(&access, pkg, 0);
    EXPECT_EQ(h.StatusMessage(-13), "Minimum number of points for hydrate curve is 2");
    EXPECT_EQ(h.StatusMessage(-14), "Maximum number of points for hydrate curve is 1000");
    EXPECT_EQ(h.StatusMessage(55), "Status code 55 was not recognized.  ");
    EXPECT_EQ(h.StatusMessage(kHydrateEFail), "Fatal Error (Try/Catch) : Please contact your KYR representative");
}

TEST_F(HydrateDrivers, CurvePointCountLimits)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    const struct {
        int pointCount;
        // Zero points has its own code 21. One point is below the minimum of 2 and 1001 is just
        // above the maximum of 1000.
        long code;
    } cases[] = {{0, 21}, {1, -13}, {1001, -14}};
    for (const auto& c : cases) {
        KYRHydrate h(&access, pkg, 0);
        // At least one element, so that data() points at real storage even for zero points.
        std::vector<double> P(std::max(c.pointCount, 1)), T(std::max(c.pointCount, 1));
        int count = c.pointCount;
        std::string result = "kept", status = "kept", message;
        EXPECT_EQ(h.CalculateHydrateCurve(c.pointCount, false, 1, z, count, P.data(), T.data(), result, status,
                                          message, 274.0, 288.0, 10.0, 1e5),
                  c.code);
        // count goes in as the requested number and comes back as the number of points found,
        // while the result text is not touched on these early exits.
        EXPECT_EQ(count, 0);
        EXPECT_EQ(message, h.StatusMessage(c.code));
        EXPECT_EQ(result, "kept");
    }
}

TEST_F(HydrateDrivers, CurveEndCases)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    {
        // Line search: the first point already lies above the high pressure.
        KYRHydrate h(&access, pkg, 0);
        // Engine 1 is the line search; the blocks below keep the default, which is the grid
        // search.
        h.engine = 1;
        int count = 5;
        std::vector<double> P(5), T(5);
        std::string result, status, message;
        EXPECT_EQ(h.CalculateHydrateCurve(5, false, 1, z, count, P.data(), T.data(), result, status, message, 274.0,
                                          288.0, 10.0, 1000.0),
                  22);
        // The point that crosses the upper pressure limit is kept and counted, and the curve ends
        // there with code 22. The slots behind it hold the undefined marker.
        EXPECT_EQ(count, 1);
        EXPECT_GT(P[0], 1000.0);
        EXPECT_EQ(P[1], kUndefinedValue);
    }
    {
        // Grid search: one temperature gives no curve.
        KYRHydrate h(&access, pkg, 0);
        int count = 5;
        std::vector<double> P(5), T(5);
        std::string result, status, message;
        EXPECT_EQ(h.CalculateHydrateCurve(5, false, 1, z, count, P.data(), T.data(), result, status, message, 280.0,
                                          280.0, 10.0, 1e5),
                  -16);
        EXPECT_EQ(message, "Could not find sufficient points to calculate hydrate curve");
        EXPECT_EQ(status, "Error");
        // Too few points leave just the end mark as the result text, without any pairs.
        EXPECT_EQ(result, "-1.23210000000000e+04");
    }
    {
        // No former: the clamped count of unset pairs, then the end mark.
        KYRHydrate h(&access, pkg, 0);
        // Pure water has no hydrate former, so the mixture check stops the curve with -6.
        const double water[2] = {1.0, 0.0};
        int count = 2;
        std::vector<double> P(2), T(2);
        std::string result, status, message;
        EXPECT_EQ(h.CalculateHydrateCurve(2, false, 1, water, count, P.data(), T.data(), result, status, message,
                                          274.0, 288.0, 10.0, 1e5),
                  -6);
        const std::string no = "-1.23210000000000e+04";
        // Two requested points give two unset pairs: one blank inside a pair, two blanks after it,
        // and the end mark last. For this code the pairs are written, unlike in the block above.
        EXPECT_EQ(result, no + " " + no + "  " + no + " " + no + "  " + no);
    }
}

TEST_F(HydrateDrivers, FormationResultTexts)
{
    MakePackage({"Water", "Methane"});
    const double z[2] = {0.5, 0.5};
    {
        KYRHydrate h(&access, pkg, 1);
        h.SetDefaultNumberFormat();
        double T = 280.0, P = 10000.0;
        int stable = 0;
        std::string structure, result, status, message;
        // 1 | 4 asks for the formation pressure and the verdict in one call.
        ASSERT_EQ(h.CalculateHydrateFormationBoth(1 | 4, 1, T, P, z, stable, structure, result, status, message), 0)
            << status;
        EXPECT_EQ(stable, 1);
        EXPECT_EQ(structure, "sI");
        char pair[128];
        // Built after the call, so the expected text uses the value the call left in P. The field
        // widths are part of the format: positive numbers are padded to 21 characters.
        std::snprintf(pair, sizeof pair, "%21.14e;%21.14e", 280.0, P);
        // No formation temperature was asked for: its text is empty. The
        // two-phase run ends on three phases, so the three-phase run answers.
        EXPECT_EQ(result, std::string(pair) + ";" + ";" + ";sI;H-V-Lw;YES");
        EXPECT_NE(status.find("Hydrate Phase is Stable"), std::string::npos) << status;
    }
    {
        KYRHydrate h(&access, pkg, 0);
        double T = 280.0, P = 1000.0;
        int stable = 7;
        std::string structure, result, status, message;
        // Only the verdict is requested, so the result text is the bare "NO".
        ASSERT_EQ(h.CalculateHydrateFormation(4, false, 1, T, P, z, stable, structure, result, status, message), 0);
        EXPECT_EQ(result, "NO");
        EXPECT_EQ(stable, 0);
        EXPECT_EQ(P, 1000.0);  // the system pressure stays
    }
}

TEST_F(HydrateDrivers, AThrowingFlashFailsAndLeavesNoObjectRegistered)
{
    FakeHydrateFluid fake{{"Water", "Methane"}};
    fake.throwOnFlash = true;
    {
        // The inner scope destroys the hydrate before the last check, so that the count of open
        // handles covers its destructor.
        KYRHydrate h(&fake, 1, 0);
        // The constructor registers four objects. They are registered even though the fake is set
        // to throw, because only the flash does so.
        EXPECT_EQ(fake.registered, 4);
        const double z[2] = {0.5, 0.5};
        double T = 280.0, P = 1000.0;
        int stable = 0;
        std::string structure = "sI", result, status, message;
        // The exception must not leave the entry point: it becomes a return code, and the "sI"
        // passed in is replaced by "?".
        EXPECT_EQ(h.CalculateHydrateFormation(1, false, 1, T, P, z, stable, structure, result, status, message),
                  kHydrateEFail);
        EXPECT_EQ(structure, "?");
        // Tests for a prefix: the fatal error text has to come first, and more text may follow it.
        EXPECT_EQ(message.rfind(h.StatusMessage(kHydrateEFail), 0), 0u);
        int count = 3;
        double Ps[3], Ts[3];
        // The same object is used again after the failure and has to fail in the same orderly way.
        EXPECT_EQ(h.CalculateHydrateCurve(3, false, 1, z, count, Ps, Ts, result, status, message, 274.0, 288.0, 10.0,
                                          1e5),
                  kHydrateEFail);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(status, "Error");
    }
    // All four handles are given back although both calls failed.
    EXPECT_EQ(fake.registered, 0);
}

}  // namespace
