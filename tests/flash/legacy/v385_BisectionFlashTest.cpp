/*
 * Tests the v385 bisection flashes that look for the temperature or pressure giving a specified
 * vapour fraction, and the bubble and dew pressure flashes. The specification goes in through the
 * fraction of the vapour slot, and the answer comes back in the feed's temperature or pressure.
 * Most results are checked by an independent PT flash at the found state, which must return the
 * fraction asked for. The rest look at the targets, the bracket ends and the log trace to see how
 * the search went.
 */
#include "flash/legacy/v385_BisectionFlash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_BisectionPV.h"
#include "flash/legacy/v385_BisectionTV.h"
#include "flash/legacy/v385_FlashPBo.h"
#include "flash/legacy/v385_FlashPTn.h"
#include "support/TempLogFolder.h"

namespace {

// One propane and n-butane system serves the suite; each test makes its own flashes and fluids
// from it.
class V385BisectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        butanes = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Propane", "n-Butane"});
    }
    static void TearDownTestSuite()
    {
        delete butanes;
        butanes = nullptr;
    }
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(butanes->ok);
    }

    template <class T = BasicFlashObject>
    static std::unique_ptr<T> Make(int32_t classId)
    {
        // The cast is unchecked, so T must be the class that classId stands for or a base of it.
        std::unique_ptr<T> flash(static_cast<T*>(CreateFlashObject(1, classId, nullptr)));
        if (flash) flash->Prepare(&butanes->access);
        return flash;
    }

    // Feed at P and T with the vapour slot holding the specified fraction.
    static std::unique_ptr<FlashFluid> Fluid(double P, double T, double vf)
    {
        auto fluid = butanes->Fluid(2, P, T, z);
        // This fraction is the specification for the PV and TV flashes, not a start value, so it
        // must be set before the flash.
        fluid->Phase(FlashFluid::kVapour)->SetFraction(vf);
        return fluid;
    }

    // The vapour fraction of a version-1 PT flash of the feed at P and T.
    static double VapourFractionAt(double P, double T)
    {
        // A new flash and a new fluid for each call, so no start values from the search under test
        // can colour the check.
        auto pt = Make(v385_FlashPTn::kClassId);
        auto fluid = Fluid(P, T, 0.0);
        EXPECT_EQ(pt->Flash(*fluid, 0), 0);
        return fluid->Phase(FlashFluid::kVapour)->Fraction();
    }

    static flashtest::PrSystem* butanes;
    static const std::vector<double> z;
};
flashtest::PrSystem* V385BisectionTest::butanes = nullptr;
const std::vector<double> V385BisectionTest::z = {0.4, 0.6};

TEST_F(V385BisectionTest, PvTemperatureGivesTheSpecifiedFractionInAPtFlash)
{
    auto pv = Make(v385_BisectionPV::kClassId);
    ASSERT_NE(pv, nullptr);
    auto fluid = Fluid(500.0, 1.0, 0.5);  // the temperature is not a start value
    // Codes above zero are accepted as well; the PT flash below decides whether the answer is
    // right.
    ASSERT_GE(pv->Flash(*fluid, 0), 0);
    const double T = fluid->Phase(FlashFluid::kFeed)->Temperature();
    EXPECT_GT(T, 250.0);
    EXPECT_LT(T, 320.0);
    EXPECT_NEAR(VapourFractionAt(500.0, T), 0.5, 1e-5);
}

TEST_F(V385BisectionTest, TvPressureGivesTheSpecifiedFractionInAPtFlash)
{
    auto tv = Make(v385_BisectionTV::kClassId);
    ASSERT_NE(tv, nullptr);
    // Here the temperature is the given value and the 1 kPa merely fills the slot that receives
    // the answer.
    auto fluid = Fluid(1.0, 300.0, 0.5);
    ASSERT_GE(tv->Flash(*fluid, 0), 0);
    const double P = fluid->Phase(FlashFluid::kFeed)->Pressure();
    EXPECT_GT(P, 100.0);
    EXPECT_NEAR(VapourFractionAt(P, 300.0), 0.5, 1e-5);
}

TEST_F(V385BisectionTest, BubblePressureGivesAnIncipientVapour)
{
    auto pb = Make(v385_FlashPBo::kClassId);
    ASSERT_NE(pb, nullptr);
    // The 0.7 must not influence a bubble point; a flash that took it for its target would fail
    // the check for zero vapour below.
    auto fluid = Fluid(100.0, 300.0, 0.7);
    ASSERT_GE(pb->Flash(*fluid, 0), 0);
    const double P = fluid->Phase(FlashFluid::kFeed)->Pressure();
    EXPECT_NEAR(VapourFractionAt(P, 300.0), 0.0, 1e-5);
    // Just below the bubble pressure the vapour appears.
    EXPECT_GT(VapourFractionAt(0.99 * P, 300.0), 0.0);
}

TEST_F(V385BisectionTest, BoundaryFractionsWorkOnTheClampedTargets)
{
    // A fraction of exactly 0 or 1 holds over a whole range of temperatures and marks no single
    // point. Targets slightly inside, 1e-8 and 0.99999999, do mark one.
    for (const double vf : {0.0, 1.0}) {
        auto pv = Make<v385_BisectionPV>(v385_BisectionPV::kClassId);
        auto fluid = Fluid(500.0, 300.0, vf);
        // The stale 0.25 must be gone afterwards, or the fractions would add up to more than 1
        // beside a vapour fraction of 1.
        fluid->Phase(4)->SetFraction(0.25);  // left over from an earlier result
        ASSERT_GE(pv->Flash(*fluid, 0), 0) << vf;
        EXPECT_DOUBLE_EQ(pv->Target(), vf == 0.0 ? 1e-8 : 0.99999999);
        const double T = fluid->Phase(FlashFluid::kFeed)->Temperature();
        EXPECT_NEAR(VapourFractionAt(500.0, T), vf, 1e-5) << vf;
        if (vf == 1.0) {
            // The result is written as exactly 1 with the other phases at exactly 0, although the
            // search itself worked on 0.99999999.
            EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 1.0);
            for (int s = FlashFluid::kFirstLiquid; s < fluid->PhaseCount(); ++s)
                EXPECT_EQ(fluid->Phase(s)->Fraction(), 0.0) << s;
        }
    }
}

TEST_F(V385BisectionTest, NegatedValuesAreNotTakenForFailedPtFlashes)
{
    // Under the direction setting every successful value is 0 or negative.
    // On this feed the negated fraction falls with temperature, against the
    // expected slope, so no bracket exists; but both searches must walk on
    // (and set both ends) rather than stop at their first value.
    auto pv = Make<v385_BisectionPV>(v385_BisectionPV::kClassId);
    // With this setting both the target and the computed fractions change sign, so 0.5 becomes
    // -0.5. A negative value therefore cannot serve as a mark of failure.
    pv->Settings().integerA = 1;
    auto fluid = Fluid(500.0, 300.0, 0.5);
    EXPECT_EQ(pv->Flash(*fluid, 0), kFlashInitFailed);
    EXPECT_DOUBLE_EQ(pv->Target(), -0.5);
    // These limits tell a bracket end that was set during the search from one still at its
    // starting value.
    EXPECT_GT(pv->Lower().temperature, 0.0);
    EXPECT_LT(pv->Upper().temperature, 1e10);
    EXPECT_LE(pv->Lower().value, 0.0);
    EXPECT_LE(pv->Upper().value, 0.0);
}

TEST_F(V385BisectionTest, ANarrowBracketStopsTheFlash)
{
    // A single compound boils at one temperature: the vapour fraction jumps
    // from 0 to 1 and never meets 0.5, so only the bracket width ends it.
    flashtest::PrSystem pure(TOVDB_LIBRARY_FOLDER, {"Propane"});
    ASSERT_TRUE(pure.ok);
    for (const int32_t id : {v385_BisectionPV::kClassId, v385_BisectionTV::kClassId}) {
        std::unique_ptr<v385_BisectionFlash> flash(static_cast<v385_BisectionFlash*>(CreateFlashObject(1, id, nullptr)));
        flash->Prepare(&pure.access);
        // The start of 300 K and 500 kPa belongs to one specification and one unknown, and the
        // loop swaps their roles: pressure is given for PV, temperature for TV.
        auto fluid = pure.Fluid(2, 500.0, 300.0, {1.0});
        fluid->Phase(FlashFluid::kVapour)->SetFraction(0.5);
        const int code = flash->Flash(*fluid, 1);
        EXPECT_NE(code, kFlashIterationLimit) << id;
        // Liquid and vapour are the same compound: not a trivial solution.
        EXPECT_NE(code, kFlashTrivialSolution) << id;
        // The width is in kelvin for PV and in kPa for TV, so each has its own limit below. The
        // absolute value is taken because the ends need not be in rising order.
        const double width = id == v385_BisectionPV::kClassId
                                 ? flash->Upper().temperature - flash->Lower().temperature
                                 : flash->Upper().pressure - flash->Lower().pressure;
        EXPECT_LT(std::fabs(width), id == v385_BisectionPV::kClassId ? 0.0001 : 0.005) << id;
    }
}

TEST_F(V385BisectionTest, PressureFlashesRefuseBeforeTheHelperRuns)
{
    auto pb = Make<v385_FlashPBo>(v385_FlashPBo::kClassId);
    auto fluid = butanes->Fluid(0, 100.0, 300.0, z);  // no liquid slot
    fluid->Phase(FlashFluid::kVapour)->SetFraction(0.3);
    // The refusal has to come before anything is written: the fraction and pressure checked next
    // must still be the caller's own, and not a target already handed to the helper.
    EXPECT_EQ(pb->Flash(*fluid, 0), kFlashNeedsLiquid);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.3);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Pressure(), 100.0);
}

TEST_F(V385BisectionTest, DewPressureHandsAVapourFractionOfExactlyOne)
{
    auto pd = Make<v385_FlashPDo>(v385_FlashPDo::kClassId);
    auto fluid = Fluid(100.0, 300.0, 0.2);
    ASSERT_GE(pd->Flash(*fluid, 0), 0);
    // The dew flash works through a TV flash. Its target shows that a fraction of 1 was passed on
    // and then clamped, in place of the 0.2 held by the fluid.
    auto* tv = static_cast<v385_BisectionTV*>(pd->TVHelper());
    ASSERT_NE(tv, nullptr);
    EXPECT_DOUBLE_EQ(tv->Target(), 0.99999999);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 1.0);
    const double P = fluid->Phase(FlashFluid::kFeed)->Pressure();
    EXPECT_NEAR(VapourFractionAt(P, 300.0), 1.0, 1e-5);
}

TEST_F(V385BisectionTest, WithoutStartValuesTheSearchesBeginAt300KAnd100kPa)
{
    const struct {
        int32_t id;
        const char* trace;
    } cases[] = {
        {v385_BisectionPV::kClassId, "Bracket T, t =300, sign =1"},
        {v385_BisectionTV::kClassId, "Bracket P, p =100, sign =1"},
    };
    for (const auto& c : cases) {
        auto plain = Make(c.id);
        auto fluid = Fluid(500.0, 300.0, 0.5);
        // The unknown is set away from the expected start, 250 K against 300 K for PV and 2000 kPa
        // against 100 kPa for TV. With a second argument of 0 these values must be ignored.
        fluid->Phase(FlashFluid::kFeed)->SetTemperature(c.id == v385_BisectionPV::kClassId ? 250.0 : 300.0);
        fluid->Phase(FlashFluid::kFeed)->SetPressure(c.id == v385_BisectionPV::kClassId ? 500.0 : 2000.0);
        ASSERT_GE(plain->Flash(*fluid, 0), 0);

        // The log folder and the debug level are in place before the traced flash is made, so its
        // output lands in the temporary folder from the beginning.
        tov::test::TempLogFolder logs(kFlashLogger);
        SetLoggerLevels(kLogDebug, kFlashLogger);
        auto traced = Make(c.id);
        auto again = Fluid(500.0, 300.0, 0.5);
        again->Phase(FlashFluid::kFeed)->SetTemperature(c.id == v385_BisectionPV::kClassId ? 250.0 : 300.0);
        again->Phase(FlashFluid::kFeed)->SetPressure(c.id == v385_BisectionPV::kClassId ? 500.0 : 2000.0);
        ASSERT_GE(traced->Flash(*again, 0), 0);
        // Logging is switched off before the comparisons, so a failing check cannot leave the
        // debug level on for later tests. An assertion that fails on the line above would still
        // skip this.
        SetLoggerLevels(0, kFlashLogger);
        // The trace leaves the result alone.
        EXPECT_EQ(again->Phase(FlashFluid::kFeed)->Temperature(), fluid->Phase(FlashFluid::kFeed)->Temperature());
        // Exact equality is intended: both runs start from the same input and take the same steps,
        // so even the last digit must match.
        EXPECT_EQ(again->Phase(FlashFluid::kFeed)->Pressure(), fluid->Phase(FlashFluid::kFeed)->Pressure());
        EXPECT_NE(logs.Read(traced->GetLogger()).find(c.trace), std::string::npos) << c.id;
    }
}

}  // namespace
