#pragma once
// Pressure-enthalpy flash by a one-dimensional search in temperature: every
// trial temperature is an inner pressure-temperature flash (helper flash 0,
// flash kind 0). The search keeps a bracket of temperatures whose mixture
// enthalpies lie below and above the specified one, takes Newton steps with
// an effective heat capacity while the bracket ends hold alike phases and
// bisects otherwise; then it meets the enthalpy (it moves the amount of a
// phase that vanishes between the ends, and flashes at the temperature
// interpolated on the enthalpy between ends that hold alike phases), checks
// the material balance of binary feeds and falls back on its backup flash
// after any failure.
#include <memory>

#include "flash/BasicFlashObject.h"

class BisectionPHn : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30004;
    // Slots after the feed held by the phase-enthalpy array and the state points.
    static constexpr int kMaxSlotsAfterFeed = 6;

    BisectionPHn(const FlashCreationContext* context, const std::string& name);
    ~BisectionPHn() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFlags) override;
    int32_t GetClassId() override { return kClassId; }

    // A bracket point holds a stored trial point once its enthalpy is set.
    static bool IsSet(const FlashStatePoint& point) { return point.enthalpy != kNotSetValue; }
    // A failed PT flash, except the two codes after which the phases still
    // describe a usable trial point (phase-limit instability, iteration limit).
    static bool IsHardFailure(int code)
    {
        return code < 0 && code != kFlashUnstableAtPhaseLimit && code != kFlashIterationLimit;
    }

    // 1 bisect (close ends with unlike heat capacities), 2 the ends hold
    // different phases, 0 alike; a single compound is held to the same tests.
    int CompareBracketPhases() const;
    // dH/dT across the bracket for the current heat capacity cp and phase count m.
    double EffectiveHeatCapacity(double cp, int m) const;
    // The slot whose amount vanishes between the bracket ends and its partner
    // (both 2 when none).
    void FindVanishingPhaseBetweenBrackets(int& slot, int& partner) const;
    // The tests on any pair of bracket ends, for the older bisection flashes;
    // singleCompound (the feed holds one compound) always bisects.
    static int CompareBracketPhases(const FlashStatePoint& lo, const FlashStatePoint& hi, int singleCompound);
    static void FindVanishingPhaseBetweenBrackets(const FlashStatePoint& lo, const FlashStatePoint& hi,
                                                  const FlashFluid* fluid, int& slot, int& partner);
    // The mixture enthalpy and heat capacity of fluid at (P, T) as below, the
    // phase enthalpies of slots 1 .. kMaxSlotsAfterFeed into phaseH.
    static void MixtureEnthalpy(FlashPkgAccess* access, const FlashFluid& fluid, double P, double T, double* phaseH,
                                double& H, double& Cp, int& enthalpySlot, int& cpSlot, Logger* log);
    // Meets hSpec from the mixture enthalpy hMix (see the top); -17 in the
    // return code when a moved phase amount leaves 0 .. 1.
    void CorrectPhaseFractions(double hSpec, double hMix);
    // Alike bracket ends: the PT split at the temperature interpolated on
    // hSpec, kept when it holds the phases of an end and comes closer to
    // hSpec than hMix; otherwise the PT split at the fluid's temperature again.
    void SplitAtInterpolatedTemperature(double hSpec, double hMix);
    // Binary feeds only: the phases must balance the feed within 0.0001.
    int CheckMassBalance(FlashFluid& fluid);

    // Bracket state, reachable for the older PH flash and for tests.
    FlashStatePoint& Low() { return *low_; }
    FlashStatePoint& High() { return *high_; }
    FlashStatePoint& Guess() { return *guess_; }
    const FlashStatePoint& Low() const { return *low_; }
    const FlashStatePoint& High() const { return *high_; }
    double PhaseEnthalpy(int slot) const;
    void SetPhaseEnthalpy(int slot, double h);
    FlashFluid* CurrentFluid() const { return fluid_; }
    void SetCurrentFluid(FlashFluid* fluid);
    BasicFlashObject* PTHelper() const { return ptHelper_; }
    // Bracket width (K) below which the older PH flash interpolates phase
    // fractions on enthalpy; -1 (off) after construction.
    double BracketTemperatureTolerance() const { return bracketTTolerance_; }
    void SetBracketTemperatureTolerance(double t) { bracketTTolerance_ = t; }

    // The mixture enthalpy and heat capacity at the current state of the
    // fluid (solid weighted by its fraction, the others by fraction x
    // (1 - solid fraction)); fills the phase-enthalpy array.
    void MixtureEnthalpy(double P, double T, double& H, double& Cp);
    // Low or high := the trial point (T, H, Cp, phase count, overall slot fractions).
    void StoreBracketPoint(FlashStatePoint& point, double T, double H, double Cp);
    // The point's enthalpy H, heat capacity Cp, phase count and overall slot
    // fractions from fluid (its state variable is the caller's).
    static void StoreBracketValues(FlashStatePoint& point, const FlashFluid& fluid, double H, double Cp);

protected:
    // withBackup false: no backup flash (the temperature-enthalpy twin).
    BisectionPHn(const FlashCreationContext* context, const std::string& name, bool withBackup);
    // Runs the backup flash on the fluid with initialization flags 1.
    int RunBackup(FlashFluid& fluid);

    FlashFluid* fluid_ = nullptr;
    FlashPhase* feed_ = nullptr;
    BasicFlashObject* ptHelper_ = nullptr;
    double phaseH_[kMaxSlotsAfterFeed] = {};
    // The point's value is its enthalpy; spec2 holds the mixture heat capacity.
    std::unique_ptr<FlashStatePoint> low_;
    std::unique_ptr<FlashStatePoint> high_;
    std::unique_ptr<FlashStatePoint> guess_;
    double bracketTTolerance_ = -1.0;
    int enthalpySlot_ = -1;
    int cpSlot_ = -1;
};

// For the older PH flash: when flash's bracket is narrower than its bracket
// temperature tolerance, runs the PT helper at both ends and interpolates the
// phase fractions linearly on hSpec. Returns the number of phase copies
// applied (0 when nothing was done).
int InterpolatePhaseFractionsOnEnthalpy(BisectionPHn& flash, double hSpec);
