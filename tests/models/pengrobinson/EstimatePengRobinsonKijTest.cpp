/*
 * Feeds pairs of compounds to the Peng-Robinson kij estimators and compares the coefficients and
 * the method text with closed formulas or constants. The rule is picked from chemical family and
 * CAS number; the physical figures only enter the formula of the chosen rule. Most tests go
 * through the pair estimator, while the Nishiumi-Arai-Takeuchi and Won-Baltatu-Walker functions
 * are also called directly, since they cover pairs that the pair estimator does not pass on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/pengrobinson/EstimatePengRobinsonKij.h"

namespace {

// Inputs for one compound. Brace lists fill the members in this order, and the defaults supply
// what a case leaves out, so a case such as {"OIL", "x1"} names only what selects its rule.
struct Side {
    std::string family, cas;
    double density = 700.0, tb = 350.0, mw = 86.0, vc = 0.37, omega = 0.3, tc = 500.0;
};

struct Result {
    double k0, k1, k2;
    std::string text;
};

// The estimator takes its arguments interleaved, i then j for each figure, with the text ahead of
// the coefficients. Keeping that order in one place avoids swapped doubles, which would compile
// without complaint.
Result Estimate(const Side& i, const Side& j)
{
    Result r{};
    EstimatePengRobinsonKij(i.family, j.family, i.cas, j.cas, r.text, r.k0, r.k1, r.k2, i.density, j.density, i.tb,
                            j.tb, i.mw, j.mw, i.vc, j.vc, i.omega, j.omega, i.tc, j.tc);
    return r;
}

const Side kMethane{"AA", "74-82-8", 300.0, 111.66, 16.04, 0.0986, 0.0114, 190.564};
const Side kCO2{"", "124-38-9", 820.0, 194.7, 44.01, 0.094, 0.2236, 304.2};
const Side kN2{"", "7727-37-9", 806.0, 77.35, 28.01, 0.0895, 0.0377, 126.2};

// Watson factor: cube root of the boiling point in degrees Rankine (1.8 * K) over the density
// relative to 999.022.
double Watson(const Side& s) { return std::cbrt(1.8 * s.tb) / (s.density / 999.022); }

TEST(PengRobinsonKijEstimate, MethodsByPair)
{
    Side hexane{"AA", "110-54-3", 659.0, 341.9, 86.18, 0.368, 0.3, 507.6};
    Side oilA{"OIL", "x1"}, oilB{"OIL", "x2"};
    oilB.tc = 700.0;
    // Geometric over arithmetic mean of the two critical temperatures, raised to 0.27. Equal
    // temperatures give 0, and the value grows with their distance: 500 and 700 give about 0.0038.
    auto gao = [](double a, double b) { return 1.0 - std::pow(2.0 * std::sqrt(a * b) / (a + b), 0.27); };
    struct Case {
        Side i, j;
        double k0;
        std::string text;
    } cases[] = {
        {kMethane, hexane, gao(190.564, 507.6), "Gao et al. Method"},
        {oilA, oilB, gao(500.0, 700.0), "Gao et al. Method"},
        {kCO2, kN2, 0.0, "No Estimation Method Available - Set to Zero"},
        {Side{"", "1-1"}, kMethane, 0.0, "No Estimation Method Available - Set to Zero"},
        {Side{"", "7440-59-7"}, hexane, 0.0, "Standard Helium-Hydrocarbon"},
        {Side{"", "7664-39-3"}, hexane, 0.332, "Halvorn Group Estimation Method for HF / Hydrocarbon systems"},
        {Side{"", "112-27-6"}, hexane, 0.067484352, "Halvorn Group Estimation Method for TEG / Hydrocarbon systems"},
        {Side{"", "67-56-1"}, Side{"AR", "108-88-3"}, 0.149822,
         "Halvorn Group Estimation Method for Methanol / Hydrocarbon systems"},
        {Side{"", "107-21-1"}, Side{"CA", "110-82-7"}, 0.22,
         "Halvorn Group Estimation Method for EG / Hydrocarbon systems"},
        // A compound without a family is never a hydrocarbon.
        {Side{"", "74-82-8"}, Side{"", "110-54-3"}, 0.0, "No Estimation Method Available - Set to Zero"},
    };
    for (const Case& c : cases) {
        const Result r = Estimate(c.i, c.j);
        EXPECT_NEAR(r.k0, c.k0, 1e-14) << c.text;
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.k1, 0.0);
        EXPECT_EQ(r.k2, 0.0);
    }
    // Below n-hexane the TEG rule is linear in molecular weight: 0.2226 - 0.0018 * 44.1 = 0.14322.
    // The hexane row above, with 86.18, expects the value of the same line at 86.17536, so the
    // line is held constant from there on.
    Side propane{"AA", "74-98-6"};
    propane.mw = 44.1;
    EXPECT_NEAR(Estimate(Side{"", "112-27-6"}, propane).k0, 0.2226 - 0.0018 * 44.1, 1e-15);
}

TEST(PengRobinsonKijEstimate, HydrogenAndWater)
{
    // Unlike the rows of the table above, this rule also returns a k1 that is not zero.
    const Result h = Estimate(Side{"", "1333-74-0"}, kMethane);
    EXPECT_EQ(h.k0, -0.892648);
    EXPECT_EQ(h.k1, 392.198);
    EXPECT_EQ(h.text, "Halvorn Group Estimation Method for Hydrogen-Hydrocarbon");
    // Watson factor 16 is limited to 15.
    Side heavy{"AA", "x"};
    heavy.tb = 400.0;
    // Solves the Watson formula for the density that gives 16, about 559.6. The assertion below
    // confirms the setup before the limit is tested: with 15 the rule gives 0.5559, with 16 it
    // would give 0.5994.
    heavy.density = std::cbrt(1.8 * 400.0) / 16.0 * 999.022;
    ASSERT_NEAR(Watson(heavy), 16.0, 1e-12);
    const Result w = Estimate(heavy, Side{"", "7732-18-5"});
    EXPECT_NEAR(w.k0, 0.0435176 * 15 - 0.0968428, 1e-15);
    EXPECT_EQ(w.text, "Standard Water-Hydrocarbon");
}

TEST(PengRobinsonKijEstimate, NishiumiAraiTakeuchiGroups)
{
    for (bool swapped : {false, true}) {
        const Result r = swapped ? Estimate(kCO2, kMethane) : Estimate(kMethane, kCO2);
        EXPECT_EQ(r.text, "Nishiumi-Arai-Takeuchi (1988) Paraffin / Carbon Dioxide");
        // The larger critical volume is divided by the smaller, so swapping the compounds changes
        // nothing: 0.0986 / 0.094 = 1.049 gives a kij of about 0.1146.
        const double ratio = std::max(kMethane.vc / kCO2.vc, kCO2.vc / kMethane.vc);
        EXPECT_NEAR(r.k0, 1.0 - (0.883 + 0.0023 * ratio), 1e-14);
    }
    Side heavy{"AA", "x"};
    heavy.mw = 260.0;
    heavy.vc = 1.1;
    const Result hn = Estimate(heavy, kN2);
    EXPECT_EQ(hn.text, "Nishiumi-Arai-Takeuchi (1988) Heavy Hydrocarbon (C16+) / Nitrogen - Limiting Value");
    // The limiting value uses a critical volume of 0.93 instead of the 1.1 given, which yields
    // about 0.268; with 1.1 it would be about 0.314.
    EXPECT_NEAR(hn.k0, 1.0 - (0.982 - 0.0241 * (0.93 / kN2.vc)), 1e-14);
    std::string text;
    // The pair estimator reports no method for CO2 with nitrogen, but the group function called
    // directly has a value, and a negative one: 1 - 1.016 = -0.016.
    const double k = EstimateKijNishiumiAraiTakeuchi(kCO2.family, kN2.family, kCO2.cas, kN2.cas, text, kCO2.mw,
                                                     kN2.mw, kCO2.vc, kN2.vc, kCO2.omega, kN2.omega);
    EXPECT_NEAR(k, 1.0 - 1.016, 1e-15);
    EXPECT_EQ(text, "Nishiumi-Arai-Takeuchi (1988) Carbon Dioxide / Nitrogen");
    // For an unknown pair the function returns 0 and replaces the text left by the previous call,
    // so callers can tell this 0 from an estimate.
    const double none = EstimateKijNishiumiAraiTakeuchi("", "", "1-1", "2-2", text, 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(none, 0.0);
    EXPECT_EQ(text, "Invalid combination for Nishiumi-Arai");
}

TEST(PengRobinsonKijEstimate, WonBaltatuWalker)
{
    Side veryHeavy{"AA", "x"};
    // A boiling point of 900 K lies far above that of C16, so the fixed limit replaces the
    // calculated value.
    veryHeavy.tb = 900.0;
    veryHeavy.density = 1000.0;
    const Result h2s = Estimate(Side{"", "7783-06-4"}, veryHeavy);
    EXPECT_EQ(h2s.k0, 0.027);
    EXPECT_EQ(h2s.text, "Won-Baltatu-Walker Method kij set to 0.027 - Limiting Value for H2S / C16");
    // Dimethyl sulfide in either position.
    const double ratio = 2.0 * std::sqrt(190.564 * 503.0) / (190.564 + 503.0);
    Side dms{"", "75-18-3"};
    dms.tc = 503.0;
    for (bool swapped : {false, true}) {
        const Side& i = swapped ? kMethane : dms;
        const Side& j = swapped ? dms : kMethane;
        std::string text;
        const double k = EstimateKijWonBaltatuWalker(i.family, i.cas, j.cas, text, i.density, j.density, i.tb, j.tb,
                                                     i.tc, j.tc);
        // The ratio of means is about 0.893 here, which gives a kij near 0.475 in both orders.
        EXPECT_NEAR(k, 1.0 - std::pow(ratio, 5.67617385), 1e-12);
        EXPECT_EQ(text, "Won-Baltatu-Walker Method");
    }
    // The pair estimator has no rule for dimethyl sulfide.
    EXPECT_EQ(Estimate(dms, kMethane).text, "No Estimation Method Available - Set to Zero");
}

}  // namespace
