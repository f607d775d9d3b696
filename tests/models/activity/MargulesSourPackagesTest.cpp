// The sour-water and urea Margules packages created by name from their
// definition texts over the shipped databases, flashing a sour-water feed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../pengrobinson/PengRobinsonPackageTestSupport.h"
#include "models/activity/TovMargulesSourLnFugCoef.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// The order ties the names to the fractions in kFeed, which add up to one, and puts water at index
// 0, where the flash check reads it.
const std::vector<std::string> kFeedNames = {"Water", "Ammonia", "Hydrogen Sulfide", "Carbon Dioxide", "Methane"};
const std::vector<double> kFeed = {0.8, 0.04, 0.03, 0.03, 0.1};

// The property registered for ln phi hands each phase to a linked property, so the model class is
// checked on the liquid link and not on the property itself. Both packages read their interaction
// parameters from the same data set, although their liquid and volume classes differ.
TEST(MargulesSourPackages, CreatedByNameWithTheirClassesAndFlashSourWater)
{
    const struct {
        const char* package;
        const char* liquid;
        const char* volume;
    } cases[] = {{"MargulesSOUR", "TovMargulesSourLnFugCoef", "TovHeterogeneousVolume"},
                 {"MargulesU5", "TovMargulesUreaLnFugCoef", "TovMargulesUreaVolume"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, kFeedNames, c.package);
        ASSERT_TRUE(s.ok) << s.setupError;
        TOVProperty* lnPhi = s.package.GetStdProperty(kStdLnFugacityCoefficient);
        ASSERT_NE(lnPhi, nullptr);
        EXPECT_EQ(lnPhi->GetPhaseLink(TOVProperty::kLiquidPhase)->Name(), c.liquid);
        ASSERT_NE(lnPhi->GetPhaseLink(TOVProperty::kLiquidPhase)->GetMatrix(), nullptr);
        EXPECT_EQ(lnPhi->GetPhaseLink(TOVProperty::kLiquidPhase)->GetMatrix()->GetDataSetName(), "KYRMargulesSour");
        EXPECT_EQ(s.package.GetStdProperty(kStdVolume)->Name(), c.volume);
        const std::vector<double> x = prtest::ExpectTwoPhaseFlash(s, kFeed, 300.0, 350.0);
        // A fatal check, so that x[0] is not read from an empty result when the flash fails.
        ASSERT_EQ(x.size(), kFeed.size());
        EXPECT_GT(x[0], 0.9);  // the liquid is water
    }
}

// Ammonia at 0.02 outweighs the two acid gases, 0.005 + 0.004 = 0.009, so the liquid must be
// alkaline. The bounds of 7 and 11 test that chemistry and not a particular number. The phase type
// has to be set to liquid by hand, because the pH is asked for without a flash.
TEST(MargulesSourPackages, SourWaterPackageGivesThePHOfItsLiquid)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, kFeedNames, "MargulesSOUR");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVProperty* pH = s.package.GetStdProperty(kStdPH);
    ASSERT_NE(pH, nullptr);
    EXPECT_EQ(pH->Name(), "TovMargulesSourpH");
    const std::vector<double> x = {0.97, 0.02, 0.005, 0.004, 0.001};
    s.package.SetTemperature(330.0);
    s.package.SetPressure(200.0);
    s.package.SetComposition(x.data());
    s.package.SetPhaseType(1);
    const double value = pH->CalculateScalar();
    EXPECT_GT(value, 7.0);
    EXPECT_LT(value, 11.0);
}

// Ammonia and hydrogen sulfide partly turn into ions, which leaves less of each in molecular form.
// Their ln phi must therefore fall below the values computed without speciation.
TEST(MargulesSourPackages, SpeciationLowersTheSoluteFugacities)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Hydrogen Sulfide"}, "MargulesSOUR");
    ASSERT_TRUE(s.ok) << s.setupError;
    auto* liquid = dynamic_cast<TovMargulesSourLnFugCoef*>(s.package.GetPropertyByName("TovMargulesSourLnFugCoef"));
    ASSERT_NE(liquid, nullptr);
    const std::vector<double> x = {0.985, 0.01, 0.005};
    // This evaluation sets the state; the pH, the speciation and the unspeciated values below all
    // belong to it.
    const std::vector<double> v = flashtest::PhaseLnPhi(s.package, 1, 330.0, 200.0, x);
    const double pH = liquid->CalculateScalar();
    EXPECT_GT(pH, 8.0);
    EXPECT_LT(pH, 10.0);
    const SourSpeciationState& state = liquid->Speciation();
    // The charge balance is judged relative to its own scale, as a fixed limit would be too strict
    // or too loose depending on the ion concentrations.
    EXPECT_LT(std::fabs(state.ChargeResidual()), 1e-12 * state.residualScale);
    const std::vector<double>& plain = liquid->UnspeciatedLnFugCoefs();
    EXPECT_LT(v[1], plain[1]);
    EXPECT_LT(v[2], plain[2]);
}

}  // namespace
