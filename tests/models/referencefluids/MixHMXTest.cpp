/*
 * Checks how the mixture model gets the coefficients of each component pair and what it computes
 * from them. Most tests call Make, which hands back the mixture, its model and a set-up status,
 * then read pair records through At or compare critical, reducing and residual Helmholtz values
 * with a component or a formula written out in the test. The MixingFile tests pass false to Make
 * and load pairs from parameter text they write themselves. Components, fractions and coefficients
 * count from 1, so element 0 of each array is a placeholder.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/MixHMX.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/MixtureTestSupport.h"

namespace mix_hmx_test {

using catalogtest::kAmmonia;
using catalogtest::kWater;
using catalogtest::kNitrogen;
using catalogtest::kArgon;
using catalogtest::kMethane;
using catalogtest::kEthane;
// Kept here because the shared list has no constant for this fluid; the reversed-pair tests
// combine it with nitrogen.
constexpr int kButane = 106978;

using mixtest::Built;
using mixtest::Make;

// i counts from 1. The cast is unchecked, so the component must be a PureFluid, and the reference
// points into b's mixture and must not be used after b is gone.
PureFluid& Component(const Built& b, int i) { return static_cast<PureFluid&>(*b.mixture->Component(i)); }

// A mixing-parameter file in a temporary path, removed with the fixture.
class MixingFile : public ::testing::Test {
protected:
    void Write(const std::string& text)
    {
        // Process id and test name keep tests running in parallel from overwriting each other's
        // file. A second Write in the same test reuses the path and replaces the text.
        path_ = ::testing::TempDir() + std::to_string(::getpid()) + "_mixhmx_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bnc";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the model opens it.
        std::ofstream(path_) << text;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    const char* Path() const { return path_.c_str(); }
    std::string path_;
};

// One "#MXM" block; terms given as "N t d" lines.
std::string Block(const std::string& mnemonic, const std::string& counts, const std::string& terms,
                  const std::string& names = "Fij beta gamma tau delta dummy")
{
    // The counts line starts with the number of terms and the values per term: "2 3 0" announces
    // two lines of three values. The terms must end in a newline themselves, because the next
    // block or section follows directly.
    return "#MXM\n" + mnemonic + " a test departure function\n\n? comment\n?\n\n" + names + "\n0 0 0 1 1 0\n" + counts + "\n" + terms;
}

// One "#BNC" entry (six lines).
std::string Entry(const std::string& casLine, const std::string& tc = "TC1 1 2 3 4 5 6", const std::string& vc = "VC1 0 0 0 0 0 0")
{
    // The CAS line holds two CAS numbers, the departure code and six coefficients that land in
    // p[1] to p[6]. The default critical-temperature line numbers its values 1 to 6, so a value
    // stored in the wrong place of c shows at once.
    return "?pair\n!text\n" + casLine + "\n" + tc + "\n" + vc + "\n\n";
}

// Departure blocks come before the "#BNC" section. Blocks may be empty, which suits cases that
// fail while the pair entry is read.
std::string File(const std::string& blocks, const std::string& entries)
{
    return blocks + "#BNC\nBNC\n? binary pairs\n\n" + entries + "end of entries\n@END\n";
}

TEST(MixHMXTables, AmmoniaWaterLineInEitherOrder)
{
    Built a = Make({kAmmonia, kWater});
    EXPECT_EQ(a.status, 0);
    // The index is ammonia's position in the mixture, so it becomes 2 when water comes first.
    EXPECT_EQ(a.mixture->ammoniaWaterIndex, 1);
    const MixHMX::Pair& p = a.model->At(1, 2);
    EXPECT_EQ(p.departureCode, "TR1");
    EXPECT_EQ(p.p[1], 0.9648407);
    EXPECT_EQ(p.p[4], 0.8978069);
    EXPECT_EQ(p.p[5], 0.5248379);
    EXPECT_EQ(p.termCount, 14);
    EXPECT_EQ(p.c[1], 107.4303);
    EXPECT_EQ(p.c[2], -212.5051);
    // With ammonia first the polynomial starts at c[2] and the second set from c[7] is unused.
    EXPECT_EQ(p.c[7], 0.0);

    Built w = Make({kWater, kAmmonia});
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.mixture->ammoniaWaterIndex, 2);
    const MixHMX::Pair& q = w.model->At(1, 2);
    EXPECT_EQ(q.departureCode, "TR1");
    // TR1 keeps beta and gamma in place; the polynomial moves to 7-11.
    EXPECT_EQ(q.p[4], 0.8978069);
    EXPECT_EQ(q.p[5], 0.5248379);
    EXPECT_EQ(q.c[1], 107.4303);
    // The stored polynomial has four nonzero values; the trailing zero makes the loop check c[11]
    // as well.
    const double powers[5] = {-212.5051, 774.8365, -1073.1481, 725.7869, 0.0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(q.c[2 + k], 0.0) << k;
        EXPECT_EQ(q.c[7 + k], powers[k]) << k;
    }
    // Asking for the pair as (2, 1) gives the same stored values, with no second swap.
    EXPECT_EQ(w.model->At(2, 1).c[7], -212.5051);
}

TEST(MixHMXTables, ReversedLjLineSwapsExponents)
{
    // With butane first p[4] and p[5] are 1.194089 and 1. Nitrogen first must exchange them, while
    // p[1] belongs to the pair as a whole and stays as it is.
    Built same = Make({kButane, kNitrogen});
    EXPECT_EQ(same.model->At(1, 2).p[4], 1.194089);
    EXPECT_EQ(same.model->At(1, 2).p[5], 1.0);
    Built reversed = Make({kNitrogen, kButane});
    EXPECT_EQ(reversed.status, 0);
    EXPECT_EQ(reversed.model->At(1, 2).p[4], 1.0);
    EXPECT_EQ(reversed.model->At(1, 2).p[5], 1.194089);
    EXPECT_EQ(reversed.model->At(2, 1).p[5], 1.194089);
    EXPECT_EQ(reversed.model->At(1, 2).p[1], 112.80922);
}

TEST(MixHMXSetUp, Codes)
{
    // The ammonia-water form works for exactly two components, so a third one makes set-up fail
    // with its own code.
    EXPECT_EQ(Make({kAmmonia, kWater, kNitrogen}).status, kMixTr1NotBinary);
    EXPECT_EQ(Make({kMethane, kEthane}).status, 0);
    // A pair with water and no line: no estimate.
    Built wn = Make({kNitrogen, kWater});
    EXPECT_EQ(wn.status, kMixPairUnusable);
    // The failed pair leaves the mixture not set up, with the default code LJ1 and a zero
    // temperature term.
    EXPECT_FALSE(wn.mixture->setUp);
    EXPECT_EQ(wn.model->At(1, 2).p[1], 0.0);
    EXPECT_EQ(wn.model->At(1, 2).departureCode, "LJ1");
}

// Two nonpolar fluids without a line: the temperature term is estimated
// from their critical constants and acentric factors.
TEST(MixHMXSetUp, EstimatedPair)
{
    Built b = Make({kMethane, kArgon});
    EXPECT_EQ(b.status, kMixPairEstimated);
    EXPECT_TRUE(b.mixture->setUp);
    const PureFluid& m = Component(b, 1);
    const PureFluid& a = Component(b, 2);
    // Equal (zero) dipole moments: the larger Tc/(Pc w) leads; argon's
    // acentric factor is negative, so methane does.
    ASSERT_GT(m.Tc / (m.Pc * m.acentricFactor), a.Tc / (a.Pc * a.acentricFactor));
    // All ratios are leading component over the other. Argon's negative acentric factor makes rT /
    // rP / rw negative, so the power of two lies between 0 and 1 and p[1] between 15.37 / rT and
    // 40.4 / rT.
    const double rT = m.Tc / a.Tc, rP = m.Pc / a.Pc, rw = m.acentricFactor / a.acentricFactor;
    const MixHMX::Pair& p = b.model->At(1, 2);
    EXPECT_NEAR(p.p[1], (40.4 - 25.03 * std::pow(2.0, rT / rP / rw)) / rT, 1e-12);
    EXPECT_EQ(p.p[3], 0.0);
    EXPECT_EQ(p.p[4], 1.0);
    EXPECT_EQ(p.tcCode, "TC1");
    EXPECT_EQ(p.termCount, 0);
    // Zero polynomials: the critical estimate at x = 0.5 is the mean Tc.
    const double x[3] = {0.0, 0.5, 0.5};
    double Tc, Pc, rhoc;
    int ierr = -1;
    b.model->GetCriticalPoint(x, Tc, Pc, rhoc, ierr, nullptr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(Tc, 0.5 * (m.Tc + a.Tc), 1e-12);
}

TEST(MixHMXCritical, PureCompositionGivesTheComponent)
{
    Built b = Make({kAmmonia, kWater});
    const double x[3] = {0.0, 1.0, 0.0};
    double Tc, Pc, rhoc;
    int ierr = -1;
    b.model->GetCriticalPoint(x, Tc, Pc, rhoc, ierr, nullptr);
    EXPECT_EQ(ierr, 0);
    // Exact equality is meant: at a pure composition the component's own constants are expected,
    // not values rounded by a mixing rule.
    EXPECT_EQ(Tc, Component(b, 1).Tc);
    EXPECT_EQ(Pc, Component(b, 1).Pc);
    EXPECT_EQ(rhoc, Component(b, 1).rhoc);
    // An "EST" critical line (the R134a-R143a pair) takes the linear rule.
    Built h = Make({811972, 420462});
    const double y[3] = {0.0, 0.5, 0.5};
    h.model->GetCriticalPoint(y, Tc, Pc, rhoc, ierr, nullptr);
    // Status 1 marks values from the linear estimate, where the tabulated pair above gave 0.
    EXPECT_EQ(ierr, 1);
    EXPECT_NEAR(Tc, 0.5 * (Component(h, 1).Tc + Component(h, 2).Tc), 1e-9);
    EXPECT_GT(Pc, 0.0);
}

TEST(MixHMXReducing, AmmoniaWaterEnds)
{
    // Both component orders are run because the form is not symmetric in its two fluids; at either
    // end it must reduce to that component's own reducing values.
    for (const auto& order : {std::pair{kAmmonia, kWater}, std::pair{kWater, kAmmonia}}) {
        Built b = Make({order.first, order.second});
        for (int i = 1; i <= 2; ++i) {
            double x[3] = {0.0, 0.0, 0.0};
            x[i] = 1.0;
            double T, rho, Ti, rhoi;
            b.model->GetReducingValues(x, T, rho);
            Component(b, i).FormReducingValues(Ti, rhoi);
            EXPECT_NEAR(T, Ti, 1e-12 * Ti);
            EXPECT_NEAR(rho, rhoi, 1e-12 * rhoi);
        }
    }
    // The binary form of the guideline at x = 0.3 ammonia.
    Built b = Make({kWater, kAmmonia});
    const double x[3] = {0.0, 0.7, 0.3};
    double T, rho;
    b.model->GetReducingValues(x, T, rho);
    // Ammonia is component 2 here, yet the exponent belongs to its fraction. The terms are 36.49,
    // 317.08 and 226.07, about 579.6 K in all; using water's fraction in the last term would give
    // about 588.6 K.
    const double Ta = 405.4, Tw = 647.096, xa = 0.3;
    EXPECT_NEAR(T, xa * xa * Ta + (1 - xa) * (1 - xa) * Tw + 2 * xa * (1 - std::pow(xa, 1.125455)) * 0.9648407 * (Ta + Tw) / 2, 1e-9);
}

// Each component's own derivative at a pure composition, for every kind.
TEST(MixHMXResidual, PureCompositionIsTheComponent)
{
    Built b = Make({kAmmonia, kWater});
    // Each pair is the order of the tau derivative, then of the delta derivative.
    const int kinds[8][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (int i = 1; i <= 2; ++i) {
        double x[3] = {0.0, 0.0, 0.0};
        x[i] = 1.0;
        for (const auto& k : kinds) {
            const double own = Component(b, i).form->ResidualPhi(k[0], k[1], 1.3, 0.8, nullptr);
            EXPECT_EQ(b.model->ResidualPhi(k[0], k[1], 1.3, 0.8, x), own) << i << " " << k[0] << k[1];
        }
    }
    const double x[3] = {0.0, 0.5, 0.5};
    // At so small a delta the result must be exactly zero, not merely small, although the
    // composition is a real mixture.
    EXPECT_EQ(b.model->ResidualPhi(0, 1, 1.3, 1e-10, x), 0.0);
}

// Derivatives of the mixture's residual Helmholtz energy against central
// differences, for the ammonia-water form and a cached generalised one.
TEST(MixHMXResidual, DerivativesMatchDifferences)
{
    for (const auto& cas : {std::pair{kAmmonia, kWater}, std::pair{kMethane, kEthane}, std::pair{75105, 811972}}) {
        Built b = Make({cas.first, cas.second});
        ASSERT_LE(b.status, 0);
        const double x[3] = {0.0, 0.4, 0.6};
        MixHMX& m = *b.model;
        auto a = [&](int it, int id, double t, double d) { return m.ResidualPhi(it, id, t, d, x); };
        // The tolerance is relative above 1 and absolute below: with 1e-7, a value of 50 may
        // differ by 5e-6 and a value of 0.01 by 1e-7.
        auto near = [](double value, double difference, double tol) { EXPECT_NEAR(value, difference, tol * std::fmax(1.0, std::fabs(value))); };
        for (const auto& [tau, delta] : {std::pair{1.2, 0.7}, std::pair{0.8, 2.1}}) {
            const double h = 1e-5;
            // d/dtau of tau^i delta^j a_(i,j) relates consecutive kinds.
            const double dT = (a(0, 0, tau + h, delta) - a(0, 0, tau - h, delta)) / (2 * h) * tau;
            const double dD = (a(0, 0, tau, delta + h) - a(0, 0, tau, delta - h)) / (2 * h) * delta;
            near(a(1, 0, tau, delta), dT, 1e-7);
            near(a(0, 1, tau, delta), dD, 1e-7);
            // a(1, 0) already carries a factor tau, so it is divided by the shifted tau at each
            // point before differencing; tau squared then restores the scaling of kind (2, 0).
            const double d2T = (a(1, 0, tau + h, delta) / (tau + h) - a(1, 0, tau - h, delta) / (tau - h)) / (2 * h) * tau * tau;
            const double d2D = (a(0, 1, tau, delta + h) / (delta + h) - a(0, 1, tau, delta - h) / (delta - h)) / (2 * h) * delta * delta;
            // The factor tau in a(1, 0) does not depend on delta, so here nothing has to be
            // divided out.
            const double dTD = (a(1, 0, tau, delta + h) - a(1, 0, tau, delta - h)) / (2 * h) * delta;
            near(a(2, 0, tau, delta), d2T, 1e-7);
            near(a(0, 2, tau, delta), d2D, 1e-7);
            near(a(1, 1, tau, delta), dTD, 1e-7);
            const double d3T =
                (a(2, 0, tau + h, delta) / ((tau + h) * (tau + h)) - a(2, 0, tau - h, delta) / ((tau - h) * (tau - h))) / (2 * h) *
                tau * tau * tau;
            const double d3D =
                (a(0, 2, tau, delta + h) / ((delta + h) * (delta + h)) - a(0, 2, tau, delta - h) / ((delta - h) * (delta - h))) /
                (2 * h) * delta * delta * delta;
            // Third derivatives get a looser bound than the lower orders.
            near(a(3, 0, tau, delta), d3T, 1e-6);
            near(a(0, 3, tau, delta), d3D, 1e-6);
        }
    }
}

// The generalised sums are cached per code: an estimated pair without terms
// beside a tabulated one leaves the tabulated term as it is alone, and a
// new state recomputes it.
TEST(MixHMXResidual, CachedDepartureSums)
{
    Built binary = Make({kMethane, kEthane});
    // Argon sits between the two fluids with zero fraction, so methane-ethane becomes pair (1, 3)
    // and the estimated pairs must add nothing.
    Built ternary = Make({kMethane, kArgon, kEthane});
    EXPECT_EQ(ternary.status, kMixPairEstimated);
    const double xb[3] = {0.0, 0.5, 0.5};
    const double xt[4] = {0.0, 0.5, 0.0, 0.5};
    // The repeated state can be answered from the cache; the third changes tau alone, which must
    // be enough to discard the old sums.
    for (const auto& [tau, delta] : {std::pair{1.1, 0.9}, std::pair{1.1, 0.9}, std::pair{1.4, 0.9}}) {
        for (int idelta = 0; idelta <= 2; ++idelta)
            EXPECT_NEAR(ternary.model->ResidualPhi(0, idelta, tau, delta, xt), binary.model->ResidualPhi(0, idelta, tau, delta, xb), 1e-14);
    }
    const DepartureCache::Slot& s = binary.model->cache.slots[1];
    EXPECT_EQ(s.tau, 1.4);
    EXPECT_TRUE(s.valid[0]);
    EXPECT_TRUE(s.valid[4]);
    // Validity is kept for each sum, so filling some of them for a state does not mark the others.
    EXPECT_FALSE(s.valid[1]);
    EXPECT_EQ(DepartureCache::SlotOf("LM2"), 11);
    EXPECT_EQ(DepartureCache::SlotOf("TR1"), 0);
}

TEST_F(MixingFile, FindsPairsAndTheirBlocks)
{
    // The first entry writes its CAS numbers with hyphens and a slash, and the terms use d0 and D0
    // exponents; the reader must accept both.
    Write(File(Block("LJ1", "2 3 0", "0.5 1 1\n0.25d0 2 2\n") + Block("LJ1", "1 3 0", "0.125 1 1\n") + Block("LJ7", "1 4 1", "1.5D0 1 2 1\n"),
               Entry("74-82-8 /74-84-0 LJ1 10 0.5 1.5 2 3 0") + Entry("7727379 74828 LJ7 1 2 3 4 5 0", "EST 0 0 0 0 0 0") +
                   Entry("74828 7440371 LJ7 1 2 3 4 5 0")));
    Built b = Make({kMethane, kEthane}, false);
    EXPECT_EQ(b.model->ReadFile(Path()), 0);
    const MixHMX::Pair& p = b.model->At(1, 2);
    EXPECT_EQ(p.p[1], 10.0);
    EXPECT_EQ(p.p[4], 2.0);
    EXPECT_EQ(p.c[1], 1.0);
    EXPECT_EQ(p.c[6], 6.0);
    // The later "LJ1" block overwrites the earlier one.
    EXPECT_EQ(p.termCount, 1);
    EXPECT_EQ(p.terms[0].N, 0.125);
    EXPECT_TRUE(p.departureLoaded);

    // Reversed, with an "EST" critical line: swapped exponents, -114, then
    // the estimate replaces what the file gave.
    Built r = Make({kMethane, kNitrogen}, false);
    // The entry names nitrogen first, so its 4 and 5 arrive as 5 and 4.
    EXPECT_EQ(r.model->ReadPairFromFile(Path(), 1, 2), -114);
    EXPECT_EQ(r.model->At(1, 2).p[4], 5.0);
    EXPECT_EQ(r.model->At(1, 2).p[5], 4.0);
    EXPECT_EQ(r.model->At(1, 2).terms[0].N, 1.5);
    EXPECT_EQ(r.model->At(1, 2).terms[0].l, 1.0);
    EXPECT_EQ(r.model->ReadFile(Path()), kMixPairEstimated);

    Built n = Make({kEthane, kNitrogen}, false);
    // No entry names ethane with nitrogen, so the reader reports that the pair needs an estimate.
    EXPECT_EQ(n.model->ReadPairFromFile(Path(), 1, 2), kMixPairEstimated);
}

TEST_F(MixingFile, ReverseCodesAndAll)
{
    Write(File(Block("LJ3", "1 3 0", "0.5 1 1\n") + Block("LJ4", "1 3 0", "0.75 1 1\n"),
               Entry("74840 74828 ALL 0 0 1 1 1 0", "EST 0 0 0 0 0 0", "EST 0 0 0 0 0 0") +
                   Entry("7440371 74828 LJ3 0 0 1 1 1 0", "TC1 0 0 0 0 0 0", "EST 0 0 0 0 0 0") +
                   Entry("7440371 74840 LJ4 0 0 1 1 1 0")));
    Built b = Make({kMethane, kEthane, kArgon}, false);
    // The code tells which critical line is "EST": -114 for temperature, -115 for volume, -116 for
    // both.
    EXPECT_EQ(b.model->ReadPairFromFile(Path(), 1, 3), -115);
    EXPECT_EQ(b.model->ReadPairFromFile(Path(), 2, 3), 0);
    EXPECT_TRUE(b.model->At(1, 3).departureLoaded);
    EXPECT_EQ(b.model->At(1, 3).terms[0].N, 0.5);
    // "ALL" loads every block into the pairs of its code.
    EXPECT_EQ(b.model->ReadPairFromFile(Path(), 1, 2), -116);
    // No block is named "ALL", so this pair gets no function itself. The other two were read
    // first, so their codes are known and can be matched.
    EXPECT_FALSE(b.model->At(1, 2).departureLoaded);
    EXPECT_TRUE(b.model->At(1, 3).departureLoaded);
    EXPECT_TRUE(b.model->At(2, 3).departureLoaded);
    EXPECT_EQ(b.model->At(2, 3).terms[0].N, 0.75);
}

// Fields beyond their limits are refused, never cut into a neighbour.
TEST_F(MixingFile, RefusesOverlongFields)
{
    const std::string terms16 = [] {
        std::string s;
        for (int k = 0; k < 16; ++k) s += "1 1 1\n";
        return s;
    }();
    // entryStored tells where the refusal falls. A bad field in the pair entry leaves the code
    // unstored; a bad departure block is found after the entry was accepted, so LJ1 is already in
    // place.
    struct Case {
        std::string file;
        const char* what;
        bool entryStored;
    };
    const Case cases[] = {
        {File("", Entry("74828 74840 LJ12 0 0 1 1 1 0")), "departure code", false},
        {File("", Entry("74828 74840 LJ1 0 0 1 1 1 0", "TC1X 0 0 0 0 0 0")), "TC code", false},
        {File(Block("LJ1", "16 3 0", terms16), Entry("74828 74840 LJ1 0 0 1 1 1 0")), "term count", true},
        {File(Block("LJ1", "1 5 0", "1 1 1 1 1\n"), Entry("74828 74840 LJ1 0 0 1 1 1 0")), "values per term", true},
        {File(Block("LJ1", "1 3 0", "1 1 1\n", "Fij beta gamma tau delta descriptor"), Entry("74828 74840 LJ1 0 0 1 1 1 0")),
         "descriptor", true},
    };
    for (const Case& c : cases) {
        Write(c.file);
        // A fresh model for each case keeps an earlier entry from deciding the result.
        Built b = Make({kMethane, kEthane}, false);
        EXPECT_NE(b.model->ReadPairFromFile(Path(), 1, 2), 0) << c.what;
        EXPECT_EQ(b.model->At(1, 2).termCount, 0) << c.what;
        EXPECT_FALSE(b.model->At(1, 2).departureLoaded) << c.what;
        EXPECT_EQ(b.model->At(1, 2).departureCode == "LJ1", c.entryStored) << c.what;
    }
}

// A file entry and the built-in line of the same reversed pair each swap
// their own values once.
TEST_F(MixingFile, ReversedLoadsSwapOnce)
{
    Write(File(Block("LJ1", "1 3 0", "1 1 1\n"), Entry("106978 7727379 LJ1 112.80922 -0.02506125 -2.310096 1.194089 1 0")));
    Built b = Make({kNitrogen, kButane}, false);
    EXPECT_EQ(b.model->ReadPairFromFile(Path(), 1, 2), 0);
    EXPECT_EQ(b.model->At(1, 2).p[4], 1.0);
    EXPECT_EQ(b.model->At(1, 2).p[5], 1.194089);
    // The same pair is loaded again over the swapped values. The loader must start from the line's
    // own order; swapping what is already stored would put 1.194089 back into p[4].
    b.model->LoadBuiltInPair("106978 7727379 LJ1 112.8092200 -0.02506125 -2.3100960 1.1940890 1.0000000 0.0000000 TC1 484.0418 0 0 0 0 0 "
                             "VC1 0 0 0 0 0 0",
                             1, 2, kNitrogen, kButane);
    EXPECT_EQ(b.model->At(1, 2).p[4], 1.0);
    EXPECT_EQ(b.model->At(1, 2).p[5], 1.194089);
}

// A line whose departure code has no definition gets no departure function.
TEST(MixHMXTables, UnknownDepartureCodeLoadsNothing)
{
    // Make has already set this pair up, so the checks below also show that loading an unknown
    // code clears the earlier departure function while still taking the new coefficients.
    Built b = Make({kMethane, kEthane});
    b.model->LoadBuiltInPair("74828 74840 LJ2 -70 -0.02 0.915526 1 1 0 TC1 0 0 0 0 0 0 VC1 0 0 0 0 0 0", 1, 2, kMethane, kEthane);
    EXPECT_FALSE(b.model->At(1, 2).departureLoaded);
    EXPECT_EQ(b.model->At(1, 2).termCount, 0);
    EXPECT_EQ(b.model->At(1, 2).p[1], -70.0);
}

}  // namespace mix_hmx_test
