/*
 * Finds the temperature at which a fluid with fixed phase amounts and compositions has the
 * enthalpy or entropy recorded in its feed. Flash has Begin load the target, pressure and frozen
 * fractions into members, then IterateTemperature moves temperature_ by Newton steps, and End
 * writes the result to the phases. The derived classes supply EvaluateMixture, which fills the
 * value and derivative of each phase and leaves the weighted sums to SumMixture. The members hold
 * one run's state, so Begin must come before the other steps.
 */
#include "flash/FlashFrozen.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

FlashFrozen::FlashFrozen(const FlashCreationContext* context, const std::string& name, int propertyId,
                         double tolerance)
    : BasicFlashObject(context, name), tolerance_(tolerance), propertyId_(propertyId)
{
}

FlashFrozen::~FlashFrozen() = default;

double FlashFrozen::PhaseProperty(FlashPhase& phase, int id, double T)
{
    if (pkgAccess_ == nullptr) return -32767.0;
    // The main property and its derivative each keep their own slot variable, passed by reference
    // to the evaluation.
    int& slot = id == propertyId_ ? propertySlot_ : derivativeSlot_;
    try {
        return EvaluatePhaseProperty(phase.PhaseType(), phase.Configuration(), phase.ResultCache(), pressure_, T, id,
                                     phase.CompositionData(), slot, *pkgAccess_);
    } catch (...) {
        // A NaN carries through the mixture sums to the finiteness test in IterateTemperature,
        // which ends the run with kNoDerivative.
        return std::nan("");
    }
}

int FlashFrozen::SumMixture()
{
    mixtureValue_ = 0.0;
    mixtureDerivative_ = 0.0;
    // Slot k is stored at index k - 1. With m_ = 2 the sums cover slots 1 to 3: solid, vapour and
    // first liquid.
    const int last = std::min(m_ + 1, kSlots);
    for (int k = 1; k <= last; ++k) {
        if (fluid_->Phase(k) == nullptr) continue;
        mixtureValue_ += frozen_[k - 1] * values_[k - 1];
        mixtureDerivative_ += frozen_[k - 1] * derivatives_[k - 1];
    }
    return m_ + 1;
}

void FlashFrozen::Begin(FlashFluid& fluid)
{
    fluid_ = &fluid;
    // The input is kept whatever the restore flag says: a run without a
    // usable derivative puts it back.
    const int flag = RestoreFlag();
    SetRestoreFlag(1);
    SaveInputFluidCopy(fluid);
    SetRestoreFlag(flag);
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    // The target is read from the feed's cached record, so this has to happen before
    // ResetAllCachedValues below.
    const CachedPropValue* record = feed->Record(propertyId_);
    spec_ = record != nullptr ? record->GetDouble() : -32767.0;
    pressure_ = feed->Pressure();
    temperature_ = feed->Temperature();
    const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    const double s = solid != nullptr ? solid->Fraction() : 0.0;
    returnCode_ = kFlashOk;
    fluid.ResetAllCachedValues();
    m_ = fluid.myEqmVLPhases;
    const int n = std::max(FlashOptions().phaseLimit, 1);
    for (int k = 1; k <= kSlots; ++k) {
        const FlashPhase* phase = fluid.Phase(k);
        double f = 0.0;
        if (phase != nullptr) {
            // Fluid fractions are relative to the part that isn't solid. With s = 0.2 and vapour
            // and liquid at 0.5 each, the frozen fractions are 0.2, 0.4 and 0.4. Slots above 2 + n
            // weigh 0.
            if (k == FlashFluid::kSolid) f = s;
            else if (k <= 2 + n) f = (1.0 - s) * phase->Fraction();
        }
        frozen_[k - 1] = f;
        values_[k - 1] = derivatives_[k - 1] = 0.0;
    }
}

int FlashFrozen::IterateTemperature()
{
    const FlashSettings& s = Settings();
    const int N = s.iterationLimit;
    const int last = std::min(m_ + 1, kSlots);
    int i = 0;
    int code = kFlashOk;
    for (; i < N; ++i) {
        // The mixture values logged here come from the previous pass and are 0 on the first.
        if (debug_) {
            Logger::Write("Iter " + std::to_string(i) + " : P, Kpa = " + Num(pressure_) + ", myDegK = " +
                              Num(temperature_) + ", H = " + Num(mixtureValue_) + ", Cp = " + Num(mixtureDerivative_),
                          logger_, kLogDebug);
            LogVector("Fr", last, frozen_, logger_, kLogDebug);
            LogVector("H", last, values_, logger_, kLogDebug);
            LogVector("Cp", last, derivatives_, logger_, kLogDebug);
        }
        EvaluateMixture();
        const double e = mixtureValue_ - spec_;
        // The first pass is not accepted even within tolerance, so a successful run takes at least
        // one Newton step.
        if (i > 0 && std::fabs(e) < tolerance_) return kFlashOk;
        if (!(mixtureDerivative_ != 0.0) || !std::isfinite(mixtureDerivative_) || !std::isfinite(e)) {
            if (debug_) Logger::Write("No usable mixture derivative, dH/dT = " + Num(mixtureDerivative_), logger_, kLogDebug);
            return kNoDerivative;
        }
        const double q = e / mixtureDerivative_;
        // At a bound with the step still pointing outwards, no temperature in range is left to
        // try. The exact comparison works because clamp returns the bound itself. Otherwise an
        // excess of 50 with a derivative of 50 lowers the temperature by 1.
        if ((temperature_ == s.realA && q > 0.0) || (temperature_ == s.realB && q < 0.0)) return kFlashOutOfBounds;
        temperature_ = std::clamp(temperature_ - q, s.realA, s.realB);
    }
    if (i >= N) code = kFlashIterationLimit;
    return code;
}

void FlashFrozen::End()
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->SetPresentFlag(1);
    feed->SetPressure(pressure_);
    feed->SetTemperature(temperature_);
    // With m_ = 2, slots 2 and 3 are flagged present and later ones absent.
    for (int k = 2; k < fluid.PhaseCount(); ++k) {
        FlashPhase* phase = fluid.Phase(k);
        if (phase == nullptr) continue;
        phase->SetPressure(pressure_);
        phase->SetTemperature(temperature_);
        phase->SetPresentFlag(k < 2 + m_ ? 1 : 0);
    }
}

int FlashFrozen::Flash(FlashFluid& fluid, int)
{
    // Begin uses the feed without a null check, so a missing feed has to be turned away here; it
    // shares the return code for too many phases.
    if (CheckPhaseCapacity(fluid, kSlots + 1) != kFlashOk || fluid.Phase(FlashFluid::kFeed) == nullptr) {
        returnCode_ = kFlashTooManyPhases;
        return returnCode_;
    }
    Begin(fluid);
    if (debug_) {
        Logger::Write(std::to_string(RunCounter()) + "===== FrozenPH Flash - Pspec = " + Num(pressure_) +
                          ", Hspec = " + Num(spec_),
                      logger_, kLogDebug);
        LogComposition(nullptr, nullptr, fluid.Phase(FlashFluid::kFeed)->CompositionData(), logger_, kLogDebug);
    }
    int code = IterateTemperature();
    if (code == kNoDerivative) {
        // Begin has already reset the cached values, so the saved input is copied back, and End
        // and FinishFlash are skipped. Running out of bounds or iterations still goes through End,
        // which writes the last temperature reached.
        if (const FlashFluid* input = InputCopy()) fluid.CopyFrom(*input);
        returnCode_ = code;
        return code;
    }
    End();
    return FinishFlash(code, fluid);
}

// The tolerance is absolute: it is compared directly with the difference between mixture enthalpy
// and target.
FlashFrozenPH::FlashFrozenPH(const FlashCreationContext* context, const std::string& name)
    : FlashFrozen(context, name, kStdEnthalpy, 0.001)
{
}

int FlashFrozenPH::EvaluateMixture()
{
    const int last = std::min(m_ + 1, kSlots);
    for (int k = 1; k <= last; ++k) {
        FlashPhase* phase = fluid_->Phase(k);
        if (phase == nullptr) continue;
        values_[k - 1] = PhaseProperty(*phase, kStdEnthalpy, temperature_);
        derivatives_[k - 1] = PhaseProperty(*phase, kStdCp, temperature_);
    }
    return SumMixture();
}

FlashFrozenPS::FlashFrozenPS(const FlashCreationContext* context, const std::string& name)
    : FlashFrozen(context, name, kStdEntropy, 0.0001)
{
}

int FlashFrozenPS::EvaluateMixture()
{
    const int last = std::min(m_ + 1, kSlots);
    for (int k = 1; k <= last; ++k) {
        FlashPhase* phase = fluid_->Phase(k);
        if (phase == nullptr) continue;
        values_[k - 1] = PhaseProperty(*phase, kStdEntropy, temperature_);
        // For entropies of 100.00 and 100.01 the slope is 0.01 / 0.05 = 0.2 per kelvin. The second
        // point may lie up to 0.05 above the upper temperature bound.
        const double ahead = PhaseProperty(*phase, kStdEntropy, temperature_ + kTemperatureStep);
        derivatives_[k - 1] = (ahead - values_[k - 1]) / kTemperatureStep;
    }
    return SumMixture();
}

TOV_REGISTER_FLASH_CLASS(FlashFrozenPH, FlashFrozenPH::kClassId);
TOV_REGISTER_FLASH_CLASS(FlashFrozenPS, FlashFrozenPS::kClassId);
