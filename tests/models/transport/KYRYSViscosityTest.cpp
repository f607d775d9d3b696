// YS viscosity on a package whose density and standard-liquid volume
// fractions are stand-ins with set values.
#include <gtest/gtest.h>

#include <cmath>

#include "TransportTestSupport.h"
#include "models/transport/KYRYSViscosity.h"

namespace {

using transporttest::Values;

// Gas viscosity follows A + B T + C T^2. With C zero it is easy to work by hand: 2.0e-6 + 3.0e-8 *
// 200 = 8.0e-6 at 200.
const Values kYSViscosityMethane = {{"MolecularWeight", 16.043}, {"GasViscosityA", 2.0e-6}, {"GasViscosityB", 3.0e-8},
                         {"GasViscosityC", 0.0}};

class KYRYSViscosityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        density = p.AddFixed("MassDensity", 3, 300.0);
        fractions = p.AddFixed("StdLiqVolFraction", 61, 0.0);
        viscosity = p.Add<KYRYSViscosity>("KYRYSViscosity");
        p.Bind();
    }
    transporttest::Package p;
    transporttest::FixedProperty* density = nullptr;
    transporttest::FixedProperty* fractions = nullptr;
    KYRYSViscosity* viscosity = nullptr;
};

// The exact 0.035 just above 97 shows a fixed value taking over: the step from 0.03474 is 0.00026,
// far more than the gradual rise between 30 and 97 would give for 0.1 in weight.
TEST(KYRYSViscosityPieces, PressureCoefficientFollowsTheMolecularWeight)
{
    EXPECT_NEAR(KYRYSViscosity::C3(30.0), 0.0234, 1e-15);
    EXPECT_NEAR(KYRYSViscosity::C3(97.0), 0.03474, 1e-15);
    EXPECT_EQ(KYRYSViscosity::C3(97.1), 0.035);
    // With a zero third argument the density in the first comes back unchanged, to the last bit.
    EXPECT_EQ(KYRYSViscosity::CompressedDensity(600.0, 50.0, 0.0, 0.03), 600.0);
}

TEST_F(KYRYSViscosityTest, TabledCompoundsNeedNoFitAndAHugeBetaIsCapped)
{
    p.AddCompound("74-82-8", kYSViscosityMethane);
    fractions->vector = {1.0};
    p.SetState(200.0, 1000.0, {1.0}, 1);
    const double mu = viscosity->CalculateScalar();
    // Exact comparison is right here, since both constants are taken from the table and not
    // calculated.
    EXPECT_EQ(viscosity->RhoS(0), 504.329);
    EXPECT_EQ(viscosity->C2(0), 0.0221423);
    EXPECT_EQ(density->calls, 1);  // the evaluation's own, none for a fit
    EXPECT_TRUE(std::isfinite(mu));
    // The dense liquid must lie above its dilute-gas value of 8.0e-6.
    EXPECT_GT(mu, 2.0e-6 + 3.0e-8 * 200.0);

    // At the compressed-state density itself beta has no bound.
    density->scalar = 504.329;
    p.SetState(200.0, 0.0, {1.0}, 1);
    EXPECT_EQ(viscosity->CalculateScalar(), KYRYSViscosity::kBetaLimit);
}

TEST_F(KYRYSViscosityTest, ACompoundAddedIsFittedAtTheNextCalculation)
{
    p.AddCompound("74-82-8", kYSViscosityMethane);
    fractions->vector = {1.0};
    p.SetState(200.0, 1000.0, {1.0}, 1);
    viscosity->CalculateScalar();
    ASSERT_TRUE(viscosity->IsPrepared());
    // This compound has no tabled constants, so its record carries what a fit draws on: a liquid
    // viscosity correlation valid from 250 to 450, critical and boiling temperatures, and vapour
    // pressure coefficients.
    p.AddCompound("999-00-1", {{"MolecularWeight", 100.2},
                               {"GasViscosityA", 1.0e-6},
                               {"GasViscosityB", 2.0e-8},
                               {"GasViscosityC", 0.0},
                               {"LiquidViscosityA", -11.0},
                               {"LiquidViscosityB", 1000.0},
                               {"LiquidViscosityC", 0.0},
                               {"LiquidViscosityD", 0.0},
                               {"LiquidViscosityTmin", 250.0},
                               {"LiquidViscosityTmax", 450.0},
                               {"CriticalTemperature", 540.0},
                               {"NormalBoilingPoint", 371.6},
                               {"Antoine5LogA", 6.0},
                               {"Antoine5LogB", -1500.0},
                               {"Antoine5LogC", 0.0},
                               {"Antoine5LogD", 0.0},
                               {"Antoine5LogE", 0.0}});
    // Adding a compound alone withdraws the prepared state; the fit waits until the next
    // calculation.
    EXPECT_FALSE(viscosity->IsPrepared());
    fractions->vector = {0.5, 0.5};
    density->scalar = 680.0;
    // The counter keeps running across calculations, so the calls of the second one are measured
    // as a difference.
    const int before = density->calls;
    p.SetState(300.0, 1000.0, {0.5, 0.5}, 1);
    viscosity->CalculateScalar();
    EXPECT_TRUE(viscosity->IsPrepared());
    EXPECT_GE(density->calls - before, 12);  // eleven fit points, the start point, the evaluation
    // -12321 here would mean that the fit left the constant of the added compound unset.
    EXPECT_NE(viscosity->C2(1), -12321.0);
    // The fit evaluates density at points of its own and must put the caller's temperature and
    // composition back.
    EXPECT_EQ(p.package.GetTemperature(), 300.0);
    EXPECT_EQ(p.package.GetComposition()[0], 0.5);
}

}  // namespace
