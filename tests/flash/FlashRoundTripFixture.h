#pragma once
// A fixture for flashes of one kind on a Peng-Robinson system: a fresh
// fluid per run with the feed's specified values, and the result read back
// as feed state and phase fractions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"

namespace flashtest {

class FlashRoundTripFixture : public ::testing::Test {
protected:
    // A flash of kind from flash-version row version on the feed z at (P,
    // T), specs put into the feed first. -9999 when the row has no class.
    int RunIn(int version, PrSystem& sys, int kind, const std::vector<double>& z, double P, double T,
              const std::vector<std::pair<int, double>>& specs, int init = 0)
    {
        flash.reset(CreateFlashObject(version, kind, nullptr));
        if (!flash) return -9999;
        flash->Prepare(&sys.access);
        fluid = sys.Fluid(2, P, T, z);
        for (const auto& [id, value] : specs) fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(id, value);
        return flash->Flash(*fluid, init);
    }
    double FeedT() const { return fluid->Phase(FlashFluid::kFeed)->Temperature(); }
    double FeedP() const { return fluid->Phase(FlashFluid::kFeed)->Pressure(); }
    // Fractions of the slots from the vapour on (negative ones as 0).
    std::vector<double> Fractions() const
    {
        std::vector<double> v;
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot)
            v.push_back(fluid->Phase(slot) ? std::max(fluid->Phase(slot)->Fraction(), 0.0) : 0.0);
        return v;
    }
    // Vapour first, then the liquids sorted, so that a flash that orders its
    // liquids differently still compares.
    static std::vector<double> Sorted(std::vector<double> v)
    {
        if (v.size() > 1) std::sort(v.begin() + 1, v.end());
        return v;
    }

    std::unique_ptr<BasicFlashObject> flash;
    std::unique_ptr<FlashFluid> fluid;
};

}  // namespace flashtest
