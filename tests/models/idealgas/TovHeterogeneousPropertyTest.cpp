/*
 * Checks the properties that pass a calculation on to another property picked by the package's
 * phase type. The fixture builds one package whose Z factor, volume and ln phi dispatchers are
 * linked to ideal-gas or scripted partners with known results, while the expansivity and ln gamma
 * classes work on top of those dispatchers. A test sets a state, reads a dispatcher, then changes
 * the phase type and expects the other link's value or the missing marker -12321. The last test
 * builds smaller packages of its own, where Bind must throw because a partner is absent.
 */
#include "models/idealgas/TovHeterogeneousProperty.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/idealgas/TovIdealGasZFactor.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Links are set before Bind, and the two compounds are added after it. The pointers are borrowed
// from the package, so the fixture never deletes them.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vapourZ = pkg.Append<igtest::Scripted>("VapourZ");
        liquidZ = pkg.Append<igtest::Scripted>("LiquidZ");
        // The two Z values lie far apart, so the number returned shows which link answered.
        vapourZ->value = 0.98;
        liquidZ->value = 0.004;
        z = pkg.Append<TovHeterogeneousZFactor>("TovHeterogeneousZFactor", kStdZFactor);
        z->SetPhaseLink(TOVProperty::kVapourPhase, vapourZ);
        z->SetPhaseLink(TOVProperty::kLiquidPhase, liquidZ);

        idealVolume = pkg.Append<TovIdealGasVolume>("TovIdealGasVolume");
        volume = pkg.Append<TovHeterogeneousVolume>("TovHeterogeneousVolume", kStdVolume);
        // The liquid link stays empty here, which the tests use to get a missing volume and a
        // missing expansivity.
        volume->SetPhaseLink(TOVProperty::kVapourPhase, idealVolume);
        dVdT = pkg.Append<TovHeterogeneousdVdTp>("TovHeterogeneousdVdTp", kStdDVdTp);

        idealLnPhi = pkg.Append<TovIdealGasLnFugacityCoefficient>("TovIdealGasLnFugacityCoefficient");
        liquidLnPhi = pkg.Append<igtest::Scripted>("LiquidLnPhi");
        // This is the scripted standard-state value minus ln P, so adding ln P back and
        // subtracting f0 leaves a liquid ln gamma of zero.
        liquidLnPhi->vector = [](TOVPropertyPackage& p, int i) { return 0.25 * (i + 1) - p.GetLnPressure(); };
        lnPhi = pkg.Append<TovHeterogeneousLnFugacityCoefficient>("TovHeterogeneousLnFugacityCoefficient",
                                                                  kStdLnFugacityCoefficient);
        lnPhi->SetPhaseLink(TOVProperty::kVapourPhase, idealLnPhi);
        lnPhi->SetPhaseLink(TOVProperty::kLiquidPhase, liquidLnPhi);
        f0 = pkg.Append<igtest::Scripted>("StandardState", kStdLnStandardStateFugacity);
        f0->vector = [](TOVPropertyPackage&, int i) { return 0.25 * (i + 1); };
        lnGamma = pkg.Append<TovHeterogeneousLnActivityCoefficient>("TovHeterogeneousLnActivityCoefficient",
                                                                    kStdLnActivityCoefficient);
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pkg.Add(igtest::Ethane());
    }

    igtest::Package pkg;
    igtest::Scripted* vapourZ = nullptr;
    igtest::Scripted* liquidZ = nullptr;
    TovHeterogeneousZFactor* z = nullptr;
    TovIdealGasVolume* idealVolume = nullptr;
    TovHeterogeneousVolume* volume = nullptr;
    TovHeterogeneousdVdTp* dVdT = nullptr;
    TovIdealGasLnFugacityCoefficient* idealLnPhi = nullptr;
    igtest::Scripted* liquidLnPhi = nullptr;
    TovHeterogeneousLnFugacityCoefficient* lnPhi = nullptr;
    igtest::Scripted* f0 = nullptr;
    TovHeterogeneousLnActivityCoefficient* lnGamma = nullptr;
};

TEST_F(DispatchTest, PhaseTypeSelectsTheConnectionAndAloneForcesRecomputation)
{
    pkg.SetState(300.0, 500.0, {0.5, 0.5}, 0);
    EXPECT_EQ(z->CalculateScalar(), 0.98);
    EXPECT_EQ(z->CalculateScalar(), 0.98);
    // The second read must come from the stored value: the partner has been asked once although
    // the dispatcher was read twice.
    EXPECT_EQ(vapourZ->scalarCalls, 1);
    // Temperature, pressure and composition stay the same, so a dispatcher that watched only those
    // would wrongly return the stored 0.98.
    pkg.package.SetPhaseType(1);
    EXPECT_EQ(z->CalculateScalar(), 0.004);
    EXPECT_EQ(liquidZ->scalarCalls, 1);
}

TEST_F(DispatchTest, EmptyLinksAndPhaseTypesOutsideTheLinksGiveMissingValues)
{
    // Phase type 2 and the others listed have no partner in these dispatchers. They must give the
    // marker in the scalar, the temperature derivative and both vector entries, not the value of a
    // neighbouring link.
    for (int phase : {2, 3, 4, 6, 99, -1}) {
        pkg.SetState(300.0, 500.0, {0.5, 0.5}, phase);
        EXPECT_EQ(volume->CalculateScalar(), -12321.0) << phase;
        EXPECT_EQ(volume->CalculateScalarDT(), -12321.0) << phase;
        EXPECT_EQ(z->CalculateScalar(), -12321.0) << phase;
        const double* v = lnPhi->CalculateVector();
        EXPECT_EQ(v[0], -12321.0) << phase;
        EXPECT_EQ(v[1], -12321.0) << phase;
    }
}

TEST_F(DispatchTest, ExpansivityOfTheIdealGasVapourIsInverseTemperature)
{
    pkg.SetState(300.0, 500.0, {0.5, 0.5}, 0);
    // The expected value is (dV/dT)/V, not dV/dT itself: with V = RT/P the slope is R/P, and
    // dividing by V leaves 1/T. The tolerance is one part in a million of that.
    EXPECT_NEAR(dVdT->CalculateScalar(), 1.0 / 300.0, 1e-6 / 300.0);
    // Read after the expansivity at the same state, so a temperature left shifted by that
    // calculation would show here.
    EXPECT_NEAR(volume->CalculateScalar(), kGasConstant * 300.0 / 500.0, 1e-12);
    pkg.package.SetTemperature(450.0);
    EXPECT_NEAR(dVdT->CalculateScalar(), 1.0 / 450.0, 1e-6 / 450.0);
    pkg.package.SetPhaseType(1);
    // With no liquid volume there is nothing to differentiate, and the marker must come through
    // unchanged.
    EXPECT_EQ(dVdT->CalculateScalar(), -12321.0);
}

TEST_F(DispatchTest, ActivityCoefficientFollowsThePhaseModel)
{
    pkg.SetState(300.0, 500.0, {0.5, 0.5}, 1);
    const double* g = lnGamma->CalculateVector();
    // ln gamma is ln phi + ln P - ln f0. For the liquid that is (0.25 - ln 500) + ln 500 - 0.25 =
    // 0, up to rounding.
    EXPECT_NEAR(g[0], 0.0, 1e-14);
    EXPECT_NEAR(g[1], 0.0, 1e-14);
    pkg.package.SetPhaseType(0);
    g = lnGamma->CalculateVector();
    // The ideal-gas ln phi is zero, so ln P - ln f0 remains, with 0.25 and 0.5 as the scripted f0
    // values.
    EXPECT_DOUBLE_EQ(g[0], std::log(500.0) - 0.25);
    EXPECT_DOUBLE_EQ(g[1], std::log(500.0) - 0.5);
}

TEST_F(DispatchTest, HeterogeneousLnPhiClearsThePrimaryFlag)
{
    EXPECT_FALSE(lnPhi->HasPrimaryCapability());
    EXPECT_FALSE(pkg.package.LnFugCoefChainHasPrimaryFlag());
}

TEST(DispatchPartners, MissingPartnerFailsBindingWithItsName)
{
    {
        igtest::Package pkg;
        pkg.Append<TovHeterogeneousdVdTp>("TovHeterogeneousdVdTp");
        try {
            pkg.Bind();
            FAIL() << "bound without a volume";
        } catch (const KYRException& e) {
            EXPECT_NE(std::string(e.what()).find("TovHeterogeneousVolume"), std::string::npos);
        }
    }
    {
        igtest::Package pkg;
        pkg.Append<TovHeterogeneousLnFugacityCoefficient>("TovHeterogeneousLnFugacityCoefficient");
        // The ln phi partner is present this time, so the name in the message must be that of the
        // second partner, the standard-state fugacity.
        pkg.Append<TovHeterogeneousLnActivityCoefficient>("TovHeterogeneousLnActivityCoefficient");
        try {
            pkg.Bind();
            FAIL() << "bound without a standard-state fugacity";
        } catch (const KYRException& e) {
            EXPECT_NE(std::string(e.what()).find("TovLnStandardStateFugacity"), std::string::npos);
        }
    }
}

}  // namespace
