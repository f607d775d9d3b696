// The fourth urea generation in the built-in "Urea40" package: a reacting
// system; the non-volatile set in both phases, the near-pure water blend,
// the reference terms, the enthalpy branches and Cp = dH/dT, the excess
// volume and the volume of an all-charged liquid.
#include "models/urea/TovUreaLnFugCoef4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/urea/UreaPackageTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;


// Water, ammonia, CO2 and the extra database compounds, then urea and the
// three ions.
struct Urea40 {
    // Urea40 is built in, so no text is registered first. The solutes follow the database
    // compounds in a fixed order: urea, carbamate ion, ammonium ion, bicarbonate ion. With the
    // default names they take indices 3 to 6, and each extra name shifts them up by one. The ions
    // carry their charge as an integer property, and solutes = false leaves a mixture of database
    // compounds alone.
    explicit Urea40(std::vector<std::string> names = {"Water", "Ammonia", "Carbon Dioxide"}, bool solutes = true)
        : s(TOVDB_LIBRARY_FOLDER, names, "Urea40")
    {
        if (solutes) {
            ureatest::AddFixture(s.package, ureatest::kUrea, {{"UNIQUACR", 2.16}, {"UNIQUACQ", 2.0}});
            ureatest::AddFixture(s.package, ureatest::kCarbamateIon, {{"UNIQUACR", 1.71}, {"UNIQUACQ", 1.58}},
                                 {{"ElectricCharge", -1}});
            ureatest::AddFixture(s.package, ureatest::kAmmoniumIon, {{"UNIQUACR", 0.91}, {"UNIQUACQ", 0.99}},
                                 {{"ElectricCharge", 1}});
            ureatest::AddFixture(s.package, ureatest::kBicarbonateIon, {{"UNIQUACR", 1.54}, {"UNIQUACQ", 1.44}},
                                 {{"ElectricCharge", -1}});
        }
        // The cast yields null if the package lacks the property or holds another type; the
        // package test checks for that.
        lnPhi = dynamic_cast<TovUreaLnFugCoef4*>(s.package.GetPropertyByName("TovUreaLnFugCoef4"));
        pr = s.package.GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    }
    int n() const { return s.package.GetCompoundCount(); }
    flashtest::PrSystem s;
    TovUreaLnFugCoef4* lnPhi = nullptr;
    TOVProperty* pr = nullptr;
};

TEST(Urea40Package, IsAReactingSystem)
{
    Urea40 u;
    ASSERT_TRUE(u.s.ok) << u.s.setupError;
    EXPECT_TRUE(u.s.package.IsReactingSystem());
    ASSERT_NE(u.s.package.GetReactor(), nullptr);
    ASSERT_NE(u.lnPhi, nullptr);
    EXPECT_TRUE(u.lnPhi->IsReactive());
}

TEST(TovUreaLnFugCoef4, NonVolatileSetInBothPhasesAndRolesOfAbsentSpecies)
{
    Urea40 u({"Water", "Ammonia", "Carbon Dioxide", "Methane"});
    ASSERT_TRUE(u.s.ok) << u.s.setupError;
    const int n = u.n();
    ASSERT_EQ(n, 8);
    // Order: water, ammonia, CO2, methane, urea, then the three ions. Indices 4 and up are
    // therefore the non-volatile set, which gets ln phi = 0 in the vapour and -38 in the liquid,
    // while the others keep their Peng-Robinson value in the vapour.
    const std::vector<double> x = {0.3, 0.3, 0.1, 0.05, 0.1, 0.05, 0.05, 0.05};
    SetState(u.s.package, 450.0, 14000.0, x, 0);
    const auto vapour = Vector(u.lnPhi, n), prVapour = Vector(u.pr, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(vapour[i], i >= 4 ? 0.0 : prVapour[i]) << i;
    SetState(u.s.package, 450.0, 14000.0, x, 1);
    const auto liquid = Vector(u.lnPhi, n), prLiquid = Vector(u.pr, n);
    for (int i = 4; i < n; ++i) EXPECT_EQ(liquid[i], -38.0) << i;
    // Methane has no role: it keeps its Peng-Robinson value.
    EXPECT_EQ(liquid[3], prLiquid[3]);
    // Absent species have no role; the liquid stays finite.
    const Urea4Roles& r = u.lnPhi->GetRoles();
    // -12321 marks a role that no compound fills. The model has to test for it before using a role
    // as an index, and the finiteness check below covers the liquid with these roles empty.
    EXPECT_EQ(r.nitrogen, -12321);
    EXPECT_EQ(r.oxygen, -12321);
    EXPECT_EQ(r.biuret, -12321);
    EXPECT_EQ(r.fourthIon, -12321);
    EXPECT_EQ(r.melamine, -12321);
    for (double v : liquid) EXPECT_TRUE(std::isfinite(v));
    // Pure urea keeps -38: no near-pure blend for the non-volatile set.
    std::vector<double> urea(8, 0.0);
    urea[4] = 1.0;
    SetState(u.s.package, 450.0, 14000.0, urea, 1);
    EXPECT_EQ(Vector(u.lnPhi, n)[4], -38.0);
}

TEST(TovUreaLnFugCoef4, NearPureWaterBlendsTowardsPengRobinson)
{
    Urea40 u;
    ASSERT_TRUE(u.s.ok);
    const int n = u.n();
    // Returns ln phi of water from the model and from Peng-Robinson at the same state, with
    // ammonia as the remainder.
    auto water = [&](double xw) {
        std::vector<double> x(static_cast<size_t>(n), 0.0);
        x[0] = xw;
        x[1] = 1.0 - xw;
        SetState(u.s.package, 400.0, 1000.0, x, 1);
        return std::pair{Vector(u.lnPhi, n)[0], Vector(u.pr, n)[0]};
    };
    const auto [pure, prPure] = water(1.0);
    EXPECT_EQ(pure, prPure);
    const auto [model, prModel] = water(0.9999999);
    // The blend runs over the last 1e-7 of mole fraction: at 1 - xw = 1e-7 the model stands alone,
    // at 5e-8 the two count half each, and at 0 Peng-Robinson is left. The end values are taken at
    // 0.9999999, which is close enough because both hardly change over 5e-8.
    const auto [half, prHalf] = water(0.99999995);
    EXPECT_NE(model, prModel);
    EXPECT_NEAR(half, 0.5 * (model + prModel), 1e-6 * (1.0 + std::fabs(model - prModel)));
}

TEST(TovUreaLnFugCoef4, ReferenceTerms)
{
    // Water boils near 1 bar at 100 degrees C.
    EXPECT_NEAR(TovUreaLnFugCoef4::WaterReference(373.15) - std::log(100.0), 0.0, 0.02);
    // Above 647.13 K the nitrogen and oxygen terms are taken at Tr = 0.9999.
    Urea40 u({"Water", "Nitrogen", "Oxygen"}, false);
    ASSERT_TRUE(u.s.ok) << u.s.setupError;
    // 700 K lies above 647.13 K, where 1 - Tr would be about -0.082 and its power 0.355 not a
    // number. Holding Tr at 0.9999 keeps the base at 1e-4.
    const double T = 700.0, P = 20000.0, lnP = std::log(P), Tr = 0.9999;
    SetState(u.s.package, T, P, {0.9, 0.05, 0.05}, 1);
    const auto v = Vector(u.lnPhi, 3);
    auto gas = [&](double a, double b, double c) {
        // Only the reduced temperature is held; the water vapour pressure is still taken at the
        // real T. For nitrogen the three Tr terms come to about -11.620 + 0.187 + 13.346 = 1.914.
        return std::log(WaterVapourPressure(T)) - a / Tr + b * std::pow(1.0 - Tr, 0.355) / Tr +
               c * std::exp(1.0 - Tr) * std::pow(Tr, -0.41) - lnP;
    };
    EXPECT_NEAR(v[1], gas(11.6184, 4.9266, 13.3445), 1e-12);
    EXPECT_NEAR(v[2], gas(9.4025, 4.4923, 11.3387), 1e-12);
}

TEST(TovUreaEnthalpy4, BranchesOfAmmoniaAndUreaAndCpIsTheSlope)
{
    // The urea branches meet with a jump at 405.75 K.
    const double below = TovUreaEnthalpy4::UreaLiquidEnthalpy(405.75 - 1e-9);
    // The switch temperature itself belongs to the upper branch, so the pinned value below is that
    // branch's value at exactly 405.75 K.
    const double above = TovUreaEnthalpy4::UreaLiquidEnthalpy(405.75);
    EXPECT_GT(std::fabs(above - below), 1.0);
    EXPECT_DOUBLE_EQ(above, -307836.62904672965);

    Urea40 u;
    ASSERT_TRUE(u.s.ok);
    const int n = u.n();
    TOVProperty* H = u.s.package.GetPropertyByName("TovUreaEnthalpy4");
    TOVProperty* Cp = u.s.package.GetPropertyByName("TovUreaCp4");
    TOVProperty* ideal = u.s.package.GetPropertyByName("TOVPolyEnthalpy");
    ASSERT_NE(H, nullptr);
    ASSERT_NE(Cp, nullptr);
    std::vector<double> ammonia(static_cast<size_t>(n), 0.0);
    ammonia[1] = 1.0;
    constexpr double R = 8.31439;
    // The ammonia departure changes its correlation at 343.15 K, and the two do not meet: R T^2
    // times the bracket is about 22546 just below and 19192 just above. Sampling 1e-6 K to either
    // side picks one branch each time, and the upper form includes the switch point.
    for (double T : {343.15 - 1e-6, 343.15 + 1e-6}) {
        SetState(u.s.package, T, 3000.0, ammonia, 1);
        const double hIdeal = Vector(ideal, n)[1];
        const double form = T < 343.15 ? 4670.0 / (T * T) - 11.607 / T + 0.017194
                                       : 2514.1 / (T * T) + 0.28417 / T - 0.0025759;
        EXPECT_NEAR(H->CalculateScalar(), hIdeal - R * T * T * form, 1e-6) << T;
    }
    // Cp is dH/dT of the generation's enthalpy in the liquid, away from the switches.
    const std::vector<double> x = {0.3, 0.45, 0.2, 0.05, 0.0, 0.0, 0.0};
    // 360 K lies between the ammonia switch at 343.15 K and the urea switch at 405.75 K, and 420 K
    // above both. A difference taken across either jump would give a huge false slope, so keep new
    // temperatures more than the 1e-3 K step away from them.
    for (double T : {360.0, 420.0}) {
        const double h = 1e-3;
        SetState(u.s.package, T + h, 14000.0, x, 1);
        const double up = H->CalculateScalar();
        SetState(u.s.package, T - h, 14000.0, x, 1);
        const double down = H->CalculateScalar();
        // Back to the midpoint before Cp is read, since the last enthalpy was evaluated at T - h.
        SetState(u.s.package, T, 14000.0, x, 1);
        const double cp = Cp->CalculateScalar();
        EXPECT_NEAR(cp, (up - down) / (2 * h), 1e-4 * std::fabs(cp) + 1e-3) << T;
        // The package must hold exactly the composition that was set, whatever the Cp calculation
        // evaluated on the way.
        EXPECT_EQ(std::vector<double>(u.s.package.GetComposition(), u.s.package.GetComposition() + n), x);
    }
}

TEST(TovReactiveExcessVolume, OnePaneIsTheWeightedMeanOfTheColumn)
{
    Urea40 u;
    ASSERT_TRUE(u.s.ok);
    TOVProperty* VE = u.s.package.GetPropertyByName("TovReactiveExcessVolume");
    ASSERT_NE(VE, nullptr);
    TOVInteractionMatrix* m = VE->GetMatrix();
    ASSERT_NE(m, nullptr);
    // Pane 0 only (tau = a, G = 1): VE = sum_i x_i sum_j x_j a_ji.
    const double a[3][3] = {{0.0, 0.002, -0.001}, {0.003, 0.0, 0.004}, {-0.002, 0.001, 0.0}};
    // Only the first three species get parameters, and the composition below is zero for all
    // others, so no other pair can contribute.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m->SetParameter(i, j, 0, a[i][j], "test");
    const std::vector<double> x = {0.5, 0.3, 0.2, 0.0, 0.0, 0.0, 0.0};
    SetState(u.s.package, 400.0, 1000.0, x, 1);
    double expected = 0.0;
    // The pairs give 0.15 * 0.005 - 0.10 * 0.003 + 0.06 * 0.005 = 0.00075, with the diagonal
    // adding nothing.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) expected += x[i] * x[j] * a[j][i];
    EXPECT_NEAR(VE->CalculateScalar(), expected, 1e-15);
    SetState(u.s.package, 400.0, 1000.0, x, 0);
    // The excess volume belongs to the liquid; in the vapour it is exactly zero even with
    // parameters set.
    EXPECT_EQ(VE->CalculateScalar(), 0.0);
}

TEST(TovUreaVolume, AllChargedLiquidAndVapour)
{
    Urea40 u;
    ASSERT_TRUE(u.s.ok);
    TOVProperty* V = u.s.package.GetPropertyByName("TovUreaVolume");
    ASSERT_NE(V, nullptr);
    // Equal parts of carbamate and ammonium ion, so the charges cancel and no neutral species is
    // left to carry a volume. The property then returns the fixed value 0.01.
    SetState(u.s.package, 400.0, 1000.0, {0.0, 0.0, 0.0, 0.0, 0.5, 0.5, 0.0}, 1);
    EXPECT_EQ(V->CalculateScalar(), 0.01);
    // A neutral liquid: the translated volume of the mixture itself.
    const std::vector<double> x = {0.5, 0.3, 0.1, 0.1, 0.0, 0.0, 0.0};
    SetState(u.s.package, 400.0, 1000.0, x, 1);
    EXPECT_NEAR(V->CalculateScalar(), u.s.package.GetPropertyByName("TovTranslatedPengRobinsonV")->CalculateScalar(),
                1e-12);
}

}  // namespace
