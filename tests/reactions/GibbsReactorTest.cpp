/*
 * Checks a reactor that finds chemical and phase equilibrium by minimising Gibbs energy. Method 1
 * works from Gibbs values handed over by the caller and needs neither package nor flash; methods 2
 * and 3 take their phases from a flash and are compared with that flash's own split. In each case
 * T and P are set and species added before solving, and amounts are read from the reactor
 * afterwards. Expected values come from mass action laws, element balances and the package's
 * equilibrium reactors. Small derived structs open up Prepare and FlashSplit, which must run in
 * that order.
 */
#include "reactions/GibbsReactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../flash/FlashPTTestSupport.h"
#include "IdealReactingPackage.h"
#include "properties/framework/FlashPkgAccess.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"

namespace {

constexpr int kGasOnly = GibbsReactor::kGas;
// Goes with Gibbs energies in kJ/mol, as the formation values below are; values in J/mol would
// make each exponent a thousand times too large.
constexpr double kR = GibbsReactor::kR;

// Gibbs energies of formation at 1000 K, kJ/mol: NIST-JANAF Thermochemical
// Tables, 4th ed. (Chase 1998), tables C-093 (CO), H-064 (H2O), C-095 (CO2);
// H2 is the reference state.
constexpr double kDgfCO = -200.275;
constexpr double kDgfH2O = -192.590;
constexpr double kDgfCO2 = -395.886;

// One AddSpecies call for a gas; the values for the pure and liquid states are not part of it,
// since Solve passes 0 for them.
struct Feed {
    const char* formula;
    const char* name;
    int flags;
    double amount;
    double gGas;
};

// The reactor comes back even when solving fails, with the outcome in ok, so that a test can look
// at flags and totals as well.
GibbsReactor Solve(const std::vector<Feed>& feeds, double T, double P, bool& ok)
{
    GibbsReactor reactor(nullptr, nullptr, nullptr, nullptr);
    reactor.T = T;
    reactor.P = P;
    // The three energies at the end are for the pure, liquid and gas state, in that order. Mixing
    // them up compiles without a word.
    for (const Feed& f : feeds) reactor.AddSpecies(f.formula, f.name, f.flags, f.amount, 0.0, 0.0, f.gGas);
    ok = reactor.SolveEquilibMethod1();
    return reactor;
}

// Mole fraction over the whole system, as Total sums a species over its phases.
double Fraction(const GibbsReactor& r, int j)
{
    double total = 0.0;
    for (int i = 0; i < r.SpeciesCount(); ++i) total += r.Total(i);
    return r.Total(j) / total;
}

TEST(GibbsReactorMethod1, IdealGasEquilibria)
{
    // In the isomerisation cases B lies RT ln 4 below A, so B/A = 4 and the fractions are 0.2 and
    // 0.8. Two moles of argon beside that one mole divide both by three.
    struct Case {
        const char* what;
        std::vector<Feed> feeds;
        double T, P;
        std::vector<double> expected;  // mole fractions
        double tolerance;
    };
    const double T = 500.0;
    // One mole each of CO and H2O give x^2 / (0.5 - x)^2 = K, so x = 0.5 sqrt(K) / (1 + sqrt(K)).
    // With a reaction energy of -3.021 kJ/mol, K is 1.43813 and x is 0.272647.
    const double xCO2 = 0.5 * std::sqrt(std::exp(-(kDgfCO2 - kDgfCO - kDgfH2O) / (kR * 1000.0))) /
                        (1.0 + std::sqrt(std::exp(-(kDgfCO2 - kDgfCO - kDgfH2O) / (kR * 1000.0))));
    const Case cases[] = {
        {"isomerisation A = B with ln K = ln 4",
         {{"C4H10", "A", kGasOnly, 1.0, 0.0}, {"C4H10", "B", kGasOnly, 0.0, -kR * T * std::log(4.0)}},
         T, 101.325, {0.2, 0.8}, 1e-7},
        {"water-gas shift at 1000 K",
         {{"CO", "CO", kGasOnly, 1.0, kDgfCO}, {"H2O", "H2O", kGasOnly, 1.0, kDgfH2O},
          {"CO2", "CO2", kGasOnly, 0.0, kDgfCO2}, {"H2", "H2", kGasOnly, 0.0, 0.0}},
         1000.0, 101.325, {0.227353, 0.227353, 0.272647, 0.272647}, 1e-6},
        {"an inert gas keeps its feed",
         {{"C4H10", "A", kGasOnly, 1.0, 0.0}, {"C4H10", "B", kGasOnly, 0.0, -kR * T * std::log(4.0)},
          {"Ar", "Ar", kGasOnly | GibbsReactor::kInert, 2.0, 0.0}},
         T, 101.325, {0.2 / 3.0, 0.8 / 3.0, 2.0 / 3.0}, 1e-7},
        {"a negative feed counts as nothing",
         {{"C4H10", "A", kGasOnly, 1.0, 0.0}, {"C4H10", "B", kGasOnly, -3.0, -kR * T * std::log(4.0)}},
         T, 101.325, {0.2, 0.8}, 1e-7},
        {"a repeated name sums its feed",
         {{"C4H10", "A", kGasOnly, 0.25, 0.0}, {"C4H10", "B", kGasOnly, 0.0, -kR * T * std::log(4.0)},
          {"C4H10", "A", kGasOnly, 0.75, 0.0}},
         T, 101.325, {0.2, 0.8}, 1e-7},
    };
    // Ties the literal in the table to the formula, so that a change to a formation value cannot
    // leave the two apart.
    EXPECT_NEAR(xCO2, 0.272647, 1e-6) << "K = 1.43813";
    for (const Case& c : cases) {
        bool ok = false;
        GibbsReactor r = Solve(c.feeds, c.T, c.P, ok);
        ASSERT_TRUE(ok) << c.what;
        // Also shows that a repeated name is merged: the last case adds three species but expects
        // two.
        ASSERT_EQ(r.SpeciesCount(), static_cast<int>(c.expected.size())) << c.what;
        for (int j = 0; j < r.SpeciesCount(); ++j) EXPECT_NEAR(Fraction(r, j), c.expected[j], c.tolerance) << c.what << " " << j;
    }
    bool ok = false;
    // Index 2 is the argon case, so inserting a case before it means changing this index.
    GibbsReactor r = Solve(cases[2].feeds, T, 101.325, ok);
    EXPECT_NEAR(r.Total(2), 2.0, 1e-9);
    EXPECT_EQ(r.ConstraintCount(), r.ElementRowCount() + 1) << "the inert species has its own row";
}

TEST(GibbsReactorMethod1, PressureActsOnlyThroughTheGasTerm)
{
    // N2O4 = 2 NO2: solving at 10 P0 equals solving at P0 with every gas value shifted by RT ln 10.
    const double T = 350.0;
    // A gas feels pressure through RT ln(P/P0), and 1013.25 is ten times P0 = 101.325, so the same
    // shift on each gas value must give the same answer.
    const double shift = kR * T * std::log(10.0);
    bool ok1 = false, ok2 = false;
    GibbsReactor high = Solve({{"N2O4", "N2O4", kGasOnly, 1.0, 0.0}, {"NO2", "NO2", kGasOnly, 0.0, 0.5}}, T,
                              1013.25, ok1);
    GibbsReactor shifted = Solve(
        {{"N2O4", "N2O4", kGasOnly, 1.0, shift}, {"NO2", "NO2", kGasOnly, 0.0, 0.5 + shift}}, T, 101.325, ok2);
    ASSERT_TRUE(ok1 && ok2);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(high.Total(j), shifted.Total(j), 1e-8);
    bool ok3 = false;
    GibbsReactor low = Solve({{"N2O4", "N2O4", kGasOnly, 1.0, 0.0}, {"NO2", "NO2", kGasOnly, 0.0, 0.5}}, T,
                             101.325, ok3);
    ASSERT_TRUE(ok3);
    // One mole of N2O4 splits into two of NO2, so the lower pressure must leave more NO2.
    EXPECT_GT(low.Total(1), high.Total(1)) << "pressure favours fewer moles";
    // Mass action at 10 atm: x_NO2^2 / x_N2O4 * (P/P0) = K.
    const double K = std::exp(-(2.0 * 0.5 - 0.0) / (kR * T));
    const double total = high.Total(0) + high.Total(1);
    const double y1 = high.Total(1) / total, y0 = high.Total(0) / total;
    EXPECT_NEAR(y1 * y1 / y0 * 10.0, K, 1e-7);
}

TEST(GibbsReactorMethod1, ElementRowsAndRefusals)
{
    std::vector<std::pair<std::string, int64_t>> elements;
    ASSERT_TRUE(GibbsReactor::ReadFormula("CH3COOH", elements));
    // Repeated symbols are summed: H counts 3 + 1 = 4, and C and O each 1 + 1 = 2.
    EXPECT_EQ(elements, (std::vector<std::pair<std::string, int64_t>>{{"C", 2}, {"H", 4}, {"O", 2}}));
    ASSERT_TRUE(GibbsReactor::ReadFormula("Al2O3", elements));
    EXPECT_EQ(elements, (std::vector<std::pair<std::string, int64_t>>{{"Al", 2}, {"O", 3}}));
    // Brackets are refused, so such a species has to be written out flat, as C2H6O.
    EXPECT_FALSE(GibbsReactor::ReadFormula("(CH3)2O", elements));

    bool ok = false;
    GibbsReactor water = Solve({{"H2O", "H2O", kGasOnly, 1.0, -200.0}, {"N2", "N2", kGasOnly, 1.0, 0.0}}, 800.0,
                               101.325, ok);
    ASSERT_TRUE(ok);
    // H and O stand 2 to 1 in the only species that holds them, so their balances are multiples of
    // each other. Keeping both would make the equations singular; the second row is nitrogen's.
    EXPECT_EQ(water.ElementRowCount(), 2) << "H and O only as water make one row";
    EXPECT_NEAR(water.Total(0), 1.0, 1e-9);

    // Oxygen present only in a species without feed: its total is 0 and CO2 drops out.
    GibbsReactor noOxygen = Solve({{"CH4", "CH4", kGasOnly, 1.0, 0.0}, {"CO2", "CO2", kGasOnly, 0.0, -400.0},
                                   {"C2H6", "C2H6", kGasOnly, 0.0, 0.0}, {"H2", "H2", kGasOnly, 0.0, 0.0}},
                                  800.0, 101.325, ok);
    ASSERT_TRUE(ok);
    // The whole flag word is compared, so no phase flag may remain on the species.
    EXPECT_EQ(noOxygen.Flags(1), GibbsReactor::kInert);
    EXPECT_EQ(noOxygen.Total(1), 0.0);

    GibbsReactor cold = Solve({{"CO", "CO", kGasOnly, 1.0, 0.0}}, 0.0, 101.325, ok);
    EXPECT_FALSE(ok) << "T must be positive";
    GibbsReactor noPressure = Solve({{"CO", "CO", kGasOnly, 1.0, 0.0}}, 300.0, -1.0, ok);
    EXPECT_FALSE(ok) << "P must be positive";
}

TEST(GibbsReactorMethod1, PureCondensedPhaseAppearsOnlyWhenStable)
{
    // Graphite with CO/CO2 at 1000 K (Boudouard): 2 CO = C + CO2, JANAF values.
    const int gasOrPure = GibbsReactor::kGas;
    // With 0 graphite is stable and forms; 200 kJ/mol makes it so costly that practically none may
    // appear.
    for (const double gC : {0.0, 200.0}) {
        GibbsReactor r(nullptr, nullptr, nullptr, nullptr);
        r.T = 1000.0;
        r.P = 101.325;
        r.AddSpecies("CO", "CO", gasOrPure, 1.0, 0.0, 0.0, kDgfCO);
        r.AddSpecies("CO2", "CO2", gasOrPure, 0.0, 0.0, 0.0, kDgfCO2);
        r.AddSpecies("C", "C", GibbsReactor::kPure, 0.0, gC, 0.0, 0.0);
        ASSERT_TRUE(r.SolveEquilibMethod1()) << gC;
        // The feed is one mole of CO, hence one mole each of carbon and oxygen to balance. CO2
        // counts twice for oxygen, and solid carbon does not count at all.
        const double nCO = r.Total(0), nCO2 = r.Total(1), nC = r.PureAmount(2);
        EXPECT_NEAR(nCO + nCO2 + nC, 1.0, 1e-8) << "carbon balance";
        EXPECT_NEAR(nCO + 2.0 * nCO2, 1.0, 1e-8) << "oxygen balance";
        if (gC == 0.0) {
            ASSERT_GT(nC, 1e-3);
            const double y2 = nCO2 / (nCO + nCO2), y1 = nCO / (nCO + nCO2);
            // Solid carbon has activity 1 and the pressure equals P0, so K is just y2 / y1^2,
            // about 0.571 here.
            const double K = std::exp(-(kDgfCO2 - 2.0 * kDgfCO) / (kR * 1000.0));
            EXPECT_NEAR(y2 / (y1 * y1), K, 1e-5 * K);
        } else {
            EXPECT_LT(nC, 1e-8) << "an unstable solid holds (next to) nothing";
        }
    }
}

// Methods 2 and 3 on a Peng-Robinson package: without reactions the
// minimisation reproduces the flash's phase split.
class GibbsReactorFlashCoupled : public ::testing::Test {
protected:
    // The package is built once from the library folder and shared; flash and fluid are made anew
    // for each test in SetUp.
    static void SetUpTestSuite()
    {
        system = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "Methane", "Carbon Dioxide"});
    }
    static void TearDownTestSuite() { delete system; }
    void SetUp() override
    {
        // A failure while building the shared package is only recorded there, so each test stops
        // here instead of running on a broken one.
        ASSERT_TRUE(system->ok) << system->setupError;
        flash.reset(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
        ASSERT_NE(flash, nullptr);
        flash->Prepare(&system->access);
        fluid = system->Fluid(2, kP, kT, {0.5, 0.3, 0.2});
    }

    // The reactor gets raw pointers to the fixture's package, flash and fluid and must not outlive
    // them.
    GibbsReactor Reactor(int flags)
    {
        GibbsReactor r(&system->package, flash.get(), fluid.get(), nullptr);
        r.T = kT;
        r.P = kP;
        // Without H2 or another partner these three cannot react: the balances of C, H and O are
        // independent and fix all three totals. Zero Gibbs values therefore do no harm, and only
        // the split between phases is left to find.
        const char* formulas[] = {"H2O", "CH4", "CO2"};
        const char* names[] = {"Water", "Methane", "Carbon Dioxide"};
        const double feeds[] = {0.5, 0.3, 0.2};
        for (int j = 0; j < 3; ++j) r.AddSpecies(formulas[j], names[j], flags, feeds[j], 0.0, 0.0, 0.0);
        return r;
    }

    static constexpr double kT = 300.0;
    static constexpr double kP = 5000.0;
    static flashtest::PrSystem* system;
    std::unique_ptr<BasicFlashObject> flash;
    std::unique_ptr<FlashFluid> fluid;
};

flashtest::PrSystem* GibbsReactorFlashCoupled::system = nullptr;

TEST_F(GibbsReactorFlashCoupled, SplitMatchesTheMultiphaseFlash)
{
    auto reference = system->Fluid(2, kP, kT, {0.5, 0.3, 0.2});
    ASSERT_EQ(flash->Flash(*reference, 0), 0);
    const double beta = reference->Phase(FlashFluid::kVapour)->Fraction();
    // A clear two-phase split is needed, or the comparison of gas compositions below would have
    // nothing to show.
    ASSERT_GT(beta, 0.05);
    ASSERT_LT(beta, 0.95);
    const std::vector<double> y = reference->Phase(FlashFluid::kVapour)->Composition();

    for (const bool method3 : {false, true}) {
        GibbsReactor r = Reactor(GibbsReactor::kGas | GibbsReactor::kLiquid);
        ASSERT_TRUE(method3 ? r.SolveEquilibMethod3() : r.SolveEquilibMethod2()) << method3;
        // A removed phase keeps its index, so the gas has to be looked up by type among those
        // still present.
        int gas = -1;
        for (int k = 0; k < r.PhaseCount(); ++k)
            if (r.PhaseType(k) == GibbsReactor::kGas && !r.PhaseRemoved(k)) gas = k;
        ASSERT_GE(gas, 0);
        // The feed sums to one mole, so the moles of gas can be compared directly with the vapour
        // fraction.
        double V = 0.0;
        for (int j = 0; j < 3; ++j) V += r.Amount(gas, j);
        EXPECT_NEAR(V, beta, 1e-6) << method3;
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.Amount(gas, j) / V, y[j], 1e-6) << method3 << " " << j;
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.Total(j), (std::vector<double>{0.5, 0.3, 0.2})[j], 1e-8);
    }
}

TEST_F(GibbsReactorFlashCoupled, MethodTwoRefusesPureSpeciesAndForcesThreePhases)
{
    // The pure flag is refused even though the species may also be gas.
    GibbsReactor pure = Reactor(GibbsReactor::kGas | GibbsReactor::kPure);
    EXPECT_FALSE(pure.SolveEquilibMethod2()) << "a pure condensed species fails at once";
    EXPECT_EQ(pure.PhaseCount(), 1) << "no flash ran";

    GibbsReactor empty(&system->package, flash.get(), fluid.get(), nullptr);
    empty.T = kT;
    empty.P = kP;
    EXPECT_FALSE(empty.SolveEquilibMethod2()) << "no species";

    // An all-gas feed at low pressure: the flash finds one phase, the first pass still makes three.
    struct Probe : GibbsReactor {
        using GibbsReactor::GibbsReactor;
        using GibbsReactor::FlashSplit;
        using GibbsReactor::Prepare;
    };
    Probe probe(&system->package, flash.get(), fluid.get(), nullptr);
    probe.T = 400.0;
    probe.P = 100.0;
    probe.AddSpecies("CH4", "Methane", GibbsReactor::kGas | GibbsReactor::kLiquid, 1.0, 0.0, 0.0, 0.0);
    probe.AddSpecies("CO2", "Carbon Dioxide", GibbsReactor::kGas | GibbsReactor::kLiquid, 1.0, 0.0, 0.0, 0.0);
    probe.AddSpecies("H2O", "Water", GibbsReactor::kGas | GibbsReactor::kLiquid, 0.0, 0.0, 0.0, 0.0);
    // Prepare has to come first, since FlashSplit works on the species as Prepare leaves them.
    probe.Prepare();
    // The argument true forces three phases whatever the flash finds; false keeps the flash's own
    // count, which is 1 for this feed.
    ASSERT_TRUE(probe.FlashSplit(true));
    EXPECT_EQ(probe.PhaseCount(), 3);
    ASSERT_TRUE(probe.FlashSplit(false));
    EXPECT_EQ(probe.PhaseCount(), 1);
}

TEST(GibbsReactorMethod1, AgreesWithTheEquilibriumReactors)
{
    // A = B with ln K = ln 4 through the package's flash reactor (an ideal
    // solution, so mole fractions are activities) and by Gibbs minimisation.
    for (const char* reactor : {"FlashReactor", "FlashReactor0"}) {
        // A new package for each reactor, because the reactor definition and the compounds are
        // read into it.
        TOVPropertyPackage package;
        // The long constant is ln 4, matching the Gibbs value given to B further down.
        const std::string block = std::string("Reactor ") + reactor +
                                  " CoeffCount 4 Rxn 0 0 0 0 1.3862943611198906 A -1 B 1 EndReactionDefinition";
        reacttest::Read(package, reacttest::PackageText(reactor, block));
        reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
        reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
        FlashPkgAccess access(&package);
        const double x[] = {1.0, 0.0};
        double y[2] = {0.0, 0.0};
        // React fills y with amounts and returns their sum, so y has to be divided by it to give
        // mole fractions.
        const double total = access.React(y, 0, 1.0, 100.0, 400.0, x);
        // Method 1 takes the liquid values from the caller: give B its -RT ln 4.
        GibbsReactor liquid(nullptr, nullptr, nullptr, nullptr);
        liquid.T = 400.0;
        liquid.P = 100.0;
        liquid.AddSpecies("C4H10", "A", GibbsReactor::kLiquid, 1.0, 0.0, 0.0, 0.0);
        liquid.AddSpecies("C4H10", "B", GibbsReactor::kLiquid, 0.0, 0.0, -kR * 400.0 * std::log(4.0), 0.0);
        ASSERT_TRUE(liquid.SolveEquilibMethod1()) << reactor;
        EXPECT_NEAR(liquid.Total(0), y[0] / total, 1e-6) << reactor;
        EXPECT_NEAR(liquid.Total(1), y[1] / total, 1e-6) << reactor;
    }
}

// A flash that finds nothing: every product fraction 0, compositions those of the feed.
class EmptyFlash : public BasicFlashObject {
public:
    EmptyFlash() : BasicFlashObject(nullptr, "EmptyFlash") {}
    // Reports success while leaving no phase with any amount, a result the real flash would hardly
    // give on demand. The feed composition is copied so that each slot still holds usable mole
    // fractions.
    int Flash(FlashFluid& fluid, int) override
    {
        for (int p = FlashFluid::kVapour; p < fluid.PhaseCount(); ++p) {
            fluid.Phase(p)->SetFraction(0.0);
            fluid.Phase(p)->Composition() = fluid.Phase(FlashFluid::kFeed)->Composition();
        }
        return 0;
    }
};

TEST_F(GibbsReactorFlashCoupled, FractionsSummingToNothingBecomeThirds)
{
    struct Probe : GibbsReactor {
        using GibbsReactor::GibbsReactor;
        using GibbsReactor::FlashSplit;
        using GibbsReactor::Prepare;
    };
    EmptyFlash empty;
    empty.Prepare(&system->access);
    Probe probe(&system->package, &empty, fluid.get(), nullptr);
    probe.T = kT;
    probe.P = kP;
    probe.AddSpecies("H2O", "Water", GibbsReactor::kGas | GibbsReactor::kLiquid, 0.5, 0.0, 0.0, 0.0);
    probe.AddSpecies("CH4", "Methane", GibbsReactor::kGas | GibbsReactor::kLiquid, 0.3, 0.0, 0.0, 0.0);
    probe.AddSpecies("CO2", "Carbon Dioxide", GibbsReactor::kGas | GibbsReactor::kLiquid, 0.2, 0.0, 0.0, 0.0);
    probe.Prepare();
    // Called with false, so the three phases cannot come from the forced split; they must come
    // from the zero fractions being replaced by thirds.
    ASSERT_TRUE(probe.FlashSplit(false));
    ASSERT_EQ(probe.PhaseCount(), 3) << "each third makes a phase";
    for (int k = 0; k < 3; ++k) {
        double amount = 0.0;
        for (int j = 0; j < 3; ++j) amount += probe.Amount(k, j);
        // The feed is 0.5 + 0.3 + 0.2 = 1 mole, so each phase holds a third of a mole.
        EXPECT_NEAR(amount, 1.0 / 3.0, 1e-12) << k;
    }
}

}  // namespace
