/*
 * Looks up transport and empirical liquid property classes by name in the object factory registry,
 * creates each one on an empty package and runs it once. A second test calls the estimator classes
 * directly, with plain numbers and no package, and compares them with fixed values, cut-offs and
 * the marker -12321 for missing input. The two tests share no state: the first guards the link
 * from a name to a working object, the second the arithmetic.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compounds/TOVSimpleEstimator.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A class whose registration is lost or renamed shows up here by name, since each check prints the
// name it was working on.
TEST(TransportRegistrations, EveryClassIsCreatedByItsName)
{
    const char* const names[] = {
        // transport classes
        "TovLohrenzViscosity", "TovHaddenSurfaceTension", "TovAPINonPolarTCond", "TovUnknownTowerViscosity",
        "TovEmpirical1TConductivity", "TovEmpirical1Viscosity", "TovEmpirical1SurTen", "TovEmpirical1TowerViscosity",
        "TovEmpirical2TConductivity", "TovEmpirical2Viscosity", "TovEmpirical2SurTen", "TovKinematicViscosity",
        "KYRTRAPPViscosity", "KYRTRAPPThermalConductivity", "KYRYSViscosity",
        // empirical liquid classes
        "TovRackettZFactor", "TovRackettVolume", "KYRSimpleExcessVolume", "TovEmpiricalResidualLiquidEnthalpy",
        "TovEmpiricalResidualLiquidEntropy", "TovEmpiricalResidualLiquidCp", "TovEmpiricalResidualLiquidCv",
        "TovEmpiricaldPdVt", "TovEmpiricalIsothermalCompressibility", "TovEmpiricalSpeedOfSound",
        "TovPitzerEnthalpyOfVapourization", "TovPitzerEntropyOfVapourization", "TovSimpleLiquidZFactor",
        "TovSimpleLiquidVolume", "TovHougenWatsonSatLiq", "TovHougenWatsonEnthalpy", "TovHougenWatsonEntropy",
        "TovHougenWatsonCp", "TovYawsResidualLiquidEnthalpy", "TovYawsResidualLiquidEntropy", "TovYawsResidualLiquidCp",
        "TovYawsResidualLiquidCv", "TovSimplePoynting", "TovYawsDHV", "TovBrelviOConnell", "TovRackettIdealDensity",
        "TovRackettIdealVolume", "KYRZFactorFromDensity"};
    // Declared outside the loop so that it outlives the properties, which keep a pointer to it.
    TOVPropertyPackage package;
    for (const char* name : names) {
        CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        // Asserted rather than expected, because the next lines dereference the factory.
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_EQ(factory->TypeId(), 0) << name;
        EXPECT_TRUE(factory->IsStatic()) << name;
        // The cast is unchecked, so a name added to the list must belong to a class derived from
        // TOVProperty. The unique_ptr destroys the object at the end of each pass.
        std::unique_ptr<TOVProperty> property(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->Name(), name);
        EXPECT_EQ(property->GetPackage(), &package) << name;
        // Binding without compounds and evaluating must be harmless.
        property->Bind();
        // The results are dropped: the step passes if the calls return at all with no compounds
        // present.
        property->CalculateScalar();
        property->CalculateVector();
    }
}

TEST(TransportEstimators, ValuesCutOffsAndMissingInputs)
{
    TovStielThodosGasViscosity stielThodos;
    TovBrockBirdSurfaceTension brockBird;
    TovAPIp12A1p2 liquid;
    TovAPIp12B1p5 gas;
    // The tolerances are close to rounding level, about 1e-13 of the value, so even a small change
    // to a coefficient or a unit factor fails here.
    EXPECT_NEAR(stielThodos.Estimate(300.0, 16.043, 190.564, 4599.2), 1.1046890997560111e-05, 1e-18);
    EXPECT_NEAR(brockBird.Estimate(300.0, 371.58, 540.2, 2740.0), 0.019553365217513795, 1e-15);
    // The temperature is still just below the critical 540.2, yet the result is exactly 0: the
    // cut-off starts before the critical point itself.
    EXPECT_EQ(brockBird.Estimate(0.99999 * 540.2, 371.58, 540.2, 2740.0), 0.0);
    EXPECT_EQ(liquid.Estimate(540.2, 1.001, 0.001676, 687.0, 100.204, 540.2), 0.0);
    EXPECT_GT(liquid.Estimate(300.0, 1.001, 0.001676, 687.0, 100.204, 540.2), 0.0);
    // Below T/Tc = 0.354 the temperature factor is 1: the value then grows only with Cp.
    EXPECT_DOUBLE_EQ(gas.Estimate(100.0, 16.043, 400.0, 4599.2, 70.0),
                     2 * gas.Estimate(100.0, 16.043, 400.0, 4599.2, 35.0));
    // 120/400 = 0.30 and 100/400 = 0.25 both lie under the 0.354 limit, so the two temperatures
    // must give the same value.
    EXPECT_DOUBLE_EQ(gas.Estimate(120.0, 16.043, 400.0, 4599.2, 35.0),
                     gas.Estimate(100.0, 16.043, 400.0, 4599.2, 35.0));
    // Each row puts the marker in one place: the temperature, the second value or the fourth.
    struct Case {
        double values[6];
    } cases[] = {{{-12321, 16, 190, 4599, 1, 1}}, {{300, -12321, 190, 4599, 1, 1}}, {{300, 16, 190, -12321, 1, 1}}};
    for (const Case& c : cases) {
        const double* v = c.values;
        EXPECT_EQ(stielThodos.Estimate(v[0], v[1], v[2], v[3]), -12321.0);
        EXPECT_EQ(brockBird.Estimate(v[0], v[1], v[2], v[3]), -12321.0);
        EXPECT_EQ(gas.Estimate(v[0], v[1], v[2], v[3], v[4]), -12321.0);
        // The order of arguments differs here: v[1] and v[2] go in last, so the marker of the
        // second row reaches the fifth argument.
        EXPECT_EQ(liquid.Estimate(v[0], 1.001, 0.001676, v[3], v[1], v[2]), -12321.0);
    }
    // Inputs without a finite value give the marker, never NaN.
    EXPECT_EQ(stielThodos.Estimate(300.0, -16.0, 190.564, 4599.2), -12321.0);
}

}  // namespace
