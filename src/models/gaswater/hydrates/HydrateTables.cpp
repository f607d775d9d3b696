/*
 * Holds the numbers of the hydrate model: constant arrays that stay as written, and two work areas
 * that callers change through references. The work areas are function-local statics, built on
 * first use and shared by the whole process, so what one caller writes the next one sees. The
 * interaction tables can be put back to their starting values; the Langmuir work has no reset
 * here.
 */
#include "models/gaswater/hydrates/HydrateTables.h"

#include <algorithm>
#include <iterator>

namespace hydrate {

const char* const kFormerNames[kFormerCount] = {"METHANE",   "ETHANE",           "PROPANE",  "ISOBUTANE",
                                                "n-BUTANE",  "HYDROGEN SULFIDE", "NITROGEN", "CARBON DIOXIDE"};

const double kLangmuirCoefficients[kFormerCount][8] = {
    {0.7228, 23.35, 0.2207, 100.0, 3187.0, 2653.0, 3453.0, 1916.0},
    {0.0, 3.039, 0.0, 240.0, 0.0, 3861.0, 0.0, 2967.0},
    {0.0, 0.0, 0.0, 5.455, 0.0, 0.0, 0.0, 4638.0},
    {0.0, 0.0, 0.0, 189.3, 0.0, 0.0, 0.0, 3800.0},
    {0.0, 0.0, 0.0, 30.51, 0.0, 0.0, 0.0, 3699.0},
    {0.025, 16.34, 0.0298, 87.2, 4568.0, 3737.0, 4878.0, 2633.0},
    {4.45775, 9.77071, 5.20057e-06, 0.000311566, 2400.5, 2397.55, 6219.87, 4297.21},
    {0.2474, 42.46, 0.0845, 851.0, 3410.0, 2813.0, 3615.0, 2025.0},
};

const double kCavitiesPerWater[2][kCavityCount] = {{1.0 / 23.0, 3.0 / 23.0}, {2.0 / 17.0, 1.0 / 17.0}};

// The outer index is the structure, the inner one the side of the ice temperature.
const LatticeConstants kLattice[2] = {
    {1264.0, {9545.554, 15554.554}, {0.003, 0.0046}},
    {883.0, {9888.554, 15897.554}, {0.0034, 0.005}},
};

LangmuirWork& Langmuir()
{
    // All zero until the first evaluation writes to it.
    static LangmuirWork work{};
    return work;
}

const double kSlotR[kAqueousSlots] = {0.92, 2.4087, 1.4311, 3.9862, 3.0824, 3.0824, 4.0013, 5.5939, 2.1055, 2.9723};
const double kSlotQ[kAqueousSlots] = {1.4, 2.248, 1.4322, 3.9917, 2.784, 2.784, 3.568, 4.88, 1.972, 2.9722};

namespace {

// a(water, slot) and a(slot, water).
const double kWaterRow[kAqueousSlots] = {0.0, -257.67, 662.491, -400.0, 873.95, 873.95, 82.369, 513.36, 390.39, 0.0};
// The interaction is not symmetric: a[0][1] is -257.67 but a[1][0] is -246.95, so swapping row and
// column changes the result.
const double kWaterColumn[kAqueousSlots] = {0.0,     -246.95, -585.076, -400.0,  -370.92,
                                            -370.92, -388.0,  -543.36,  -500.85, 0.0};

struct AqueousTables {
    double a[kAqueousSlots][kAqueousSlots];
    double b[kAqueousSlots][kAqueousSlots];
    AqueousTables() { Reset(); }
    void Reset()
    {
        // Clearing comes before the water entries are written, or it would wipe them. Pairs
        // without water stay 0, and so does the whole of b.
        for (auto& row : a) std::fill(std::begin(row), std::end(row), 0.0);
        for (auto& row : b) std::fill(std::begin(row), std::end(row), 0.0);
        for (int j = 0; j < kAqueousSlots; ++j) {
            a[0][j] = kWaterRow[j];
            a[j][0] = kWaterColumn[j];
        }
    }
};

AqueousTables& Tables()
{
    static AqueousTables tables;
    return tables;
}

}  // namespace

double (&AqueousA())[kAqueousSlots][kAqueousSlots] { return Tables().a; }
double (&AqueousB())[kAqueousSlots][kAqueousSlots] { return Tables().b; }
void ResetAqueousTables() { Tables().Reset(); }

// Fractions rise strictly within each curve; the hydrate object divides by their differences to
// get end slopes.
const double kFreezingX[kFreezingCurves][kFreezingPoints] = {
    {0, 0.031242111, 0.067652733, 0.110630093, 0.162126757, 0.22495456, 0.303315713, 0.403783413, 0.537248643,
     0.723162115, 1},
    {0, 0.018513026, 0.040712177, 0.067820087, 0.10166731, 0.145123792, 0.202958626, 0.283722362, 0.404421586,
     0.604405354, 1},
    {0, 0.013153748, 0.029117183, 0.048898186, 0.074052169, 0.107112305, 0.152501086, 0.218695417, 0.324254332,
     0.519151033, 1},
    {0, 0.025630819, 0.05587906, 0.092115993, 0.136315522, 0.191426108, 0.262056896, 0.355838537, 0.486384409,
     0.680583448, 1},
    {0, 0.0159648, 0.019296, 0.0226756, 0.0261048, 0.0295845, 0.033116, 0.0367003, 0.0403387, 0.0440325,
     0.0477828},
};
// The temperatures fall and then rise again in the glycol curves, so one temperature can belong to
// two fractions.
const double kFreezingT[kFreezingCurves][kFreezingPoints] = {
    {273.15, 269.2611111, 264.2611111, 257.5944444, 249.2611111, 237.5944444, 213.15, 212.0388889, 227.0388889,
     239.2611111, 260.15},
    {273.15, 272.5944444, 268.7055556, 264.2611111, 257.5944444, 246.4833333, 230.9277778, 223.7055556, 235.3722222,
     246.4833333, 262.7},
    {273.15, 272.5944444, 269.8166667, 265.9277778, 259.8166667, 251.4833333, 235.3722222, 219.2611111, 234.8166667,
     250.3722222, 265.95},
    {273.15, 270.3722222, 265.9277778, 259.8166667, 252.0388889, 241.4833333, 214.2611111, 212.0388889, 227.0388889,
     239.8166667, 213.15},
    {273.15, 270.25, 269.55, 268.85, 268.15, 267.35, 266.55, 265.85, 264.95, 264.05, 263.05},
};
const int kFreezingSlot[kFreezingCurves] = {1, 6, 7, 4, 3};

// Methane at 298.15 K: the sum is about -21.05, divided by -1.9867 gives 10.6, and the exponential
// is about 4.0e4 atm.
const double kHenry[kFormerCount][4] = {
    {-365.183, 18106.7, 49.7554, -0.000285}, {-533.392, 26565.0, 74.624, -0.004573},
    {-628.866, 31638.4, 88.0808, 0.0},       {190.982, -4913.0, -34.5102, 0.0},
    {-639.209, 32785.7, 80.1483, 0.0},       {-297.158, 16347.7, 40.2024, 0.0},
    {-327.85, 16757.6, 42.84, 0.0},          {-317.658, 17371.2, 43.0607, -0.002191},
};

}  // namespace hydrate
