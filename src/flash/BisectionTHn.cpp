#include "flash/BisectionTHn.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/ObjPropVar.h"

namespace {

void ResetPointToPressure(FlashStatePoint& point, double P)
{
    point.Clear();
    point.pressure = P;
}

}  // namespace

BisectionTHn::BisectionTHn(const FlashCreationContext* context, const std::string& name)
    : BisectionPHn(context, name, false)
{
}

BisectionTHn::~BisectionTHn() = default;

void BisectionTHn::CorrectPhaseFractions(double hSpec, double hMix)
{
    if (fluid_ == nullptr) return;
    if (std::fabs(hMix - hSpec) > 0.01) {
        int slot = FlashFluid::kVapour;
        int partner = FlashFluid::kVapour;
        FindVanishingPhaseBetweenBrackets(slot, partner);
        if (slot == partner) {
            // A failure the search already reported (a pressure bound) stands.
            if (std::fabs(hMix - hSpec) > 3.0 && returnCode_ >= 0) {
                returnCode_ = kFlashFailed;
                if (debug_) Logger::Write("**** residual too large, flash failed", logger_, kLogDebug);
            }
        } else {
            FlashPhase* a = fluid_->Phase(slot);
            FlashPhase* b = fluid_->Phase(partner);
            const double delta = SafeDivide(hSpec - hMix, PhaseEnthalpy(slot) - PhaseEnthalpy(partner));
            if (a != nullptr && b != nullptr) {
                a->SetFraction(std::clamp(a->Fraction() + delta, 0.0, 1.0));
                b->SetFraction(std::clamp(b->Fraction() - delta, 0.0, 1.0));
                a->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
                b->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            }
        }
    }
    const int last = std::min(fluid_->PhaseCount() - 1, kMaxSlotsAfterFeed);
    for (int k = 1; k <= last; ++k)
        if (FlashPhase* phase = fluid_->Phase(k)) phase->StoreCalculatedValue(kStdEnthalpy, PhaseEnthalpy(k), 1);
    if (feed_ != nullptr) feed_->StoreCalculatedValue(kStdEnthalpy, hSpec, 1);
}

int BisectionTHn::Flash(FlashFluid& fluid, int initFlags)
{
    RecordSpecs(fluid);
    SetCurrentFluid(&fluid);
    if (ptHelper_ == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    // The state points and the enthalpy array hold six slots after the feed.
    int code = CheckPhaseCapacity(fluid, kPhaseCapacity);
    if (code == kFlashOk) code = CheckFluid(fluid, 1, 1, 0, 1);
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    const double t = feed_->Temperature();
    double p = initFlags != 0 ? feed_->Pressure() : 101.325;
    const double step = initFlags != 0 ? 10.0 : 50.0;
    const CachedPropValue* hRecord = feed_->Record(kStdEnthalpy);
    const double hSpec = hRecord != nullptr ? hRecord->GetDouble() : kNotSetValue;
    fluid.ResetAllCachedValues();
    if (debug_)
        Logger::Write("P = " + Num(p) + ", T = " + Num(t) + ", Hspec = " + Num(hSpec) +
                          (initFlags != 0 ? " Internal Init" : " Init from internal Wilson's equation"),
                      logger_, kLogDebug);

    FlashStatePoint& low = Low();
    FlashStatePoint& high = High();
    ResetPointToPressure(low, 0.05);
    ResetPointToPressure(high, 1e10);
    ResetPointToPressure(Guess(), p);
    for (int k = 1; k <= kMaxSlotsAfterFeed; ++k) SetPhaseEnthalpy(k, 0.0);
    const double tau = 0.1 * std::sqrt(settings_->secondTolerance);
    const int limit = settings_->iterationLimit;
    int clamps = 0;
    bool evaluated = false;
    bool exhausted = true;
    double H = hSpec;
    double Cp = 0.0;
    // Unbracketed: the step's sign, and whether a farther point lies below
    // and above the nearest end.
    double direction = 1.0;
    bool worseBelow = false;
    bool worseAbove = false;
    code = kFlashOk;
    for (int n = 0; n < limit; ++n) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (debug_) Logger::Write("niter " + std::to_string(n) + ", pkpa = " + Num(p), logger_, kLogDebug);
            feed_->SetPressure(p);
            code = ptHelper_->Flash(fluid, 0);
            returnCode_ = code;
            // The pressure stays after the last attempt, so that the
            // enthalpies belong to the phases that attempt left.
            if (code == kFlashOk || attempt == 2) break;
            const bool lo = IsSet(low);
            const bool hi = IsSet(high);
            if (lo && hi)
                p = p - low.pressure > high.pressure - p ? (p + low.pressure) / 2.0 : (p + high.pressure) / 2.0;
            else if (lo)
                p = (p + low.pressure) / 2.0;
            else if (hi)
                p = (p + high.pressure) / 2.0;
            else
                break;
        }
        if (IsHardFailure(code)) {
            exhausted = false;
            break;
        }
        MixtureEnthalpy(p, t, H, Cp);
        evaluated = true;
        const double e = std::fabs(H - hSpec);
        const double mean = (std::fabs(H) + std::fabs(hSpec)) / 2.0;
        if ((mean > 1e-9 ? e / mean : e) < tau) {
            exhausted = false;
            break;
        }
        // The ends are the points with H above (low) and below (high) the
        // target, at either side of each other: along an isotherm a
        // gas's H falls as pressure rises, a liquid's (dH/dP = V (1 - T
        // alpha)) mostly rises, and a split of both can go either way.
        // The ends bracket a root whatever their order, and a point between
        // them replaces the end of its own side.
        const bool bracketed = IsSet(low) && IsSet(high);
        FlashStatePoint& side = H > hSpec ? low : high;
        const bool closer = !IsSet(side) || bracketed || std::fabs(H - hSpec) < std::fabs(side.enthalpy - hSpec);
        const double sidePressure = side.pressure;
        if (closer) {
            StoreBracketPoint(side, t, H, Cp);
            side.pressure = p;
        } else if (debug_) {
            Logger::Write("farther from the target than the end of its side, discard current flash", logger_,
                          kLogDebug);
        }
        if (debug_)
            Logger::Write("Updated(iter " + std::to_string(n) + "): pLow = " + Num(low.pressure) + ", pHi = " +
                              Num(high.pressure) + ", hLow = " + Num(low.enthalpy) + ", hHi = " + Num(high.enthalpy),
                          logger_, kLogDebug);
        double next = (low.pressure + high.pressure) / 2.0;
        if (!IsSet(low) || !IsSet(high)) {
            // Unbracketed, a step from the end nearest the target:
            // on from a point that came closer, back past the end from one
            // that did not, and at first up in pressure from above it, down
            // from below (a gas's H falls with P). An end with farther points
            // on both sides is a nearest H no step leaves: no pressure
            // reaches the target from there.
            if (closer) {
                worseBelow = worseAbove = false;
                direction = IsSet(Guess()) && Guess().pressure != p ? (p > Guess().pressure ? 1.0 : -1.0)
                                                                     : (H > hSpec ? 1.0 : -1.0);
            } else {
                (p < sidePressure ? worseBelow : worseAbove) = true;
                direction = p < sidePressure ? 1.0 : -1.0;
            }
            if (worseBelow && worseAbove) {
                code = kFlashFailed;
                returnCode_ = code;
                exhausted = false;
                if (debug_) Logger::Write("**** no pressure nearer the target", logger_, kLogDebug);
                break;
            }
            next = side.pressure + direction * step;
        }
        Guess().pressure = p;
        Guess().enthalpy = H;
        if (next < settings_->realC || next > settings_->realD) {
            next = next < settings_->realC ? settings_->realC : settings_->realD;
            if (++clamps >= 2) {
                code = kFlashOutOfBounds;
                returnCode_ = code;
                exhausted = false;
                if (debug_) Logger::Write("**** quit due to P out of bound", logger_, kLogDebug);
                break;
            }
        }
        if (std::fabs(SafeDivide(p - next, (std::fabs(p) + std::fabs(next)) / 2.0)) < 1e-9) {
            exhausted = false;
            if (debug_)
                Logger::Write("**** quit due to no change in P, likely due to non-monotonic nature of super-saturated "
                              "liquids",
                              logger_, kLogDebug);
            break;
        }
        p = next;
        const double width = std::fabs(SafeDivide(low.pressure - high.pressure,
                                                  (std::fabs(low.pressure) + std::fabs(high.pressure)) / 2.0));
        if (width < 1e-9 && fluid.myEqmVLPhases >= std::max(low.phaseCount, high.phaseCount) && (e < 1.0 || n > 99)) {
            exhausted = false;
            if (debug_)
                Logger::Write("**** interval was too narrow, likely due to non-monotonic nature of super-saturated "
                              "liquids",
                              logger_, kLogDebug);
            break;
        }
    }
    if (evaluated) {
        returnCode_ = code;
        CorrectPhaseFractions(hSpec, H);
        code = returnCode_;
    }
    if (code >= 0 && exhausted) code = kFlashIterationLimit;
    returnCode_ = code;
    return code;
}

TOV_REGISTER_FLASH_CLASS(BisectionTHn, BisectionTHn::kClassId);
