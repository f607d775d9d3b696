/*
 * Checks mole-fraction blends of heating values, Wobbe indices and octane numbers, and a
 * Joule-Thomson coefficient combined from three other properties. The fuel fixture appends and
 * binds its properties before it adds four compounds, and each test then sets a composition and
 * evaluates. Compounds without data hold the marker -12321, and much of the checking is about when
 * that marker reaches the result and when the compound is left out.
 */
#include "models/idealgas/KYRHeatingValue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "models/idealgas/KYRJT.h"
#include "properties/framework/ObjPropVar.h"

namespace {

igtest::Compound Water()
{
    return {"7732-18-5", "H2O", "", {{"MolecularWeight", 18.015}, {"EnthalpyOfCombustionAt298", 0.0}}};
}
// The formula is known but the combustion enthalpy and octane numbers are not, so Add leaves them
// at the marker.
igtest::Compound NoData()
{
    return {"1234-56-7", "C6H6", "", {{"MolecularWeight", 78.11}}};
}
// Without a usable formula there are no hydrogen atoms to count, which forces the high heating
// value to be estimated from the molecular weight. MON is left out on purpose, while RON is given.
igtest::Compound Pseudo()
{
    return {"", "Unknown", "", {{"MolecularWeight", 120.0}, {"EnthalpyOfCombustionAt298", 5.0e6}, {"RON", 60.0}}};
}

class FuelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lhv = pkg.Append<KYRLowHeatingValue>("KYRLowHeatingValue", kStdLowHeatingValue);
        hhv = pkg.Append<KYRHighHeatingValue>("KYRHighHeatingValue", kStdHighHeatingValue);
        lwi = pkg.Append<KYRLowWobbeIndex>("KYRLowWobbeIndex", kStdLowWobbeIndex);
        hwi = pkg.Append<KYRHighWobbeIndex>("KYRHighWobbeIndex", kStdHighWobbeIndex);
        ron = pkg.Append<KYRRONClear>("KYRRONClear", kStdRONClear);
        mon = pkg.Append<KYRMONClear>("KYRMONClear", kStdMONClear);
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pkg.Add(Water());
        pkg.Add(NoData());
        pkg.Add(Pseudo());
    }
    void Compose(std::vector<double> x) { pkg.SetState(300.0, 101.325, std::move(x)); }
    igtest::Package pkg;
    KYRHeatingValue *lhv, *hhv, *lwi, *hwi, *ron, *mon;
};

TEST_F(FuelTest, HighValueAddsTheLatentHeatOfTheWaterFormed)
{
    Compose({1.0, 0.0, 0.0, 0.0});
    // Burning CH4 forms two molecules of water, so the difference is twice 43986.68505.
    EXPECT_NEAR(hhv->CalculateScalar() - lhv->CalculateScalar(), 87973.3701, 1e-9);
    // Water contains hydrogen but forms no new water by burning, so the high value must stay 0 as
    // well.
    Compose({0.0, 1.0, 0.0, 0.0});
    EXPECT_EQ(lhv->CalculateScalar(), 0.0);
    EXPECT_EQ(hhv->CalculateScalar(), 0.0);
    Compose({0.0, 0.0, 0.0, 1.0});
    // The estimated latent heat is 120 * 3135.91 + 37667.3 = 413976.5, added to the low value of
    // 5.0e6.
    EXPECT_NEAR(hhv->CalculateScalar(), 5.0e6 + 120.0 * 3135.91 + 37667.3, 1e-6);
    // Wobbe: heating value over the root of the specific gravity to air.
    Compose({1.0, 0.0, 0.0, 0.0});
    EXPECT_NEAR(lwi->CalculateScalar(), 802620.0 / std::sqrt(16.043 / 28.96256), 1e-6);
    EXPECT_NEAR(hwi->CalculateScalar(), (802620.0 + 87973.3701) / std::sqrt(16.043 / 28.96256), 1e-6);
}

TEST_F(FuelTest, MissingValuesFollowEachBlendRule)
{
    // The two flags differ because the blends have different cut-offs: at a fraction of 1e-12 the
    // heating value still drops the compound while the Wobbe index is already missing, and at 1e-9
    // both are missing.
    struct Case {
        double xMissing;
        bool heatingMissing;
        bool wobbeMissing;
    };
    // Wobbe indices skip a missing compound only at or below 1e-38.
    const Case cases[] = {{1e-40, false, false}, {1e-20, false, true}, {1e-12, false, true}, {1e-9, true, true}};
    for (const Case& c : cases) {
        Compose({1.0 - c.xMissing, 0.0, c.xMissing, 0.0});
        const double methaneLow = (1.0 - c.xMissing) * 802620.0;
        if (c.heatingMissing)
            EXPECT_EQ(lhv->CalculateScalar(), -12321.0) << c.xMissing;
        else
            EXPECT_DOUBLE_EQ(lhv->CalculateScalar(), methaneLow) << c.xMissing;
        const double methaneWobbe = (1.0 - c.xMissing) * 802620.0 / std::sqrt(16.043 / 28.96256);
        if (c.wobbeMissing)
            EXPECT_EQ(lwi->CalculateScalar(), -12321.0) << c.xMissing;
        else
            EXPECT_NEAR(lwi->CalculateScalar(), methaneWobbe + c.xMissing * -12321.0, 1e-9) << c.xMissing;
    }
}

TEST_F(FuelTest, OctaneNumbersLeaveMissingCompoundsOutWithoutRenormalising)
{
    // RON is 60 + 15 = 75; dividing by the 0.75 that has data would give 100. MON also loses the
    // pseudo compound and is 60.
    Compose({0.5, 0.0, 0.25, 0.25});
    EXPECT_DOUBLE_EQ(ron->CalculateScalar(), 0.5 * 120.0 + 0.25 * 60.0);
    EXPECT_DOUBLE_EQ(mon->CalculateScalar(), 0.5 * 120.0);
}

TEST(FuelOrphanTest, WithoutTheirHeatingValuePropertyTheyGiveMissing)
{
    // No low heating value is appended here, so neither property has a source to bind to.
    igtest::Package pkg;
    auto* hhv = pkg.Append<KYRHighHeatingValue>("KYRHighHeatingValue");
    auto* wobbe = pkg.Append<KYRLowWobbeIndex>("KYRLowWobbeIndex");
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.SetState(300.0, 101.325, {1.0});
    EXPECT_EQ(hhv->CalculateScalar(), -12321.0);
    EXPECT_EQ(wobbe->CalculateScalar(), -12321.0);
    EXPECT_EQ(KYRWobbeIndex::FromHeatingValue(800000.0, -12321.0), -12321.0);  // no NaN from a missing MW
}

TEST(JouleThomsonTest, CombinesVolumeExpansivityAndCp)
{
    struct Case {
        double T, V, D, Cp, expected;
    };
    // The expected value is V (T D - 1) / Cp. In the last row T D - 1 is -0.5, giving 0.5 * -0.5 /
    // 40 = -0.00625.
    const Case cases[] = {
        {300.0, 0.5, 1.0 / 300.0, 40.0, 0.0},           // ideal gas
        {300.0, 0.5, 2.0 / 300.0, 40.0, 0.5 / 40.0},    // T D - 1 = 1
        {300.0, 0.5, 2.0 / 300.0, 80.0, 0.5 / 80.0},    // doubled Cp halves it
        {300.0, 0.5, 0.5 / 300.0, 40.0, -0.25 / 40.0},  // sign follows T D - 1
    };
    for (const Case& c : cases) {
        // A new package for each case means that no value from the previous row can be reused.
        igtest::Package pkg;
        auto* v = pkg.Append<igtest::Scripted>("v", kStdVolume);
        auto* d = pkg.Append<igtest::Scripted>("d", kStdDVdTp);
        auto* cp = pkg.Append<igtest::Scripted>("cp", kStdCp);
        auto* jt = pkg.Append<KYRJT>("KYRJT", kStdJT);
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pkg.SetState(c.T, 100.0, {1.0});
        v->value = c.V;
        d->value = c.D;
        cp->value = c.Cp;
        EXPECT_NEAR(jt->CalculateScalar(), c.expected, 1e-15) << c.D << " " << c.Cp;
    }
    igtest::Package missing;
    auto* jt = missing.Append<KYRJT>("KYRJT");
    missing.Bind();
    EXPECT_EQ(jt->CalculateScalar(), -12321.0);
}

}  // namespace
