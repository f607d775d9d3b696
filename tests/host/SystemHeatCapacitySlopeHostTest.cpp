// A phase's Cp is the slope of its own H: where a model answers both with
// code 0, the central difference of H in T at the phase's composition and
// type agrees with Cp within 1 %. The rows are states where the two once
// differed (a density root stopped short of its last digits, a vapour read
// on the far side of its spinodal), and where a heat capacity beyond 1e6
// kJ/(kmol K) once answered code 0.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct CpSlopeRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long phaseType;
    // The difference step over T: near a critical point a shorter one, where
    // the curvature of H takes 1e-4 T's quotient percents off its slope.
    double step = 1e-4;
};

const CpSlopeRow kCpSlopeRows[] = {
    // Liquid water far below its triple point: H of roots a secant step short.
    {"BWR", {"Water"}, {1.0}, 125.967, 501.358, 1},
    {"BWRS", {"Water"}, {1.0}, 125.967, 501.358, 1},
    // The vapour root where its branch ends (a T-H flash stopped there with
    // H 2,549 for -55,346 kJ/kmol): Cp 925,350, and 1 mK colder the root is
    // the liquid's.
    {"BWR", {"Water"}, {1.0}, 125.967, 56.3483935, 0},
    // A cold heavy gas at 95 MPa, whose second-virial volume is negative:
    // residual and excess heat capacities of -4e8 and -1.4e6.
    {"GasWater",
     {"Carbon Dioxide", "Toluene", "1-Butanol", "1-Propanol", "Sulfur"},
     {0.195837, 0.118987, 0.262384, 0.238996, 0.183797},
     132.615,
     95241.8,
     0},
    // A dew point found where the vapour root ends: Cp 1.08e6.
    {"Steam95", {"n-Undecane"}, {1.0}, 553.920341, 990.366, 0},
    // Water's tables give a two-phase H at the total pressure and no Cp: the
    // Peng-Robinson Cp beside it read 52.7 against dH/dT 407.
    {"Steam95",
     {"Hydrogen Sulfide", "Benzene", "Water", "1-Butanol"},
     {0.336728, 0.313747, 0.270814, 0.0787104},
     280.2414723,
     2.41151,
     0},
    {"GasWater", {"Hydrogen", "Methanol", "Monoethanolamine"}, {0.0909905, 0.530753, 0.378257}, 128.532, 89837.3, 0},
    // The urea-synthesis liquid's H is that of the carbamate-free mixture
    // plus the carbamate's heat: Cp was the whole mixture's (86 against 24).
    {"Urea6", {"Ammonia", "Carbon Dioxide"}, {0.5, 0.5}, 300.0, 20000.0, 1},
    {"Urea6",
     {"Carbon Dioxide", "Hydrogen Sulfide", "Ammonia"},
     {0.45012, 0.254193, 0.295686},
     156.821,
     158.533,
     1},
    // H takes the slope of the heavy-oil alpha while Z solves with the
    // standard one: Cp and Cv were those of one alpha alone.
    {"APRHOB",
     {"Carbon Dioxide", "Toluene", "Ethanol", "Diisopropanolamine"},
     {0.293627, 0.287891, 0.176053, 0.242428},
     300.0,
     101.325,
     1},
    {"APRHOB",
     {"Carbon Dioxide", "Toluene", "Ethanol", "Diisopropanolamine"},
     {0.293627, 0.287891, 0.176053, 0.242428},
     600.882,
     10056.8,
     0},
    // The glycols' H took fitted slopes of their alpha, a sixth of the true
    // one at 125 K, with a second derivative that was no slope of the first
    // (pure ethylene glycol at 125 K: Cp 63 against dH/dT 823).
    {"APRNGL", {"Ethylene Glycol"}, {1.0}, 125.0, 500.0, 1},
    {"APRNGL", {"Ethylene Glycol"}, {1.0}, 300.0, 101.325, 1},
    {"APRNGL", {"Triethylene Glycol", "Methane"}, {0.95, 0.05}, 260.0, 5000.0, 1},
    {"APRNGL", {"Glycerol", "Carbon Dioxide"}, {0.9, 0.1}, 400.0, 3000.0, 1},
    // The Huron-Vidal residual Cp was the quotient of H from T - 0.01 K to
    // T, the slope half a step colder: 0.9 K below sulfur dioxide's Tc at its
    // saturation pressure the vapour read 2928 against dH/dT 2796 and the
    // liquid 3066 against 3194 (the standard Peng-Robinson ones agree).
    {"Ge_Peng-Robinson", {"Sulfur Dioxide"}, {1.0}, 429.924, 7786.5122, 0, 1e-7},
    {"Ge_Peng-Robinson", {"Sulfur Dioxide"}, {1.0}, 429.924, 7786.5122, 1, 1e-7},
    {"Ge_Peng-Robinson", {"Sulfur Dioxide"}, {1.0}, 430.5, 7854.47655, 0, 1e-7},
    // The sulfuric-acid model's Cp was a difference quotient of its H over
    // 0.01 K: taken backward from T it lagged half a step, and 0.3 K below
    // nitrogen's Peng-Robinson Tc at its saturation pressure, where Cp falls
    // by a tenth in 0.03 K, read 1103 against dH/dT 1058 in either phase.
    {"SULFON", {"Nitrogen"}, {1.0}, 125.9170792, 3346.87, 0, 1e-7},
    {"SULFON", {"Nitrogen"}, {1.0}, 125.9170792, 3346.87, 1, 1e-7},
    // Its H takes each pure compound's Peng-Robinson root of the phase type,
    // the other one where that root has ended: centred within 0.005 K of
    // such an end the quotient spanned both roots. A T-H flash's vapour
    // (pure carbon dioxide's vapour root ends near 133.9932 K at 570 kPa,
    // 17,500 kJ/kmol above its liquid root) read 46,786 against dH/dT 87,
    // and a T-V flash's liquid (n-hexane's liquid root ends near 474.823 K at
    // 752 kPa) 270,416 against 2,385.
    {"SULFON",
     {"Hydrogen", "Carbon Dioxide", "n-Octadecane", "n-Butane", "n-Hexadecane", "n-Nonadecane"},
     {0.9733226532, 0.02667723264, 1.497998252e-28, 1.141255806e-07, 4.48369328e-26, 1.680935138e-29},
     133.9951913,
     569.5573456,
     0,
     1e-6},
    {"SULFON",
     {"Carbon Dioxide", "n-Octadecane", "n-Hexane"},
     {0.03039253517, 0.8018776799, 0.1677297849},
     474.8223896,
     751.5533128,
     1,
     1e-6},
    // The Zudkevitch-Joffe alpha of its table compounds meets its blend at
    // 423.15 K and the generalised form at 473.15 K with kinks; the slopes of
    // alpha were central differences over 1e-5 T that straddled a seam
    // within reach of it. A dew point 1 mK below 423.15 K read Cp 69.78 for
    // a slope of H of 76.52 at 4 kPa, and at 2 MPa hydrogen sulfide 1 mK
    // below 423.15 K read 14,632 for 39.2, carbon dioxide 1 mK above
    // 473.15 K 35,903 for 45.5 (H itself went with the straddled slope).
    {"ZSRK",
     {"Nitrogen", "Hydrogen Sulfide", "Ethanol", "1-Butanol", "Ethylene Glycol", "Sulfolane"},
     {0.16672813668396838, 0.29434136832302255, 0.14633590017497533, 0.042307614798212136, 0.21164858623628485,
      0.13863839378353687},
     423.14887387429934,
     4.1613759956100793,
     0,
     1e-6},
    {"ZSRK", {"Hydrogen Sulfide"}, {1.0}, 423.149, 2000.0, 0, 1e-6},
    {"ZSRK", {"Carbon Dioxide"}, {1.0}, 473.151, 2000.0, 0, 1e-6},
    // Outside the vapour its H sums each pure compound's Peng-Robinson H,
    // and the overall (feed) type picks no root among three: the -12321
    // marker went in as the departure. Pure n-nonadecane's vapour root
    // appears at 155.6642 K at 8.3 kPa, H stepped by 25,564 kJ/kmol there,
    // and the feed of a bubble-P flash read Cp 8.2e6 with code 0.
    {"Urea40",
     {"Hydrogen Sulfide", "Ethane", "n-Octane", "n-Tetradecane", "n-Nonadecane"},
     {0.263731, 0.246292, 0.0999881, 0.112298, 0.277691},
     155.664,
     8.30291226827,
     6},
    // Benfield's liquid without the salt is ideal gas plus the Peng-Robinson
    // departure. The liquid root ends 2 mK above 456.744 K at 137.4 kPa,
    // the vapour's H 17,700 kJ/kmol above it: Cp differenced across that
    // end read 1.94e6 beside its slope of 11,086. The overall type has
    // three roots there and no H: the marker went in as the departure and
    // the feed of the dew-T flash read H 44,081 and Cp 1.3e6 with code 0.
    {"Benfield",
     {"Nitrogen", "Hydrogen Sulfide", "n-Hexane", "n-Dodecane"},
     {0.102044, 0.32725, 0.247235, 0.323471},
     456.744,
     137.372,
     1,
     1e-6},
    {"Benfield",
     {"Nitrogen", "Hydrogen Sulfide", "n-Hexane", "n-Dodecane"},
     {0.102044, 0.32725, 0.247235, 0.323471},
     456.744,
     137.372,
     6},
};

struct CpRead {
    long code;
    double cp, H;
};

double ReadOne(long pkg, long obj, long id, long* code)
{
    double v = -1.0;
    const long one = 1, unitSet = 0;
    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &v, &unitSet, code);
    return v;
}

CpRead ReadAt(long pkg, long obj, const CpSlopeRow& row, double T)
{
    CpRead r{-1, 0.0, 0.0};
    if (hosttest::Define(pkg, obj, row.phaseType, row.P, T, row.z) != 0) return r;
    long hCode = -1;
    r.cp = ReadOne(pkg, obj, 10, &r.code);
    r.H = ReadOne(pkg, obj, 8, &hCode);
    if (hCode != 0) r.code = hCode;
    return r;
}

std::string CpSlopeRowName(const CpSlopeRow& row)
{
    return std::string(row.package) + " " + row.compounds[0] + " " + hosttest::Number(row.T) + " K/" +
           hosttest::Number(row.P) + " kPa type " + std::to_string(row.phaseType);
}

// Cp, Cv, their residual and excess parts: none beyond 1e6 with code 0.
void ExpectNoHeatCapacityBeyond1e6(long pkg, long obj)
{
    for (long id : {10L, 11L, 17L, 18L, 44L, 45L}) {
        long code = -1;
        const double v = ReadOne(pkg, obj, id, &code);
        if (code == 0) {
            EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 1e6) << "id " << id << " = " << v;
        }
    }
}

void ExpectCpIsSlopeOfH(const CpSlopeRow& row, double relative)
{
    SCOPED_TRACE(CpSlopeRowName(row));
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
    const long obj = hosttest::Object(pkg, "state");
    const double dT = row.step * row.T;
    const CpRead at = ReadAt(pkg, obj, row, row.T);
    const CpRead down = ReadAt(pkg, obj, row, row.T - dT), up = ReadAt(pkg, obj, row, row.T + dT);
    ASSERT_EQ(hosttest::Define(pkg, obj, row.phaseType, row.P, row.T, row.z), 0) << Message();
    ExpectNoHeatCapacityBeyond1e6(pkg, obj);
    if (at.code == 0) {
        if (down.code == 0 && up.code == 0) {
            EXPECT_NEAR(at.cp, (up.H - down.H) / (2.0 * dT), relative * std::fabs(at.cp)) << "Cp = dH/dT";
        }
    }
    hosttest::Terminate();
}

TEST(HeatCapacity, IsTheSlopeOfHOrNoValue)
{
    for (const CpSlopeRow& row : kCpSlopeRows)
        ExpectCpIsSlopeOfH(row, 1e-2);
}

// Sulfur's freezing point in the compound list lies 15 K below the melting
// point of its formation data. Between the two the condensed H is the
// monoclinic solid's while Cp took the liquid's, extrapolated below its
// range (31.7 against dH/dT 25.0). The solid and liquid rows on either side
// hold the same.
const CpSlopeRow kGasificationCpRows[] = {
    {"Gasification_2010", {"Sulfur"}, {1.0}, 320.0, 8.5, 1},
    {"Gasification_2010", {"Sulfur"}, {1.0}, 373.5, 8.5, 1},
    {"Gasification_2010", {"Sulfur"}, {1.0}, 388.0, 8.5, 1},
    {"Gasification_2010", {"Sulfur"}, {1.0}, 400.0, 8.5, 1},
    // The liquid of a PT flash and that of a PV flash, both nearly sulfur:
    // Cp 37.23 against 30.84 and 161.11 against 157.01.
    {"Gasification_2010",
     {"Carbon Dioxide", "Hydrogen", "Ammonia", "1-Butanol", "Benzene", "Sulfur"},
     {7.5361118e-05, 9.1519715e-06, 0.00019981431, 0.02255334, 0.0076781195, 0.96948421},
     385.158,
     8.51918,
     1},
    {"Gasification_2010",
     {"Hydrogen", "Hydrogen Sulfide", "Ethanol", "Triethylene Glycol", "Sulfur"},
     {1.7050379e-05, 0.00019920395, 0.00073994698, 0.37143957, 0.62760422},
     387.829082,
     4.24977,
     1},
};

TEST(HeatCapacity, GasificationCondensedCpFollowsTheFormOfItsH)
{
    for (const CpSlopeRow& row : kGasificationCpRows)
        ExpectCpIsSlopeOfH(row, 1e-3);
}

// Far below their reduced range the Lee-Kesler reference fluids have no
// root: a trial stopped on an extremum of the isotherm (the pressure 73
// reduced units off), and the phase's values were made of it. A bubble
// point of hydrogen in heavy alkanes at 1.9 kPa was found at 54 K, with a
// Cp of 1e18 and an ln f read 70 from ln x + ln phi + ln P. Each flash now
// answers no phase there, or one whose values hold.
struct OutOfRootRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long kind;
};

const OutOfRootRow kOutOfRootRows[] = {
    {"LK",
     {"Hydrogen", "n-Nonadecane", "n-Pentadecane", "n-Heptane", "n-Undecane"},
     {0.0403729, 0.408213, 0.164362, 0.162314, 0.224739},
     273.653,
     1.86663,
     2},
    // The reference fluid has no liquid root at Tr 0.11: its vapour root
    // stood in and made a "liquid" of Z 0.385 with the simple fluid's liquid.
    {"LK", {"Sulfur"}, {1.0}, 142.9154624, 2.9203, 0},
    {"LK", {"Sulfur"}, {1.0}, 142.9154624, 2.9203, 7},
    // Near the critical point the bubble-temperature search ended where the
    // liquid root vanishes, with no vapour of the same ln phi there.
    {"LKP", {"n-Octadecane"}, {1.0}, 444.298, 1118.51, 2},
};

long FlashKind(long pkg, long feed, std::array<long, 3>& phases, std::array<double, 3>& fractions, long kind)
{
    const long init = 0, liquids = 2, solid = 0, others = 0;
    long code = -1;
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases.data(), fractions.data(),
                              &code);
    return code;
}

TEST(LeeKeslerWithoutRoot, NoFlashAnswersValuesOfNoRoot)
{
    for (const OutOfRootRow& row : kOutOfRootRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compounds[0] + " kind " + std::to_string(row.kind));
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
        const long feed = hosttest::Object(pkg, "feed");
        std::array<long, 3> phases{hosttest::Object(pkg, "v"), hosttest::Object(pkg, "l1"), hosttest::Object(pkg, "l2")};
        std::array<double, 3> fractions{};
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, row.P, row.T, row.z), 0) << Message();
        long code = -1;
        if (FlashKind(pkg, feed, phases, fractions, row.kind) == 0) {
            const long n = static_cast<long>(row.z.size());
            for (size_t k = 0; k < phases.size(); ++k) {
                if (!(fractions[k] > 0.0)) continue;
                const double cp = ReadOne(pkg, phases[k], 10, &code);
                if (code == 0) {
                    EXPECT_LT(cp, 1e6) << "phase " << k;
                }
                long xCode = -1, phiCode = -1, fCode = -1;
                const std::vector<double> x = hosttest::Array(pkg, phases[k], -4, n, &xCode);
                const std::vector<double> lnPhi = hosttest::Array(pkg, phases[k], 4, n, &phiCode);
                const std::vector<double> lnF = hosttest::Array(pkg, phases[k], 7, n, &fCode);
                const double P = ReadOne(pkg, phases[k], -1, &code);
                ASSERT_EQ(phiCode, 0) << "a present phase of a code-0 flash has ln phi, phase " << k;
                if (xCode != 0 || fCode != 0 || code != 0) continue;
                // A pure compound's bubble or dew point: the incipient phase
                // exists and has the same ln phi.
                if (n == 1 && row.kind != 0) {
                    const double T = ReadOne(pkg, phases[k], -2, &code);
                    const long probe = hosttest::Object(pkg, "incipient");
                    const long type = ReadOne(pkg, phases[k], -3, &code) == 0.0 ? 1 : 0;
                    ASSERT_EQ(hosttest::Define(pkg, probe, type, P, T, {1.0}), 0) << Message();
                    long other = -1;
                    const std::vector<double> incipient = hosttest::Array(pkg, probe, 4, n, &other);
                    ASSERT_EQ(other, 0) << "no incipient phase";
                    EXPECT_NEAR(incipient[0], lnPhi[0], 1e-3);
                }
                for (long i = 0; i < n; ++i)
                    if (x[static_cast<size_t>(i)] > 0.0) {
                        EXPECT_NEAR(lnF[static_cast<size_t>(i)],
                                    std::log(x[static_cast<size_t>(i)]) + lnPhi[static_cast<size_t>(i)] + std::log(P),
                                    1e-6)
                            << "phase " << k << " compound " << i;
                    }
            }
        }
        hosttest::Terminate();
    }
}

// Along an isobar the liquid's enthalpy rises with T wherever the model has
// a liquid: a blend of one fluid's liquid root and the other's vapour root
// read 88,000 kJ/kmol above the liquid 17 K warmer.
TEST(LeeKeslerWithoutRoot, TheLiquidEnthalpyRisesAlongAnIsobar)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("LK", {"Sulfur"}, &pkg));
    const long obj = hosttest::Object(pkg, "liquid");
    double last = -1e300;
    for (double T : {142.9154624, 150.0, 160.0, 180.0, 200.0, 250.0}) {
        SCOPED_TRACE(T);
        ASSERT_EQ(hosttest::Define(pkg, obj, 1, 2.9203, T, {1.0}), 0) << Message();
        long code = -1;
        const double H = ReadOne(pkg, obj, 8, &code);
        if (code != 0) continue;
        EXPECT_GT(H, last);
        last = H;
    }
    hosttest::Terminate();
}

}  // namespace

namespace {

// Kalina evaluates compounds other than ammonia and water with the
// Peng-Robinson classes: their Cv and speed of sound are the Peng-Robinson
// package's (Cv once read R lower, the gas constant taken off twice).
TEST(KalinaOtherCompounds, HeatCapacitiesAndSoundAreThePengRobinsonPackages)
{
    const std::vector<long> ids{8, 10, 11, 22};
    const long n = static_cast<long>(ids.size()), unitSet = 0;
    const struct {
        double T, P;
        long type;
    } states[] = {{300.0, 100.0, 0}, {220.0, 100.0, 1}};
    for (const auto& state : states) {
        SCOPED_TRACE("Sulfur Dioxide " + std::to_string(state.T) + " K type " + std::to_string(state.type));
        std::vector<std::vector<double>> values;
        for (const char* package : {"Kalina", "Peng-Robinson"}) {
            long pkg = -1, code = -1;
            ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(package, {"Sulfur Dioxide"}, &pkg));
            const long obj = hosttest::Object(pkg, "state");
            ASSERT_EQ(hosttest::Define(pkg, obj, state.type, state.P, state.T, {1.0}), 0) << Message();
            std::vector<double> v(ids.size(), -1.0);
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), v.data(), &unitSet, &code);
            ASSERT_EQ(code, 0) << package << ": " << Message();
            values.push_back(v);
            hosttest::Terminate();
        }
        for (size_t k = 0; k < ids.size(); ++k)
            EXPECT_NEAR(values[0][k], values[1][k], 1e-9 * std::fabs(values[1][k])) << "id " << ids[k];
    }
}

}  // namespace

namespace {

// A vapour root's Cp grows without bound as T falls to the end of its
// branch, where dP/drho vanishes. Bisecting toward that temperature, every
// Cp read with code 0 stays below 1e6 kJ/(kmol K): the root close to it is
// no phase.
struct SpinodalRow {
    const char* package;
    const char* compound;
    double P, below, above;  // the vapour's branch ends between the two temperatures
};

const SpinodalRow kSpinodalRows[] = {
    // Pure sulfur as the gravity gas: Cp 1.6e6 once read at a dew point.
    {"GasWaterMK2", "Sulfur", 356.1894928, 128.9039, 128.9041},
};

TEST(HeatCapacity, StaysBelow1e6TowardTheEndOfAVapourBranch)
{
    for (const SpinodalRow& row : kSpinodalRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compound);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, {row.compound}, &pkg));
        const long obj = hosttest::Object(pkg, "state");
        double low = row.below, high = row.above;
        for (int k = 0; k < 45; ++k) {
            const double T = 0.5 * (low + high);
            ASSERT_EQ(hosttest::Define(pkg, obj, 0, row.P, T, {1.0}), 0) << Message();
            long zCode = -1, cpCode = -1;
            const double Z = ReadOne(pkg, obj, 1, &zCode), cp = ReadOne(pkg, obj, 10, &cpCode);
            if (cpCode == 0) {
                EXPECT_LT(std::fabs(cp), 1e6) << "at " << hosttest::Number(T) << " K";
            }
            // On the vapour's own branch Z is well above the other root's.
            (zCode == 0 && Z > 0.3 ? high : low) = T;
        }
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// A heavy liquid far below its vapour pressure has a Z of 1e-8 to 1e-11
// beside a vapour root near 1: its root once kept only the vapour's absolute
// digits, so that H jumped by hundreds of kJ/kmol over a micro-kelvin, and
// at 1e-6 kPa a liquid read could answer the vapour's root. Read as a
// liquid, Z stays the liquid's, Cp is the central difference of H within
// 1e-4, and H at T(1 + 1e-6) lies Cp dT above H at T.
struct LowPressureLiquidRow {
    const char* package;
    const char* compound;
    double T, P;
};

const LowPressureLiquidRow kLowPressureLiquidRows[] = {
    {"Peng-Robinson", "Triethylene Glycol", 325.6, 1.5e-4},
    {"Peng-Robinson", "Triethylene Glycol", 325.6, 1e-6},
    {"Peng-Robinson", "n-Eicosane", 330.0, 1e-4},
    {"SRK", "Glycerol", 330.0, 1.5e-4},
    {"SRK", "n-Eicosane", 330.0, 1e-6},
    {"PSRK", "Triethylene Glycol", 330.0, 1e-6},
    {"Ge_Peng-Robinson", "Glycerol", 330.0, 1.5e-4},
    {"APRHOB", "Glycerol", 330.0, 1e-6},
    {"BK10", "n-Eicosane", 330.0, 1.5e-4},
    {"Kalina", "Triethylene Glycol", 325.6, 1.5e-4},
    {"Urea40", "Glycerol", 330.0, 1e-4},
    {"RefinerySRK", "Glycerol", 330.0, 1e-6},
};

TEST(HeatCapacity, IsTheSlopeOfHForLiquidsFarBelowTheirVapourPressure)
{
    for (const LowPressureLiquidRow& row : kLowPressureLiquidRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compound + " " + hosttest::Number(row.T) + " K/" +
                     hosttest::Number(row.P) + " kPa");
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, {row.compound}, &pkg));
        const long obj = hosttest::Object(pkg, "state");
        const CpSlopeRow state{row.package, {row.compound}, {1.0}, row.T, row.P, 1};
        const double dT = 1e-4 * row.T, step = 1e-6 * row.T;
        const CpRead at = ReadAt(pkg, obj, state, row.T);
        long zCode = -1;
        const double Z = ReadOne(pkg, obj, 1, &zCode);
        const CpRead down = ReadAt(pkg, obj, state, row.T - dT), up = ReadAt(pkg, obj, state, row.T + dT);
        const CpRead next = ReadAt(pkg, obj, state, row.T + step);
        hosttest::Terminate();
        EXPECT_EQ(zCode, 0);
        EXPECT_LT(Z, 1e-6) << "the liquid's root";
        for (const CpRead* read : {&at, &down, &up, &next}) EXPECT_EQ(read->code, 0);
        if (at.code != 0 || down.code != 0 || up.code != 0 || next.code != 0) continue;
        EXPECT_NEAR(at.cp, (up.H - down.H) / (2.0 * dT), 1e-4 * std::fabs(at.cp)) << "Cp = dH/dT";
        EXPECT_NEAR(next.H - at.H, at.cp * step, 1e-3 * std::fabs(at.cp * step)) << "H over a micro-kelvin";
    }
}

}  // namespace

namespace {

// The water Peng-Robinson Z solves with pair rules of their own (water pairs
// blended by the polar fraction, salt, glycerol and methanol rules, a second
// set for a light water-rich root): H, S, Cp and d ln phi/dT are those of
// that a(T). Along an isobar Cp is the slope of H, dH = T dS, the residual
// H is -RT^2 sum x_i d ln phi_i/dT, and the d ln phi/dT read is the slope
// of the ln phi read; so is d ln phi/dn in the composition, where the salt
// molality and the polar fraction move the pair rules too.
struct WaterRuleRow {
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long phaseType;
};

const WaterRuleRow kWaterRuleRows[] = {
    {{"Water", "Methanol", "Methane"}, {0.5, 0.3, 0.2}, 300.0, 3000.0, 1},
    {{"Water", "Methanol", "Methane"}, {0.05, 0.05, 0.9}, 330.0, 2000.0, 0},
    {{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"}, {0.6, 0.15, 0.1, 0.15}, 330.0, 20000.0, 1},
    {{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"}, {0.02, 0.15, 0.1, 0.73}, 390.0, 2000.0, 0},
    {{"Water", "Ethylene Glycol", "n-Hexane"}, {0.6, 0.3, 0.1}, 280.0, 100.0, 1},
    {{"Water", "NaClBrine", "Methane", "Nitrogen"}, {0.85, 0.03, 0.07, 0.05}, 330.0, 2000.0, 1},
    {{"Glycerol", "Water"}, {0.4, 0.6}, 390.0, 2000.0, 1},
    // Water-rich and lighter than 300 kg/m3: the second rule set.
    {{"Water", "Carbon Dioxide", "Methane"}, {0.9, 0.05, 0.05}, 450.0, 100.0, 0},
    // A polar fraction of 0.5, inside the blend of the aqueous and non-aqueous values.
    {{"Water", "Methanol", "Methane"}, {0.4999, 0.0001, 0.5}, 280.0, 20000.0, 1},
};

constexpr long kResidualH = 15;
constexpr double kGasR = 8.31439;

// ln phi at T and composition z, with d ln phi/dT and d ln phi_i/dn_j when asked.
std::vector<double> LnPhiAt(long pkg, const WaterRuleRow& row, double T, const std::vector<double>& z,
                            std::vector<double>* dT = nullptr, std::vector<double>* dN = nullptr)
{
    const size_t n = z.size();
    std::vector<double> lnPhi(n), slope(n), dP(n), byN(n * n);
    const long flags = 8, size = static_cast<long>(n * n);
    long code = -1;
    TovGetFugacityCoeff(&pkg, &flags, &row.P, &T, &row.phaseType, z.data(), lnPhi.data(), slope.data(), dP.data(),
                        byN.data(), &size, &code);
    EXPECT_EQ(code, 0) << Message();
    if (dT != nullptr) *dT = slope;
    if (dN != nullptr) *dN = byN;
    return lnPhi;
}

TEST(WaterPengRobinson, ThermalValuesAndLnPhiSlopesAreThoseOfTheRulesZSolvesWith)
{
    for (const WaterRuleRow& row : kWaterRuleRows) {
        SCOPED_TRACE(std::string(row.compounds[0]) + "/" + row.compounds[1] + " " + hosttest::Number(row.T) +
                     " K/" + hosttest::Number(row.P) + " kPa type " + std::to_string(row.phaseType));
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("APRNGL", row.compounds, &pkg));
        const long obj = hosttest::Object(pkg, "state");
        const auto read = [&](double T) {
            std::vector<double> v(4, -1.0);
            EXPECT_EQ(hosttest::Define(pkg, obj, row.phaseType, row.P, T, row.z), 0) << Message();
            const std::vector<long> ids{hosttest::kEnthalpy, hosttest::kEntropy, hosttest::kCp, kResidualH};
            const long count = static_cast<long>(ids.size()), unitSet = 0;
            long code = -1;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &count, ids.data(), v.data(), &unitSet, &code);
            EXPECT_EQ(code, 0) << Message();
            return v;
        };
        const double d = 0.01, h = 1e-3 * row.T;
        const std::vector<double> at = read(row.T), up = read(row.T + d), down = read(row.T - d);
        const double dH = up[0] - down[0];
        EXPECT_NEAR(dH / (2.0 * d), at[2], 1e-4 * std::fabs(at[2]) + 1e-3) << "Cp = dH/dT";
        EXPECT_NEAR(dH, row.T * (up[1] - down[1]), 1e-4 * std::fabs(dH) + 1e-4) << "dH = T dS";
        std::vector<double> dT, dN;
        LnPhiAt(pkg, row, row.T, row.z, &dT, &dN);
        const std::vector<double> hi = LnPhiAt(pkg, row, row.T + h, row.z), lo = LnPhiAt(pkg, row, row.T - h, row.z);
        double sum = 0.0;
        for (size_t i = 0; i < row.z.size(); ++i) {
            const double slope = (hi[i] - lo[i]) / (2.0 * h);
            EXPECT_NEAR(dT[i], slope, 1e-5 * std::fabs(slope) + 1e-7) << "d ln phi/dT of compound " << i;
            sum += row.z[i] * slope;
        }
        const double hres = -kGasR * row.T * row.T * sum;
        EXPECT_NEAR(at[3], hres, 1e-4 * std::fabs(hres) + 1e-2) << "H_res from d ln phi/dT";
        // Moving e from the last compound to compound j: d ln phi_i = (dN_ij - dN_i,last) e.
        const size_t n = row.z.size(), last = n - 1;
        const double e = 1e-7;
        for (size_t j = 0; j < last; ++j) {
            std::vector<double> more = row.z, less = row.z;
            more[j] += e;
            more[last] -= e;
            less[j] -= e;
            less[last] += e;
            const std::vector<double> up = LnPhiAt(pkg, row, row.T, more), down = LnPhiAt(pkg, row, row.T, less);
            for (size_t i = 0; i < n; ++i) {
                const double slope = (up[i] - down[i]) / (2.0 * e);
                EXPECT_NEAR(dN[i * n + j] - dN[i * n + last], slope, 1e-5 * std::fabs(slope) + 1e-5)
                    << "d ln phi_" << i << "/dn_" << j;
            }
        }
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// Far below their reduced range the BWR isotherms wiggle. The densest root
// could have a Cv below 0 (a BWRS liquid of Cp 1.94 kJ/(kmol K) at 316 K
// that five flash kinds answered), and where a search ended on it from the
// vapour's side, a step in T read a root hundreds of K away in H (a dew
// point whose vapour read Cp 16,933 against dH/dT -9.8e6; PH and PS flashes
// at a PT result's own H or S answering 214 K for 478 K). Every present
// phase of a code-0 flash is now a state of the model, and a PH or PS flash
// at the PT result's H or S comes back to its temperature or fails.
struct BWRFlashRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    std::vector<long> kinds;  // 4 PH, 7 dew P, 8 HV, 9 PS, 16 TH
};

const std::vector<const char*> kAcidGasAlcohols{"Carbon Dioxide", "Hydrogen Sulfide", "1-Butanol", "1-Propanol",
                                                "Diethanolamine"};
const std::vector<double> kAcidGasAlcoholsZ{0.230003, 0.136463, 0.271365, 0.234187, 0.127982};
const std::vector<const char*> kNitrogenHeavies{"Nitrogen", "n-Tridecane", "n-Heptadecane", "n-Dodecane"};
const std::vector<double> kNitrogenHeaviesZ{0.143587, 0.438098, 0.251062, 0.167252};
const std::vector<const char*> kMonoxideHeavies{"Carbon Monoxide", "n-Hexane", "n-Heptadecane"};
const std::vector<double> kMonoxideHeaviesZ{0.312142, 0.223029, 0.464829};

const BWRFlashRow kBWRFlashRows[] = {
    {"BWRS", kAcidGasAlcohols, kAcidGasAlcoholsZ, 315.788, 3.79637, {4, 9, 16, 8}},
    {"BWR", kAcidGasAlcohols, kAcidGasAlcoholsZ, 315.788, 3.79637, {4, 9}},
    {"BWR", kNitrogenHeavies, kNitrogenHeaviesZ, 141.764, 2485.31, {7, 4, 9}},
    {"BWR", kMonoxideHeavies, kMonoxideHeaviesZ, 131.611, 8.53158, {4, 9}},
    {"BWRS", kMonoxideHeavies, kMonoxideHeaviesZ, 131.611, 8.53158, {4, 9}},
    {"BWR", kMonoxideHeavies, kMonoxideHeaviesZ, 340.867, 3.25665, {9}},
    {"BWR", {"n-Nonadecane"}, {1.0}, 477.872, 1.55335, {4, 9}},
    {"BWRS", {"n-Nonadecane"}, {1.0}, 477.872, 1.55335, {4, 9}},
};

double BulkValue(long pkg, long feed, std::array<long, 3>& phases, std::array<double, 3>& fractions, long id)
{
    const long liquids = 2, solid = 0, others = 0, one = 1, unitSet = 0;
    double v = hosttest::kMissing;
    long code = -1;
    TovGetMultipleBulkObjectDoubleValues(&pkg, &liquids, &solid, &others, &feed, phases.data(), fractions.data(), &one,
                                         &id, &v, &unitSet, &code);
    return code == 0 ? v : hosttest::kMissing;
}

// Cp, Cv and the slope of H of one present phase, read at its own state on
// a probe object.
void ExpectAState(long pkg, long phase, long probe, size_t n)
{
    long code = -1;
    const double T = ReadOne(pkg, phase, hosttest::kTemperature, &code);
    const double P = ReadOne(pkg, phase, hosttest::kPressure, &code);
    const long type = static_cast<long>(ReadOne(pkg, phase, hosttest::kPhaseType, &code));
    long xCode = -1;
    const std::vector<double> x = hosttest::Array(pkg, phase, hosttest::kComposition, static_cast<long>(n), &xCode);
    ASSERT_EQ(xCode, 0) << Message();
    ASSERT_EQ(hosttest::Define(pkg, probe, type, P, T, x), 0) << Message();
    long cpCode = -1, cvCode = -1;
    const double cp = ReadOne(pkg, probe, hosttest::kCp, &cpCode), cv = ReadOne(pkg, probe, 11, &cvCode);
    ASSERT_EQ(cpCode, 0) << "type " << type << " at " << hosttest::Number(T) << " K: " << Message();
    ASSERT_EQ(cvCode, 0) << "type " << type << " at " << hosttest::Number(T) << " K: " << Message();
    EXPECT_GT(cv, 0.0);
    EXPECT_GE(cp, cv);
    const double dT = 1e-4 * T;
    double H[3];
    bool read[3];
    for (int side = 0; side < 3; ++side) {
        ASSERT_EQ(hosttest::Define(pkg, probe, type, P, T + (side - 1) * dT, x), 0) << Message();
        long hCode = -1;
        H[side] = ReadOne(pkg, probe, hosttest::kEnthalpy, &hCode);
        read[side] = hCode == 0;
    }
    ASSERT_TRUE(read[1]);
    const auto near = [cp](double slope) { return std::fabs(slope - cp) <= 1e-3 * std::fabs(cp); };
    const bool central = read[0] && read[2] && near((H[2] - H[0]) / (2.0 * dT));
    const bool below = read[0] && near((H[1] - H[0]) / dT), above = read[2] && near((H[2] - H[1]) / dT);
    EXPECT_TRUE(central || below || above) << "type " << type << " at " << hosttest::Number(T) << " K: Cp " << cp
                                           << " against dH/dT " << (H[2] - H[0]) / (2.0 * dT);
}

// The PT flash at the row's state, then each kind at the PT result's values;
// a fatal failure ends the row.
void RunBWRFlashRow(const BWRFlashRow& row)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
    const long feed = hosttest::Object(pkg, "feed"), probe = hosttest::Object(pkg, "probe");
    std::array<long, 3> phases{hosttest::Object(pkg, "v"), hosttest::Object(pkg, "l1"), hosttest::Object(pkg, "l2")};
    const auto check = [&](const std::array<double, 3>& fractions) {
        for (size_t k = 0; k < phases.size(); ++k)
            if (fractions[k] > 0.0) {
                SCOPED_TRACE("phase " + std::to_string(k));
                ExpectAState(pkg, phases[k], probe, row.z.size());
            }
    };
    std::array<double, 3> pt{};
    ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, row.P, row.T, row.z), 0) << Message();
    const long ptCode = FlashKind(pkg, feed, phases, pt, hosttest::kPT);
    double H = hosttest::kMissing, S = hosttest::kMissing, V = hosttest::kMissing;
    if (ptCode == 0) {
        ASSERT_NO_FATAL_FAILURE(check(pt)) << "PT";
        H = BulkValue(pkg, feed, phases, pt, hosttest::kEnthalpy);
        S = BulkValue(pkg, feed, phases, pt, hosttest::kEntropy);
        V = BulkValue(pkg, feed, phases, pt, 2);
    }
    for (long kind : row.kinds) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const bool byH = kind == 4 || kind == 16 || kind == 8, byS = kind == 9;
        if ((byH && H == hosttest::kMissing) || (byS && S == hosttest::kMissing)) continue;
        if (kind == 8 && !(pt[0] > 0.0 && V != hosttest::kMissing)) continue;
        // PH, PS and HV start away from the PT result's temperature.
        const double T = kind == 4 || kind == 9 || kind == 8 ? 1.05 * row.T + 5.0 : row.T;
        const double P = kind == 8 ? 1.1 * row.P : row.P;
        ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, P, T, row.z), 0) << Message();
        std::vector<std::pair<long, double>> lets;
        if (byH) lets.push_back({hosttest::kEnthalpy, H});
        if (byS) lets.push_back({hosttest::kEntropy, S});
        if (kind == 8) lets.push_back({2, V});
        for (const auto& [id, value] : lets) {
            const long one = 1;
            long code = -1;
            TovLetMultipleObjectDoubleValues(&pkg, &feed, &one, &id, &value, &code);
            ASSERT_EQ(code, 0) << Message();
        }
        std::array<double, 3> fractions{kind == 7 ? 1.0 : 0.0, 0.0, 0.0};
        if (FlashKind(pkg, feed, phases, fractions, kind) != 0) continue;
        ASSERT_NO_FATAL_FAILURE(check(fractions));
        if (kind != 4 && kind != 9) continue;
        long code = -1;
        for (size_t k = 0; k < phases.size(); ++k)
            if (fractions[k] > 0.0) {
                EXPECT_NEAR(ReadOne(pkg, phases[k], hosttest::kTemperature, &code), row.T, 1e-2)
                    << "the PT result's temperature";
                break;
            }
    }
}

TEST(BWRRoots, EveryPhaseOfACodeZeroFlashIsAStateOfTheModel)
{
    for (const BWRFlashRow& row : kBWRFlashRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compounds[0] + " " + hosttest::Number(row.T) + " K/" +
                     hosttest::Number(row.P) + " kPa");
        RunBWRFlashRow(row);
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// Cp within a thousandth of the central difference of H, and no heat
// capacity of the phase read with code 0 beyond 1e6 kJ/(kmol K).
const CpSlopeRow kCloseSlopeRows[] = {
    // Far above their Tc nitrogen and carbon monoxide have the floored Soave
    // alpha, a constant, which took the Soave line's slopes: Cp 124.458
    // against dH/dT 122.826, and 142.451 against 140.127.
    {"KabadiDannerTwu",
     {"Nitrogen", "Benzene", "Monoethanolamine"},
     {0.538124, 0.406643, 0.0552332},
     1061.15,
     67359.3,
     1},
    {"SRK", {"Carbon Monoxide", "Triethylene Glycol"}, {0.740585, 0.259415}, 1079.59, 70604.2, 1},
    {"SRK", {"Carbon Monoxide"}, {1.0}, 1061.15, 70604.2, 1},
    // A gas with a salt: the excess Cv took the pure salt's virial-gas Cv of
    // -2.2e7, which no read answers (a dew-pressure and a dew-temperature
    // vapour, then a cold one): 1.2e6, 1.8e6 and 4.7e6.
    {"GasWater",
     {"Hydrogen Sulfide", "Ammonia", "Water", "Potassium Carbonate"},
     {0.311695, 0.174211, 0.248784, 0.26531},
     437.101,
     2885.07577736,
     0},
    {"GasWater",
     {"Hydrogen Sulfide", "Ammonia", "Water", "Potassium Carbonate"},
     {0.311695, 0.174211, 0.248784, 0.26531},
     451.994030524,
     4202.58,
     0},
    {"GasWater",
     {"Carbon Dioxide", "Carbon Monoxide", "1-Butanol", "Potassium Carbonate"},
     {0.0991233, 0.386775, 0.299563, 0.214539},
     125.625,
     8.83797,
     0},
};

void ExpectCpWithinAThousandthOfTheSlope(const CpSlopeRow& row)
{
    SCOPED_TRACE(CpSlopeRowName(row));
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
    const long obj = hosttest::Object(pkg, "state");
    const double dT = row.step * row.T;
    const CpRead down = ReadAt(pkg, obj, row, row.T - dT), up = ReadAt(pkg, obj, row, row.T + dT);
    const CpRead at = ReadAt(pkg, obj, row, row.T);
    ExpectNoHeatCapacityBeyond1e6(pkg, obj);
    hosttest::Terminate();
    ASSERT_EQ(at.code, 0);
    ASSERT_EQ(down.code, 0);
    ASSERT_EQ(up.code, 0);
    EXPECT_NEAR(at.cp, (up.H - down.H) / (2.0 * dT), 1e-3 * std::fabs(at.cp)) << "Cp = dH/dT";
}

TEST(HeatCapacity, IsTheSlopeOfHWithinAThousandthAndBelow1e6)
{
    for (const CpSlopeRow& row : kCloseSlopeRows)
        ExpectCpWithinAThousandthOfTheSlope(row);
}

// A dense liquid at 58 MPa whose isotherm has a flat inflection: one of the
// cube roots of the density root was taken from a difference of two
// near-equal numbers, and Z moved by 1e-7 of itself between neighbouring
// states. The Huron-Vidal Cp, a short difference of that H, read 204.8 to
// 212.4 and was refused at 352.64 and 352.65 K (a conformance sweep once
// found 1677 against dH/dT 205.8); the Peng-Robinson Cp beside it was
// smooth but its H was not (dH/dT 183.0 for Cp 185.3 at 326.785 K).
TEST(HeatCapacity, DenseLiquidAtAFlatInflectionIsTheSlopeOfH)
{
    const std::vector<const char*> compounds{"Carbon Monoxide", "Hydrogen", "n-Heptadecane", "n-Nonane"};
    const std::vector<double> z{0.19805, 0.312758, 0.157951, 0.331241};
    constexpr double kDenseP = 58176.6;
    // About 0.01 K either side.
    constexpr double kStep = 3e-5;
    std::vector<CpSlopeRow> rows;
    for (int k = 0; k <= 10; ++k)
        rows.push_back({"Ge_Peng-Robinson", compounds, z, 352.60 + 0.01 * k, kDenseP, 1, kStep});
    for (double T : {326.785, 326.805})
        rows.push_back({"Peng-Robinson", compounds, z, T, kDenseP, 1, kStep});
    for (const CpSlopeRow& row : rows)
        ExpectCpWithinAThousandthOfTheSlope(row);
}

}  // namespace
