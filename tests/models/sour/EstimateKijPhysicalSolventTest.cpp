/*
 * Checks the choice of binary interaction parameters for pairs that involve physical solvents,
 * water, acid gases and hydrocarbons. Compounds are built once as constants, and tables of pairs
 * are run through EstimateKijPhysicalSolvent, which returns k0, k1, k2 and a text naming the
 * method. The text is compared along with the numbers, because a k0 of zero can come from a rule,
 * from the lack of a rule or from a missing figure. Further tests compare a pair with the general
 * estimator it is passed on to, check the cap on the Watson factor, and take away single figures
 * to see which rules depend on them.
 */
#include "models/sour/EstimateKijPhysicalSolvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/pengrobinson/EstimatePengRobinsonKij.h"

namespace physicalsolventkijtest {

using C = PhysicalSolventKijCompound;

// Gives all compounds the same density, boiling point and critical volume, since the expected
// numbers in the tables turn on critical temperature, molecular weight and acentric factor. A test
// that depends on density or boiling point sets its own.
C Make(const char* cas, const char* family, double Tc, double mw = 50.0, double omega = 0.1)
{
    C c;
    c.cas = cas;
    c.family = family;
    c.criticalT = Tc;
    c.molecularWeight = mw;
    c.acentric = omega;
    c.density = 700.0;
    c.boilingPoint = 300.0;
    c.criticalVolume = 0.2;
    return c;
}

const C kMethane = Make("74-82-8", "AA", 190.564, 16.043, 0.0114);
const C kHexane = Make("110-54-3", "AA", 507.6, 86.177, 0.3013);
const C kNonane = Make("111-84-2", "AA", 594.6, 128.26, 0.4435);
const C kToluene = Make("108-88-3", "AR", 591.75, 92.14, 0.264);
const C kButene = Make("106-98-9", "AE", 419.5, 56.11, 0.19);
const C kCO2 = Make("124-38-9", "", 304.21, 44.01, 0.2236);
const C kH2S = Make("7783-06-4", "", 373.5, 34.08, 0.09);
const C kSO2 = Make("7446-09-5", "", 430.8, 64.06, 0.245);
const C kNeon = Make("7440-01-9", "", 44.4, 20.18, 0.0);
const C kWater = Make("7732-18-5", "", 647.096, 18.015, 0.3449);
const C kMethanol = Make("67-56-1", "", 512.6, 32.04, 0.565);
const C kTEG = Make("112-27-6", "", 769.5, 150.17, 0.7585);
const C kPC = Make("108-32-7", "", 763.0, 102.09, 0.5);
const C kNMP = Make("872-50-4", "", 721.7, 99.13, 0.35);
const C kNFM = Make("4394-85-8", "", 768.0, 115.13, 0.4);
const C kTetraglyme = Make("143-24-8", "", 706.0, 222.28, 0.77);
const C kCoastal = Make("-1071024", "", 700.0, 250.0, 0.8);
const C kGenosorb = Make("-1000172", "", 700.0, 280.0, 0.8);

// Takes the compound by value, so the shared constant passed in stays unchanged and the copy
// differs in one figure; WithOmega works the same way.
C WithMW(C c, double mw)
{
    c.molecularWeight = mw;
    return c;
}
C WithOmega(C c, double omega)
{
    c.acentric = omega;
    return c;
}

// Method texts are compared whole, so this prefix must match the estimator's text to the letter,
// including the space at its end.
const std::string kGroup = "Halvorn Group Estimation Method for ";
const std::string kNone = "No Estimation Method Available - Set to Zero";

// One pair with its expected result. There is no field for k2 because the loops expect 0 for it in
// every row.
struct PairCase {
    const char* what;
    C i, j;
    double k0, k1;
    std::string method;
};

TEST(EstimateKijPhysicalSolvent, PairsTakeTheirRuleOrTableRow)
{
    // k0 = 1 - (2 sqrt(Tc1 Tc2) / (Tc1 + Tc2))^0.27. For methane and n-hexane the ratio is 622.03
    // / 698.16 = 0.891, which gives about 0.0307. Equal critical temperatures make the ratio 1 and
    // k0 zero, as the second row expects.
    const double gao = 1.0 - std::pow(2.0 * std::sqrt(kMethane.criticalT * kHexane.criticalT) /
                                          (kMethane.criticalT + kHexane.criticalT),
                                      0.27);
    // Distance of the acentric factor 0.3 below 0.396, here 0.096; the cubic in it gives about
    // 0.0058. The row with 0.5 lies above 0.396 and expects exactly 0, which the cubic would not
    // give.
    const double d = 0.396 - 0.3;
    // The acentric factor itself, for the quartic of the tetraglyme row, which comes to about
    // 0.0572.
    const double w = 0.3;
    // Rows name the two compounds in either order, and CO2 with PC appears both ways, because the
    // result must not depend on which comes first. The two TEG rows with a set molecular weight
    // lie on one line of slope -0.0018: 0.1686 - 0.0018 * 56.17536 = 0.067484352.
    const PairCase cases[] = {
        {"methane/n-hexane", kMethane, kHexane, gao, 0.0, "Gao et al. Method"},
        {"equal Tc", kHexane, kHexane, 0.0, 0.0, "Gao et al. Method"},
        {"CO2/PC", kCO2, kPC, -0.0546, 20.4428, kGroup + "Carbon Dioxide / Propylene Carbonate"},
        {"PC/CO2", kPC, kCO2, -0.0546, 20.4428, kGroup + "Carbon Dioxide / Propylene Carbonate"},
        {"H2S/PC keeps k1 0", kH2S, kPC, -0.0536, 0.0, kGroup + "Hydrogen Sulfide / Propylene Carbonate"},
        {"water/NMP", kWater, kNMP, -0.159375, 0.0, kGroup + "Water / NMP"},
        {"water/SO2", kSO2, kWater, 0.106445, -60.4788, kGroup + "Water + Sulfur Dioxide"},
        {"TEG/MW 30", kTEG, WithMW(kHexane, 30.0), 0.1686, 0.0, kGroup + "TEG / Hydrocarbon systems"},
        {"TEG/MW 86.17536", WithMW(kHexane, 86.17536), kTEG, 0.067484352, 0.0,
         kGroup + "TEG / Hydrocarbon systems"},
        {"TEG/aromatic", kTEG, kToluene, 0.056, 0.0, kGroup + "TEG / Hydrocarbon systems"},
        {"NFM/toluene", kNFM, kToluene, 0.02, 0.0, kGroup + "Aromatic / N-FORMYLMORPHOLINE"},
        {"NFM/1-butene", kButene, kNFM, 0.11, 0.0, kGroup + "olefin / N-FORMYLMORPHOLINE"},
        {"NFM/n-hexane", kNFM, kHexane, 0.28125, 0.0, kGroup + "Hydrocarbon / N-FORMYLMORPHOLINE"},
        {"PC/n-nonane", kPC, kNonane, 0.27, 0.0, kGroup + "Hydrocarbon / Propylene Carbonate"},
        {"PC/methane row", kMethane, kPC, 0.16, 0.0, kGroup + "Methane / Propylene Carbonate"},
        {"methanol/PC", kMethanol, kPC, 0.0, 0.0, kNone},
        {"Genosorb without a row", kGenosorb, kNonane, 0.0, 0.0, kNone},
        {"CoastalAGR omega 0.5", kCoastal, WithOmega(kNonane, 0.5), 0.0, 0.0,
         kGroup + "Coastal AGR + Hydrocarbon"},
        {"CoastalAGR omega 0.3", WithOmega(kNonane, 0.3), kCoastal,
         0.11004 * d - (0.272941 * d * d + 2.51663 * d * d * d), 0.0, kGroup + "Coastal AGR + Hydrocarbon"},
        {"tetraglyme omega 0.3", kTetraglyme, WithOmega(kNonane, 0.3),
         0.517348 * w * w - (0.205253 * w * w * w + 0.0990658 * w * w * w * w) - 0.338815 * w + 0.118584, 0.0,
         kGroup + "Tetraethylene Glycol Dimethyl Ether + Hydrocarbon"},
        // The three re-keyed rows match their compounds by CAS number.
        {"tetraglyme/neon", kNeon, kTetraglyme, 1.65195, 0.0,
         kGroup + "Tetraethylene Glycol Dimethyl Ether + Neon"},
        {"tetraglyme/SO2", kTetraglyme, kSO2, -0.285059, 0.0,
         kGroup + "Tetraethylene Glycol Dimethyl Ether + Sulfur Dioxide"},
        {"tetraglyme/H2S", kTetraglyme, kH2S, -0.232812, 0.0,
         kGroup + "Tetraethylene Glycol Dimethyl Ether + Hydrogen Sulfide"},
        // Two solvents: the first in the solvent order, for either CAS number.
        {"PC/NMP", kNMP, kPC, 0.0, 0.0, kNone},
        {"CO2/water", kCO2, kWater, 0.0, 0.0, kNone},
    };
    for (const PairCase& c : cases) {
        // Starts from -1, which no row expects, so an output that the estimator leaves unwritten
        // fails the comparison.
        double k0 = -1.0, k1 = -1.0, k2 = -1.0;
        std::string method;
        EstimateKijPhysicalSolvent(c.i, c.j, k0, k1, k2, method);
        // k0 may come out of a power or a polynomial, so it gets an absolute tolerance; k1 is a
        // plain table figure and must match to the last few digits.
        EXPECT_NEAR(k0, c.k0, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(k1, c.k1) << c.what;
        EXPECT_DOUBLE_EQ(k2, 0.0) << c.what;
        EXPECT_EQ(method, c.method) << c.what;
    }
}

TEST(EstimateKijPhysicalSolvent, HydrocarbonWithAnAcidGasUsesTheGeneralEstimators)
{
    double k0, k1, k2;
    std::string method, expected;
    EstimateKijPhysicalSolvent(kCO2, kMethane, k0, k1, k2, method);
    // The general estimator is called directly with the same figures and writes its own method
    // text into expected, so both the number and the text must agree with it.
    const double nat = EstimateKijNishiumiAraiTakeuchi(kCO2.family, kMethane.family, kCO2.cas, kMethane.cas, expected,
                                                       kCO2.molecularWeight, kMethane.molecularWeight,
                                                       kCO2.criticalVolume, kMethane.criticalVolume, kCO2.acentric,
                                                       kMethane.acentric);
    EXPECT_DOUBLE_EQ(k0, nat);
    EXPECT_EQ(method, expected);
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // and leaves its tail free.
    EXPECT_EQ(method.rfind("Nishiumi-Arai-Takeuchi", 0), 0u) << method;

    // Hydrogen sulfide goes to a different general estimator than carbon dioxide does, and here
    // the hydrocarbon comes first.
    EstimateKijPhysicalSolvent(kHexane, kH2S, k0, k1, k2, method);
    EXPECT_EQ(method.rfind("Won-Baltatu-Walker Method", 0), 0u) << method;
}

TEST(EstimateKijPhysicalSolvent, WaterWithAHeavyHydrocarbonCapsTheWatsonFactor)
{
    // K is the cube root of 1.8 times the boiling point, divided by the specific gravity. A
    // boiling point of 8000 / 1.8 and the density set below give 20 / 1 = 20. The expected k0 uses
    // 15 instead and comes to 0.5559, while 20 would give 0.7735.
    C heavy = kNonane;
    heavy.boilingPoint = 20.0 * 20.0 * 20.0 / 1.8;  // K = 20 at unit specific gravity
    heavy.density = 999.022;
    double k0, k1, k2;
    std::string method;
    EstimateKijPhysicalSolvent(kWater, heavy, k0, k1, k2, method);
    EXPECT_NEAR(k0, 0.0435176 * 15.0 - 0.0968428, 1e-12);
    EXPECT_EQ(method, "Standard Water-Hydrocarbon");
}

// A rule that would read a figure a compound lacks gives no estimate; a rule
// or a table row that does not read it keeps its own.
TEST(EstimateKijPhysicalSolvent, NoEstimateFromAMissingFigure)
{
    // Each copy lacks a single figure, marked by -12321, so a changed result can be traced to that
    // figure.
    C noDensity = kNonane;
    noDensity.density = -12321.0;
    C noTc = kHexane;
    noTc.criticalT = -12321.0;
    C noOmega = kNonane;
    noOmega.acentric = -12321.0;
    C noTcMethane = kMethane;
    noTcMethane.criticalT = -12321.0;
    // Expected for methane with n-nonane, about 0.0407: the formula needs just the two critical
    // temperatures, so the missing density must not block it.
    const double gao = 1.0 - std::pow(2.0 * std::sqrt(kMethane.criticalT * kNonane.criticalT) /
                                          (kMethane.criticalT + kNonane.criticalT),
                                      0.27);
    // Uses the library's own constant, so a change of its wording does not break the test.
    const std::string none = kNoEstimateWithoutAFigure;
    // A missing figure gives 0 and not the marker, so the method text is what tells these rows
    // from a true zero. The PC row still finds its 0.16 although methane has no critical
    // temperature, because the pair is matched by CAS number.
    const PairCase cases[] = {
        {"water with a hydrocarbon lacking its density", kWater, noDensity, 0.0, 0.0, none},
        {"two hydrocarbons, one lacking Tc", kMethane, noTc, 0.0, 0.0, none},
        {"tetraglyme with a hydrocarbon lacking omega", kTetraglyme, noOmega, 0.0, 0.0, none},
        {"a table row reads no figure", noTcMethane, kPC, 0.16, 0.0, kGroup + "Methane / Propylene Carbonate"},
        {"Gao reads no density", kMethane, noDensity, gao, 0.0, "Gao et al. Method"},
    };
    for (const PairCase& c : cases) {
        double k0 = -1.0, k1 = -1.0, k2 = -1.0;
        std::string method;
        EstimateKijPhysicalSolvent(c.i, c.j, k0, k1, k2, method);
        EXPECT_EQ(method, c.method) << c.what;
        EXPECT_NEAR(k0, c.k0, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(k1, c.k1) << c.what;
        EXPECT_DOUBLE_EQ(k2, 0.0) << c.what;
    }
}

}  // namespace physicalsolventkijtest
