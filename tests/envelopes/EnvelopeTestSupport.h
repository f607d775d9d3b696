#pragma once
// Start points for envelope traces on a real Peng-Robinson package: the dew
// point of a feed at a given pressure from the dew-temperature flash, with
// the K-values of its incipient liquid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "envelopes/PTEnvelop.h"
#include "flash/BasicFlashObject.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/FlashProcessOptions.h"

namespace envelopetest {

constexpr int kPTFlash = 0;
constexpr int kDewTFlash = 3;

struct StartPoint {
    int code = -1;
    double P = 0.0;
    double T = 0.0;
    std::vector<double> K;
};

// Flash of the kind at (P, T) on a fresh fluid; vapour fraction through vf.
inline int RunFlash(flashtest::PrSystem& sys, int kind, const std::vector<double>& z, double P, double T,
                    double& vf, std::unique_ptr<FlashFluid>* keep = nullptr, int* phases = nullptr)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, kind, nullptr));
    if (!flash) return -9999;
    flash->Prepare(&sys.access);
    auto fluid = sys.Fluid(2, P, T, z);
    fluid->Phase(FlashFluid::kVapour)->SetFraction(kind == kDewTFlash ? 1.0 : 0.5);
    const int code = flash->Flash(*fluid, 0);
    vf = fluid->Phase(FlashFluid::kVapour)->Fraction();
    if (phases != nullptr) {
        *phases = 0;
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot)
            if (fluid->Phase(slot) != nullptr && fluid->Phase(slot)->Fraction() > 1e-12) ++*phases;
    }
    if (keep != nullptr) *keep = std::move(fluid);
    return code;
}

inline StartPoint DewPoint(flashtest::PrSystem& sys, const std::vector<double>& z, double P, double Tguess)
{
    StartPoint s;
    std::unique_ptr<FlashFluid> fluid;
    double vf = 0.0;
    s.code = RunFlash(sys, kDewTFlash, z, P, Tguess, vf, &fluid);
    if (s.code < 0) return s;
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid->Phase(FlashFluid::kFirstLiquid);
    s.P = feed->Pressure();
    s.T = feed->Temperature();
    const std::vector<double>& y = vapour->Composition();
    const std::vector<double>& x = liquid->Composition();
    for (size_t i = 0; i < z.size(); ++i) s.K.push_back(x[i] > 0.0 ? y[i] / x[i] : 1.0);
    return s;
}

// A rich ten-component gas and its traced envelope, for the tests of the
// flashes and the stability test near its dew line.
class RichGasEnvelope : public ::testing::Test {
protected:
    inline static const std::vector<std::string> kNames{"Carbon Dioxide", "Nitrogen",  "Methane",  "Ethane",
                                                        "Propane",        "n-Butane",  "n-Pentane", "n-Hexane",
                                                        "n-Heptane",      "n-Octane"};
    inline static const std::vector<double> kZ{0.02, 0.01, 0.80, 0.07, 0.04, 0.025, 0.015, 0.01, 0.007, 0.003};

    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        sys = std::make_unique<flashtest::PrSystem>(TOVDB_LIBRARY_FOLDER, kNames);
        ASSERT_TRUE(sys->ok) << sys->setupError;
        const StartPoint start = DewPoint(*sys, kZ, 500.0, 300.0);
        ASSERT_GE(start.code, 0);
        tracer.Settings().MaxPoints = 500;
        tracer.Calculate(start.K.data(), start.P, start.T, 1.0, &sys->access, 0, kZ.data());
        critical = tracer.FindCriticalPointIndex();
    }

    // Index of the first traced point of the type, -1 without one.
    int Index(int type) const
    {
        for (int i = 0; i < tracer.PointCount(); ++i)
            if (tracer.Point(i).type == type) return i;
        return -1;
    }

    std::unique_ptr<flashtest::PrSystem> sys;
    PTEnvelop tracer;
    int critical = -1;
};

}  // namespace envelopetest
