#include "flash/BisectionFlash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "FakeFlashPkgAccess.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// A PT flash of a model mixture: vapour fraction linear in T between 350
// and 360 K and falling with pressure; a pure compound boils at exactly
// 350 K. Records every state it is run at.
class ModelPT : public BasicFlashObject {
public:
    ModelPT() : BasicFlashObject(nullptr, "ModelPT") {}
    int Flash(FlashFluid& fluid, int) override
    {
        const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        const double T = feed->Temperature();
        const double P = feed->Pressure();
        temperatures.push_back(T);
        pressures.push_back(P);
        if (code < 0 && code != kFlashUnstableAtPhaseLimit) return code;
        if (P > failAbove && P < failBelow) return kFlashFailed;
        // The band moves up 10 K per decade of pressure above 100 kPa (down
        // on a retrograde branch, where vapour grows with pressure).
        const double shift = (rising ? -10.0 : 10.0) * std::log10(P / 100.0);
        const double v = std::clamp((T - 350.0 - shift) / width, 0.0, 1.0);
        fluid.myEqmVLPhases = 2;
        fluid.Phase(FlashFluid::kVapour)->SetFraction(v);
        fluid.Phase(FlashFluid::kFirstLiquid)->SetFraction(1.0 - v);
        for (int s = FlashFluid::kVapour; s <= FlashFluid::kFirstLiquid; ++s) {
            fluid.Phase(s)->Composition() = s == FlashFluid::kVapour ? std::vector<double>{0.7, 0.3}
                                                                     : std::vector<double>{0.2, 0.8};
            fluid.Phase(s)->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
        return code;
    }
    std::vector<double> temperatures;
    std::vector<double> pressures;
    int code = 0;
    double width = 10.0;
    bool rising = false;
    // Pressures (kPa) between which every flash fails.
    double failAbove = 0.0, failBelow = 0.0;
};

// Exposes the bisection flashes with the model PT helper in place of the table's.
template <class Base>
class Model : public Base {
public:
    Model() : Base(nullptr, Base::kClassId == BisectionPV::kClassId ? "BisectionPV" : "BisectionTV")
    {
        this->DeleteHelpers();
        pt = new ModelPT();
        this->helpers_.assign(1, pt);
        this->ptHelper_ = pt;
    }
    ModelPT* pt = nullptr;
};

// Phase volumes by phase type for the volume basis.
class VolumeAccess : public FakeFlashPkgAccess {
public:
    double CalculatePhaseProperty(int index, int phaseType, int, PropertyResultCache*, double, double,
                                  const double*) override
    {
        if (index - 100 == kStdVolume) return phaseType == FlashPhase::kTypeVapour ? 30.0 : 0.1;
        return -32767.0;
    }
};

class BisectionModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        pv.Prepare(&access);
        tv.Prepare(&access);
        FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        feed->Composition() = {0.4, 0.6};
        feed->SetPressure(100.0);
        feed->SetTemperature(400.0);
    }
    void Spec(double vf) { fluid.Phase(FlashFluid::kVapour)->SetFraction(vf); }
    double FeedT() { return fluid.Phase(FlashFluid::kFeed)->Temperature(); }
    double FeedP() { return fluid.Phase(FlashFluid::kFeed)->Pressure(); }

    VolumeAccess access;
    Model<BisectionPV> pv;
    Model<BisectionTV> tv;
    FlashFluid fluid{1, 0, 2};
};

TEST(SafeDivideValues, GuardsAtExpMinus150)
{
    EXPECT_EQ(SafeDivide(1.0, 4.0), 0.25);
    EXPECT_EQ(SafeDivide(1.0, 0.0), std::exp(150.0));
    EXPECT_EQ(SafeDivide(1.0, -1e-70), -std::exp(150.0));
}

TEST_F(BisectionModel, PressureVapourFractionSolvesInsideTheBand)
{
    Spec(0.3);
    EXPECT_EQ(pv.Flash(fluid, 0), 0);
    EXPECT_NEAR(FeedT(), 353.0, 1e-6);
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kVapour)->Fraction(), 0.3);
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kFirstLiquid)->Fraction(), 0.7);
    // initFlags 0 starts at 300 K whatever the feed's temperature.
    EXPECT_EQ(pv.pt->temperatures.front(), 300.0);
}

TEST_F(BisectionModel, SpecsAtTheEndsSearchJustInsideAndSpecOneEndsAllVapour)
{
    struct Case {
        double spec;
        double target;
    };
    for (const Case c : {Case{0.0, 1e-8}, Case{1.0, 0.99999999}}) {
        Spec(c.spec);
        pv.Flash(fluid, 0);
        EXPECT_EQ(pv.Target(), c.target) << c.spec;
    }
    // After a spec of 1 the liquids hold nothing and the vapour everything.
    EXPECT_EQ(fluid.Phase(FlashFluid::kVapour)->Fraction(), 1.0);
    EXPECT_EQ(fluid.Phase(FlashFluid::kFirstLiquid)->Fraction(), 0.0);
}

TEST_F(BisectionModel, FailingPtFlashGivesMinusFiveAfterALastPointAtTheStart)
{
    pv.pt->code = kFlashFailed;
    Spec(0.5);
    EXPECT_EQ(pv.Flash(fluid, 1), kFlashInitFailed);
    EXPECT_EQ(pv.pt->temperatures.back(), 400.0);
    // No failed point ever became a bracket end.
    EXPECT_EQ(pv.Lower().temperature, -1.0);
    EXPECT_EQ(pv.Upper().temperature, 1e10);
}

TEST_F(BisectionModel, BracketFailureClearsTheRetrogradeSwitchForThatRunOnly)
{
    pv.pt->code = kFlashFailed;
    pv.Settings().integerA = 1;
    Spec(0.5);
    EXPECT_EQ(pv.Flash(fluid, 1), kFlashInitFailed);
    EXPECT_EQ(pv.Settings().integerA, 1);
}

TEST_F(BisectionModel, VolumeBasisGivesTheVapourShareOfThePhaseVolumes)
{
    pv.BindFluid(&fluid);
    pv.SetTarget(0.5);
    pv.Settings().integerB = 1;
    // 355 K: mole fraction 0.5; volumes 30 and 0.1.
    EXPECT_NEAR(pv.EvaluateAt(100.0, 355.0), 0.5 * 30.0 / (0.5 * 30.0 + 0.5 * 0.1), 1e-12);
    // All liquid: the empty vapour adds nothing.
    EXPECT_EQ(pv.EvaluateAt(100.0, 300.0), 0.0);
    EXPECT_EQ(pv.Fraction(1), 1.0);
}

TEST_F(BisectionModel, UpdateBracketsReplacesEndsAndUnsetsAnEndPassedOver)
{
    pv.BindFluid(&fluid);
    pv.SetTarget(0.5);
    pv.UnsetLowerT();
    pv.UnsetUpperT();
    EXPECT_EQ(pv.UpdateBracketsT(1, 2, 100.0, 300.0, 0.1), -1);
    EXPECT_EQ(pv.Lower().temperature, 300.0);
    // Above the target and below the lower end: the new upper end, the lower end unset.
    EXPECT_EQ(pv.UpdateBracketsT(1, 2, 100.0, 290.0, 0.8), 1);
    EXPECT_EQ(pv.Upper().temperature, 290.0);
    EXPECT_EQ(pv.Lower().temperature, -1.0);
    EXPECT_EQ(pv.Lower().value, -1e10);
    // A failed point is no end.
    EXPECT_EQ(pv.UpdateBracketsT(1, 2, 100.0, 280.0, kNotSetValue), 0);
}

TEST_F(BisectionModel, SecantStepIsCappedAtAQuarterOfTheTemperature)
{
    // A band 1000 K wide: the secant aims far beyond the fixed step.
    pv.pt->width = 1000.0;
    pv.BindFluid(&fluid);
    pv.SetState(100.0, 351.0);
    pv.SetTarget(0.99);
    pv.BracketT(351.0, 1);
    const std::vector<double>& t = pv.pt->temperatures;
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[1], 371.0);  // the fixed 20 K step
    EXPECT_NEAR(t[2] - t[1], 0.25 * t[1], 1e-9);
}

TEST_F(BisectionModel, TemperatureVapourFractionStartsAt100kPaAndStepsByExp07)
{
    fluid.Phase(FlashFluid::kFeed)->SetTemperature(365.0);
    Spec(0.3);
    EXPECT_EQ(tv.Flash(fluid, 0), 0);
    EXPECT_DOUBLE_EQ(fluid.Phase(FlashFluid::kVapour)->Fraction(), 0.3);
    const std::vector<double>& p = tv.pt->pressures;
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0], 100.0);
    // 365 K at 100 kPa is vapour beyond the target: the pressure rises by exp(0.7).
    EXPECT_NEAR(p[1], 100.0 * std::exp(0.7), 1e-9);
    // The vapour fraction 0.3 at 365 K lies where 365 - 350 - 10 log10(P/100) = 3.
    EXPECT_NEAR(FeedP(), 100.0 * std::pow(10.0, 1.2), 1e-4);
}

TEST_F(BisectionModel, PressureSearchEndsAfterARunOfFailedFlashesAroundTheSolution)
{
    // The solution at 365 K and vapour fraction 0.3, 1584.9 kPa, lies in a
    // band where the PT flash fails; the bracket ends outside it hold.
    struct Band {
        double above, below;
    };
    for (const Band band : {Band{1000.0, 2500.0}, Band{1500.0, 1600.0}}) {
        fluid.Phase(FlashFluid::kFeed)->SetPressure(100.0);
        fluid.Phase(FlashFluid::kFeed)->SetTemperature(365.0);
        Spec(0.3);
        tv.pt->failAbove = band.above;
        tv.pt->failBelow = band.below;
        tv.pt->pressures.clear();
        EXPECT_EQ(tv.Flash(fluid, 0), kFlashFailed) << band.above;
        const std::vector<double>& p = tv.pt->pressures;
        const auto failed = std::count_if(p.begin(), p.end(), [&](double x) { return x > band.above && x < band.below; });
        // Each failed point halves the way to a bracket end that stays put:
        // the search stops at the first run, not at the iteration limit.
        EXPECT_LE(failed, 3 * BisectionFlash::kFailedRunLimit) << band.above;
        EXPECT_LT(p.size(), 80u) << band.above;
    }
}

TEST_F(BisectionModel, RetrogradePressureBracketStepsByAnEighth)
{
    tv.pt->rising = true;
    tv.BindFluid(&fluid);
    tv.SetState(100.0, 352.0);
    tv.SetTarget(0.3);
    tv.Settings().integerA = 1;
    tv.BracketP(100.0, 1);
    const std::vector<double>& p = tv.pt->pressures;
    // The pre-search takes p and p + 0.5 and finds its lower end at once.
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[1], 100.5);
    EXPECT_EQ(p[2], 100.0);
    EXPECT_NEAR(p[3] / p[2], std::exp(-0.0875), 1e-12);
}

TEST_F(BisectionModel, SecantStepInLnPNeverChangesPressureTenfold)
{
    tv.BindFluid(&fluid);
    tv.SetState(100.0, 355.0);
    tv.SetTarget(0.0001);
    tv.BracketP(100.0, 1);
    const std::vector<double>& p = tv.pt->pressures;
    for (size_t k = 1; k < p.size(); ++k) EXPECT_LE(std::fabs(std::log(p[k] / p[k - 1])), std::log(10.0) + 1e-12);
}

TEST_F(BisectionModel, PhaseCountAboveTheFractionArrayIsRefused)
{
    FlashFluid wide(8, 0, 2);
    wide.Phase(FlashFluid::kFeed)->Composition() = {0.5, 0.5};
    wide.Phase(FlashFluid::kFeed)->SetPressure(100.0);
    wide.Phase(FlashFluid::kFeed)->SetTemperature(300.0);
    EXPECT_EQ(pv.Flash(wide, 0), kFlashTooManyPhases);
    EXPECT_EQ(pv.ReturnCodeText(kFlashTooManyPhases),
              "The number of phases in the fluid is larger than the maximum allowed by the flash");
    EXPECT_TRUE(pv.pt->temperatures.empty());
}

}  // namespace
