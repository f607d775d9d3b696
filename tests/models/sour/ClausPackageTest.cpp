// The "Claus" package from its built-in text over the shipped database:
// every Claus class created by name through the factory and every mapped
// standard property readable in both phases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "models/sour/FactoryNames.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Fails on NaN and the infinities. The marker -12321, which a property returns when it has no
// value, is accepted.
bool FiniteOrMissing(double v) { return std::isfinite(v) || v == -12321.0; }

TEST(ClausPackage, BuildsFromItsTextWithTheClausClasses)
{
    // The sulfur molecules are shipped rows, found by the keys the classes use.
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER,
                          {"Water", "Hydrogen Sulfide", "Carbon Dioxide", "Sulfur Dioxide", "Nitrogen", "S2", "S6", "S8"},
                          "Claus");
    // Stops here on a failed setup, with its reason, since everything below reads the package.
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    ASSERT_EQ(p.GetCompoundCount(), 8);
    // Pairs a standard property id with the class that the package text must map to it.
    const struct {
        int id;
        const char* name;
    } mapped[] = {{kStdLnFugacityCoefficient, "KYRClausLnFugCoef"},
                  {kStdLnFugacity, "KYRClausLnFug"},
                  {kStdLnActivityCoefficient, "KYRClausLnActivityCoefficient"},
                  {kStdLnStandardStateFugacity, "KYRClausStdStateLnFug"},
                  {kStdEnthalpy, "KYRClausEnthalpy"},
                  {kStdEntropy, "KYRClausEntropy"},
                  {kStdCp, "KYRClausCp"},
                  {kStdCv, "KYRClausCv"},
                  {kStdVolume, "KYRClausVolume"},
                  {kStdMassDensity, "KYRClausDensity"},
                  {kStdZFactor, "KYRClausZFactor"},
                  {kStdViscosity, "KYRClausViscosity"},
                  {kStdThermalConductivity, "KYRClausThermalConductivity"},
                  {kStdSurfaceTension, "KYRClausSurfaceTension"}};
    for (const auto& m : mapped) {
        // Asserted first because the next line dereferences the pointer.
        ASSERT_NE(p.GetStdProperty(m.id), nullptr) << m.name;
        EXPECT_EQ(p.GetStdProperty(m.id)->Name(), m.name);
    }
    // Binding the Claus enthalpy class is what sets the basis to 1.
    EXPECT_EQ(p.GetEnthalpyBasis(), 1);
    EXPECT_FALSE(p.LnFugCoefChainHasPrimaryFlag());
    // Follows the order of the names above: water is 0, S2 is 5, S6 is 6 and S8 is 7.
    const std::vector<double> x = {0.2, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.2};
    for (double T : {370.0, 500.0})
        for (int phase : {0, 1}) {
            // Packs both loop variables into one number: 1370 means 370 K in phase 1, and 500
            // means 500 K in phase 0.
            SCOPED_TRACE(T + 1000.0 * phase);
            p.SetTemperature(T);
            p.SetPressure(T == 370.0 ? 2000.0 : 100.0);
            p.SetComposition(x.data());
            p.SetPhaseType(phase);
            // Walks the whole id range and not just the table above, so other properties that the
            // package maps are evaluated too. Ids without a property are skipped.
            for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
                TOVProperty* property = p.GetStdProperty(id);
                if (property == nullptr) continue;
                EXPECT_TRUE(FiniteOrMissing(property->CalculateScalar())) << property->Name();
                if (const double* v = property->CalculateVector()) {
                    // Bounded by both lengths, because a property's array need not have one entry
                    // per compound.
                    for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                        EXPECT_TRUE(FiniteOrMissing(v[i])) << property->Name() << " " << i;
                }
            }
        }
    // The sulfur rule and the pair defaults through the package's own matrix.
    p.SetTemperature(500.0);
    // The composition is still the one set in the loop above; temperature, pressure and phase are
    // set again so that these checks do not depend on the loop's last state.
    p.SetPressure(100.0);
    p.SetPhaseType(1);
    const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    // S2 and S8 share one sulfur vapour-pressure term, less ln 2 and ln 8. The two expected values
    // therefore differ by ln 4 = 1.386294.
    EXPECT_NEAR(lnPhi[5], -3.538917366548036, 1e-12);
    EXPECT_NEAR(lnPhi[7], -4.925211727667927, 1e-12);
    const TOVInteractionMatrix* m = p.GetPropertyByName("TovCondMargules4LnGamma")->GetMatrix();
    ASSERT_NE(m, nullptr);
    // Pair 0, 1 is water with hydrogen sulfide; pair 7, 3 below is S8 with sulfur dioxide, which
    // gets the value for pairs that contain sulfur.
    EXPECT_EQ(m->GetValue(0, 0, 1), 3.2);
    EXPECT_EQ(m->GetValue(0, 7, 3), 6.0);
}

// Sulfur and S2 to S8 from the shipped rows, as a host adds them: each is
// recognised as its species (the liquid ln phi of species p is the sulfur
// vapour-pressure term less ln(p + 1)), and a PT flash of a Claus tail gas
// with liquid sulfur ends with equal fugacities.
TEST(ClausPackage, FlashesTheShippedSulfurSpecies)
{
    // The flash options outlive the objects of this test, so they are reset before the run and
    // again at its end.
    ResetFlashOptionsForTesting();
    // The order matters: Sulfur sits at index 4 and S2 to S8 follow without a gap, so index 4 + p
    // holds the species with p + 1 atoms.
    const std::vector<std::string> names = {"Water", "Hydrogen Sulfide", "Sulfur Dioxide", "Nitrogen", "Sulfur",
                                            "S2",    "S3",               "S4",             "S5",       "S6",
                                            "S7",    "S8"};
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, names, "Claus", true);
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    ASSERT_EQ(p.GetCompoundCount(), 12);
    // The feed adds up to 1, with 0.17 of it spread over the eight sulfur species.
    const std::vector<double> z = {0.30, 0.02, 0.01, 0.50, 0.005, 0.02, 0.005, 0.005, 0.005, 0.04, 0.03, 0.06};
    p.SetTemperature(420.0);
    p.SetPressure(150.0);
    p.SetComposition(z.data());
    p.SetPhaseType(1);
    const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    // For p = 7 this compares S8 at index 11 with Sulfur at index 4 and expects a difference of
    // -ln 8 = -2.0794.
    for (int species = 1; species < 8; ++species)
        EXPECT_NEAR(lnPhi[4 + species] - lnPhi[4], -std::log(species + 1.0), 1e-12) << names[4 + species];
    for (int i = 0; i < p.GetCompoundCount(); ++i) EXPECT_TRUE(std::isfinite(lnPhi[i])) << names[i];

    // The created object belongs to the caller, and the unique_ptr releases it.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    // The flash must be given the package access before Flash is called.
    flash->Prepare(&s.access);
    auto fluid = s.Fluid(1, 150.0, 420.0, z);
    // A return of 0 means that the flash succeeded.
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    int present = 0;
    EXPECT_LT(flashtest::FugacitySpread(s.access, 12, *fluid, present), 1e-6);
    // Equal fugacities mean something only when there are two phases to compare, so the count is
    // checked along with the spread.
    EXPECT_EQ(present, 2);
    ResetFlashOptionsForTesting();
}

TEST(ClausPackage, EveryClausClassIsCreatedByName)
{
    // Checks the registration apart from the package text and the database. The helper stops at
    // the first name that is not registered, so later names are not tried after a failure.
    sourtest::ExpectCreatedByName(
        {"KYRClausLnFugCoef", "KYRClausLnFug", "KYRClausEnthalpy", "KYRClausEntropy", "KYRClausCp",
         "KYRClausCv", "KYRClausVolume", "KYRClausDensity", "KYRClausZFactor",
         "KYRClausLnActivityCoefficient", "KYRClausStdStateLnFug", "KYRClausThermalConductivity",
         "KYRClausViscosity", "KYRClausSurfaceTension"});
}

}  // namespace
