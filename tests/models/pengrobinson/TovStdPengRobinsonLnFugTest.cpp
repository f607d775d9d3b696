/*
 * Checks the properties that build on Peng-Robinson ln phi: ln f, activity coefficients,
 * standard-state fugacities, the volume-explicit derivatives and the carbon dioxide override. They
 * all sit in one package next to the Z factor and ln phi, and so share its temperature, pressure,
 * composition and phase type. Most expected values are put together from ln phi at the same state.
 * Much of the care goes into side effects: asking for a pure-compound reference must leave the
 * mixture's composition and stored results as they were, while the volume-explicit entry does
 * write its own state into the package.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefSolidCO2.h"
#include "support/AllocationCounter.h"

namespace {

struct FugacityPackage {
    // The properties are added while the compound list is still empty, so they have to follow each
    // later change to it.
    FugacityPackage()
    {
        lnf = pr.AddProperty<TovStdPengRobinsonLnFug>("TovStdPengRobinsonLnFug");
        lngamma = pr.AddProperty<TovStdPengRobinsonLnActCoef>("TovStdPengRobinsonLnActCoef");
        lnf0 = pr.AddProperty<TovStdPengRobinsonLnStdStateFug>("TovStdPengRobinsonLnStdStateFug");
        bpa = pr.AddProperty<TovStdPengRobinsonBPALnFugCoef>("TovStdPengRobinsonBPALnFugCoef");
    }
    // Copies as many entries as there are compounds now. Tests need the copy because a later
    // evaluation may write to the same array.
    std::vector<double> Vec(TOVProperty* p)
    {
        const double* v = p->CalculateVector();
        return std::vector<double>(v, v + pr.package.GetCompoundCount());
    }
    prtest::Package pr;
    TovStdPengRobinsonLnFug* lnf;
    TOVProperty *lngamma, *lnf0;
    TovStdPengRobinsonBPALnFugCoef* bpa;
};

TEST(PengRobinsonLnFug, LnPPlusLnXPlusLnPhi)
{
    FugacityPackage f;
    f.pr.Add(prtest::kMethane);
    f.pr.Add(prtest::kEthane);
    f.pr.Add(prtest::kHexane);
    // An absent compound takes ln 1e-38 for its ln x.
    f.pr.SetState(300.0, 2000.0, {0.6, 0.4, 0.0}, 0);
    const auto lnf = f.Vec(f.lnf);
    const auto lnphi = f.Vec(f.pr.lnphi);
    // The literal is needed for the absent compound: std::log(1e-38) is about -87.498233534, some
    // 4e-9 away, which the tolerance of 1e-12 would not accept.
    const double lnx[3] = {std::log(0.6), std::log(0.4), -87.49823353};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnf[i], std::log(2000.0) + lnx[i] + lnphi[i], 1e-12) << i;
}

TEST(PengRobinsonLnFug, SingleCompoundActivityAndStandardState)
{
    FugacityPackage f;
    f.pr.Add(prtest::kEthane);
    for (int phase : {0, 1}) {
        f.pr.SetState(250.0, 1500.0, {1.0}, phase);
        // A pure compound is its own reference, so ln gamma is 0. Its ln x is 0 as well, which
        // makes the standard-state value equal to ln f.
        EXPECT_NEAR(f.Vec(f.lngamma)[0], 0.0, 1e-14);
        EXPECT_NEAR(f.Vec(f.lnf0)[0], f.Vec(f.lnf)[0], 1e-12);
    }
}

TEST(PengRobinsonLnFug, ActivityAgainstPureCompoundsRestoresTheMixture)
{
    FugacityPackage f;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane}) f.pr.Add(*c);
    const std::vector<double> x{0.2, 0.3, 0.5};
    const double T = 320.0, P = 3000.0;
    // Pure-compound references first.
    std::vector<double> pure(3), pureLnF(3);
    // An amount of 1 for compound i and 0 for the rest gives the pure state. Since ln x is 0
    // there, ln f is just ln P + ln phi.
    for (int i = 0; i < 3; ++i) {
        std::vector<double> unit(3, 0.0);
        unit[i] = 1.0;
        f.pr.SetState(T, P, unit, 1);
        pure[i] = f.Vec(f.pr.lnphi)[i];
        pureLnF[i] = std::log(P) + pure[i];
    }
    f.pr.SetState(T, P, x, 1);
    const auto mixture = f.Vec(f.pr.lnphi);
    const auto lngamma = f.Vec(f.lngamma);
    // This is the package's own array and not a copy, so the checks below see any change the
    // activity or standard-state call would leave behind.
    const double* composition = f.pr.package.GetComposition();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lngamma[i], mixture[i] - pure[i], 1e-12) << i;
        EXPECT_EQ(composition[i], x[i]);
        // Reads the stored ln phi without asking for an evaluation, which shows that the mixture's
        // values are still in place.
        EXPECT_EQ(f.pr.lnphi->GetValueArray()[i], mixture[i]);
    }
    // Cached: no further excursion through the pure compounds.
    const int counter = f.pr.package.GetCompositionCounter();
    // A second trip through the pure states would set compositions and so move the counter.
    f.lngamma->CalculateVector();
    EXPECT_EQ(f.pr.package.GetCompositionCounter(), counter);

    const auto lnf0 = f.Vec(f.lnf0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lnf0[i], pureLnF[i], 1e-12) << i;
        EXPECT_EQ(composition[i], x[i]);
    }
    EXPECT_EQ(f.pr.lnphi->GetValueArray()[2], mixture[2]);
}

// The pure references come from the compounds' own rows: a fresh state's
// ln gamma and ln f0 leave the composition (and its counter) and the Z
// factor's results alone and equal the values at the unit compositions
// exactly, for either root.
TEST(PengRobinsonLnFug, PureReferencesLeaveTheCompositionAlone)
{
    FugacityPackage f;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane}) f.pr.Add(*c);
    const std::vector<double> x{0.2, 0.3, 0.5};
    for (int phase : {0, 1}) {
        const double T = 280.0, P = 2500.0;
        std::vector<double> pure(3), pureLnF(3);
        for (int i = 0; i < 3; ++i) {
            std::vector<double> unit(3, 0.0);
            unit[i] = 1.0;
            f.pr.SetState(T, P, unit, phase);
            pure[i] = f.Vec(f.pr.lnphi)[i];
            // Taken from the ln f property and not put together here, because the comparison below
            // is exact and a different order of additions could change the last bit.
            pureLnF[i] = f.Vec(f.lnf)[i];
        }
        f.pr.SetState(T, P, x, phase);
        const auto mixture = f.Vec(f.pr.lnphi);
        // The Z factor's results stay the mixture's, for the classes that read them next.
        const double amix = f.pr.z->NamedValue(CubicZFactor::kAMix);
        // These values are noted after the mixture's ln phi, which fills the Z factor, and before
        // the activity and standard-state calls that must not touch it.
        const int roots = f.pr.z->RootRecord().rootCount;
        const double root = f.pr.z->RootRecord().roots[0];
        const int counter = f.pr.package.GetCompositionCounter();
        const auto lngamma = f.Vec(f.lngamma);
        const auto lnf0 = f.Vec(f.lnf0);
        EXPECT_EQ(f.pr.package.GetCompositionCounter(), counter) << phase;
        EXPECT_EQ(f.pr.z->NamedValue(CubicZFactor::kAMix), amix) << phase;
        EXPECT_EQ(f.pr.z->RootRecord().rootCount, roots) << phase;
        EXPECT_EQ(f.pr.z->RootRecord().roots[0], root) << phase;
        for (int i = 0; i < 3; ++i) {
            // Exact equality requires the reference from a compound's own row to go through the
            // same arithmetic as a mixture with that compound at 1.
            EXPECT_EQ(lngamma[i], mixture[i] - pure[i]) << phase << " " << i;
            EXPECT_EQ(lnf0[i], pureLnF[i]) << phase << " " << i;
            EXPECT_EQ(f.pr.lnphi->GetValueArray()[i], mixture[i]);
        }
    }
}

TEST(PengRobinsonLnFug, WorkArraysFollowTheCompoundList)
{
    FugacityPackage f;
    f.pr.Add(prtest::kMethane);
    f.pr.SetState(300.0, 1000.0, {1.0});
    // Sizes the work arrays for one compound, so the two added below make them too short.
    f.lngamma->CalculateVector();
    f.lnf0->CalculateVector();
    f.pr.Add(prtest::kEthane);
    f.pr.Add(prtest::kHexane);
    f.pr.SetState(300.0, 1000.0, {0.5, 0.3, 0.2});
    // The counters restart after a compound change; the old stamps must not
    // make the freshly sized vector pass for a result.
    auto expectComputed = [&](const std::vector<double>& g) {
        // An entry still at -12321 counts as not calculated.
        for (double v : g) EXPECT_TRUE(std::isfinite(v) && v != -12321.0) << v;
    };
    expectComputed(f.Vec(f.lngamma));
    expectComputed(f.Vec(f.lnf0));
    // Removes ethane, the middle compound. The list shrinks to two and hexane moves from index 2
    // to 1.
    f.pr.package.DeleteCompound(1);
    f.pr.SetState(300.0, 1000.0, {0.5, 0.5});
    expectComputed(f.Vec(f.lngamma));
    expectComputed(f.Vec(f.lnf0));
}

// ln f from the volume-explicit entry against differences in T, V and the
// amounts, and against the pressure-explicit chain at the same state.
TEST(PengRobinsonLnFug, VolumeDerivativesMatchDifferences)
{
    FugacityPackage f;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane, &prtest::kCO2}) f.pr.Add(*c);
    f.pr.matrix->SetParameter(0, 3, 1, -15.0, "test");
    f.pr.matrix->SetParameter(3, 0, 1, -15.0, "test");
    const int n = 4;
    const std::vector<double> x{0.3, 0.2, 0.4, 0.1};
    // The liquid root at 330 K and 3000 kPa gives the volume.
    const double T = 330.0, P = 3000.0;
    f.pr.SetState(T, P, x, 1);
    // V = Z R T / P is the volume of one mole, because the amounts add up to 1. Passing it to the
    // volume-explicit entry should lead back to the same pressure.
    const double V = f.pr.z->CalculateScalar() * kGasConstant * T / P;
    // Copied now, since the entry called below changes the package's pressure.
    const auto chain = f.Vec(f.lnf);
    // Asks for Z and the values only. The volume is passed on as given even when the amounts no
    // longer add up to 1, which makes it the total volume.
    auto lnF = [&](const std::vector<double>& xs, double v, double t) {
        std::vector<double> out(n);
        double z = 0.0;
        f.lnf->CalculateLnFugDerivatives(xs.data(), v, t, nullptr, 1, nullptr, 0, &z, nullptr, nullptr, nullptr,
                                         out.data(), nullptr, nullptr, nullptr);
        return out;
    };
    std::vector<double> value(n), dT(n), dV(n), dN(n * n), dZdn(n);
    std::vector<double*> rows(n);
    for (int i = 0; i < n; ++i) rows[i] = dN.data() + n * i;
    double b = 0.0, z = 0.0, dZdT = 0.0, dZdV = 0.0;
    int phase = -1;
    f.lnf->CalculateLnFugDerivatives(x.data(), V, T, &b, 1, &phase, 0, &z, &dZdT, &dZdV, dZdn.data(), value.data(),
                                     dT.data(), dV.data(), rows.data());
    // The entry leaves the package at a pressure of 1 and at the temperature it was given. A
    // caller that goes on with the pressure-explicit properties has to set the state again.
    EXPECT_EQ(f.pr.package.GetPressure(), 1.0);
    EXPECT_EQ(f.pr.package.GetTemperature(), T);
    double bmix = 0.0;
    // The mixture b is the sum of the compounds' own b values weighted by mole fraction.
    for (int i = 0; i < n; ++i) bmix += x[i] * f.pr.Row("PengRobinson_b", i);
    EXPECT_NEAR(b, bmix, 1e-15);

    // At that volume the equation gives back the pressure and ln f of the chain.
    EXPECT_NEAR(z * kGasConstant * T / V, P, 1e-6 * P);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(value[i], chain[i], 1e-8) << i;

    const double hT = 1e-4 * T, hV = 1e-5 * V;
    const auto tUp = lnF(x, V, T + hT), tDown = lnF(x, V, T - hT);
    const auto vUp = lnF(x, V + hV, T), vDown = lnF(x, V - hV, T);
    for (int i = 0; i < n; ++i) {
        const double fdT = (tUp[i] - tDown[i]) / (2 * hT), fdV = (vUp[i] - vDown[i]) / (2 * hV);
        EXPECT_NEAR(dT[i], fdT, 1e-6 * std::fabs(fdT) + 1e-9) << i;
        EXPECT_NEAR(dV[i], fdV, 1e-6 * std::fabs(fdV) + 1e-9) << i;
    }
    // Amount derivatives at fixed total volume, asked for without the temperature derivative.
    std::vector<double> dN2(n * n);
    std::vector<double*> rows2(n);
    for (int i = 0; i < n; ++i) rows2[i] = dN2.data() + n * i;
    // With everything but the rows left out, the entry must still work out whatever the rows
    // depend on. The result is compared with the full call below.
    f.lnf->CalculateLnFugDerivatives(x.data(), V, T, nullptr, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, rows2.data());
    for (int j = 0; j < n; ++j) {
        const double h = 1e-6;
        std::vector<double> up = x, down = x;
        up[j] += h;
        down[j] -= h;
        const auto fUp = lnF(up, V, T), fDown = lnF(down, V, T);
        for (int i = 0; i < n; ++i) {
            // The entry leaves out the ideal term delta_ij / n_i.
            const double fd = (fUp[i] - fDown[i]) / (2 * h) - (i == j ? 1.0 / x[i] : 0.0);
            EXPECT_NEAR(dN[n * i + j], fd, 1e-6 * std::fabs(fd) + 1e-6) << i << " " << j;
            EXPECT_NEAR(dN2[n * i + j], dN[n * i + j], 1e-12 * std::fabs(fd) + 1e-12) << i << " " << j;
        }
    }
}

TEST(PengRobinsonLnFug, DerivativeEntryAllocatesOnlyOnce)
{
    FugacityPackage f;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane}) f.pr.Add(*c);
    const std::vector<double> x{0.3, 0.3, 0.4};
    std::vector<double> value(3), dT(3);
    // No SetState comes before this, as the entry takes amounts, volume and temperature from its
    // arguments. This first call sizes the work arrays, so it has to come before the count is
    // read.
    f.lnf->CalculateLnFugDerivatives(x.data(), 0.3, 300.0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr,
                                     nullptr, value.data(), dT.data(), nullptr, nullptr);
    const long before = tov::test::AllocationCount();
    for (int k = 0; k < 20; ++k)
        f.lnf->CalculateLnFugDerivatives(x.data(), 0.3 + 0.01 * k, 300.0 + k, nullptr, 0, nullptr, 0, nullptr,
                                         nullptr, nullptr, nullptr, value.data(), dT.data(), nullptr, nullptr);
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

// Carbon dioxide override: applies only below 216.56 K, below the
// sublimation line and when CO2 makes up more than half of the mixture.
TEST(PengRobinsonBPALnFugCoef, SolidCarbonDioxideOverride)
{
    FugacityPackage f;
    f.pr.Add(prtest::kMethane);
    f.pr.Add(prtest::kCO2);
    EXPECT_EQ(f.bpa->CO2Index(), 1);
    // At 200 K the line below gives ln Psub = 5.049, so Psub is about 156 kPa: 500 kPa lies above
    // it and the override applies, 100 kPa does not. A fraction of exactly 0.5 is not enough,
    // while 216.56 K itself still counts.
    struct Case {
        double T, P, xCO2;
        bool applies;
    } cases[] = {
        {200.0, 500.0, 0.6, true},   {200.0, 500.0, 0.5, false},  {216.56, 800.0, 0.9, true},
        {216.6, 800.0, 0.9, false},  {200.0, 100.0, 0.9, false},  // 100 kPa is below Psub(200 K)
        {180.0, 200.0, 1.0, true},
    };
    for (const Case& c : cases) {
        f.pr.SetState(c.T, c.P, {1.0 - c.xCO2, c.xCO2}, 1);
        const auto lnphi = f.Vec(f.pr.lnphi);
        const auto got = f.Vec(f.bpa);
        const double lnPsub = 20.0306 - 2893.81 / c.T - 20509.3 / (c.T * c.T);
        if (c.applies) {
            // A very large phi for every compound other than carbon dioxide keeps it out of the
            // solid.
            EXPECT_NEAR(got[0], std::log(1e12), 1e-12) << c.T;
            // This makes phi P equal to Psub whatever the pressure. At 200 K and 500 kPa it is
            // 5.049 - 6.215 = -1.166.
            EXPECT_NEAR(got[1], lnPsub - std::log(c.P), 1e-12) << c.T;
        } else {
            EXPECT_EQ(got, lnphi) << c.T << " " << c.P << " " << c.xCO2;
        }
    }
    // A mole fraction above one half on an unnormalised composition.
    f.pr.SetState(200.0, 500.0, {1.0, 0.9}, 1);
    // The amount 0.9 is above one half, but the fraction is 0.9 / 1.9 = 0.47, so the plain ln phi
    // comes back. At the same T and P a fraction of 0.6 does get the override.
    EXPECT_EQ(f.Vec(f.bpa), f.Vec(f.pr.lnphi));
}

TEST(PengRobinsonBPALnFugCoef, CarbonDioxideIndexFollowsNotices)
{
    FugacityPackage f;
    // The index is -12321 as long as the list holds no carbon dioxide.
    EXPECT_EQ(f.bpa->CO2Index(), -12321);
    f.pr.Add(prtest::kMethane);
    EXPECT_EQ(f.bpa->CO2Index(), -12321);
    f.pr.Add(prtest::kCO2);
    f.pr.Add(prtest::kEthane);
    EXPECT_EQ(f.bpa->CO2Index(), 1);
    // Removing methane moves carbon dioxide from index 1 to 0, and the stored index has to move
    // with it.
    f.pr.package.DeleteCompound(0);
    EXPECT_EQ(f.bpa->CO2Index(), 0);
    EXPECT_EQ(f.bpa->GetStamp(0), TOVProperty::kInvalidStamp);
    // This removes carbon dioxide itself. Ethane takes index 0, so an index left at 0 would point
    // to the wrong compound.
    f.pr.package.DeleteCompound(0);
    EXPECT_EQ(f.bpa->CO2Index(), -12321);
}

// Carbon dioxide listed twice: this override takes the last, the solid
// variant's stable-phase decision the first.
TEST(PengRobinsonBPALnFugCoef, TakesTheLastOfTwoCarbonDioxides)
{
    FugacityPackage f;
    // Added before the compounds, like the properties in the constructor, so both classes see the
    // same list being built.
    auto* chooser = f.pr.AddProperty<TovStdPengRobinsonChooseStablePhase>("TovStdPengRobinsonChooseStablePhase");
    for (const prtest::Compound* c : {&prtest::kCO2, &prtest::kMethane, &prtest::kCO2}) f.pr.Add(*c);
    EXPECT_EQ(f.bpa->CO2Index(), 2);
    EXPECT_EQ(chooser->CO2Index(), 0);
}

}  // namespace
