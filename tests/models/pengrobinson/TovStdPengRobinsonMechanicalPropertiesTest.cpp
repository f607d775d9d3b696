#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "models/pengrobinson/TovStdPengRobinsonMechanicalProperties.h"

namespace {

using Mech = TovStdPengRobinsonMechanicalProperties;

struct MechanicalPackage {
    MechanicalPackage()
    {
        mech = pr.AddProperty<Mech>("TovStdPengRobinsonMechanicalProperties");
        pc = pr.AddProperty<TovStdPengRobinsonMechanicalPc>("TovStdPengRobinsonMechanicalPc");
        vc = pr.AddProperty<TovStdPengRobinsonMechanicalVc>("TovStdPengRobinsonMechanicalVc");
        tc = pr.AddProperty<TovStdPengRobinsonMechanicalTc>("TovStdPengRobinsonMechanicalTc");
        lnphic = pr.AddProperty<TovStdPengRobinsonMechanicalLnFugCoefc>("TovStdPengRobinsonMechanicalLnFugCoefc");
    }
    double Named(const char* name) { return mech->GetExtraResult(mech->FindExtraResult(name)); }
    prtest::Package pr;
    Mech* mech;
    TOVProperty *pc, *vc, *tc, *lnphic;
};

TEST(PengRobinsonMechanical, BetaIsTheCriticalVolumeRatio)
{
    // Zc / Omega_b of the Peng-Robinson equation.
    EXPECT_NEAR(Mech::Beta(), 0.307401 / 0.0777961, 1e-4);
    EXPECT_LT(Mech::Beta(), 4.0);
}

TEST(PengRobinsonMechanical, PureMethaneIsItsCriticalPoint)
{
    MechanicalPackage m;
    m.pr.Add(prtest::kMethane);
    m.pr.SetState(200.0, 2000.0, {1.0});
    EXPECT_NEAR(m.tc->CalculateScalar(), 190.5624, 5e-5);
    EXPECT_NEAR(m.pc->CalculateScalar(), 4599.11, 5e-3);
    const double b = m.pr.Row("PengRobinson_b", 0);
    EXPECT_NEAR(m.vc->CalculateScalar(), Mech::Beta() * b, 1e-15);
    EXPECT_NEAR(m.Named("MecVc"), Mech::Beta() * b, 1e-15);
    EXPECT_EQ(m.pr.package.GetTemperature(), 200.0);
}

TEST(PengRobinsonMechanical, PureCompoundsMatchTheirConstants)
{
    for (const auto* c : {&prtest::kEthane, &prtest::kHexane, &prtest::kWater, &prtest::kHydrogen}) {
        MechanicalPackage m;
        m.pr.Add(*c);
        m.pr.SetState(300.0, 1000.0, {1.0});
        // Only the rounding of Omega_a and Omega_b separates them.
        EXPECT_NEAR(m.tc->CalculateScalar(), c->Tc, 2e-5 * c->Tc) << c->cas;
        EXPECT_NEAR(m.pc->CalculateScalar(), c->Pc, 5e-5 * c->Pc) << c->cas;
    }
}

// ln phi at the critical point equals the Peng-Robinson ln phi at (Tc, Pc):
// there the cubic has its triple root Z = beta B.
TEST(PengRobinsonMechanical, LnPhiAtTheCriticalPoint)
{
    MechanicalPackage m;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kCO2}) m.pr.Add(*c);
    m.pr.matrix->SetParameter(0, 2, 0, 0.1, "test");
    m.pr.matrix->SetParameter(2, 0, 0, 0.1, "test");
    const std::vector<double> x{0.5, 0.3, 0.2};
    m.pr.SetState(250.0, 3000.0, x);
    const double* at = m.lnphic->CalculateVector();
    const std::vector<double> critical(at, at + 3);
    const double Tc = m.tc->CalculateScalar(), Pc = m.pc->CalculateScalar();
    EXPECT_GT(Tc, 190.0);
    EXPECT_LT(Tc, 305.0);
    m.pr.SetState(Tc, Pc, x);
    const double* lnphi = m.pr.lnphi->CalculateVector();
    EXPECT_NEAR(m.pr.z->GetScalarResult(), Mech::Beta() * m.pr.z->GetExtraResult(TovStdPengRobinsonZFactor::kBStar),
                2e-3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(critical[i], lnphi[i], 2e-4) << i;
}

TEST(PengRobinsonMechanical, UnnormalisedCompositionGivesTheSamePoint)
{
    MechanicalPackage m;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane}) m.pr.Add(*c);
    m.pr.SetState(300.0, 2000.0, {0.6, 0.3, 0.1});
    const double tc = m.tc->CalculateScalar(), pc = m.pc->CalculateScalar(), vc = m.vc->CalculateScalar();
    const double mecVc = m.Named("MecVc");
    const std::vector<double> lnphi(m.lnphic->CalculateVector(), m.lnphic->CalculateVector() + 3);
    m.pr.SetState(300.0, 2000.0, {1.8, 0.9, 0.3});
    EXPECT_NEAR(m.tc->CalculateScalar(), tc, 1e-9 * tc);
    EXPECT_NEAR(m.pc->CalculateScalar(), pc, 1e-8 * pc);
    EXPECT_NEAR(m.Named("MecVc"), mecVc, 1e-12 * mecVc);
    // The reader of Vc does not divide by the total.
    EXPECT_NEAR(m.vc->CalculateScalar(), 3.0 * vc, 1e-12 * vc);
    const double* scaled = m.lnphic->CalculateVector();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scaled[i], lnphi[i], 1e-8) << i;
}

TEST(PengRobinsonMechanical, SolvesOncePerStateAndRestoresTemperature)
{
    MechanicalPackage m;
    m.pr.Add(prtest::kMethane);
    m.pr.Add(prtest::kHexane);
    m.pr.SetState(330.0, 2000.0, {0.5, 0.5});
    m.pc->CalculateScalar();
    EXPECT_EQ(m.mech->SolveCount(), 1);
    EXPECT_EQ(m.pr.package.GetTemperature(), 330.0);
    const int counter = m.pr.package.GetTemperatureCounter();
    m.tc->CalculateScalar();
    m.pc->CalculateScalar();
    m.lnphic->CalculateVector();
    EXPECT_EQ(m.mech->SolveCount(), 1);
    EXPECT_EQ(m.pr.package.GetTemperatureCounter(), counter);
    m.pr.package.SetComposition(std::vector<double>{0.4, 0.6}.data());
    m.tc->CalculateScalar();
    EXPECT_EQ(m.mech->SolveCount(), 2);
    EXPECT_EQ(m.pr.package.GetTemperature(), 330.0);
}

TEST(PengRobinsonMechanical, NoSolutionLeavesMarkers)
{
    MechanicalPackage m;
    m.pr.Add(prtest::kMethane);
    // No amount at all: no covolume, no critical point.
    m.pr.SetState(300.0, 2000.0, {0.0});
    EXPECT_EQ(m.tc->CalculateScalar(), -12321.0);
    EXPECT_EQ(m.pc->CalculateScalar(), -12321.0);
    EXPECT_EQ(m.Named("MecVc"), 0.0);
    EXPECT_EQ(m.lnphic->CalculateVector()[0], -12321.0);
    EXPECT_EQ(m.pr.package.GetTemperature(), 300.0);
}

// A pair term in 1/T that turns a(T) negative at every temperature below
// the pseudo-critical one: there is no critical point, and the search for a
// lower bracket ends a million times below the pseudo-critical temperature,
// not after its 1,000 steps (it stepped to 1e-174 K, a thousand evaluations
// of a(T) for each ln phi).
TEST(PengRobinsonMechanical, NoCriticalPointEndsTheSearchSoon)
{
    MechanicalPackage m;
    m.pr.Add(prtest::kMethane);
    m.pr.Add(prtest::kHexane);
    m.pr.matrix->SetParameter(0, 1, 1, 5000.0, "test");
    m.pr.matrix->SetParameter(1, 0, 1, 5000.0, "test");
    m.pr.SetState(300.0, 2000.0, {0.5, 0.5});
    const int counter = m.pr.package.GetTemperatureCounter();
    EXPECT_EQ(m.tc->CalculateScalar(), -12321.0);
    EXPECT_EQ(m.pc->CalculateScalar(), -12321.0);
    EXPECT_EQ(m.lnphic->CalculateVector()[0], -12321.0);
    // Each trial temperature the package tells apart bumps its counter: the
    // lower search took 80 before it passed below the package's tolerance.
    EXPECT_LT(m.pr.package.GetTemperatureCounter() - counter, 60);
    EXPECT_EQ(m.pr.package.GetTemperature(), 300.0);
}

}  // namespace
