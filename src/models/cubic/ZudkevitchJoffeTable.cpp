#include "models/cubic/ZudkevitchJoffeTable.h"

#include <algorithm>
#include <span>
#include <string>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

struct ZudkevitchJoffeRow {
    const char* cas;
    double a0, a1, b0, b1;
};

const ZudkevitchJoffeRow kZudkevitchJoffeTable[tov::kZudkevitchJoffeRows] = {
    {"7727-37-9", 19.097, -0.037997, 0.0031779, 0.0},          // nitrogen
    {"74-82-8", 44.6484, -0.024969, 0.0033753, 0.0},           // methane
    {"124-38-9", 90.1752, 0.027338, 0.0033161, 6.7308e-06},    // carbon dioxide
    {"74-84-0", 136.8863, -0.030693, 0.0050234, 0.0},          // ethane
    {"7783-06-4", 136.225, -0.15889, 0.00377, -5.0333e-06},    // hydrogen sulfide
    {"74-98-6", 283.7306, -0.36773, 0.0076585, -8.4875e-06},   // propane
};

}  // namespace

namespace tov {

double ZudkevitchJoffeA(int row, double T)
{
    const ZudkevitchJoffeRow& r = kZudkevitchJoffeTable[row];
    return tov::kCubicR * tov::kCubicR * (r.a0 + r.a1 * (T - 311.0));
}

double ZudkevitchJoffeB(int row, double T)
{
    const ZudkevitchJoffeRow& r = kZudkevitchJoffeTable[row];
    return tov::kCubicR * (r.b0 + r.b1 * (T - 311.0));
}

double ZudkevitchJoffeCoVolume(int row, double T, double* slope, double* curvature)
{
    // The fit holds at every T until it comes within 2 c of nothing; from
    // there b = c + f^2 / (4 c) meets f with its slope and reaches the floor c
    // flat where f reaches 0. A kink in b is a step in a dense liquid's H and
    // S: ending the fit at 423.15 K once stepped a glycol with H2S at 91.5 MPa
    // by -3,460 kJ/kmol.
    constexpr double c = kZudkevitchJoffeMinimumB;
    const double f = ZudkevitchJoffeB(row, T);
    const double df = tov::kCubicR * kZudkevitchJoffeTable[row].b1;
    double b = f, db = df, d2b = 0.0;
    if (f <= 0.0) {
        b = c, db = 0.0;
    } else if (f < 2.0 * c) {
        b = c + f * f / (4.0 * c);
        db = f * df / (2.0 * c);
        d2b = df * df / (2.0 * c);
    }
    if (slope != nullptr) *slope = db;
    if (curvature != nullptr) *curvature = d2b;
    return b;
}

void ResolveZudkevitchJoffeRows(const TOVPropertyPackage& package, std::vector<int>& rowOf)
{
    const int n = std::max(package.GetCompoundCount(), 0);
    rowOf.assign(static_cast<size_t>(n), -1);
    int index[kZudkevitchJoffeRows];
    TovCasnSlot slots[kZudkevitchJoffeRows];
    for (int k = 0; k < kZudkevitchJoffeRows; ++k) slots[k] = {kZudkevitchJoffeTable[k].cas, &index[k]};
    package.ResolveCompoundIndicesByCasn(std::span<const TovCasnSlot>(slots, kZudkevitchJoffeRows));
    for (int k = 0; k < kZudkevitchJoffeRows; ++k)
        if (index[k] >= 0 && index[k] < n) rowOf[static_cast<size_t>(index[k])] = k;
}

}  // namespace tov
