/*
 * Tests the four reactor classes directly on small packages with a controllable
 * activity-coefficient property. ReactorPackage drives them: it creates the reactor, takes
 * reactions, binds and adds compounds in Finish, then sets a state and reacts. React yields mole
 * fractions, while Result yields amounts per mole of feed, which differ when the mole count
 * changes. Tests run for every reactor check the equilibrium law, and the later ones check what is
 * particular to a class, such as caching, dropped reactions, delegation, warnings and allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/ReactorTestSupport.h"
#include "reactions/FlashReactor.h"
#include "reactions/FlashReactor0.h"
#include "reactions/TovMoleFractionReactor.h"
#include "foundation/numerics/TovRXExtentActivity.h"
#include "reactions/TovRelaxationReactor.h"
#include "support/AllocationCounter.h"
#include "support/TempLogFolder.h"

namespace {

// These are factory names as well as test parameters, so a class added here runs through every
// EveryReactor test.
const char* const kReactors[] = {"TovMoleFractionReactor", "TovRelaxationReactor", "FlashReactor", "FlashReactor0"};

// nu is negative for a species consumed and positive for one formed. The name may be a compound
// name or a CAS number.
struct Species {
    std::string name;
    double nu;
};

// A package whose reactor of record (made by the factory under its class
// name) holds the given reactions, and whose activity coefficients come
// from a LnGamma property serving both "TovSander" and LnActivityCoefficient.
class ReactorPackage {
public:
    // Only remembers the compounds; Finish adds them. Set gamma's fields and add the reactions
    // between the two calls, as the tests here do.
    explicit ReactorPackage(const std::string& reactorClass,
                            const std::vector<std::pair<std::string, std::string>>& compounds = {{"A", "1-00-0"},
                                                                                               {"B", "2-00-0"}},
                            const std::string& activityName = "TovSander")
    {
        reactor = Create(reactorClass);
        gamma = pkg.Add<rxtest::LnGamma>(activityName, kStdLnActivityCoefficient);
        pkg.package.SetReactorProperty(reactor);
        compounds_ = compounds;
    }

    // Appends a reactor to the package without making it the reactor of record, which the
    // constructor does separately. A test can therefore hold a second reactor beside the first.
    ReactorProperty* Create(const std::string& className)
    {
        CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(className);
        EXPECT_NE(factory, nullptr) << className;
        auto* property = static_cast<TOVProperty*>(factory->CreateInstance(&pkg.package));
        pkg.package.AppendProperty(property);
        return property->AsReactorProperty();
    }

    // ln K = lnK (c3 alone).
    void AddReaction(int id, double lnK, const std::vector<Species>& species, ReactorProperty* to = nullptr)
    {
        // The first three coefficients are zero, so K is the same at every temperature. A test
        // that changes T changes the state but not the equilibrium.
        const double c[] = {0.0, 0.0, 0.0, lnK};
        std::vector<double> nu;
        std::vector<std::string> names;
        for (const Species& s : species) {
            nu.push_back(s.nu);
            names.push_back(s.name);
        }
        // A failed assertion here leaves this helper but not the calling test, which goes on
        // without the reaction.
        ASSERT_NE((to != nullptr ? to : reactor)
                      ->AddReaction(id, static_cast<int>(names.size()), 4, c, nu.data(), names.data()),
                  nullptr);
    }

    void Finish()
    {
        pkg.Bind();
        for (const auto& [name, cas] : compounds_) pkg.AddCompound(name, cas);
    }

    std::vector<double> React(const std::vector<double>& feed, double T = 300.0)
    {
        pkg.SetState(T, 100.0, feed);
        const double* x = reactor->React(1.0);
        // Copied out, so a result kept by a test is not changed by a later reaction.
        return std::vector<double>(x, x + pkg.package.GetCompoundCount());
    }

    std::vector<double> Result() const
    {
        std::vector<double> out(static_cast<size_t>(pkg.package.GetCompoundCount()));
        reactor->CopyResultVector(out.data());
        return out;
    }

    rxtest::Package pkg;
    ReactorProperty* reactor = nullptr;
    rxtest::LnGamma* gamma = nullptr;

private:
    std::vector<std::pair<std::string, std::string>> compounds_;
};

class EveryReactor : public ::testing::TestWithParam<const char*> {
protected:
    // The flash reactor solves ln K to 1e-8; the mole-fraction solver stops at
    // |K - Q| <= 1e-6 and the relaxation when a sweep moves less than 1e-6.
    double Tolerance() const { return std::string(GetParam()) == "FlashReactor" ? 1e-8 : 2e-5; }
};

INSTANTIATE_TEST_SUITE_P(Reactors, EveryReactor, ::testing::ValuesIn(kReactors));

TEST_P(EveryReactor, IdealSingleReaction)
{
    ReactorPackage rx(GetParam());
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}});
    rx.Finish();
    // With x_B / x_A = 4 and a sum of 1, the fractions are 0.2 and 0.8.
    const std::vector<double> x = rx.React({1.0, 0.0});
    EXPECT_NEAR(x[0], 0.2, Tolerance());
    EXPECT_NEAR(x[1], 0.8, Tolerance());
    const std::vector<double> amounts = rx.Result();
    EXPECT_NEAR(amounts[0] + amounts[1], 1.0, 1e-9) << "the mole count is kept";
}

TEST_P(EveryReactor, SpeciesWrittenAsCasNumbers)
{
    ReactorPackage rx(GetParam());
    rx.AddReaction(0, std::log(4.0), {{"1-00-0", -1}, {"2-00-0", 1}});
    rx.Finish();
    const std::vector<double> x = rx.React({0.5, 0.5});
    EXPECT_NEAR(std::log(x[1] / x[0]), std::log(4.0), Tolerance());
}

// Two moles make one: the result vector counts moles per mole of feed.
TEST_P(EveryReactor, ChangeOfMolesAndActivityCorrection)
{
    // In the ideal case K = 3 gives an extent of about 0.2975. That leaves 0.305 of A and 0.397 of
    // B, 0.7025 moles in all, with fractions of 0.434 and 0.566. The A count is 0.9 + 0.2 = 1.1
    // before and after.
    for (const bool ideal : {true, false}) {
        SCOPED_TRACE(ideal);
        ReactorPackage rx(GetParam());
        rx.AddReaction(0, std::log(3.0), {{"A", -2}, {"B", 1}});
        if (!ideal) rx.gamma->margules = 0.7;
        rx.Finish();
        const std::vector<double> x = rx.React({0.9, 0.1});
        const std::vector<double> n = rx.Result();
        const double total = n[0] + n[1];
        EXPECT_NEAR(n[0] + 2 * n[1], 0.9 + 2 * 0.1, 1e-9) << "A atoms balance";
        EXPECT_NEAR(x[0], n[0] / total, 1e-9);
        // The one-parameter Margules form: each compound's ln gamma grows with the square of the
        // other's fraction. It is evaluated at the product, where the law has to hold.
        const double lnGammaA = ideal ? 0.0 : 0.7 * x[1] * x[1];
        const double lnGammaB = ideal ? 0.0 : 0.7 * x[0] * x[0];
        const double residual = std::log(x[1]) - 2 * std::log(x[0]) - (std::log(3.0) - (lnGammaB - 2 * lnGammaA));
        // The activity iterations stop on their own outer tests.
        EXPECT_NEAR(residual, 0.0, ideal ? Tolerance() : 1e-3);
    }
}

TEST(MoleFractionReactor, StopsAtTheSecondPassWhenIdeal)
{
    ReactorPackage rx("TovMoleFractionReactor");
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}});
    rx.Finish();
    auto* reactor = static_cast<TovMoleFractionReactor*>(rx.reactor);
    const std::vector<double> x = rx.React({1.0, 0.0});
    EXPECT_EQ(reactor->LastPassCount(), 1);
    // This reactor leaves its product in the package, unlike the relaxation reactor tested below,
    // which restores the feed. Set the state again before reacting the same feed twice.
    EXPECT_EQ(rx.pkg.Composition(), x) << "the package is left at the product";
    EXPECT_EQ(rx.gamma->evaluations, 1);
}

TEST(MoleFractionReactor, WithoutTovSanderTheLiquidActivityCoefficientsServe)
{
    // The property is registered under another name but still serves as the standard ln activity
    // coefficient, which the reactor has to fall back on.
    ReactorPackage rx("TovMoleFractionReactor", {{"A", "1-00-0"}, {"B", "2-00-0"}}, "LiquidLnGamma");
    rx.gamma->fixed = {0.3, -0.2};
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}});
    rx.Finish();
    const std::vector<double> x = rx.React({1.0, 0.0});
    // The correction is -(lnGamma_B - lnGamma_A) = 0.2 + 0.3, so ln(x_B / x_A) = 1.386 + 0.5 =
    // 1.886 and x_B is about 0.868.
    EXPECT_NEAR(std::log(x[1] / x[0]), std::log(4.0) + 0.3 + 0.2, 1e-5);
}

TEST(MoleFractionReactor, SpeciesOutsideThePackageAndMissingIds)
{
    ReactorPackage rx("TovMoleFractionReactor");
    // Id 1 is missing: K = 1 and no species; Z is no compound.
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}, {"Z", 1}});
    rx.AddReaction(2, 5.0, {{"A", -1}});
    rx.Finish();
    // Two is the number of reactions added, not the highest id plus one, which would be 3. The
    // ratio of 4 below shows that neither id 2, which consumes A alone, nor the unknown Z shifts
    // the balance of id 0.
    EXPECT_EQ(static_cast<TovMoleFractionReactor*>(rx.reactor)->ReactionCountUsed(), 2);
    const std::vector<double> x = rx.React({1.0, 0.0});
    EXPECT_NEAR(x[1] / x[0], 4.0, 1e-6);
}

TEST(RelaxationReactor, HalfStepsAndStateCache)
{
    ReactorPackage rx("TovRelaxationReactor");
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}});
    rx.Finish();
    auto* reactor = static_cast<TovRelaxationReactor*>(rx.reactor);
    rx.pkg.SetState(300.0, 100.0, {1.0, 0.0});
    // Taken before the reaction, to show afterwards that the composition was written and put back
    // and not merely left alone.
    const int counter = rx.pkg.package.GetCompositionCounter();
    const double* x = reactor->React(1.0);
    // The full extent from pure A solves e / (1 - e) = 4, so e = 0.8. The sweeps then move by half
    // of what remains: 0.4, 0.6, 0.7 and so on. A step falls below 1e-6 after about 20 of them,
    // since 0.8 / 2^20 is 7.6e-7.
    EXPECT_NEAR(reactor->FirstExtent(), 0.8, 1e-9);
    EXPECT_GT(reactor->LastSweepCount(), 10) << "each sweep halves the remaining distance";
    // A sweep that moves less than 1e-6 ends the relaxation.
    EXPECT_NEAR(x[0], 0.2, 1e-6);
    EXPECT_NEAR(x[1], 0.8, 1e-6);
    EXPECT_EQ(rx.pkg.Composition(), (std::vector<double>{1.0, 0.0})) << "the feed is put back";
    EXPECT_NE(rx.pkg.package.GetCompositionCounter(), counter);

    const int evaluations = rx.gamma->evaluations;
    // The first reaction moved the composition counter, yet the repeat must still count as the
    // same state.
    reactor->React(1.0);
    EXPECT_EQ(rx.gamma->evaluations, evaluations) << "same state: cached";
    // ln K does not depend on temperature here, so any new evaluation comes from the changed state
    // alone.
    rx.pkg.SetState(310.0, 100.0, {1.0, 0.0});
    reactor->React(1.0);
    EXPECT_GT(rx.gamma->evaluations, evaluations) << "another temperature: computed";
}

TEST(RelaxationReactor, ExtentFunctionAndLimits)
{
    const double n[] = {1.0, 0.0};
    const double nu[] = {-1.0, 1.0};
    const double lnGamma[] = {0.0, 0.0};
    // The function object reads the local arrays through pointers, so they must outlive it.
    TovRXExtentActivity f;
    f.compoundCount = 2;
    f.amounts = n;
    f.nu = nu;
    f.lnGamma = lnGamma;
    f.total = 1.0;
    f.lnK = std::log(4.0);
    // The upper limit is where A runs out, 1 / 1. The lower one is where B runs out, which is
    // minus zero because none is present.
    ComputeReactionExtentLimits(f);
    EXPECT_NEAR(f.upper, 1.0, 1e-30);
    EXPECT_EQ(f.lower, 0.0);
    // Minus zero compares equal to zero, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(f.lower)) << "-0";
    // ln 0.8 - ln 0.2 - ln 4 = 0, the root of the law.
    EXPECT_NEAR(f.Evaluate(0.8), 0.0, 1e-12);
    // Past the bracket the spent species counts at 1e-38.
    EXPECT_NEAR(f.Evaluate(1.5), std::log(1.5) - std::log(1e-38) - std::log(4.0), 1e-9);
    // With no compounds the sum over species is empty and -ln K is all that remains.
    f.compoundCount = 0;
    EXPECT_EQ(f.Evaluate(0.3), -std::log(4.0));
}

class FlashReactorDetails : public ::testing::Test {
protected:
    FlashReactorDetails()
        : rx("FlashReactor", {{"A", "1-00-0"}, {"B", "2-00-0"}, {"C", "3-00-0"}, {"D", "4-00-0"}})
    {
    }
    // The cast is valid because the fixture creates its reactor under this class name.
    FlashReactor* Reactor() const { return static_cast<FlashReactor*>(rx.reactor); }
    ReactorPackage rx;
};

TEST_F(FlashReactorDetails, ActiveReactions)
{
    rx.AddReaction(0, 1.0, {{"A", -1}, {"B", -1}, {"C", 1}, {"D", 1}});
    rx.AddReaction(1, 1.0, {{"X", -1}, {"Y", 1}});  // nothing of it in the package
    rx.AddReaction(2, 1.0, {{"C", -1}, {"E", 1}});  // E is not in the package
    rx.Finish();
    // Reaction 0 cannot run forward without B nor backward without C, so it is inactive although A
    // and D are there.
    const double lacksBAndC[] = {1.0, 0.0, 0.0, 1.0};
    EXPECT_EQ(Reactor()->ReactFrom(lacksBAndC), 0);
    EXPECT_FALSE(Reactor()->IsReactionActive(0));
    EXPECT_FALSE(Reactor()->IsReactionActive(1));
    EXPECT_FALSE(Reactor()->IsReactionActive(2));
    // The same reaction becomes active once both reactants are present, so activity depends on the
    // amounts passed in as well as on the compound list.
    const double reactants[] = {0.5, 0.5, 0.0, 0.0};
    EXPECT_EQ(Reactor()->ReactFrom(reactants), 1);
    EXPECT_TRUE(Reactor()->IsReactionActive(0));

    const std::vector<double> feed{0.7, 0.0, 0.0, 0.3};
    // Exact equality is intended: with no active reaction the feed comes back unchanged.
    EXPECT_EQ(rx.React(feed), feed) << "nothing can run";
    const std::vector<double> n = rx.Result();
    EXPECT_EQ(n, feed);
}

TEST_F(FlashReactorDetails, OneReactionStartsAnother)
{
    // A + B = C, then C + D = A (C absent at first).
    rx.AddReaction(0, 2.0, {{"A", -1}, {"B", -1}, {"C", 1}});
    rx.AddReaction(1, -1.0, {{"C", -1}, {"D", -1}, {"A", 1}});
    rx.Finish();
    const double feed[] = {0.4, 0.4, 0.0, 0.2};
    // Both reactions must count although the feed has no C, because reaction 0 forms it from A and
    // B and so supplies reaction 1.
    EXPECT_EQ(Reactor()->ReactFrom(feed), 2);
}

TEST_F(FlashReactorDetails, ReuseAtTheSameState)
{
    rx.AddReaction(0, 1.5, {{"A", -1}, {"B", -1}, {"C", 1}, {"D", 1}});
    rx.Finish();
    const std::vector<double> first = rx.React({0.3, 0.3, 0.2, 0.2});
    // The count accumulates over the reactor's life, so the tests compare it before and after a
    // call and not with zero.
    const int solves = Reactor()->SolveCount();
    EXPECT_EQ(rx.React({0.3, 0.3, 0.2, 0.2}), first);
    EXPECT_EQ(Reactor()->SolveCount(), solves);
    // Temperature alone makes the stored result stale, even though ln K stays at 1.5.
    rx.React({0.3, 0.3, 0.2, 0.2}, 305.0);
    EXPECT_GT(Reactor()->SolveCount(), solves);
    EXPECT_NEAR(first[2] * first[3] / (first[0] * first[1]), std::exp(1.5), 1e-7);
}

TEST_F(FlashReactorDetails, ReactAtCorrectsLnK)
{
    rx.AddReaction(0, 1.5, {{"A", -1}, {"B", -1}, {"C", 1}, {"D", 1}});
    rx.Finish();
    rx.pkg.SetState(300.0, 100.0, {0.3, 0.3, 0.2, 0.2});
    // One logarithmic correction per compound, used in place of the package's activity
    // coefficients. The sum of nu times v is -0.2, so the corrected ln K is 1.5 + 0.2 = 1.7.
    const double v[] = {0.1, 0.2, -0.3, 0.4};
    const double* x = Reactor()->ReactAt(1.0, v);
    const double lnKPrime = 1.5 - (-0.1 - 0.2 - 0.3 + 0.4);
    EXPECT_NEAR(std::log(x[2] * x[3] / (x[0] * x[1])), lnKPrime, 1e-8);
    const int solves = Reactor()->SolveCount();
    // Temperature, pressure and composition match the ReactAt call, but that result rests on v, so
    // reusing it here would give the wrong equilibrium.
    rx.React({0.3, 0.3, 0.2, 0.2});
    EXPECT_GT(Reactor()->SolveCount(), solves) << "React does not reuse a ReactAt result";
}

TEST(FlashReactor0, DefersToAFlashReactor)
{
    ReactorPackage rx("FlashReactor0");
    ReactorProperty* flash = rx.Create("FlashReactor");
    // Each reactor keeps its own list of reactions, so the second needs the same one.
    for (ReactorProperty* reactor : {rx.reactor, flash}) rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}}, reactor);
    rx.Finish();
    const std::vector<double> x = rx.React({1.0, 0.0});
    // Reacting replaces the reactor of record: the package now points to the FlashReactor, while
    // rx.reactor still points to the one first called.
    EXPECT_EQ(rx.pkg.package.GetReactor(), flash);
    EXPECT_EQ(static_cast<FlashReactor*>(flash)->SolveCount(), 2) << "two activity passes";
    EXPECT_EQ(rx.Result(), std::vector<double>(flash->GetResultVector(), flash->GetResultVector() + 2));
    EXPECT_NEAR(x[1], 0.8, 1e-9);
}

TEST(FlashReactor0, KeepsAReactionWithAnUnknownSpecies)
{
    ReactorPackage rx("FlashReactor0");
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"B", 1}, {"Z", 1}});
    rx.Finish();
    const std::vector<double> x = rx.React({1.0, 0.0});
    // Z is ignored and the reaction still runs on A and B. A FlashReactor treats a reaction with a
    // missing species as inactive, as ActiveReactions shows.
    EXPECT_NEAR(x[1] / x[0], 4.0, 1e-6);
    EXPECT_EQ(static_cast<FlashReactor0*>(rx.reactor)->LastPassCount(), 1);
}

// An unsatisfiable law ends every Newton solve at its limit: one warning line per reaction.
TEST(ReactorWarnings, IterationLimitIsLoggedOnce)
{
    struct Case {
        const char* reactor;
        const char* logger;
    };
    // The flash reactor's warning is expected under its solver's logger and not under its own
    // class name.
    for (const Case& c : {Case{"TovMoleFractionReactor", "kyrthermo.TovMoleFractionReactor"},
                          Case{"FlashReactor0", "kyrthermo.FlashReactor0"},
                          Case{"FlashReactor", "kyrthermo.FlashReactorSolver"}}) {
        SCOPED_TRACE(c.reactor);
        tov::test::TempLogFolder logs;
        Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, c.logger);
        // Warnings are let through just for the reaction and switched off again afterwards, so the
        // mask does not carry over to later cases.
        logger->SetMask(kLogWarn);
        ReactorPackage rx(c.reactor);
        // K = e^100 needs x_A below the amount floors of both solvers.
        rx.AddReaction(0, 100.0, {{"A", -1}, {"B", 1}});
        rx.Finish();
        rx.React({1.0, 0.0});
        logger->SetMask(kLogOff);
        const std::string text = logs.Read(logger);
        size_t lines = 0;
        // Each search starts one past the last hit, so the same text is not found twice. Exactly
        // one match means that repeated outer passes do not repeat the warning.
        for (size_t at = text.find("iteration limit"); at != std::string::npos; at = text.find("iteration limit", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << text;
    }
}

}  // namespace

namespace {

// The stoichiometry follows the compound list: a reaction naming a compound
// the package gains later starts to run then.
TEST_P(EveryReactor, CompoundAddedLater)
{
    ReactorPackage rx(GetParam());
    rx.AddReaction(0, std::log(4.0), {{"A", -1}, {"C", 1}});
    rx.Finish();
    std::vector<double> x = rx.React({0.6, 0.4});
    if (std::string(GetParam()) == "FlashReactor") {
        EXPECT_EQ(x, (std::vector<double>{0.6, 0.4})) << "C missing: the reaction is dropped";
    }
    // Added after Finish and after a first reaction, so the reactor must rebuild whatever it
    // derived from the old compound list.
    rx.pkg.AddCompound("C", "3-00-0");
    x = rx.React({0.6, 0.4, 0.0});
    ASSERT_EQ(x.size(), 3u);
    // The 0.6 of A splits 1 to 4 into 0.12 of A and 0.48 of C, while B stays at 0.4.
    EXPECT_NEAR(x[1], 0.4, 1e-9) << "B takes no part";
    EXPECT_NEAR(std::log(x[2] / x[0]), std::log(4.0), Tolerance());
}

}  // namespace

namespace {

TEST(ReactorAllocations, SteadyReactionsAllocateNothing)
{
    for (const char* name : {"FlashReactor", "TovRelaxationReactor"}) {
        SCOPED_TRACE(name);
        ReactorPackage rx(name, {{"A", "1-00-0"}, {"B", "2-00-0"}, {"C", "3-00-0"}});
        rx.AddReaction(0, 1.0, {{"A", -1}, {"B", 1}});
        // Coupled to the first reaction through B, so both must be solved together.
        rx.AddReaction(1, 0.5, {{"B", -2}, {"C", 1}});
        rx.gamma->margules = 0.4;
        rx.Finish();
        const double feed[] = {0.5, 0.3, 0.2};
        TOVPropertyPackage& p = rx.pkg.package;
        p.SetPressure(100.0);
        p.SetPhaseType(1);
        p.SetTemperature(300.0);
        p.SetComposition(feed);
        // A first reaction outside the count lets the reactor size its work arrays.
        rx.reactor->React(1.0);
        const long before = tov::test::AllocationCount();
        // Each round has a new temperature, from 300.5 to 310, so a cached result cannot pass for
        // a reaction. The package is called directly because the helper's React returns a vector,
        // which would itself allocate.
        for (int k = 1; k <= 20; ++k) {
            p.SetTemperature(300.0 + 0.5 * k);
            p.SetComposition(feed);
            rx.reactor->React(1.0);
        }
        EXPECT_EQ(tov::test::AllocationCount() - before, 0);
    }
}

}  // namespace
