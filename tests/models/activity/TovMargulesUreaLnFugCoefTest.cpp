// Margules urea-system liquid: carbamate, trace-level correlations and the
// fixed values, and its thermal and volumetric classes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActivityTestSupport.h"
#include "foundation/Constants.h"
#include "models/activity/ActivityLnFug.h"
#include "models/activity/TovMargulesUreaEnthalpy.h"
#include "models/activity/TovMargulesUreaLnFugCoef.h"
#include "models/water/WaterAuxiliary.h"

namespace {

using acttest::Compound;
using acttest::ModelPackage;

Compound Ammonia() { return Compound{"Ammonia", "7664-41-7", "", 17.031, 405.6, 11300.0, 0.25, 610.0, 29.2}; }
Compound Urea() { return Compound{"Urea", "57-13-6", "", 60.055}; }

// Reference for ammonia without carbamate: a temperature correlation for the logarithm of the
// Henry constant, less ln P, which gives ln phi. At 340 K and 300 kPa it comes to about 2.33.
double AmmoniaHenry(double T, double P)
{
    return 59.655 - 4261.5 / T - 6.9048 * std::log(T) + 0.000010017 * T * T - std::log(P);
}

struct UreaLiquid : ModelPackage<TovMargulesUreaLnFugCoef> {
    UreaLiquid() : ModelPackage(3, "TovMargulesUreaLnFugCoef") { p.Bind(); }
    // The composition needs one entry for each compound added, in the same order, because its
    // length also decides how many results are copied.
    std::vector<double> LnPhi(double T, double P, const std::vector<double>& x)
    {
        p.SetState(T, P, x);
        const double* v = model->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }
};

TEST(MargulesUreaLiquid, UreaAndTheLightGasesTakeFixedValues)
{
    UreaLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Urea());
    m.p.AddCompound(acttest::Nitrogen());
    const std::vector<double> v = m.LnPhi(350.0, 500.0, {0.8, 0.15, 0.05});
    // Urea is practically involatile at exp(-15), about 3e-7, while nitrogen at exp(12), about
    // 160000, leaves the liquid almost entirely.
    EXPECT_DOUBLE_EQ(v[1], -15.0);
    EXPECT_DOUBLE_EQ(v[2], 12.0);
}

TEST(MargulesUreaLiquid, WaterWithoutAmmoniaAndCarbonDioxideFollowsItsVapourPressure)
{
    UreaLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Urea());
    const std::vector<double> v = m.LnPhi(300.0, 101.325, {0.9, 0.1});
    EXPECT_NEAR(v[0], std::log(WaterVapourPressure(300.0) / 101.325), 1e-12);
    // The check above uses the same vapour-pressure function as its reference. This literal ties
    // it to a number, about 3.54 kPa at 300 K, so an error in that function cannot cancel out.
    EXPECT_NEAR(v[0], -3.35484, 5e-5);
}

TEST(MargulesUreaLiquid, DiluteAmmoniaWithoutCarbonDioxideAddsItsMargulesTermBelowFivePercent)
{
    const double A = 0.7, T = 340.0, P = 300.0;
    struct Case {
        double xN;
        bool corrected;
    };
    // The limit is exclusive: exactly 0.05 already gets no correction.
    for (const Case c : {Case{0.04, true}, Case{0.05, false}, Case{0.2, false}}) {
        SCOPED_TRACE(c.xN);
        // A new model for each case keeps parameters and cached results from carrying over.
        UreaLiquid m;
        m.p.AddCompound(acttest::Water());
        m.p.AddCompound(Ammonia());
        m.Set(0, 1, 0, A);
        m.Set(1, 0, 0, A);
        const double xW = 1.0 - c.xN;
        const std::vector<double> v = m.LnPhi(T, P, {xW, c.xN});
        // Symmetric binary: ln gamma_1 = A x_2^2.
        EXPECT_NEAR(v[1], AmmoniaHenry(T, P) + (c.corrected ? A * xW * xW : 0.0), 1e-12);
        // At xN = 0.04 the correction is 0.7 * 0.9216 = 0.645 for ammonia but only 0.7 * 0.0016 =
        // 0.00112 for water, so the tight tolerance is needed to see the water term.
        EXPECT_NEAR(v[0], std::log(WaterVapourPressure(T) / P) + (c.corrected ? A * c.xN * c.xN : 0.0), 1e-12);
    }
}

TEST(MargulesUreaLiquid, AmmoniaAndCarbonDioxideFormCarbamate)
{
    UreaLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Ammonia());
    m.p.AddCompound(acttest::CarbonDioxide());
    const double T = 400.0, P = 2000.0;
    const std::vector<double> v = m.LnPhi(T, P, {0.7, 0.2, 0.1});
    // Bound as carbamate, NH3 and CO2 are less volatile than the free solutes.
    EXPECT_LT(v[1], AmmoniaHenry(T, P));
    EXPECT_LT(v[2], 21.927 - 4129.1 / T - std::log(P));
    // CO2 at trace level forms none: back to the correlations.
    const std::vector<double> trace = m.LnPhi(T, P, {0.8, 0.2, 0.0});
    // Carbamate needs both partners, so 20 percent ammonia alone leaves the carbon dioxide value
    // at its plain correlation.
    EXPECT_NEAR(trace[2], 21.927 - 4129.1 / T - std::log(P), 1e-12);
}

// ---------------------------------------------------------------------------

// Ideal-gas enthalpy stand-in: per compound a + b T, plus a formation term on basis 1.
class BasisEnthalpy : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override { bound_ = 1; }
    double* CalculateVector() override
    {
        // The basis is read from the package on each call. A caller that needs formation
        // enthalpies must therefore set basis 1 before asking, which lets the tests see whether
        // the urea classes do so.
        for (int i = 0; i < package_->GetCompoundCount(); ++i)
            values_[i] = a[i] + b[i] * package_->GetTemperature() + (package_->GetEnthalpyBasis() == 1 ? formation[i] : 0.0);
        return values_.get();
    }
    double CalculateScalar() override
    {
        const double* h = CalculateVector();
        const double* x = package_->GetComposition();
        double s = 0.0;
        for (int i = 0; i < package_->GetCompoundCount(); ++i) s += x[i] * h[i];
        // The scalar is the mole-fraction average of the vector computed just above, on the same
        // basis.
        return scalarResult_ = s;
    }
    // Each vector needs an entry per compound before the first calculation, since the loop indexes
    // them without a size check.
    std::vector<double> a, b, formation;
};

struct UreaThermal {
    UreaThermal()
    {
        using acttest::FixedVector;
        using acttest::StateScalar;
        enthalpyIG = p.Add<BasisEnthalpy>("TOVPolyEnthalpy");
        dHv = p.Add<FixedVector>("TovYawsDHV");
        rackett = p.Add<FixedVector>("TovRackettVolume");
        volumeIG = p.Add<StateScalar>("TovIdealGasVolume");
        entropyIG = p.Add<StateScalar>("TOVPolyEntropy");
        cpIG = p.Add<StateScalar>("TOVPolyCp");
        H = p.Add<TovMargulesUreaEnthalpy>("TovMargulesUreaEnthalpy");
        S = p.Add<TovMargulesUreaEntropy>("TovMargulesUreaEntropy");
        Cp = p.Add<TovMargulesUreaCp>("TovMargulesUreaCp");
        Cv = p.Add<TovMargulesUreaCv>("TovMargulesUreaCv");
        V = p.Add<TovMargulesUreaVolume>("TovMargulesUreaVolume");
        Z = p.Add<TovMargulesUreaZFactor>("TovMargulesUreaZFactor");
        p.Bind();
        p.AddCompound(acttest::Water());
        p.AddCompound(Urea());
        // Entries follow the order of addition: water first, then urea.
        enthalpyIG->a = {-240000.0, -200000.0};
        enthalpyIG->b = {34.0, 80.0};
        enthalpyIG->formation = {-1000.0, -2000.0};
        dHv->values = {40000.0, 90000.0};
        // The urea volume of 0.05 is a decoy. The liquid volume must use its own constant for urea
        // and take only the water entry from here.
        rackett->values = {0.0185, 0.05};
        volumeIG->a = 0.01;
        entropyIG->a = 0.2;
        cpIG->a = 0.3;
    }
    acttest::Package p;
    BasisEnthalpy* enthalpyIG;
    acttest::FixedVector *dHv, *rackett;
    acttest::StateScalar *volumeIG, *entropyIG, *cpIG;
    TovMargulesUreaEnthalpy* H;
    TovMargulesUreaEntropy* S;
    TovMargulesUreaCp* Cp;
    TovMargulesUreaCv* Cv;
    TovMargulesUreaVolume* V;
    TovMargulesUreaZFactor* Z;
};

TEST(MargulesUreaThermal, WaterAndUreaLiquidHasNoCarbamateTerm)
{
    UreaThermal u;
    const double T = 350.0, P = 200.0, xw = 0.8, xu = 0.2;
    u.p.SetState(T, P, {xw, xu}, 1);
    EXPECT_NEAR(u.V->CalculateScalar(), xw * 0.0185 + 0.0452958801 * xu, 1e-15);
    // Formation basis whatever the package holds, and the basis is restored.
    const double hw = -240000.0 + 34.0 * T - 1000.0 - 40000.0, hu = -200000.0 + 80.0 * T - 2000.0 - 90000.0;
    // With hw = -269100 and hu = -264000 the mixture gives -268080. The heat of vaporisation is
    // subtracted for each compound to get from ideal gas to liquid.
    EXPECT_NEAR(u.H->CalculateScalar(), xw * hw + xu * hu, 1e-8);
    EXPECT_EQ(u.p.package.GetEnthalpyBasis(), 0);
    EXPECT_NEAR(u.S->CalculateScalar(), (xw * hw + xu * hu) / T, 1e-9);
    EXPECT_NEAR(u.Cp->CalculateScalar(), xw * 34.0 + xu * 80.0, 1e-4);
    EXPECT_NEAR(u.Cv->CalculateScalar(), xw * 34.0 + xu * 80.0 - kGasConstant, 1e-4);
    EXPECT_NEAR(u.Z->CalculateScalar(), P * u.V->CalculateScalar() / (kGasConstant * T), 1e-15);
}

TEST(MargulesUreaThermal, VapourIsTheIdealGas)
{
    UreaThermal u;
    const double T = 450.0, P = 150.0, xw = 0.9, xu = 0.1;
    u.p.SetState(T, P, {xw, xu}, 0);
    // The vapour keeps the formation terms but has no heat of vaporisation: 0.9 * -225700 + 0.1 *
    // -166000 = -219730.
    const double H = xw * (-240000.0 + 34.0 * T - 1000.0) + xu * (-200000.0 + 80.0 * T - 2000.0);
    EXPECT_NEAR(u.H->CalculateScalar(), H, 1e-8);
    EXPECT_DOUBLE_EQ(u.S->CalculateScalar(), 0.2 * T);
    EXPECT_DOUBLE_EQ(u.Cp->CalculateScalar(), 0.3 * T);
    EXPECT_DOUBLE_EQ(u.V->CalculateScalar(), 0.01 * T);
    EXPECT_NEAR(u.Cv->CalculateScalar(), xw * 34.0 + xu * 80.0 - kGasConstant, 1e-4);
}

}  // namespace
