#pragma once
// Common base of the vapour-fraction flashes: one state variable and the
// vapour fraction (mole, volume or mass basis) are given, the other state
// variable is searched in one dimension. Every trial point is an inner
// pressure-temperature flash (helper 0, flash kind 0). The base keeps the
// bracket ends, brackets in temperature, and moves phase amounts after the
// search so that the vapour fraction meets the requested value exactly.
#include <memory>
#include <string>

#include "flash/BasicFlashObject.h"

// A bracket end or trial point of a vapour-fraction search: the state point
// with its trial value, its count of present phases and whether the fluid
// was at the trivial solution there.
struct BisectionPoint : FlashStatePoint {
    explicit BisectionPoint(int n = 1) : FlashStatePoint(n) {}
    double value = 0.0;
    int present = 0;
    int trivial = 0;
};

// Keeps (p, t, value, phaseCount) in guess when tolerance < |value| < 1 - tolerance.
void StoreTwoPhaseGuess(BisectionPoint& guess, double tolerance, int phaseCount, double p, double t, double value);

class BisectionFlash : public BasicFlashObject {
public:
    // Slots after the solid slot held by the fraction array and the rows.
    static constexpr int kMaxPhases = 7;
    // The trial value of a point whose PT flash failed.
    static constexpr double kSmallestTarget = 1e-8;
    static constexpr double kLargestTarget = 0.99999999;
    static constexpr int kBracketSteps = 80;
    // Failed PT flashes in a row after which a main loop gives up: a failed
    // point moves no bracket end, so the walk toward an end that follows it
    // only finds the same failing band again.
    static constexpr int kFailedRunLimit = 10;
    static constexpr int kNoMatch = -12321;

    BisectionFlash(const FlashCreationContext* context, const std::string& name);
    ~BisectionFlash() override;

    int Prepare(FlashPkgAccess* access) override;
    int32_t GetClassId() override { return kBaseClassId; }
    // Moves phase amounts so that the vapour fraction meets the requested value.
    virtual void AdjustToSpec();

    // One trial point at (p, t): runs the PT helper, reads the fractions and
    // returns the vapour fraction on the requested basis (negated when
    // retrograde), or kNotSetValue after a failed PT flash.
    double EvaluateAt(double p, double t);
    // +1 upper end replaced, -1 lower end replaced, 0 neither.
    int UpdateBracketsT(int present, int phaseCount, double p, double t, double value);
    int UpdateBracketsP(int present, int phaseCount, double p, double t, double value);
    void StoreTwoPhaseGuess(int phaseCount, double p, double t, double value);
    int BracketIsCompleteT() const;
    int BracketIsCompleteP() const;
    // A complete bracket along temperature from t0 in the direction sign: 1, else 0.
    int BracketT(double t0, int sign);
    int CountPresentPhases(int n) const;

    int AdjustBinaryThreePhase();
    int ChooseAdjustedPhase();
    double AdjustmentAmount(int i);
    // Moves e - h (at most kNudgeLimit) of the mixture from the phase x
    // (fraction f to g) to the vapour y (h to e) so that ln f stays equal
    // across the two, where a plain blend would shift some compound's ln x
    // or ln y by more than kBlendLnShiftLimit; false (nothing changed)
    // otherwise.
    static bool ShiftKeepingFugacities(double* x, double* y, size_t n, double f, double g, double h, double e);
    static constexpr double kBlendLnShiftLimit = 1e-6;
    static constexpr double kNudgeLimit = 1e-6;
    // The first phase present at other whose composition matches phase of
    // point; kNoMatch when none.
    int FindMatchingPhase(const BisectionPoint& other, const BisectionPoint& point, int phase) const;
    double ThreePhaseBalanceResidual(const double* fractions, int n) const;
    // fractions[n - 1] := 1 - the others (floored at 0); on the volume or
    // mass basis the entries are then turned into mole fractions.
    void SetFractionsFromSpec(double* fractions, int n, int basis, const double* properties) const;
    // The basis property of each of the first n phases at the flash's state;
    // basis receives 0 mole, 1 volume, 2 mass.
    void EvaluateBasisProperties(int& basis, int n, double* properties);

    // --- state, for the derived flashes and tests ----------------------------
    double Spec() const { return spec_; }
    double Target() const { return target_; }
    double Tolerance() const { return eps_; }
    double Temperature() const { return T_; }
    double Pressure() const { return P_; }
    void SetState(double p, double t) { P_ = p; T_ = t; }
    void SetTarget(double target) { target_ = target; }
    void SetSpec(double spec) { spec_ = spec; }
    // Binds the fluid of a run (feed, vapour) and the convergence tolerance.
    void BindFluid(FlashFluid* fluid);
    FlashFluid* CurrentFluid() const { return fluid_; }
    double Fraction(int j) const { return j >= 0 && j < kMaxPhases ? fractions_[j] : 0.0; }
    BisectionPoint& Lower() { return *lower_; }
    BisectionPoint& Upper() { return *upper_; }
    BisectionPoint& Guess() { return *guess_; }
    int Direction() const { return direction_; }
    int AdjustedPhase() const { return adjustedPhase_; }
    BasicFlashObject* PTHelper() const { return ptHelper_; }
    // 0 mole, 1 volume, 2 mass: the settings' vapour-fraction basis.
    int Basis() const;
    bool Retrograde() const;

    void UnsetLowerT();
    void UnsetUpperT();
    void UnsetLowerP();
    void UnsetUpperP();

protected:
    // 1, -1 or 0 by the sign of v; the bracket searches step along it.
    static int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }
    // Replaces end with the current trial point.
    void StoreEnd(BisectionPoint& end, int present, int phaseCount, double p, double t, double value);
    // The basis property (Volume or MolecularWeight) of fluid slot at (P, T); kNotSetValue when it fails.
    double BasisProperty(int slot, int basis, double P, double T);
    // Mole fractions of the first n fraction-order phases from the fluid.
    void ReadMoleFractions(double* beta, int n) const;
    // Checks common to the vapour-fraction flashes; 0 or a code to return.
    int BeginRun(FlashFluid& fluid, int checkP, int checkT);
    // The code of a finished run: the fractions must add up to 1.
    int CheckFractionSum(int code) const;
    // Ends a search: -3 when the iteration limit was used up, the final
    // adjustment, -10 at the trivial solution, the fraction-sum check.
    int FinishSearch(int code, bool limitUsedUp);
    // The vapour and the first liquid hold one composition and one molar
    // volume: a single root of the model, not two phases.
    bool PhasesShareOneRoot();
    // -1 for an accepted narrow bracket that misses the requested value of a retrograde run.
    int RetrogradeMiss(int code, double v, bool userInitialised, bool retroAtStart) const;

    double spec_ = 0.0;
    double target_ = 0.0;
    double T_ = 0.0;
    double P_ = 0.0;
    FlashFluid* fluid_ = nullptr;
    double eps_ = 1e-9;
    double fractions_[kMaxPhases] = {};
    FlashPhase* vapour_ = nullptr;
    FlashPhase* feed_ = nullptr;
    int direction_ = 1;
    BasicFlashObject* ptHelper_ = nullptr;
    std::unique_ptr<BisectionPoint> lower_;
    std::unique_ptr<BisectionPoint> upper_;
    std::unique_ptr<BisectionPoint> guess_;
    double matchTolerance_ = 1e-9;
    int adjustedPhase_ = -1;
    int volumeSlot_ = -1;
    int weightSlot_ = -1;
};

// Restores the retrograde switch of a flash's settings when a run ends: a
// bracketing failure clears it for the rest of that run only.
class RetrogradeSwitchGuard {
public:
    explicit RetrogradeSwitchGuard(FlashSettings& settings);
    ~RetrogradeSwitchGuard();
    int Saved() const { return saved_; }
    RetrogradeSwitchGuard(const RetrogradeSwitchGuard&) = delete;
    RetrogradeSwitchGuard& operator=(const RetrogradeSwitchGuard&) = delete;

private:
    FlashSettings& settings_;
    int saved_;
};

// Pressure and vapour fraction given; temperature searched.
class BisectionPV : public BisectionFlash {
public:
    static constexpr int32_t kClassId = 30001;
    static constexpr int kEnvelopeKind = 17;

    BisectionPV(const FlashCreationContext* context, const std::string& name);
    ~BisectionPV() override;

    int Flash(FlashFluid& fluid, int initFlags) override;
    int32_t GetClassId() override { return kClassId; }
    void AdjustToSpec() override;
    double NextTemperature(double t, double value) const;
    BasicFlashObject* EnvelopeHelper() const { return envelope_; }

private:
    BasicFlashObject* envelope_ = nullptr;
};

// Temperature and vapour fraction given; pressure searched.
class BisectionTV : public BisectionFlash {
public:
    static constexpr int32_t kClassId = 30005;

    BisectionTV(const FlashCreationContext* context, const std::string& name);
    ~BisectionTV() override;

    int Flash(FlashFluid& fluid, int initFlags) override;
    int32_t GetClassId() override { return kClassId; }
    // A complete bracket along pressure from p0 in the direction sign: 1, else 0.
    int BracketP(double p0, int sign);
    double NextPressure(double p, double value) const;
};
