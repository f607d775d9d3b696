// The speciation engine on small made-up systems and on a loaded MEA liquid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeaDefinitionSupport.h"
#include "models/amines/AmineDefinitionTexts.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"

namespace {

// A solver for n species with the given reaction rows and zero activity terms.
void Build(SpeciationSolver& solver, int n, const std::vector<std::vector<double>>& rows)
{
    // Init comes first, because the reactions are added to the set that belongs to this solver and
    // its n species.
    solver.Init(0, n);
    // Only a pointer is passed, without a length, so each row must hold n coefficients.
    for (const auto& row : rows) AddSpeciationReaction(row.data(), *solver.reactionSet);
}

TEST(SpeciationSolver, WithoutReactionsFractionsAreTheFeedShares)
{
    SpeciationSolver solver;
    Build(solver, 3, {});
    const double feed[3] = {2.0, 1.0, 1.0};
    // The feed adds up to 4, so the shares are 2/4 and 1/4. A null ln K pointer will do because
    // there is no reaction to read one for.
    EXPECT_TRUE(solver.Solve(300.0, feed, nullptr));
    EXPECT_EQ(solver.iterations, 0);  // zero activity terms meet the tolerance at once
    EXPECT_DOUBLE_EQ(solver.reactionSet->moleFractions[0], 0.5);
    EXPECT_DOUBLE_EQ(solver.reactionSet->moleFractions[2], 0.25);
}

TEST(SpeciationSolver, LnKBeyondThirtyStillEndsAtTheFullConstant)
{
    for (double lnK : {40.0, -40.0, 30.5, 0.0, 5.0}) {
        SpeciationSolver solver;
        Build(solver, 2, {{-1.0, 1.0}});  // A = B
        const double feed[2] = {1.0, 0.0};
        EXPECT_TRUE(solver.Solve(300.0, feed, &lnK));
        const auto& x = solver.reactionSet->moleFractions;
        // With zero activity terms ln(x[1]/x[0]) must equal ln K. At ln K = 40, x[0] is about
        // 4e-18 and vanishes beside 1 in a sum, so the check compares logarithms, where it still
        // counts.
        EXPECT_NEAR(std::log(x[1]) - std::log(x[0]), lnK, 1e-8) << lnK;
        EXPECT_NEAR(x[0] + x[1], 1.0, 1e-14);
    }
}

TEST(SpeciationSolver, ReactionWithoutAnyPresentSpeciesStaysAtItsFeed)
{
    SpeciationSolver solver;
    Build(solver, 3, {{0.0, -1.0, 1.0}});
    // Both species of the reaction are missing from the feed, so neither direction can proceed and
    // ln K = 2 cannot be met. Solve still reports success and leaves the first species at exactly
    // 1.
    const double feed[3] = {1.0, 0.0, 0.0};
    const double lnK = 2.0;
    EXPECT_TRUE(solver.Solve(300.0, feed, &lnK));
    EXPECT_EQ(solver.reactionSet->moleFractions[0], 1.0);
    EXPECT_EQ(solver.reactionSet->amounts[2], 0.0);
}

TEST(SpeciationSolver, DependentReactionsStartWithTheDampedSolve)
{
    // A + B = C and 2A + 2B = 2C: the same equilibrium written twice.
    SpeciationSolver dependent;
    Build(dependent, 3, {{-1, -1, 1}, {-2, -2, 2}});
    const double feed[3] = {1.0, 0.6, 0.1};
    // The second row is twice the first, so its ln K must be twice 1.5 as well; with another value
    // no composition could meet both.
    const double lnK[2] = {1.5, 3.0};
    dependent.Solve(300.0, feed, lnK);
    EXPECT_GE(dependent.reactionSet->levenbergMarquardtRuns, 1);
    const auto& x = dependent.reactionSet->moleFractions;
    EXPECT_NEAR(std::log(x[2]) - std::log(x[0]) - std::log(x[1]), 1.5, 1e-7);

    // Independent ones go to Newton first, which succeeds here.
    SpeciationSolver independent;
    Build(independent, 4, {{-1, -1, 1, 0}, {0, -1, -1, 1}});
    // C and D both start at zero. D forms only from C, which the first reaction has to make, so
    // the two reactions are coupled.
    const double feed4[4] = {1.0, 0.8, 0.0, 0.0};
    const double lnK2[2] = {2.0, 1.0};
    EXPECT_TRUE(independent.Solve(300.0, feed4, lnK2));
    EXPECT_EQ(independent.reactionSet->levenbergMarquardtRuns, 0);
    const auto& y = independent.reactionSet->moleFractions;
    EXPECT_NEAR(std::log(y[2]) - std::log(y[0]) - std::log(y[1]), 2.0, 1e-8);
    EXPECT_NEAR(std::log(y[3]) - std::log(y[1]) - std::log(y[2]), 1.0, 1e-8);
}

// A loaded aqueous MEA liquid with the long-range term active.
class LoadedMea : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(aminetest::FillMeaDefinition(list));
        n = list.SpeciesCount();
        // The list must be prepared by now: its species count sizes the solver, and its rows
        // become the solver's reactions in the same order, so that lnK[r] belongs to reaction r.
        solver.Init(0, n);
        for (int r = 0; r < list.ReactionCount(); ++r) AddSpeciationReaction(list.stoichiometry[r], *solver.reactionSet);
        std::vector<double> volumes(n, 0.0), dielectric(n, 0.0);
        // Only the solvents H2O (0) and MEA (2) get a volume and a dielectric constant; the other
        // species stay at zero.
        volumes[0] = 1.8e-5;
        volumes[2] = 6.0e-5;
        dielectric[0] = 73.2;
        dielectric[2] = 33.0;
        SetElectrolyteSpeciesData(*solver.longRange, list.chargeTable.data(), volumes.data(), dielectric.data(),
                                  list.typeTable.data());
        SetElectrolytePairMatrices(*solver.nrtl, list.typeTable.data(), list.pairMatrices[5].Rows(),
                                   list.pairMatrices[6].Rows(), list.pairMatrices[7].Rows(),
                                   list.pairMatrices[8].Rows());
        solver.tolerance = 1e-12;
        const double amounts[3] = {0.85, 0.04, 0.11};
        // Three amounts for eight species; the list sets the other five to zero.
        list.SetFeedAmounts(3, amounts);
        // Solve takes ln K as plain numbers, so they have to be evaluated at the temperature
        // passed to it.
        list.EvaluateLnK(313.15);
        solved = solver.Solve(313.15, list.feedAmounts.data(), list.lnK.data());
    }

    SpeciationReactionList list;
    SpeciationSolver solver;
    int n = 0;
    bool solved = false;
};

TEST_F(LoadedMea, MeetsEveryReactionAndTheElementAndChargeBalances)
{
    ASSERT_TRUE(solved);
    const auto& x = solver.reactionSet->moleFractions;
    const auto& amounts = solver.reactionSet->amounts;
    for (int r = 0; r < list.ReactionCount(); ++r) {
        double sum = 0.0;
        // Zero coefficients and absent species are left out, since ln 0 is minus infinity and zero
        // times that is not a number.
        for (int j = 0; j < n; ++j)
            if (list.stoichiometry[r][j] != 0.0 && x[j] > 1e-38)
                sum += list.stoichiometry[r][j] * (solver.lnGammaNew[j] + std::log(x[j]));
        // The index relies on Prepare ordering the reactions by ln K, which puts this one second.
        if (r == 1) continue;  // H2S + MEA = MEAH+ + HS-: no sulfur, so no H2S or HS-
        EXPECT_NEAR(sum, list.lnK[r], 1e-8) << r;
    }
    // Elements C, H, N, O, S and the charge of H2O CO2 MEA H2S HCO3- MEAH+ MEACarb HS-.
    const double elements[6][8] = {
        {0, 1, 2, 0, 1, 2, 3, 0},  {2, 0, 7, 2, 1, 8, 6, 1},   {0, 0, 1, 0, 0, 1, 1, 0},
        {1, 2, 1, 0, 3, 1, 3, 0},  {0, 0, 0, 1, 0, 0, 0, 1},   {0, 0, 0, 0, -1, 1, -1, -1},
    };
    for (const auto& e : elements) {
        double before = 0.0, after = 0.0;
        for (int j = 0; j < n; ++j) {
            before += e[j] * list.feedAmounts[j];
            // Amounts and not fractions are balanced, because the total changes: H2O + CO2 + MEA =
            // HCO3- + MEAH+ turns three moles into two. Carbon, for example, is 0.04 + 2 * 0.11 =
            // 0.26 before and after.
            after += e[j] * amounts[j];
        }
        EXPECT_NEAR(after, before, 1e-8);
    }
    // Loaded at 0.36 mol CO2 per mol MEA: almost all CO2 is bound.
    EXPECT_LT(x[1], 1e-3 * (x[list.IndexOf("HCO3-")] + x[list.IndexOf("MEACarb")]));
    // Charge balance gives about one MEAH+ for each bound CO2, so 0.04 mol in a total of about
    // 0.96, or a fraction near 0.042.
    EXPECT_GT(x[list.IndexOf("MEAH+")], 0.02);
}

TEST_F(LoadedMea, ActivitiesByNameFindSpeciesAndGiveZeroForUnknownNames)
{
    const std::string longName(5000, 'x');
    const std::vector<std::string> names = {"meah+", "NOSUCH", longName, "H2O"};
    // Starting from -1 shows that the zeros for unknown names are really written.
    std::vector<double> out(names.size(), -1.0);
    solver.ActivitiesByName(list, names, out.data());
    const int i = list.IndexOf("MEAH+");
    // The activity is the coefficient times the mole fraction; the name is given in lower case and
    // must still match MEAH+.
    EXPECT_DOUBLE_EQ(out[0], std::exp(solver.lnGammaNew[i]) * solver.reactionSet->moleFractions[i]);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
    EXPECT_GT(out[3], 0.5);
}

TEST_F(LoadedMea, SolvesAgainWithoutAllocatingNewReactions)
{
    const double first = solver.reactionSet->moleFractions[list.IndexOf("HCO3-")];
    // Same input and the reactions added in SetUp, not added again: the result must repeat to the
    // last few bits, whatever state the first solve left.
    ASSERT_TRUE(solver.Solve(313.15, list.feedAmounts.data(), list.lnK.data()));
    EXPECT_DOUBLE_EQ(solver.reactionSet->moleFractions[list.IndexOf("HCO3-")], first);
    solver.Destroy();
    // After Destroy the same input is answered with false.
    EXPECT_FALSE(solver.Solve(313.15, list.feedAmounts.data(), list.lnK.data()));
}

}  // namespace
