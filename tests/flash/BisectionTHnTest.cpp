/*
 * Checks the THn bisection, which looks for the pressure that gives a specified enthalpy, against
 * a model simple enough to solve by hand. The package makes enthalpy fall by 1 per kPa, and a
 * substitute PT flash declares all vapour and records each pressure it is given. A test sets the
 * specification on the feed, runs the flash, then reads the search path from that record and the
 * answer from the feed's pressure. The last test skips the search and calls the phase fraction
 * correction directly.
 */
#include "flash/BisectionTHn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flash/FlashSettings.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Vapour enthalpy 1000 - P (kJ/kmol, P in kPa), liquid 100 below it.
class FallingEnthalpyAccess : public FlashPkgAccess {
public:
    int FindStdPropertyIndex(int stdId) const override { return stdId; }
    double CalculatePhaseProperty(int index, int phaseType, int, PropertyResultCache*, double P, double,
                                  const double*) override
    {
        if (index == kStdCp) return 100.0;
        return 1000.0 - P - (phaseType == FlashPhase::kTypeVapour ? 0.0 : 100.0);
    }
};

// All vapour at every pressure; records the pressures it is run at.
class VapourPT : public BasicFlashObject {
public:
    VapourPT() : BasicFlashObject(nullptr, "VapourPT") {}
    int Flash(FlashFluid& fluid, int) override
    {
        pressures.push_back(fluid.Phase(FlashFluid::kFeed)->Pressure());
        fluid.myEqmVLPhases = 2;
        fluid.Phase(FlashFluid::kVapour)->SetFraction(1.0);
        fluid.Phase(FlashFluid::kFirstLiquid)->SetFraction(0.0);
        return 0;
    }
    std::vector<double> pressures;
};

class ModelTHn : public BisectionTHn {
public:
    // The same VapourPT goes into both helpers_ and ptHelper_, so code that uses either one
    // reaches the recorder. pt is a third, typed pointer to it through which tests read the
    // pressures.
    ModelTHn() : BisectionTHn(nullptr, "BisectionTHn")
    {
        DeleteHelpers();
        pt = new VapourPT();
        helpers_.assign(1, pt);
        ptHelper_ = pt;
    }
    VapourPT* pt = nullptr;
};

class BisectionTHnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        flash.Prepare(&access);
        FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        feed->Composition() = {0.4, 0.6};
        feed->SetPressure(3000.0);
        feed->SetTemperature(300.0);
    }
    int Run(double hSpec, int initFlags)
    {
        fluid.Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, hSpec);
        return flash.Flash(fluid, initFlags);
    }
    FallingEnthalpyAccess access;
    ModelTHn flash;
    FlashFluid fluid{1, 0, 2};
};

TEST_F(BisectionTHnModel, InternalStartIsAtmosphericWithFiftyKilopascalSteps)
{
    EXPECT_EQ(Run(1000.0 - 400.0, 0), 0);
    const std::vector<double>& p = flash.pt->pressures;
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0], 101.325);
    EXPECT_DOUBLE_EQ(p[1], 151.325);
    // The vapour enthalpy 1000 - P equals the specified 600 at P = 400 kPa.
    EXPECT_NEAR(fluid.Phase(FlashFluid::kFeed)->Pressure(), 400.0, 1e-4);
    // With the caller's start the search steps by 10 kPa from the feed's pressure.
    flash.pt->pressures.clear();
    fluid.Phase(FlashFluid::kFeed)->SetPressure(300.0);
    EXPECT_EQ(Run(1000.0 - 350.0, 1), 0);
    EXPECT_EQ(flash.pt->pressures[0], 300.0);
    EXPECT_DOUBLE_EQ(flash.pt->pressures[1], 310.0);
}

TEST_F(BisectionTHnModel, EnthalpyAboveTheVapourAtTheLowerBoundEndsAfterTheSecondClamp)
{
    // An enthalpy of 5000 would need P = 1000 - 5000 = -4000 kPa, so no positive pressure can meet
    // it. The search must stop with a code, its last run being at realC.
    EXPECT_EQ(Run(5000.0, 0), kFlashOutOfBounds);
    const std::vector<double>& p = flash.pt->pressures;
    EXPECT_EQ(p.back(), flash.Settings().realC);
}

TEST_F(BisectionTHnModel, LargeResidualWithoutAVanishingPhaseFails)
{
    flash.SetCurrentFluid(&fluid);
    for (FlashStatePoint* end : {&flash.Low(), &flash.High()}) {
        end->SetFraction(FlashFluid::kVapour, 1.0);
        end->SetFraction(FlashFluid::kFirstLiquid, 0.0);
    }
    fluid.myEqmVLPhases = 2;
    struct Case {
        double residual;
        int code;
    };
    // Both ends hold the same all-vapour split, so no phase disappears between them to explain a
    // jump in enthalpy. A residual of 2.5 is still accepted and 3.5 is not.
    for (const Case c : {Case{2.5, 0}, Case{3.5, kFlashFailed}}) {
        flash.SetReturnCode(0);
        flash.CorrectPhaseFractions(100.0 + c.residual, 100.0);
        EXPECT_EQ(flash.ReturnCode(), c.code) << c.residual;
    }
}

}  // namespace
