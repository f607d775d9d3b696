// TRAPP viscosity: the shape-factor table, the corresponding-states model on
// a package whose density, molecular weight and empirical viscosity are
// stand-ins with set values, and the property class's water-glycol split.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TransportTestSupport.h"
#include "models/transport/KYRTRAPPViscosity.h"
#include "models/transport/TRAPPViscosityModel.h"
#include "models/transport/TRAPPViscosityShapeTable.h"

namespace trappviscositytest {

using transporttest::FixedProperty;
using transporttest::Values;

// Critical constants of real compounds; the single-compound test below repeats methane's numbers
// in its hand-worked formula, so the two must change together.
const Values kMethane = {{"CriticalTemperature", 190.564}, {"CriticalPressure", 4599.2}, {"AcentricFactor", 0.0114},
                         {"MolecularWeight", 16.043}};
const Values kDecane = {{"CriticalTemperature", 617.7}, {"CriticalPressure", 2110.0}, {"AcentricFactor", 0.4923},
                        {"MolecularWeight", 142.28}};
const Values kWater = {{"CriticalTemperature", 647.096}, {"CriticalPressure", 22064.0}, {"AcentricFactor", 0.3443},
                       {"MolecularWeight", 18.015}};
const Values kGlycol = {{"CriticalTemperature", 720.0}, {"CriticalPressure", 8200.0}, {"AcentricFactor", 0.5068},
                        {"MolecularWeight", 62.068}};

TEST(TRAPPViscosityShapeTable, KeysCompareAsExactTextWithoutCase)
{
    const auto rows = TRAPPViscosityShapeTable::Rows();
    // Comparing addresses shows that Find returns a pointer into the table and not to a copy, and
    // that both the first and the last row can be reached.
    EXPECT_EQ(TRAPPViscosityShapeTable::Find("74-82-8"), &rows.front());
    EXPECT_EQ(TRAPPViscosityShapeTable::Find("56-81-5"), &rows.back());
    EXPECT_EQ(TRAPPViscosityShapeTable::Find(" 74-82-8"), nullptr);
    // This row's key is stored without hyphens. Lookup does not normalise the text, so the
    // hyphenated spelling finds nothing.
    EXPECT_EQ(TRAPPViscosityShapeTable::Find("23550-45-0"), nullptr);
    ASSERT_NE(TRAPPViscosityShapeTable::Find("23550450"), nullptr);
    EXPECT_EQ(TRAPPViscosityShapeTable::Find(""), nullptr);
    // Holds in both directions: water's multiplier is exactly one, and no other row has that
    // value.
    for (const auto& row : rows) EXPECT_EQ(row.m == 1.0, std::string(row.key) == transporttest::kWaterCas) << row.key;
}

// Gives the model a package with fixed weight, density and low-pressure viscosity, so that changes
// in a result come from the model's own arithmetic. The molar density that follows is 50 / 16.043,
// about 3.117.
class TRAPPViscosityModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mw = p.AddFixed("MW", 0, 16.043);
        rho = p.AddFixed("MassDensity", 3, 50.0);
        empirical = p.AddFixed("TovEmpirical1Viscosity", -1, 2.0e-5);
        p.Bind();
    }
    void State(double T, double P, std::vector<double> x, int phase) { p.SetState(T, P, std::move(x), phase); }

    transporttest::Package p;
    FixedProperty* mw = nullptr;
    FixedProperty* rho = nullptr;
    FixedProperty* empirical = nullptr;
};

TEST_F(TRAPPViscosityModelTest, ShapeFactorIsContinuousWithItsSlopeAtBothEndsOfTheRange)
{
    p.AddCompound("74-82-8", kMethane);
    TRAPPViscosityModel model(&p.package);
    const auto* row = TRAPPViscosityShapeTable::Find("74-82-8");
    // Inside the range ln f follows the fitted curve, and outside it a straight line in 1/T. A
    // jump in value or slope at a joint would show up as a kink in viscosity against temperature.
    for (double end : {row->Th, row->Tl}) {
        const double e = 1e-6 * end;
        const double below = std::log(model.ShapeFactorF(end - e, 0)), at = std::log(model.ShapeFactorF(end, 0)),
                     above = std::log(model.ShapeFactorF(end + e, 0));
        EXPECT_NEAR(below, at, 1e-5);
        EXPECT_NEAR(above, at, 1e-5);
        // Slopes in 1/T on either side agree.
        const double left = (at - below) / (1.0 / end - 1.0 / (end - e));
        const double right = (above - at) / (1.0 / (end + e) - 1.0 / end);
        // The absolute term keeps the check meaningful when the slope itself is close to zero.
        EXPECT_NEAR(left, right, 1e-3 * std::fabs(left) + 1e-6) << end;
    }
    // Far outside the range the tangent lines, not the curve, give f.
    const TRAPPShapeLine hot = TRAPPViscosityShapeTable::LineAt(*row, row->Th);
    // 600 is taken as a point above the upper end, where ln f = intercept + slope / T with the
    // line taken at Th.
    EXPECT_NEAR(std::log(model.ShapeFactorF(600.0, 0)), hot.intercept + hot.slope / 600.0, 1e-12);
}

TEST_F(TRAPPViscosityModelTest, OutsideTheMethodsRangeTheShapeFactorIsOne)
{
    // Both variants keep methane's key and so do have a row. A critical temperature of 1100 or an
    // acentric factor of 1.7 must override it.
    Values hot = kMethane, eccentric = kMethane;
    hot["CriticalTemperature"] = 1100.0;
    eccentric["AcentricFactor"] = 1.7;
    p.AddCompound("74-82-8", hot);
    p.AddCompound("74-82-8", eccentric);
    TRAPPViscosityModel model(&p.package);
    for (double T : {50.0, 150.0, 400.0}) {
        EXPECT_EQ(model.ShapeFactorF(T, 0), 1.0);
        EXPECT_EQ(model.ShapeFactorF(T, 1), 1.0);
    }
}

TEST_F(TRAPPViscosityModelTest, WaterHasARowButStaysInTheEmpiricalGroup)
{
    p.AddCompound(transporttest::kWaterCas, kWater);
    p.AddCompound("74-82-8", kMethane);
    TRAPPViscosityModel model(&p.package);
    // Having a row does not decide the group: water's multiplier can be read, yet its viscosity is
    // left to the empirical property.
    EXPECT_EQ(model.Multiplier(0), 1.0);
    EXPECT_FALSE(model.InTrappGroup(0));
    EXPECT_TRUE(model.InTrappGroup(1));
}

TEST_F(TRAPPViscosityModelTest, ASingleListedCompoundMapsOntoPropaneWithItsOwnShapeFactors)
{
    p.AddCompound("74-82-8", kMethane);
    const double T = 150.0, P = 5000.0, molar = 20.0;
    State(T, P, {1.0}, 1);
    TRAPPViscosityModel model(&p.package);
    const double eta = model.MixtureViscosity(p.package.GetComposition(), T, molar);

    const auto* row = TRAPPViscosityShapeTable::Find("74-82-8");
    // The curve used within the range: ln f = A + B/T + C ln T + D T.
    const double f = std::exp(row->A + row->B / T + row->C * std::log(T) + row->D * T);
    // Methane's size ratio against propane, whose constants are 369.82, 4249.0 and 0.152. At T =
    // 150 the bracket is about 1.0297 and the critical ratios multiply to about 0.4761, giving
    // 0.4902 before the row's multiplier.
    const double h = (1.0 - (0.0114 - 0.152) * (0.1436 - 0.2822 * std::log(T / 190.564))) * (190.564 / 369.82) *
                     (4249.0 / 4599.2) * row->m;
    const auto& last = model.Last();
    EXPECT_NEAR(last.hm, h, 1e-12 * h);
    EXPECT_NEAR(last.fm, f, 1e-12 * f);
    EXPECT_NEAR(last.Feta, std::sqrt(16.043 * f / 44.094) * std::pow(h, -2.0 / 3.0), 1e-10);
    // The reference fluid is evaluated at a scaled state: temperature divided by f, molar density
    // multiplied by h.
    EXPECT_NEAR(last.T0, T / f, 1e-9);
    EXPECT_NEAR(last.rho0, molar * h, 1e-9);
    EXPECT_EQ(last.eta0, 2.0e-5);
    // The factor 1e-6 brings the reference fluid's dense term to the unit of eta0 before the floor
    // is applied. The floor depends on the ratio of the two, so the order matters.
    const double dense = TRAPPViscosityModel::BoundedResidual(1e-6 * last.dEta, 2.0e-5);
    EXPECT_NEAR(eta, 2.0e-5 + last.Feta * dense, 1e-15);
    // The dense liquid adds a real contribution.
    EXPECT_GT(dense, 0.0);
    // The package's state is back as it was.
    EXPECT_EQ(p.package.GetPressure(), P);
    EXPECT_EQ(p.package.GetPhaseType(), 1);
    EXPECT_EQ(p.package.GetComposition()[0], 1.0);
}

TEST_F(TRAPPViscosityModelTest, GroupsBlendByMoleFractionWeightedLogarithms)
{
    p.AddCompound("74-82-8", kMethane);
    p.AddCompound("124-18-5", kDecane);  // no row: the empirical group
    const double T = 300.0;
    struct Case {
        std::vector<double> x;
    };
    // The second case sums to 0.6 on purpose: the weights are used as given and not normalised, so
    // ln eta is 0.6 * ln 2.0e-5, about -6.49.
    for (const Case& c : {Case{{0.0, 1.0}}, Case{{0.0, 0.6}}, Case{{0.3, 0.7}}}) {
        State(T, 3000.0, c.x, 1);
        TRAPPViscosityModel model(&p.package);
        const double eta = model.MixtureViscosity(p.package.GetComposition(), T, 10.0);
        const double XT = c.x[0], XE = c.x[1];
        // With no share in the first group its logarithm is left out, since the model need not
        // have calculated a value for it.
        const double lnT = XT > 0.0 ? XT * std::log(model.Last().eta) : 0.0;
        EXPECT_NEAR(std::log(eta), lnT + XE * std::log(2.0e-5), 1e-12) << XT << " " << XE;
        // Each group is evaluated as a mixture of its own, so the caller's composition has to be
        // put back afterwards.
        EXPECT_EQ(p.package.GetComposition()[0], c.x[0]);
        EXPECT_EQ(p.package.GetComposition()[1], c.x[1]);
    }
}

TEST_F(TRAPPViscosityModelTest, WithoutTheEmpiricalViscosityTheModelAnswersTheMissingMarker)
{
    // A package of its own, because the fixture's already carries the empirical viscosity.
    transporttest::Package bare;
    bare.AddFixed("MW", 0, 16.0);
    bare.AddFixed("MassDensity", 3, 50.0);
    bare.Bind();
    bare.AddCompound("74-82-8", kMethane);
    bare.SetState(150.0, 1000.0, {1.0}, 1);
    TRAPPViscosityModel model(&bare.package);
    EXPECT_EQ(model.MixtureViscosity(bare.package.GetComposition(), 150.0, 20.0), -12321.0);
}

TEST(TRAPPViscosityResidual, TheDenseTermHasAFloorRelativeToTheLowPressureViscosity)
{
    const double eta0 = 1.0e-5;
    struct Case {
        double P, expected;
    };
    const double S = 1e-4 * eta0;
    // With eta0 = 1.0e-5 the floor is 1e-12 and S is 1e-9. Up to -10 eta0 the floor holds, from S
    // upwards the residual passes through unchanged, and both ends belong to those flat and plain
    // parts.
    for (const Case& c : {Case{-1.0, 1e-7 * eta0}, Case{-10.0 * eta0, 1e-7 * eta0}, Case{S, S}, Case{2.0 * S, 2.0 * S},
                          Case{1e-3, 1e-3}})
        EXPECT_NEAR(TRAPPViscosityModel::BoundedResidual(c.P, eta0), c.expected, 1e-12 * std::fabs(c.expected))
            << c.P;
    // The ramp runs between the two.
    const double mid = TRAPPViscosityModel::BoundedResidual(-5.0 * eta0, eta0);
    EXPECT_GT(mid, 1e-7 * eta0);
    EXPECT_LT(mid, S);
}

TEST_F(TRAPPViscosityModelTest, AGlycolSetsWaterAndGlycolsApartForTheEmpiricalViscosity)
{
    // Added after the fixture's Bind, hence bound separately.
    auto* viscosity = p.Add<KYRTRAPPViscosity>("KYRTRAPPViscosity");
    viscosity->Bind();
    p.AddCompound("107-21-1", kGlycol);
    p.AddCompound(transporttest::kWaterCas, kWater);
    p.AddCompound("74-82-8", kMethane);
    const std::vector<double> x = {0.3, 0.5, 0.2};
    const double T = 300.0;
    State(T, 2000.0, x, 1);
    const double eta = viscosity->CalculateScalar();
    // Indices point into the package's compound list: water was added second and the glycol first.
    EXPECT_EQ(viscosity->WaterIndex(), 1);
    EXPECT_EQ(viscosity->GlycolIndex(0), 0);

    // The non-aqueous part is pure methane at the stand-in density.
    std::vector<double> methane = {0.0, 0.0, 1.0};
    // The model reads the package as well as its arguments, so the composition is set to pure
    // methane before the reference value is calculated.
    p.package.SetComposition(methane.data());
    TRAPPViscosityModel model(&p.package);
    const double etaN = model.MixtureViscosity(methane.data(), T, 50.0 / 16.043);
    // The non-aqueous share is 0.2 and the water and glycol share 0.3 + 0.5 = 0.8. The 1e-38
    // vanishes beside such fractions and would matter only for an empty share.
    const double a = 1e-38 + 0.2, b = 1e-38 + 0.8;
    EXPECT_NEAR(std::log(eta), a * std::log(etaN) + b * std::log(2.0e-5), 1e-12);
    EXPECT_EQ(p.package.GetComposition()[0], 0.0);

    // A glycol at zero fraction splits nothing: water joins the empirical group.
    State(T, 2000.0, {0.0, 0.5, 0.5}, 1);
    const double plain = viscosity->CalculateScalar();
    TRAPPViscosityModel whole(&p.package);
    // Presence in the compound list is not enough for the split. At zero fraction the property
    // must give the same result as the plain model on the whole mixture.
    EXPECT_NEAR(plain, whole.MixtureViscosity(p.package.GetComposition(), T, 50.0 / 16.043), 1e-15);
}

TEST_F(TRAPPViscosityModelTest, ACompoundListChangeRebuildsTheModel)
{
    auto* viscosity = p.Add<KYRTRAPPViscosity>("KYRTRAPPViscosity");
    viscosity->Bind();
    p.AddCompound("107-21-1", kGlycol);
    p.AddCompound(transporttest::kWaterCas, kWater);
    State(300.0, 1000.0, {0.5, 0.5}, 1);
    viscosity->CalculateScalar();
    // The model is built at the first calculation, so the count is read after one has run.
    ASSERT_EQ(viscosity->Model()->CompoundCount(), 2);
    // Removing the glycol moves water from index 1 to 0. Stored indices and shape parameters would
    // then belong to the wrong compounds unless they are built anew.
    p.package.DeleteCompound(0);
    State(300.0, 1000.0, {1.0}, 1);
    viscosity->CalculateScalar();
    EXPECT_EQ(viscosity->Model()->CompoundCount(), 1);
    // With no glycol left the slot holds the missing marker, which must not be used as an index.
    EXPECT_EQ(viscosity->GlycolIndex(0), -12321);
    EXPECT_EQ(viscosity->WaterIndex(), 0);
}

}  // namespace trappviscositytest
