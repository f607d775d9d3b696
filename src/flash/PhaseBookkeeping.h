#pragma once
// Operations the flash algorithms share between and after their iterations
// on a FlashFluid: initial K-values, K-values from ln phi, the stability
// check that places an incipient phase, the rearrangement that keeps the
// vapour slot for the vapour, lumping of equal phases, the trivial-solution
// test, ordering liquids by density, and the small records (event lists,
// state points) of bracketing and splitting algorithms.
//
// Slots: 0 feed, 1 solid, 2 vapour, 3 .. liquids; equilibrium phase k is slot k + 2.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "foundation/Constants.h"

class BasicFlashObject;
class FlashFluid;
class FlashPhase;
class FlashPkgAccess;
class FlashSettings;
class Logger;
class PhaseStability;
class StabTestSpec;

// One recorded event of a flash.
struct FlashEvent {
    int32_t kind = 0;
    double value = -32767.0;
    double value2 = -32767.0;
    double value3 = -32767.0;
};

// Events a flash records during one run. Kinds written by the bookkeeping:
// 0 vapour slot exchanged with an empty liquid slot (value = that slot),
// 1 a vapour-like phase moved into the vapour slot (value 2), 2 a
// liquid-like vapour lumped (value = slot of the first phase of the pair).
class FlashEventList {
public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kVapourToEmptyLiquid = 0;
    static constexpr int kVapourLikeMoved = 1;
    static constexpr int kLiquidLikeVapourLumped = 2;

    FlashEventList() { entries_.reserve(kInitialCapacity); }
    // Capacity doubles when full.
    void Add(int kind, double value, double value2 = -32767.0, double value3 = -32767.0);
    // The latest entry of a kind; null when there is none.
    const FlashEvent* FindLast(int kind) const;
    void Clear() { entries_.clear(); }
    // Drops the events added after the first count (an arrangement undone).
    void Truncate(int count)
    {
        if (count >= 0 && count < Count()) entries_.resize(static_cast<size_t>(count));
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    int Capacity() const { return static_cast<int>(entries_.capacity()); }
    const FlashEvent& At(int i) const { return entries_[static_cast<size_t>(i)]; }

private:
    std::vector<FlashEvent> entries_;
};

// n events in a circular buffer (the phase split's iteration history).
class FlashEventRing {
public:
    explicit FlashEventRing(int n);
    // Advances the position (wrapping to 0 after n - 1) and overwrites that entry.
    void Push(const FlashEvent& event);
    int Size() const { return static_cast<int>(entries_.size()); }
    int Position() const { return position_; }
    // Entry i of the buffer; null outside it.
    const FlashEvent* At(int i) const
    {
        return i >= 0 && i < Size() ? &entries_[static_cast<size_t>(i)] : nullptr;
    }

private:
    std::vector<FlashEvent> entries_;
    int position_ = -1;
};

// A state point kept by the bracketing flashes: specifications, state,
// per-phase fractions and compositions (-32767 where unset).
class FlashStatePoint {
public:
    static constexpr int kInitialRows = 20;
    static constexpr int kRowStep = 10;

    explicit FlashStatePoint(int n = 0);
    // Regrows the matrix for n compounds; stored rows keep their first
    // min(old, new) values, new entries are unset.
    void Resize(int n);
    // Makes room for at least rows phase rows (in steps of 10).
    void EnsureRows(int rows);
    void Clear();

    // Row of phase j; null outside the rows.
    double* Composition(int j);
    const double* Composition(int j) const;
    double Fraction(int j) const;
    void SetFraction(int j, double beta);
    // Copies min(count, n) values into row j (the rows grow as needed); false for j < 0.
    bool StorePhase(int j, double beta, const double* x, int count);
    int Rows() const { return rows_; }
    int CompoundCount() const { return n_; }
    // A vector of n + 5 doubles for the caller's scratch (valid until Resize).
    double* Scratch() { return scratch_.data(); }

    double spec1 = kNotSetValue;
    double spec2 = kNotSetValue;
    double pressure = kNotSetValue;
    double temperature = kNotSetValue;
    double enthalpy = kNotSetValue;
    double entropy = kNotSetValue;
    int32_t phaseCount = 0;

private:
    int n_ = 0;
    int rows_ = 0;
    std::vector<double> fractions_;
    std::vector<double> matrix_;  // rows_ x n_
    std::vector<double> scratch_;
};

// --- small tests --------------------------------------------------------------
// Root-mean-square difference of a and b over the compounds whose reference
// value exceeds threshold; largest receives the compound of the largest
// absolute difference (-1 when none counts). 0 when none counts.
double PhaseCompositionDistance(const double* a, const double* b, const double* reference, int count, int& largest,
                                double threshold);
// Mean |K_i - 1| over the compounds with x_i > 1e-10; counted receives their number.
double TrivialKMeasure(int n, int& counted, const double* x, const double* K);
// 1 when every |K_i - 1| <= tolerance.
int AreKValuesTrivial(double tolerance, int n, const double* K);
// 1 when every |a_i - b_i| <= tolerance.
int CompositionsWithin(double tolerance, int n, const double* a, const double* b);
// 1 when a and b have the same type and their compositions agree within 1e-5
// over the compounds present in feed (all compounds when feed is null).
int SamePhases(const FlashPhase& a, const FlashPhase& b, const double* feed);
// Among equilibrium phases 0 .. count - 1 (present ones), the two whose
// largest mole fraction is smallest; returns how many were found (0 .. 2).
int MostMixedLiquids(const FlashFluid& fluid, int count, int& first, int& second);
// FlashFluid::SortLiquidPhases is defined with these operations.
// Built-in index of package compound i (0 water, 4 carbon dioxide, -1 none).
int BuiltInCompoundIndex(const FlashPkgAccess& access, int i);

// The shared bookkeeping of a flash. The flash fills in what it has; null
// members are replaced by the bookkeeper's own (tester, trial phase, event
// list, return code), made on first need.
class PhaseBookkeeper {
public:
    static constexpr int kNoSlot = -32767;

    PhaseBookkeeper();
    ~PhaseBookkeeper();
    PhaseBookkeeper(const PhaseBookkeeper&) = delete;
    PhaseBookkeeper& operator=(const PhaseBookkeeper&) = delete;

    // Stability check with placement of the incipient phase: the slot that
    // received it, -32767 when stable, when the check is off (stability mode
    // 0) or when there was no room. Unstable sets the return code to -2.
    // replace (in/out): 1 allows replacing the liquid of largest Gibbs
    // energy, which is then reported by its equilibrium index (slot - 2);
    // on return 1 when a phase was replaced.
    int IsStableFluid(FlashFluid& fluid, int& replace);
    // The check of the dynamics-stability flash (TestStabilityFromTrial).
    int IsStableFluidSimple(FlashFluid& fluid);
    // Keeps the vapour slot for the vapour-like phase among the first
    // min(myEqmVLPhases, maxPhases) equilibrium phases. With keepRoots the
    // lighter of two liquid-like phases becomes the vapour only where its
    // vapour root is the liquid root it was converged on, and a liquid-like
    // vapour on such a root makes no two liquids lump, nor is it lumped into
    // a liquid where that raises the Gibbs energy (LumpRaisesGibbs). True
    // when a liquid-like vapour was lumped into a liquid for want of a
    // liquid slot.
    bool ArrangePhases(FlashFluid& fluid, int maxPhases, bool keepRoots = false);
    // With the vapour slot empty and every liquid slot holding a present
    // liquid: the phase in slot `moved` goes to the vapour slot and the trial
    // liquid takes its slot (moved = 2: the trial takes the vapour slot),
    // where the vapour model keeps that phase's Gibbs energy (one root for
    // both); with offRoot, only a liquid moved there whose vapour root is
    // another (the iteration then carries it on its liquid root). False, the
    // fluid as given, where it does not fit.
    bool FillEmptyVapourSlot(FlashFluid& fluid, FlashPhase& trial, int moved, bool offRoot = false);
    // Swaps the phases of two slots, the reference following its phase.
    void ExchangeSlots(FlashFluid& fluid, int a, int b);
    // The phase in slot keeps, against the reference, the ratio of what it
    // holds (0.01 or more) to the reference's traces, as a placed trial does,
    // where its K were set 1 for those compounds; false where no K changed.
    bool HoldTracesAgainstReference(FlashFluid& fluid, int slot);
    // As HoldTracesAgainstReference, for every compound both phases hold,
    // however little: the phase's ratios as they were converged.
    bool HoldEveryRatioAgainstReference(FlashFluid& fluid, int slot);
    // True when the phase's sum x ln phi as a liquid lies above its value as
    // a vapour by more than kRelabelGibbsTolerance.
    bool LiquidModelRaisesGibbs(FlashPhase& phase) const;
    // True when the phase's sum x ln phi as a vapour equals its value as a
    // liquid within kRelabelGibbsTolerance (one root for both).
    bool VapourModelKeepsGibbs(FlashPhase& phase) const;
    // True when the package gives the phase a finite ln phi as a vapour.
    bool HasVapourRoot(FlashPhase& phase) const;
    // The phase's sum x ln phi as a vapour and as a liquid; false where the
    // package has no usable ln phi of either.
    bool GibbsOfBothRoots(FlashPhase& phase, double& vapour, double& liquid) const;
    static constexpr double kRelabelGibbsTolerance = 1e-6;
    // True when lumping the two present phases into one liquid raises the
    // Gibbs energy of their amounts by more than kLumpGibbsTolerance (in
    // G/RT per mole of feed).
    bool LumpRaisesGibbs(FlashPhase& a, FlashPhase& b) const;
    static constexpr double kLumpGibbsTolerance = 1e-4;
    // Of exactly two present equilibrium phases among the first m (none of
    // them the skipped one) that are not a water-rich/hydrocarbon-rich pair,
    // the one with the lower mass density; -1 otherwise.
    int LighterOfTwoLiquidLikePhases(FlashFluid& fluid, int m, int skip);
    // Lumps equilibrium phases of equal composition; fractions (one per
    // equilibrium phase, may be null) follows. Returns the number of lumps.
    int LumpSimilarPhases(FlashFluid& fluid, double* fractions, int keepVapourFirst);
    // 1 when the vapour and the first liquid converged onto one phase.
    int IsTrivialSolution(const FlashFluid& fluid);
    // Initial K-values: with initFlags bit 2 from the supplied compositions
    // against the best-mixed liquid (returns 1); otherwise Wilson against
    // slot 3 with each further liquid seeded by one compound (returns 0).
    int InitKFromPhases(FlashFluid& fluid, const double* list, double T, double P);
    // Wilson K-values into vapour (liquid gets K = 1); mode 1 also sets the
    // liquid's ln K to 0. list (may be null) marks the compounds present.
    void InitKFromWilson(int mode, const double* list, double P, double T, FlashPhase& liquid, FlashPhase& vapour);
    // K of equilibrium phases 0 .. count - 1 against the reference from ln phi.
    void KValuesFromLnPhi(int count, FlashFluid& fluid, double P, double T);
    // Lower for a better-mixed liquid: 1 for a fraction below 0.005, plus per
    // compound of the flash composition |x_i - 1/m| (2 for a missing one).
    double CompositionIndex(const double* x, double fraction) const;
    // Compounds CompositionIndex reads (else the package's count).
    void SetCompoundCount(int n) { compoundCount_ = n; }

    // Context of the flash that runs the bookkeeping.
    FlashPkgAccess* access = nullptr;
    const FlashSettings* settings = nullptr;  // null: defaults
    PhaseStability* tester = nullptr;         // null: own
    FlashPhase* trial = nullptr;              // null: own "StabTestNewPhase"
    StabTestSpec* request = nullptr;
    FlashEventList* events = nullptr;         // null: own
    const FlashFluid* inputCopy = nullptr;    // the flash's copy of its input fluid
    const double* flashComposition = nullptr; // null: the feed's composition
    Logger* logger = nullptr;
    int32_t* returnCode = nullptr;            // null: own
    int32_t stabilityMode = 2;                // 0: IsStableFluid reports stable untested
    int32_t skipEmpty = 0;                    // 1: ArrangePhases skips empty phases
    int32_t initFlags = 0;                    // bit 2: use the supplied compositions
    int32_t newPhaseSlot = kNoSlot;           // result of the latest stability check
    int32_t movedOutOfVapourSlot = kNoSlot;   // where that check moved the vapour as a liquid
    BasicFlashObject* flash = nullptr;        // for the fluid dumps of the debug log
    bool logEntry = true;                     // IsStableFluid logs its entry line

    int32_t ReturnCode() const { return *Code(); }
    FlashEventList& Events();
    PhaseStability& Tester();
    // The tester its tests ran with, null before any (none is made here).
    const PhaseStability* TesterIfMade() const { return tester != nullptr ? tester : ownTester_.get(); }
    FlashPhase& Trial(int n);
    // Every equilibrium slot's K against the reference's composition.
    void RecomputeAllK(FlashFluid& fluid);

private:
    // sum x ln phi (with withLnX: sum x (ln x + ln phi)) of x at the
    // phase's T and P as phase type `type`; false where a present compound's
    // ln phi is not usable.
    bool SumXLnPhi(int type, const FlashPhase& phase, const double* x, bool withLnX, double& g) const;
    int32_t* Code() const { return returnCode != nullptr ? returnCode : &ownCode_; }
    double CompositionTolerance() const;
    const double* FlashComposition(const FlashFluid& fluid) const;
    void SetKAgainstReference(FlashFluid& fluid, FlashPhase& phase, double held = 1.0);
    bool LnPhiPrimary();
    bool Debug() const;
    void LogDebug(const std::string& text) const;
    int Place(FlashFluid& fluid, int& replace, bool simple);

    std::unique_ptr<PhaseStability> ownTester_;
    std::unique_ptr<FlashPhase> ownTrial_;
    std::unique_ptr<FlashEventList> ownEvents_;
    mutable int32_t ownCode_ = 1;
    int compoundCount_ = 0;
    std::vector<double> heldBefore_;  // HoldTracesAgainstReference's K as given
};
