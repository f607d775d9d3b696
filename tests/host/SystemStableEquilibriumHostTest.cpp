// A flash that answers 0 answers the stable equilibrium: no phase of the
// package's own model, one compound at 0.99 of it as a vapour or a liquid,
// lies below the tangent plane of the result's phases. Where the flash ends
// on a local equilibrium it says so with TOV_S_LOCAL_EQUILIBRIUM. Each case
// is one way a flash has ended on such a result; the trials are judged from
// the host's reads alone. The mixtures' PT and PH flashes whose own
// stability test missed such a trial go on to the stable split: they answer
// 0, with equal ln f in every present phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace stableequilibrium {

using hosttest::Message;

constexpr long kComposition = -4, kPressure = -1, kLnFugacityCoefficient = 4;
constexpr long kPT = 0, kPV = 1, kBubbleT = 2, kDewT = 3, kPH = 4, kTV = 5;
constexpr long kEnthalpy = 8;

struct StabilityCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long kind;
    // Answers 0 with two or more phases, not the warning.
    bool split = false;
    double H = 0.0;  // the PH flash's enthalpy, kJ/kmol
    double vapourFraction = 0.0;  // of the PV and TV flashes
    // When positive: the largest ln f gap, weighted by the compound's larger
    // mole fraction, between two present phases.
    double weightedGap = 0.0;
    // A phase of the model, as a vapour, that lies below the plane of the
    // answer the flash gave before: no trial at 0.99 undercuts that answer,
    // only the phase the near-pure vapours descend to.
    std::vector<double> deepVapour = {};
    // The same for a liquid.
    std::vector<double> deepLiquid = {};
};

void PrintTo(const StabilityCase& c, std::ostream* os) { *os << c.label; }

class StableEquilibrium : public ::testing::TestWithParam<StabilityCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(GetParam().package, GetParam().compounds, &pkg_));
    }
    void TearDown() override { hosttest::Terminate(); }

    // ln x + ln phi of each compound in the object; false when a read fails.
    bool PlaneOf(long obj, std::vector<double>& plane)
    {
        const long n = static_cast<long>(GetParam().z.size());
        long code = -1;
        const std::vector<double> x = hosttest::Array(pkg_, obj, kComposition, n, &code);
        if (code != 0) return false;
        const std::vector<double> lnPhi = hosttest::Array(pkg_, obj, kLnFugacityCoefficient, n, &code);
        if (code != 0) return false;
        plane.resize(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            if (!(x[i] > 0.0)) return false;
            plane[i] = std::log(x[i]) + lnPhi[i];
        }
        return true;
    }

    long pkg_ = -1;
};

TEST_P(StableEquilibrium, ASuccessHasNoTrialBelowItsPlaneOrSaysItIsLocal)
{
    const StabilityCase& c = GetParam();
    const long feed = hosttest::Object(pkg_, "Feed");
    const long trial = hosttest::Object(pkg_, "Trial");
    std::array<long, 3> phases = {hosttest::Object(pkg_, "Vapour"), hosttest::Object(pkg_, "Liquid1"),
                                  hosttest::Object(pkg_, "Liquid2")};
    ASSERT_EQ(hosttest::Define(pkg_, feed, 6, c.P, c.T, c.z), 0) << Message();
    if (c.kind == kPH) {
        const long one = 1;
        long code = -1;
        TovLetMultipleObjectDoubleValues(&pkg_, &feed, &one, &kEnthalpy, &c.H, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    std::array<double, 3> fractions = {c.vapourFraction, 0.0, 0.0};
    const long init = 0, liquids = 2, solid = 0, others = 0;
    long code = 12345;
    TovEquilibriumObjectFlash(&pkg_, &init, &c.kind, &liquids, &solid, &others, &feed, phases.data(),
                              fractions.data(), &code);
    if (code == TOV_S_LOCAL_EQUILIBRIUM && !c.split) {
        const std::string message = Message();
        EXPECT_NE(message.find("below the tangent plane"), std::string::npos) << c.label << ": " << message;
        EXPECT_TRUE(message.find("vapour of") != std::string::npos || message.find("liquid of") != std::string::npos)
            << c.label << ": " << message;
        return;
    }
    // A saturation search that ends where its incipient phase is off the
    // present phase's ln f has found no saturation point, and says so.
    if (code < 0 && (c.kind == kBubbleT || c.kind == kDewT)) {
        EXPECT_NE(Message().find("no saturation point"), std::string::npos) << c.label << ": " << Message();
        return;
    }
    ASSERT_EQ(code, 0) << c.label << ": " << Message();

    std::vector<std::vector<double>> planes, compositions;
    double T = 0.0, P = 0.0;
    for (size_t k = 0; k < phases.size(); ++k) {
        if (!(fractions[k] > 0.0)) continue;
        std::vector<double> plane;
        ASSERT_TRUE(PlaneOf(phases[k], plane)) << c.label << ": " << Message();
        planes.push_back(plane);
        compositions.push_back(hosttest::Array(pkg_, phases[k], kComposition, static_cast<long>(c.z.size()), &code));
        const long ids[2] = {-2, kPressure}, two = 2;
        double state[2] = {0.0, 0.0};
        TovGetMultipleObjectDoubleValues(&pkg_, &phases[k], &two, ids, state, &code);
        T = state[0];
        P = state[1];
    }
    ASSERT_FALSE(planes.empty()) << c.label;
    const size_t n = c.z.size();
    if (c.split) {
        // One equilibrium: ln x + ln phi (ln f less ln P) alike in every phase.
        EXPECT_GE(planes.size(), 2u) << c.label;
        for (size_t k = 1; k < planes.size(); ++k)
            for (size_t i = 0; i < n; ++i)
                EXPECT_NEAR(planes[k][i], planes[0][i], 1e-4) << c.label << ": ln f of " << c.compounds[i];
        if (c.kind == kPV || c.kind == kTV) {
            EXPECT_NEAR(fractions[0], c.vapourFraction, 1e-7) << c.label;
        }
    }
    if (c.weightedGap > 0.0) {
        for (size_t k = 1; k < planes.size(); ++k)
            for (size_t i = 0; i < n; ++i) {
                EXPECT_LE(std::fabs(planes[k][i] - planes[0][i]) * std::max(compositions[k][i], compositions[0][i]),
                          c.weightedGap)
                    << c.label << ": ln f of " << c.compounds[i];
            }
    }
    // The highest of the result's planes under trial w as a phase of type.
    const auto highestDistance = [&](const std::vector<double>& w, long type, double& highest) {
        std::vector<double> lnFw;
        if (hosttest::Define(pkg_, trial, type, P, T, w) != 0 || !PlaneOf(trial, lnFw)) return false;
        highest = -1e300;
        for (const std::vector<double>& plane : planes) {
            double tpd = 0.0;
            for (size_t i = 0; i < n; ++i) tpd += w[i] * (lnFw[i] - plane[i]);
            highest = std::max(highest, tpd);
        }
        return true;
    };
    if (!c.deepVapour.empty()) {
        double highest = 0.0;
        ASSERT_TRUE(highestDistance(c.deepVapour, 0, highest)) << c.label << ": " << Message();
        EXPECT_GE(highest, -1e-4) << c.label << ": the dense vapour undercuts a code-0 result";
    }
    if (!c.deepLiquid.empty()) {
        double highest = 0.0;
        ASSERT_TRUE(highestDistance(c.deepLiquid, 1, highest)) << c.label << ": " << Message();
        EXPECT_GE(highest, -1e-4) << c.label << ": the liquid undercuts a code-0 result";
    }
    for (size_t u = 0; u < n; ++u) {
        std::vector<double> w(n, n > 1 ? 0.01 / static_cast<double>(n - 1) : 1.0);
        if (n > 1) w[u] = 0.99;
        for (long type : {0L, 1L}) {
            double highest = 0.0;
            if (!highestDistance(w, type, highest)) continue;
            EXPECT_GE(highest, -1e-4) << c.label << ": the " << (type == 0 ? "vapour" : "liquid") << " of "
                                      << c.compounds[u] << " undercuts a code-0 result";
        }
    }
}

const StabilityCase kCases[] = {
    // A pure compound's phase chosen against its vapour pressure, far above
    // its critical temperature, not by the lower ln f of its two phases.
    {"pure sulfur dioxide, activity liquid far above Tc", "NRTL/Ideal/HC", {"Sulfur Dioxide"}, {1.0}, 1017.25,
     91266.4, kPT},
    // A dew point whose vapour a near-pure vapour undercuts.
    {"hydrogen with triethylene glycol, Grayson-Streed dew temperature", "GraysonStreed",
     {"Hydrogen", "Triethylene Glycol"}, {0.642152, 0.357848}, 121.216, 1164.5, kDewT},
    // A bubble point whose liquid and incipient vapour are undercut by
    // another phase; its temperature search ends off the incipient vapour's
    // ln f, and the flash refuses it.
    {"acid gases with butanol, PSRK bubble temperature",
     "PSRK",
     {"Carbon Dioxide", "Hydrogen Sulfide", "1-Butanol"},
     {0.460511, 0.260972, 0.278517},
     299.548,
     3835.99,
     kBubbleT},
    // Mixtures whose PT flash ended on two phases a near-pure liquid of
    // carbon dioxide undercut by about 1 and 0.6: the stable split has a
    // third phase.
    {"carbon monoxide and dioxide with pentane and hexane, PT", "APRNGL",
     {"Carbon Monoxide", "Carbon Dioxide", "n-Pentane", "n-Hexane"}, {0.0377887, 0.267718, 0.249644, 0.444849},
     120.615, 1.56634, kPT, true},
    {"nitrogen, carbon dioxide, propane and hexane, PT", "Amine",
     {"Nitrogen", "Carbon Dioxide", "Propane", "n-Hexane"}, {0.33514, 0.143686, 0.18794, 0.333233}, 131.616,
     212.978, kPT, true},
    // Two phases where a near-pure liquid of carbon dioxide undercut the
    // ones the flash ended on by 0.02.
    {"carbon dioxide with light alkanes, PT", "SARARegularSolution",
     {"Carbon Dioxide", "n-Heptane", "n-Hexane", "n-Butane", "Propane"},
     {0.245685, 0.0917618, 0.0526196, 0.251075, 0.358858}, 134.561, 2.12521, kPT, true},
    // The PH flash at the enthalpy of the stable three-phase split ended on
    // two phases near 112 K.
    {"carbon monoxide and dioxide with pentane and hexane, PH", "APRNGL",
     {"Carbon Monoxide", "Carbon Dioxide", "n-Pentane", "n-Hexane"}, {0.0377887, 0.267718, 0.249644, 0.444849},
     131.646, 1.56634, kPH, true, -23517.34306},
    // A plain vapour-liquid split, found by the guesses alone.
    {"natural gas, PT", "Peng-Robinson",
     {"Methane", "Ethane", "Propane", "n-Butane", "n-Pentane", "Carbon Dioxide", "Nitrogen"},
     {0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02}, 233.15, 5000.0, kPT, true},
    // Two liquids, carbon dioxide and the alkanes, with no vapour: the
    // lighter liquid is no vapour on the vapour root, whose ln f differ by 51.
    {"carbon dioxide with butane and pentadecane, two liquids, PT", "RefinerySRK",
     {"Carbon Dioxide", "n-Butane", "n-Pentadecane"}, {0.227894, 0.573705, 0.198401}, 131.179, 2.42818, kPT, true,
     0.0, 0.0, 1e-6},
    // Vapour-fraction searches whose last nudge to the asked fraction blended
    // a vapour's 0.4 of nitrogen or carbon monoxide into a liquid that holds
    // a trace of it.
    {"nitrogen, hexadecane and propane at half vapour, TV", "APRD", {"Nitrogen", "n-Hexadecane", "Propane"},
     {0.200304, 0.458971, 0.340726}, 127.677, 64464.2, kTV, true, 0.0, 0.5, 1e-6},
    {"carbon monoxide, ethane and hexane at half vapour, PV", "SRK", {"Carbon Monoxide", "Ethane", "n-Hexane"},
     {0.616467, 0.127357, 0.256176}, 126.56, 3.71285, kPV, true, 0.0, 0.5, 1e-6},
    // One liquid, where a dense vapour root of the vapour model lies 0.1 to
    // 0.4 below its plane: the near-pure vapours start above the plane and
    // descend to it. The splits lie 0.15, 0.11 and 0.002 below the liquid.
    {"hydrogen sulfide with alkanes, Grayson-Streed, 155.5 K, PT", "GraysonStreed",
     {"Hydrogen Sulfide", "n-Undecane", "n-Pentane", "n-Nonane", "n-Heptadecane"},
     {0.116852, 0.258947, 0.255851, 0.180223, 0.188126}, 155.501, 317.597, kPT, true, 0.0, 0.0, 0.0,
     {0.0327, 0.1736, 0.5334, 0.2580, 0.0023}},
    {"hydrogen sulfide with alkanes, Grayson-Streed, 156.6 K, PT", "GraysonStreed",
     {"Hydrogen Sulfide", "n-Undecane", "n-Pentane", "n-Nonane", "n-Heptadecane"},
     {0.116852, 0.258947, 0.255851, 0.180223, 0.188126}, 156.641, 317.597, kPT, true, 0.0, 0.0, 0.0,
     {0.0327, 0.1736, 0.5334, 0.2580, 0.0023}},
    {"carbon dioxide and propane with heavy alkanes, Grayson-Streed, PT", "GraysonStreed",
     {"Carbon Dioxide", "n-Hexadecane", "n-Nonadecane", "Propane"}, {0.211488, 0.235208, 0.375556, 0.177748},
     142.576, 438.059, kPT, true, 0.0, 0.0, 0.0, {0.1266, 0.0006, 0.00001, 0.87279}},
    // A benzene-rich phase at the vapour root beside a hydrogen-rich activity
    // liquid, found after the start split's stability test had parked an
    // empty vapour in the second liquid slot: the liquid converged there was
    // then tested at the vapour root, whose ln f of hydrogen lies 16 above
    // the liquid's, and the flash refused a split it had solved.
    {"hydrogen, nitrogen and benzene at 75 MPa, 121.9 K, PT", "Sour", {"Hydrogen", "Nitrogen", "Benzene"},
     {0.42274, 0.181621, 0.395639}, 121.8643539, 74976.3, kPT, true},
    {"hydrogen, nitrogen and benzene at 75 MPa, 110 K, PT", "Sour", {"Hydrogen", "Nitrogen", "Benzene"},
     {0.42274, 0.181621, 0.395639}, 110.0, 74976.3, kPT, true},
    // Three phases converged in the three slots, the light-gas-rich one in
    // the vapour slot liquid-like by its volume though its vapour root is the
    // same: lumping the two other liquids to give it a liquid slot lost one.
    // Of the alcohols a toluene-rich liquid of 0.05 % of the feed that lies
    // 1e-3 below the two liquids left (these 0.35 apart); of the glycols the
    // result check told a local equilibrium.
    {"nitrogen, alcohols and toluene, dense nitrogen beside two liquids, PT", "Amine",
     {"Nitrogen", "1-Propanol", "Ethanol", "Toluene"}, {0.387243, 0.215007, 0.339491, 0.0582592}, 145.018, 50466.0,
     kPT, true, 0.0, 0.0, 0.0, {}, {0.0591, 0.1252, 0.1765, 0.6392}},
    {"hydrogen with two glycols, dense hydrogen beside two liquids, PT", "PhysicalSolvent",
     {"Hydrogen", "Ethylene Glycol", "Triethylene Glycol"}, {0.261231, 0.400424, 0.338345}, 152.783, 94779.2, kPT,
     true},
    // The same where the liquid-like vapour is one of the two most mixed
    // phases: an acid-gas liquid (hydrogen sulfide 0.53, carbon dioxide 0.47)
    // beside an alkane liquid and an eicosane-rich one was lumped into the
    // alkane liquid, and the two liquids left lay 0.007 above the three.
    {"acid gases with alkanes, acid-gas liquid beside two alkane liquids, PT", "NGLPR",
     {"Hydrogen Sulfide", "Carbon Dioxide", "n-Nonane", "n-Pentadecane", "n-Octane", "n-Eicosane"},
     {0.0994152, 0.0847188, 0.294796, 0.148891, 0.307309, 0.0648703}, 150.33506, 54515.8, kPT, true, 0.0, 0.0, 0.0,
     {}, {0.527274, 0.472716, 1.6e-6, 1.2e-12, 8.7e-6, 2.4e-19}},
    // A dense hydrogen vapour liquid-like by its volume beside an alcohol
    // liquid and a hydrogen sulfide and methanol liquid of 4 to 18 % of the
    // feed: lumping the two liquids for the vapour's sake left one whose ln f
    // of hydrogen lay 0.045 to 0.27 off the others', and the flash refused.
    {"hydrogen, hydrogen sulfide, alcohols and potassium carbonate at 96 MPa, 90 K, PT", "ESRK",
     {"Hydrogen", "Hydrogen Sulfide", "Ethanol", "1-Butanol", "Methanol", "Potassium Carbonate"},
     {0.231233, 0.310681, 0.0721411, 0.263652, 0.0928223, 0.0294706}, 90.0, 96333.1, kPT, true},
    {"hydrogen, hydrogen sulfide, alcohols and potassium carbonate at 96 MPa, 95 K, PT", "ESRK",
     {"Hydrogen", "Hydrogen Sulfide", "Ethanol", "1-Butanol", "Methanol", "Potassium Carbonate"},
     {0.231233, 0.310681, 0.0721411, 0.263652, 0.0928223, 0.0294706}, 95.0, 96333.1, kPT, true},
    {"hydrogen, hydrogen sulfide, alcohols and potassium carbonate at 96 MPa, 96.5 K, PT", "ESRK",
     {"Hydrogen", "Hydrogen Sulfide", "Ethanol", "1-Butanol", "Methanol", "Potassium Carbonate"},
     {0.231233, 0.310681, 0.0721411, 0.263652, 0.0928223, 0.0294706}, 96.499058, 96333.1, kPT, true},
    // A reacting package's dense phase of its vapour model beside a
    // carbonate liquid, which no guess reaches unless it is iterated: a
    // carbonate- and CO2-rich one 0.27 below the vapour and carbonate liquid
    // the flash answered (the stable split is that phase and a liquid free of
    // carbonate, 0.066 lower), and a benzene-propanol one 0.28 below a
    // hydrogen vapour and a carbonate liquid.
    {"carbon oxides, ammonia, glycol, benzene and potassium carbonate at 64 MPa, PT", "Urea40",
     {"Carbon Monoxide", "Carbon Dioxide", "Ammonia", "Ethylene Glycol", "Benzene", "Potassium Carbonate"},
     {0.0418939, 0.197904, 0.1463, 0.087917, 0.29639, 0.229596}, 444.0193793, 64182.0, kPT, true, 0.0, 0.0, 0.0,
     {0.051889, 0.32272, 0.069619, 0.0045291, 0.11778, 0.43347}},
    {"hydrogen, nitrogen, benzene, propanol and potassium carbonate at 3 MPa, PT", "Urea40",
     {"Hydrogen", "Nitrogen", "Benzene", "1-Propanol", "Potassium Carbonate"},
     {0.252776, 0.0693533, 0.259345, 0.231707, 0.18682}, 408.3576243, 3017.48, kPT, false, 0.0, 0.0, 0.0,
     {0.0064513, 0.0036481, 0.47402, 0.51588, 1.5401e-09}},
    // A dense sour vapour beside a water-rich liquid, where an H2S-rich liquid
    // (0.52 H2S, 0.24 water, 0.15 methanol) lies 0.018 to 0.023 below both:
    // the pure H2S trial's first step headed below the plane, and its path
    // then ended on the water liquid (350 K) or on a point above the plane
    // (349 K, in the backup flash).
    {"acid gases, water and methanol at 79 MPa, 349 K, PT", "MargulesSOUR",
     {"Hydrogen Sulfide", "Carbon Dioxide", "Water", "Methanol"}, {0.375605, 0.425228, 0.16391, 0.0352569}, 349.0,
     79058.8, kPT, true, 0.0, 0.0, 0.0, {}, {0.519, 0.092, 0.241, 0.148}},
    {"acid gases, water and methanol at 79 MPa, 350 K, PT", "MargulesSOUR",
     {"Hydrogen Sulfide", "Carbon Dioxide", "Water", "Methanol"}, {0.375605, 0.425228, 0.16391, 0.0352569}, 350.0,
     79058.8, kPT, true, 0.0, 0.0, 0.0, {}, {0.519, 0.092, 0.241, 0.148}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StableEquilibrium, ::testing::ValuesIn(kCases));

// The control case answers 0, not the warning: the net is no blanket.
TEST(StableEquilibriumControl, APlainLiquidAnswersZero)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("Peng-Robinson", {"n-Hexane", "n-Heptane", "n-Octane"}, &pkg));
    const long feed = hosttest::Object(pkg, "Feed");
    std::array<long, 3> phases = {hosttest::Object(pkg, "V"), hosttest::Object(pkg, "L1"), hosttest::Object(pkg, "L2")};
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, 101.325, 300.0, {0.3, 0.4, 0.3}), 0) << Message();
    std::array<double, 3> fractions = {0.0, 0.0, 0.0};
    const long init = 0, liquids = 2, solid = 0, others = 0;
    long code = 12345;
    TovEquilibriumObjectFlash(&pkg, &init, &kPT, &liquids, &solid, &others, &feed, phases.data(), fractions.data(),
                              &code);
    EXPECT_EQ(code, 0) << Message();
    hosttest::Terminate();
}

}  // namespace stableequilibrium
