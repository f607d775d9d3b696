#pragma once
// Tangent-plane stability test of a flash result. From several initial
// guesses the trial-phase mole numbers W are iterated by successive
// substitution with a dominant-eigenvalue step, until the residuals vanish,
// the trial collapses onto the reference phase or the iterations run out.
// An instability leaves the incipient phase (normalised composition and
// type) in the caller's trial phase. A test that finds no instability from
// its guesses evaluates the feed's near-pure trials once each (those the
// flash entry holds a result to); one below the reference's tangent plane
// is iterated as a further guess.
//
// Work arrays are sized once per compound count; a test allocates nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashResultCheck.h"
#include "flash/StabTestSettings.h"

class FlashFluid;
class FlashPhase;
class FlashPkgAccess;
class Logger;

// The request of one test, made and sized by the flash that runs it.
class StabTestSpec {
public:
    static constexpr int kNoReference = -32767;
    static constexpr int kNothingRecorded = 99;
    // Bit of flags: skip every guess whose trial type equals the reference type.
    static constexpr int kSkipReferenceType = 1;
    // Bit of flags: every shallow trial is converged to its end, never
    // stopped once its verdict is plain (for callers that read the record).
    static constexpr int kWholeTrials = 2;
    // Guess numbers from 4 on: one pure-compound trial per compound.
    static constexpr int kFirstPureGuess = 4;

    StabTestSpec() = default;
    explicit StabTestSpec(int n, double tolerance = 0.0003) : recordingTolerance(tolerance) { Resize(n); }

    // Grows both arrays when the guess list holds fewer than n + 4 entries
    // (to max(n, 10) + 4 entries and max(n, 10) values); the list is set to
    // the plain order 0, 1, 2, ... on growth. Always sets n and byteSize.
    void Resize(int n);
    // Guess number at list position m; -1 beyond the n + 4 entries.
    int GuessAt(int m) const;

    int32_t referenceSlot = kNoReference;  // -32767: the test chooses
    std::vector<int32_t> guesses;          // tried in list order
    int32_t capacity = 0;
    int32_t n = 0;
    int32_t flags = 0;
    double bestSum = 0.0;
    std::vector<double> bestComposition;
    int32_t bestType = kNothingRecorded;
    int32_t byteSize = 0;
    double recordingTolerance = 0.0003;
};

// The best trial that ran out of iterations while looking unstable.
class StabTestGuessResults {
public:
    virtual ~StabTestGuessResults() = default;

    // Grows the composition to at least n values (never shrinks).
    void Reserve(int n);
    void Clear()
    {
        position = -1;
        sum = 0.0;
    }
    // Copies n values of x (n is capped to the capacity).
    void Store(int m, double s, const double* x, int n, int type);
    int Capacity() const { return static_cast<int>(composition.size()); }

    int32_t position = -1;  // loop position m of the stored trial; -1 none
    double sum = 0.0;
    std::vector<double> composition;
    int32_t phaseType = 0;
};

class PhaseStability {
public:
    static constexpr int kStable = 1;
    static constexpr int kUnstable = 0;
    static constexpr int kNoSlot = -32767;

    // logger: the flash's logger; null uses the global flash logger.
    explicit PhaseStability(Logger* logger = nullptr);
    virtual ~PhaseStability();
    PhaseStability(const PhaseStability&) = delete;
    PhaseStability& operator=(const PhaseStability&) = delete;

    // 1 when the fluid is stable or the test was skipped, 0 when it is
    // unstable: then trial holds the incipient phase. spec may be null (all
    // guesses in order, nothing recorded).
    virtual int TestStability(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, StabTestSpec* spec);
    // The variant of the dynamics-stability flash: no fallback store, a
    // stricter trivial test, and the reference slot stays readable after it.
    virtual int TestStabilityFromTrial(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial,
                                       StabTestSpec* spec);

    // n >= 1: arrays for n compounds; -1: first set-up (own default settings
    // and guess store); 0: release everything. Every call resets the test state.
    void Allocate(int n);

    // Equilibrium index (slot - 2) of the present liquid with the largest
    // reduced Gibbs energy at the latest test's state; -32767 when none or
    // before any test on this fluid.
    int LiquidWithLargestGibbs(const FlashFluid& fluid);
    // 1 when the phase's type is its lower-Gibbs root (or the roots cannot be
    // told apart, or the package's ln phi is not primary), else 0.
    static int LowerGibbsRoot(FlashPhase& phase, FlashPkgAccess& access, Logger* logger);
    // Reduced tangent-plane distance of composition y against the current
    // reference terms (valid after a test has prepared them).
    double TangentPlaneDistance(const double* y, int phaseType, int selector, double P, double T);
    // TangentPlaneDistance of liquid y at the test's state, its ln phi from
    // one solve where the model gives it so; with sumW, the sum of W its
    // first substitution step gives where the distance lies above
    // -kResultUndercutTolerance (else 0, and 0 where the distance is not
    // its own); with lnW, the ln W of that step to sum later, written where
    // the distance lies above -kResultUndercutTolerance and below lnWBelow
    // (far below 0 each where the distance is not its own). lnY, when given,
    // holds ln y_i of each y_i above 0.
    double LiquidSeedDistance(const double* y, double* sumW = nullptr, double* lnW = nullptr,
                              double lnWBelow = 0.0, const double* lnY = nullptr);
    // The same of y as the type.
    double SeedDistance(int type, const double* y, double* sumW, double* lnW, double lnWBelow, const double* lnY);
    // ln phi of y as the type at the test's state: by the model's one-type
    // solve into own where it has one, bit for bit the package's values
    // without its memory of them; else the package's vector.
    const double* TrialLnPhiOfType(int type, int selector, const double* y, std::vector<double>& own);

    // Points the tester at a record it does not own (an owned one is freed).
    void SetSettings(StabTestSettings* settings);
    const StabTestSettings& Settings() const { return *settings_; }
    StabTestSettings& Settings() { return *settings_; }
    bool OwnsSettings() const { return ownsSettings_; }

    // Whether the flash also tests splits its iteration left unconverged at
    // its limit: a trial is then judged against the planes of the present
    // phases it lies near.
    void SetTestsUnconvergedSplits(bool on) { unconvergedSplits_ = on; }
    // Whether a test against a lone phase runs every pure-compound guess
    // rather than stop at the first unstable one: for the phase a two-phase
    // iteration's limit left, where the trial starts the split. The first
    // stands; one clearly deeper is noted (FoundDeeperPureTrial), and stands
    // in its place where DeeperPureTrialStands is on.
    void SetRunsEveryPureGuess(bool on) { everyPureGuess_ = on; }
    void SetDeeperPureTrialStands(bool on) { deeperPureStands_ = on; }
    // Likewise the deepest one apart from the first that is not clearly
    // deeper than it (FoundOtherPureTrial, OtherPureTrialStands).
    void SetOtherPureTrialStands(bool on) { otherPureStands_ = on; }
    bool FoundOtherPureTrial() const { return otherPureFound_; }
    void ClearFoundOtherPureTrial() { otherPureFound_ = false; }
    // Whether the two-phase iteration's test of a converged split runs every
    // pure guess too, with the deeper one standing: for a rerun of a flash
    // that failed from the split's first unstable pure trial.
    void SetDeeperTrialBesideSplit(bool on) { deeperBesideSplit_ = on; }
    bool DeeperTrialBesideSplit() const { return deeperBesideSplit_; }
    // Whether the tests run in between are the two-phase iteration's, and
    // whether one of them against a converged split took a pure trial: only
    // then may that rerun take another.
    void SetTestsTwoPhaseSplit(bool on) { twoPhaseSplitTest_ = on; }
    bool SplitPureTrialTaken() const { return splitPureTrialTaken_; }
    void ClearSplitPureTrialTaken() { splitPureTrialTaken_ = false; }
    bool FoundDeeperPureTrial() const { return deeperPureFound_; }
    void ClearFoundDeeperPureTrial() { deeperPureFound_ = false; }
    int ReferenceSlot() const { return referenceSlot_; }
    void ClearReferenceSlot() { referenceSlot_ = kNoSlot; }
    int ReferenceType() const { return referenceType_; }
    int CompoundCount() const { return n_; }
    Logger* GetLogger() const { return logger_; }
    void SetLogger(Logger* logger);
    const StabTestGuessResults* GuessStore() const { return guessStore_.get(); }
    // The tangent plane (ln x + ln phi of each compound present, 0 for the
    // others) of the latest full test when it ran against this one phase
    // alone, at its state and composition, and ended stable; else null. The
    // result check takes it rather than evaluate the phase again.
    const double* CoveredPlane(const FlashPhase& phase) const;
    // The ln phi that plane was made of, where the phase is also of the
    // test's phase type and configuration and the ln phi options are those
    // it was evaluated with (the evaluation the result check would make);
    // else null.
    const double* CoveredLnPhi(const FlashPhase& phase) const;
    // The near-pure trials the latest test evaluated (a full one that its
    // guesses found stable), when they are of feed z at P and T in that
    // configuration; else null.
    const NearPureTrials* TrialsOf(const double* z, int n, double P, double T, int selector) const;
    // Whether that covering test (CoveredPlane) iterated a trial whose first
    // substitution step headed below the plane and still ended stable: the
    // verdict then rests on where that step landed, not on the phase it was
    // heading for.
    bool CoveredAfterLostDescent(const FlashPhase& phase) const { return descentLost_ && CoversPhase(phase); }

protected:
    enum Status { kUndetermined = 2, kStatusStable = 3, kStatusUnstable = 4 };
    enum class Variant { kFull, kFromTrial };

    int Run(Variant variant, FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, StabTestSpec* spec);
    // Steps shared by both variants before the guess loop; false ends the
    // test as stable.
    bool Prepare(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, StabTestSpec* spec);
    bool ChooseReferencePhase(const StabTestSpec* spec);
    void PrepareReferencePhase();
    int InitialGuess(int number);
    bool PureCompoundGuess(int number);
    // Iterates the trial set up in the trial phase and ln W as guess number
    // at loop position m (-1: no position to store it under) and judges it;
    // true when it is the incipient phase. A guess the test skips leaves
    // status as it was.
    bool RunGuess(Variant variant, int m, int number, int& status);
    // Near-pure trial k as the trial phase and its ln W.
    void SetSeed(int k);
    // Near-pure trial k moved a shortened substitution step towards where
    // its first step heads, where that full step climbs above the seed's own
    // distance and a halved one lies below the plane; false leaves no seed.
    bool SetDampedSeed(int k);
    // The trial of compound u nearly pure (every other present compound at
    // a trace), as a liquid.
    void SetPureTrial(int u);
    // Whether the one present phase, a liquid, is also the model's vapour
    // root at its state (the same ln phi).
    bool ReferenceIsOnlyRoot();
    // Whether the reference's root of the other type is the one it is
    // evaluated on (the same ln phi).
    bool ReferenceOtherRootIsItsOwn();
    // Whether the reference, in the vapour slot beside other phases, is a
    // liquid whose vapour root is its liquid root.
    bool LiquidInVapourSlot();
    // The liquid trial at the composition a first substitution step of ln W
    // gives (W normalised by their sum); false where no compound is present.
    bool SetSteppedLiquidSeed(const double* lnW);
    // Against a liquid beside another phase: the pure liquid of compound u,
    // above the plane by distance, its first step's ln W given, seeds where
    // that step heads clearly below the plane, or about onto it and its
    // composition lies below; true where the guess found an instability.
    bool RunPureLiquidAbovePlane(Variant variant, int u, double distance, const double* lnW, int& status);
    // Whether the model's reactions leave the trial's composition as a phase
    // of the type as it is (no reacted composition, or the same one).
    bool UnreactedTrial(int type, int selector);
    // Whether they leave y as a phase of the type as it is.
    bool Unreacted(int type, int selector, const double* y);
    // Whether the reference's ln f is the derivative of its G along the
    // trial's composition, so that its tangent plane is the model's.
    bool PlaneIsGibbsDerivative(double tolerance = 1e-4);
    // After no guess found an instability: the near-pure trials below the
    // reference's tangent plane, deepest first, then those of the other type
    // whose first substitution step descends, as further guesses.
    bool RunNearPureTrials(Variant variant, int& status);
    // Against a liquid beside a vapour alone: the vapour's composition as a liquid
    // trial, where it lies below the plane or its first step heads there.
    bool RunVapourAsLiquid(Variant variant, int& status);
    // Against a liquid where no vapour is present: each present liquid's
    // composition as a vapour trial, where it or its first step lies below
    // the plane.
    bool RunLiquidsAsVapour(Variant variant, int& status);
    // The pure vapour of each compound the start-split flags skip, against
    // a lone liquid, where it lies below the plane.
    bool RunPureVapours(Variant variant, int& status);
    // The trial y (its ln y in lnW_) as the type: its distance, or where that
    // lies not below the plane and is its own, its first substitution step's,
    // which then replaces it.
    double SteppedSeedDistance(int type, double* y);
    // The first steps of the own-type near-pure trials whose sum of W lies just
    // above 1, against the one phase present.
    bool RunSteppedOwnTypeTrials(Variant variant, int& status);
    // Iterates one guess; returns the final status and whether iterations
    // ran out (firstStepSum_ then holds the sum of W of its first step).
    // With dampedStep positive every step is a plain one of that length.
    int Iterate(Variant variant, bool pureGuess, bool& exhausted, double& sumW, double dampedStep = 0.0);
    // The trial at the point of its latest first step (firstStepLnW_, W
    // normalised by their sum); false where no compound is present.
    bool SetFromFirstStep();
    void KeepCoverage(Variant variant, bool prepared, int status);
    bool CoversPhase(const FlashPhase& phase) const;
    // Largest |ln(y_i / x_i)| against the reference composition over the
    // compounds present, for the trial y = W / S with W_i the clamped
    // exponential of lnW_i; infinite when a fraction is not positive.
    double ReferenceDistance(const double* lnW, double S, double clampStart, double clampLimit) const;
    // Whether a converged shallow trial's verdict no longer depends on
    // converging it further: its sum S, what the residual leaves uncertain
    // in S and in the composition, the instability threshold, and its
    // distance from the reference (worked out on demand).
    template <typename Distance>
    bool PlainVerdict(double S, double resolution, double threshold, int type, const Distance& distance) const;
    // The present phase of the trial's type whose composition matches the
    // trial's within tolerance, compound by compound; kNoSlot when none.
    int IdenticalPhase(double tolerance) const;
    bool FindIdenticalPhase(double tolerance);
    // Whether the trial lies near a present phase of its type other than
    // the reference and not below that phase's own tangent plane (never in
    // a reacting package).
    bool OnPresentPhaseOwnPlane();
    // Whether a trial rich in a compound the reference holds past the bounded
    // exponential's exact ratios lies not below, compound by compound, the
    // least ln f of the present phases (never in a reacting package).
    bool AbovePlaneOfItsHolders();
    void Record(double sumW);
    void SetTrialType(int type);
    // With the trial of guess m found unstable: false where it is shallow and
    // is held for a deeper one; true where the trial (the held one or a
    // deeper one found since) stands.
    bool HoldShallowTrial(int m);
    // Holds the first unstable pure trial (guess m); keeps a later one that
    // lies clearly deeper than the deepest kept.
    void HoldPureTrial(int m);
    // Whether a trial at that distance lies below the deepest kept one by
    // more than that one's own depth.
    bool DeeperThanKept(double distance) const;
    void KeepDeeperTrial(int m, double distance);
    // The trial's tangent-plane distance from the reference, over RT.
    double TrialDistance();
    bool Relaxed() const;
    // The instability margin in force: the settings' margin, raised to what
    // the existing phases' convergence leaves uncertain when more than one
    // equilibrium phase is present.
    double Margin() const;
    bool Present(int i) const;
    void LogVectorDebug(const char* title, const double* values) const;
    void LogDebug(const std::string& text) const;
    bool Debug() const;

    StabTestSettings* settings_ = nullptr;
    bool ownsSettings_ = false;
    FlashPkgAccess* access_ = nullptr;
    FlashPhase* trial_ = nullptr;
    FlashFluid* fluid_ = nullptr;
    double P_ = -32767.0;
    double T_ = -32767.0;
    int n_ = 0;
    std::vector<double> lnW_;
    std::vector<double> W_;
    std::vector<double> d_;
    std::vector<double> r_;
    std::vector<double> previousLnW_;  // the trial's ln W one iteration back
    // ln W and residuals where the latest accelerated step began.
    std::vector<double> stepStartLnW_;
    std::vector<double> stepStartR_;
    std::vector<double> firstStepLnW_;  // ln W after a trial's first step
    std::vector<double> lnX_;          // ln of the reference composition
    // ln x + ln phi of the reference for every compound of the feed, traces
    // included (d_ leaves them 0); planeUsable_ false when one has none.
    std::vector<double> plane_;
    std::vector<double> holdersPlane_;  // least ln f of the present phases
    bool planeUsable_ = false;
    int referenceSelector_ = 0;
    NearPureTrials trials_;
    std::vector<int> seeds_;  // trial numbers below the plane, deepest first
    std::vector<double> seedDistances_;
    std::vector<double> seedSums_;  // the sum of W of each pure liquid above the plane
    // A pure liquid seed's ln phi, then two rows of its first-step ln W
    // (the latest seed's, the nearest one's).
    std::vector<double> seedLnPhi_;
    std::vector<double> iterationLnPhi_;  // a trial's ln phi in Iterate
    std::vector<int> splitFlags_;
    const double* referenceComposition_ = nullptr;
    int referenceSlot_ = kNoSlot;
    bool unconvergedSplits_ = false;
    bool everyPureGuess_ = false;
    bool deeperPureStands_ = false;
    bool deeperPureFound_ = false;
    bool otherPureStands_ = false;
    bool otherPureFound_ = false;
    bool deeperBesideSplit_ = false;
    bool twoPhaseSplitTest_ = false;
    bool splitPureTrialTaken_ = false;
    int referenceType_ = 1;
    int eqmPresent_ = 0;
    double trace_ = 1e-10;
    const double* overall_ = nullptr;
    StabTestSpec* spec_ = nullptr;
    Logger* logger_ = nullptr;
    std::unique_ptr<StabTestGuessResults> guessStore_;
    // Set up by the latest test, read by LiquidWithLargestGibbs.
    int liquidCount_ = 0;
    // Package answers that hold for a whole test, asked once in Prepare
    // rather than for every guess.
    bool relaxed_ = false;
    int co2Index_ = -1;
    // The liquid is a model of its own (ln phi not primary): its trials'
    // extrapolated steps are watched for overshooting.
    bool liquidOfItsOwn_ = false;
    // The reacting model leaves every present phase as it is.
    bool phasesUnreacted_ = false;
    // The water index, looked up at the first pure-compound guess that needs it.
    int waterIndex_ = -1;
    bool waterIndexKnown_ = false;
    // The phase the latest test covered (CoveredPlane).
    bool coverageValid_ = false;
    // The sum of W after the latest trial's first substitution step, and
    // whether a trial of the latest test whose first step descended ended
    // stable (CoveredAfterLostDescent).
    double firstStepSum_ = 0.0;
    bool descentLost_ = false;
    std::vector<double> coveredX_;
    std::vector<double> coveredPlane_;
    std::vector<double> referenceLnPhi_;  // the reference's ln phi, as evaluated
    std::vector<double> shiftedX_;        // the reference with a little of the trial added
    // An unstable trial held while the other pure guesses run
    // (HoldShallowTrial, HoldDeeperTrial): its composition, type, distance
    // and guess number.
    std::vector<double> heldTrial_;
    int heldType_ = 0;
    double heldDistance_ = 0.0;
    int heldGuess_ = -1;
    // The deepest pure trial kept beside the held first one (HoldPureTrial).
    std::vector<double> deeperTrial_;
    int deeperType_ = 0;
    double deeperDistance_ = 0.0;
    int deeperGuess_ = -1;
    // The deepest pure trial apart from the held first one and not clearly
    // deeper than it (HoldPureTrial).
    std::vector<double> otherTrial_;
    int otherType_ = 0;
    double otherDistance_ = 0.0;
    int otherGuess_ = -1;
    std::vector<double> coveredLnPhi_;
    int coveredSelector_ = 0;
    // The process options the covered ln phi was evaluated with.
    double coveredClampStart_ = 0.0, coveredClampLimit_ = 0.0, coveredBlend_ = 0.0;
    double coveredP_ = 0.0;
    double coveredT_ = 0.0;
    int coveredType_ = -1;
};
