/*
 * Checks the square root of alpha and its first two temperature derivatives in the water
 * Peng-Robinson family, where the form depends on compound and temperature: a polynomial in 1 -
 * sqrt(T/Tc), a continuation above Tc, or a fitted vapour pressure. S and DS set the temperature
 * and read one compound's entry, and Polynomial rebuilds the special form from the object's own
 * coefficients. Many cases lie near the borders between forms, where a value and its slopes could
 * come from different ones.
 */
#include "models/pengrobinson/TovWaterPengRobinsonAlpha.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WaterPengRobinsonTestSupport.h"
#include "compounds/AlphaCorrelation.h"

namespace {

using A = TovWaterPengRobinsonAlpha;
using wprtest::Package;

double S(Package& p, double T, int i)
{
    p.package.SetTemperature(T);
    return p.alpha->CalculateVector()[i];
}
double DS(Package& p, double T, int i)
{
    p.package.SetTemperature(T);
    return p.alpha->CalculateVectorDT()[i];
}

// w is 0 at Tc, so the value there is 1 whatever the coefficients, and c1 alone sets the slope,
// -c1 / (2 Tc).
double Polynomial(Package& p, int i, double T, double Tc)
{
    double c1, c2, c3;
    p.alpha->SpecialCoefficients(i, c1, c2, c3);
    const double w = 1.0 - std::sqrt(T / Tc);
    return 1.0 + c1 * w + c2 * w * w + c3 * w * w * w;
}

TEST(TovWaterPengRobinsonAlpha, ReducedTemperatureOneAndTheContinuationAboveTc)
{
    Package p;
    const int methane = p.Add(prtest::kMethane);
    const int water = p.Add(prtest::kWater);
    const double m = p.package.CompoundDoubleValue(methane, p.package.FindCompoundDoublePropIndex("PengRobinson_fw"));
    // With an acentric factor of 0.01142 this is 0.37464 + 0.0176126 - 0.0000352 = 0.3922174.
    EXPECT_DOUBLE_EQ(m, 0.37464 + 1.54226 * 0.01142 - 0.26992 * 0.01142 * 0.01142);
    const double Tc = prtest::kMethane.Tc;
    EXPECT_DOUBLE_EQ(S(p, Tc, methane), 1.0);
    EXPECT_NEAR(DS(p, Tc, methane), -m / (2.0 * Tc), 1e-15);

    const double Tw = prtest::kWater.Tc;
    EXPECT_DOUBLE_EQ(S(p, Tw, water), 1.0);
    const double below = DS(p, Tw, water);
    EXPECT_DOUBLE_EQ(below, -0.8893939 / (2.0 * Tw));
    // Just above Tc the continuation takes over; value and slope have to meet the polynomial
    // there, or properties built on the slope would jump at the critical temperature.
    const double above = Tw * (1.0 + 1e-9);
    EXPECT_NEAR(S(p, above, water), 1.0, 1e-8);
    EXPECT_NEAR(DS(p, above, water), below, 1e-9);
}

TEST(TovWaterPengRobinsonAlpha, LightGasesStayOnThePolynomial)
{
    Package p;
    const int h2 = p.Add(prtest::kHydrogen);
    const int he = p.Add(wprtest::kHelium);
    // 400 K is far above both critical temperatures, where water, for one, has left the polynomial
    // for the continuation.
    const double T = 400.0;
    EXPECT_DOUBLE_EQ(S(p, T, h2), Polynomial(p, h2, T, prtest::kHydrogen.Tc));
    EXPECT_DOUBLE_EQ(S(p, T, he), Polynomial(p, he, T, wprtest::kHelium.Tc));
}

TEST(TovWaterPengRobinsonAlpha, GlycolFormsAroundTheIcePoint)
{
    Package p;
    const int eg = p.Add(wprtest::kEG);
    const int glycerol = p.Add(wprtest::kGlycerol);
    EXPECT_NEAR(S(p, 270.0, eg), 1.535058, 5e-7);
    EXPECT_DOUBLE_EQ(S(p, 270.0, glycerol), Polynomial(p, glycerol, 270.0, wprtest::kGlycerol.Tc));

    // At 273.15 K the vapour-pressure form: alpha = (T/Tc') r(Psat).
    AlphaCorrelationSet set;
    ASSERT_TRUE(MakeAlphaCorrelation(3, set, 3));
    const double T = 273.15;
    const double psat = std::exp(84.09 - 10411.0 / T - 8.1976 * std::log(T) + 1.6536e-18 * std::pow(T, 6.0)) / 1000.0;
    const double r = EvaluateAlphaCorrelation(T, 645.1, psat, 7530.0, set);
    ASSERT_GT(r, 0.0);
    // Tc' is the 645.1 K of the vapour-pressure fit, and the ratio T / Tc' and the correlation
    // must use the same value.
    EXPECT_NEAR(S(p, T, eg), std::sqrt(T / 645.1 * r), 1e-12);
}

// H, Cp and d ln phi/dT hold only where the slopes are those of the value the
// Z factor solves with, whichever of its forms gives it.
TEST(TovWaterPengRobinsonAlpha, SlopesAreThoseOfTheFormThatGivesTheValue)
{
    Package p;
    const int eg = p.Add(wprtest::kEG);
    const int deg = p.Add(wprtest::kDEG);
    const int teg = p.Add(wprtest::kTEG);
    const int glycerol = p.Add(wprtest::kGlycerol);
    const int hg = p.Add(wprtest::kMercury);
    const int water = p.Add(prtest::kWater);
    struct Case {
        int compound;
        double T;
        const char* form;
    };
    // The form names merely label a failure and are not checked. The temperatures lie on different
    // sides of the ice point and of Tc so that several forms are differentiated.
    const Case cases[] = {
        {eg, 125.0, "below the ice point"},   {eg, 300.0, "vapour pressure"},  {eg, 600.0, "vapour pressure"},
        {deg, 200.0, "below the ice point"},  {deg, 550.0, "vapour pressure"}, {teg, 260.0, "below the ice point"},
        {teg, 500.0, "vapour pressure"},      {glycerol, 250.0, "polynomial"}, {glycerol, 400.0, "vapour pressure"},
        {glycerol, 900.0, "above Tc"},        {hg, 500.0, "vapour pressure"},  {hg, 250.0, "below the ice point"},
        {water, 400.0, "polynomial"},
    };
    for (const Case& c : cases) {
        const double h = 1e-3;
        const double lo = S(p, c.T - h, c.compound), hi = S(p, c.T + h, c.compound);
        const double d1 = DS(p, c.T, c.compound);
        // Takes no temperature of its own and relies on DS having just left the package at c.T;
        // directly after the S calls the package would still be at c.T + h.
        const double d2 = p.alpha->CalculateVectorDT2()[c.compound];
        EXPECT_NEAR(d1, (hi - lo) / (2.0 * h), 1e-8 * std::fabs(d1)) << c.compound << " " << c.T << " " << c.form;
        const double dlo = DS(p, c.T - h, c.compound), dhi = DS(p, c.T + h, c.compound);
        EXPECT_NEAR(d2, (dhi - dlo) / (2.0 * h), 1e-6 * std::fabs(d2)) << c.compound << " " << c.T << " " << c.form;
    }
}

TEST(TovWaterPengRobinsonAlpha, OutsideTheCorrelationDomainThePolynomialStandsIn)
{
    Package p;
    // A TEG whose database Tc lies well above the Tc' of its vapour-pressure fit.
    prtest::Compound tegHigh = wprtest::kTEG;
    tegHigh.Tc = 800.0;
    const int teg = p.Add(tegHigh);
    const int hg = p.Add(wprtest::kMercury);
    AlphaCorrelationSet set;
    ASSERT_TRUE(MakeAlphaCorrelation(3, set, 3));
    bool outside = false;
    // Walks up from just above Tc' = 700.1 K to the first temperature at which the correlation
    // returns the marker -12321. The check on outside after the loop keeps the test from passing
    // without having found one.
    for (double T = 700.5; T < tegHigh.Tc && !outside; T += 0.5) {
        const double psat =
            std::exp(152.48 - 16449.0 / T - 17.67 * std::log(T) + 6.4481e-18 * std::pow(T, 6.0)) / 1000.0;
        if (EvaluateAlphaCorrelation(T, 700.1, psat, 3320.0, set) != -12321.0) continue;
        outside = true;
        const double s = S(p, T, teg);
        EXPECT_TRUE(std::isfinite(s) && s > 0.0) << T;
        EXPECT_DOUBLE_EQ(s, Polynomial(p, teg, T, tegHigh.Tc));
    }
    EXPECT_TRUE(outside);
    // Mercury between its fitted Tc' (1735.05 K) and the database Tc.
    const double T = 1750.0;
    const double s = S(p, T, hg);
    EXPECT_TRUE(std::isfinite(s) && s > 0.0);
    EXPECT_DOUBLE_EQ(s, Polynomial(p, hg, T, wprtest::kMercury.Tc));
    for (double t : {300.0, 600.0, 1000.0}) EXPECT_GT(S(p, t, hg), 0.0) << t;
}

TEST(TovWaterPengRobinsonAlpha, AcentricFactorOfOneHalfTakesTheCubicForm)
{
    Package p;
    prtest::Compound c = prtest::kHexane;
    c.omega = 0.5;
    const int i = p.Add(c);
    // This gives 0.3796 + 0.7425 - 0.0411 + 0.0020838 = 1.0830838. The quadratic form that methane
    // takes would give about 1.0783, so the two can be told apart.
    EXPECT_DOUBLE_EQ(p.package.CompoundDoubleValue(i, p.package.FindCompoundDoublePropIndex("PengRobinson_fw")),
                     0.3796 + 1.485 * 0.5 - 0.1644 * 0.25 + 0.01667 * 0.125);
}

TEST(TovWaterPengRobinsonAlpha, TheLaterOfTwoWaterCompoundsIsTheSpecialOne)
{
    Package p;
    const int first = p.Add(prtest::kWater);
    const int second = p.Add(prtest::kWater);
    // A single index is held for water, and the later addition takes it over. The first compound
    // then gets the general form with m = 0.87446 from its acentric factor, while the second uses
    // the special water coefficients.
    EXPECT_EQ(p.alpha->SpecialIndex(A::kWater), second);
    EXPECT_FALSE(p.alpha->IsSpecialCompound(first));
    const double T = 400.0;
    EXPECT_DOUBLE_EQ(S(p, T, second), Polynomial(p, second, T, prtest::kWater.Tc));
    const double m = 0.37464 + 1.54226 * 0.3449 - 0.26992 * 0.3449 * 0.3449;
    EXPECT_NEAR(S(p, T, first), 1.0 + m * (1.0 - std::sqrt(T / prtest::kWater.Tc)), 1e-14);
}

}  // namespace
