/*
 * Checks the ideal-gas property classes against closed-form values at chosen temperatures,
 * pressures and compositions. The fixture puts two scripted inputs, Cp and molecular weight, and
 * the classes under test into one package, binds it and then adds methane and ethane. A test sets
 * a state and asks a class for its scalar or vector. Further tests cover when a stored result is
 * kept or recomputed, and that the speed of sound answers -12321 when an input is missing or
 * unusable.
 */
#include "models/idealgas/TovIdealGasZFactor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "foundation/Constants.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// gtest builds a fresh fixture for each test, so a poisoned cache or a changed Cp does not reach
// the next one. The raw pointers are handles to properties appended to pkg.
class IdealGasEosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both inputs go in under their standard ids, which is how the speed of sound can find
        // them. Compounds are added after Bind.
        cp = pkg.Append<igtest::Scripted>("CpStandIn", kStdIdealGasCp);
        mw = pkg.Append<igtest::Scripted>("MolecularWeightStandIn", kStdMolecularWeight);
        cp->value = 29.1;
        mw->value = 28.0134;
        z = pkg.Append<TovIdealGasZFactor>("TovIdealGasZFactor");
        volume = pkg.Append<TovIdealGasVolume>("TovIdealGasVolume");
        lnF = pkg.Append<TovIdealGasLnFugacity>("TovIdealGasLnFugacity");
        lnPhi = pkg.Append<TovIdealGasLnFugacityCoefficient>("TovIdealGasLnFugacityCoefficient");
        dPdV = pkg.Append<TovIdealGasdPdVt>("TovIdealGasdPdVt");
        dVdT = pkg.Append<TovIdealGasdVdtp>("TovIdealGasdVdtp");
        kappa = pkg.Append<TovIdealGasIsothermalCompressibility>("TovIdealGasIsothermalCompressibility");
        sound = pkg.Append<TovIdealGasSpeedOfSound>("TovIdealGasSpeedOfSound");
        residual = pkg.Append<TovIdealGasResidualEnthalpy>("TovIdealGasResidualEnthalpy");
        poynting = pkg.Append<TovLnNoPoynting>("TovLnNoPoynting");
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pkg.Add(igtest::Ethane());
    }

    igtest::Package pkg;
    igtest::Scripted* cp = nullptr;
    igtest::Scripted* mw = nullptr;
    TovIdealGasZFactor* z = nullptr;
    TovIdealGasVolume* volume = nullptr;
    TovIdealGasLnFugacity* lnF = nullptr;
    TovIdealGasLnFugacityCoefficient* lnPhi = nullptr;
    TovIdealGasdPdVt* dPdV = nullptr;
    TovIdealGasdVdtp* dVdT = nullptr;
    TovIdealGasIsothermalCompressibility* kappa = nullptr;
    TovIdealGasSpeedOfSound* sound = nullptr;
    TovIdealGasResidualEnthalpy* residual = nullptr;
    TovLnNoPoynting* poynting = nullptr;
};

TEST_F(IdealGasEosTest, StateFunctionsAtTableOfStates)
{
    struct Case {
        double T, P;
        std::vector<double> x;
    };
    const Case cases[] = {{273.15, 101.325, {1.0, 0.0}}, {300.0, 5000.0, {0.3, 0.7}}, {650.0, 12.5, {0.5, 0.5}}};
    for (const Case& c : cases) {
        pkg.SetState(c.T, c.P, c.x);
        EXPECT_DOUBLE_EQ(z->CalculateScalar(), 1.0);
        // The tolerance scales with the expected volume, because RT/P runs from about 0.5 (300 K,
        // 5000 kPa) to about 432 (650 K, 12.5 kPa).
        EXPECT_NEAR(volume->CalculateScalar(), kGasConstant * c.T / c.P, 1e-12 * kGasConstant * c.T / c.P);
        EXPECT_NEAR(volume->CalculateScalarDT(), kGasConstant / c.P, 1e-15);
        // Putting V = RT/P into dP/dV = -RT/V^2 gives -P^2/(RT).
        EXPECT_NEAR(dPdV->CalculateScalar(), -c.P * c.P / (kGasConstant * c.T), 1e-9 * c.P * c.P / (kGasConstant * c.T));
        EXPECT_DOUBLE_EQ(kappa->CalculateScalar(), 1.0 / c.P);
        EXPECT_DOUBLE_EQ(dVdT->CalculateScalar(), 1.0 / c.T);
        EXPECT_DOUBLE_EQ(residual->CalculateScalar(), 0.0);
        const double* phi = lnPhi->CalculateVector();
        const double* noPoynting = poynting->CalculateVector();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(phi[i], 0.0);
            EXPECT_EQ(noPoynting[i], 0.0);
        }
    }
    // The reference values at the normal state.
    pkg.SetState(273.15, 101.325, {1.0, 0.0});
    EXPECT_NEAR(volume->CalculateScalar(), 22.413774, 5e-7);
    EXPECT_NEAR(volume->CalculateScalarDT(), 0.08205665, 5e-9);
}

TEST_F(IdealGasEosTest, MechanicalDerivativesIgnoreComposition)
{
    pkg.SetState(320.0, 800.0, {0.1, 0.9});
    const double dPdV1 = dPdV->CalculateScalar();
    const double kappa1 = kappa->CalculateScalar();
    pkg.SetState(320.0, 800.0, {0.9, 0.1});
    // Exact equality is meant: composition must not enter the arithmetic at all.
    EXPECT_EQ(dPdV->CalculateScalar(), dPdV1);
    EXPECT_EQ(kappa->CalculateScalar(), kappa1);
}

TEST_F(IdealGasEosTest, LnFugacityTreatsTinyFractionsAsAbsent)
{
    pkg.SetState(300.0, 250.0, {0.0, 1.0});
    // A zero fraction gives ln(1e-38) alone, without the ln P term. With it the value would be
    // about -81.98, which is what the fraction 1e-38 gives below.
    EXPECT_EQ(lnF->CalculateVector()[0], -87.49823353);
    EXPECT_DOUBLE_EQ(lnF->CalculateVector()[1], std::log(250.0));
    pkg.SetState(300.0, 250.0, {1e-38, 1.0});
    EXPECT_DOUBLE_EQ(lnF->CalculateVector()[0], std::log(250.0) + std::log(1e-38));
}

TEST_F(IdealGasEosTest, CachesFollowOnlyTheirCounters)
{
    pkg.SetState(300.0, 250.0, {0.4, 0.6});
    // The returned pointer is the property's own storage, so writing through it changes what a
    // cached call hands back.
    double* f = lnF->CalculateVector();
    const double v = volume->CalculateScalar();
    // Poison the caches: only a recomputation overwrites them.
    f[0] = 1234.0;
    // Temperature alone moves here: ln(x P) does not depend on it and keeps the poison, while RT/P
    // must be recomputed.
    pkg.package.SetTemperature(400.0);
    EXPECT_EQ(lnF->CalculateVector()[0], 1234.0);
    EXPECT_NE(volume->CalculateScalar(), v);
    const double v400 = volume->CalculateScalar();
    // The new composition makes ln f recompute to ln(225) and wipes the poison; T and P are
    // unchanged, so the volume is too.
    pkg.SetState(400.0, 250.0, {0.9, 0.1});
    EXPECT_EQ(volume->CalculateScalar(), v400);
    EXPECT_DOUBLE_EQ(lnF->CalculateVector()[0], std::log(250.0 * 0.9));
}

TEST_F(IdealGasEosTest, SpeedOfSoundAndItsMissingInputs)
{
    pkg.SetState(300.0, 101.325, {1.0, 0.0});
    EXPECT_NEAR(sound->CalculateScalar(), 353.0677, 5e-5);
    // Cp/(Cp - R) is 29.1/20.78561, about 1.4. The factor 1000 turns g/mol into kg/mol so that the
    // result is in m/s.
    EXPECT_NEAR(sound->CalculateScalar(), std::sqrt(1000.0 * (29.1 / (29.1 - kGasConstant)) * kGasConstant * 300.0 / 28.0134), 1e-9);
    // Cp = R makes Cv zero and 5.0 makes it negative. The marker -12321 would give a positive
    // ratio near 1 and a believable speed, so it has to be caught as well.
    for (double badCp : {kGasConstant, 5.0, -12321.0}) {
        cp->value = badCp;
        EXPECT_EQ(sound->CalculateScalar(), -12321.0) << badCp;
    }
}

TEST(IdealGasSpeedOfSound, PackageWithoutCpOrMolecularWeightGivesMissingValue)
{
    igtest::Package pkg;
    auto* mw = pkg.Append<igtest::Scripted>("MolecularWeightStandIn", kStdMolecularWeight);
    mw->value = 28.0;
    auto* sound = pkg.Append<TovIdealGasSpeedOfSound>("TovIdealGasSpeedOfSound");
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.SetState(300.0, 101.325, {1.0});
    // The index of an input that was not found is the same marker number, and the value follows it
    // even though the molecular weight is present.
    EXPECT_EQ(sound->CpIndex(), -12321);
    EXPECT_EQ(sound->CalculateScalar(), -12321.0);
}

}  // namespace
