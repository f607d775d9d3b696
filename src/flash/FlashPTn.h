#pragma once
// N-phase pressure-temperature flash: up to one vapour and as many liquids
// as the fluid allows. Starts from the user's phases or from the two-phase
// helper, iterates the K-values of every phase against a reference liquid by
// successive substitution with a per-phase dominant-eigenvalue acceleration
// (optionally monitoring the Gibbs energy), splits the phases with
// Rachford-Rice or the multiphase split, lumps identical phases, adds or
// replaces phases by stability tests and falls back on its backup flash.
#include <memory>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/FlashMultiPhaseSplit.h"
#include "flash/SplitNewton.h"
#include "flash/TwoPhaseNewton.h"

class FlashPTn : public BasicFlashObject {
public:
    static constexpr int32_t kClassId = 30000;
    static constexpr int32_t kFixedKClassId = 30042;
    static constexpr int kTwoPhaseKind = 19;

    FlashPTn(const FlashCreationContext* context, const std::string& name);
    ~FlashPTn() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }

    // Work rows for n compounds: an error and a ln phi row per phase, three scratch rows.
    void Allocate(int n);

    int PhaseCapacity() const { return np_; }
    BasicFlashObject* TwoPhaseHelper() const { return Helper(1); }
    int PhasesInPlay() const { return m_; }
    // 1 when exactly two distinct CAS numbers occur among the compounds above tolerance.
    static bool IsBinaryMixture(const FlashPkgAccess* access, int n, double tolerance, const double* z);

protected:
    // One flash from the fluid as given: Flash reruns it where it fails.
    int FlashFromStart(FlashFluid& fluid, int initFromInput);
    // The flash's result passes what the host checks a success for.
    bool PassesResultCheck(int code, const FlashFluid& fluid);
    // Once more from the entry fluid with the helper's deeper pure trial (or
    // with other, its other one) in place of its first; the failed result
    // stays where that fails too.
    int RerunFromDeeperPureTrial(FlashFluid& fluid, int initFromInput, int code, PhaseStability& tester,
                                 bool other = false);
    int InitializePhases(int& initFlag);
    void ValidateUserPhases(int& initFlag);
    int FlashNPhase();
    int SplitPhases(int k);
    void TwoPhaseMassBalance();
    void CheckReferencePhase();
    void SwitchReferencePhase(int r);
    // Whether phase j holds a marker ln phi for a present compound.
    bool Rootless(int j) const;
    void KeepRootedTwoPhaseIterate();
    bool PolishKeptTwoPhaseIterate();
    void LumpEqualPhases();
    // Runs the backup on the fluid and lumps the equal phases of its result; its code.
    int RunBackup(BasicFlashObject& backup);
    // Keeps a copy of the fluid's split, and puts it back into the fluid
    // (with the fraction table); PutBackSplit answers the phase-limit code.
    void KeepSplit();
    void Keep(std::unique_ptr<FlashFluid>& kept, const FlashFluid& fluid) const;
    int PutBackSplit();
    // The kept split with its present liquids moved ahead of empty liquid
    // slots, where it passes the stability test: 0; else the fluid the
    // backup left and its code.
    int PutBackSplitLiquidsAhead(int backupCode);
    // Whether the backup answered one phase, its G/RT above the kept split's.
    bool BackupAnswersOnePhaseAboveKeptSplit();
    // The fluid's liquids moved ahead of an empty liquid slot: kStands where
    // the split passes the stability test as it lies, or where the liquid
    // the test places in the empty slot converges beside the phases and
    // passes it; kTrialOfAPresentPhase where that liquid is a present
    // phase's own composition; else kFails. Unless it stands, the fluid
    // holds what the attempt left.
    enum class ArrangedSplit { kStands, kTrialOfAPresentPhase, kFails };
    ArrangedSplit LiquidsAheadStandOrTakeTrial(const char* note);
    // The set the stability test left (kept in keptReplaced_), solved by
    // this flash's own iteration where the backup answered otherwise than 0:
    // true where it converges and passes the stability test; else the fluid
    // holds what the backup left. Where it converges with a slot empty and
    // the test finds a further liquid with no slot for it, that set and the
    // trial are kept (KeepFurtherTrial) for SolveSolvedSetWithVapourSlotFilled;
    // where it converges with every slot full and the further phase has no
    // slot, SolveWithTrialInPlaceOfALiquid tries it in a liquid's place.
    bool SolveReplacedSet();
    // Where the test moved the vapour to a liquid slot (movedSlot), with K 1
    // for what it holds and the reference holds below the composition
    // tolerance: SolveReplacedSet once more with that phase keeping the
    // ratio of its amounts to the reference's traces.
    bool SolveReplacedSetHoldingTraces(int movedSlot);
    void KeepFurtherTrial();
    // A copy of the stability test's last trial.
    void KeepTrial(std::unique_ptr<FlashPhase>& kept);
    // Whether a phase slot in play holds no amount after the iteration.
    bool HasDroppedPhase() const;
    // Where the set the stability test left lost a liquid to the trial it
    // found (in trialSlot of keptReplaced_) and the kept split's vapour slot
    // is empty: the kept split with the trial in the vapour slot, or in the
    // slot of a liquid moved there (PhaseBookkeeper::FillEmptyVapourSlot),
    // solved by this flash's iteration; true where it converges and passes
    // the stability test, else the fluid holds what the backup left.
    // With offRoot, only liquids whose vapour root is another are moved
    // there (FillVapourSlotAndSolve).
    bool SolveWithVapourSlotFilled(int trialSlot, bool offRoot = false);
    // The same with the set SolveReplacedSet converged and the further
    // liquid its stability test found (false where none was kept).
    bool SolveSolvedSetWithVapourSlotFilled();
    // Where every slot of the kept split holds a phase and the trial (in
    // trialSlot of keptReplaced_) found no set with the liquids: the kept
    // split without its vapour, the trial in the vapour slot or in the slot
    // of a liquid moved there (FillVapourSlotAndSolve).
    bool SolveWithTrialInPlaceOfTheVapour(int trialSlot);
    // The split with the trial in its empty vapour slot, or in the slot of
    // a liquid moved there, solved by this flash's iteration; true where it
    // converges and passes the stability test, else the fluid holds what
    // the backup left. With offRoot, only a liquid whose vapour root is
    // another is moved there, carried on its liquid root, and stands only
    // where the converged vapour slot keeps its Gibbs energy.
    bool FillVapourSlotAndSolve(const FlashFluid& split, FlashPhase& trial, bool offRoot = false);
    // The converged vapour slot keeps its Gibbs energy on the vapour model,
    // or a present liquid that does takes its place.
    bool VapourSlotKeepsGibbs();
    // Where lumping a liquid-like vapour lowered the Gibbs energy, the set
    // kept before the lump (keptUnlumped_) with each present liquid in the
    // vapour slot and the vapour in its place, solved by this flash's
    // iteration; true where one converges with
    // every phase present below the lumped result's Gibbs energy, holds and
    // passes the stability test, else the fluid holds the lumped result.
    bool SolveUnlumpedWithVapourTraded();
    // The kept split with the trial (in trialSlot of keptReplaced_) in the
    // slot of another present liquid than the one the test replaced, solved
    // by this flash's iteration; true where it converges, its result holds
    // and it passes the stability test (or, converged with the vapour slot
    // empty beside a further liquid that found no slot, FillVapourSlotAndSolve
    // solves it with that liquid), else the fluid holds what the backup left.
    bool SolveWithTrialInOtherSlot(int trialSlot);
    // Where the kept split has an empty slot that no set solved from the
    // trial the test found filled: the kept split tested with each pure-
    // compound guess alone, each unstable trial other than those tried in
    // that slot, solved by this flash's iteration; true where one converges,
    // its result holds and it passes the stability test, else the fluid
    // holds what it held.
    bool SolveWithOtherPureTrials();
    // The trial as a liquid in the slot, from the reference's composition,
    // then the iteration and the lumping of equal phases; false where the
    // iteration does not converge.
    bool IterateWithTrialInSlot(const FlashPhase& trial, int slot, const char* note);
    // The phase of the slot and the vapour slot's trade places and labels,
    // their kept values dropped; Trade then takes the fluid's phases into
    // the iteration, MoveToVapourSlotKeepingFractions (phase index j) keeps
    // the iteration's fractions.
    void ExchangeWithVapourSlot(FlashFluid& fluid, int slot);
    void TradeWithVapourSlot(FlashFluid& fluid, int slot);
    void MoveToVapourSlotKeepingFractions(int j);
    // The set (every slot holding a phase) with the trial in the place of
    // each present liquid in turn, solved by this flash's iteration; true
    // where one converges, its result holds and it passes the stability
    // test, else the fluid holds what it held.
    bool SolveWithTrialInPlaceOfALiquid(const FlashFluid& set, const FlashPhase& trial);
    // The n-phase iteration from its start with the reference held, where
    // the first run reached its limit, and failing that (where the liquid is
    // no model of its own) once more with each K step backtracked where it
    // raises G, and last by Newton's method from the first run's first split;
    // its end state stays (the limit answered) unless one of them converges
    // with every phase present, none dropped, the phases distinct and at one
    // ln f, or a rerun so converged but for two slots of one phase is stable
    // with them lumped.
    int FlashNPhaseReferenceHeld();
    // Newton's method on the kept start's slots from the split (fractions,
    // compositions np_ x n_) with every phase present; true where it stands
    // as a rerun would.
    bool SolveSplitByNewton(const std::vector<double>& fractions, const std::vector<double>& compositions);
    // The first split of the pass's first run, its start (kept where the
    // replaced liquid's rescues begin), and Newton's method from it where
    // the pass would otherwise answer a failure: true
    // where it converges and passes the stability test, else the fluid
    // holds what it held.
    void KeepPassFirstSplit();
    void KeepPassStart();
    bool SolvePassFirstSplitByNewton();
    // One rerun of the n-phase iteration from the kept start; true where it
    // converged to a split that FlashNPhaseReferenceHeld takes.
    // A rerun converged but for two slots of one phase is kept (keptAlike_,
    // the first of a pass).
    bool RerunFromStart(const char* what, int& code);
    // The kept rerun's split with those slots lumped, where it passes the
    // stability test; else false, the fluid to be restored by the caller.
    [[gnu::cold]] bool LumpedAlikeSplitStands();
    // The sum of squares of the present compounds' ln f differences between
    // the phases of positive fraction and the reference (or the first such
    // phase), from their compositions; HUGE_VAL where a mole fraction is 0.
    double PresentPhasesLnFGap() const;
    // True where two phases of positive fraction have one composition (each
    // mole fraction within 1e-5, as the lumping reads it).
    bool TwoPresentPhasesAlike() const;
    // The fluid as it stands passes the stability test: returnCode_ and
    // replace are the test's, and note goes to the debug log.
    bool StableAsItStands(const char* note, int& replace);
    // True where the fluid as it lies is a candidate and passes the
    // stability test (logging the note); else the fluid takes back what the
    // backup left (keptBackup_).
    bool StandsOrBackupReturns(bool candidate, const char* note);
    // Present liquids move ahead of empty liquid slots (phases only).
    void MoveLiquidsAhead();
    // The phase count and fraction table read from the fluid's phases.
    void AdoptFluidPhases();
    void ForceLiquidLiquid();
    int ReclassifyLiquidLikeVapour();
    bool IsBinaryMixture(const double* z) const;
    bool LnPhiChainPrimaryOrSecondary() const;
    // Points the per-phase tables at the phases now in slots 2 .. np + 1.
    void BindPhaseTables();
    double CompositionTolerance() const;
    const double* PresenceComposition() const;
    // Moves phase j's ln K halfway to the reference (0); rare.
    [[gnu::cold]] [[gnu::noinline]] void HalveLnKTowardReference(int j);
    // The rootless-split retreats once the halvings toward the reference are spent.
    [[gnu::cold]] [[gnu::noinline]] void KeepRootedLnK(int j, int reference);
    [[gnu::cold]] [[gnu::noinline]] void BacktrackLnKToRooted(int j);
    void UpdateK(int j, double delta, const double* e);
    // After the iteration limit or a lump, with exactly two phases left:
    // solves their split by Newton's method, puts a liquid into the first
    // liquid slot and sets the K-values against it. True when it converged.
    bool PolishTwoPhases();
    // K of every phase against the phase j = reference from the phase
    // compositions, which become the fluid's with their fractions.
    void ReferenceKValues(int reference);
    // Moves a present vapour the package identifies as a liquid into an empty
    // liquid slot; false when there is none or nothing moved.
    bool MoveLiquidLikeVapour();

    FlashFluid* fluid_ = nullptr;
    int np_ = 0;
    int m_ = 0;
    int L_ = 0;
    double P_ = 0.0;
    double T_ = 0.0;
    RowPointerMatrix rows_;
    // Per-phase tables (np entries each).
    std::vector<double*> composition_, k_, lnK_, error_, lnPhi_;
    std::vector<int> selector_, accelerationCount_;
    // 1 for a phase whose K go on by plain substitution for the rest of the iteration.
    std::vector<int> plainSteps_;
    // A phase's last ln K whose split had a root, and the reference it was
    // against (-1: none); kept only in that rerun, once the halvings are spent.
    std::vector<double> rootedLnK_;
    std::vector<int> rootedReference_;
    // A run spent its rootless halvings; the rerun that steps back to the
    // last rooted K instead is on.
    bool rootlessHalvingsSpent_ = false;
    bool rootedBacktrack_ = false;
    std::vector<double> fraction_, lambda_, errorSum_, step_;
    const double* feed_ = nullptr;
    int dropped_ = -1;
    bool holdReference_ = false;
    // The iteration stopped beside an empty phase walking off its start
    // (set by FlashNPhase); the stop is off while a run goes on without it.
    bool stoppedBesideEmptyPhase_ = false;
    bool emptyPhaseStopOff_ = false;
    // The K steps backtrack on a rise of G whatever the process options say.
    bool monitorGibbs_ = false;
    std::vector<double> startFraction_, endFraction_;
    int forcedLiquidLiquid_ = 0;
    // SolveWithVapourSlotFilled's iteration: the vapour slot's phase on its
    // liquid root (its vapour root is checked to be the same once
    // converged), and as such a candidate reference phase.
    bool fillingVapourSlot_ = false;
    // Kept with the flash so that splits of three or more phases allocate nothing.
    FlashMultiPhaseSplit split_;
    TwoPhaseNewton newton_;
    SplitNewton splitNewton_;
    // The split of the last n-phase iteration's first step, where every
    // phase had a positive fraction (firstSplitFraction_ empty otherwise).
    std::vector<double> firstSplitFraction_, firstSplitX_;
    // The same of the pass's first run, and that run's start.
    std::vector<double> passFirstSplitFraction_, passFirstSplitX_, passStartFraction_;
    std::unique_ptr<FlashFluid> keptPassStart_;
    std::unique_ptr<FlashFluid> keptSplit_;
    std::unique_ptr<FlashFluid> keptBackup_;
    std::unique_ptr<FlashFluid> keptUnlumped_;
    std::unique_ptr<FlashFluid> keptReplaced_;
    // SolveReplacedSet's converged set and the further liquid found beside it.
    std::unique_ptr<FlashFluid> keptSolvedReplaced_;
    std::unique_ptr<FlashPhase> keptFurtherTrial_;
    bool furtherTrialKept_ = false;
    // SolveWithTrialInOtherSlot's converged set and the further liquid found beside it.
    std::unique_ptr<FlashFluid> keptOtherSlotSet_;
    // The kept split without its vapour, for SolveWithTrialInPlaceOfTheVapour.
    std::unique_ptr<FlashFluid> keptWithoutVapour_;
    // While SolveWithTrialInPlaceOfTheVapour runs.
    bool trialInPlaceOfVapour_ = false;
    std::unique_ptr<FlashPhase> keptOtherSlotTrial_;
    // SolveWithOtherPureTrials' own copy of what it was given, and the trial
    // that found no slot beside the liquids.
    std::unique_ptr<FlashFluid> keptBeforeOtherTrials_;
    std::unique_ptr<FlashPhase> keptOtherPureTrial_;
    std::unique_ptr<FlashFluid> keptStart_;
    std::unique_ptr<FlashFluid> keptIterate_;
    std::unique_ptr<FlashFluid> keptAlike_;
    std::vector<double> keptAlikeFraction_;
    bool alikeKept_ = false;
    // The two-phase iterate with both roots and the least G of this pass, a
    // start for Newton's step.
    std::unique_ptr<FlashFluid> keptTwoPhase_;
    std::vector<double> keptTwoPhaseFraction_;
    double keptTwoPhaseGibbs_ = HUGE_VAL;
    // The fluid as the flash was given it, and the failed first result, for
    // RerunFromDeeperPureTrial.
    std::unique_ptr<FlashFluid> keptEntry_;
    std::unique_ptr<FlashFluid> keptFailed_;
    bool inFlash_ = false;
};

// Lumps the phases of equal composition (within 1e-5) and mass density
// (within 1e-4 kg/m3, or 1e-6 of it above 100 kg/m3, where a near-critical
// fluid's density moves by more than that for the last digits of its
// composition) among the first m phase slots (capacity np), fractions following; slots
// beyond get fraction 0 and present flag 0. Lumps are logged at debug level
// when debugLogger is given.
void LumpEqualFluidPhases(FlashFluid& fluid, double* fractions, int m, int np, int n, FlashPkgAccess& access,
                          Logger* debugLogger);
