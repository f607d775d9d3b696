/*
 * Checks the heat and entropy of vaporisation from three families of correlations, and the
 * residual liquid properties derived from them. The fixtures register the classes on a test
 * package with hexane and water as compounds, set a state and read the scalars. Expected values
 * come from fixed numbers, from the formula written out again in the test, or from relations
 * between the classes, such as a residual being the negative of its heat. The cut-offs above the
 * critical temperature and the missing-input marker are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Constants.h"
#include "models/transport/TovHougenWatsonSatLiq.h"
#include "models/transport/TovPitzerEnthalpyOfVapourization.h"
#include "models/transport/TovYawsDHV.h"
#include "models/transport/TransportTestSupport.h"

namespace vaporisationtest {
using transporttest::FixedProperty;
using transporttest::kWaterCas;
using transporttest::Values;

// Units are K, kPa and m3/kmol. The critical temperature of 507.6 K decides which test
// temperatures have a heat of vaporisation.
const Values kHexane = {{"CriticalTemperature", 507.6},
                        {"CriticalPressure", 3025.0},
                        {"AcentricFactor", 0.3013},
                        {"CriticalVolume", 0.368}};
const Values kWater = {{"CriticalTemperature", 647.096},
                       {"CriticalPressure", 22064.0},
                       {"AcentricFactor", 0.3449},
                       {"CriticalVolume", 0.0559}};

// SetUp adds the classes but does not bind them. Each test calls Bind itself, which lets one of
// them add an excess enthalpy property first.
class PitzerClasses : public ::testing::Test {
protected:
    void SetUp() override
    {
        heat = pkg.Add<TovPitzerEnthalpyOfVapourization>("TovPitzerEnthalpyOfVapourization");
        entropy = pkg.Add<TovPitzerEntropyOfVapourization>("TovPitzerEntropyOfVapourization");
        hRes = pkg.Add<TovEmpiricalResidualLiquidEnthalpy>("TovEmpiricalResidualLiquidEnthalpy");
        sRes = pkg.Add<TovEmpiricalResidualLiquidEntropy>("TovEmpiricalResidualLiquidEntropy");
        cpRes = pkg.Add<TovEmpiricalResidualLiquidCp>("TovEmpiricalResidualLiquidCp");
        cvRes = pkg.Add<TovEmpiricalResidualLiquidCv>("TovEmpiricalResidualLiquidCv");
    }
    // Leaves the package at T, so a caller that needs the old temperature must set it again.
    double HeatAt(double T)
    {
        pkg.package.SetTemperature(T);
        return heat->CalculateScalar();
    }
    transporttest::Package pkg;
    TovPitzerEnthalpyOfVapourization* heat;
    TovPitzerEntropyOfVapourization* entropy;
    TovEmpiricalResidualLiquidEnthalpy* hRes;
    TovEmpiricalResidualLiquidEntropy* sRes;
    TovEmpiricalResidualLiquidCp* cpRes;
    TovEmpiricalResidualLiquidCv* cvRes;
};

TEST_F(PitzerClasses, WaterUsesItsOwnFitAndResidualsFollowWithoutExcessEnthalpy)
{
    pkg.Bind();
    pkg.AddCompound("110-54-3", kHexane);
    pkg.AddCompound(kWaterCas, kWater);
    // Water was added second, so its index is 1.
    EXPECT_EQ(heat->WaterIndex(), 1);
    pkg.SetState(373.15, 101.325, {0.0, 1.0}, 1);
    EXPECT_NEAR(heat->CalculateScalar(), 40798.29512500727, 1e-8);
    pkg.SetState(300.0, 101.325, {1.0, 0.0}, 1);
    // At one atmosphere only the b-term of the pressure part remains.
    EXPECT_NEAR(entropy->CalculateScalar(), 103.56720881261897, 1e-9);
    // Exact comparison is right here: without an excess enthalpy the residual is a plain change of
    // sign, with no rounding.
    EXPECT_EQ(hRes->CalculateScalar(), -heat->CalculateScalar());
    EXPECT_EQ(sRes->CalculateScalar(), -entropy->CalculateScalar());
    EXPECT_EQ(cvRes->CalculateScalar(), cpRes->CalculateScalar() - kGasConstant);

    // Derivatives against central differences, water and hydrocarbon mixed.
    for (double T : {300.0, 450.0}) {
        pkg.SetState(T, 101.325, {0.3, 0.7}, 1);
        const double analytic = heat->CalculateScalarDT();
        // Central difference over 2e-3 K. At 450 K both compounds are still below their critical
        // temperatures, so neither cut-off disturbs the slope.
        const double numeric = (HeatAt(T + 1e-3) - HeatAt(T - 1e-3)) / 2e-3;
        EXPECT_NEAR(analytic, numeric, 1e-5 * std::fabs(numeric)) << T;
        // HeatAt left the temperature 1e-3 K off T, and which side is unspecified because the
        // operands of the minus may run in either order.
        pkg.package.SetTemperature(T);
        EXPECT_NEAR(cpRes->CalculateScalar(), -analytic, 1e-9) << T;
    }
    // Above both critical temperatures nothing vaporises.
    pkg.SetState(700.0, 101.325, {0.3, 0.7}, 1);
    // 700 K is above both 507.6 K and 647.096 K.
    EXPECT_EQ(heat->CalculateScalar(), 0.0);
    EXPECT_EQ(heat->CalculateScalarDT(), 0.0);
    // With water removed the index must go back to the marker, not keep pointing at a deleted
    // position.
    pkg.package.DeleteCompound(1);
    EXPECT_EQ(heat->WaterIndex(), -12321);
}

// At tens of MPa the pressure term outweighs h/T near and above Tc: the
// entropy of vaporisation stops at 0 there rather than putting the liquid's
// entropy above its vapour's, and keeps the sum where that is positive.
TEST_F(PitzerClasses, EntropyOfVaporisationIsNeverBelowZero)
{
    pkg.Bind();
    pkg.AddCompound("110-54-3", kHexane);
    const double P = 50000.0, b = std::log(P / 3025.0 + 1.0);
    // The expected pressure part, worked out apart from the class. At 50000 kPa b is about 2.864
    // and the sum about -5.655, which times the gas constant takes some 47 kJ/(kmol K) off the
    // entropy.
    const double pressureTerm = std::log(101.325 / P) + 0.175 * (2.4712 * b - 0.4823 * b * b + 0.9985 - 1.0);
    pkg.SetState(300.0, P, {1.0}, 1);
    const double heatTerm = heat->CalculateScalar() / 300.0;
    // Makes sure this state lies on the positive side, so the next check tests the sum itself and
    // not the stop at 0. Here h/T is about 103.4, leaving roughly 56.4.
    ASSERT_GT(heatTerm / kGasConstant + pressureTerm, 0.0);
    EXPECT_NEAR(entropy->CalculateScalar(), heatTerm + kGasConstant * pressureTerm, 1e-9);
    // At 480 K, below the critical temperature, h/T is still positive but smaller than the
    // pressure term; at 700 K there is no heat left at all.
    for (double T : {480.0, 700.0}) {
        pkg.SetState(T, P, {1.0}, 1);
        EXPECT_EQ(entropy->CalculateScalar(), 0.0) << T;
        EXPECT_EQ(sRes->CalculateScalar(), 0.0) << T;
        // EXPECT_EQ cannot see this, since -0.0 equals 0.0. Negating an entropy of exactly 0 would
        // give -0.0, so the sign bit is tested.
        EXPECT_FALSE(std::signbit(sRes->CalculateScalar())) << "a host would read -0 at " << T;
    }
}

TEST_F(PitzerClasses, ExcessEnthalpyJoinsTheResidualsWhenPresent)
{
    // Must be added before Bind so that the residual classes can find it by name. Its scalar joins
    // the enthalpy and its dT the heat capacity.
    FixedProperty* he = pkg.AddFixed("TovCondNRTLHE", -1, 150.0);
    he->dT = 2.0;
    pkg.Bind();
    pkg.AddCompound("110-54-3", kHexane);
    pkg.SetState(300.0, 101.325, {1.0}, 1);
    EXPECT_NEAR(hRes->CalculateScalar(), -heat->CalculateScalar() + 150.0, 1e-9);
    EXPECT_NEAR(cpRes->CalculateScalar(), -heat->CalculateScalarDT() + 2.0, 1e-9);
}

// One class does the calculation and the enthalpy, entropy and heat capacity views read their
// results from it.
class HougenWatson : public ::testing::Test {
protected:
    void SetUp() override
    {
        sat = pkg.Add<TovHougenWatsonSatLiq>("TovHougenWatsonSatLiq");
        // The views bind before their source here, which must not matter.
        h = new TovHougenWatsonEnthalpy(&pkg.package, "TovHougenWatsonEnthalpy");
        s = new TovHougenWatsonEntropy(&pkg.package, "TovHougenWatsonEntropy");
        cp = new TovHougenWatsonCp(&pkg.package, "TovHougenWatsonCp");
        // The casts give the list one element type; a braced list of three different pointer types
        // would not compile.
        for (TOVProperty* p :
             {static_cast<TOVProperty*>(h), static_cast<TOVProperty*>(s), static_cast<TOVProperty*>(cp)})
            pkg.package.AppendProperty(p);
        h->Bind();
        pkg.Bind();
        pkg.AddCompound("110-54-3", kHexane);
        pkg.AddCompound(kWaterCas, kWater);
    }
    // xw is the water fraction and hexane takes the rest. The result holds enthalpy, entropy and
    // heat capacity in that order, which the loops over k rely on.
    std::vector<double> At(double T, double xw)
    {
        pkg.SetState(T, 101.325, {1.0 - xw, xw}, 1);
        return {h->CalculateScalar(), s->CalculateScalar(), cp->CalculateScalar()};
    }
    transporttest::Package pkg;
    TovHougenWatsonSatLiq* sat;
    TovHougenWatsonEnthalpy* h;
    TovHougenWatsonEntropy* s;
    TovHougenWatsonCp* cp;
};

TEST_F(HougenWatson, WaterAloneTakesTheWaterFitAndMixturesBlendLinearly)
{
    const std::vector<double> water = At(400.0, 1.0);
    EXPECT_NEAR(water[0], -39561.69565290837, 1e-8);
    EXPECT_NEAR(water[1], water[0] / 400.0, 1e-12);
    // The last coefficient is the fit's own critical temperature, 647.13 K, not the 647.096 K of
    // kWater. At 400 K the reduced temperature is 0.618 and the exponent about 0.285, so 52053.1 *
    // 0.382^0.285 gives the 39562 checked above.
    DIPPR106Coeffs c{52053.1, -0.0425587, 1.39819, -1.86179, 0.739742, 647.13};
    EXPECT_NEAR(water[2], VaporizationEnthalpyDIPPR106dT(400.0, c), 1e-9);

    const std::vector<double> hydrocarbon = At(400.0, 0.0);
    EXPECT_LT(hydrocarbon[0], 0.0);
    const std::vector<double> half = At(400.0, 0.5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(half[k], 0.5 * hydrocarbon[k] + 0.5 * water[k], 1e-8) << k;
    // An index outside the results gives the marker instead of reading past them.
    EXPECT_EQ(sat->GetExtraResult(3), -12321.0);
    EXPECT_EQ(sat->GetExtraResult(-1), -12321.0);
}

TEST_F(HougenWatson, AboveThePseudoCriticalTemperatureOfTheNonWaterPartAllDeparturesVanish)
{
    // 520 K is above hexane's 507.6 K but well below water's critical temperature. Even at 90 %
    // water the departures are 0: the hydrocarbon part alone decides the cut-off.
    for (double xw : {0.0, 0.5, 0.9}) {
        const std::vector<double> v = At(520.0, xw);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], 0.0) << xw << " " << k;
    }
}

TEST(YawsClasses, HeatOfVaporisationResidualsAndLiquidHeatCapacity)
{
    transporttest::Package p;
    // Mapped as standard property 14, the ideal gas heat capacity that the residual heat
    // capacities subtract.
    FixedProperty* igCp = p.AddFixed("IdealGasCp", 14, 120.0);
    auto* dhv = p.Add<TovYawsDHV>("TovYawsDHV");
    auto* hRes = p.Add<TovYawsResidualLiquidEnthalpy>("TovYawsResidualLiquidEnthalpy");
    auto* sRes = p.Add<TovYawsResidualLiquidEntropy>("TovYawsResidualLiquidEntropy");
    auto* cpRes = p.Add<TovYawsResidualLiquidCp>("TovYawsResidualLiquidCp");
    auto* cvRes = p.Add<TovYawsResidualLiquidCv>("TovYawsResidualLiquidCv");
    p.Bind();
    const Values a = {
        {"EnthalpyOfVapourizationA", 45000.0}, {"EnthalpyOfVapourizationB", 500.0}, {"EnthalpyOfVapourizationN", 0.4},
        {"LiquidHeatCapacityA", 100.0},        {"LiquidHeatCapacityB", 0.5},        {"LiquidHeatCapacityC", -1e-3},
        {"LiquidHeatCapacityD", 1e-6},         {"LiquidHeatCapacityTmin", 250.0},   {"LiquidHeatCapacityTmax", 350.0}};
    // The second compound shares the liquid heat capacity constants of the first, so the mixture
    // polynomial equals that of either compound.
    Values b = a;
    b["EnthalpyOfVapourizationB"] = 280.0;  // past its critical point at 300 K
    p.AddCompound("1", a);
    p.AddCompound("2", b);
    p.SetState(300.0, 101.325, {0.6, 0.4}, 1);
    // 1 - 300/500 = 0.4, raised to the exponent 0.4, gives about 31191. The second compound adds
    // nothing, so the mixture value is 0.6 of this.
    const double term = 45000.0 * std::pow(0.4, 0.4);
    EXPECT_NEAR(dhv->CalculateScalar(), 0.6 * term, 1e-9);
    double* v = dhv->CalculateVector();
    EXPECT_NEAR(v[0], term, 1e-9);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_NEAR(hRes->CalculateScalar(), -0.6 * term, 1e-9);
    EXPECT_NEAR(sRes->CalculateScalar(), -0.6 * term / 300.0, 1e-12);
    // Derivative of A(1 - T/B)^N for the first compound, about -37.4. The second is past its
    // critical point and has no slope either.
    const double dT = -0.6 * 45000.0 * 0.4 * std::pow(0.4, -0.6) / 500.0;
    EXPECT_NEAR(dhv->CalculateScalarDT(), dT, 1e-9);

    // 400 K is above the Cp range: the polynomial is used unchanged.
    for (double T : {300.0, 400.0}) {
        p.package.SetTemperature(T);
        // At 300 K this is 100 + 150 - 90 + 27 = 187, leaving a residual of 67; at 400 K it is
        // 204, leaving 84.
        const double poly = 100.0 + 0.5 * T - 1e-3 * T * T + 1e-6 * T * T * T;
        EXPECT_NEAR(cpRes->CalculateScalar(), poly - 120.0, 1e-9) << T;
        EXPECT_NEAR(cvRes->CalculateScalar(), poly - 120.0 - kGasConstant, 1e-9) << T;
    }
    // A missing ideal gas value must come through as the marker. Subtracted as a number it would
    // give about 188.7 + 12321 at 310 K, which looks like a result.
    igCp->scalar = -12321.0;
    p.package.SetTemperature(310.0);
    EXPECT_EQ(cpRes->CalculateScalar(), -12321.0);
}

}  // namespace vaporisationtest
