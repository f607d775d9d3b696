#pragma once
// What the reactive-flash suites share: a flash made by class id and bound
// to a package access, a fluid with its feed, and a suite fixture holding the
// Peng-Robinson package of methane, propane and n-pentane.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../flash/FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"

namespace reacttest {

inline std::unique_ptr<BasicFlashObject> MakeFlash(int32_t classId, FlashPkgAccess& access)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, classId, nullptr));
    if (flash) flash->Prepare(&access);
    return flash;
}

// A fluid of two liquid slots with the feed at P, T and z.
inline std::unique_ptr<FlashFluid> FeedFluid(double P, double T, std::vector<double> z)
{
    auto fluid = std::make_unique<FlashFluid>(2, 0, static_cast<int>(z.size()));
    fluid->Phase(FlashFluid::kFeed)->SetPressure(P);
    fluid->Phase(FlashFluid::kFeed)->SetTemperature(T);
    fluid->Phase(FlashFluid::kFeed)->Composition() = std::move(z);
    return fluid;
}

class LightHydrocarbons : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        system = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
    }
    static void TearDownTestSuite()
    {
        delete system;
        system = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(system->ok); }
    static inline flashtest::PrSystem* system = nullptr;
};

}  // namespace reacttest
