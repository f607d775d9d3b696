/*
 * Checks which compounds get a starting flag of 1, meaning that they seed a trial phase, and which
 * get 0. The outcome depends on the rule text, the phase, the compound's temperature and pressure
 * limits, its family, critical temperature and molar mass, and on the package name. Build creates
 * a package for one rule and set of compounds; Flags then sets a state and copies the flags out.
 * Build must therefore run before Flags, and flags from different packages can be compared.
 */
#include "models/activity/TovStartPhaseSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "compounds/LeeKeslerVaporPressure.h"
#include "flash/FlashSettings.h"
#include "models/activity/ActivityTestSupport.h"

namespace {

using acttest::Compound;

// A compound whose limits exclude every state used below, unless inside is set.
Compound Make(const std::string& cas, const std::string& family, double tc, double mw, bool inside = false)
{
    Compound c{cas, cas, family};
    c.tc = tc;
    c.mw = mw;
    // One exceeded limit is enough to be outside. At P = 0.5, used in one test below, the pressure
    // limit of 1 still holds and only the 2 K temperature limit excludes the state.
    c.minT = 1.0, c.maxT = inside ? 2000.0 : 2.0;
    c.minP = 0.0, c.maxP = inside ? 1e6 : 1.0;
    return c;
}

class StartPhaseSplit : public ::testing::Test {
protected:
    // The flash options outlive a test, and one test here changes the oil limit, so they are reset
    // after each.
    void TearDown() override { ResetFlashOptionsForTesting(); }

    // A fresh package with the rule set before the compounds are added.
    void Build(const std::string& rule, const std::vector<Compound>& compounds, const std::string& name = "")
    {
        pkg = std::make_unique<acttest::Package>();
        pkg->package.SetPropertyPackageName(name);
        // Fetched again for every new package; a pointer kept from an earlier Build belongs to the
        // replaced one.
        split = pkg->Add<TovStartPhaseSplit>("TovStartPhaseSplit");
        pkg->Bind();
        pkg->SetStabTestInit(rule);
        for (const Compound& c : compounds) pkg->AddCompound(c);
    }

    std::vector<double> Flags(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        pkg->SetState(T, P, x, phase);
        const double* flags = split->CalculateVector();
        // Reads as many flags as x has entries, so x needs one fraction per compound.
        return std::vector<double>(flags, flags + x.size());
    }

    std::unique_ptr<acttest::Package> pkg;
    TovStartPhaseSplit* split = nullptr;
};

TEST_F(StartPhaseSplit, VapourSeedsOnlyFarAboveTheCriticalTemperature)
{
    Build("Standard", {Make("1-0-1", "", 200.0, 30.0, true), Make("1-0-2", "", 100.0, 30.0),
                       Make("1-0-3", "", 150.0, 30.0)});
    // Phase 0 at 300 K is 1.5, 3 and 2 times the critical temperatures. Only the ratio of 3 seeds;
    // exactly 2 does not, and neither does being inside the limits.
    EXPECT_EQ(Flags(300.0, 100.0, {0.3, 0.3, 0.4}, 0), (std::vector<double>{0.0, 1.0, 0.0}));
}

TEST_F(StartPhaseSplit, RuleAllSeedsEverything)
{
    Build("All", {Make("1-0-1", "IG", 100.0, 30.0), Make("1-0-2", "OIL", 900.0, 300.0)});
    EXPECT_EQ(Flags(500.0, 1e5, {0.0, 1.0}), (std::vector<double>{1.0, 1.0}));
}

TEST_F(StartPhaseSplit, AmineSolutesAreExcludedFromRulesZeroAndFive)
{
    const Compound co2 = Make("124-38-9", "", 304.2, 44.0, true);
    const Compound h2s = Make("7783-06-4", "", 373.5, 34.1, true);
    const Compound water = Make("7732-18-5", "", 647.1, 18.0, true);
    const struct {
        const char* rule;
        const char* name;
        double expected;
    } cases[] = {{"WorkingSaving", "Amine", 0.0}, {"Standard", "Amine", 0.0}, {"Database", "Amine", 1.0},
                 {"Standard", "NRTL", 1.0}};
    for (const auto& c : cases) {
        // All three compounds are inside their limits, so they would seed but for the amine
        // exclusion. Standard under the name NRTL shows this, and water keeps its 1 in every case.
        Build(c.rule, {co2, h2s, water}, c.name);
        const auto flags = Flags(300.0, 200.0, {0.1, 0.1, 0.8});
        EXPECT_EQ(flags[0], c.expected) << c.rule << " " << c.name;
        EXPECT_EQ(flags[1], c.expected) << c.rule << " " << c.name;
        EXPECT_EQ(flags[2], 1.0) << c.rule << " " << c.name;
    }
}

TEST_F(StartPhaseSplit, StandardRuleOutsideTheLimits)
{
    Build("Standard", {Make("1-0-1", "", 400.0, 60.0), Make("1-0-2", "IG", 400.0, 60.0),
                       Make("1-0-3", "", 297.0, 60.0), Make("1-0-4", "TOV3", 297.0, 60.0),
                       Make("1-0-5", "LX", 450.0, 60.0)});
    // Apart from their CAS numbers, the first two compounds differ only in the family IG, and the
    // first and third only in critical temperature, 400 K against 297 K, which is below the
    // state's 350 K.
    EXPECT_EQ(Flags(350.0, 100.0, {0.2, 0.2, 0.2, 0.2, 0.2}), (std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0}));
    // An absent compound never seeds under this rule.
    EXPECT_EQ(Flags(350.0, 100.0, {0.0, 0.5, 0.5, 0.0, 0.0})[0], 0.0);
}

TEST_F(StartPhaseSplit, FamilyTextChangedInPlaceIsReadAgain)
{
    // Outside their limits the heavy hydrocarbon seeds, and the light
    // compound by its family: as the light hydrocarbon only below its
    // vapour pressure, as a compound of an unknown family always.
    const auto flagsWith = [&](const std::string& rule, const std::string& family) {
        Build(rule, {Make("5-0-1", "AA", 700.0, 200.0), Make("5-0-2", family, 320.0, 40.0)});
        return Flags(350.0, 0.5, {0.5, 0.5});
    };
    for (const char* rule : {"Standard", "WorkingSaving"}) {
        const std::vector<double> asOther = flagsWith(rule, "ZZ");
        // Built last on purpose: pkg now holds the AA compound, already evaluated once, so writing
        // ZZ below is a real change. In the other order the first rewrite would change nothing.
        const std::vector<double> asHydrocarbon = flagsWith(rule, "AA");
        // The same compound, its family text rewritten after a first evaluation.
        pkg->package.GetCompoundAt(1)->SetStringValueByName("ChemicalFamily", "ZZ");
        EXPECT_EQ(Flags(350.0, 0.5, {0.5, 0.5}), asOther) << rule;
        pkg->package.GetCompoundAt(1)->SetStringValueByName("ChemicalFamily", "AA");
        EXPECT_EQ(Flags(350.0, 0.5, {0.5, 0.5}), asHydrocarbon) << rule;
        // Guards against a test that passes although the family is ignored. The difference is
        // asserted for the Standard rule only.
        if (std::string(rule) == "Standard") {
            EXPECT_NE(asOther, asHydrocarbon);
        }
    }
}

TEST_F(StartPhaseSplit, WorkSavingRuleOnTwoHydrocarbons)
{
    // Light hydrocarbon: log10 Psat = 6 - 1500/T, so Psat(400 K) is about 177.8 kPa.
    const struct {
        // At 400 K the first case is above its critical temperature of 390 K and gives 0. At 450 K
        // the flag is 1 when P = 1000 exceeds the vapour pressure of 177.8, and 0 when P = 100
        // does not.
        double lightTc, P, light;
    } cases[] = {{390.0, 1000.0, 0.0}, {450.0, 1000.0, 1.0}, {450.0, 100.0, 0.0}};
    for (const auto& c : cases) {
        Build("WorkingSaving", {Make("2-0-1", "AA", 700.0, 200.0), Make("2-0-2", "AA", c.lightTc, 40.0)});
        const auto flags = Flags(400.0, c.P, {0.5, 0.5});
        EXPECT_EQ(flags[0], 1.0) << c.lightTc << " " << c.P;
        EXPECT_EQ(flags[1], c.light) << c.lightTc << " " << c.P;
    }
}

TEST_F(StartPhaseSplit, OrrinRulesIgnoreTheComposition)
{
    Compound noLimits{"3-0-2", "3-0-2", ""};
    noLimits.tc = 400.0;
    for (const char* rule : {"ORRIN1", "ORRIN2"}) {
        // The first compound is inside its limits in both states, so it keeps its 1 even at 500 K,
        // above its critical temperature of 400 K.
        Build(rule, {Make("3-0-1", "", 400.0, 60.0, true), noLimits,
                     Make("3-0-3", "OIL", 800.0, 300.0), Make("3-0-4", "OIL", 800.0, 400.0)});
        // 3-0-2: no limits, Tc above T, Psat(300 K) = 10 kPa below P.
        EXPECT_EQ(Flags(300.0, 100.0, {0.0, 0.0, 1.0, 0.0}), (std::vector<double>{1.0, 1.0, 0.0, 1.0})) << rule;
        // The oils share one critical temperature, so molar mass decides, 400 over 300. The key
        // oil seeds at a fraction of 0, while the other oil does not even at 1.
        EXPECT_EQ(split->GetHeaviestOilIndex(), 3);
        // Above both critical points nothing but the key oil seeds.
        EXPECT_EQ(Flags(500.0, 6000.0, {0.5, 0.5, 0.0, 0.0}), (std::vector<double>{1.0, 0.0, 0.0, 1.0})) << rule;
    }
}

TEST_F(StartPhaseSplit, HeavyOilLimitKeepsVeryHeavyOilsFromBeingTheKey)
{
    const struct {
        int limit;
        int expected;
    } cases[] = {{0, 0}, {1, -12321}};
    for (const auto& c : cases) {
        FlashOptions().oilKeyCompoundLimit = c.limit;
        Build("ORRIN1", {Make("4-0-1", "OIL", 900.0, 600.0)});
        EXPECT_EQ(split->GetHeaviestOilIndex(), c.expected) << c.limit;
        // With a limit of 1 the oil of molar mass 600 is no key, and it then does not seed even as
        // the only compound.
        EXPECT_EQ(Flags(300.0, 100.0, {1.0})[0], c.expected == 0 ? 1.0 : 0.0);
    }
    // Without the ORRIN rules there is no key oil.
    FlashOptions().oilKeyCompoundLimit = 0;
    // The limit is back at 0, so the missing key here comes from the rule and not from the molar
    // mass.
    Build("Standard", {Make("4-0-1", "OIL", 900.0, 500.0)});
    EXPECT_EQ(split->GetHeaviestOilIndex(), -12321);
}

TEST(LeeKeslerVapourPressure, CriticalPointAndAcentricDefinition)
{
    for (double omega : {0.0, 0.2, 0.5}) {
        // At the critical temperature the vapour pressure equals the critical pressure, so ln Pr
        // is 0 for any omega.
        EXPECT_NEAR(LeeKeslerLnReducedVaporPressure(1.0, omega), 0.0, 1e-4) << omega;
        // The acentric factor is defined by log10 Pr(0.7) = -1 - omega.
        EXPECT_NEAR(LeeKeslerLnReducedVaporPressure(0.7, omega), -std::log(10.0) * (1.0 + omega), 0.02) << omega;
    }
}

}  // namespace
