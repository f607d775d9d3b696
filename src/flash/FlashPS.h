#pragma once
// Pressure-entropy flash: each iteration builds the local model of every
// phase, takes one Newton step on temperature and phase fractions, updates
// ln K by accelerated successive substitution and guards the temperature
// with a step cap, a bracket and a cycle detector. When the iteration
// stalls the compositions come from the PT helper instead.
#include <memory>
#include <string>
#include <vector>

#include "flash/LocalModel.h"
#include "flash/LocalModelFlash.h"

class FlashPS : public LocalModelFlash {
public:
    static constexpr int32_t kClassId = 30009;
    static constexpr int kHistoryLength = 20;
    static constexpr double kStartStepCap = 80.0;
    static constexpr double kNoUpperBracket = 1e20;
    // Iterations a zero fraction may last before its phase leaves the system.
    static constexpr int kExcludeAfter = 4;

    FlashPS(const FlashCreationContext* context, const std::string& name);
    ~FlashPS() override;

    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // --- steps, reachable for tests ---------------------------------------------
    int Initialize(int initFromInput);
    int SearchInitialT();
    int Iterate();
    // The temperature step of delta[0] with the cap, the bracket and the
    // cycle test; may scale the fraction steps. 0 or -9.
    virtual int UpdateT(double* delta);
    void UpdateFromPT();
    void SwitchReferencePhase();
    void StorePhases() { StoreResultPhases(false, LiquidMove::kNone, false); }
    int SolvePass() override { return Iterate(); }
    void StorePass() override { StorePhases(); }
    // The added phase starts at a fraction of 1e-8.
    void JoinAddedPhase() override;

    double SSpec() const { return sSpec_; }
    double StepCap() const { return stepCap_; }
    void SetStepCap(double cap) { stepCap_ = cap; }
    double LowerBracket() const { return tLow_; }
    double UpperBracket() const { return tHigh_; }
    void SetBracket(double low, double high)
    {
        tLow_ = low;
        tHigh_ = high;
    }
    int PTMark() const { return ptMark_; }
    void SetPTMark(int mark) { ptMark_ = mark; }
    double History(int i) const { return history_[i]; }
    void SetHistory(int i, double T) { history_[i] = T; }
    // 1 when the last UpdateT confirmed a cycle.
    int CycleFound() const { return cycleFound_; }
    LocalModel& Model() { return model_; }

protected:
    // The PT result at (P, T) gives the fractions and narrows the entropy
    // bracket; keepModel also keeps the reference phase and the phase count
    // and takes K from the new compositions.
    void UpdateFromPT(bool keepModel);
    // The local models and Newton rows at (P, T); returns the entropy residual.
    double EvaluateModel();
    // Phase k (Newton row and column r) leaves the system: an identity row
    // and column, no acceleration.
    void ExcludePhase(int k, int r, double** J, double* rhs);
    // A lone phase still gets a second model phase when a liquid slot exists.
    virtual bool PadsToTwoPhases() const { return true; }

private:
    // What the PT helper at the result's (P, T) finds: phases of lower Gibbs
    // energy or one below the result's plane (the result is no equilibrium
    // at its own T), or the result itself with a further phase that would
    // undercut it where every slot is in use, or a vapour where the result
    // holds the gas as a liquid (see GasInLiquidSlot). The fluid is given
    // back as the flash left it.
    enum class PTVerdict { kNone, kLowerGibbs, kUnstableAtPhaseLimit, kGasAsLiquid, kOnePhaseTwice };
    PTVerdict PTAtResult();
    // The result leaves the vapour slot empty and holds, in a liquid slot, the
    // lighter of two phases that the arrangement would make the vapour but for
    // the liquid model's ln phi differing from the vapour model's.
    bool GasInLiquidSlot();
    // The result's vapour lies lower as a liquid, by more than the relabel
    // tolerance: a gas off the lower of its roots.
    bool VapourLowerAsLiquid();
    // Sum over the present fluid phases of beta x (ln x + ln phi), per RT;
    // kNotSetValue where a phase has no ln phi or a solid is present.
    double FluidGibbs();
    // The ln phi of the phase in a slot that holds a present phase, with its
    // composition in x; x null where the slot holds none.
    const double* PresentPhaseLnPhi(int slot, const double*& x);
    // The lowest ln x + ln phi of each feed compound over the present phases
    // that hold it, into plane_; false where a compound has none.
    bool KeepResultPlane();
    // The lowest sum x (ln x + ln phi - plane_) of the present fluid phases;
    // kNotSetValue where a phase has no ln phi.
    double LowestPlaneDistance();

    // The model phases that cover every slot holding a phase: a split of two
    // liquids without the vapour needs three.
    int PhasesHeld() const;

    bool FullBracket() const { return tHigh_ != kNoUpperBracket && tLow_ != 0.0; }
    double PhaseEntropy(FlashPhase& phase, int type);

    double sSpec_ = 0.0;
    double stepCap_ = kStartStepCap;
    double tBefore_ = -1.0;
    double tLow_ = 0.0;
    double tHigh_ = kNoUpperBracket;
    // The next iteration run starts from the bracket set before it (a
    // restart's PT flash) rather than an empty one.
    bool keepBracket_ = false;
    int ptMark_ = 0;
    int cycleFound_ = 0;
    int entropySlot_ = -1;
    LocalModel model_;
    double history_[kHistoryLength] = {};
    // The fluid's slots while the PT helper runs, made once per slot.
    std::vector<std::unique_ptr<FlashPhase>> kept_;
    std::vector<double> plane_;
};
