#pragma once
// A running system with one Peng-Robinson package of three compounds and a
// probe flash in a flash slot, so what the flash entries hand the flash and
// what they do with its code can be seen.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "foundation/Logger.h"
#include "interface/PackageSystemTestSupport.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"

namespace flashentrytest {

constexpr int kPressureVapourFractionKind = 1;
constexpr double kSentinel = 777.0;
constexpr long kEnthalpy = 8;  // the value id the entries are asked for

// Records what it is handed and answers with a chosen code; the result is
// the feed split 0.4 / 0.6 into vapour and liquid of the feed's composition.
class ProbeFlash : public BasicFlashObject {
public:
    ProbeFlash() : BasicFlashObject(nullptr, "ProbeFlash") {}

    int Flash(FlashFluid& fluid, int initFlags) override
    {
        RecordSpecs(fluid);
        ++runs;
        seenInit = initFlags;
        const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        seenVapourFraction = vapour != nullptr ? vapour->Fraction() : -1.0;
        seenLogMask = GetLogger() != nullptr ? GetLogger()->Mask() : -1;
        seenIterationLimit = Settings().iterationLimit;
        seenDamping = FlashOptions().dampingFactor;
        seenStabTest = FlashOptions().stabTest;
        if (throwOnRun) throw std::runtime_error("probe exploded");
        FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        // A saturation kind leaves T or P to be found: the probe finds one,
        // as a flash that succeeds does.
        if (feed != nullptr && feed->Temperature() == -12321.0) feed->SetTemperature(300.0);
        if (feed != nullptr && feed->Pressure() == -12321.0) feed->SetPressure(1000.0);
        const double fractions[] = {0.4, 0.6};
        for (int k = 0; k < 2; ++k) {
            FlashPhase* phase = fluid.Phase(FlashFluid::kVapour + k);
            if (phase == nullptr || feed == nullptr) continue;
            phase->SetPressure(feed->Pressure());
            phase->SetTemperature(feed->Temperature());
            phase->Composition() = feed->Composition();
            phase->SetFraction(fractions[k]);
        }
        SetErrorMessage("probe error text");
        return code;
    }
    // Its split is made up, not found: the entry's plumbing is what it probes.
    std::string ResultProblem(const FlashFluid&, const FlashResultSpec&, const ResultTesters*) override
    {
        return std::string();
    }
    std::string ResultUndercut(const FlashFluid&, std::string*, const ResultTesters*) override
    {
        return std::string();
    }

    int code = 0;
    bool throwOnRun = false;
    int runs = 0;
    int seenInit = -1;
    double seenVapourFraction = -1.0;
    int seenLogMask = -1;
    int seenIterationLimit = -1;
    double seenDamping = 0.0;
    long seenStabTest = 0;
};

class FlashEntryTest : public pstest::RunningSystemTest {
protected:
    void SetUp() override
    {
        pstest::RunningSystemTest::SetUp();
        pkg = AddLightHydrocarbons();
        ASSERT_FALSE(HasFailure());
        feed = Register("Feed");
        solid = Register("Solid");
        vapour = Register("Vapour");
        liquid = Register("Liquid");
        other = Register("Other");
        ASSERT_EQ(tov::TovDefineObject(pkg, &feed, 6, 1500.0, 250.0, z.data(), 0, message), 0) << message;
        ASSERT_EQ(Api().GetFluidContainer(pkg, fluidContainer, message), 0);
        probe = new ProbeFlash;
        delete fluidContainer->ReplaceFlashObject(kPressureVapourFractionKind, probe);
        delete fluidContainer->ReplaceFlashObject(0, nullptr);  // an empty slot
    }

    long Register(const char* name)
    {
        long handle = -1;
        EXPECT_EQ(tov::TovRegisterObject(pkg, name, &handle, message), 0) << message;
        return handle;
    }

    struct Call {
        long kind = kPressureVapourFractionKind;
        long withSolid = 0;
        long liqCount = 1;
        long others = 0;
        std::vector<long> phases;
        std::vector<double> fractions;
        std::vector<long> ids;
        long init = 0;
    };

    long Run(Call& c, std::vector<double>& values)
    {
        values.assign(c.ids.size(), kSentinel);
        if (c.phases.empty()) {
            if (c.withSolid > 0) c.phases.push_back(solid);
            c.phases.insert(c.phases.end(), {vapour, liquid});
            if (c.others > 0) c.phases.push_back(other);
        }
        if (c.fractions.empty()) c.fractions.assign(c.phases.size(), 0.0);
        return tov::TovEquilibriumObjectFlashWithProps(pkg, c.init, c.kind, c.liqCount, c.withSolid, c.others, feed,
                                                       c.phases.data(), c.fractions.data(),
                                                       static_cast<long>(c.ids.size()),
                                                       c.ids.empty() ? nullptr : c.ids.data(),
                                                       values.empty() ? nullptr : values.data(), 0, message);
    }

    FlashPhase& Object(long handle) const
    {
        TovThermoContainer* container = nullptr;
        std::string ignored;
        Api().GetContainer(pkg, container, ignored);
        return *container->GetObject(handle);
    }

    const std::vector<double> z = {0.5, 0.3, 0.2};
    long pkg = -1;
    long feed = 0, solid = 0, vapour = 0, liquid = 0, other = 0;
    FluidContainer* fluidContainer = nullptr;
    ProbeFlash* probe = nullptr;  // owned by the container
};

}  // namespace flashentrytest
