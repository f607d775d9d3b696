// Hydrate phase-equilibrium model and its root finding on a fake flash: phase
// labels, reference phase of the lattice, vacancy floor, bracket slopes,
// candidate choice and the flash budget of a grid search.
#include <gtest/gtest.h>

#include <cmath>

#include "models/gaswater/hydrates/HydratePackageSupport.h"
#include "models/gaswater/hydrates/HydrateTables.h"
#include "models/gaswater/hydrates/KYRHydrate.h"

namespace {

using hydratetest::FakeHydrateFluid;

class HydrateModel : public ::testing::Test {
protected:
    FakeHydrateFluid fluid{{"Water", "Methane"}};
    // The fake ignores the feed, so this only satisfies the signature; what a flash returns is set
    // through the fluid's fields.
    const double z[2] = {0.5, 0.5};
};

TEST_F(HydrateModel, PhaseLabelNamesEachPresentPhase)
{
    const struct {
        const char* what;
        bool waterPresent;
        double fractions[3];
        std::vector<double> liquid1;
        const char* label;
    } cases[] = {
        {"gas and water-rich liquid", true, {0.2, 0.8, 0.0}, {0.999, 0.001}, "H-V-Lw"},
        {"hydrocarbon liquid", true, {0.2, 0.8, 0.0}, {0.5, 0.5}, "H-V-LHC"},
        {"no water in the feed", false, {1.0, 0.0, 0.0}, {0.0, 0.0}, "H-V-Lw(assumed)"},
    };
    for (const auto& c : cases) {
        KYRHydrate h(&fluid, 1, 0);
        for (int i = 0; i < 3; ++i) fluid.fractions[i] = c.fractions[i];
        fluid.compositions[0] = {0.001, 0.999};
        fluid.compositions[1] = c.liquid1;
        // Set by hand because the mixture check does not run in this test.
        h.waterPresent = c.waterPresent;
        h.labelPhases = true;
        std::string message;
        ASSERT_EQ(h.FlashFluid(message, 280.0, 5000.0, z), 0) << c.what;
        EXPECT_EQ(h.phaseLabel, c.label) << c.what;
        // The assumed water label also contains "-Lw", so the text alone is not enough: an aqueous
        // phase counts as present only if the feed has water.
        EXPECT_EQ(h.aqueousPhasePresent, std::string(c.label).find("-Lw") != std::string::npos && c.waterPresent)
            << c.what;
    }
}

TEST_F(HydrateModel, FlashWithoutAPhaseCannotBeRead)
{
    KYRHydrate h(&fluid, 1, 0);
    // The other two fractions are zero by default, so no phase is left to read from.
    fluid.fractions[0] = 0.0;
    std::string message;
    EXPECT_EQ(h.FlashFluid(message, 280.0, 5000.0, z), -9);
    EXPECT_EQ(message, "Could not retrieve output data from flash objects");
}

TEST_F(HydrateModel, FugacitiesComeFromTheFirstPresentPhase)
{
    KYRHydrate h(&fluid, 1, 0);
    // With no vapour the first present phase is liquid 1, so its composition has to be used.
    fluid.fractions[0] = 0.0;
    fluid.fractions[1] = 1.0;
    fluid.compositions[1] = {0.25, 0.75};
    fluid.lnPhi = {std::log(2.0), std::log(0.5)};
    std::string message;
    ASSERT_EQ(h.FlashFluid(message, 280.0, 1000.0, z), 0);
    // Fugacity is exp(lnPhi) * x * P: 0.5 * 0.75 * 1000 = 375 for methane and 2 * 0.25 * 1000 =
    // 500 for water.
    EXPECT_DOUBLE_EQ(h.guestFugacity[0], 0.5 * 0.75 * 1000.0);
    EXPECT_DOUBLE_EQ(h.waterFugacity, 2.0 * 0.25 * 1000.0);
    // Each former has a fixed slot, and -100 marks one that the package lacks.
    EXPECT_EQ(h.guestFugacity[1], -100.0);  // ethane is not in the package
}

TEST_F(HydrateModel, IceTemperatureItselfTakesTheLiquidReference)
{
    KYRHydrate h(&fluid, 1, 0);
    const double T = 272.0;
    auto potential = [&](double iceTemperature) {
        h.iceTemperature = iceTemperature;
        double result = 0.0;
        h.ChemicalPotential(0, T, 3000.0, 1.0, 1.0, result);
        return result;
    };
    // At 272 K an ice temperature of 200 K selects the liquid reference and one of 300 K the ice
    // reference.
    const double liquid = potential(200.0), ice = potential(300.0);
    EXPECT_NE(liquid, ice);
    // At equal temperatures the liquid reference is used, so ice requires T to be strictly below
    // the ice temperature. Exact equality holds because the same branch computes the same numbers.
    EXPECT_EQ(potential(T), liquid);
}

TEST_F(HydrateModel, VacantFractionIsHeldAtTheFloor)
{
    KYRHydrate h(&fluid, 1, 0);
    const double T = 280.0;
    h.CalculateLangmuirMunck(0, T);
    // So large that the cages are as good as full and the vacant fraction would go to zero, with
    // its logarithm running off towards minus infinity.
    h.guestFugacity[0] = 1e30;
    double miSM = 0.0;
    h.StatisticalMechanics(0, miSM, T);
    ASSERT_TRUE(std::isfinite(miSM));
    EXPECT_NEAR(miSM, 8.31439 * T * (1.0 / 23.0 + 3.0 / 23.0) * std::log(1e-13), 1e-9 * std::fabs(miSM));
}

TEST_F(HydrateModel, FormersWithoutStructureOneCoefficientsHaveNoStructureOneOccupancy)
{
    FakeHydrateFluid propane{{"Water", "Propane", "Isobutane", "n-Butane"}};
    KYRHydrate h(&propane, 1, 0);
    for (double& f : h.guestFugacity) f = 1000.0;
    double miSM = 1.0;
    h.CalculateLangmuirMunck(0, 275.0);
    h.StatisticalMechanics(0, miSM, 275.0);
    // Empty cages have a vacant fraction of one, whose logarithm is zero. The start value of 1.0
    // shows that the zero was really written.
    EXPECT_EQ(miSM, 0.0);
    h.CalculateLangmuirMunck(1, 275.0);
    h.StatisticalMechanics(1, miSM, 275.0);
    EXPECT_LT(miSM, 0.0);
}

TEST(HydrateBrackets, SelectRootAcceptsOnlyItsSlope)
{
    const struct {
        const char* what;
        double fa, fb;
        // -1 accepts a falling function and +1 a rising one, from the lower to the higher
        // abscissa.
        int direction;
        bool samePhase;
        int phaseB;
        bool accepted;
    } cases[] = {
        {"falling, direction -1", 1.0, -1.0, -1, false, 1, true},
        {"falling, direction +1", 1.0, -1.0, 1, false, 1, false},
        {"rising, direction +1", -1.0, 1.0, 1, false, 1, true},
        {"rising, direction -1", -1.0, 1.0, -1, false, 1, false},
        {"no sign change", 1.0, 2.0, 1, false, 1, false},
        {"flat at zero", 0.0, 0.0, -1, false, 1, true},
        {"phases differ when asked", 1.0, -1.0, -1, true, 3, false},
    };
    // The bracket runs from 1 to 2 and starts in phase 1. In the last case slope and sign change
    // fit, but with samePhase set the end in phase 3 rules it out.
    for (const auto& c : cases)
        EXPECT_EQ(KYRHydrate::IsAcceptedBracket(c.phaseB, c.samePhase, 1.0, 2.0, c.fa, c.fb, 1, c.direction),
                  c.accepted)
            << c.what;
}

TEST(HydrateBrackets, FallbackCandidateByStatusThenError)
{
    using C = KYRHydrate::Candidate;
    const struct {
        const char* what;
        // The second value of a candidate is its error and the last its status code. Status ranks
        // first: 12 with error 0.09 beats -4 with -0.05. Among equal codes the signed error
        // decides, so -0.02 is taken before 0.01. A candidate with -3 is not considered even at
        // zero error, and with none left the index is -1.
        std::vector<C> candidates;
        int chosen;
    } cases[] = {
        {"every refinement -4: lowest error", {{1, 0.05, 3, -4}, {2, -0.02, 3, -4}, {3, 0.01, 3, -4}}, 1},
        {"12 before -4", {{1, -0.05, 3, -4}, {2, 0.09, 3, 12}}, 1},
        {"13 before -5", {{1, -0.5, 3, -5}, {2, 0.09, 3, 13}}, 1},
        {"limit reached does not count", {{1, 0.0, 3, -3}}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(KYRHydrate::BestCandidate(c.candidates, 1.0), c.chosen) << c.what;
}

// A gas whose fugacity jumps from P to a huge value at 20 kPa: every bracket
// refinement ends with an error far from zero.
TEST_F(HydrateModel, GridSearchStopsAfterItsFlashBudget)
{
    fluid.fractions[0] = 1.0;
    fluid.compositions[0] = {0.0, 1.0};
    // The hook sees the pressure set for this flash and changes lnPhi before it is read back. Up
    // to 20 kPa the coefficient is 1, above it exp(40), about 2.4e17.
    fluid.onFlash = [](FakeHydrateFluid& f) { f.lnPhi[1] = f.P > 20.0 ? 40.0 : 0.0; };
    KYRHydrate h(&fluid, 1, 0);
    double P = 0.0, T = 280.0;
    std::string message;
    const long code = h.GridSearch(P, z, -1, -1, 0, T, message);
    // 101 flashes of the search, then one at the point it returns.
    EXPECT_EQ(h.evaluationCount, h.maxEvaluations + 2);
    EXPECT_EQ(code, 9);
    EXPECT_EQ(message, h.StatusMessage(9));
    // Code 9 still delivers a pressure: the brackets have closed in on the jump.
    EXPECT_NEAR(P, 20.0, 1e-3);
}

}  // namespace

namespace {

// Without any sign change the search gives up and flashes nothing at the marker.
TEST_F(HydrateModel, FailedGridSearchEndsWithoutAFlashAtTheMarker)
{
    fluid.fractions[0] = 1.0;
    fluid.compositions[0] = {0.0, 1.0};
    fluid.lnPhi = {0.0, -200.0};  // no methane fugacity: no hydrate at any pressure
    KYRHydrate h(&fluid, 1, 0);
    double P = 0.0, T = 280.0;
    // Not empty at the start, so the check below shows that the search clears it.
    std::string message = "old";
    EXPECT_EQ(h.GridSearch(P, z, -1, -1, 0, T, message), -11);
    EXPECT_EQ(message, "");
    EXPECT_EQ(P, kUndefinedValue);
    // Fixes the cost of a search that fails: a changed number of passes or grid points shows up
    // here.
    EXPECT_EQ(fluid.flashes, 33);  // the five passes, nothing more
    // The last pressure the fake received is a real grid point, so the closing flash is skipped
    // when there is no root to evaluate.
    EXPECT_NE(fluid.P, kUndefinedValue);
}

}  // namespace
