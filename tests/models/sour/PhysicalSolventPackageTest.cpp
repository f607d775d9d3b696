// The "PhysicalSolvent" package from its built-in text over the shipped
// database: the physical-solvent classes mapped, the missing pairs estimated,
// every mapped standard property readable in both phases and a PT flash
// that leaves equal fugacities.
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

// Builds a four-compound package and checks it from three sides: which class answers for each
// standard property, which interaction values were filled in, and whether the numbers hold up in
// use. Each fixture test gets a fresh system, built only after the flash options are reset,
// because those options outlive a single test. The property sweep sets the state directly on the
// package, while the flash test works through the system's access object and judges the result by
// its fugacities. The last test needs no system and goes to the class factory alone.
bool FiniteOrMissingPhysicalSolventPackage(double v) { return std::isfinite(v) || v == -12321.0; }

class PhysicalSolventPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        // The order of these names fixes the indices used below: methane 0, carbon dioxide 1,
        // hydrogen sulfide 2, propylene carbonate 3.
        s = std::make_unique<flashtest::PrSystem>(
            TOVDB_LIBRARY_FOLDER, std::vector<std::string>{"Methane", "Carbon Dioxide", "Hydrogen Sulfide", "Propylene Carbonate"},
            "PhysicalSolvent");
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-built package.
        ASSERT_TRUE(s->ok) << s->setupError;
        ASSERT_EQ(s->package.GetCompoundCount(), 4);
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }
    std::unique_ptr<flashtest::PrSystem> s;
};

TEST_F(PhysicalSolventPackage, BuildsFromItsTextWithThePhysicalSolventClasses)
{
    TOVPropertyPackage& p = s->package;
    // Volume is the exception in this table: it is served by the translated Peng-Robinson class,
    // although a KYRPhysicalSolventVolume class also exists and is created by name in the last
    // test.
    const struct {
        int id;
        const char* name;
    } mapped[] = {{kStdZFactor, "KYRPhysicalSolventZFactor"},
                  {kStdVolume, "TovTranslatedPengRobinsonV"},
                  {kStdLnFugacityCoefficient, "KYRPhysicalSolventLnFugCoef"},
                  {kStdLnFugacity, "KYRPhysicalSolventLnFug"},
                  {kStdLnActivityCoefficient, "KYRPhysicalSolventLnActCoef"},
                  {kStdLnStandardStateFugacity, "KYRPhysicalSolventLnStdStateFug"},
                  {kStdResidualEnthalpy, "KYRPhysicalSolventEnthalpy"},
                  {kStdResidualEntropy, "KYRPhysicalSolventEntropy"},
                  {kStdResidualCp, "KYRPhysicalSolventCp"},
                  {kStdResidualCv, "KYRPhysicalSolventCv"},
                  {kStdSpeedOfSound, "KYRPhysicalSolventSpeedOfSound"},
                  {kStdIsothermalCompressibility, "KYRPhysicalSolventIsothermalCompressibility"},
                  {kStdDPdVt, "KYRPhysicalSolventdPdVt"},
                  {kStdDVdTp, "KYRPhysicalSolventdVdTp"}};
    for (const auto& m : mapped) {
        ASSERT_NE(p.GetStdProperty(m.id), nullptr) << m.name;
        EXPECT_EQ(p.GetStdProperty(m.id)->Name(), m.name);
    }
    // Missing pairs were estimated when the compounds came: CO2 / propylene
    // carbonate from the solvent table.
    const TOVInteractionMatrix* kij = p.GetPropertyByName("KYRPhysicalSolventZFactor")->GetMatrix();
    ASSERT_NE(kij, nullptr);
    EXPECT_EQ(kij->GetMatrixName(), "KYRStdPRKij");
    ASSERT_GE(kij->GetMatrixCount(), 3);
    // The first argument picks the matrix and the other two the compounds, so this is CO2 with
    // propylene carbonate in matrix 0. The next line reads matrix 1 with the solvent first, and
    // the third is methane with the solvent.
    EXPECT_DOUBLE_EQ(kij->GetValue(0, 1, 3), -0.0546);
    EXPECT_DOUBLE_EQ(kij->GetValue(1, 3, 1), 20.4428);
    EXPECT_DOUBLE_EQ(kij->GetValue(0, 0, 3), 0.16);

    const std::vector<double> x = {0.4, 0.2, 0.1, 0.3};
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        p.SetTemperature(300.0);
        p.SetPressure(5000.0);
        p.SetComposition(x.data());
        p.SetPhaseType(phase);
        for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
            TOVProperty* property = p.GetStdProperty(id);
            // A standard slot the package leaves unmapped is null and is skipped, so the sweep
            // covers whatever is mapped.
            if (property == nullptr) continue;
            EXPECT_TRUE(FiniteOrMissingPhysicalSolventPackage(property->CalculateScalar())) << property->Name();
            if (const double* v = property->CalculateVector()) {
                // Both limits are needed: a property's array may be shorter than the compound
                // list, and reading past either end would be out of bounds.
                for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                    EXPECT_TRUE(FiniteOrMissingPhysicalSolventPackage(v[i])) << property->Name() << " " << i;
            }
        }
        for (int id : {kStdZFactor, kStdResidualEnthalpy, kStdResidualCp, kStdSpeedOfSound, kStdVolume})
            EXPECT_TRUE(std::isfinite(p.GetStdProperty(id)->CalculateScalar())) << id;
    }
}

TEST_F(PhysicalSolventPackage, PTFlashLeavesEqualFugacities)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    // The flash reads the package through this access object, so it has to be prepared before
    // Flash is called.
    flash->Prepare(&s->access);
    // Pressure comes before temperature here: 5000 and 300, the same state as in the sweep above.
    auto fluid = s->Fluid(1, 5000.0, 300.0, {0.4, 0.2, 0.1, 0.3});
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    // Filled in by FugacitySpread, so it means something only after that call.
    int present = 0;
    EXPECT_LT(flashtest::FugacitySpread(s->access, 4, *fluid, present), 1e-6);
    // Without this count a single-phase answer could pass, since a small spread says nothing about
    // equilibrium when there is only one phase to compare.
    EXPECT_EQ(present, 2);
}

TEST(PhysicalSolventClasses, EveryClassIsCreatedByName)
{
    // The helper stops at the first name that has no factory or yields no object, so a failure
    // there leaves the later names unchecked.
    sourtest::ExpectCreatedByName(
        {"KYRPhysicalSolventZFactor", "KYRPhysicalSolventVolume", "KYRPhysicalSolventLnFugCoef",
         "KYRPhysicalSolventThermal", "KYRPhysicalSolventEntropy", "KYRPhysicalSolventEnthalpy",
         "KYRPhysicalSolventCp", "KYRPhysicalSolventCv", "KYRPhysicalSolventLnActCoef", "KYRPhysicalSolventdPdVt",
         "KYRPhysicalSolventSpeedOfSound", "KYRPhysicalSolventIsothermalCompressibility", "KYRPhysicalSolventAlpha",
         "KYRPhysicalSolventLnFug", "KYRPhysicalSolventLnStdStateFug", "KYRPhysicalSolventPhaseId",
         "KYRPhysicalSolventdVdTp", "KYRPhysicalSolventStableDensity"});
}

}  // namespace
