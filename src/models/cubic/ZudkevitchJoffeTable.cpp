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

double ZudkevitchJoffeCoVolume(int row, double T, double stored, double* slope, double* curvature)
{
    const double fitSlope = tov::kCubicR * kZudkevitchJoffeTable[row].b1;
    double b = stored, db = 0.0, d2b = 0.0;
    if (T <= kZudkevitchJoffeFittedT) {
        b = ZudkevitchJoffeB(row, T);
        db = fitSlope;
    } else if (T < kZudkevitchJoffeUpperT) {
        const double fitted = ZudkevitchJoffeB(row, T);
        const double span = kZudkevitchJoffeUpperT - kZudkevitchJoffeFittedT;
        const double w = (T - kZudkevitchJoffeFittedT) / span;
        b = fitted + w * (stored - fitted);
        db = (1.0 - w) * fitSlope + (stored - fitted) / span;
        d2b = -2.0 * fitSlope / span;
    }
    if (!(b > 0.0)) b = kZudkevitchJoffeMinimumB, db = 0.0, d2b = 0.0;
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
