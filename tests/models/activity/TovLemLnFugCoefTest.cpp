// Lem ideal-solution electrolyte classes: Henry gases, held non-volatiles,
// soft limits, the pure-compound fugacity and the reactor-scaled enthalpy.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActivityTestSupport.h"
#include "models/activity/TovLemEnthalpy.h"
#include "models/activity/TovLemLnFugCoef.h"
#include "properties/framework/ReactorProperty.h"

namespace {

using acttest::Compound;

// A reactor whose amounts after reaction are set by the test.
class FixedReactor : public ReactorProperty {
public:
    using ReactorProperty::ReactorProperty;
    void Bind() override { bound_ = 1; }
    // Ignores its argument and hands back the stored amounts, so a test controls the outcome of
    // the reaction through SetResultVector.
    double* React(double) override { return values_.get(); }
};

// An ion differs from the other test compounds by its charge, which is set after construction.
Compound Ion(const char* name, const char* cas, int charge)
{
    Compound c{name, cas, "", 18.0};
    c.charge = charge;
    return c;
}

// Builds one package with all the Lem properties and a reactor. The reactor is registered before
// Bind, and the compounds follow after it. Their order fixes the indices used below: water 0,
// carbon dioxide 1, urea 2, biuret 3, ammonium 4.
struct Lem {
    Lem()
    {
        lnPhi = p.Add<TovLemLnFugCoef>("TovLemLnFugCoef");
        lnFug = p.Add<TovLemLnFug>("TovLemLnFug");
        lnF0 = p.Add<TovLemLnStdStateFug>("TovLemLnStdStateFug");
        lnGamma = p.Add<TovLemLnActCoef>("TovLemLnActCoef");
        idealGas = p.Add<acttest::FixedVector>("TOVPolyEnthalpy");
        dHv = p.Add<acttest::FixedVector>("TovYawsDHV");
        H = p.Add<TovLemEnthalpy>("TovLemEnthalpy");
        reactor = p.Add<FixedReactor>("Reactor");
        p.package.SetReactorProperty(reactor);
        p.Bind();
        p.AddCompound(acttest::Water());
        p.AddCompound(acttest::CarbonDioxide());
        p.AddCompound(Compound{"Urea", "57-13-6", "", 60.06});
        p.AddCompound(Compound{"Biuret", "108-19-0", "", 103.08});
        p.AddCompound(Ion("NH4+", "14798-03-9", 1));
    }
    std::vector<double> LnPhi(double T, double P, const std::vector<double>& x, int phase)
    {
        p.SetState(T, P, x, phase);
        const double* v = lnPhi->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }
    acttest::Package p;
    TovLemLnFugCoef* lnPhi;
    TovLemLnFug* lnFug;
    TovLemLnStdStateFug* lnF0;
    TovLemLnActCoef* lnGamma;
    // Ideal-gas enthalpy and heat of vaporisation are plain vectors filled by the test, so the
    // enthalpy can be checked against a hand-made sum.
    acttest::FixedVector *idealGas, *dHv;
    TovLemEnthalpy* H;
    FixedReactor* reactor;
};

const std::vector<double> kLiquid = {0.8, 0.05, 0.05, 0.05, 0.05};

TEST(LemLiquid, VapourIsIdealForEveryCompound)
{
    Lem m;
    for (double v : m.LnPhi(350.0, 101.325, kLiquid, 0)) EXPECT_EQ(v, 0.0);
}

TEST(LemLiquid, HenryGasesAndHeldCompoundsInTheLiquid)
{
    Lem m;
    for (double P : {101.325, 1000.0}) {
        SCOPED_TRACE(P);
        const std::vector<double> v = m.LnPhi(350.0, P, kLiquid, 1);
        // At 350 K the Henry line gives 21.927 - 11.797 = 10.130; subtracting ln 101.325 = 4.618
        // leaves 5.511.
        EXPECT_NEAR(v[1], 21.927 - 4129.1 / 350.0 - std::log(P), 1e-12);
        // Urea, biuret and the ion are kept in the liquid by a fixed ln phi of -38, which does not
        // change with pressure.
        for (int held : {2, 3, 4}) EXPECT_EQ(v[static_cast<size_t>(held)], -38.0) << held;
    }
    EXPECT_NEAR(m.LnPhi(350.0, 101.325, kLiquid, 1)[1], 5.511238, 1e-6);
    // Water follows its vapour pressure.
    const double lnPsat = m.p.vapourPressure->CalculateVector()[0];
    EXPECT_NEAR(m.LnPhi(350.0, 101.325, kLiquid, 1)[0], lnPsat - std::log(101.325), 1e-12);
    m.p.SetState(350.0, 101.325, kLiquid, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.lnGamma->CalculateVector()[i], 0.0);
}

TEST(LemLiquid, SoftLimitsBendOnlyBeyond145)
{
    // Past 145 on either side the result is 150 - 725 / |v| with the sign of v: 725 / 160 =
    // 4.53125, hence 145.46875.
    EXPECT_DOUBLE_EQ(TovLemLnFugCoef::Soften(160.0), 145.46875);
    EXPECT_DOUBLE_EQ(TovLemLnFugCoef::Soften(-160.0), -145.46875);
    EXPECT_DOUBLE_EQ(TovLemLnFugCoef::Soften(145.0), 145.0);
    EXPECT_DOUBLE_EQ(TovLemLnFugCoef::Soften(-145.0), -145.0);
    EXPECT_LT(TovLemLnFugCoef::Soften(1000.0), 150.0);
    // For a huge argument the remainder is lost in rounding and the result can be exactly 150, so
    // this check allows equality where the one above does not.
    EXPECT_LE(TovLemLnFugCoef::Soften(1e300), 150.0);
}

TEST(LemLiquid, FugacitiesOfAbsentAndPureCompounds)
{
    Lem m;
    m.p.SetState(350.0, 500.0, {0.9, 0.1, 0.0, 0.0, 0.0}, 1);
    const double* f = m.lnFug->CalculateVector();
    // A zero fraction enters as a finite floor and not as ln 0, and the -38 of the held compound
    // does not appear in the result.
    EXPECT_DOUBLE_EQ(f[2], -87.49823353);
    EXPECT_NEAR(f[1], std::log(500.0) + std::log(0.1) + m.lnPhi->CalculateVector()[1], 1e-12);
    const double* f0 = m.lnF0->CalculateVector();
    // ln phi already contains -ln P, so adding ln P for the pure-compound fugacity leaves the
    // Henry line without pressure. The fixed -38 has no such term, so the ion's value keeps ln
    // 500.
    EXPECT_NEAR(f0[1], 21.927 - 4129.1 / 350.0, 1e-12);
    EXPECT_EQ(f0[4], std::log(500.0) - 38.0);
    // The package composition is put back.
    EXPECT_EQ(m.p.package.GetComposition()[0], 0.9);
}

TEST(LemLiquid, EnthalpyScalesWithTheReactorsTotal)
{
    Lem m;
    m.idealGas->values = {-240000.0, -390000.0, -250000.0, -260000.0, -100000.0};
    // Carbon dioxide's entry of 1.0 is deliberately far from the class constant, so a result that
    // used the vector would miss the expected sum.
    m.dHv->values = {40000.0, 1.0, 80000.0, 90000.0, 0.0};
    const std::vector<double> amounts = {0.8, 0.05, 0.05, 0.05, 0.05};
    // These amounts add up to one, so the first enthalpy is unscaled and matches the plain sum
    // over the liquid fractions. Doubling them later must double the result, although the
    // composition stays the same.
    m.reactor->SetResultVector(amounts.data());
    m.p.SetState(350.0, 200.0, kLiquid, 1);
    const double H1 = m.H->CalculateScalar();
    double s = 0.0;
    for (int i = 0; i < 5; ++i)
        s += kLiquid[static_cast<size_t>(i)] *
             (m.idealGas->values[static_cast<size_t>(i)] -
              (i == 1 ? TovLemEnthalpy::kCarbonDioxideHeatOfVaporisation : m.dHv->values[static_cast<size_t>(i)]));
    EXPECT_NEAR(H1, s, 1e-6);
    std::vector<double> doubled = amounts;
    for (double& a : doubled) a *= 2.0;
    m.reactor->SetResultVector(doubled.data());
    // New reactor amounts alone do not change the state. Moving the pressure to 201 and back makes
    // the package evaluate again at the same conditions.
    m.p.SetState(350.0, 201.0, kLiquid, 1);
    m.p.SetState(350.0, 200.0, kLiquid, 1);
    EXPECT_NEAR(m.H->CalculateScalar(), 2.0 * H1, 1e-6);
}

}  // namespace
