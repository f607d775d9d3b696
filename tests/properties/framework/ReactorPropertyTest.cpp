#include "properties/framework/ReactorProperty.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/WordReader.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ReactiveProperty.h"
#include "properties/framework/ReactorSection.h"
#include "properties/framework/ReactorTestSupport.h"

namespace {

// Gives a fixed composition and amounts; moves no counter.
class FixedReactor : public ReactorProperty {
public:
    using ReactorProperty::ReactorProperty;
    void Bind() override { bound_ = 1; }
    double* React(double) override
    {
        // The count lets tests tell whether a call went through the reactor or was answered
        // without it.
        ++reactions;
        // Amounts and composition are separate results: the amounts sum to 1.5 and reach callers
        // through the result vector, while the returned array holds the fractions, which sum to 1.
        SetResultVector(amounts.data());
        for (size_t i = 0; i < composition.size(); ++i) values_[i] = composition[i];
        return values_.get();
    }
    std::vector<double> composition{0.25, 0.75};
    std::vector<double> amounts{0.5, 1.0};
    int reactions = 0;
};

// scalar T^3 + P^3 + sum_i w_i x_i; vector_i = (i + 1) x_i (T^3 + P^3).
class CubicReactive : public ReactiveProperty {
public:
    using ReactiveProperty::ReactiveProperty;
    void Bind() override { bound_ = 1; }
    double CalculateReactiveScalar() override
    {
        // The composition is read from the package at each call, so the same code gives the
        // reacted value when the caller has put the reacted composition there. At 300 and 100 the
        // cubes give 28,000,000; fractions 0.25 and 0.75 add 0.75 + 5.25, the unreacted 0.6 and
        // 0.4 add 1.8 + 2.8.
        const double* x = package_->GetComposition();
        return Cube() + 3.0 * x[0] + 7.0 * x[1];
    }
    double* CalculateReactiveVector() override
    {
        const double* x = package_->GetComposition();
        for (int i = 0; i < 2; ++i) values_[i] = (i + 1) * x[i] * Cube();
        return values_.get();
    }
    double Cube() const
    {
        const double T = package_->GetTemperature(), P = package_->GetPressure();
        return T * T * T + P * P * P;
    }
};

// Sets up a package of two compounds with a reactor, a reactive property and a plain one that is
// neither. No reactor of record is set, so tests that need one call SetReactorProperty or read a
// block first.
class ReactorBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        reactor = pkg.Add<FixedReactor>("Rx");
        plain = pkg.Add<rxtest::LnGamma>("Plain");
        reactive = pkg.Add<CubicReactive>("Cubic");
        pkg.Bind();
        pkg.AddCompound("A", "1-00-0");
        pkg.AddCompound("B", "2-00-0");
        pkg.SetState(300.0, 100.0, {0.6, 0.4});
    }

    int Read(const std::string& block)
    {
        std::istringstream text(block);
        WordReader reader(text, nullptr);
        return ReadReactorSection(reader, pkg.package);
    }

    // Adds the reaction "-1A : 1B" with coefficients 1 to 4. A failing assertion leaves only this
    // helper, not the test that called it.
    void AddAB(int id = 0)
    {
        const double c[] = {1, 2, 3, 4};
        const double nu[] = {-1, 1};
        const std::string names[] = {"A", "B"};
        ASSERT_NE(reactor->AddReaction(id, 2, 4, c, nu, names), nullptr);
    }

    rxtest::Package pkg;
    FixedReactor* reactor = nullptr;
    rxtest::LnGamma* plain = nullptr;
    CubicReactive* reactive = nullptr;
};

// One text block with the expected outcome. An empty coefficient list is needed where no reaction
// 0 results, because the test dereferences FindReaction(0) for each listed coefficient.
struct BlockCase {
    const char* text;
    int result;
    int reactions;
    std::vector<std::string> descriptions;  // of ids 0, 1, ...
    std::vector<double> coefficients0;      // c0 .. c5 of id 0
};

TEST_F(ReactorBase, ReactionBlocks)
{
    // Without CoeffCount four coefficients are read per reaction. Six are kept: a count of 2
    // leaves the rest at zero, and of a count of 8 the last two are read but dropped. A repeated
    // id gives -20 and keeps the first record. The codes -1, -2 and -3 stand for a missing
    // keyword, an unknown name and a property that is no reactor; -5 is a malformed block, whose
    // unfinished reaction is not added.
    const BlockCase cases[] = {
        {"Reactor Rx CoeffCount 4 Rxn 0 1 2 3 4 A -1 B 1 Rxn 1 5 6 7 8 C -2 D 1 EndReactionDefinition", 0, 2,
         {"-1A : 1B", "-2C : 1D"}, {1, 2, 3, 4, 0, 0}},
        {"Reactor Rx CoeffCount 2 Rxn 0 7 8 A -1 EndReactionDefinition", 0, 1, {"-1A"}, {7, 8, 0, 0, 0, 0}},
        {"Reactor Rx Rxn 0 1 2 3 4 Rxn 1 5 6 7 8 A 0.5 EndReactionDefinition", 0, 2, {"", "0.5A"}, {1, 2, 3, 4, 0, 0}},
        {"Reactor Rx Rxn 0 1 { a note } 2 3 4 A -0.333 EndReactionDefinition", 0, 1, {"-0.33A"}, {1, 2, 3, 4, 0, 0}},
        {"Reactor Rx CoeffCount 8 Rxn 0 1 2 3 4 5 6 7 8 A -1 EndReactionDefinition", 0, 1, {"-1A"}, {1, 2, 3, 4, 5, 6}},
        {"Reactor Rx Rxn 0 1 2 3 4 A -1 Rxn 0 5 6 7 8 B 1 Rxn 0 9 9 9 9 EndReactionDefinition", -20, 1, {"-1A"},
         {1, 2, 3, 4, 0, 0}},
        {"Rx Rxn 0 1 2 3 4 EndReactionDefinition", -1, 0, {}, {}},
        {"Reactor Nothing EndReactionDefinition", -2, 0, {}, {}},
        {"Reactor Plain Rxn 0 1 2 3 4 EndReactionDefinition", -3, 0, {}, {}},
        {"Reactor Rx Rxn 0 1 2 3 4 A -1", -5, 0, {}, {}},
        {"Reactor Rx Rxn 0 1 2 three 4 EndReactionDefinition", -5, 0, {}, {}},
        {"Reactor Rx Stray EndReactionDefinition", -5, 0, {}, {}},
        {"Reactor Rx CoeffCount -1 EndReactionDefinition", -5, 0, {}, {}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh package per case keeps reactions and the reactor of record from leaking into the
        // next one. It has no compounds, so species names are evidently accepted without being
        // looked up.
        rxtest::Package local;
        auto* rx = local.Add<FixedReactor>("Rx");
        local.Add<rxtest::LnGamma>("Plain");
        std::istringstream text(c.text);
        WordReader reader(text, nullptr);
        EXPECT_EQ(ReadReactorSection(reader, local.package), c.result);
        EXPECT_EQ(rx->GetReactionCount(), c.reactions);
        for (size_t id = 0; id < c.descriptions.size(); ++id)
            EXPECT_EQ(rx->GetReactionDesc(static_cast<int>(id)), c.descriptions[id]);
        for (size_t k = 0; k < c.coefficients0.size(); ++k)
            EXPECT_EQ(rx->FindReaction(0)->Coefficient(static_cast<int>(k)), c.coefficients0[k]) << k;
        // The reactor of record is set as soon as the reactor is known.
        EXPECT_EQ(local.package.GetReactor(), c.result == -1 || c.result == -2 || c.result == -3 ? nullptr : rx);
    }
}

TEST_F(ReactorBase, BlockKeepsSpeciesListsAndRefusesOverlongReactions)
{
    ASSERT_EQ(Read("Reactor Rx Rxn 0 1 2 3 4 A -1 B 1 Rxn 1 5 6 7 8 C -2 D 1 EndReactionDefinition"), 0);
    EXPECT_EQ(reactor->GetSpeciesName(0, 0), "A");
    EXPECT_EQ(reactor->GetSpeciesName(0, 1), "B");
    EXPECT_EQ(reactor->GetSpeciesName(1, 0), "C");
    EXPECT_EQ(reactor->GetSpeciesName(1, 1), "D");
    EXPECT_EQ(reactor->FindReaction(1)->SpeciesCount(), 2);

    std::string many = "Reactor Rx Rxn 5 1 2 3 4";
    // One species more than the limit, so that the block fails on length alone, being well formed
    // otherwise. The reaction must then be missing entirely, not cut short.
    for (int i = 0; i < kReactorSectionMaxSpecies + 1; ++i) many += " S" + std::to_string(i) + " 1";
    EXPECT_EQ(Read(many + " EndReactionDefinition"), kReactorSectionMalformed);
    EXPECT_EQ(reactor->FindReaction(5), nullptr);
}

TEST_F(ReactorBase, DescriptionsIgnoreTheHostLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    const double c[] = {0.5};
    const double nu[] = {-0.5, 1.5};
    const std::string names[] = {"A", "B"};
    // This is the one step that runs under the German locale, whose decimal comma would turn -0.5
    // into "-0,5". The locale belongs to the whole process, so it is put back right after.
    const Reaction reaction(0, 1, c, 2, nu, names);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(reaction.Description(), "-0.5A : 1.5B");
}

TEST_F(ReactorBase, ReactionRecordsById)
{
    AddAB();
    const double other[] = {9, 9, 9, 9};
    const double nu[] = {1};
    const std::string names[] = {"Z"};
    // A taken id is refused with null, and the checks below make sure that neither the species nor
    // the coefficients of the first record were touched.
    EXPECT_EQ(reactor->AddReaction(0, 1, 4, other, nu, names), nullptr);
    EXPECT_EQ(reactor->GetReactionDesc(0), "-1A : 1B");
    EXPECT_EQ(reactor->FindReaction(0)->Coefficient(0), 1.0);

    const double values[] = {11, 12, 13, 14, 15, 16, 17, 18};
    struct Case {
        int id, count;
        int result;
        std::vector<double> expected;
    };
    // The cases build on each other, as all work on the same reaction. Eight values fill the six
    // places with 11 to 16, two values also zero the other four, and a count of 0 clears
    // everything. The unknown id and the negative count are refused, so their expected zeros are
    // what the third case left.
    const Case cases[] = {
        {0, 8, 0, {11, 12, 13, 14, 15, 16}},
        {0, 2, 0, {11, 12, 0, 0, 0, 0}},
        {0, 0, 0, {0, 0, 0, 0, 0, 0}},
        {3, 2, -1, {0, 0, 0, 0, 0, 0}},
        {0, -1, -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(reactor->SetReactionCoeffs(c.id, c.count, values), c.result);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(reactor->FindReaction(0)->Coefficient(k), c.expected[k]) << k;
    }
    EXPECT_EQ(reactor->FindReaction(0)->CoefficientCount(), 4) << "the stated count stays";
    // Unknown ids and positions past the last species give a fixed text, so callers can print the
    // result without checking it.
    EXPECT_EQ(reactor->GetSpeciesName(7, 0), "Unknown Species");
    EXPECT_EQ(reactor->GetSpeciesName(0, 2), "Unknown Species");
    EXPECT_EQ(reactor->GetReactionDesc(7), "Unknown Reaction Id");
    EXPECT_EQ(reactor->FindReaction(7), nullptr);
    // FixedReactor does not override ReactFrom, so 10000 is the inherited answer.
    EXPECT_EQ(reactor->ReactFrom(nullptr), 10000);
    EXPECT_EQ(reactor->AsReactorProperty(), reactor);
    EXPECT_EQ(reactor->AsReactiveProperty(), nullptr);
    EXPECT_EQ(plain->AsReactorProperty(), nullptr);
}

TEST_F(ReactorBase, ResultVectorAndPackageAccess)
{
    double out[2] = {-1, -1};
    EXPECT_EQ(reactor->CopyResultVector(out), 0.0) << "sized, not yet written";
    FlashPkgAccess access(&pkg.package);
    const double x[] = {0.1, 0.9};
    double y[2] = {0, 0};
    // Without a reactor of record the input comes back with 1.
    EXPECT_EQ(access.React(y, 0, 1.0, 150.0, 350.0, x), 1.0);
    EXPECT_EQ(y[0], 0.1);
    EXPECT_EQ(reactor->reactions, 0);

    pkg.package.SetReactorProperty(reactor);
    // The returned 1.5 is the sum of the amounts 0.5 + 1.0, and y receives these amounts, not the
    // fractions.
    EXPECT_DOUBLE_EQ(access.React(y, 0, 1.0, 150.0, 350.0, x), 1.5);
    EXPECT_EQ(reactor->reactions, 1);
    EXPECT_EQ(y[0], 0.5);
    EXPECT_EQ(y[1], 1.0);
    // The call leaves the package at the state it was given, with the pressure passed before the
    // temperature. The composition is the input one, not the reacted one.
    EXPECT_EQ(pkg.package.GetTemperature(), 350.0);
    EXPECT_EQ(pkg.package.GetPressure(), 150.0);
    EXPECT_EQ(pkg.package.GetPhaseType(), 1);
    EXPECT_EQ(pkg.Composition(), (std::vector<double>{0.1, 0.9}));
    const double corrections[] = {0.0, 0.0};
    EXPECT_DOUBLE_EQ(access.ReactWithPhaseData(corrections, y, 0, 1.0, 150.0, 350.0, x), 1.5);
    EXPECT_EQ(reactor->reactions, 2) << "the base ReactAt reacts as React";
}

TEST_F(ReactorBase, ReactiveValueAtTheReactedComposition)
{
    EXPECT_EQ(reactive->AsReactiveProperty(), reactive);
    EXPECT_EQ(reactive->AsReactorProperty(), nullptr);
    const double plainValue = reactive->CalculateReactiveScalar();
    EXPECT_EQ(reactive->CalculateScalar(), plainValue);
    EXPECT_EQ(reactive->CalculateScalarAt(1.0), plainValue) << "no reactor of record";

    pkg.package.SetReactorProperty(reactor);
    // Evaluating at the reacted composition changes the package's composition for a while. The
    // counter is noted here to show at the end that both were put back.
    const int counter = pkg.package.GetCompositionCounter();
    // An argument of zero skips the reactor, as the unchanged count shows. NaN below is not zero
    // and so reacts like 1.0, which makes three reactions with the two scalar calls and the vector
    // call.
    EXPECT_EQ(reactive->CalculateScalarAt(0.0), plainValue);
    EXPECT_EQ(reactor->reactions, 0);
    const double reacted = reactive->Cube() + 3.0 * 0.25 + 7.0 * 0.75;
    EXPECT_DOUBLE_EQ(reactive->CalculateScalarAt(1.0), reacted);
    EXPECT_DOUBLE_EQ(reactive->CalculateScalarAt(std::numeric_limits<double>::quiet_NaN()), reacted);
    EXPECT_DOUBLE_EQ(reactive->CalculateVectorAt(1.0)[1], 2 * 0.75 * reactive->Cube());
    EXPECT_EQ(reactor->reactions, 3);
    EXPECT_EQ(pkg.Composition(), (std::vector<double>{0.6, 0.4}));
    EXPECT_EQ(pkg.package.GetCompositionCounter(), counter);
}

TEST_F(ReactorBase, ReactiveDifferences)
{
    pkg.package.SetReactorProperty(reactor);
    // The steps have to equal those the property uses, because the step shows in the result: for
    // T^3 the forward difference is 3 T^2 + 3 T h + h^2 = 270000 + 9 + 0.0001, far outside the
    // tolerance of 1e-6 if h differed.
    const double T0 = 300.0, P0 = 100.0, h = 0.01, hP = 0.05;
    // The expected values use the reactor's fixed composition. It does not depend on temperature
    // or pressure, so only the cubes contribute to the differences.
    auto v = [&](double T, double P, int i) { return (i + 1) * reactor->composition[i] * (T * T * T + P * P * P); };
    auto s = [&](double T, double P) { return T * T * T + P * P * P + 3.0 * 0.25 + 7.0 * 0.75; };

    EXPECT_NEAR(reactive->ReactiveScalarDT(1.0), (s(T0 + h, P0) - s(T0, P0)) / h, 1e-6);
    // The getter returns the result kept from the last calculation. The line above has already
    // computed it, so the order in which the two arguments are evaluated does not matter.
    EXPECT_EQ(reactive->GetScalarDT(), reactive->ReactiveScalarDT(1.0));
    EXPECT_EQ(pkg.package.GetTemperature(), T0);
    // The scalar's second derivative is a central difference around T0, giving 6 T = 1800, unlike
    // the vector's below.
    EXPECT_NEAR(reactive->ReactiveScalarDT2(1.0), (s(T0 + h, P0) + s(T0 - h, P0) - 2 * s(T0, P0)) / (h * h), 1e-3);
    EXPECT_NEAR(reactive->ReactiveScalarDP(1.0), (s(T0, P0 + hP) - s(T0, P0)) / hP, 1e-6);
    EXPECT_EQ(pkg.package.GetPressure(), P0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(reactive->ReactiveVectorDT(1.0)[i], (v(T0 + h, P0, i) - v(T0, P0, i)) / h, 1e-5);
        // The vector's second difference runs forward over T0, T0 + h and T0 + 2h, which for T^3
        // gives 6 (T + h) = 1800.06. For i = 0 that is 450.015 against a central 450, closer
        // together than the tolerance of 2e-2, so the separate check after it is what tells the
        // two apart.
        const double second =
            ((v(T0 + 2 * h, P0, i) - v(T0 + h, P0, i)) - (v(T0 + h, P0, i) - v(T0, P0, i))) / (h * h);
        EXPECT_NEAR(reactive->ReactiveVectorDT2(1.0)[i], second, 2e-2);
        // A central second difference would be smaller by 3 h (T^3 term).
        EXPECT_GT(std::fabs(reactive->GetDT2Array()[i] - 6 * (i + 1) * reactor->composition[i] * T0), 0.5 * 0.01);
        const double secondP =
            ((v(T0, P0 + 2 * hP, i) - v(T0, P0 + hP, i)) - (v(T0, P0 + hP, i) - v(T0, P0, i))) / (hP * hP);
        // In pressure the larger step is enough on its own: for i = 0 the forward form gives 0.25
        // * 600.3 = 150.075 against a central 150.
        EXPECT_NEAR(reactive->ReactiveVectorDP2(1.0)[i], secondP, 2e-2);
    }
    // Each difference moves the package's temperature or pressure and swaps the composition, so
    // all three must be back at the values from SetUp.
    EXPECT_EQ(pkg.package.GetTemperature(), T0);
    EXPECT_EQ(pkg.package.GetPressure(), P0);
    EXPECT_EQ(pkg.Composition(), (std::vector<double>{0.6, 0.4}));
}

}  // namespace
