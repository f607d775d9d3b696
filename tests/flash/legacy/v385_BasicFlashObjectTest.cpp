/*
 * Covers what the v385 flashes have in common: K-value start estimates, the composition
 * difference, creation by class id, shared settings and registration. Expected K-values are worked
 * out in the tests from the system's critical constants and set against what the start routine
 * writes into two phases. The creation tests follow the links from a flash to its helper and
 * stability testers to see whose settings each one reads. The registry test then goes through the
 * factories themselves.
 */
#include "flash/legacy/v385_BasicFlashObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_FlashPTn.h"
#include "flash/legacy/v385_PhaseStability.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"

namespace {

// The base is abstract; this one only opens its routines.
class Probe : public v385_BasicFlashObject {
public:
    Probe() : v385_BasicFlashObject(nullptr, "Probe") {}
    // Needed only to make the class concrete; the tests call the inherited routines and not this
    // one.
    int Flash(FlashFluid&, int) override { return 0; }
};

class V385BasicFlashObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        aqueous = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "Carbon Dioxide", "Methane"});
        // Constants of an older database: the start knows water and CO2 by
        // their identity, whatever their critical constants.
        if (aqueous->ok) {
            // The constants are overwritten in the shared package before any test runs, so the
            // tests of this suite see the altered values and must read them back through
            // GetCriticalTP.
            TOVPropertyPackage& p = aqueous->package;
            const int tc = p.FindCompoundDoublePropIndex("CriticalTemperature");
            const int pc = p.FindCompoundDoublePropIndex("CriticalPressure");
            p.SetCompoundDoubleValue(0, tc, 647.13);
            p.SetCompoundDoubleValue(0, pc, 22055.0);
            p.SetCompoundDoubleValue(1, tc, 304.19);
            p.SetCompoundDoubleValue(1, pc, 7381.0);
        }
    }
    static void TearDownTestSuite()
    {
        delete aqueous;
        aqueous = nullptr;
    }
    // A failed setup leaves the constants untouched and is reported here, before a test body can
    // use the system.
    void SetUp() override { ASSERT_TRUE(aqueous->ok); }

    static flashtest::PrSystem* aqueous;
};
flashtest::PrSystem* V385BasicFlashObjectTest::aqueous = nullptr;

TEST_F(V385BasicFlashObjectTest, WilsonKValuesWithTheWaterAndCarbonDioxideCorrections)
{
    Probe probe;
    probe.Prepare(&aqueous->access);
    const double P = 3000.0, T = 320.0;
    FlashPhase vapour(3, FlashPhase::kInternalObjectId, "V", 0), liquid(3, FlashPhase::kInternalObjectId, "L", 0);
    double Tc = 0.0, Pc = 0.0;
    ASSERT_TRUE(aqueous->access.GetCriticalTP(2, Tc, Pc));
    // The plain Wilson form here is K = Pc/P * exp(5.42 * (1 - Tc/T)). It gives K = Pc/P at T = Tc
    // and falls as T drops below Tc.
    const double methane = Pc / P * std::exp(5.42 * (1.0 - Tc / T));
    // This is already ln K. At 320 K and 3000 kPa it is 20.057 - 7.628 - 8.006, about 4.42, so K
    // is about 83.
    const double co2Solubility = 20.057 - 2440.98 / T - std::log(P);

    // A water-rich feed: CO2 follows its solubility in ln K even without the ln K flag.
    const std::vector<double> rich = {0.6, 0.1, 0.3};
    // A marker value: if it is still 7 after the call, the reference phase's ln K was not written.
    liquid.LnK()[0] = 7.0;
    probe.InitKFromWilson(vapour, liquid, 0, rich.data(), P, T);
    // Water uses its vapour pressure over P in place of the Wilson form, so its K does not depend
    // on the critical constants set above.
    EXPECT_NEAR(vapour.K()[0], WaterVapourPressure(T) / P, 1e-12);
    EXPECT_NEAR(vapour.K()[2], methane, 1e-12 * methane);
    EXPECT_NEAR(vapour.LnK()[1], co2Solubility, 1e-12);
    EXPECT_NEAR(vapour.K()[1], std::exp(co2Solubility), 1e-12);
    EXPECT_EQ(liquid.LnK()[0], 7.0);  // untouched without the flag

    // With the flag, ln K follows K and the other phase is the reference.
    const std::vector<double> lean = {0.5, 0.0, 0.5};
    // The same phases are used again, so the 1 for absent CO2 and the 0 in the liquid must replace
    // what the first call and the marker left behind.
    probe.InitKFromWilson(vapour, liquid, 1, lean.data(), P, T);
    EXPECT_EQ(vapour.K()[1], 1.0);  // absent compound
    EXPECT_NEAR(vapour.LnK()[2], std::log(methane), 1e-12);
    EXPECT_EQ(liquid.LnK()[0], 0.0);

    // No feed: neither the absent-compound rule nor the CO2 correction.
    probe.InitKFromWilson(vapour, liquid, 1, nullptr, P, T);
    ASSERT_TRUE(aqueous->access.GetCriticalTP(1, Tc, Pc));
    // Without a feed, a zero amount cannot be told from a present compound, so CO2 gets the plain
    // Wilson value.
    EXPECT_NEAR(vapour.K()[1], Pc / P * std::exp(5.42 * (1.0 - Tc / T)), 1e-12);
}

TEST(V385WilsonStart, FindsWaterInTheShippedCompoundTable)
{
    ResetFlashOptionsForTesting();
    // Water is second here and first in the shared system, so a start that assumed a fixed
    // position for it would fail.
    flashtest::PrSystem shipped(TOVDB_LIBRARY_FOLDER, {"Methane", "Water"});
    ASSERT_TRUE(shipped.ok) << shipped.setupError;
    Probe probe;
    probe.Prepare(&shipped.access);
    const double P = 5000.0, T = 350.0;
    FlashPhase vapour(2, FlashPhase::kInternalObjectId, "V", 0), liquid(2, FlashPhase::kInternalObjectId, "L", 0);
    const std::vector<double> z = {0.3, 0.7};
    probe.InitKFromWilson(vapour, liquid, 1, z.data(), P, T);
    double Tc = 0.0, Pc = 0.0;
    ASSERT_TRUE(shipped.access.GetCriticalTP(1, Tc, Pc));
    const double wilson = Pc / P * std::exp(5.42 * (1.0 - Tc / T));
    EXPECT_NEAR(vapour.K()[1], WaterVapourPressure(T) / P, 1e-12);
    // Shows that the check above can tell the two formulas apart: if they agreed within 5 %, a
    // missed water correction might go unnoticed.
    EXPECT_GT(std::fabs(vapour.K()[1] / wilson - 1.0), 0.05);
}

// With the reference, compound 1 drops out because 0.00001 is below the 0.0001 limit. The sum is
// 0.1² + 0 + 0.4² = 0.17, divided by 4 and not by the number of compounds used.
TEST(V385RmsCompositionDifference, DividesByTheFullCompoundCount)
{
    const double reference[] = {0.5, 0.00001, 0.5, 0.2};
    const double a[] = {0.1, 0.2, 0.3, 0.4};
    const double b[] = {0.2, 0.9, 0.3, 0.0};
    int count = -1;
    // Compound 1 is left out by the reference; compound 3 counts but b has none of it.
    EXPECT_DOUBLE_EQ(RmsCompositionDifference(reference, a, b, 4, &count, 0.0001),
                     std::sqrt((0.01 + 0.0 + 0.16) / 4.0));
    // The count is smaller than the number of terms in the sum: compound 3 adds 0.16 but is not
    // counted, as its amount in b is zero. Do not use it as the divisor.
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(RmsCompositionDifference(nullptr, a, b, 4, &count, 0.0001),
                     std::sqrt((0.01 + 0.49 + 0.0 + 0.16) / 4.0));
    EXPECT_EQ(count, 3);
}

TEST_F(V385BasicFlashObjectTest, HelpersAreMadeByClassIdWithVersionOne)
{
    // An id that cannot be made here gives null and no exception, so callers must test the result.
    EXPECT_EQ(v385_BasicFlashObject::CreateFlashById(30044, nullptr), nullptr);
    EXPECT_EQ(v385_BasicFlashObject::CreateFlashById(12345678, nullptr), nullptr);
    Probe parent;
    std::unique_ptr<BasicFlashObject> pt(v385_BasicFlashObject::CreateFlashById(v385_FlashPTn::kClassId, &parent));
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->GetOwnName(), "v385_FlashPTn");
    EXPECT_EQ(pt->FlashVersion(), 1);
    // The parent is recorded as a link only. It is declared before the flash, so it is still alive
    // when the flash is destroyed.
    EXPECT_EQ(pt->Parent(), &parent);
    EXPECT_EQ(parent.HelperCount(), 0);  // the caller owns it
}

TEST_F(V385BasicFlashObjectTest, SettingsAreSharedAndTheTesterKeepsItsOwnDefaults)
{
    std::unique_ptr<BasicFlashObject> pt(CreateFlashObject(1, v385_FlashPTn::kClassId, nullptr));
    ASSERT_NE(pt, nullptr);
    FlashSettings shared;
    shared.iterationLimit = 77;
    shared.stability.MaxIterations = 5;
    // Despite its name the call makes the flash use this very record, as the address check below
    // shows. The record must stay alive for as long as the flash reads it.
    pt->CopySettingsTo(shared);
    pt->Prepare(&aqueous->access);
    EXPECT_EQ(&pt->Settings(), &shared);
    EXPECT_FALSE(pt->OwnsSettings());
    auto* helper = static_cast<v385_FlashPTn*>(pt.get())->TwoPhaseHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(&helper->Settings(), &shared);
    // The flash made its plain tester at construction: it follows the shared
    // record instead of the one it replaced. Its helper's tester has its own.
    ASSERT_NE(pt->StabilityTester(), nullptr);
    EXPECT_EQ(&pt->StabilityTester()->Settings(), &shared.stability);
    ASSERT_NE(dynamic_cast<v385_PhaseStability*>(helper->StabilityTester()), nullptr);
    // Neither the 5 set in the shared record nor any later change to it reaches this tester, which
    // keeps its limit of 100.
    EXPECT_EQ(helper->StabilityTester()->Settings().MaxIterations, 100);
    ASSERT_NE(helper->TrialPhase(), nullptr);
    EXPECT_EQ(helper->TrialPhase()->CompoundCount(), 3);
}

TEST(V385Registry, EveryRegisteredFlashNameCreatesItsClass)
{
    int seen = 0;
    CObjectFactoryRegistry::Instance().ForEachFactory([&](const CObjectFactory& factory) {
        // Test binaries register stand-ins of their own beside the catalogue.
        if (!IsFlashClassId(factory.TypeId()) || FlashClassIdByName(factory.Name().c_str()) != factory.TypeId()) return;
        // Version 1 and no parent, the same context for each class, so a class that needed a
        // parent to be built would show up here.
        FlashCreationContext context{factory.TypeId(), 1, nullptr};
        // The cast is unchecked, so the filter on flash class ids has to come first.
        std::unique_ptr<BasicFlashObject> flash(static_cast<BasicFlashObject*>(factory.CreateInstance(&context)));
        // A fatal assertion inside the lambda leaves only that call; the walk goes on with the
        // next factory.
        ASSERT_NE(flash, nullptr) << factory.Name();
        EXPECT_EQ(flash->GetOwnName(), factory.Name());
        EXPECT_EQ(flash->GetClassId(), factory.TypeId()) << factory.Name();
        // Counts names that begin with the prefix; rfind with position 0 looks at the start of the
        // name only.
        if (factory.Name().rfind("v385_", 0) == 0) ++seen;
    });
    // Guards against a class that silently drops out of the registry. Adding or removing a
    // registered v385_ flash means changing this number.
    EXPECT_EQ(seen, 14);
}

}  // namespace
