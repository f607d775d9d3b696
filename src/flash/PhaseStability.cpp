#include "flash/PhaseStability.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A model without a root for the phase type at the state marks ln phi: a
// trial of that type cannot form there, and the marker is no number.
bool MarkedForPresent(const double* lnPhi, const double* x, int n)
{
    for (int i = 0; i < n; ++i)
        if (x[i] > 0.0 && lnPhi[i] == kUndefinedValue) return true;
    return false;
}

}  // namespace

namespace {

constexpr double kTinyFraction = 1e-300;  // floor before a logarithm of a fraction
constexpr double kPureTrace = 1e-8;       // other compounds of a pure-compound guess
constexpr int kVapour = 0;
constexpr int kLiquid = 1;
// A trial that meets the residual tolerance with |S - 1| below this is
// shallow: its sign is only told after converging on to kTightResidual, for
// at most kTightIterations more iterations.
constexpr double kShallowSum = 0.01;
constexpr double kTightResidual = 1e-20;
constexpr int kTightIterations = 400;
// What a converged residual leaves uncertain in S, per unit of its root.
constexpr double kResidualToSum = 100.0;
// A trial whose ln(y_i / x_i) all lie within this of 0 has converged onto
// the reference phase (the trivial solution).
constexpr double kOnReference = 1e-3;
// The early trivial-solution quit needs the trial this close to the
// reference, and closing in on it.
constexpr double kNearReference = 0.05;
// A reference plane off its G's derivative along a trial by more than this
// (per RT) is far off: a wandered trial's last point below it shows no lower G.
constexpr double kPlaneFarOffGibbsDerivative = 0.1;
// Sort key offset of the near-pure seeds above the plane whose first step
// descends: key = offset - ln of the sum of W, after every seed below the plane.
constexpr double kDescendingSeed = 1e6;
// Bound of ln W in a seed's first-step sum: far past any sum that decides.
constexpr double kMaxSeedLnW = 700.0;
// A pure liquid seed's first step against a liquid heads below the plane
// where its sum of W exceeds 1 by this: of a near-ideal solution the sum is
// about 1 for any trial. Within this of 1 the step lands near the plane.
constexpr double kLiquidSeedDescent = 0.01;
// The pure liquids above the plane, after the nearest, are tried up to this
// distance/RT: one further ln phi each (the CO2 liquid beside CO vapour and
// alkanes lay 0.040 above). Farther, only where the sum of W heads below.
constexpr double kFurtherPureLiquidDistance = 0.1;
// A pure liquid's first step, where its sum of W lies farther from 1 than
// kLiquidSeedDescent, seeds only where it lands apart from every present
// phase by more than this in some mole fraction: nearer, it heads back onto
// that phase (of 3100 such steps in one seed's sweep, 3070 lay within 0.05 of one).
constexpr double kSteppedSeedApart = 0.1;
// A trial's first substitution step heads below the plane where its sum of
// W exceeds 1 by this; one that then ends stable leaves its verdict in doubt.
// The pure-carbonate liquid trial off a glycol-butanol-benzene gas at 930 K
// had a sum of 263 and collapsed onto the gas; a pure glycol trial off the
// same gas has 1.0001, the near-pure liquid trials off a natural gas at 300 K
// and 5 MPa 0.8 to 0.9.
constexpr double kDescendingFirstStep = 0.01;
// Halvings of an overshooting seed step tried for a point below the plane.
constexpr int kDampedSeedHalvings = 5;
// Steps tried per halving: a basin below the plane can span less than a
// factor of 2 in step length (a nitrogen-heptadecane liquid between 0.09
// and 0.13 of the step from the heptadecane trial).
constexpr int kDampedSeedSplits = 3;
// The plain step length of a trial retried from its descending first step.
constexpr double kDampedRetryStep = 0.5;
// An unstable trial this close to an existing phase of its type, compound by
// compound, is that phase.
constexpr double kIdenticalPhase = 0.0005;
// A split the flash's iteration left unconverged gives each present phase a
// tangent plane of its own, and a trial against one of them may converge onto
// another present phase of its type: within this of it, compound by compound,
// and not below that phase's own plane, the trial is that phase. Against the
// toluene-rich liquid of such a split of N2, toluene, water and MDEA at 124 K,
// the MDEA and water trials ended 0.0054 off the MDEA-water liquid beside it,
// 0.0075 below the toluene liquid's plane and 9e-6 above its own; taken, the
// trial replaced the toluene liquid and the split fell to one liquid.
constexpr double kNearPresentPhase = 0.01;
// A compound a phase holds below this beside phases rich in it lies past the
// ratios the bounded exponential sets exactly (e^-100 and less): its amount,
// and so its ln f there, may stand far above the equilibrium's. A trial of
// which the reference holds this little of a compound the trial holds at
// least kHeldShare is judged once more against, for each compound, the least
// ln f of the present phases.
constexpr double kBeyondExactRatio = 1e-40;
constexpr double kHeldShare = 0.01;
// With more than one equilibrium phase present the reference carries the
// flash's own convergence error: a trial that differs from an existing liquid
// only by its trace solubility lies up to about this below the tangent plane.
constexpr double kSeveralPhasesMargin = 2e-5;
// An accelerated step after which the sum of squared residuals grows by more
// than this factor overshot: the trial goes back to where the step began
// (where the liquid is a model of its own, an activity model beside the
// vapour's; an equation of state's trial is judged by its tm instead).
constexpr double kOvershootGrowth = 10.0;
// Halvings toward the reference a trial takes where the model has no root of
// its type at its composition, before it is judged stable.
constexpr int kRootlessRetreats = 4;
// An unstable pure-compound trial less than this below the plane is shallow:
// with every slot taken the other pure guesses are run for a deeper one.
constexpr double kShallowTrial = 1e-3;
// A pure trial this far from the first one in some mole fraction heads
// elsewhere.
constexpr double kOtherPureTrialApart = 1e-2;

Logger* GlobalFlashLogger()
{
    static Logger* logger = Logger::GetOrCreate(kFlashLogger, "kyrthermo.Flash");
    return logger;
}

int Selector(const FlashPhase& phase) { return phase.Configuration() == 2 ? 2 : 0; }
int VapourOrLiquid(int type) { return type == kVapour ? kVapour : kLiquid; }
// Last equilibrium slot that exists in the phase list.
int LastEqmSlot(const FlashFluid& fluid)
{
    return std::min(fluid.myEqmVLPhases + 1, fluid.PhaseCount() - 1);
}

// Whether y lies within `apart` of a present equilibrium phase in every mole
// fraction.
bool WithinReachOfAPresentPhase(const FlashFluid& fluid, const double* y, int n, double apart)
{
    const int last = LastEqmSlot(fluid);
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        const FlashPhase* phase = fluid.PresentPhase(s);
        if (phase == nullptr || !(phase->Fraction() > 0.0) || phase->CompoundCount() != n) continue;
        const double* x = phase->CompositionData();
        bool near = true;
        for (int i = 0; i < n && near; ++i) near = std::fabs(x[i] - y[i]) <= apart;
        if (near) return true;
    }
    return false;
}

}  // namespace

// --- StabTestSpec ------------------------------------------------------------------

void StabTestSpec::Resize(int count)
{
    if (count < 0) count = 0;
    if (capacity < count + 4) {
        const int rows = std::max(count, 10);
        guesses.assign(static_cast<size_t>(rows + 4), 0);
        std::iota(guesses.begin(), guesses.end(), 0);
        bestComposition.assign(static_cast<size_t>(rows), 0.0);
        capacity = rows + 4;
    }
    n = count;
    byteSize = count * static_cast<int>(sizeof(double));
}

int StabTestSpec::GuessAt(int m) const
{
    if (m < 0 || m >= n + 4 || m >= static_cast<int>(guesses.size())) return -1;
    return guesses[static_cast<size_t>(m)];
}

// --- StabTestGuessResults ----------------------------------------------------------

void StabTestGuessResults::Reserve(int n)
{
    if (n > Capacity()) composition.resize(static_cast<size_t>(n), 0.0);
}

void StabTestGuessResults::Store(int m, double s, const double* x, int n, int type)
{
    position = m;
    sum = s;
    phaseType = type;
    const int count = std::min(n, Capacity());
    if (x != nullptr && count > 0) std::copy(x, x + count, composition.begin());
}

// --- PhaseStability ----------------------------------------------------------------

PhaseStability::PhaseStability(Logger* logger) : logger_(logger != nullptr ? logger : GlobalFlashLogger())
{
    Allocate(-1);
}

PhaseStability::~PhaseStability() { Allocate(0); }

void PhaseStability::SetLogger(Logger* logger) { logger_ = logger != nullptr ? logger : GlobalFlashLogger(); }

void PhaseStability::SetSettings(StabTestSettings* settings)
{
    if (settings == nullptr || settings == settings_) return;
    if (ownsSettings_) delete settings_;
    settings_ = settings;
    ownsSettings_ = false;
}

void PhaseStability::Allocate(int n)
{
    if (n >= 1) {
        const size_t count = static_cast<size_t>(n);
        lnW_.assign(count, 0.0);
        W_.assign(count, 0.0);
        d_.assign(count, 0.0);
        r_.assign(count, 0.0);
        previousLnW_.assign(count, 0.0);
        stepStartLnW_.assign(count, 0.0);
        stepStartR_.assign(count, 0.0);
        firstStepLnW_.assign(count, 0.0);
        lnX_.assign(count, 0.0);
        splitFlags_.assign(count, 1);
        coveredX_.assign(count, 0.0);
        coveredPlane_.assign(count, 0.0);
        referenceLnPhi_.assign(count, 0.0);
        shiftedX_.assign(count, 0.0);
        heldTrial_.assign(count, 0.0);
        deeperTrial_.assign(count, 0.0);
        otherTrial_.assign(count, 0.0);
        coveredLnPhi_.assign(count, 0.0);
        plane_.assign(count, 0.0);
        holdersPlane_.assign(count, 0.0);
        trials_.Allocate(n);
        seeds_.assign(2 * count, 0);
        seedDistances_.assign(2 * count, 0.0);
        seedSums_.assign(count, 0.0);
        seedLnPhi_.assign(3 * count, 0.0);
        iterationLnPhi_.assign(count, 0.0);
        if (!guessStore_) guessStore_ = std::make_unique<StabTestGuessResults>();
        guessStore_->Reserve(n);
        n_ = n;
    } else if (n == -1) {
        // The settings are kept only once the guess store exists: the
        // constructor leaks nothing when that allocation fails.
        std::unique_ptr<StabTestSettings> settings;
        if (settings_ == nullptr) settings = std::make_unique<StabTestSettings>();
        if (!guessStore_) guessStore_ = std::make_unique<StabTestGuessResults>();
        if (settings) {
            settings_ = settings.release();
            ownsSettings_ = true;
        }
    } else if (n == 0) {
        lnW_ = {};
        W_ = {};
        d_ = {};
        r_ = {};
        previousLnW_ = {};
        stepStartLnW_ = {};
        stepStartR_ = {};
        firstStepLnW_ = {};
        lnX_ = {};
        splitFlags_ = {};
        coveredX_ = {};
        coveredPlane_ = {};
        referenceLnPhi_ = {};
        shiftedX_ = {};
        heldTrial_ = {};
        deeperTrial_ = {};
        otherTrial_ = {};
        coveredLnPhi_ = {};
        plane_ = {};
        trials_.Allocate(0);
        seeds_ = {};
        seedDistances_ = {};
        seedSums_ = {};
        seedLnPhi_ = {};
        iterationLnPhi_ = {};
        if (ownsSettings_) delete settings_;
        settings_ = nullptr;
        ownsSettings_ = false;
        guessStore_.reset();
        n_ = 0;
    }
    P_ = kNotSetValue;
    T_ = kNotSetValue;
    coverageValid_ = false;
    descentLost_ = false;
    trials_.Invalidate();
    referenceSlot_ = kNoSlot;
    access_ = nullptr;
    trial_ = nullptr;
    fluid_ = nullptr;
    referenceComposition_ = nullptr;
    overall_ = nullptr;
    spec_ = nullptr;
}

bool PhaseStability::Debug() const { return logger_ != nullptr && logger_->Enabled(kLogDebug); }

void PhaseStability::LogDebug(const std::string& text) const { Logger::Write(text, logger_, kLogDebug); }

void PhaseStability::LogVectorDebug(const char* title, const double* values) const
{
    LogVector(title, n_, values, logger_, kLogDebug);
}

bool PhaseStability::Present(int i) const { return overall_ != nullptr && overall_[i] > trace_; }

bool PhaseStability::Relaxed() const { return relaxed_; }

double PhaseStability::Margin() const
{
    const double margin = settings_->InstabilityTolerance;
    return eqmPresent_ > 1 ? std::max(margin, kSeveralPhasesMargin) : margin;
}

void PhaseStability::SetTrialType(int type) { trial_->SetPhaseType(type); }

int PhaseStability::TestStability(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, StabTestSpec* spec)
{
    return Run(Variant::kFull, access, fluid, trial, spec);
}

int PhaseStability::TestStabilityFromTrial(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial,
                                           StabTestSpec* spec)
{
    return Run(Variant::kFromTrial, access, fluid, trial, spec);
}

bool PhaseStability::Prepare(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, StabTestSpec* spec)
{
    if (spec != nullptr) {
        spec->bestType = StabTestSpec::kNothingRecorded;
        spec->bestSum = 0.0;
    }
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr) return false;
    TOVPropertyPackage* package = access.GetPackage();
    const int n = package != nullptr ? package->GetCompoundCount() : feed->CompoundCount();
    // A fluid out of step with the package cannot be tested safely.
    if (n < 1 || feed->CompoundCount() != n) return false;
    if (n != n_) Allocate(n);

    P_ = feed->Pressure();
    T_ = feed->Temperature();
    fluid_ = &fluid;
    trial_ = &trial;
    access_ = &access;
    spec_ = spec;
    if (trial.CompoundCount() != n) trial.SetCompoundCount(n);
    trial.SetPressure(P_);
    trial.SetTemperature(T_);
    overall_ = feed->CompositionData();
    if (overall_ == nullptr) return false;
    trace_ = settings_->TraceFraction;

    const int last = LastEqmSlot(fluid);
    if (access.ListedCompoundsAllPresent(overall_, 1e-10)) {
        for (int s = FlashFluid::kFirstLiquid; s <= last; ++s) {
            const FlashPhase* phase = fluid.Phase(s);
            if (phase == nullptr) continue;
            const int state = phase->PresenceState();
            if ((state == FlashPhase::kPresent || state == FlashPhase::kPresentWhenFractionPositive) &&
                phase->Fraction() > 0.0)
                return false;
        }
    }
    if (!ChooseReferencePhase(spec)) return false;
    PrepareReferencePhase();
    if (referenceComposition_ == nullptr) return false;

    if (Debug()) LogDebug(tov::CFormat("Number of VL Equilibrium phases = %d", eqmPresent_));
    access.GetStartPhaseSplitFlags(Selector(*feed), overall_, splitFlags_.data(), P_, T_);
    liquidCount_ = fluid.CountPresentLiquids();
    guessStore_->Clear();
    relaxed_ = FlashOptions().stabTest != 0 || (package != nullptr && package->GetPackageSpecificOption(0) != 0);
    co2Index_ = package != nullptr ? package->GetPackageSpecificOption(3) : -1;
    liquidOfItsOwn_ = !access.LnFugCoefIsPrimary();
    phasesUnreacted_ = package != nullptr && package->IsReactingSystem() && eqmPresent_ >= 1;
    for (int s = FlashFluid::kVapour; s <= last && phasesUnreacted_; ++s) {
        const FlashPhase* phase = fluid.PresentPhase(s);
        if (phase != nullptr)
            phasesUnreacted_ = phase->CompoundCount() == n_ &&
                               Unreacted(VapourOrLiquid(phase->PhaseType()), Selector(*phase), phase->CompositionData());
    }
    waterIndexKnown_ = false;
    return true;
}

bool PhaseStability::ChooseReferencePhase(const StabTestSpec* spec)
{
    const FlashFluid& fluid = *fluid_;
    const int last = LastEqmSlot(fluid);
    eqmPresent_ = 0;
    for (int s = FlashFluid::kVapour; s <= last; ++s)
        if (fluid.PresentPhase(s) != nullptr) ++eqmPresent_;

    // A requested slot outside the phase list (or empty) is not trusted: the
    // test chooses as if none had been named.
    if (spec != nullptr && spec->referenceSlot != StabTestSpec::kNoReference) {
        const FlashPhase* named = fluid.Phase(spec->referenceSlot);
        if (named != nullptr) {
            referenceSlot_ = spec->referenceSlot;
            referenceType_ = VapourOrLiquid(named->PhaseType());
            return true;
        }
        if (Debug()) LogDebug(tov::CFormat("    Requested reference slot %d is not in the fluid", spec->referenceSlot));
    }
    double best = 0.0;
    int chosen = kNoSlot;
    for (int s = last; s >= FlashFluid::kVapour; --s) {
        const FlashPhase* phase = fluid.PresentPhase(s);
        if (phase == nullptr || phase->CompoundCount() != n_) continue;
        const double* x = phase->CompositionData();
        double smallest = 1e10;
        for (int i = 0; i < n_; ++i)
            if (Present(i)) smallest = std::min(smallest, x[i]);
        if (smallest > best) {
            best = smallest;
            chosen = s;
        }
    }
    if (chosen == kNoSlot) {
        referenceSlot_ = FlashFluid::kFeed;
        referenceType_ = kLiquid;
    } else {
        referenceSlot_ = chosen;
        referenceType_ = VapourOrLiquid(fluid.Phase(chosen)->PhaseType());
    }
    return true;
}

void PhaseStability::PrepareReferencePhase()
{
    const FlashPhase* reference = fluid_->Phase(referenceSlot_);
    referenceComposition_ = nullptr;
    if (reference == nullptr || reference->CompoundCount() != n_) return;
    const double* x = reference->CompositionData();
    const double* lnPhi = access_->CalcLnFugCoef(referenceType_, nullptr, P_, T_, Selector(*reference), x);
    if (lnPhi == nullptr) return;  // no fugacity model: nothing to test against
    std::copy(lnPhi, lnPhi + n_, referenceLnPhi_.begin());
    referenceComposition_ = x;
    referenceSelector_ = Selector(*reference);
    planeUsable_ = true;
    for (int i = 0; i < n_; ++i) {
        if (Present(i)) {
            lnX_[i] = std::log(std::max(x[i], kTinyFraction));
            d_[i] = lnX_[i] + lnPhi[i];
            plane_[i] = d_[i];
        } else {
            d_[i] = 0.0;
            lnW_[i] = 0.0;
            plane_[i] = 0.0;
            if (overall_[i] > 0.0) {
                planeUsable_ = planeUsable_ && x[i] > 0.0 && IsUsableValue(lnPhi[i]);
                if (planeUsable_) plane_[i] = std::log(x[i]) + lnPhi[i];
            }
        }
    }
    if (Debug()) {
        LogDebug(tov::CFormat("Stability Test %g kPa, %g K", P_, T_) +
                 (referenceType_ == kVapour ? ", Test Phase = Vapour" : ", Test Phase = Liquid") +
                 "===================================");
        LogVectorDebug("Test fluid comp", x);
    }
}

bool PhaseStability::ReferenceOtherRootIsItsOwn()
{
    if (referenceComposition_ == nullptr) return false;
    const int other = referenceType_ == kVapour ? kLiquid : kVapour;
    const double* lnPhi = access_->CalcLnFugCoef(other, nullptr, P_, T_, referenceSelector_, referenceComposition_);
    if (lnPhi == nullptr) return false;
    for (int i = 0; i < n_; ++i) {
        if (!Present(i)) continue;
        if (!IsUsableValue(lnPhi[i]) || !(std::fabs(lnPhi[i] - referenceLnPhi_[i]) <= 1e-9)) return false;
    }
    return true;
}

bool PhaseStability::ReferenceIsOnlyRoot()
{
    if (eqmPresent_ != 1 || referenceType_ == kVapour || referenceComposition_ == nullptr) return false;
    // A liquid below the mixture's pseudo-critical T and P (mole-fraction
    // means of Tc and Pc) is not taken for a dense fluid: its vapour root is
    // not evaluated there.
    double Tpc = 0.0, Ppc = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!Present(i)) continue;
        double Tc = 0.0, Pc = 0.0;
        access_->GetCriticalTP(i, Tc, Pc);
        Tpc += referenceComposition_[i] * Tc;
        Ppc += referenceComposition_[i] * Pc;
    }
    return (T_ > Tpc || P_ > Ppc) && ReferenceOtherRootIsItsOwn();
}

// A liquid the flash keeps in the vapour slot beside another liquid (the
// lighter of two liquid-like phases) whose vapour root is its liquid root is
// no vapour to the test: a vapour trial is a search for another phase, not
// for it. Skipped, the carbon-monoxide liquid beside a toluene and butanol
// liquid and a glycol one at 122 K and 3.8 MPa was not found, and the liquid
// trial that was placed instead never took up an amount.
bool PhaseStability::LiquidInVapourSlot()
{
    if (referenceSlot_ != FlashFluid::kVapour || referenceType_ != kVapour || eqmPresent_ < 2) return false;
    FlashPhase* reference = fluid_->Phase(referenceSlot_);
    int method = -1;
    return reference != nullptr &&
           access_->IdentifyPhase(*reference, 99, method) == FlashPkgAccess::kIdentifiedLiquid &&
           ReferenceOtherRootIsItsOwn();
}

int PhaseStability::InitialGuess(int number)
{
    const bool relaxed = Relaxed();
    const bool debug = Debug();
    double* y = trial_->CompositionData();
    const double* x = referenceComposition_;
    switch (number) {
    case 0:
    case 1: {
        const bool wilson = number == 0;
        if (debug) LogDebug(wilson ? "Init from Wilson's Eqn" : "Init from Inverse Wilson's Eqn");
        if (!relaxed && eqmPresent_ > 1) {
            if (debug) LogDebug(wilson ? "Skip as eqm phase count >  1" : "Skip as eqm phase count > 1");
            return 0;
        }
        if (!relaxed && wilson && referenceSlot_ == FlashFluid::kVapour) {
            if (debug) LogDebug("Skip as test phase is vapour");
            return 0;
        }
        // A liquid reference that is the model's only root at its state (its
        // vapour root the same) is the vapour too: a dense fluid at 80 MPa
        // labelled liquid, from which a sulfur liquid splits that no vapour
        // trial reaches and no pure-compound guess is made for.
        if (!relaxed && !wilson && referenceSlot_ != FlashFluid::kVapour && !ReferenceIsOnlyRoot()) {
            if (debug) LogDebug("Skip as test phase is liquid");
            return 0;
        }
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) {
            if (!Present(i)) {
                lnW_[i] = 0.0;
                y[i] = 0.0;
                continue;
            }
            double Tc = 0.0, Pc = 0.0;
            access_->GetCriticalTP(i, Tc, Pc);
            const double K = (Pc / P_) * BoundedExp(5.42 * (1.0 - Tc / T_));
            double W = wilson ? K * x[i] : (K > 0.0 ? x[i] / K : 1e-100);
            if (!(W >= 1e-100)) W = 1e-100;
            lnW_[i] = std::log(W);
            y[i] = W;
            sum += W;
        }
        if (sum > 0.0)
            for (int i = 0; i < n_; ++i) y[i] /= sum;
        SetTrialType(wilson ? kVapour : kLiquid);
        return 1;
    }
    case 2: {
        if (debug) LogDebug("Init from Ideal Gas");
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) {
            if (!Present(i)) {
                lnW_[i] = 0.0;
                y[i] = 0.0;
                continue;
            }
            lnW_[i] = d_[i];
            y[i] = ClampedExp(d_[i]);
            sum += y[i];
        }
        if (sum > 0.0)
            for (int i = 0; i < n_; ++i) y[i] /= sum;
        SetTrialType(kVapour);
        return 1;
    }
    case 3: {
        if (debug) LogDebug("Init from Average Phase");
        if (!access_->LnFugCoefIsPrimary()) {
            if (debug) LogDebug("Skip for inconsistent models");
            return 0;
        }
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) {
            if (!Present(i)) {
                lnW_[i] = 0.0;
                y[i] = 0.0;
                continue;
            }
            y[i] = overall_[i];
            lnW_[i] = std::log(overall_[i]);
            sum += y[i];
        }
        if (std::fabs(sum - 1.0) > trace_ && sum > 0.0)
            for (int i = 0; i < n_; ++i) y[i] /= sum;
        int type = referenceType_ == kVapour ? kLiquid : kVapour;
        if (eqmPresent_ > 1) {
            int method = 0;
            type = access_->IdentifyPhase(*trial_, 99, method) == FlashPkgAccess::kIdentifiedLiquid ? kLiquid
                                                                                                     : kVapour;
        }
        SetTrialType(type);
        return 1;
    }
    default:
        return PureCompoundGuess(number) ? 1 : 0;
    }
}

bool PhaseStability::PureCompoundGuess(int number)
{
    const bool debug = Debug();
    int u = number - 4;
    const int co2 = co2Index_;
    if (co2 >= 0) {
        if (number == 4)
            u = co2;
        else if (u == co2)
            u = 0;
    }
    const bool inBound = u >= 0 && u < n_;
    if (debug)
        LogDebug(tov::CFormat("Init from Pure Comp %d = ", u) +
                 (inBound ? access_->GetCompoundName(u) : std::string()));
    if (!inBound) {
        if (debug) LogDebug(tov::CFormat("Skip as m = %d is out of bound", u));
        return false;
    }
    if (overall_[u] <= trace_) {
        if (debug) LogDebug(tov::CFormat("Skip as Z = %g is too small.", overall_[u]));
        return false;
    }
    if (!Relaxed() && splitFlags_[u] != 1) {
        if (debug)
            LogDebug("Skip as I cannot initialize another liquid or I am a light gas and i already have a vapour.");
        return false;
    }
    if (FlashOptions().waterPhaseCheck != 0 && !waterIndexKnown_) {
        waterIndex_ = access_->FindWaterIndex();
        waterIndexKnown_ = true;
    }
    if (FlashOptions().waterPhaseCheck != 0 && u == waterIndex_ && fluid_->myEqmVLPhases >= 2) {
        const int last = LastEqmSlot(*fluid_);
        for (int s = FlashFluid::kFirstLiquid; s <= last; ++s) {
            const FlashPhase* liquid = fluid_->PresentPhase(s);
            if (liquid == nullptr || liquid->Fraction() <= 0.0 || liquid->CompoundCount() != n_) continue;
            const double xu = liquid->Composition()[static_cast<size_t>(u)];
            if (xu > 0.99) {
                if (debug)
                    LogDebug(tov::CFormat("Skip as Water phase already exists in phase %d, (x = %g > 0.99)",
                                          s - FlashFluid::kVapour, xu));
                return false;
            }
        }
    }
    SetPureTrial(u);
    return true;
}

void PhaseStability::SetPureTrial(int u)
{
    double* y = trial_->CompositionData();
    double others = 0.0;
    const double lnTrace = std::log(kPureTrace);
    for (int i = 0; i < n_; ++i) {
        if (i == u) continue;
        if (Present(i)) {
            y[i] = kPureTrace;
            lnW_[i] = lnTrace;
            others += kPureTrace;
        } else {
            y[i] = 0.0;
            lnW_[i] = 0.0;
        }
    }
    y[u] = 1.0 - others;
    lnW_[u] = std::log(y[u]);
    SetTrialType(kLiquid);
}

bool PhaseStability::SetSteppedLiquidSeed(const double* lnW)
{
    double* y = trial_->CompositionData();
    double top = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < n_; ++i)
        if (Present(i)) top = std::max(top, lnW[i]);
    double sum = 0.0;
    for (int i = 0; i < n_; ++i) {
        y[i] = Present(i) ? std::exp(lnW[i] - top) : 0.0;
        sum += y[i];
    }
    if (!(sum > 0.0)) return false;
    for (int i = 0; i < n_; ++i) {
        y[i] /= sum;
        lnW_[i] = y[i] > 0.0 ? std::log(y[i]) : 0.0;
    }
    SetTrialType(kLiquid);
    return true;
}

void PhaseStability::KeepCoverage(Variant variant, bool prepared, int status)
{
    coverageValid_ = variant == Variant::kFull && prepared && status != kStatusUnstable && eqmPresent_ == 1 &&
                     referenceComposition_ != nullptr;
    if (!coverageValid_) return;
    coveredP_ = P_;
    coveredT_ = T_;
    coveredType_ = referenceType_;
    coveredSelector_ = referenceSelector_;
    coveredClampStart_ = FlashOptions().clampStart;
    coveredClampLimit_ = FlashOptions().clampLimit;
    coveredBlend_ = FlashOptions().idealBlendFactor;
    std::copy(referenceComposition_, referenceComposition_ + n_, coveredX_.begin());
    std::copy(d_.begin(), d_.end(), coveredPlane_.begin());
    std::copy(referenceLnPhi_.begin(), referenceLnPhi_.end(), coveredLnPhi_.begin());
}

bool PhaseStability::CoversPhase(const FlashPhase& phase) const
{
    if (!coverageValid_ || phase.CompoundCount() != n_) return false;
    if (phase.Pressure() != coveredP_ || phase.Temperature() != coveredT_ ||
        VapourOrLiquid(phase.PhaseType()) != coveredType_)
        return false;
    const double* x = phase.CompositionData();
    return x != nullptr && std::equal(x, x + n_, coveredX_.begin());
}

const double* PhaseStability::CoveredPlane(const FlashPhase& phase) const
{
    return CoversPhase(phase) ? coveredPlane_.data() : nullptr;
}

const double* PhaseStability::CoveredLnPhi(const FlashPhase& phase) const
{
    const bool sameOptions = FlashOptions().clampStart == coveredClampStart_ &&
                             FlashOptions().clampLimit == coveredClampLimit_ &&
                             FlashOptions().idealBlendFactor == coveredBlend_;
    return sameOptions && phase.PhaseType() == coveredType_ && Selector(phase) == coveredSelector_ &&
                   CoversPhase(phase)
               ? coveredLnPhi_.data()
               : nullptr;
}

void PhaseStability::Record(double sumW)
{
    if (spec_ == nullptr) return;
    double value;
    if (sumW >= 1.0 + spec_->recordingTolerance)
        value = sumW;
    else if (spec_->bestType == StabTestSpec::kNothingRecorded || sumW > spec_->bestSum)
        value = std::min(sumW, 1.0);
    else
        return;
    spec_->bestSum = value;
    spec_->bestType = trial_->PhaseType();
    const int count = std::min(n_, static_cast<int>(spec_->bestComposition.size()));
    std::copy(trial_->CompositionData(), trial_->CompositionData() + count, spec_->bestComposition.begin());
}

int PhaseStability::Iterate(Variant variant, bool pureGuess, bool& exhausted, double& sumW, double dampedStep)
{
    const StabTestSettings& s = *settings_;
    const bool debug = Debug();
    const int type = trial_->PhaseType();
    const int selector = Selector(*trial_);
    double* y = trial_->CompositionData();
    const double* x = referenceComposition_;
    const double q = n_ > 2 ? 1.0 : 0.001;
    const long stabTest = FlashOptions().stabTest;
    // The clamp pair of Bound, read once per trial.
    const double clampStart = FlashOptions().clampStart;
    const double clampLimit = FlashOptions().clampLimit;
    // A limit above about 2100 only repeats halvings that already reached 0.
    const bool damped = dampedStep > 0.0;
    const double plainStep =
        damped                      ? dampedStep
        : stabTest > 2 && pureGuess ? std::pow(0.5, static_cast<double>(std::min<long>(stabTest - 2, 100)))
                                    : 1.0;

    // The work rows, the feed and the trace bound as locals: the trial
    // composition y is written in the loops, and through members every row
    // would be re-read after each store.
    const int n = n_;
    double* __restrict lnW = lnW_.data();
    double* __restrict W = W_.data();
    double* __restrict r = r_.data();
    const double* __restrict d = d_.data();
    const double* z = overall_;
    const double trace = trace_;
    bool allPresent = true;
    for (int i = 0; i < n; ++i) allPresent = allPresent && z[i] > trace;

    double sumSquares = 0.0;
    double R = 1.0;
    int c = 0;
    double rMinus1 = 0.0;
    double previousRMinus1 = HUGE_VAL;
    int status = kUndetermined;
    bool quit = false;
    sumW = 0.0;
    int limit = s.MaxIterations;
    bool tightening = false;
    double previousDistance = HUGE_VAL;
    bool previousKnown = true;
    double* previousLnW = previousLnW_.data();
    double previousS = 0.0;
    double* stepStartLnW = stepStartLnW_.data();
    double* stepStartR = stepStartR_.data();
    bool stepWatched = false;  // the latest step was accelerated past a plain one
    double stepStartTm = 0.0;
    const bool wholeTrials = spec_ != nullptr && (spec_->flags & StabTestSpec::kWholeTrials) != 0;
    int retreats = 0;
    double lastLambda = 0.0;  // of the step that led to the current point
    bool stepFromBelow = false;  // the step that led here began below the plane, at the step start
    int shortenings = 0;         // of steps taken back for climbing from below the plane
    bool plainNext = false;  // the point was moved: no extrapolation from the residuals before
    bool firstStep = true;
    firstStepSum_ = 0.0;
    for (int k = 0; k < limit && !quit; ++k) {
        const double* lnPhi = TrialLnPhiOfType(type, selector, y, iterationLnPhi_);
        if (lnPhi == nullptr || MarkedForPresent(lnPhi, y, n)) {
            // No root of its type there says nothing of the phases between
            // it and the reference: a nearly pure sulfur liquid at 82 MPa has
            // none where the 0.67 sulfur liquid that splits off a dense
            // alcohol fluid has one. The trial moves halfway back and goes on.
            if (lnPhi != nullptr && retreats < kRootlessRetreats) {
                ++retreats;
                // A step that led there is halved; a guess without a root
                // moves halfway to the reference.
                double sum = 0.0;
                for (int i = 0; i < n; ++i) {
                    if (!(z[i] > trace)) continue;
                    if (lastLambda > 0.0) {
                        lnW[i] += 0.5 * lastLambda * r[i];
                        W[i] = ClampedBoundedExp(lnW[i], clampStart, clampLimit);
                    } else {
                        W[i] = 0.5 * (y[i] + x[i]);
                        lnW[i] = std::log(std::max(W[i], kTinyFraction));
                    }
                    sum += W[i];
                }
                if (sum > 0.0)
                    for (int i = 0; i < n; ++i) y[i] = z[i] > trace ? W[i] / sum : y[i];
                lastLambda *= 0.5;
                c = 0;
                stepWatched = false;
                stepFromBelow = false;
                plainNext = true;
                if (debug) LogDebug("    No root of the trial's type, halfway back to the reference");
                continue;
            }
            status = kStatusStable;
            quit = true;
            break;
        }
        const double previousSumSquares = sumSquares;
        sumSquares = 0.0;
        double f = 0.0;
        if (k >= s.AccelerationStart) {
            ++c;
            if (c == s.AccelerationCycle) c = 0;
        }
        bool accelerated = c > 0 && !plainNext && !damped;
        plainNext = false;
        // tm at this point, with the W of the step that led here.
        double tmHere = 1.0;
        for (int i = 0; i < n; ++i) {
            if (!(z[i] > trace)) {
                r[i] = 0.0;
                continue;
            }
            const double ri = lnW[i] + lnPhi[i] - d[i];
            if (accelerated) f -= (ri - r[i]) * r[i];
            r[i] = ri;
            sumSquares += ri * ri;
            tmHere += W[i] * (ri - 1.0);
        }
        if (debug) {
            LogDebug(tov::CFormat("iter %d", k));
            LogVectorDebug("Stability Function Residuals", r);
        }
        // An extrapolated step that overshot jumped past the stationary point
        // it was heading for, possibly into the reference's basin: the trial
        // goes back to where the step began and takes a plain step from there.
        // Of an equation of state the trial minimises tm = 1 + sum W (ln W +
        // ln phi - d - 1), and plain steps from a point below 0 stay below:
        // a step from further below than a result's undercut tolerance to
        // above 0 left that basin (a trial heading for a second liquid then
        // collapsed onto the feed's own phase). Shallower trials keep their
        // path: near a critical point tm lies within 1e-5 of 0, and the
        // extrapolated steps that cross it are what converges the trial.
        const bool overshot = liquidOfItsOwn_ ? sumSquares > kOvershootGrowth * previousSumSquares
                                              : stepStartTm < -kResultUndercutTolerance && tmHere > 0.0;
        // Of a liquid model of its own the residuals may shrink on a step that
        // leaves a basin below the plane: the trial from pure water beside a
        // sulfolane-water liquid at 159 K stepped to 0.90 ammonia, 0.53 RT
        // below the plane, then to pure benzene and on to a benzene liquid
        // above it, past the water-ammonia liquid 0.48 below. A step from
        // below the plane that lands above it is taken back and retried
        // shorter, three lengths per halving as a seed's first step. The
        // point's distance is sum y r - ln S of the W that led here.
        // Of an equation of state the same holds where the model's roots
        // leave the trial's path: from a Lee-Kesler trial 18.9 RT below the
        // plane (nitrogen and heptadecane in a cold alkane liquid) a plain
        // step landed on pure heptadecane, the next on pure nitrogen above
        // it. There the guess's own distance is read too, from its y.
        double distanceHere = 0.0;
        const bool guessDistance = !liquidOfItsOwn_ && k == 0;
        const bool distanceHereKnown = guessDistance || (k > 0 && sumW > 0.0);
        if (guessDistance) {
            for (int i = 0; i < n; ++i)
                if (z[i] > trace && y[i] > 0.0) distanceHere += y[i] * (std::log(y[i]) + lnPhi[i] - d[i]);
        } else if (distanceHereKnown) {
            distanceHere = -std::log(sumW);
            for (int i = 0; i < n; ++i)
                if (z[i] > trace) distanceHere += y[i] * r[i];
        }
        const bool climbed =
            stepFromBelow && distanceHere > 0.0 && shortenings < kDampedSeedHalvings * kDampedSeedSplits;
        if (climbed) ++shortenings;
        const bool takenBack = (stepWatched && overshot) || climbed;
        if (takenBack) {
            double sum = 0.0;
            for (int i = 0; i < n; ++i) {
                if (!(z[i] > trace)) continue;
                lnW[i] = stepStartLnW[i];
                r[i] = stepStartR[i];
                W[i] = ClampedBoundedExp(lnW[i], clampStart, clampLimit);
                sum += W[i];
            }
            if (sum > 0.0)
                for (int i = 0; i < n; ++i) y[i] = z[i] > trace ? W[i] / sum : y[i];
            sumSquares = previousSumSquares;
            c = 0;
            accelerated = false;
            if (debug)
                LogDebug(climbed ? "    Step climbed from below the plane, back to its start"
                                 : "    Step overshot, back to its start");
        }
        stepWatched = false;
        if (accelerated && f != 0.0) {
            R = R * previousSumSquares / f;
            if (R < 0.0) {
                c = 0;
                R = 1.0;
            }
        } else {
            R = climbed ? plainStep * std::exp2(-static_cast<double>(shortenings) / kDampedSeedSplits) : plainStep;
        }
        const double lambda = std::min(R, s.MaxStep);
        // A step retried from below keeps its start; where an overshoot was
        // taken back, the distance read was the overshoot's, not the point's.
        const bool fromBelow =
            climbed || (!takenBack && distanceHereKnown && distanceHere < -kResultUndercutTolerance);
        if ((accelerated && c > 0 && lambda > 1.0) || (fromBelow && !climbed)) {
            std::copy(lnW, lnW + n, stepStartLnW);
            std::copy(r, r + n, stepStartR);
            // The guess's W is not always set: no tm there.
            stepStartTm = k > 0 ? tmHere : 0.0;
            stepWatched = accelerated && c > 0 && lambda > 1.0;
        }
        stepFromBelow = fromBelow;
        if (debug)
            LogDebug(variant == Variant::kFull
                         ? tov::CFormat("    Acceleration counter = %d, acceleration step = %g, effective lamda = %g",
                                        c, R, lambda)
                         : tov::CFormat("    Acceleration counter %d, acceleration step %g, effective lamda %g", c,
                                        R, lambda));

        // The ratio r - 1 feeds the trivial test only, which reads it from
        // the iteration before its first turn on (and the trace).
        const bool ratioNeeded = debug || k + 1 >= s.MinTrivialIterations;
        double S = 0.0, tm = 1.0, beta = 0.0;
        for (int i = 0; i < n; ++i) {
            if (!(z[i] > trace)) continue;
            if (ratioNeeded && x[i] > trace && y[i] > trace) {
                tm += (r[i] - 1.0) * W[i];
                beta += r[i] * (W[i] - x[i]);
            }
            lnW[i] -= lambda * r[i];
            W[i] = ClampedBoundedExp(lnW[i], clampStart, clampLimit);
            y[i] = W[i];
            S += W[i];
        }
        sumW = S;
        if (firstStep) {
            firstStepSum_ = S;
            std::copy(lnW, lnW + n, firstStepLnW_.data());
        }
        firstStep = false;
        lastLambda = lambda;
        if (S > 0.0)
            for (int i = 0; i < n; ++i) y[i] /= S;
        if (!allPresent)
            for (int i = 0; i < n; ++i)
                if (!(z[i] > trace) && y[i] > 0.999) {
                    quit = true;
                    status = kStatusStable;
                    if (debug) LogDebug("Converged to phase with non-existing pure compound, assume stable and quit");
                    Record(S);
                    break;
                }
        rMinus1 = std::fabs(beta) > 1e-12 ? std::fabs(2.0 * tm / beta - 1.0) : 0.0;
        if (debug) {
            LogDebug(tov::CFormat("    res=%g, gStar=%g, beta=%g, yCrit=%g", sumSquares, tm, beta, S) +
                     tov::CFormat(variant == Variant::kFull ? ", r-1=%g" : ", r=%g", rMinus1));
            LogVectorDebug("Updated primary var.", lnW_.data());
            LogVectorDebug("Updated normalized Y", y);
        }
        // The reference distance costs a logarithm per compound: it is
        // worked out only where a decision reads it.
        double distance = 0.0;
        bool distanceKnown = false;
        const auto currentDistance = [&]() {
            if (!distanceKnown) {
                distance = ReferenceDistance(lnW, S, clampStart, clampLimit);
                distanceKnown = true;
            }
            return distance;
        };
        const bool shallow = std::fabs(S - 1.0) < kShallowSum;
        const bool converged = sumSquares < s.ResidualTolerance;
        // Near a phase boundary the stationary sum lies within the margin of
        // 1: converge further before telling its sign. Near a critical point
        // substitution slows down, so a shallow trial away from the reference
        // that reaches the iteration limit unconverged gets the same grace.
        const bool startTightening = shallow && sumSquares > kTightResidual && !tightening &&
                                     (converged || (k + 1 >= limit && currentDistance() > kOnReference));
        // Only a shallow trial whose verdict converging further could still
        // change is converged tightly: one plainly above or below the margin,
        // or sitting on an existing phase of its type, is told at once.
        const bool plain = !wholeTrials && converged && shallow && sumSquares > kTightResidual &&
                           (startTightening || tightening) &&
                           PlainVerdict(S, kResidualToSum * std::sqrt(sumSquares), Margin() * q, type,
                                        currentDistance);
        if (startTightening && !plain) {
            tightening = true;
            limit = std::max(limit, k + 1 + kTightIterations);
        } else if (plain || (converged && !(tightening && sumSquares > kTightResidual)) ||
                   (tightening && k + 1 >= limit)) {
            quit = true;
            // Unstable: the stationary point lies below the feed's tangent
            // plane by more than the margin and than what the convergence
            // leaves uncertain, and it is not the reference phase itself (a
            // trial of the other phase type may share its composition).
            const double resolution = kResidualToSum * std::sqrt(sumSquares);
            const bool below = S > 1.0 + std::max(Margin() * q, resolution);
            const bool onReference = type == referenceType_ && currentDistance() <= kOnReference;
            status = below && !onReference ? kStatusUnstable : kStatusStable;
            if (debug) LogDebug("residual is small, converged");
            Record(S);
        } else if (k >= s.MinTrivialIterations && !tightening) {
            const bool trivial = variant == Variant::kFull
                                     ? rMinus1 < 0.2 && rMinus1 < previousRMinus1
                                     : rMinus1 < 0.1 && previousRMinus1 < 0.1 && rMinus1 < previousRMinus1;
            // Only a trial closing in on the reference phase is ended as
            // trivial; a shallow one elsewhere goes on to its stationary point.
            if (trivial && currentDistance() < kNearReference) {
                if (!previousKnown)
                    previousDistance = ReferenceDistance(previousLnW, previousS, clampStart, clampLimit);
                if (distance < previousDistance) {
                    quit = true;
                    status = kStatusStable;
                    if (debug) LogDebug("Approaching Trivial, converged, assumes stable");
                }
            }
        }
        previousRMinus1 = rMinus1;
        // The next iteration's trivial test may read this one's distance.
        previousKnown = distanceKnown;
        if (distanceKnown)
            previousDistance = distance;
        else if (k + 1 >= s.MinTrivialIterations && !tightening) {
            std::copy(lnW, lnW + n, previousLnW);
            previousS = S;
        }
    }
    exhausted = !quit;
    return status;
}

bool PhaseStability::SetFromFirstStep()
{
    const double clampStart = FlashOptions().clampStart;
    const double clampLimit = FlashOptions().clampLimit;
    double* y = trial_->CompositionData();
    double sum = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!Present(i)) continue;
        lnW_[i] = firstStepLnW_[i];
        W_[i] = ClampedBoundedExp(lnW_[i], clampStart, clampLimit);
        sum += W_[i];
    }
    if (!(sum > 0.0)) return false;
    for (int i = 0; i < n_; ++i)
        if (Present(i)) y[i] = W_[i] / sum;
    return true;
}

double PhaseStability::ReferenceDistance(const double* lnW, double S, double clampStart, double clampLimit) const
{
    const double* x = referenceComposition_;
    if (x == nullptr || !(S > 0.0)) return HUGE_VAL;
    // Where W_i is exp(ln W_i) itself, ln(y_i / x_i) is ln W_i - ln S - ln x_i:
    // one logarithm for the trial instead of one per compound.
    const double exactRange = std::min(clampStart, 100.0);
    const double lnS = std::log(S);
    double largest = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!(overall_[i] > trace_)) continue;
        if (!(x[i] > 0.0)) return HUGE_VAL;
        double v;
        if (std::fabs(lnW[i]) <= exactRange && x[i] >= kTinyFraction) {
            v = lnW[i] - lnS - lnX_[i];
        } else {
            const double y = ClampedBoundedExp(lnW[i], clampStart, clampLimit) / S;
            if (!(y > 0.0)) return HUGE_VAL;
            v = std::log(y / x[i]);
        }
        largest = std::max(largest, std::fabs(v));
    }
    return largest;
}

int PhaseStability::IdenticalPhase(double tolerance) const
{
    const int last = LastEqmSlot(*fluid_);
    const double* y = trial_->CompositionData();
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        const FlashPhase* phase = fluid_->PresentPhase(s);
        if (phase == nullptr || phase->Fraction() <= 0.0 || phase->PhaseType() != trial_->PhaseType() ||
            phase->CompoundCount() != n_)
            continue;
        const double* x = phase->CompositionData();
        bool same = true;
        for (int i = 0; i < n_ && same; ++i) same = std::fabs(x[i] - y[i]) <= tolerance;
        if (same) return s;
    }
    return kNoSlot;
}

bool PhaseStability::FindIdenticalPhase(double tolerance)
{
    const int s = IdenticalPhase(tolerance);
    if (s == kNoSlot) return false;
    if (Debug()) LogDebug(tov::CFormat("Discard unstable phase as it is identical to phase %d", s));
    return true;
}

bool PhaseStability::OnPresentPhaseOwnPlane()
{
    if (eqmPresent_ < 2) return false;
    const TOVPropertyPackage* package = access_->GetPackage();
    if (package == nullptr || package->IsReactingSystem()) return false;
    const int type = trial_->PhaseType();
    const double* y = trial_->CompositionData();
    const double* lnPhiY = nullptr;
    const int last = LastEqmSlot(*fluid_);
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        const FlashPhase* phase = fluid_->PresentPhase(s);
        if (s == referenceSlot_ || phase == nullptr || phase->Fraction() <= 0.0 || phase->PhaseType() != type ||
            phase->CompoundCount() != n_)
            continue;
        const double* x = phase->CompositionData();
        bool near = true;
        for (int i = 0; i < n_ && near; ++i) near = std::fabs(x[i] - y[i]) <= kNearPresentPhase;
        if (!near) continue;
        if (lnPhiY == nullptr) {
            const double* lnPhi = access_->CalcLnFugCoef(type, nullptr, P_, T_, Selector(*trial_), y);
            if (lnPhi == nullptr || MarkedForPresent(lnPhi, y, n_)) return false;
            std::copy(lnPhi, lnPhi + n_, iterationLnPhi_.begin());
            lnPhiY = iterationLnPhi_.data();
        }
        const double* lnPhiX = access_->CalcLnFugCoef(type, nullptr, P_, T_, Selector(*phase), x);
        if (lnPhiX == nullptr || MarkedForPresent(lnPhiX, x, n_)) continue;
        double distance = 0.0;
        bool own = true;
        for (int i = 0; i < n_ && own; ++i) {
            if (!Present(i) || !(y[i] > 0.0)) continue;
            own = x[i] > 0.0;
            if (own) distance += y[i] * (std::log(y[i] / x[i]) + lnPhiY[i] - lnPhiX[i]);
        }
        if (!own || distance < -Margin()) continue;
        if (Debug())
            LogDebug(tov::CFormat("Discard unstable phase as it is phase %d, distance/RT = %g to its own plane", s,
                                  distance));
        return true;
    }
    return false;
}

// BK10 hydrogen, water, ammonia and toluene at 145.1 K and 53.7 MPa, the
// compounds reversed: beside a hydrogen-water liquid the split set the
// vapour's hydrogen at the bounded ratio, 1.1e-44 where the liquid's ln phi of
// -149.7 puts 1e-65, and a pure hydrogen liquid of the liquid's own ln phi
// lay 48 below the vapour's plane and 0.27 above the liquid's. Taken, it
// collapsed onto that liquid at every try and the free water the test had
// yet to find was never placed (-2 at G/RT -23.692 for -24.907).
bool PhaseStability::AbovePlaneOfItsHolders()
{
    if (eqmPresent_ < 2 || referenceComposition_ == nullptr) return false;
    const TOVPropertyPackage* package = access_->GetPackage();
    if (package == nullptr || package->IsReactingSystem()) return false;
    const double* y = trial_->CompositionData();
    bool beyond = false;
    for (int i = 0; i < n_ && !beyond; ++i)
        beyond = Present(i) && y[i] >= kHeldShare && referenceComposition_[i] < kBeyondExactRatio;
    if (!beyond) return false;
    std::fill(holdersPlane_.begin(), holdersPlane_.end(), HUGE_VAL);
    const int last = LastEqmSlot(*fluid_);
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        const FlashPhase* phase = fluid_->PresentPhase(s);
        if (phase == nullptr || phase->Fraction() <= 0.0 || phase->CompoundCount() != n_) continue;
        const double* x = phase->CompositionData();
        const double* lnPhi =
            access_->CalcLnFugCoef(VapourOrLiquid(phase->PhaseType()), nullptr, P_, T_, Selector(*phase), x);
        if (lnPhi == nullptr || MarkedForPresent(lnPhi, x, n_)) return false;
        for (int i = 0; i < n_; ++i)
            if (Present(i) && x[i] > 0.0 && IsUsableValue(lnPhi[i]))
                holdersPlane_[i] = std::min(holdersPlane_[i], std::log(x[i]) + lnPhi[i]);
    }
    const int type = trial_->PhaseType();
    const double* lnPhiY = access_->CalcLnFugCoef(type, nullptr, P_, T_, Selector(*trial_), y);
    if (lnPhiY == nullptr || MarkedForPresent(lnPhiY, y, n_)) return false;
    double distance = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!Present(i) || !(y[i] > 0.0)) continue;
        if (!(holdersPlane_[i] < HUGE_VAL) || !IsUsableValue(lnPhiY[i])) return false;
        distance += y[i] * (std::log(y[i]) + lnPhiY[i] - holdersPlane_[i]);
    }
    if (!(distance >= -Margin())) return false;
    if (Debug())
        LogDebug(tov::CFormat("Discard unstable phase as it lies above the least ln f of the phases, distance/RT = %g",
                              distance));
    return true;
}

template <typename Distance>
bool PhaseStability::PlainVerdict(double S, double resolution, double threshold, int type,
                                  const Distance& distance) const
{
    // Stable whatever further convergence moves S by.
    if (S + resolution <= 1.0 + threshold) return true;
    // Unstable likewise, unless the trial could still be the reference.
    if (S - resolution > 1.0 + threshold && (type != referenceType_ || distance() > kOnReference + resolution))
        return true;
    // On an existing phase of its type: the test discards it as identical
    // whatever its sum.
    return resolution < kIdenticalPhase && IdenticalPhase(kIdenticalPhase - resolution) != kNoSlot;
}

bool PhaseStability::RunGuess(Variant variant, int m, int number, int& status)
{
    const StabTestSettings& s = *settings_;
    const bool debug = Debug();
    FlashPhase& trial = *trial_;
    const int type = trial.PhaseType();
    if (type == kLiquid && liquidCount_ >= s.MaxLiquids) {
        if (debug)
            LogDebug(tov::CFormat("    Skip as liq count = %d; max allowable liqs = %d", liquidCount_, s.MaxLiquids));
        return false;
    }
    if (spec_ != nullptr && (spec_->flags & StabTestSpec::kSkipReferenceType) != 0 && type == referenceType_) {
        if (debug) LogDebug("Skip by user criterion");
        return false;
    }
    if (type == kVapour && referenceType_ == kVapour && !LiquidInVapourSlot()) {
        if (debug) LogDebug("Skip as both phases are Vapour");
        return false;
    }
    status = kUndetermined;
    if (debug) {
        LogVectorDebug("Stability Initial Guess", trial.CompositionData());
        LogDebug(type == kVapour ? "    Searching for Vapour" : "    Searching for Liquid");
    }
    const TOVPropertyPackage* package = access_->GetPackage();
    bool exhausted = false;
    // Beside a split, a vapour the model leaves unreacted is iterated as in
    // any package: a dense vapour-model phase rich in potassium carbonate and
    // CO2 lay 0.27 below the plane of a vapour and a carbonate liquid, and no
    // guess is near it.
    // Whether the model leaves the trial unreacted: asked at most once.
    int unreacted = -1;
    const auto trialUnreacted = [&]() {
        if (unreacted < 0) unreacted = UnreactedTrial(type, Selector(trial)) ? 1 : 0;
        return unreacted == 1;
    };
    bool gibbsVerdict = false;
    bool reactingTrial = package != nullptr && package->IsReactingSystem() &&
                         !(type == kVapour && eqmPresent_ > 1 && trialUnreacted());
    if (reactingTrial) {
        // Substitution steps do not follow a reacting model, so its trials
        // are not iterated. A vapour trial against a liquid is still judged
        // by its own distance: the feed on a vapour model of its own may
        // undercut the liquid's plane as a dense phase no liquid trial is.
        // So is a liquid trial against the vapour of a split: the feed as one
        // liquid may undercut a dense vapour beside a liquid of one compound.
        const bool below = type != referenceType_ && (type == kVapour || eqmPresent_ > 1) &&
                           TangentPlaneDistance(trial.CompositionData(), type, Selector(trial), P_, T_) <
                               -kResultUndercutTolerance;
        // Otherwise, where the model leaves the present phases unreacted, as
        // it does the trial, nothing reacts and the trial is iterated as in
        // any package: a benzene liquid beside a methanol-MEA one in place of
        // a dense vapour at 2 MPa was never tried, nor a butanol liquid off a
        // cold hydrogen-CO2-butanol vapour at 2 kPa. Against one phase the
        // verdict stands only where the phase's ln f is the derivative of
        // its G: a liquid's own CO2 reference is not, so that a propane
        // vapour lay 0.12 below the plane of an acid-gas liquid at 142 K
        // while the split of equal ln f it leads to lies 0.058 above it.
        if (below)
            status = kStatusUnstable;
        else if (phasesUnreacted_ && trialUnreacted()) {
            reactingTrial = false;
            gibbsVerdict = eqmPresent_ == 1;
        } else {
            if (debug) LogDebug("Skip for reacting systems");
            return false;
        }
    }
    if (!reactingTrial) {
        // W of the guess is read only by the first iteration's ratio.
        if (debug || s.MinTrivialIterations <= 1) {
            const double clampStart = FlashOptions().clampStart;
            const double clampLimit = FlashOptions().clampLimit;
            for (int i = 0; i < n_; ++i) W_[i] = ClampedBoundedExp(lnW_[i], clampStart, clampLimit);
        }
        double S = 0.0;
        status = Iterate(variant, number > 3, exhausted, S);
        if (exhausted) {
            if (variant == Variant::kFull) {
                status = kStatusStable;
                if (m >= 0 && S > 1.0 + 3.0 * Margin() && S > guessStore_->sum)
                    guessStore_->Store(m, S, trial.CompositionData(), n_, type);
            } else {
                status = S > 1.0 + 100.0 * Margin() ? kStatusUnstable : kStatusStable;
            }
        }
        // A first step that heads below the plane and a path that then ends
        // stable: of a liquid model of its own whose ln gamma swings by tens
        // along the path, the extrapolated steps may leap past the basin the
        // first step headed for. The pure H2S trial beside a sour vapour and
        // a water-methanol liquid at 79 MPa and 350 K stepped to 0.41 H2S,
        // 0.40 water (sum of W 1.51), wandered and collapsed onto the water
        // liquid (at 349 K onto a point above the plane); plain half steps
        // from that point reach an H2S liquid 0.078 below the plane. The
        // trial is retried so from its first step.
        if (status != kStatusUnstable && !exhausted && liquidOfItsOwn_ && type == referenceType_ &&
            firstStepSum_ > 1.0 + kDescendingFirstStep) {
            const double firstSum = firstStepSum_;
            if (SetFromFirstStep()) {
                if (debug)
                    LogDebug(tov::CFormat("    First step descended (sum of W %g), trial ended stable: retried from "
                                          "its first step with plain steps of %g",
                                          firstSum, kDampedRetryStep));
                // Only a retry that converges below the plane stands: one
                // that runs out of steps creeps, and is no instability.
                bool retryExhausted = false;
                if (Iterate(variant, number > 3, retryExhausted, S, kDampedRetryStep) == kStatusUnstable &&
                    !retryExhausted)
                    status = kStatusUnstable;
            }
            firstStepSum_ = firstSum;
        }
        if (gibbsVerdict && status == kStatusUnstable && !PlaneIsGibbsDerivative()) {
            if (debug) LogDebug("Skip for reacting systems: the reference's ln f is not its G's derivative");
            status = kStatusStable;
        }
        if (status != kStatusUnstable && firstStepSum_ > 1.0 + kDescendingFirstStep) {
            descentLost_ = true;
            if (debug)
                LogDebug(tov::CFormat("    First step descended (sum of W %g), trial ended stable", firstStepSum_));
        }
    }
    if (debug) {
        if (exhausted && variant == Variant::kFull && m >= 0 && guessStore_->position == m)
            LogDebug("Unconverged result appears unstable, store for later use");
        else
            LogDebug(status == kStatusUnstable ? "system is UNSTABLE" : "system is Stable");
    }
    if (status != kStatusUnstable) return false;
    if (FindIdenticalPhase(kIdenticalPhase) || (unconvergedSplits_ && OnPresentPhaseOwnPlane()) ||
        AbovePlaneOfItsHolders()) {
        status = kStatusStable;
        return false;
    }
    const FlashPhase* vapour = fluid_->Phase(FlashFluid::kVapour);
    const bool noVapour = vapour == nullptr || !(vapour->Fraction() > 0.0);
    if (!(type == kVapour && noVapour) && LowerGibbsRoot(trial, *access_, logger_) != 1) {
        status = kStatusStable;
        if (debug) LogDebug("Discard unstable phase as it is not in its most stable state");
        return false;
    }
    if (variant == Variant::kFromTrial && exhausted) {
        const double distance = TangentPlaneDistance(trial.CompositionData(), type, Selector(trial), P_, T_);
        if (!(distance < -Margin())) {
            status = kStatusStable;
            return false;
        }
    }
    return true;
}

bool PhaseStability::UnreactedTrial(int type, int selector)
{
    return Unreacted(type, selector, trial_->CompositionData());
}

bool PhaseStability::Unreacted(int type, int selector, const double* y)
{
    const double* reacted = access_->CalcLnFugCoefWithSlots(type, P_, T_, y, selector, nullptr);
    if (reacted == nullptr) return true;  // no speciation of its own
    for (int i = 0; i < n_; ++i)
        if (reacted[i] != y[i]) return false;
    return true;
}

bool PhaseStability::PlaneIsGibbsDerivative(double tolerance)
{
    // Along the trial y the derivative of the reference's G is sum y ln f
    // where ln f is G's derivative. Its ideal-mixing part is sum y ln x
    // exactly; the ln phi part is taken by a forward step, against
    // sum y ln phi.
    const double* y = trial_->CompositionData();
    const double* x = referenceComposition_;
    if (x == nullptr) return false;
    constexpr double kStep = 1e-5;
    for (int i = 0; i < n_; ++i) shiftedX_[i] = (x[i] + kStep * y[i]) / (1.0 + kStep);
    const double* lnPhi = access_->CalcLnFugCoef(referenceType_, nullptr, P_, T_, referenceSelector_, shiftedX_.data());
    if (lnPhi == nullptr) return false;
    double off = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!(x[i] > 0.0) && !(y[i] > 0.0)) continue;
        if (!IsUsableValue(lnPhi[i]) || !IsUsableValue(referenceLnPhi_[i])) return false;
        off += ((x[i] + kStep * y[i]) * lnPhi[i] - x[i] * referenceLnPhi_[i]) / kStep - y[i] * referenceLnPhi_[i];
    }
    if (Debug()) LogDebug(tov::CFormat("    Derivative of the reference's G/RT along the trial less its plane = %g", off));
    return std::fabs(off) <= tolerance;
}

void PhaseStability::SetSeed(int k)
{
    // A trace the test leaves out of its trials is left out of this one too.
    double* y = trial_->CompositionData();
    trials_.Composition(k, y);
    double sum = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!Present(i)) y[i] = 0.0;
        sum += y[i];
    }
    for (int i = 0; i < n_; ++i) {
        y[i] /= sum;
        lnW_[i] = Present(i) ? std::log(y[i]) : 0.0;
    }
    SetTrialType(trials_.PhaseType(k) == FlashPhase::kTypeVapour ? kVapour : kLiquid);
}

bool PhaseStability::SetDampedSeed(int k)
{
    SetSeed(k);
    const int type = trial_->PhaseType();
    double* y = trial_->CompositionData();
    const double start = TangentPlaneDistance(y, type, referenceSelector_, P_, T_);
    const double* lnPhi = TrialLnPhiOfType(type, referenceSelector_, y, seedLnPhi_);
    if (lnPhi == nullptr || MarkedForPresent(lnPhi, y, n_)) return false;
    // Row 1 the seed's ln y, row 2 the ln W of its substitution step.
    double* lnY = seedLnPhi_.data() + n_;
    double* lnStep = lnY + n_;
    for (int i = 0; i < n_; ++i) {
        lnY[i] = lnW_[i];
        lnStep[i] = Present(i) ? std::min(d_[i] - lnPhi[i], kMaxSeedLnW) : 0.0;
    }
    auto setStep = [&](double lambda) {
        double top = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < n_; ++i)
            if (Present(i)) top = std::max(top, lnY[i] + lambda * (lnStep[i] - lnY[i]));
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) {
            y[i] = Present(i) ? std::exp(lnY[i] + lambda * (lnStep[i] - lnY[i]) - top) : 0.0;
            sum += y[i];
        }
        for (int i = 0; i < n_; ++i) {
            y[i] /= sum;
            lnW_[i] = Present(i) ? std::log(y[i]) : 0.0;
        }
    };
    // Only a step that climbs away from the seed overshoots; one that
    // descends is the path the seed itself took.
    setStep(1.0);
    if (!(TangentPlaneDistance(y, type, referenceSelector_, P_, T_) > start)) return false;
    for (int h = 1; h <= kDampedSeedHalvings * kDampedSeedSplits; ++h) {
        setStep(std::exp2(-static_cast<double>(h) / kDampedSeedSplits));
        if (TangentPlaneDistance(y, type, referenceSelector_, P_, T_) < -kResultUndercutTolerance) return true;
    }
    return false;
}

bool PhaseStability::RunNearPureTrials(Variant variant, int& status)
{
    if (!planeUsable_ || referenceComposition_ == nullptr) return false;
    trials_.Evaluate(*access_, overall_, n_, P_, T_, referenceSelector_);
    // A single compound's trial is the feed itself in its other root: no
    // split forms from it, and which root the phase takes is the flash's.
    int present = 0;
    for (int i = 0; i < n_; ++i) present += Present(i) ? 1 : 0;
    if (present < 2) return false;
    // The trials that undercut the plane as the flash entry tells it, in
    // order of depth; then those of the other phase type above it whose
    // first substitution step heads below it (a sum of W above 1), steepest
    // first, while the reference is the one phase present. A trial at 0.99
    // can lie above the plane while the phase it descends to lies well
    // below. Of the reference's own type the sum is about 1 for any trial of
    // a near-ideal solution and tells nothing; only one clearly above 1
    // seeds (a cold nitrogen-heptadecane liquid beside the feed's alkanes).
    // Where the vapour is a model of its own, a vapour trial against a liquid
    // descends there beside other phases too: a dense phase of the vapour's
    // model may undercut the liquid's plane, and no liquid trial reaches it
    // (the flash takes it into the vapour slot). One model for both (a
    // cubic) reaches its dense phases by liquid trials already.
    const bool descending =
        eqmPresent_ <= 1 || (referenceType_ == kLiquid && !access_->LnFugCoefIsPrimary());
    int count = 0;
    trials_.KeepDistances(plane_.data());
    for (int k = 0; k < trials_.Count(); ++k) {
        if (!trials_.Usable(k)) continue;
        double distance = trials_.KeptDistance(k);
        if (!(distance < -kResultUndercutTolerance)) {
            if (!descending) continue;
            const bool ownType = trials_.PhaseType(k) == referenceType_;
            if (ownType && eqmPresent_ > 1) continue;
            // Most such trials head nowhere near 1: the exponentials only where a bound does not tell.
            if (trials_.SubstitutionSumAtMostOne(k, plane_.data())) continue;
            const double sum = trials_.SubstitutionSum(k, plane_.data());
            if (!(sum > 1.0 + (ownType ? kLiquidSeedDescent : kResultUndercutTolerance))) continue;
            // Keyed by ln of the sum, which stays above every distance below
            // the plane: a sum above the offset (7e19 from a heptadecane trial
            // whose step lands on pure nitrogen) had keyed it as one below
            // the plane, and the shortened step was never tried.
            distance = kDescendingSeed - std::log(std::min(sum, std::numeric_limits<double>::max()));
        }
        int at = count++;
        for (; at > 0 && seedDistances_[at - 1] > distance; --at) {
            seeds_[at] = seeds_[at - 1];
            seedDistances_[at] = seedDistances_[at - 1];
        }
        seeds_[at] = k;
        seedDistances_[at] = distance;
    }
    const bool debug = Debug();
    for (int j = 0; j < count; ++j) {
        const int k = seeds_[j];
        if (!Present(trials_.Compound(k))) continue;
        if (debug)
            LogDebug(seedDistances_[j] < 0.0
                         ? tov::CFormat("Init from near-pure trial of compound %d, distance/RT = %g",
                                        trials_.Compound(k), seedDistances_[j])
                         : tov::CFormat("Init from near-pure trial of compound %d, sum of W = %g",
                                        trials_.Compound(k), std::exp(kDescendingSeed - seedDistances_[j])));
        SetSeed(k);
        if (RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + trials_.Compound(k), status)) return true;
        // A seed above the plane whose first step overshoots past the phase
        // it heads for (a salt-rich liquid beside a gas: the step from 0.99
        // salt lands at 0.77 glycol, and the path ends on the feed) is tried
        // once more from a shorter step that lies below the plane.
        if (seedDistances_[j] >= 0.0 && SetDampedSeed(k)) {
            if (debug) LogDebug("Init from a shortened first step of that trial");
            if (RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + trials_.Compound(k), status)) return true;
        }
    }
    // A compound the start-split flags keep from seeding a phase (a light
    // gas beside a vapour) may still condense nearly pure, where the trial
    // at 0.99 carries too much of the heavy compounds to show it: its pure
    // liquid below the plane is one more seed. Against a vapour so is one
    // whose first substitution step heads below it (a sum of W above 1): a
    // dense phase rich in the light gas beside a vapour poorer in it lies
    // below the plane while the pure liquid lies above. Against a liquid
    // beside another phase so is the pure liquid nearest the plane, where its
    // step heads clearly below: a second liquid rich in a compound the flags
    // skip (pentane beside an octadecane liquid at 140 K) lies below the
    // plane while its pure liquid lies above. One such sum per test keeps
    // the cost of the exponentials off the common vapour-liquid flash.
    // Against a lone liquid that is the model's only root, the vapour too,
    // the pure liquid nearest the plane is one more seed whatever its sum: a
    // heptadecane liquid 0.013 RT below the plane of a dense nitrogen-alkane
    // fluid at 96 MPa, its pure liquid 0.55 above and the sum 0.97, the
    // other liquid trials all ending on the fluid. So is it against a liquid
    // the flash keeps in the vapour slot beside another phase: a CO2 liquid
    // holding 21 % H2S beside an H2S liquid and a dense heptane-octane liquid
    // in the vapour slot at 99 MPa, 1.9e-4 RT lower as three phases, its pure
    // liquid 0.12 above the plane and the sum 0.983.
    if (Relaxed()) return false;
    if (RunSteppedOwnTypeTrials(variant, status)) return true;
    const bool againstLiquid = referenceType_ != kVapour && eqmPresent_ > 1;
    // Whether the reference is the model's only root, or a liquid the flash
    // keeps in the vapour slot beside another phase: each asked at most once.
    int onlyRoot = -1, liquidAsVapour = -1;
    const auto againstOnlyRoot = [&]() {
        if (onlyRoot < 0) onlyRoot = ReferenceIsOnlyRoot() ? 1 : 0;
        return onlyRoot == 1;
    };
    const auto againstLiquidAsVapour = [&]() {
        if (liquidAsVapour < 0) liquidAsVapour = LiquidInVapourSlot() ? 1 : 0;
        return liquidAsVapour == 1;
    };
    double* lnW = seedLnPhi_.data() + n_;
    double* nearestLnW = lnW + n_;
    int nearest = -1;
    double nearestDistance = 0.0;
    // Against a liquid, the pure liquids above the plane in order of
    // distance (the seeds above are spent by now): the nearest may head
    // back onto a present phase while the next one heads below.
    int candidates = 0;
    for (int u = 0; u < n_; ++u) {
        if (!Present(u) || splitFlags_[u] == 1) continue;
        SetPureTrial(u);
        double sumW = 0.0;
        const double nearer = nearest < 0 ? std::numeric_limits<double>::infinity() : nearestDistance;
        // Against a liquid the sum only admits the further candidates below.
        double* sumOut = referenceType_ == kVapour || againstLiquid ? &sumW : nullptr;
        // The pure trial's ln W are the logarithms of its fractions.
        const double distance = LiquidSeedDistance(trial_->CompositionData(), sumOut, againstLiquid ? lnW : nullptr,
                                                   nearer, lnW_.data());
        const bool descends = referenceType_ == kVapour && sumW > 1.0 + kResultUndercutTolerance;
        if (!(distance < -kResultUndercutTolerance) && !descends) {
            if (againstLiquid) {
                int at = candidates++;
                for (; at > 0 && seedDistances_[at - 1] > distance; --at) {
                    seeds_[at] = seeds_[at - 1];
                    seedDistances_[at] = seedDistances_[at - 1];
                    seedSums_[at] = seedSums_[at - 1];
                }
                seeds_[at] = u;
                seedDistances_[at] = distance;
                seedSums_[at] = sumW;
            }
            if ((againstLiquid || againstOnlyRoot() || againstLiquidAsVapour()) && distance < nearer) {
                nearest = u;
                nearestDistance = distance;
                std::swap(lnW, nearestLnW);
            }
            continue;
        }
        if (debug)
            LogDebug(tov::CFormat("Init from the pure liquid of compound %d, distance/RT = %g, sum of W = %g", u,
                                  distance, sumW));
        SetPureTrial(u);
        if (RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + u, status)) return true;
    }
    if (nearest >= 0 && !againstLiquid) {
        if (debug)
            LogDebug(tov::CFormat("Init from the nearest pure liquid, of compound %d, distance/RT = %g", nearest,
                                  nearestDistance));
        SetPureTrial(nearest);
        if (RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + nearest, status)) return true;
    } else if (nearest >= 0) {
        // The nearest first, then the others: a CO2 liquid beside a CO
        // vapour and an alkane liquid at 160 K, its pure liquid 0.040 RT
        // above the plane and the sum of W 1.004, where CO's pure liquid,
        // 0.027 above, steps onto the vapour. Farther off only where the
        // sum heads clearly below: a methane-hydrogen liquid beside a
        // hydrogen gas and a pentane-octadecane liquid at 125.85 K and
        // 87.7 MPa lies 0.046 RT below the plane of a methane-pentane
        // liquid; pure methane lies 0.147 above with a sum of 1.076, and
        // hydrogen's pure liquid, the nearest at 0.097, steps onto the gas.
        for (int j = 0; j < candidates; ++j) {
            const int u = seeds_[j];
            if (u != nearest && !(seedDistances_[j] < kFurtherPureLiquidDistance) &&
                !(seedSums_[j] > 1.0 + kLiquidSeedDescent))
                continue;
            if (u != nearest) {
                SetPureTrial(u);
                LiquidSeedDistance(trial_->CompositionData(), nullptr, nearestLnW,
                                   std::numeric_limits<double>::infinity(), lnW_.data());
            }
            if (RunPureLiquidAbovePlane(variant, u, seedDistances_[j], nearestLnW, status)) return true;
        }
    }
    return againstLiquid && eqmPresent_ == 2 && RunVapourAsLiquid(variant, status);
}

bool PhaseStability::RunSteppedOwnTypeTrials(Variant variant, int& status)
{
    // Against the one phase present, a near-pure trial of its own type whose
    // sum of W lies just above 1 tells nothing by the sum, while its first
    // step may lie below the plane: the Grayson-Streed hydrogen-CO liquid
    // (51 % H2, 47 % CO, 2.1 % of the feed) beside a hexane-decane liquid at
    // 59.8 MPa and 310.8 K, 6.4e-5 RT lower as two phases, its 0.99 hydrogen
    // trial 0.63 RT above the plane with a sum of 1.0059 and the step 0.006
    // RT below. The split was found up to 308 K (sum 1.0103) and lost above,
    // while it lasts to 315 K. The step's own distance decides: one further
    // ln phi per such trial.
    if (eqmPresent_ > 1) return false;
    for (int k = 0; k < trials_.Count(); ++k) {
        if (!trials_.Usable(k) || trials_.PhaseType(k) != referenceType_ || !Present(trials_.Compound(k))) continue;
        // Those below the plane and those whose sum seeded are spent.
        if (!(trials_.KeptDistance(k) >= -kResultUndercutTolerance)) continue;
        if (trials_.SubstitutionSumAtMostOne(k, plane_.data())) continue;
        const double sum = trials_.SubstitutionSum(k, plane_.data());
        if (!(sum > 1.0 + kResultUndercutTolerance) || sum > 1.0 + kLiquidSeedDescent) continue;
        SetSeed(k);
        const double stepped = SteppedSeedDistance(referenceType_, trial_->CompositionData());
        if (Debug())
            LogDebug(tov::CFormat("Init from the first step of near-pure trial of compound %d, sum of W = %g, "
                                  "distance/RT = %g",
                                  trials_.Compound(k), sum, stepped));
        if (!(stepped < -kResultUndercutTolerance)) continue;
        SetTrialType(referenceType_);
        if (RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + trials_.Compound(k), status)) return true;
    }
    return false;
}

bool PhaseStability::RunPureLiquidAbovePlane(Variant variant, int u, double distance, const double* lnW, int& status)
{
    const bool debug = Debug();
    double sumW = 0.0;
    for (int i = 0; i < n_; ++i) sumW += std::exp(lnW[i]);
    if (sumW > 1.0 + kLiquidSeedDescent) {
        if (debug)
            LogDebug(tov::CFormat("Init from the pure liquid of compound %d above the plane, distance/RT = %g, sum "
                                  "of W = %g",
                                  u, distance, sumW));
        SetPureTrial(u);
        return RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + u, status);
    }
    // A step that lands near the plane can head below it while the pure
    // liquid lies above: a CO2 liquid holding 0.5 % nitrogen beside a hexane
    // liquid and a nitrogen vapour at 145 K, 0.002 RT below the plane, its
    // pure liquid 0.0035 above and the sum of W 1.002. Where the solute
    // lowers the solvent's ln f about as much as its pure liquid lies above,
    // the sum stays below 1 and the step itself lies above, while the
    // iteration goes on below: nitrogen holding 1.4 % CO2 beside a nitrogen
    // vapour and a CO2-ethanol liquid at 85 K, 4.7e-5 RT below, its pure
    // liquid 0.013 above, the sum 0.9992. The step's composition is the seed;
    // the iteration decides.
    if (!SetSteppedLiquidSeed(lnW)) return false;
    if (!(std::fabs(sumW - 1.0) <= kLiquidSeedDescent)) {
        // Farther from 1 the sum does not tell where the step lands: the
        // step's own distance and sum do. A methane-nitrogen liquid beside
        // a nitrogen-hydrogen vapour and a methane-octane liquid at 124 K,
        // 0.021 RT below the plane: the pure methane liquid lies 0.30 above
        // it, the sum 0.978, and its step, 0.47 off the nearer present phase
        // in a mole fraction, 0.0019 above with a sum of 1.0086.
        if (WithinReachOfAPresentPhase(*fluid_, trial_->CompositionData(), n_, kSteppedSeedApart)) return false;
        double steppedSum = 0.0;
        const double stepped =
            LiquidSeedDistance(trial_->CompositionData(), &steppedSum, nullptr, 0.0, lnW_.data());
        if (!(stepped < -kResultUndercutTolerance) &&
            !(stepped < kLiquidSeedDescent && steppedSum > 1.0 + kResultUndercutTolerance))
            return false;
        SetTrialType(kLiquid);
    }
    if (debug)
        LogDebug(tov::CFormat("Init from the first step of the pure liquid of compound %d, sum of W = %g", u, sumW));
    return RunGuess(variant, -1, StabTestSpec::kFirstPureGuess + u, status);
}

double PhaseStability::SteppedSeedDistance(int type, double* y)
{
    double* lnW = seedLnPhi_.data() + n_;
    double distance = SeedDistance(type, y, nullptr, lnW, std::numeric_limits<double>::infinity(), lnW_.data());
    if (distance < -kResultUndercutTolerance) return distance;
    // A distance not its own (a reacting model, no root of the type there)
    // leaves every ln W far below 0: that step is no composition.
    bool heads = false;
    double sumW = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!(y[i] > 0.0)) continue;
        heads = heads || lnW[i] > -kMaxSeedLnW;
        sumW += std::exp(lnW[i]);
    }
    if (!heads || !(sumW > 0.0)) return distance;
    for (int i = 0; i < n_; ++i) {
        y[i] = y[i] > 0.0 ? std::exp(lnW[i]) / sumW : 0.0;
        lnW_[i] = y[i] > 0.0 ? lnW[i] - std::log(sumW) : 0.0;
    }
    return SeedDistance(type, y, nullptr, nullptr, 0.0, lnW_.data());
}

bool PhaseStability::RunVapourAsLiquid(Variant variant, int& status)
{
    // A light liquid of several compounds the flags skip (carbon dioxide,
    // ethane and butane beside an eicosane liquid and their vapour at 140 K)
    // lies below the plane where no pure liquid does; the vapour's
    // composition as a liquid heads there. Only beside one liquid: a third
    // phase is what it looks for.
    const FlashPhase* vapour = fluid_->PresentPhase(FlashFluid::kVapour);
    if (vapour == nullptr || !(vapour->Fraction() > 0.0) || vapour->CompoundCount() != n_) return false;
    const double* v = vapour->CompositionData();
    double* y = trial_->CompositionData();
    double sum = 0.0;
    for (int i = 0; i < n_; ++i) {
        y[i] = Present(i) && v[i] > 0.0 ? v[i] : 0.0;
        sum += y[i];
    }
    if (!(sum > 0.0)) return false;
    // No liquid of the vapour's kind above its pseudo-critical temperature
    // (Kay's rule): the common vapour-liquid flash ends here, at no ln phi.
    double pseudoTc = 0.0;
    for (int i = 0; i < n_; ++i) {
        if (!(y[i] > 0.0)) continue;
        double Tc = 0.0, Pc = 0.0;
        access_->GetCriticalTP(i, Tc, Pc);
        pseudoTc += y[i] / sum * Tc;
    }
    if (!(T_ < pseudoTc)) return false;
    for (int i = 0; i < n_; ++i) {
        y[i] /= sum;
        lnW_[i] = y[i] > 0.0 ? std::log(y[i]) : 0.0;
    }
    // Its first step heads below the plane where the sum of W does not
    // tell (0.97 there): the stepped composition's own distance decides.
    const double distance = SteppedSeedDistance(kLiquid, y);
    if (Debug()) LogDebug(tov::CFormat("Init from the vapour as a liquid, distance/RT = %g", distance));
    if (!(distance < -kResultUndercutTolerance)) return false;
    SetTrialType(kLiquid);
    return RunGuess(variant, -1, 3, status);
}

bool PhaseStability::RunLiquidsAsVapour(Variant variant, int& status)
{
    // A dense root of a vapour model of its own at a heavy composition can
    // lie below every phase of the liquid model (a glycol-water phase beside
    // an H2S-toluene liquid and a water liquid at 71 MPa) where no trial
    // reaches it: the ideal-gas trial is rich in the light gases, the average
    // phase is skipped for inconsistent models, the pure-compound trials are
    // liquids. A present liquid's composition as a vapour heads there; only
    // where it or its first step lies below the plane, so that the flash
    // pays two evaluations per liquid. Not only where the ln phi chain is
    // other than primary: the sour package's is primary, its vapour a cubic
    // and its liquid an activity model. Where one model serves both, the
    // vapour root at a liquid on the plane is that liquid's own (distance 0,
    // its step back on it) or one above it. With a vapour present only
    // where every liquid slot is taken too and the pressure is a dense
    // fluid's, where the phase can stand only in the vapour's place (the
    // same glycol-water phase in place of a benzene-glycol one beside a
    // CO-benzene and a water liquid at 80 MPa); at a few kPa or beside one
    // liquid it threw a ChaoSeader TH flash at 1.4 kPa to -9 and a sour
    // alkane PT flash at 235 kPa to -17.
    if (referenceType_ != kLiquid) return false;
    const FlashPhase* vapour = fluid_->PresentPhase(FlashFluid::kVapour);
    constexpr double kDenseVapourPressure = 1.0e4;  // kPa
    if (vapour != nullptr && vapour->Fraction() > 0.0 &&
        (liquidCount_ < fluid_->LiquidSlotCount() || !(P_ >= kDenseVapourPressure)))
        return false;
    double* y = trial_->CompositionData();
    const int last = LastEqmSlot(*fluid_);
    for (int s = FlashFluid::kFirstLiquid; s <= last; ++s) {
        const FlashPhase* liquid = fluid_->PresentPhase(s);
        if (liquid == nullptr || !(liquid->Fraction() > 0.0) || liquid->CompoundCount() != n_) continue;
        const double* x = liquid->CompositionData();
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) {
            y[i] = Present(i) && x[i] > 0.0 ? x[i] : 0.0;
            sum += y[i];
        }
        if (!(sum > 0.0)) continue;
        for (int i = 0; i < n_; ++i) {
            y[i] /= sum;
            lnW_[i] = y[i] > 0.0 ? std::log(y[i]) : 0.0;
        }
        // The liquid itself lies on the plane, so that the vapour root there
        // lies above it (2.1 RT in that case) and its first step heads below
        // (0.08 RT): the stepped composition's own distance decides.
        const double distance = SteppedSeedDistance(kVapour, y);
        if (Debug()) LogDebug(tov::CFormat("Init from the liquid as a vapour, distance/RT = %g", distance));
        if (!(distance < -kResultUndercutTolerance)) continue;
        SetTrialType(kVapour);
        if (RunGuess(variant, -1, 2, status)) return true;
    }
    return false;
}

bool PhaseStability::RunPureVapours(Variant variant, int& status)
{
    // A vapour model may take another branch at a nearly pure gas than at
    // the 0.99 trial and the Wilson trial: a speciating package's dense
    // vapour below its mechanical critical volume reads ln phi at the
    // mixture's critical point, which a hydrogen vapour holding 1e-3 of
    // alkanes has not (their pairs' a(T) turns negative in the cold) and one
    // holding 1e-4 has. Pure hydrogen there (ln phi -0.442, that of its own
    // critical point) lies 0.084 RT below the plane of a lone hydrogen-alkane
    // liquid at 60 MPa and 262.6 K, where both trials end above it on the
    // other branch (ln phi 0.39). Only against a lone liquid, whose other
    // trials are spent: one evaluation per compound the flags skip.
    if (referenceType_ != kLiquid || eqmPresent_ > 1) return false;
    const FlashPhase* vapour = fluid_->PresentPhase(FlashFluid::kVapour);
    if (vapour != nullptr && vapour->Fraction() > 0.0) return false;
    for (int u = 0; u < n_; ++u) {
        if (!Present(u) || splitFlags_[u] == 1) continue;
        SetPureTrial(u);
        const double distance = SeedDistance(kVapour, trial_->CompositionData(), nullptr, nullptr, 0.0, lnW_.data());
        if (Debug()) LogDebug(tov::CFormat("Init from the pure vapour of compound %d, distance/RT = %g", u, distance));
        if (!(distance < -kResultUndercutTolerance)) continue;
        SetPureTrial(u);
        SetTrialType(kVapour);
        if (RunGuess(variant, -1, 2, status)) return true;
    }
    return false;
}

const NearPureTrials* PhaseStability::TrialsOf(const double* z, int n, double P, double T, int selector) const
{
    return trials_.Of(z, n, P, T, selector) ? &trials_ : nullptr;
}

int PhaseStability::Run(Variant variant, FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial,
                        StabTestSpec* spec)
{
    // What the result check reads is the latest test's alone.
    coverageValid_ = false;
    descentLost_ = false;
    trials_.Invalidate();
    if (settings_->Enabled == 0) return kStable;
    const bool prepared = Prepare(access, fluid, trial, spec);
    int status = kStatusStable;
    if (prepared) {
        const bool debug = Debug();
        TOVPropertyPackage* package = access.GetPackage();
        const bool reacting = package != nullptr && package->IsReactingSystem();
        bool accepted = false;
        status = kUndetermined;
        // Where every liquid slot is taken, a liquid trial's phase finds no
        // slot while a vapour-model phase does: the liquids as vapours come
        // before the pure-compound guesses there. A cold DEA-CO2-benzene
        // liquid beside a CO2-benzene-water one: pure water is found first,
        // replaces a liquid and leaves the flash at -2, while a dense phase of
        // the vapour model beside pure water lies 2.7 G/RT below.
        const bool liquidsFirst = variant == Variant::kFull && liquidCount_ >= fluid.LiquidSlotCount();
        // Against the lone phase a two-phase iteration's limit left, the
        // trial found starts the split, so the first unstable pure guess made
        // the split follow the compound order: of APRNGL's N2-water-toluene-
        // SO2 liquid at 126.8 K and 4.17 MPa the toluene trial (0.73 toluene,
        // 0.26 N2; 0.67 RT below the plane) came before pure water (17.3 RT
        // below) in one order, and the three-phase iteration from it never
        // settled. Every pure guess runs there and the first found stands; a
        // clearly deeper one is kept for a flash that fails from the first,
        // and stands only where asked. Not in its place: LKP's H2S-undecane-
        // hexadecane at 134.2 K and 4.26 MPa went from 0 to -17 by its deeper
        // trial.
        const bool deepestPure = everyPureGuess_ && variant == Variant::kFull && !liquidsFirst &&
                                 (eqmPresent_ == 1 || (eqmPresent_ == 2 && deeperBesideSplit_));
        const bool splitTest = twoPhaseSplitTest_ && variant == Variant::kFull && !liquidsFirst && eqmPresent_ == 2;
        bool liquidsAsVapourRun = false;
        for (int m = 0; m <= n_ + 3 && !accepted; ++m) {
            const int number = spec != nullptr ? spec->GuessAt(m) : m;
            if (liquidsFirst && !liquidsAsVapourRun && number >= StabTestSpec::kFirstPureGuess) {
                liquidsAsVapourRun = true;
                accepted = RunLiquidsAsVapour(variant, status);
                if (accepted) break;
            }
            if (InitialGuess(number)) accepted = RunGuess(variant, m, number, status);
            if (accepted && splitTest && number >= StabTestSpec::kFirstPureGuess) splitPureTrialTaken_ = true;
            if (accepted && liquidsFirst && number >= StabTestSpec::kFirstPureGuess) accepted = HoldShallowTrial(m);
            if (accepted && deepestPure && number >= StabTestSpec::kFirstPureGuess) {
                HoldPureTrial(m);
                accepted = false;
            }
        }
        if (deepestPure && heldGuess_ >= 0) {
            // A guess of another kind that ends the loop counts as one more
            // trial; it stands in place of the first only where the deeper
            // stands.
            const bool otherDeeper = accepted && DeeperThanKept(TrialDistance());
            if (otherDeeper) KeepDeeperTrial(-1, TrialDistance());
            if (deeperPureStands_) {
                if (otherDeeper) {
                    heldGuess_ = -1;
                } else {
                    std::copy(deeperTrial_.begin(), deeperTrial_.begin() + n_, heldTrial_.begin());
                    heldType_ = deeperType_;
                    heldGuess_ = deeperGuess_;
                }
            } else if (otherPureStands_ && otherGuess_ >= 0) {
                std::copy(otherTrial_.begin(), otherTrial_.begin() + n_, heldTrial_.begin());
                heldType_ = otherType_;
                heldGuess_ = otherGuess_;
            } else {
                deeperPureFound_ = deeperPureFound_ || deeperGuess_ != heldGuess_;
                otherPureFound_ = otherPureFound_ || otherGuess_ >= 0;
            }
        }
        if (liquidsFirst && heldGuess_ >= 0 && !accepted && !reacting) {
            // The near-pure trials, ordered by their distance, may hold the
            // deeper one the guesses' flags skip.
            status = kUndetermined;
            if (RunNearPureTrials(variant, status)) accepted = HoldShallowTrial(-1);
        }
        if (heldGuess_ >= 0) {
            std::copy(heldTrial_.begin(), heldTrial_.begin() + n_, trial.CompositionData());
            SetTrialType(heldType_);
            accepted = true;
            if (debug) LogDebug(tov::CFormat("The held trial of guess %d stands", heldGuess_));
            heldGuess_ = -1;
        }
        if (accepted) status = kStatusUnstable;

        if (!accepted && variant == Variant::kFull && guessStore_->sum > 1.0 + 3.0 * Margin()) {
            std::copy(guessStore_->composition.begin(), guessStore_->composition.begin() + n_,
                      trial.CompositionData());
            if (guessStore_->position >= 0) {
                // The stored composition was iterated as its stored type, so
                // its Gibbs-root check runs with that type.
                SetTrialType(guessStore_->phaseType);
                if (LowerGibbsRoot(trial, access, logger_) == 1) {
                    status = kStatusUnstable;
                    if (debug) LogDebug(tov::CFormat("Unstable wrt initial guess %d", guessStore_->position));
                    if (FlashOptions().stabTest < 2) {
                        const double distance = TangentPlaneDistance(trial.CompositionData(), trial.PhaseType(),
                                                                     Selector(trial), P_, T_);
                        if (distance >= -Margin()) {
                            status = kStatusStable;
                            if (debug) LogDebug(tov::CFormat("Ignored due to disatnce = %g", distance));
                        }
                    }
                    // The last iterate of a trial that wandered is no
                    // stationary point: below a plane that is not the
                    // reference's G derivative it shows no lower G. The
                    // amine liquid of CO2, water, toluene and MEA beside a
                    // butanol phase at 141 K and 69 MPa is 0.85 off along
                    // CO2; the water trial wandered to a 0.9997 CO2 liquid
                    // 3.1 below that plane in one compound order, to a point
                    // above it in the other. Only where the plane is far
                    // off: vanLaar/Ideal/HC's methanol-MDEA liquid at 123.3 K
                    // and 5.3 kPa is 0.037 off along a trial that wandered
                    // 0.23 below it, and the split the test then goes on to
                    // lies 0.027 below the one it would otherwise keep.
                    if (status == kStatusUnstable && liquidOfItsOwn_ &&
                        !PlaneIsGibbsDerivative(kPlaneFarOffGibbsDerivative)) {
                        status = kStatusStable;
                        if (debug) LogDebug("Ignored: the reference's ln f is not its G's derivative");
                    }
                }
            }
        }
        if (status != kStatusUnstable && variant == Variant::kFull && !liquidsAsVapourRun &&
            RunLiquidsAsVapour(variant, status))
            status = kStatusUnstable;
        if (status != kStatusUnstable && variant == Variant::kFull && !reacting &&
            RunNearPureTrials(variant, status))
            status = kStatusUnstable;
        if (status != kStatusUnstable && variant == Variant::kFull && !reacting && RunPureVapours(variant, status))
            status = kStatusUnstable;
    }
    KeepCoverage(variant, prepared, status);
    trial_ = nullptr;
    referenceComposition_ = nullptr;
    if (variant == Variant::kFull) referenceSlot_ = kNoSlot;
    return status == kStatusUnstable ? kUnstable : kStable;
}

double PhaseStability::TrialDistance()
{
    FlashPhase& trial = *trial_;
    return TangentPlaneDistance(trial.CompositionData(), trial.PhaseType(), Selector(trial), P_, T_);
}

bool PhaseStability::DeeperThanKept(double distance) const
{
    return distance < 2.0 * deeperDistance_ - kShallowTrial;
}

void PhaseStability::KeepDeeperTrial(int m, double distance)
{
    std::copy(trial_->CompositionData(), trial_->CompositionData() + n_, deeperTrial_.begin());
    deeperType_ = trial_->PhaseType();
    deeperDistance_ = distance;
    deeperGuess_ = m;
    if (Debug()) LogDebug(tov::CFormat("The deeper trial of guess %d (distance/RT %g) is kept", m, distance));
}

void PhaseStability::HoldPureTrial(int m)
{
    // Guesses that reach one trial reach it within rounding: only one
    // clearly deeper counts (PSRK H2S-methane-C14-ethane near its critical
    // point at 497.6 K: two pure guesses reached one trial 0.2927 RT below
    // the plane, and the later one's rounding took a TV search onto a
    // blended split, -17 for -10).
    const double distance = TrialDistance();
    const double* x = trial_->CompositionData();
    if (heldGuess_ < 0) {
        std::copy(x, x + n_, heldTrial_.begin());
        heldType_ = trial_->PhaseType();
        heldDistance_ = distance;
        heldGuess_ = m;
        otherGuess_ = -1;
        KeepDeeperTrial(m, distance);
        return;
    }
    if (DeeperThanKept(distance)) {
        KeepDeeperTrial(m, distance);
        return;
    }
    // One not deeper but elsewhere may still start the split the first
    // does not: LKP H2S-CO2-butanol-sulfur at 146.4 K and 415 kPa, the
    // butanol guess (near pure sulfur, 21.2 RT below the plane) ahead of the
    // H2S guess (an H2S-CO2 liquid, 1.72 RT below), failed from the first.
    // The deepest of those is kept for a flash that fails from the first.
    bool apart = false;
    for (int i = 0; i < n_ && !apart; ++i)
        apart = std::fabs(x[i] - heldTrial_[static_cast<size_t>(i)]) > kOtherPureTrialApart;
    if (!apart || (otherGuess_ >= 0 && !(distance < otherDistance_))) return;
    std::copy(x, x + n_, otherTrial_.begin());
    otherType_ = trial_->PhaseType();
    otherDistance_ = distance;
    otherGuess_ = m;
    if (Debug()) LogDebug(tov::CFormat("The other trial of guess %d (distance/RT %g) is kept", m, distance));
}

bool PhaseStability::HoldShallowTrial(int m)
{
    // With every slot taken an unstable pure-compound trial replaces a phase,
    // so which trial is found first decides the split: a shallow one (a
    // heptane-rich liquid 1.2e-4 RT below the plane of a gas and two
    // H2S-alkane liquids at 144 K, found before pure H2S in one compound
    // order) only splits a liquid again, and the flash ends at -2 where the
    // H2S liquid the other order finds first gives the equilibrium. The
    // shallow trial is held while the remaining pure guesses run; the
    // deepest trial stands.
    FlashPhase& trial = *trial_;
    const double distance = TangentPlaneDistance(trial.CompositionData(), trial.PhaseType(), Selector(trial), P_, T_);
    if (heldGuess_ >= 0) {
        if (!(distance < heldDistance_)) {
            std::copy(heldTrial_.begin(), heldTrial_.begin() + n_, trial.CompositionData());
            SetTrialType(heldType_);
        } else if (Debug()) {
            LogDebug(tov::CFormat("The deeper trial stands (distance/RT %g)", distance));
        }
        heldGuess_ = -1;
        return true;
    }
    if (!(distance > -kShallowTrial)) return true;
    std::copy(trial.CompositionData(), trial.CompositionData() + n_, heldTrial_.begin());
    heldType_ = trial.PhaseType();
    heldDistance_ = distance;
    heldGuess_ = m;
    if (Debug()) LogDebug(tov::CFormat("A shallow trial (distance/RT %g) is held; the other pure guesses run", distance));
    return false;
}

int PhaseStability::LowerGibbsRoot(FlashPhase& phase, FlashPkgAccess& access, Logger* logger)
{
    if (!access.LnFugCoefIsPrimary()) return 1;
    const int n = phase.CompoundCount();
    const double* x = phase.CompositionData();
    if (x == nullptr) return 1;
    const double P = phase.Pressure(), T = phase.Temperature();
    const int selector = Selector(phase);
    double G[2] = {0.0, 0.0};
    for (int type : {kVapour, kLiquid}) {
        const double* lnPhi = access.CalcLnFugCoef(type, nullptr, P, T, selector, x);
        if (lnPhi == nullptr || MarkedForPresent(lnPhi, x, n)) return 1;
        for (int i = 0; i < n; ++i)
            if (x[i] > 0.0) G[type] += x[i] * (std::log(x[i] * P) + lnPhi[i]);
    }
    if (logger != nullptr && logger->Enabled(kLogDebug))
        Logger::Write(tov::CFormat("G(liq) = %g, G(vap) = %g", G[kLiquid], G[kVapour]), logger, kLogDebug);
    if (std::fabs(G[kVapour] - G[kLiquid]) < 1e-8) return 1;
    const int lower = G[kLiquid] <= G[kVapour] ? kLiquid : kVapour;
    return phase.PhaseType() == lower ? 1 : 0;
}

double PhaseStability::TangentPlaneDistance(const double* y, int phaseType, int selector, double P, double T)
{
    if (access_ == nullptr || y == nullptr || n_ < 1) return 0.0;
    const double* composition = y;
    TOVPropertyPackage* package = access_->GetPackage();
    if (package != nullptr && package->IsReactingSystem()) {
        const double* reacted = access_->CalcLnFugCoefWithSlots(phaseType, P, T, y, selector, nullptr);
        if (reacted != nullptr) composition = reacted;
    }
    // The reacted composition may live in the package's result storage: copy
    // it before the next evaluation overwrites it.
    if (composition != y) {
        std::copy(composition, composition + n_, W_.begin());
        composition = W_.data();
    }
    const double* lnPhi = access_->CalcLnFugCoef(phaseType, nullptr, P, T, selector, composition);
    if (lnPhi == nullptr || MarkedForPresent(lnPhi, composition, n_)) return 0.0;
    double distance = 0.0;
    for (int i = 0; i < n_; ++i)
        if (composition[i] > 0.0) distance += composition[i] * (std::log(composition[i]) + lnPhi[i] - d_[i]);
    if (Debug()) LogDebug(tov::CFormat("    Calculated distance/RT = %g", distance));
    return distance;
}

double PhaseStability::LiquidSeedDistance(const double* y, double* sumW, double* lnW, double lnWBelow,
                                          const double* lnY)
{
    return SeedDistance(kLiquid, y, sumW, lnW, lnWBelow, lnY);
}

double PhaseStability::SeedDistance(int type, const double* y, double* sumW, double* lnW, double lnWBelow,
                                    const double* lnY)
{
    if (sumW != nullptr) *sumW = 0.0;
    // Where the distance is not its own, its step heads nowhere.
    auto nowhere = [&] {
        if (lnW != nullptr) std::fill(lnW, lnW + n_, -kMaxSeedLnW);
    };
    TOVPropertyPackage* package = access_ != nullptr ? access_->GetPackage() : nullptr;
    const bool plain = y != nullptr && n_ >= 1 && package != nullptr && !package->IsReactingSystem();
    if (!plain) {
        nowhere();
        return TangentPlaneDistance(y, type, referenceSelector_, P_, T_);
    }
    const double* lnPhi = TrialLnPhiOfType(type, referenceSelector_, y, seedLnPhi_);
    if (lnPhi == nullptr || MarkedForPresent(lnPhi, y, n_)) {
        nowhere();
        return 0.0;
    }
    double distance = 0.0;
    for (int i = 0; i < n_; ++i)
        if (y[i] > 0.0) distance += y[i] * ((lnY != nullptr ? lnY[i] : std::log(y[i])) + lnPhi[i] - d_[i]);
    // The sum decides only where the distance does not.
    if (sumW != nullptr && !(distance < -kResultUndercutTolerance))
        for (int i = 0; i < n_; ++i)
            if (y[i] > 0.0) *sumW += std::exp(std::min(d_[i] - lnPhi[i], kMaxSeedLnW));
    if (lnW != nullptr && !(distance < -kResultUndercutTolerance) && distance < lnWBelow)
        for (int i = 0; i < n_; ++i)
            if (y[i] > 0.0) lnW[i] = std::min(d_[i] - lnPhi[i], kMaxSeedLnW);
    if (Debug()) LogDebug(tov::CFormat("    Calculated distance/RT = %g", distance));
    return distance;
}

const double* PhaseStability::TrialLnPhiOfType(int type, int selector, const double* y, std::vector<double>& own)
{
    bool one = false;
    if (static_cast<int>(own.size()) >= n_ && n_ > 0) {
        try {
            one = access_->CalcLnFugCoefOfType(type, P_, T_, selector, y, own.data());
        } catch (...) {
            one = false;  // the evaluation of its own type says what it says
        }
    }
    return one ? own.data() : access_->CalcLnFugCoef(type, nullptr, P_, T_, selector, y);
}

int PhaseStability::LiquidWithLargestGibbs(const FlashFluid& fluid)
{
    if (&fluid != fluid_ || access_ == nullptr) return kNoSlot;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr || feed->CompoundCount() != n_) return kNoSlot;
    const double* z = feed->CompositionData();
    const double P = feed->Pressure(), T = feed->Temperature();
    const int last = LastEqmSlot(fluid);
    double best = -1e20;
    int index = kNoSlot;
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        const FlashPhase* phase = fluid.PresentPhase(s);
        if (phase == nullptr || phase->PhaseType() != kLiquid || phase->CompoundCount() != n_) continue;
        const double* x = phase->CompositionData();
        const double* lnPhi = access_->CalcLnFugCoef(kLiquid, nullptr, P, T, Selector(*phase), x);
        if (lnPhi == nullptr) return kNoSlot;
        double G = 0.0;
        for (int i = 0; i < n_; ++i)
            if (z[i] > trace_ && x[i] > 0.0) G += x[i] * (std::log(x[i]) + lnPhi[i]);
        if (G >= best) {
            best = G;
            index = s - FlashFluid::kVapour;
        }
    }
    if (index != kNoSlot && Debug())
        LogDebug(tov::CFormat("Replace the liquid (VLE Idx = %d) with the largest Gibbs", index));
    return index;
}
