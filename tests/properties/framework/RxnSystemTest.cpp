/*
 * Exercises the reaction system a property package owns. Compounds and reactions are added first,
 * then Prepare sorts the compounds into phases and checks the stoichiometry, and the tests compare
 * its return code and message with exact values. Preparation lasts only until the compounds
 * change, so the order of the calls matters. The last test needs no package and evaluates the
 * temperature correlation of a single reaction.
 */
#include "properties/framework/RxnSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../reactions/IdealReactingPackage.h"

namespace {

class RxnSystemTest : public ::testing::Test {
protected:
    // Each test runs on a newly built fixture, so no compound or reaction carries over from
    // another test.
    void SetUp() override { reacttest::Read(package, reacttest::PackageText("", "")); }
    RxnSystem& System() { return *package.GetReactionSystem(); }

    TOVPropertyPackage package;
    std::string message;
};

TEST_F(RxnSystemTest, OrdinaryPackageLaysOutInertSolidVapourAndFourLiquids)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    ASSERT_EQ(System().Prepare(message), 0) << message;
    ASSERT_EQ(System().ActivePhaseCount(), 6);
    const char* names[] = {"InertSolid", "V", "L0", "L1", "L2", "L3"};
    // Phase 0 holds no compound while the other five hold both, because no reaction has tied a
    // compound to a phase.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(System().ActivePhase(k)->displayName, names[k]);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(System().ActivePhase(k)->membership[i], k == 0 ? 0 : 1) << k << i;
    }
    EXPECT_EQ(System().LiquidPhaseCount(), 4);
    EXPECT_EQ(System().PureSolidPhaseCount(), 0);
    EXPECT_NE(System().FindChild("Phase(V)"), nullptr) << "active phases are reachable by value path";
    // InertSolid is one of the six active phases and yet has no value path.
    EXPECT_EQ(System().FindChild("Phase(InertSolid)"), nullptr);
    EXPECT_TRUE(System().IsPrepared());

    reacttest::AddCompound(package, "C", "9001-00-3", 5.0);
    EXPECT_FALSE(System().IsPrepared()) << "a compound change clears the preparation";
    ASSERT_EQ(System().Prepare(message), 0);
    // The membership list has one entry per compound, so it grows from two to three.
    EXPECT_EQ(System().ActivePhase(1)->membership.size(), 3u);
}

TEST_F(RxnSystemTest, AllInertSolidCompoundsLeaveTheVapourEmpty)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0, "TOV1");
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0, "TOV1");
    EXPECT_EQ(System().Prepare(message), -4);
    EXPECT_EQ(message, "Phase V is not associated with any compounds in the property package.");
    EXPECT_FALSE(System().IsPrepared());
}

TEST_F(RxnSystemTest, ReactionsBuildRowsAndDependentOnesAreNamed)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    reacttest::AddCompound(package, "C", "9001-00-3", 5.0);
    // AddReaction returns the index of the new reaction, here 0, then 1 and 2 below.
    ASSERT_EQ(System().AddReaction("r1", {{"A", -1.0}, {"B", 1.0}}, 1.0, 0.0, 0.0, 0.0, 0.0, message), 0);
    ASSERT_EQ(System().AddReaction("r2", {{"9001-00-2", -1.0}, {"C", 1.0}}, 1.0, 0.0, 0.0, 0.0, 0.0, message), 1)
        << "a species by CAS number";
    ASSERT_EQ(System().Prepare(message), 0) << message;
    ASSERT_NE(System().ReactionRows(), nullptr);
    // Rows follow the reactions and columns the compounds in package order, so the CAS number of B
    // lands in column 1.
    EXPECT_EQ(System().ReactionRows()[1][1], -1.0);
    EXPECT_EQ(System().ReactionRows()[1][2], 1.0);
    EXPECT_EQ(System().ReactionRows()[0][2], 0.0);

    // r3 is the sum of r1 and r2: (-1, 1, 0) + (0, -1, 1) = (-1, 0, 1). AddReaction still accepts
    // it; only Prepare sees rank 2 for three rows.
    ASSERT_EQ(System().AddReaction("r3", {{"A", -1.0}, {"C", 1.0}}, 2.0, 0.0, 0.0, 0.0, 0.0, message), 2);
    EXPECT_EQ(System().Prepare(message), -5);
    EXPECT_EQ(message, "Reaction Count = 3, rank of the stoichiomatrix coeff matrix = 2.  Offensive reactions are: 0  1  2 ");
}

TEST_F(RxnSystemTest, FaultyReactionsAreRefused)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    struct Case {
        std::vector<RxnSpeciesSpec> species;
        int code;
        std::string message;
    };
    // The third reaction lists A twice and is refused although its coefficients -1 and 1 would
    // cancel. The fifth ties both compounds to V, which leaves nothing for L0.
    const Case cases[] = {
        {{{"A", -1.0}, {"Q", 1.0}}, -2, "Compound Q defined in reaction r is not found in the proeprty package."},
        {{{"A", -1.0}, {"B", 0.0}}, -2, "Stoichiometric coeff for B in reaction r = 0.0"},
        {{{"A", -1.0}, {"B", 1.0}, {"A", 1.0}}, -5, "duplicated compound A in reaction r"},
        {{{"A", -1.0, "V"}, {"B", 1.0, "G2"}}, -4, "Multi-vapour phase is not supported."},
        {{{"A", -1.0, "V"}, {"B", 1.0, "V"}}, -4, "Phase L0 is not associated with any compounds in the property package."},
        {{{"A", -1.0}, {"B", 1.0, "X"}}, -4, "Undefined phase type for phase Phase(X)"},
    };
    for (const Case& c : cases) {
        // A system of its own per case keeps the faulty reactions from piling up in the package's
        // system.
        RxnSystem system(&package, "RxnSystem");
        system.AddReaction("r", c.species, 1.0, 0.0, 0.0, 0.0, 0.0, message);
        system.AddReaction("other", {{"A", -2.0}, {"B", 1.0}}, 1.0, 0.0, 0.0, 0.0, 0.0, message);
        // Drops whatever AddReaction wrote, so the text compared is Prepare's.
        message.clear();
        EXPECT_EQ(system.Prepare(message), c.code) << c.message;
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(RxnSystemTest, SolidPhaseSpeciesGetOnePureSolidEach)
{
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "C", "9001-00-3", 6.0);
    System().AddReaction("r", {{"A", -1.0, "S"}, {"B", 1.0, "S"}}, 1.0, 0.0, 0.0, 0.0, 0.0, message);
    ASSERT_EQ(System().Prepare(message), 0) << message;
    EXPECT_EQ(System().PureSolidPhaseCount(), 2);
    ASSERT_EQ(System().ActivePhaseCount(), 8);
    EXPECT_EQ(System().ActivePhase(6)->displayName, "S-A") << "in name order";
    // Membership follows package order B, A, C, so A is entry 1 although its phase comes first by
    // name.
    EXPECT_EQ(System().ActivePhase(6)->membership, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(System().ActivePhase(1)->membership, (std::vector<int>{0, 0, 1})) << "only the free compound";
    EXPECT_EQ(System().ActivePhase(7)->displayName, "S-B");
}

TEST(RxnReactionTest, LnKHoldsTheTemperatureInsideItsRange)
{
    RxnReaction r("r");
    r.A = 1.0;
    r.B = 300.0;
    r.C = 0.5;
    r.D = 1e-3;
    // At 250 the terms B/T and D*T are 1.2 and 0.25; once held at 300 they become 1 and 0.3.
    const auto value = [&](double T) { return 1.0 + 300.0 / T + 0.5 * std::log(T) + 1e-3 * T; };
    EXPECT_DOUBLE_EQ(r.LnK(250.0), value(250.0)) << "Tmin 0: no lower clamp";
    r.Tmin = 300.0;
    r.Tmax = 500.0;
    EXPECT_DOUBLE_EQ(r.LnK(250.0), r.LnK(300.0));
    EXPECT_DOUBLE_EQ(r.LnK(600.0), value(500.0));
    EXPECT_DOUBLE_EQ(r.LnK(400.0), value(400.0));
}

}  // namespace
