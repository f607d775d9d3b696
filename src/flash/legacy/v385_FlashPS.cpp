#include "flash/legacy/v385_FlashPS.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashPS, v385_FlashPS::kClassId);

v385_FlashPS::v385_FlashPS(const FlashCreationContext* context, const std::string& name) : FlashPS(context, name)
{
}

int v385_FlashPS::SolvePass()
{
    // Each Newton run starts without a previous temperature.
    prevDegK_ = -1.0;
    return FlashPS::SolvePass();
}

int v385_FlashPS::UpdateT(double* delta)
{
    const FlashSettings& settings = Settings();
    double cap = StepCap();
    const double low = LowerBracket();
    const double high = UpperBracket();
    const double a = std::clamp(delta[0], -cap, cap);
    const double c = T_;
    double t = std::clamp(c - a, settings.realA, settings.realB);
    if (c == high && t >= high) {
        SetPTMark(1);
        t = low != 0.0 ? (high + low) / 2.0 : high - std::fabs(t - high);
    } else if (c == low && t <= low) {
        SetPTMark(1);
        t = high != kNoUpperBracket ? (high + low) / 2.0 : low + std::fabs(low - t);
    } else {
        if (t > high) t = (high + c) / 2.0;
        if (t < low) t = (c + low) / 2.0;
    }
    // A reversal that lands back beside the temperature before is an
    // oscillation; the step already taken stands.
    if (prevDegK_ > 0.0 && std::fabs(a) > 1.0 && (t - c) * (c - prevDegK_) < 0.0 && std::fabs(t - prevDegK_) < 1.0) {
        cap /= 2.0;
        SetStepCap(cap);
        if (debug_)
            Logger::Write("Oscillating, reduce max allowable del(T) to " + tov::FormatDefaultDouble(cap), logger_,
                          kLogDebug);
    }
    prevDegK_ = c;
    T_ = t;
    return kFlashOk;
}
