// TRAPP thermal conductivity: the model's pieces, its shape parameters
// (table, defaults, fit) and the property class's water-glycol correction,
// on a package whose density, molecular weight and dilute-gas conductivity
// are stand-ins with set values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TransportTestSupport.h"
#include "models/transport/KYRTRAPPThermalConductivity.h"
#include "models/transport/TRAPPConductivityModel.h"

namespace trappconductivitytest {

using transporttest::FixedProperty;
using transporttest::Values;

// A light liquid without a table row; MW twice propane's.
Values FittedCompound()
{
    // The weight is 2 * 44.094 = 88.188, which makes the fitted multiplier come out as 44.094 /
    // 88.188 = 0.5. The liquid correlation is a straight line, 0.2 - 3.0e-4 T, so its values are
    // easy to check.
    return {{"CriticalTemperature", 540.2},
            {"CriticalPressure", 2740.0},
            {"AcentricFactor", 0.35},
            {"MolecularWeight", 2.0 * 44.094},
            {"LiquidThermalConductivityA", 0.2},
            {"LiquidThermalConductivityB", -3.0e-4},
            {"LiquidThermalConductivityC", 0.0},
            {"LiquidThermalConductivityTmin", 200.0},
            {"LiquidThermalConductivityTmax", 450.0},
            {"GasThermalConductivityA", -0.005},
            {"GasThermalConductivityB", 5.0e-5},
            {"GasThermalConductivityC", 5.0e-8},
            {"Antoine5LogA", 6.0},
            {"Antoine5LogB", -1500.0},
            {"Antoine5LogC", 0.0},
            {"Antoine5LogD", 0.0},
            {"Antoine5LogE", 0.0}};
}
const Values kMethane = {{"CriticalTemperature", 190.564}, {"CriticalPressure", 4599.2}, {"AcentricFactor", 0.0114},
                         {"MolecularWeight", 16.043}};

// Supplies fixed values for the properties the model reads from its package. The molecular weight
// matches FittedCompound, giving a molar density of 700 / 88.188, about 7.94.
class TRAPPConductivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mw = p.AddFixed("MW", 0, 88.188);
        rho = p.AddFixed("MassDensity", 3, 700.0);
        dilute = p.AddFixed("TovEmpirical2TConductivity", -1, 0.015);
        p.Bind();
    }
    transporttest::Package p;
    FixedProperty* mw = nullptr;
    FixedProperty* rho = nullptr;
    FixedProperty* dilute = nullptr;
};

TEST(TRAPPConductivityPieces, AMeanAcentricFactorOfPropanesNeedsNoCorrection)
{
    // 0.152 is propane's acentric factor, the reference fluid's. At zero difference the factor
    // must be exactly one.
    EXPECT_EQ(TRAPPConductivityModel::CorrectionFactor(0.152 - 0.152), 1.0);
    EXPECT_GT(TRAPPConductivityModel::CorrectionFactor(0.3), 1.0);
    // The floor: far below the dilute-gas term the residual is 1e-7 lg; at
    // 1e-4 lg the bounded and the plain residual meet.
    const double lg = 0.02;
    // With lg = 0.02 the floor is 2e-9 and the meeting point 2e-6. A negative residual therefore
    // still adds a tiny positive amount.
    EXPECT_NEAR(TRAPPConductivityModel::BoundedResidual(-1.0, lg), 1e-7 * lg, 1e-20);
    EXPECT_NEAR(TRAPPConductivityModel::BoundedResidual(1e-4 * lg, lg), 1e-4 * lg, 1e-18);
}

TEST(TRAPPConductivityPieces, FitRangeFollowsTheCorrelationsRange)
{
    struct Case {
        double Tmin, Tmax, Tc, low, high;
        bool ok;
    };
    // The upper end is capped at 0.95 Tc: 475 for 500 and 380 for 400. A missing lower bound, or
    // one as near the cap as 450, is replaced by 298.15; for Tc = 400 the lower end is 0.6 * 400 =
    // 240 instead. Without a critical temperature there is no range.
    for (const Case& c : {Case{250.0, 600.0, 500.0, 250.0, 475.0, true}, Case{450.0, 600.0, 500.0, 298.15, 475.0, true},
                          Case{-12321.0, 600.0, 500.0, 298.15, 475.0, true},
                          Case{-12321.0, -12321.0, 400.0, 240.0, 380.0, true},
                          Case{-12321.0, -12321.0, 0.0, 0.0, 0.0, false}}) {
        double low = 0.0, high = 0.0;
        EXPECT_EQ(TRAPPConductivityModel::FitRange(c.Tmin, c.Tmax, c.Tc, low, high), c.ok) << c.Tmin;
        // After a refusal the two limits carry no meaning and are not compared.
        if (!c.ok) continue;
        EXPECT_NEAR(low, c.low, 1e-9) << c.Tmin << " " << c.Tc;
        EXPECT_NEAR(high, c.high, 1e-9) << c.Tmin << " " << c.Tc;
    }
}

TEST_F(TRAPPConductivityTest, ShapeParametersComeFromTheTableTheDefaultsOrAFit)
{
    // Five compounds, one for each way to get parameters: 0 tabled, 1 tabled but too hot, 2
    // fitted, 3 without liquid coefficients, 4 water.
    Values hot = kMethane;
    hot["CriticalTemperature"] = 1100.0;
    Values bare = FittedCompound();
    for (const char* k : {"LiquidThermalConductivityA", "LiquidThermalConductivityB", "LiquidThermalConductivityC"})
        bare.erase(k);
    p.AddCompound("74-82-8", kMethane);
    p.AddCompound("74-82-8", hot);
    p.AddCompound("999-00-1", FittedCompound());
    p.AddCompound("999-00-2", bare);
    p.AddCompound(transporttest::kWaterCas, {{"CriticalTemperature", 647.096},
                                             {"CriticalPressure", 22064.0},
                                             {"AcentricFactor", 0.3443},
                                             {"MolecularWeight", 18.015}});
    p.SetState(310.0, 700.0, {0.2, 0.2, 0.2, 0.2, 0.2}, 0);
    // Copied before the model exists, so that the composition can be compared after the fits have
    // used the package.
    const std::vector<double> x(p.package.GetComposition(), p.package.GetComposition() + 5);
    TRAPPConductivityModel model(&p.package);

    EXPECT_NEAR(model.A(0), -0.290257183559958, 1e-15);
    EXPECT_NEAR(model.m(0), 0.716459156989264, 1e-15);
    // Beyond the method's range a tabled compound gets the defaults.
    EXPECT_EQ(model.A(1), 0.0);
    EXPECT_EQ(model.B(1), 0.0);
    EXPECT_EQ(model.m(1), 1.0);
    // With A and B zero the shape factor is one, which leaves the compound scaled by its critical
    // constants alone.
    EXPECT_EQ(model.ShapeFactorF(300.0, 1), 1.0);
    // A fitted compound of twice propane's weight.
    EXPECT_DOUBLE_EQ(model.m(2), 0.5);
    // Either parameter may end near zero, but both exactly zero would mean the defaults were kept.
    EXPECT_TRUE(model.A(2) != 0.0 || model.B(2) != 0.0);
    // Missing liquid coefficients: the defaults, no fit.
    EXPECT_EQ(model.m(3), 1.0);
    EXPECT_EQ(model.A(3), 0.0);
    // Water takes its row.
    EXPECT_NEAR(model.m(4), 0.350225644618553, 1e-15);
    // The fits leave the package's state as it was.
    EXPECT_EQ(p.package.GetTemperature(), 310.0);
    EXPECT_EQ(p.package.GetPressure(), 700.0);
    EXPECT_EQ(p.package.GetPhaseType(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.package.GetComposition()[i], x[static_cast<size_t>(i)]);
}

TEST_F(TRAPPConductivityTest, TheFitBringsThePureValueTowardsTheLiquidCorrelation)
{
    p.AddCompound("999-00-1", FittedCompound());
    p.SetState(300.0, 500.0, {1.0}, 1);
    TRAPPConductivityModel model(&p.package);
    ASSERT_DOUBLE_EQ(model.m(0), 0.5);
    // Sums the squared relative deviations from the liquid correlation for given A and B. Calling
    // it with zeros gives the unfitted model as the yardstick.
    auto error = [&model](double A, double B) {
        double sum = 0.0;
        // Eleven points from 200 to 450, the correlation's own range. Steps of 25 are exact in
        // floating point, so the last point is reached.
        for (double T = 200.0; T <= 450.0; T += 25.0) {
            const double k = model.PureConductivity(T, 700.0 / 88.188, 540.2, 2740.0, 0.35, 88.188, A, B, -0.005,
                                                    5.0e-5, 5.0e-8);
            const double data = 0.2 - 3.0e-4 * T;
            sum += (k - data) * (k - data) / (data * data);
        }
        return sum;
    };
    // Requires the error to fall by more than half, not to vanish: two parameters cannot follow
    // the whole line, and a minor change in the fit should not break the test.
    EXPECT_LT(error(model.A(0), model.B(0)), 0.5 * error(0.0, 0.0));
}

TEST_F(TRAPPConductivityTest, TheMixtureTakesItsDiluteTermAtOneAtmosphereAsAVapourAndRestoresTheState)
{
    p.AddCompound("74-82-8", kMethane);
    p.SetState(150.0, 5000.0, {1.0}, 1);
    TRAPPConductivityModel model(&p.package);
    // The caller's state is a liquid at 5000, while the dilute term needs a vapour at one
    // atmosphere. The model has to switch the package over and back again.
    const double k = model.MixtureConductivity(p.package.GetComposition(), 150.0, 20.0);
    EXPECT_GT(k, 0.015);
    EXPECT_EQ(p.package.GetPressure(), 5000.0);
    EXPECT_EQ(p.package.GetPhaseType(), 1);
    // A single compound: mixture f is its own.
    EXPECT_NEAR(model.LastMixtureF(), model.ShapeFactorF(150.0, 0), 1e-14);
}

TEST_F(TRAPPConductivityTest, LiquidWaterGlycolPairsGetTheirCorrection)
{
    // Added after SetUp has bound the package, so this property needs a Bind of its own.
    auto* conductivity = p.Add<KYRTRAPPThermalConductivity>("KYRTRAPPThermalConductivity");
    conductivity->Bind();
    const Values glycol = {{"CriticalTemperature", 769.5}, {"CriticalPressure", 3320.0}, {"AcentricFactor", 0.76},
                           {"MolecularWeight", 150.17}};
    const Values water = {{"CriticalTemperature", 647.096}, {"CriticalPressure", 22064.0},
                          {"AcentricFactor", 0.3443}, {"MolecularWeight", 18.015}};
    p.AddCompound("112-27-6", glycol);  // triethylene glycol
    p.AddCompound(transporttest::kWaterCas, water);
    p.AddCompound("107-21-1", glycol);  // ethylene glycol (constants only matter for the model)
    p.AddCompound("67-56-1", kMethane);
    struct Case {
        std::vector<double> x;
        double correction;
    };
    // The correction is the product of the two fractions times one minus a pair constant: 0.21 *
    // 0.097863376, about 0.0206, for the first pair and 0.25 * -0.205641923, about -0.0514, for
    // the second. Two percent of a fourth compound is enough to switch it off.
    for (const Case& c : {Case{{0.3, 0.7, 0.0, 0.0}, 0.3 * 0.7 * (1.0 - 0.902136624)},
                          Case{{0.0, 0.5, 0.5, 0.0}, 0.25 * (1.0 - 1.205641923)},
                          Case{{0.0, 0.49, 0.49, 0.02}, 0.0}}) {
        p.SetState(320.0, 500.0, c.x, 0);
        const double vapour = conductivity->CalculateScalar();
        p.SetState(320.0, 500.0, c.x, 1);
        const double liquid = conductivity->CalculateScalar();
        EXPECT_NEAR(liquid - vapour, c.correction, 1e-12) << c.x[0] << " " << c.x[2];
    }
}

}  // namespace trappconductivitytest
