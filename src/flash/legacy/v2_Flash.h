#pragma once
// Core of the v2 generation of N-phase flashes: successive substitution on
// ln K of every phase against a reference liquid, with an accelerated and
// limited step, an inner phase split owned by the derived class (fractions,
// and for PH also the temperature), stability-driven phase addition,
// lumping, packing of the liquids and the fall-back on the backup flash.
#include <memory>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "foundation/Constants.h"

class PhaseSplit;

class v2_Flash : public BasicFlashObject {
public:
    static constexpr int kMaxIterationsCap = 100;
    static constexpr int kMaxRetries = 3;

    v2_Flash(const FlashCreationContext* context, const std::string& name);
    ~v2_Flash() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFlag) override;

    virtual int Initialize(int* initFlag);
    virtual double GetEnthalpySpec() { return kNotSetValue; }
    virtual double* GetLnPhiDerivativeStore(int entry) = 0;
    virtual int SolvePhaseSplit(int iteration) = 0;
    virtual int FlashTwoPhase(int initFlag) = 0;
    virtual int FlashSingleCompound() = 0;
    virtual void SetupPhaseSplit() = 0;
    virtual int CheckSpecification(int /*initFlag*/) { return 1; }
    virtual int HasConverged(int iteration, double residual);

    // Steps of Flash, reachable for tests.
    void SolveNPhase();
    void ChooseReferencePhase();
    void SwitchReferencePhase(int entry);
    // Takes every phase's K against the reference phase, whose K become 1:
    // the split's compositions stay, and a phase's residual ln K + ln phi -
    // ln phi of the reference is its ln f gap only against K of 1 (a
    // stability test that replaced a phase leaves them against another).
    void RebaseKOnReference();
    void PostProcessPhases();
    bool IsEnthalpyConsistent();
    // Whether this flash is the backup of a PT flash no other flash runs.
    bool BacksUpTheHostsPtFlash() const;
    // The fluid as the iteration left it at its limit, kept for when the
    // pass that goes on from there does not stand.
    void KeepAtLimit(const FlashFluid& fluid);
    // Whether that pass converged to a stable split whose every phase is
    // present and no two of them are one.
    bool ExtendedSplitStands() const;
    // Arranges the phases; where a PT flash's backup lumps a liquid-like
    // vapour into a liquid, it also keeps the split on its phases' roots
    // when, so arranged, they still agree in ln f.
    void ArrangeConvergedPhases();
    bool SplitOnItsRoots(FlashFluid& fluid) const override;
    // The largest ln f gap of the fluid's present phases of the vapour and
    // liquid slots up to lastSlot, each on its own label's root, in units
    // of the result check's tolerance.
    double LabelledLnFGap(const FlashFluid& fluid, int lastSlot);

    int TableSize() const { return np_; }
    int EqmCount() const { return eqm_; }
    int MaxLiquids() const { return maxLiq_; }
    int IterationLimit() const;
    double Temperature() const { return T_; }
    double Pressure() const { return P_; }
    double Fraction(int entry) const { return InTable(entry) ? beta_[static_cast<size_t>(entry)] : -32767.0; }
    void SetFraction(int entry, double beta)
    {
        if (InTable(entry)) beta_[static_cast<size_t>(entry)] = beta;
    }
    int FullStep() const { return fullStep_; }
    int BackupUsed() const { return backupUsed_; }
    FlashFluid* CurrentFluid() const { return fluid_; }
    PhaseSplit* Split() const { return split_.get(); }
    // Binds the per-phase tables to the fluid's slots 2 .. (tests and Initialize).
    void BindTables(FlashFluid& fluid);

    // ln K bounded softly (knee and ceiling of the process-wide pair).
    static double SoftBoundLnK(double lnK);

protected:
    // Bits of the initialization-flags override: keep the fluid's equilibrium
    // phase count, skip the stability test, hold the temperature (PH flash).
    static constexpr int kOptionKeepPhases = 2;
    static constexpr int kOptionNoStability = 4;
    static constexpr int kOptionFixedT = 8;

    bool InTable(int entry) const { return entry >= 0 && entry < np_; }
    bool EntryInactive(int entry) const;
    double CompTol() const;

    BasicFlashObject* twoPhaseHelper_ = nullptr;
    FlashFluid* fluid_ = nullptr;
    std::unique_ptr<FlashEventRing> ring_;
    int np_ = 0;
    int eqm_ = 0;
    int maxLiq_ = 0;
    double P_ = 0.0;
    double T_ = 0.0;
    std::vector<double*> x_, K_, lnK_, e_, lnPhi_;
    std::vector<PropertyResultCache*> data_;
    std::vector<double> beta_, betaSaved_, lambda_, E_;
    std::vector<int> nAcc_;
    std::vector<double> residualBlock_;
    std::vector<double> labelledLnPhi_;  // per present phase: ln phi on its label's root
    std::vector<const FlashPhase*> labelledPhases_;
    const double* z_ = nullptr;
    std::unique_ptr<PhaseSplit> split_;
    std::unique_ptr<FlashFluid> keptAtLimit_;
    std::unique_ptr<FlashFluid> onRoots_;  // the converged split arranged on its phases' roots
    bool splitOnRoots_ = false;            // onRoots_ holds a split for the PT flash to take
    int fullStep_ = 1;
    int singleCompound_ = 0;
    int backupUsed_ = 0;
    int initFlag_ = 0;
    int lastStabilityIndex_ = -32767;
    bool solidCO2_ = false;
    int enthalpySlot_ = -1;
    // Nesting of the flash's own reruns: only the outermost keeps the input fluid.
    int depth_ = 0;
};

// The logger of the v2 failure summary ("kyrthermo.FlashSummary").
Logger* V2FlashSummaryLogger();
