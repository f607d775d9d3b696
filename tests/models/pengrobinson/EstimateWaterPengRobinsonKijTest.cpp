/*
 * Runs the kij estimator for the water variant of Peng-Robinson over pairs chosen by CAS number
 * and family, and checks k0, k1, k2 and the method text. Its rules are not those of
 * EstimatePengRobinsonKij: hydrogen with a hydrocarbon gives 0 here, and hydrogen fluoride has no
 * rule. Sulfur compounds are compared with the shared Won-Baltatu-Walker function, and the last
 * test covers compounds that lack a figure.
 */
#include "models/pengrobinson/EstimateWaterPengRobinsonKij.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/pengrobinson/EstimatePengRobinsonKij.h"

namespace waterprkijtest {

// Inputs for one compound; brace lists depend on this member order. The default figures are
// plausible, so a pair fails to get an estimate only when a test withholds something on purpose.
struct Side {
    std::string family, cas;
    double density = 700.0, tb = 350.0, mw = 100.0, vc = 0.4, omega = 0.3, tc = 540.0;
};

// Standard density giving Watson factor K at boiling point tb.
double DensityForWatson(double K, double tb) { return std::cbrt(1.8 * tb) / K * 999.022; }

// The coefficients start at -1, a value no case expects, so an output that the estimator leaves
// unwritten shows up as a failure.
struct Result {
    std::string method;
    double k0 = -1.0, k1 = -1.0, k2 = -1.0;
};

// Passes each figure as an i, j pair in the order the estimator declares. No symmetry is applied
// here: a test that puts the hydrocarbon second really calls it that way.
Result Estimate(const Side& i, const Side& j)
{
    Result r;
    EstimateWaterPengRobinsonKij(i.family, j.family, i.cas, j.cas, r.method, r.k0, r.k1, r.k2, i.density, j.density,
                                 i.tb, j.tb, i.mw, j.mw, i.vc, j.vc, i.omega, j.omega, i.tc, j.tc);
    return r;
}

// Lets a test choose the Watson factor K directly: the density is derived from K and the default
// boiling point, so changing tb afterwards would change K. The CAS number stays the same for every
// call; family, molecular weight and K are what vary.
Side Hydrocarbon(double mw = 100.0, double K = 12.0, const std::string& family = "AA")
{
    Side s;
    s.family = family;
    s.cas = "142-82-5";
    s.mw = mw;
    s.density = DensityForWatson(K, s.tb);
    return s;
}

// Sets no family, so the compound can only be recognised by its CAS number.
Side Named(const std::string& cas)
{
    Side s;
    s.cas = cas;
    return s;
}

TEST(EstimateWaterPengRobinsonKij, RowsOfTheTable)
{
    Side methane{"AA", "74-82-8", 300.0, 111.66, 16.04, 0.0986, 0.011, 190.564};
    Side hexane{"AA", "110-54-3", 659.0, 341.88, 86.18, 0.368, 0.301, 507.6};
    const double gao = 1.0 - std::pow(2.0 * std::sqrt(190.564 * 507.6) / (190.564 + 507.6), 0.27);
    // The rows probe the edges of the rules. Water with K = 20 is held at 15 and gives 0.5559
    // instead of 0.7735. The two TEG rows sit on and just under the molecular weight where the
    // rule changes, and must agree. Estimates may be negative: mercury at 100 gives 0.9909 -
    // 0.2177 * 4.6052 = -0.0116. Glycerol with CO2 is the one row with a k1.
    struct Case {
        const char* what;
        Side i, j;
        double k0, k1;
        const char* method;
    } cases[] = {
        {"methane/n-hexane", methane, hexane, gao, 0.0, "Gao et al. Method"},
        {"water/K above 15", Named("7732-18-5"), Hydrocarbon(100.0, 20.0), 0.0435176 * 15.0 - 0.0968428, 0.0,
         "Standard Water-Hydrocarbon"},
        {"TEG/MW of n-hexane", Named("112-27-6"), Hydrocarbon(86.17536), 0.067484352, 0.0,
         "Halvorn Group Estimation Method for TEG / Hydrocarbon systems"},
        {"TEG/MW just below", Named("112-27-6"), Hydrocarbon(86.17536 - 1e-9), 0.067484352, 0.0,
         "Halvorn Group Estimation Method for TEG / Hydrocarbon systems"},
        {"CO2/glycerol", Named("124-38-9"), Named("56-81-5"), 0.645002, -109.494,
         "Halvorn Group Estimation Method for carbon dioxide and glycerol"},
        {"argon/K of 7", Named("7440-37-1"), Hydrocarbon(100.0, 7.0), 0.3770841, 0.0,
         "Halvorn Group Estimation Method for Argon / Hydrocarbon systems"},
        {"hydrogen", Hydrocarbon(), Named("1333-74-0"), 0.0, 0.0, "Standard Hydrogen-Hydrocarbon"},
        {"EG/aromatic", Named("107-21-1"), Hydrocarbon(78.0, 10.0, "AR"), -0.015, 0.0,
         "Halvorn Group Estimation Method for EG / Hydrocarbon systems"},
        {"mercury", Hydrocarbon(100.0), Named("7439-97-6"), 0.9909 - 0.2177 * std::log(100.0), 0.0,
         "Halvorn Group Estimation Method for Mercury / Hydrocarbon systems"},
        {"HF has no row", Named("7664-39-3"), Hydrocarbon(), 0.0, 0.0,
         "Set to zero by default - no available estimation method."},
        {"water/methanol", Named("7732-18-5"), Named("67-56-1"), 0.0, 0.0,
         "Set to zero by default - no available estimation method."},
        {"unknown family is no hydrocarbon", Hydrocarbon(100.0, 12.0, "Unknown"), Named("7732-18-5"), 0.0, 0.0,
         "Set to zero by default - no available estimation method."},
    };
    for (const Case& c : cases) {
        const Result r = Estimate(c.i, c.j);
        // 5e-8 is half a unit in the seventh decimal, the precision to which the argon value is
        // written.
        EXPECT_NEAR(r.k0, c.k0, 5e-8) << c.what;
        EXPECT_DOUBLE_EQ(r.k1, c.k1) << c.what;
        EXPECT_DOUBLE_EQ(r.k2, 0.0) << c.what;
        EXPECT_EQ(r.method, c.method) << c.what;
    }
}

TEST(EstimateWaterPengRobinsonKij, SulfurCompoundsTakeTheWonBaltatuWalkerEstimate)
{
    const Side hc = Hydrocarbon();
    for (const char* cas : {"75-08-1", "107-03-9", "7783-06-4", "74-93-1", "75-18-3", "75-15-0"}) {
        const Side s = Named(cas);
        std::string method;
        // The expected value comes from the shared function with the same argument order, so this
        // test checks that each CAS number is routed there, not the numbers themselves.
        const double expected = EstimateKijWonBaltatuWalker(s.family, s.cas, hc.cas, method, s.density, hc.density,
                                                            s.tb, hc.tb, s.tc, hc.tc);
        const Result r = Estimate(s, hc);
        EXPECT_DOUBLE_EQ(r.k0, expected) << cas;
        EXPECT_EQ(r.method, method) << cas;
    }
}

// A rule that would read a figure a compound lacks gives no estimate; one
// that does not read it keeps its own.
TEST(EstimateWaterPengRobinsonKij, NoEstimateFromAMissingFigure)
{
    Side methane{"AA", "74-82-8", 300.0, 111.66, 16.04, 0.0986, 0.011, 190.564};
    Side hexane{"AA", "110-54-3", 659.0, 341.88, 86.18, 0.368, 0.301, 507.6};
    Side noDensity = hexane;
    // -12321.0 marks a figure the compound does not have. It is an ordinary double, so a rule that
    // did not test for it would calculate with it.
    noDensity.density = -12321.0;
    Side noTc = hexane;
    noTc.tc = -12321.0;
    const double gao = 1.0 - std::pow(2.0 * std::sqrt(190.564 * 507.6) / (190.564 + 507.6), 0.27);
    // The water rule written out: K = 8.506 / 0.6596, about 12.89 and below the limit of 15, gives
    // a k0 of about 0.464.
    const double water = 0.0435176 * (std::cbrt(1.8 * 341.88) / (659.0 / 999.022)) - 0.0968428;
    const std::string none = kNoEstimateWithoutAFigure;
    struct Case {
        const char* what;
        Side i, j;
        double k0;
        std::string method;
    } cases[] = {
        {"water with n-hexane", Named("7732-18-5"), hexane, water, "Standard Water-Hydrocarbon"},
        {"water with n-hexane lacking its density", Named("7732-18-5"), noDensity, 0.0, none},
        {"TEG reads the molecular weight alone", Named("112-27-6"), noDensity, 0.067484352,
         "Halvorn Group Estimation Method for TEG / Hydrocarbon systems"},
        {"two hydrocarbons, one lacking Tc", methane, noTc, 0.0, none},
        {"Gao reads no density", methane, noDensity, gao, "Gao et al. Method"},
        {"hydrogen reads no figure", noDensity, Named("1333-74-0"), 0.0, "Standard Hydrogen-Hydrocarbon"},
    };
    // The same compound without a density fails with water but keeps its estimate with TEG and
    // methane, so the check must follow the choice of rule. Without an estimate the coefficients
    // must be 0, not left as they were.
    for (const Case& c : cases) {
        const Result r = Estimate(c.i, c.j);
        EXPECT_EQ(r.method, c.method) << c.what;
        EXPECT_NEAR(r.k0, c.k0, 1e-12) << c.what;
        EXPECT_EQ(r.k1, 0.0) << c.what;
        EXPECT_EQ(r.k2, 0.0) << c.what;
    }
}

}  // namespace waterprkijtest
