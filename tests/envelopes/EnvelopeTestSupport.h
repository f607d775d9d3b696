#pragma once
// Start points for envelope traces on a real Peng-Robinson package: the dew
// point of a feed at a given pressure from the dew-temperature flash, with
// the K-values of its incipient liquid.
#include <memory>
#include <vector>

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

}  // namespace envelopetest
