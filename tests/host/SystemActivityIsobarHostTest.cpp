// Along an isobar the equilibrium H and S rise with T, so that a PH or PS
// flash at a PT result's own H or S comes back at its T. Each group of rows
// is a state where they once fell and the flash answered another T.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace activity_isobar {

using hosttest::kCp;
using hosttest::kEnthalpy;
using hosttest::kEntropy;
using hosttest::kPT;
using hosttest::kTemperature;
using hosttest::Message;

constexpr long kPH = 4;
constexpr long kPS = 9;

struct IsobarRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double P;      // kPa
    double T;      // K, the PT state flashed back
    double tCold;  // K, where the isobar scan starts (the PS flash once answered near it)
};

const IsobarRow kRows[] = {
    // Ideal-gas vapour, activity-coefficient liquid, at tens of MPa: the
    // liquid's entropy (its ideal-gas value less the entropy of vaporisation,
    // whose pressure term outweighs the heat term there) lay above its own
    // vapour's: S fell by up to 50 kJ/(kmol K) where the liquid turned to
    // vapour, and the PS flash answered a state hundreds of K colder.
    {"NRTL/Ideal/Chemical", {"Ammonia"}, {1.0}, 99742.8, 951.615, 400.0},
    {"TKWilson/Ideal/Chemical", {"Sulfur Dioxide"}, {1.0}, 68206.3, 917.356, 425.0},
    {"Margules4/Ideal/Chemical", {"Ethylene Glycol"}, {1.0}, 76905.0, 1193.44, 865.0},
    // The cold end lies where the extrapolated vapour pressure of nitrogen
    // meets P, far above its Tc: a two-phase pure compound.
    {"UNIQUAC/Ideal/HC", {"Nitrogen"}, {1.0}, 51972.7, 342.376, 230.0},
    {"IdealLiquid/Ideal/Chemical",
     {"Hydrogen Sulfide", "Ethylene Glycol", "Ammonia", "Toluene"},
     {0.0531907, 0.426, 0.480614, 0.0401953},
     56450.6,
     1021.67,
     700.0},
    // Braun K10 far below triethylene glycol's Antoine range (from 266 K):
    // the cubic fit of ln K10 in 1/T turned there and made the glycol
    // volatile again, all vapour a few K colder.
    {"BK10",
     {"Carbon Monoxide", "Hydrogen", "Triethylene Glycol"},
     {0.116227, 0.0686093, 0.815164},
     1.9231,
     148.442,
     130.0},
    {"BK10", {"Carbon Dioxide", "Hydrogen", "Triethylene Glycol"}, {0.417726, 0.302648, 0.279626}, 208.382, 132.92, 120.0},
    // The same below where a row of its built-in table turns: n-heptane's
    // polynomial in 1/T has its least K10 at 160 K and grew again below it
    // (7.6 at 130 K), so the cold feed was half vapour that condensed as it
    // warmed, and the PH flash at the PT result's H of 130 K answered 152 K.
    {"BK10",
     {"Hydrogen", "n-Butane", "n-Heptane", "n-Eicosane", "n-Octadecane"},
     {0.405876, 0.0339027, 0.134645, 0.317935, 0.107642},
     114.374,
     130.08,
     120.0},
    // Claus liquid far below carbon dioxide's liquid Cp range (from 217 K):
    // the cubic Cp went negative below 178 K, the liquid's H fell with T
    // below 141 K and its Cp read was refused there.
    {"Claus",
     {"Carbon Monoxide", "Carbon Dioxide", "n-Tetradecane", "n-Pentadecane"},
     {0.174668, 0.493147, 0.266387, 0.0657975},
     515.528,
     148.112,
     110.0},
    // The Claus liquid's entropy of vaporisation at 78-88 MPa, above the
    // glycols' Tc: its pressure term alone made it negative, the liquid's S
    // lay up to 51 kJ/(kmol K) above its own vapour's, the equilibrium S fell
    // where the liquid turned to vapour and the PS flash answered 90-210 K
    // colder.
    {"Claus", {"Nitrogen", "Triethylene Glycol"}, {0.0966211, 0.903379}, 77950.0, 1066.74, 900.0},
    {"Claus",
     {"Carbon Monoxide", "Toluene", "Triethylene Glycol"},
     {0.0987765, 0.567438, 0.333785},
     79856.9,
     960.0,
     820.0},
    {"Claus",
     {"Nitrogen", "Ethylene Glycol", "Ethanol"},
     {0.532534, 0.366082, 0.101384},
     87532.8,
     928.21,
     700.0},
    // The same in the apparent liquid of the speciating amine families.
    {"NH3FlueGasTreating",
     {"Nitrogen", "Carbon Dioxide", "n-Nonane", "Propane"},
     {0.0696739, 0.294033, 0.108973, 0.52732},
     95910.3,
     148.22,
     120.0},
    {"NH3FlueGasTreating",
     {"Carbon Dioxide", "Carbon Monoxide", "Toluene", "1-Propanol", "Methyldiethanolamine"},
     {0.211763, 0.219185, 0.203918, 0.132951, 0.232183},
     1196.84,
     134.682,
     100.0},
    // Gasification formation data far below their ranges: ice's fit from
    // 200 K gave a negative Cp below 115 K and an entropy that rose again as
    // T fell, and the PS flash answered 66 K.
    {"Gasification_2010",
     {"Hydrogen", "Water", "1-Propanol", "Methanol", "Potassium Carbonate"},
     {0.334142, 0.333267, 0.0973603, 0.215006, 0.0202239},
     2.77784,
     128.138,
     60.0},
};

struct Bulk {
    long code = -1;
    double T = 0.0, H = 0.0, S = 0.0, Cp = 0.0;
    int phases = 0;
};

class Isobar {
public:
    explicit Isobar(const IsobarRow& row) : row_(row) {}

    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row_.package, row_.compounds, &pkg_));
        feed_ = hosttest::Object(pkg_, "feed");
        phases_ = {hosttest::Object(pkg_, "vapour"), hosttest::Object(pkg_, "liquid 1"),
                   hosttest::Object(pkg_, "liquid 2")};
    }

    // The flash of the kind from T at the row's P, with H or S let on the
    // feed first; the bulk T, H, S and Cp of its result.
    Bulk Flash(long kind, double T, long specId = 0, double spec = 0.0)
    {
        Bulk b;
        if (hosttest::Define(pkg_, feed_, hosttest::kOverall, row_.P, T, row_.z) != 0) return b;
        if (specId != 0) {
            const long one = 1;
            TovLetMultipleObjectDoubleValues(&pkg_, &feed_, &one, &specId, &spec, &b.code);
            if (b.code != 0) return b;
        }
        const long init = 0, liquids = 2, solid = 0, others = 0, n = 4, unitSet = 0;
        const std::array<long, 4> ids{kTemperature, kEnthalpy, kEntropy, kCp};
        std::array<double, 4> values{};
        std::array<double, 3> fractions{};
        TovEquilibriumObjectFlashWithProps(&pkg_, &init, &kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                           fractions.data(), &n, ids.data(), values.data(), &unitSet, &b.code);
        b.T = values[0];
        b.H = values[1];
        b.S = values[2];
        b.Cp = values[3];
        for (double f : fractions) b.phases += f > 0.0 ? 1 : 0;
        return b;
    }

private:
    const IsobarRow& row_;
    long pkg_ = -1, feed_ = -1;
    std::array<long, 3> phases_{};
};

std::string Label(const IsobarRow& row)
{
    return std::string(row.package) + " " + row.compounds[0] + (row.compounds.size() > 1 ? " ..." : "") + " at " +
           std::to_string(row.P) + " kPa";
}

TEST(ActivityIsobar, HAndSRiseWithTAndTheFlashesComeBack)
{
    for (const IsobarRow& row : kRows) {
        SCOPED_TRACE(Label(row));
        Isobar isobar(row);
        ASSERT_NO_FATAL_FAILURE(isobar.Start());

        const Bulk pt = isobar.Flash(kPT, row.T);
        ASSERT_EQ(pt.code, 0) << Message();
        ASSERT_GT(pt.Cp, 0.0);
        const Bulk ps = isobar.Flash(kPS, row.T, kEntropy, pt.S);
        ASSERT_EQ(ps.code, 0) << Message();
        EXPECT_NEAR(ps.T, row.T, 0.05) << "PS at the PT result's S " << pt.S;
        const Bulk ph = isobar.Flash(kPH, row.T, kEnthalpy, pt.H);
        ASSERT_EQ(ph.code, 0) << Message();
        EXPECT_NEAR(ph.T, row.T, 0.05) << "PH at the PT result's H " << pt.H;

        const double dT = 1e-3 * row.T;
        const Bulk down = isobar.Flash(kPT, row.T - dT), up = isobar.Flash(kPT, row.T + dT);
        ASSERT_EQ(down.code, 0) << Message();
        ASSERT_EQ(up.code, 0) << Message();
        const double dHdT = (up.H - down.H) / (2.0 * dT);
        // The bulk Cp of two phases is theirs at a fixed split: the equilibrium
        // dH/dT adds the heat of the split's shift, which is never negative.
        if (pt.phases == 1)
            EXPECT_NEAR(pt.Cp, dHdT, 1e-2 * pt.Cp) << "Cp = dH/dT";
        else
            EXPECT_GT(dHdT, (1.0 - 1e-2) * pt.Cp) << "Cp at a fixed split, dH/dT at equilibrium";

        // From the cold end up to the state: each step warmer holds more H and S.
        constexpr int kSteps = 8;
        // A warning (a local equilibrium the stability test saw) still answers.
        Bulk last = isobar.Flash(kPT, row.tCold);
        ASSERT_GE(last.code, 0) << Message();
        for (int k = 1; k <= kSteps; ++k) {
            const double T = row.tCold + (row.T - row.tCold) * k / kSteps;
            const Bulk next = isobar.Flash(kPT, T);
            ASSERT_GE(next.code, 0) << T << " K: " << Message();
            EXPECT_GT(next.H, last.H) << T << " K";
            EXPECT_GT(next.S, last.S) << T << " K";
            last = next;
        }
        hosttest::Terminate();
    }
}

// Hydrogen's Henry constant in the urea liquid far below the liquid-water
// range of its fit: the fit's -1910/T dissolved ever more hydrogen as the
// liquid cooled, the equilibrium H fell with T between 130 and 150 K and the
// PH flash at the PT result's H of 130 K answered 181 K. Beyond the range the
// constant goes on as a line in 1/T. (The package's Peng-Robinson enthalpy
// carries no heat of solution, so the fixed-split Cp is not compared.)
TEST(ActivityIsobar, HydrogenInTheUreaLiquidComesBackAtItsT)
{
    const IsobarRow row = {"Urea50LM", {"Water", "Ammonia", "Carbon Dioxide", "Hydrogen"}, {0.5, 0.2, 0.1, 0.2},
                           1000.0, 150.0, 130.0};
    Isobar isobar(row);
    ASSERT_NO_FATAL_FAILURE(isobar.Start());
    Bulk last;
    for (const double T : {130.0, 135.0, 140.0, 145.0, 150.0}) {
        SCOPED_TRACE(std::to_string(T) + " K");
        const Bulk pt = isobar.Flash(kPT, T);
        ASSERT_EQ(pt.code, 0) << Message();
        EXPECT_EQ(pt.phases, 2);
        const Bulk ph = isobar.Flash(kPH, T, kEnthalpy, pt.H);
        ASSERT_EQ(ph.code, 0) << Message();
        EXPECT_NEAR(ph.T, T, 0.05) << "PH at the PT result's H " << pt.H;
        if (last.code == 0) {
            EXPECT_GT(pt.H, last.H);
        }
        last = pt;
    }
    hosttest::Terminate();
}

// The sour-water liquid far below the Antoine ranges of sulfur dioxide (from
// 198 K) and of hydrogen sulfide and the glycol: its ln phi goes on there as
// the vapour pressure's line in 1/T, of a constant heat of vaporisation,
// while its H took the heat of vaporisation's fit at T, ever larger as the
// liquid cooled. Where the liquid took over from the Peng-Robinson root the
// equilibrium H fell by up to 1.6 MJ/kmol and the PH flash at the PT
// result's H answered 10-25 K away. (Its S is Peng-Robinson in both phases,
// so the PS flash is not asked.)
TEST(ActivityIsobar, SourLiquidBelowTheVapourPressureRangeComesBackAtItsT)
{
    const IsobarRow rows[] = {
        {"Sour", {"Sulfur Dioxide"}, {1.0}, 745.222, 133.322, 120.0},
        {"Sour",
         {"Hydrogen Sulfide", "1-Propanol", "Triethylene Glycol"},
         {0.354263, 0.590678, 0.0550588},
         58533.3,
         131.883,
         130.0},
    };
    for (const IsobarRow& row : rows) {
        SCOPED_TRACE(Label(row));
        Isobar isobar(row);
        ASSERT_NO_FATAL_FAILURE(isobar.Start());
        Bulk last;
        constexpr int kSteps = 10;
        for (int k = 0; k <= kSteps + 4; ++k) {
            const double T = row.tCold + (row.T - row.tCold) * k / kSteps;
            SCOPED_TRACE(std::to_string(T) + " K");
            const Bulk pt = isobar.Flash(kPT, T);
            ASSERT_EQ(pt.code, 0) << Message();
            const Bulk ph = isobar.Flash(kPH, T, kEnthalpy, pt.H);
            ASSERT_EQ(ph.code, 0) << Message();
            EXPECT_NEAR(ph.T, T, 0.05) << "PH at the PT result's H " << pt.H;
            if (last.code == 0) {
                EXPECT_GT(pt.H, last.H);
            }
            const double dT = 1e-3 * T;
            const Bulk down = isobar.Flash(kPT, T - dT), up = isobar.Flash(kPT, T + dT);
            ASSERT_EQ(down.code, 0) << Message();
            ASSERT_EQ(up.code, 0) << Message();
            if (pt.phases == 1 && down.phases == 1 && up.phases == 1) {
                EXPECT_NEAR(pt.Cp, (up.H - down.H) / (2.0 * dT), 1e-2 * pt.Cp) << "Cp = dH/dT";
            }
            last = pt;
        }
        hosttest::Terminate();
    }
}

}  // namespace activity_isobar
