// The water of a 1997-table vapour mixture stands at its partial pressure.
// Its region was taken at the mixture's pressure: above the boundary
// pressure between the vapour and the near-critical regions the water's
// enthalpy, entropy and Cp came from the near-critical equations at a
// pressure outside them, and a vapour at 745.84 K and 50 MPa gave a Cp of
// 129.9 kJ/(kmol K) beside a slope of H of 100.2, with code 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace steam_vapour_water_region {

using hosttest::kCp;
using hosttest::kEnthalpy;
using hosttest::kEntropy;
using hosttest::Message;

constexpr long kVapour = 0;

struct VapourRow {
    const char* name;
    std::vector<const char*> compounds;
    std::vector<double> y;
    double T;  // K
    double P;  // kPa, above the region boundary at T; the water's partial pressure below it
};

const VapourRow kRows[] = {
    {"hydrogen sulfide/water", {"Hydrogen Sulfide", "Water"}, {0.797774, 0.202226}, 745.84, 50129.5},
    {"the sweep's vapour",
     {"Hydrogen Sulfide", "Ethanol", "Toluene", "Water"},
     {0.439232, 0.20302, 0.155522, 0.202226},
     745.84,
     50129.5},
    {"methane/water", {"Methane", "Water"}, {0.7, 0.3}, 700.0, 40000.0},
    {"nitrogen/water", {"Nitrogen", "Water"}, {0.85, 0.15}, 800.0, 80000.0},
};

class Trial {
public:
    explicit Trial(const std::vector<const char*>& compounds)
    {
        hosttest::StartPackageWith("Steam97", compounds, &pkg_);
        if (::testing::Test::HasFatalFailure()) return;
        obj_ = hosttest::Object(pkg_, "Trial");
    }
    ~Trial() { hosttest::Terminate(); }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;

    double Read(double T, double P, const std::vector<double>& y, long id)
    {
        long code = hosttest::Define(pkg_, obj_, kVapour, P, T, y);
        EXPECT_EQ(code, 0) << Message();
        double v = -1.0;
        const long one = 1, unitSet = 0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj_, &one, &id, &v, &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        return v;
    }

private:
    long pkg_ = -1, obj_ = -1;
};

TEST(SteamVapourWaterRegion, CpIsTheSlopeOfHAndOfTS)
{
    for (const VapourRow& row : kRows) {
        SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(row.T) + " K, " + std::to_string(row.P) + " kPa");
        Trial t(row.compounds);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const double dT = 1e-4 * row.T;
        const double Cp = t.Read(row.T, row.P, row.y, kCp);
        const double dH = t.Read(row.T + dT, row.P, row.y, kEnthalpy) - t.Read(row.T - dT, row.P, row.y, kEnthalpy);
        const double dS = t.Read(row.T + dT, row.P, row.y, kEntropy) - t.Read(row.T - dT, row.P, row.y, kEntropy);
        ASSERT_TRUE(std::isfinite(Cp));
        EXPECT_GT(Cp, 0.0);
        EXPECT_NEAR(Cp, dH / (2.0 * dT), 0.01 * Cp) << "Cp = dH/dT";
        EXPECT_NEAR(Cp, row.T * dS / (2.0 * dT), 0.01 * Cp) << "Cp = T dS/dT";
    }
}

}  // namespace steam_vapour_water_region
