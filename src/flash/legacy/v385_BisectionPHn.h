#pragma once
// Pressure-enthalpy flash of the flash-version-1 generation: a helper PT
// flash runs at trial temperatures; the temperatures whose mixture enthalpy
// lies below and above the requested one form a bracket, refined by Newton
// steps on an effective heat capacity (the heat of the phase changes inside a
// narrow bracket included) or by bisection when the ends are unlike. The
// temperature-enthalpy twin shares the layout and searches the pressure.
#include <memory>
#include <string>

#include "flash/BisectionPHn.h"
#include "flash/legacy/v385_BasicFlashObject.h"

class v385_BisectionPHn : public v385_BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30023;
    static constexpr int32_t kPTClassId = 30019;
    static constexpr int kSlots = BisectionPHn::kMaxSlotsAfterFeed;

    v385_BisectionPHn(const FlashCreationContext* context, const std::string& name);
    ~v385_BisectionPHn() override;

    int Prepare(FlashPkgAccess* access) override;
    void CopySettingsTo(const FlashSettings& source) override;
    void LetSettingInInnerFlashes(int id, double value) override;
    int Flash(FlashFluid& fluid, int initFlag) override;
    int32_t GetClassId() override { return kClassId; }

    // cp, or within a bracket narrower than 5 K whose ends hold n phases cp
    // plus the heat of the phase changes between the ends.
    double EffectiveHeatCapacity(double cp, int n) const;
    // Moves the phase vanishing across the bracket against its partner so
    // that hCalc meets hSpec (when they differ by more than threshold), then
    // writes the phase and feed enthalpies.
    void AdjustToEnthalpy(double hSpec, double hCalc, double threshold = 0.001);

    // The Newton temperature T - error / cp, or the bracket midpoint when it
    // leaves [lo, hi] or lands within 0.01 K of the end opposite the one
    // just replaced (replacedEnd -1 lower, 1 upper, 0 none).
    static double NewtonTemperature(double T, double error, double cp, double lo, double hi, int replacedEnd,
                                    Logger* log = nullptr);
    // The search ends on a bracket narrower than 0.001 kPa (pressure), or
    // 2e-5 K once 100 iterations have run or the enthalpy error is below 1.
    static bool BracketIsClosed(bool onPressure, double lo, double hi, int iter, double error);

    BasicFlashObject* PTFlash() const { return myPTFlash; }
    FlashStatePoint& Lower() { return *myLower; }
    FlashStatePoint& Upper() { return *myUpper; }
    const FlashStatePoint& LastPoint() const { return *myLastPoint; }
    double PhaseEnthalpy(int slot) const { return slot >= 1 && slot <= kSlots ? myPhaseEnthalpy[slot - 1] : 0.0; }
    void SetPhaseEnthalpy(int slot, double h)
    {
        if (slot >= 1 && slot <= kSlots) myPhaseEnthalpy[slot - 1] = h;
    }
    void BindFluid(FlashFluid* fluid);
    // Trial states of the last run in order (temperature or pressure), for tests.
    int TrialCount() const { return trialCount_; }
    double Trial(int i) const { return i >= 0 && i < kTrialLog ? trials_[i] : 0.0; }

protected:
    // The whole search: onPressure false for PH (temperature searched), true
    // for TH (pressure searched).
    int Search(FlashFluid& fluid, int initFlag, bool onPressure);

    FlashFluid* myFluid = nullptr;
    FlashPhase* myFeed = nullptr;
    BasicFlashObject* myPTFlash = nullptr;  // owned
    double myPhaseEnthalpy[kSlots] = {};
    std::unique_ptr<FlashStatePoint> myLower;
    std::unique_ptr<FlashStatePoint> myUpper;
    std::unique_ptr<FlashStatePoint> myLastPoint;

private:
    static constexpr int kTrialLog = 8;
    double trials_[kTrialLog] = {};
    int trialCount_ = 0;
    int enthalpySlot_ = -1;
    int cpSlot_ = -1;
};
