/*
 * Drives a reacting electrolyte liquid model through text commands and checks its species amounts,
 * ln gamma and ln K against balances, limiting cases and an independently written UNIQUAC. The
 * usual path is Send for the definition, State for temperature, pressure and feed, then
 * GetExtraVector for the reacted composition or GetVector for ln gamma; convergence, ln K and the
 * species count are read after that. Species are numbered with the package compounds first and the
 * pushed ions behind them in the order they were sent, and reactions by push order, so indices in
 * the tests depend on the order of commands.
 */
#include "models/amines/TovExtendedReactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/amines/ExtendedReactorSupport.h"

namespace {

using reactortest::ReactorPackage;
using reactortest::WaterCo2Mea;

// Ions of water, CO2 and MEA with their reactions (owner-style texts).
const char* const kMeaChemistry[] = {
    "PUSHCOMPONENT MEANH+ 3.56 5.07 1 1 0 END",
    "PUSHCOMPONENT H3O+ 0.92 1.40 1 1 0 END",
    "PUSHCOMPONENT OH- 0.68 0.99 1 -1 0 END",
    "PUSHCOMPONENT HCO3- 2.20 2.92 1 -1 0 END",
    "PUSHREACTION H2O 7732-18-5 -2 H3O+ 1 OH- 1 END 132.899 -13445.9 -22.4773 0 END KEYS 7732-18-5 END",
    "PUSHREACTION CO2 7732-18-5 -2 124-38-9 -1 H3O+ 1 HCO3- 1 END 231.465 -12092.1 -36.7816 0 END KEYS "
    "7732-18-5 124-38-9 END",
    "PUSHREACTION MEA 7732-18-5 -1 MEANH+ -1 H3O+ 1 141-43-5 1 END 2.1211 -8189.38 0 -0.007484 END KEYS "
    "7732-18-5 141-43-5 END",
    "SOLVENT 7732-18-5 END",
    "UNSYMMETRIC 124-38-9 END",
};

// gtest builds a new fixture object for each test, so the commands sent in one test do not carry
// over to the package of the next.
class ExtendedReactorTest : public ::testing::Test {
protected:
    ExtendedReactorTest() : p(WaterCo2Mea()) {}
    // The array order fixes the numbers other tests use: reactions 0, 1 and 2 are H2O, CO2 and
    // MEA, and the ions take species 3 to 6 behind water, CO2 and MEA. The method must return void
    // because ASSERT_EQ returns from it; a failed text ends this loop, not the calling test.
    void SendMeaChemistry()
    {
        for (const char* text : kMeaChemistry) ASSERT_EQ(p.Send(text), 1) << text;
    }
    ReactorPackage p;
};

TEST_F(ExtendedReactorTest, WithoutReactionsTheTrueCompositionIsTheFeed)
{
    // The first PUSHCOMPONENT has no END of its own: the next keyword follows its six numbers
    // directly, and one text pushes both ions.
    ASSERT_EQ(p.Send("PUSHCOMPONENT H3O+ 0.92 1.40 1 1 0 PUSHCOMPONENT OH- 0.68 0.99 1 -1 0 END"), 1);
    p.State(313.15, 200.0, {0.8, 0.05, 0.15});
    const double* x = p.reactor->GetExtraVector();
    ASSERT_EQ(p.reactor->SpeciesCount(), 5);
    EXPECT_EQ(p.reactor->ActiveReactionCount(), 0);
    const double expected[] = {0.8, 0.05, 0.15, 0.0, 0.0};
    // Exact comparison is right here: with no active reaction the feed is not iterated on, so the
    // pushed ions stay at exactly zero.
    for (int s = 0; s < 5; ++s) EXPECT_EQ(x[s], expected[s]) << s;
    // The ln gamma come from the model at that composition.
    const std::vector<double> solved(p.reactor->GetVector(0), p.reactor->GetVector(0) + 3);
    // The first vector was copied before this call, so the comparison holds even if both calls
    // return the same storage.
    const double* unreacted = p.reactor->GetVector(1);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(solved[i], unreacted[i]);
}

TEST_F(ExtendedReactorTest, CommandWordsAndTheGammaModel)
{
    EXPECT_EQ(p.reactor->CustomCommand("kyrThermo", "TovExtendedReactor", "GAMMAMODEL MARGULES END"), 1);
    EXPECT_EQ(p.reactor->GammaModel(), 1);
    // NRTL is accepted with 1 but leaves the model at 1, the value MARGULES set; UNIQUAC below
    // then selects 0, even without a closing END.
    EXPECT_EQ(p.Send("GAMMAMODEL NRTL END"), 1);
    EXPECT_EQ(p.reactor->GammaModel(), 1);
    EXPECT_EQ(p.Send("GAMMAMODEL UNIQUAC"), 1);
    EXPECT_EQ(p.reactor->GammaModel(), 0);
    // Keywords compare exactly; the owner and the class word in either case.
    EXPECT_EQ(p.Send("gammamodel MARGULES END"), 0);
    // The owner matches in capitals, so the refusal comes from the class word; the model staying
    // at 0 shows that the MARGULES text was not carried out.
    EXPECT_EQ(p.reactor->CustomCommand("KYRTHERMO", "OtherClass", "GAMMAMODEL MARGULES END"), 0);
    EXPECT_EQ(p.reactor->GammaModel(), 0);
    EXPECT_EQ(p.Send("{ a comment } SOLVENT 7732-18-5"), 1);
    EXPECT_EQ(p.reactor->SolventName(), "7732-18-5");
}

TEST_F(ExtendedReactorTest, PushReactionWithoutKeysLosesTheNextWord)
{
    // Nothing after the skipped word: handled.
    EXPECT_EQ(p.Send("PUSHREACTION R1 7732-18-5 -1 END 1 2 3 4 END"), 1);
    // The next keyword is consumed as the lost word, its argument is then read as a keyword.
    EXPECT_EQ(p.Send("PUSHREACTION R2 7732-18-5 -1 END 1 2 3 4 END SOLVENT 7732-18-5 END"), 0);
    EXPECT_TRUE(p.reactor->SolventName().empty());
    // R2 was stored before the bad keyword was met. A result of 0 therefore does not undo the
    // earlier commands of the same text.
    ASSERT_EQ(p.reactor->PushedReactions().size(), 2u);
    EXPECT_TRUE(p.reactor->PushedReactions()[1].keys.empty());
    // KEQ for an unknown reaction leaves its number to be read as a keyword.
    EXPECT_EQ(p.Send("KEQ NONE 0 5.0 END"), 0);
    // Index 3 addresses the last of the four coefficients, D. Index 9 is out of their range, yet
    // the text still returns 1 and D keeps 7.5.
    EXPECT_EQ(p.Send("KEQ R1 3 7.5 KEQ R1 9 1.0 END"), 1);
    EXPECT_EQ(p.reactor->PushedReactions()[0].D, 7.5);
}

TEST_F(ExtendedReactorTest, ReactionsNeedTheirSpeciesAndKeyCompounds)
{
    SendMeaChemistry();
    // These pushes are accepted with 1 although the reactions cannot run: here XYZ is no species,
    // below the key is not in the package. The rejection shows only after a solve, as an inactive
    // reaction.
    ASSERT_EQ(p.Send("PUSHREACTION NOSPECIES 7732-18-5 -1 XYZ 1 END 1 0 0 0 END KEYS 7732-18-5 END"), 1);
    ASSERT_EQ(p.Send("PUSHREACTION NOKEY 7732-18-5 -2 H3O+ 1 OH- 1 END 1 0 0 0 END KEYS 7783-06-4 END"), 1);
    // A key among the pushed components does not count as a package compound.
    ASSERT_EQ(p.Send("PUSHREACTION PUSHEDKEY 7732-18-5 -2 H3O+ 1 OH- 1 END 1 0 0 0 END KEYS H3O+ END"), 1);
    p.State(313.15, 200.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    EXPECT_EQ(p.reactor->ActiveReactionCount(), 3);
    // Indices 3 to 5 are the reactions pushed in this test, behind the three of the MEA chemistry.
    for (size_t k = 3; k < 6; ++k) EXPECT_FALSE(p.reactor->PushedReactions()[k].active) << k;
    EXPECT_EQ(p.reactor->FindSpecies("HCO3-"), 6);
    EXPECT_EQ(p.reactor->FindSpecies("hco3-"), -1);
}

TEST_F(ExtendedReactorTest, SolvedLiquidSatisfiesEveryLnK)
{
    SendMeaChemistry();
    // The loop counter equals the number GammaModel reports for the chosen model: 0 for UNIQUAC, 1
    // for Margules.
    for (int model = 0; model < 2; ++model) {
        SCOPED_TRACE(model);
        ASSERT_EQ(p.Send(model == 0 ? "GAMMAMODEL UNIQUAC" : "GAMMAMODEL MARGULES"), 1);
        // One feed has only a trace of CO2, 2e-5, and the other 3 percent, so the solve is checked
        // both where the ions are scarce and where they are plentiful.
        for (const std::vector<double>& x : {std::vector<double>{0.87998, 0.00002, 0.12}, {0.85, 0.03, 0.12}}) {
            p.State(313.15, 200.0, x);
            const double* z = p.reactor->GetExtraVector();
            ASSERT_EQ(p.reactor->ActiveReactionCount(), 3);
            EXPECT_EQ(p.reactor->CalculateScalar(), 1.0);
            for (int s = 0; s < p.reactor->SpeciesCount(); ++s) EXPECT_GT(z[s], 0.0) << s;
            // Charge balance: MEANH+ + H3O+ = OH- + HCO3-.
            EXPECT_NEAR(z[3] + z[4], z[5] + z[6], 1e-14);
            // Subtracting the MEA reaction from the CO2 reaction gives CO2 + H2O + MEA = MEANH+ +
            // HCO3-. For the feed with 0.03 CO2 the bicarbonate must exceed 0.015.
            EXPECT_GT(z[6], 0.5 * x[1]);  // CO2 is taken up as bicarbonate with protonated MEA
            reactortest::ExpectEquilibrium(*p.reactor, z);
        }
    }
}

TEST_F(ExtendedReactorTest, AWarmStartGivesTheColdAnswer)
{
    SendMeaChemistry();
    const std::vector<double> x = {0.85, 0.03, 0.12};
    p.State(313.15, 200.0, x);
    const double* z = p.reactor->GetExtraVector();
    // The cold result is copied because z points into the reactor and later solves may overwrite
    // it.
    const std::vector<double> cold(z, z + p.reactor->SpeciesCount());
    // From a neighbouring liquid and a neighbouring temperature, then back.
    for (const std::vector<double>& start : {std::vector<double>{0.86, 0.025, 0.115}, x}) {
        // The first round starts from a different feed and temperature; in the second the feed is
        // already x and only the 5 K step differs.
        p.State(318.15, 200.0, start);
        p.reactor->GetExtraVector();
        p.State(313.15, 200.0, x);
        z = p.reactor->GetExtraVector();
        EXPECT_EQ(p.reactor->CalculateScalar(), 1.0);
        // The tolerance is relative with a small floor: a species at 0.03 may differ by about
        // 3e-10, while for a trace ion at 1e-9 the relative part is 1e-17 and the floor of 1e-15
        // decides.
        for (size_t s = 0; s < cold.size(); ++s) EXPECT_NEAR(z[s], cold[s], 1e-8 * cold[s] + 1e-15) << s;
    }
}

TEST_F(ExtendedReactorTest, ALiquidThatDoesNotSettleReportsFailure)
{
    SendMeaChemistry();
    p.State(313.15, 200.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    ASSERT_EQ(p.reactor->CalculateScalar(), 1.0) << "converged, and the next solve starts from here";
    // An ion pair whose interaction swings the activity coefficients more
    // than the passes can follow: they run out unsettled.
    ASSERT_EQ(p.Send("PUSHAIJVALUE MEANH+ HCO3- 300 300 0 0 0 0 END"), 1);
    // The liquid has been solved once already, so the set-up is reset between the new pair values
    // and the next solve. The UNIQUAC and Margules tests push theirs before the first solve and
    // need no reset.
    p.reactor->ResetSetUp();
    p.State(313.15, 200.0, {0.85, 0.03, 0.12});
    const double* z = p.reactor->GetExtraVector();
    // Failure is reported by the scalar alone. The species vector is still returned and must hold
    // finite numbers, so a caller has to look at the scalar to tell the two cases apart.
    EXPECT_EQ(p.reactor->CalculateScalar(), 0.0);
    for (int s = 0; s < p.reactor->SpeciesCount(); ++s) EXPECT_TRUE(std::isfinite(z[s])) << s;
}

TEST_F(ExtendedReactorTest, DeltaVShiftsLnKAwayFromAtmosphericPressure)
{
    SendMeaChemistry();
    p.State(313.15, 101.325, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    const double atmospheric = p.reactor->LnK(0);
    // The volume term is proportional to 101.325 - P, so at 101.325 kPa a dV of 0.02 changes
    // nothing and ln K must match exactly.
    ASSERT_EQ(p.Send("DELTAV 0 0.02 END"), 1);
    p.reactor->GetExtraVector();
    EXPECT_EQ(p.reactor->LnK(0), atmospheric);
    p.State(313.15, 50.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    // The shift is dV (101.325 - P) / (R T): 0.02 * 51.325 / (8.31439 * 313.15) is about 3.94e-4,
    // so a positive dV raises ln K below atmospheric pressure.
    EXPECT_NEAR(p.reactor->LnK(0) - atmospheric, 0.02 * (101.325 - 50.0) / (8.31439 * 313.15), 1e-12);
    // No State call follows, so the drop below the atmospheric value also shows that the next
    // GetExtraVector picks up a changed dV at an unchanged liquid.
    ASSERT_EQ(p.Send("DELTAV 0 -0.02 END"), 1);
    p.reactor->GetExtraVector();
    EXPECT_LT(p.reactor->LnK(0), atmospheric);
}

TEST_F(ExtendedReactorTest, PushedComponentsWaitForTheNextCompoundNotice)
{
    p.State(313.15, 200.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    ASSERT_EQ(p.reactor->SpeciesCount(), 3);
    ASSERT_EQ(p.Send("PUSHCOMPONENT H3O+ 0.92 1.40 1 1 0 END"), 1);
    p.reactor->GetExtraVector();
    EXPECT_EQ(p.reactor->SpeciesCount(), 3);
    // Moving compound 0 onto itself changes no order, but the notice is enough for the next call
    // to take the pushed ion into the species list.
    p.reactor->OnCompoundMoved(0, 0);
    p.reactor->GetExtraVector();
    EXPECT_EQ(p.reactor->SpeciesCount(), 4);
}

// A snapshot of everything a command can write.
struct Definition {
    size_t components, reactions, pairs, unsymmetric;
    std::string solvent;
    double dV, A, pairA;
    // The defaulted operator compares all members, so a field added to the struct is checked
    // without more code. Doubles compare exactly, which suits values that must not have been
    // touched.
    bool operator==(const Definition&) const = default;
};

// Needs at least one pushed reaction, because it reads element 0. Reaction 0 and the pair 0, 1 are
// watched since the incomplete DELTAV, KEQ and VLE texts below point at them.
Definition Snapshot(const TovExtendedReactor& r)
{
    return {r.PushedComponents().size(), r.PushedReactions().size(), r.PushedPairValues().size(),
            r.UnsymmetricNames().size(),  r.SolventName(),                r.PushedReactions()[0].dV,
            r.PushedReactions()[0].A,     r.Pair(0, 0, 1)};
}

TEST_F(ExtendedReactorTest, BadCommandsAreRefusedWithoutWriting)
{
    SendMeaChemistry();
    p.State(313.15, 200.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    const int N = p.reactor->SpeciesCount();
    // With three compounds and four ions N is 7 and the valid species numbers are 0 to 6, so N
    // itself is the first number out of range.
    const std::string outside = std::to_string(N);
    // The texts cover missing numbers, a word in place of a number, texts cut off early, and
    // indices just outside their range, such as DELTAV 3 and -1 when the reactions are 0 to 2.
    const std::vector<std::string> bad = {
        "PUSHCOMPONENT X 1.0 2.0 END",
        "PUSHCOMPONENT X 1.0 two 1 0 0 END",
        "PUSHCOMPONENT X",
        "PUSHREACTION R 7732-18-5 -1 END 1 2 3",
        "PUSHREACTION R 7732-18-5 END 1 2 3 4 END",
        "PUSHREACTION R 7732-18-5 -1 H3O+",
        "PUSHREACTION",
        "DELTAV 3 0.01 END",
        "DELTAV -1 0.01 END",
        "DELTAV 0 END",
        "DELTAV",
        "PUSHAIJVALUE 7732-18-5 124-38-9 1 2 3 4 5 END",
        "PUSHAIJVALUE 7732-18-5",
        "SOLVENT",
        "UNSYMMETRIC",
        "VLE x 0 " + outside + " 0 1.5 END",
        "VLE x " + outside + " 1 0 1.5 END",
        "VLE x -1 1 0 1.5 END",
        "VLE x 0 1 0 END",
        "VLE x 0 1",
        "KEQ H2O 0 END",
        "KEQ H2O",
    };
    const Definition before = Snapshot(*p.reactor);
    for (const std::string& text : bad) {
        EXPECT_EQ(p.Send(text), 0) << text;
        // Compared after every text, so a partial write is reported beside the command that caused
        // it.
        EXPECT_EQ(Snapshot(*p.reactor), before) << text;
    }
    EXPECT_EQ(p.reactor->SpeciesCount(), N);
    // The good forms of the same commands do write.
    EXPECT_EQ(p.Send("VLE x 0 1 0 1.5 END"), 1);
    EXPECT_EQ(p.reactor->Pair(0, 0, 1), 1.5);
    EXPECT_EQ(p.Send("DELTAV 2 0.01 END"), 1);
    EXPECT_EQ(p.reactor->PushedReactions()[2].dV, 0.01);
}

TEST_F(ExtendedReactorTest, SpeciesAndReactionCapacityIsKept)
{
    // Pushes until the first refusal. The limit leaves room for the three package compounds, hence
    // kMaxSpecies - 3.
    int accepted = 0;
    while (p.Send("PUSHCOMPONENT ION" + std::to_string(accepted) + " 1 1 1 1 0 END") == 1) ++accepted;
    EXPECT_EQ(accepted, TovExtendedReactor::kMaxSpecies - 3);
    int reactions = 0;
    // The key 0-00-0 is no compound of the package, so these reactions fill the list without
    // becoming active in the solve below.
    while (p.Send("PUSHREACTION R" + std::to_string(reactions) + " ION0 -1 ION1 1 END 0 0 0 0 END KEYS 0-00-0 END") == 1)
        ++reactions;
    EXPECT_EQ(reactions, TovExtendedReactor::kMaxReactions);
    p.State(313.15, 200.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    EXPECT_EQ(p.reactor->SpeciesCount(), TovExtendedReactor::kMaxSpecies);
    // A compound added later crowds out the last pushed component, never past capacity.
    p.Add({"7783-06-4", 1.2, 1.1, 34.08});
    p.State(313.15, 200.0, {0.8, 0.03, 0.12, 0.05});
    p.reactor->GetExtraVector();
    EXPECT_EQ(p.reactor->SpeciesCount(), TovExtendedReactor::kMaxSpecies);
    // With a capacity of 100 and three compounds, ION0 to ION96 fit; the fourth compound leaves 96
    // places and ION96 drops out. The literal name has to follow if kMaxSpecies changes.
    EXPECT_EQ(p.reactor->FindSpecies("ION96"), -1);
}

// Plain UNIQUAC with tau_ij = exp(A + B/T + C ln T), written out independently.
std::vector<double> PlainUniquac(const std::vector<double>& x, const std::vector<double>& r,
                                 const std::vector<double>& q, const double (&a)[3][3], double T)
{
    // Needs x above zero for each compound, since log(phi / x) would otherwise be taken of 0/0.
    // The matrix a already holds the exponents of tau at the temperature in use.
    const size_t n = x.size();
    std::vector<double> l(n), theta(n), phi(n), out(n);
    double Q = 0, R = 0;
    for (size_t i = 0; i < n; ++i) {
        // The factor 5 here and in the result is half the usual UNIQUAC coordination number of 10.
        l[i] = 5.0 * (r[i] - q[i]) - (r[i] - 1.0);
        Q += q[i] * x[i];
        R += r[i] * x[i];
    }
    for (size_t i = 0; i < n; ++i) {
        theta[i] = q[i] * x[i] / Q;
        phi[i] = r[i] * x[i] / R;
    }
    auto tau = [&](size_t i, size_t j) { return i == j ? 1.0 : std::exp(a[i][j]); };
    for (size_t i = 0; i < n; ++i) {
        double lx = 0, s = 0, t = 0;
        for (size_t j = 0; j < n; ++j) {
            lx += x[j] * l[j];
            s += theta[j] * tau(j, i);
            // Denominator of the residual sum for compound j: theta-weighted tau(k, j), the same
            // sum that s forms for compound i.
            double sj = 0;
            for (size_t k = 0; k < n; ++k) sj += theta[k] * tau(k, j);
            t += theta[j] * tau(i, j) / sj;
        }
        out[i] = std::log(phi[i] / x[i]) + 5.0 * q[i] * std::log(theta[i] / phi[i]) + l[i] - phi[i] / x[i] * lx +
                 q[i] * (1.0 - std::log(s) - t);
    }
    return out;
}

TEST_F(ExtendedReactorTest, UniquacWithoutChargesIsPlainUniquac)
{
    // The six numbers come as i-j and j-i pairs for A, B and C: A01 = 0.3, A10 = -0.2, B01 = -150,
    // B10 = 80, C01 = 0.01, C10 = -0.02.
    ASSERT_EQ(p.Send("PUSHAIJVALUE 7732-18-5 124-38-9 0.3 -0.2 -150 80 0.01 -0.02 END"), 1);
    ASSERT_EQ(p.Send("PUSHAIJVALUE 141-43-5 7732-18-5 -0.5 0.4 120 -60 0 0 END"), 1);
    ASSERT_EQ(p.Send("PUSHAIJVALUE 124-38-9 141-43-5 0 0 40 -35 0 -12321 END"), 1);
    const double T = 330.0;
    const std::vector<double> x = {0.6, 0.1, 0.3};
    p.State(T, 200.0, x);
    const double* lnGamma = p.reactor->GetVector(1);
    // The exponents are built from what Pair returns after the calculation, so both sides use the
    // stored values. For water and CO2: 0.3 - 150/330 + 0.01 ln 330 = -0.0966, giving a tau of
    // about 0.908.
    double a[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j)
                a[i][j] = p.reactor->Pair(0, i, j) + p.reactor->Pair(1, i, j) / T + p.reactor->Pair(2, i, j) * std::log(T);
    EXPECT_EQ(p.reactor->Pair(1, 0, 1), -150.0);
    EXPECT_EQ(p.reactor->Pair(2, 1, 0), -0.02);
    const std::vector<double> expected = PlainUniquac(x, {0.92, 1.30, 2.57}, {1.40, 1.12, 2.34}, a, T);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnGamma[i], expected[i], 1e-12) << i;
}

TEST_F(ExtendedReactorTest, WaterHydrocarbonPairsGetTheirDefaults)
{
    p.Add({"110-54-3", 4.50, 3.86, 86.18, "AA"});
    p.State(313.15, 200.0, {0.7, 0.1, 0.1, 0.1});
    p.reactor->GetVector(1);
    // The default depends on direction: water to the added compound differs from the reverse, and
    // the CO2 pair with the same compound stays at zero.
    EXPECT_EQ(p.reactor->Pair(0, 0, 3), 5.136678);
    EXPECT_EQ(p.reactor->Pair(0, 3, 0), 9.110768);
    EXPECT_EQ(p.reactor->Pair(0, 1, 3), 0.0);
}

TEST_F(ExtendedReactorTest, MargulesLimits)
{
    ASSERT_EQ(p.Send("GAMMAMODEL MARGULES PUSHAIJVALUE 7732-18-5 124-38-9 1.2 0.7 0 0 0 0 "
                     "PUSHAIJVALUE 7732-18-5 141-43-5 -0.4 0.9 0 0 0 0 UNSYMMETRIC 124-38-9 END"),
              1);
    // A pure species: ln gamma 0; the unsymmetric CO2 at infinite dilution: 0.
    p.State(313.15, 200.0, {1.0, 0.0, 0.0});
    const double* lnGamma = p.reactor->GetVector(1);
    EXPECT_NEAR(lnGamma[0], 0.0, 1e-15);
    // The water/CO2 constants 1.2 and 0.7 are not zero, so this zero comes from the unsymmetric
    // reference state and not from a missing interaction.
    EXPECT_NEAR(lnGamma[1], 0.0, 1e-15);
    // Two-suffix check at a mixed composition for the symmetric pair.
    p.State(313.15, 200.0, {0.6, 0.0, 0.4});
    lnGamma = p.reactor->GetVector(1);
    // s1 and s2 already carry one factor of the MEA fraction 0.4. The result is (-0.16 + 2 * 0.52
    // * 0.6) * 0.4 = 0.1856.
    const double s1 = -0.4 * 0.4, s2 = 0.9 * 0.4;
    EXPECT_NEAR(lnGamma[0], (s1 + 2.0 * (s2 - s1) * 0.6) * 0.4, 1e-12);
}

}  // namespace
