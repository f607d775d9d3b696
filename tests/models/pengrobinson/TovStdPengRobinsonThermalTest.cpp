#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"
#include "properties/framework/PropertyResultCache.h"
#include "support/AllocationCounter.h"

namespace {

using Thermal = TovStdPengRobinsonThermal;

// The package with the thermal evaluator, its four readers and the volume.
struct ThermalPackage {
    explicit ThermalPackage(int symmetry = 1) : pr(true, symmetry)
    {
        thermal = pr.AddProperty<Thermal>("TovStdPengRobinsonThermal");
        h = pr.AddProperty<TovStdPengRobinsonEnthalpy>("TovStdPengRobinsonEnthalpy");
        s = pr.AddProperty<TovStdPengRobinsonEntropy>("TovStdPengRobinsonEntropy");
        cp = pr.AddProperty<TovStdPengRobinsonCp>("TovStdPengRobinsonCp");
        cv = pr.AddProperty<TovStdPengRobinsonCv>("TovStdPengRobinsonCv");
        v = pr.AddProperty<TovStdPengRobinsonVolume>("TovStdPengRobinsonVolume");
    }
    prtest::Package pr;
    Thermal* thermal;
    TOVProperty *h, *s, *cp, *cv, *v;
};

// Methane, ethane, hexane and CO2 with interaction parameters that depend
// on temperature, so that dk/dT and d2k/dT2 enter the sums.
void AddMixture(ThermalPackage& t)
{
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane, &prtest::kCO2}) t.pr.Add(*c);
    t.pr.matrix->SetParameter(0, 3, 0, 0.09, "test");
    t.pr.matrix->SetParameter(0, 3, 1, -12.0, "test");
    t.pr.matrix->SetParameter(0, 3, 2, 0.004, "test");
    t.pr.matrix->SetParameter(3, 0, 0, 0.09, "test");
    t.pr.matrix->SetParameter(3, 0, 1, -12.0, "test");
    t.pr.matrix->SetParameter(3, 0, 2, 0.004, "test");
    t.pr.matrix->SetParameter(1, 2, 1, 5.0, "test");
    t.pr.matrix->SetParameter(2, 1, 1, 5.0, "test");
}

TEST(PengRobinsonThermal, PureMethaneReference)
{
    ThermalPackage t;
    t.pr.Add(prtest::kMethane);
    t.pr.SetState(200.0, 2000.0, {1.0}, 0);
    EXPECT_NEAR(t.h->CalculateScalar(), -730.769, 5e-4);
    EXPECT_NEAR(t.s->CalculateScalar(), -2.409054, 5e-7);
    EXPECT_NEAR(t.v->CalculateScalar(), 0.7022714, 5e-8);
}

TEST(PengRobinsonThermal, NamedResultsUndefinedBeforeFirstEvaluation)
{
    ThermalPackage t;
    t.pr.Add(prtest::kMethane);
    ASSERT_EQ(t.thermal->GetExtraResultCount(), Thermal::kNamedResultCount);
    const char* names[] = {"Enthalpy", "Entropy", "Cp", "Cv", "da"};
    for (int k = 0; k < Thermal::kNamedResultCount; ++k) {
        EXPECT_EQ(t.thermal->FindExtraResult(names[k]), k);
        EXPECT_EQ(t.thermal->GetExtraResult(k), -12321.0);
    }
    t.pr.SetState(250.0, 1000.0, {1.0});
    EXPECT_EQ(t.thermal->CalculateScalar(), -12321.0);
    EXPECT_NE(t.thermal->GetExtraResult(Thermal::kEnthalpy), -12321.0);
    // A phase without any amount has no departure to report.
    t.pr.SetState(250.0, 1000.0, {0.0});
    EXPECT_EQ(t.h->CalculateScalar(), -12321.0);
    EXPECT_EQ(t.cp->CalculateScalar(), -12321.0);
}

// Residual properties against the thermodynamic identities they must obey,
// in both phases, with symmetric and full interaction storage and a
// composition that does not sum to 1.
struct IdentityCase {
    int phase;
    double T, P;
    int symmetry;
    double scale;
};

class PengRobinsonThermalIdentities : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(PengRobinsonThermalIdentities, MatchDifferences)
{
    const IdentityCase c = GetParam();
    ThermalPackage t(c.symmetry);
    AddMixture(t);
    const std::vector<double> x0 = c.phase == 0 ? std::vector<double>{0.7, 0.15, 0.05, 0.1}
                                                : std::vector<double>{0.05, 0.1, 0.8, 0.05};
    std::vector<double> x = x0;
    for (double& xi : x) xi *= c.scale;
    auto at = [&](double T, double P, TOVProperty* p) {
        t.pr.SetState(T, P, x, c.phase);
        return p->CalculateScalar();
    };
    const double T = c.T, P = c.P, hT = 1e-5 * T;
    const double H = at(T, P, t.h), S = at(T, P, t.s), Cp = at(T, P, t.cp), Cv = at(T, P, t.cv);

    // Cp^R = (dH^R/dT)_P and Cp^R / T = (dS^R/dT)_P.
    const double dH = (at(T + hT, P, t.h) - at(T - hT, P, t.h)) / (2 * hT);
    const double dS = (at(T + hT, P, t.s) - at(T - hT, P, t.s)) / (2 * hT);
    EXPECT_NEAR(Cp, dH, 1e-5 * std::fabs(dH) + 1e-6);
    EXPECT_NEAR(Cp / T, dS, 1e-5 * std::fabs(dS) + 1e-8);

    // G^R / RT = sum y_i ln phi_i and H^R = -R T^2 sum y_i (d ln phi_i/dT)_P.
    const double E = c.scale;
    auto lnPhiMix = [&](double Tv) {
        t.pr.SetState(Tv, P, x, c.phase);
        const double* lp = t.pr.lnphi->CalculateVector();
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += x[i] / E * lp[i];
        return sum;
    };
    EXPECT_NEAR(H - T * S, kGasConstant * T * lnPhiMix(T), 1e-8 * std::fabs(H) + 1e-8);
    const double dLnPhi = (lnPhiMix(T + hT) - lnPhiMix(T - hT)) / (2 * hT);
    EXPECT_NEAR(H, -kGasConstant * T * T * dLnPhi, 1e-6 * std::fabs(H) + 1e-6);

    // Cv^R = (dU^R/dT)_V with U^R = H^R - (P V - R T); the named "Cv" holds Cv^R - R.
    const double V = at(T, P, t.v);
    auto uAtV = [&](double Tv) {
        // Pressure at (Tv, V) from the equation with per-kmol a and b.
        t.pr.SetState(Tv, P, x, c.phase);
        t.pr.z->CalculateScalar();
        const double a = t.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kAMix) / (E * E);
        const double b = t.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kBMix) / E;
        const double Pv = kGasConstant * Tv / (V - b) - a / (V * V + 2 * b * V - b * b);
        const double hr = at(Tv, Pv, t.h);
        return hr - (Pv * V - kGasConstant * Tv);
    };
    const double dU = (uAtV(T + hT) - uAtV(T - hT)) / (2 * hT);
    EXPECT_NEAR(Cv + kGasConstant, dU, 1e-5 * std::fabs(dU) + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(States, PengRobinsonThermalIdentities,
                         ::testing::Values(IdentityCase{0, 300.0, 3000.0, 1, 1.0},
                                           IdentityCase{1, 320.0, 3000.0, 1, 1.0},
                                           IdentityCase{0, 300.0, 3000.0, 0, 1.0},
                                           IdentityCase{1, 320.0, 3000.0, 0, 2.5},
                                           IdentityCase{0, 260.0, 500.0, 1, 0.4}),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) {
                             const IdentityCase& c = info.param;
                             return std::string(c.phase == 0 ? "Vapour" : "Liquid") +
                                    (c.symmetry == 1 ? "Symmetric" : "Full") + "_" + std::to_string(info.index);
                         });

TEST(PengRobinsonThermal, PureMethaneEnthalpyFromLnPhi)
{
    ThermalPackage t;
    t.pr.Add(prtest::kMethane);
    const double T = 200.0, P = 2000.0, hT = 1e-5 * T;
    auto lnphi = [&](double Tv) {
        t.pr.SetState(Tv, P, {1.0});
        return t.pr.lnphi->CalculateVector()[0];
    };
    const double d = (lnphi(T + hT) - lnphi(T - hT)) / (2 * hT);
    t.pr.SetState(T, P, {1.0});
    EXPECT_NEAR(t.h->CalculateScalar(), -kGasConstant * T * T * d, 1e-5);
    auto h = [&](double Tv) {
        t.pr.SetState(Tv, P, {1.0});
        return t.h->CalculateScalar();
    };
    const double dH = (h(T + hT) - h(T - hT)) / (2 * hT);
    t.pr.SetState(T, P, {1.0});
    EXPECT_NEAR(t.cp->CalculateScalar(), dH, 1e-5);
}

// Storage flags that disagree must not switch off the temperature
// dependence: da/dT still belongs to the a(T) the Z factor uses.
TEST(PengRobinsonThermal, MixedPaneFlagsKeepDaDT)
{
    ThermalPackage t;
    AddMixture(t);
    t.pr.matrix->SetSymmetryFlag(1, 0);
    const std::vector<double> x{0.4, 0.3, 0.2, 0.1};
    const double T = 300.0, hT = 1e-3;
    auto amix = [&](double Tv) {
        t.pr.SetState(Tv, 2000.0, x);
        t.pr.z->CalculateScalar();
        return t.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kAMix);
    };
    const double fd = (amix(T + hT) - amix(T - hT)) / (2 * hT);
    const double fd2 = (amix(T + hT) - 2 * amix(T) + amix(T - hT)) / (hT * hT);
    t.pr.SetState(T, 2000.0, x);
    double da = 0.0, d2a = 0.0;
    ASSERT_TRUE(t.thermal->MixtureADerivatives(da, d2a));
    EXPECT_NEAR(da, fd, 1e-6 * std::fabs(fd));
    EXPECT_NEAR(d2a, fd2, 1e-3 * std::fabs(fd2));
    t.thermal->CalculateScalar();
    EXPECT_EQ(t.thermal->GetExtraResult(Thermal::kDaDT), da);
}

// The family's flashes and its hosts' numeric slopes follow these bits: the
// shared evaluator gives the Peng-Robinson departure formula's H, S, Cp and
// Cv to the last bit, liquid and vapour roots alike.
TEST(PengRobinsonThermal, DeparturesKeepTheFamilysRounding)
{
    ThermalPackage t;
    AddMixture(t);
    // Fractions that sum to 1 exactly: a and b per kmol are the Z factor's.
    const std::vector<double> x{0.5, 0.25, 0.125, 0.125};
    struct Case {
        double T, P;
        int phase;
    } cases[] = {{150.0, 100.0, 1}, {300.0, 2000.0, 0}, {300.0, 2000.0, 1}, {500.0, 50000.0, 0}, {250.0, 1.0, 0}};
    for (const Case& c : cases) {
        t.pr.SetState(c.T, c.P, x, c.phase);
        t.thermal->CalculateScalar();
        const double Z = t.pr.z->CalculateScalar();
        double da = 0.0, d2a = 0.0;
        ASSERT_TRUE(t.thermal->MixtureADerivatives(da, d2a));
        double expected[Thermal::kNamedResultCount];
        Thermal::ResidualProperties(Z, t.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kAMix),
                                    t.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kBMix),
                                    t.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kBStar), c.T, c.P, da, d2a, da,
                                    expected);
        for (int k = 0; k < Thermal::kNamedResultCount; ++k)
            EXPECT_EQ(t.thermal->GetExtraResult(k), expected[k]) << k << " at " << c.T << " K, " << c.P << " kPa";
    }
}

TEST(PengRobinsonThermal, ReadersShareOneEvaluation)
{
    ThermalPackage t;
    AddMixture(t);
    t.pr.SetState(300.0, 2000.0, {0.4, 0.3, 0.2, 0.1});
    const double h = t.h->CalculateScalar();
    // A second evaluation would ask the Z factor, whose stamps were just dropped.
    t.pr.z->Invalidate();
    const double cp = t.cp->CalculateScalar();
    t.s->CalculateScalar();
    t.cv->CalculateScalar();
    EXPECT_EQ(t.pr.z->GetStamp(0), TOVProperty::kInvalidStamp);
    EXPECT_EQ(h, t.thermal->GetExtraResult(Thermal::kEnthalpy));
    EXPECT_EQ(cp, t.thermal->GetExtraResult(Thermal::kCp));
    // A new state evaluates again.
    t.pr.package.SetTemperature(301.0);
    EXPECT_NE(t.h->CalculateScalar(), h);
    EXPECT_NE(t.pr.z->GetStamp(0), TOVProperty::kInvalidStamp);
}

TEST(PengRobinsonThermal, ResultCacheRestoresValuesWithoutZFactor)
{
    ThermalPackage t;
    AddMixture(t);
    PropertyResultCache cache;
    cache.Reset(4);
    t.pr.package.SetEvaluationHint(&cache);
    const std::vector<double> x{0.4, 0.3, 0.2, 0.1};
    t.pr.SetState(300.0, 2000.0, x);
    t.thermal->CalculateScalar();
    double first[Thermal::kNamedResultCount];
    for (int k = 0; k < Thermal::kNamedResultCount; ++k) first[k] = t.thermal->GetExtraResult(k);
    const PropertyResultCache::Entry* entry = cache.GetEntry(Thermal::kResultCacheId);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->count, Thermal::kNamedResultCount);
    EXPECT_EQ(entry->valid, 1);

    // Same state, own stamps dropped: the five values come from the cache
    // and the Z factor is not asked.
    for (int k = 0; k < Thermal::kNamedResultCount; ++k) t.thermal->SetExtraResultValue(k, 0.0);
    t.thermal->Invalidate();
    t.pr.z->Invalidate();
    t.thermal->CalculateScalar();
    for (int k = 0; k < Thermal::kNamedResultCount; ++k) EXPECT_EQ(t.thermal->GetExtraResult(k), first[k]) << k;
    EXPECT_EQ(t.pr.z->GetStamp(0), TOVProperty::kInvalidStamp);

    // Another state misses and computes.
    t.pr.package.SetTemperature(310.0);
    t.thermal->CalculateScalar();
    EXPECT_NE(t.thermal->GetExtraResult(Thermal::kEnthalpy), first[0]);
    EXPECT_NE(t.pr.z->GetStamp(0), TOVProperty::kInvalidStamp);
    t.pr.package.SetEvaluationHint(nullptr);
}

TEST(PengRobinsonThermal, NewStatesAllocateNothing)
{
    ThermalPackage t;
    AddMixture(t);
    const double x[4] = {0.4, 0.3, 0.2, 0.1};
    t.pr.SetState(300.0, 2000.0, {0.4, 0.3, 0.2, 0.1});
    t.h->CalculateScalar();
    t.cp->CalculateScalar();
    const long before = tov::test::AllocationCount();
    for (int k = 0; k < 50; ++k) {
        t.pr.package.SetTemperature(300.0 + k);
        t.pr.package.SetPressure(2000.0 + 10.0 * k);
        t.pr.package.SetComposition(x);
        t.h->CalculateScalar();
        t.cp->CalculateScalar();
        t.cv->CalculateScalar();
    }
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

}  // namespace
