#pragma once
// What a flash checks of its own result before it answers success: a result
// that does not hold the feed, counts one phase twice or is no equilibrium is
// no result to hand on, whatever code the algorithm gave it. The checks use
// the phases the flash left and one ln phi per present fluid phase at that
// state (from the phase's result cache where the model keeps one); a single
// phase is checked for its fractions alone.
#include <string>
#include <vector>

class FlashFluid;
class FlashPhase;
class FlashPkgAccess;
class PhaseStability;

// Tolerances a result must meet.
// The split's mass balance and fraction sums (a speciating amine flash
// converges its apparent split to about 2e-9).
inline constexpr double kResultMassBalanceTolerance = 1e-8;
// A bisection on the vapour fraction ends on a one-phase side a T or P step
// from the saturation point, its phase a few 1e-6 off the feed; a wrong
// phase handed back is off by 1e-3 and more.
inline constexpr double kResultSinglePhaseFeedTolerance = 1e-4;
// Two phases whose every mole fraction and ln phi agree this closely are one.
inline constexpr double kResultSamePhaseTolerance = 1e-7;

// ln f of a compound in two present phases, times the compound's larger
// mole fraction of the two: the flashes converge mole fractions (squared
// steps below 1e-10), so a trace compound's ln K is left looser than a main
// one's, and a converged natural-gas split leaves gaps of 1e-5 to 1e-4.
inline constexpr double kResultLnFugacityTolerance = 1e-3;
// A pure compound's phases have no composition to converge: its searches
// stop on P or T and leave ln phi gaps below 1e-8. One that stops where a
// root ends (a vapour branch that vanishes at a spinodal before its ln phi
// meets the liquid's, as the Lee-Kesler blend's does close below Tc) leaves
// 1e-5 to 1e-3, and a Cp that runs to 1e16 there.
inline constexpr double kResultPureLnFugacityTolerance = 1e-6;

// How far a vapour-fraction flash's answer may lie from what it was asked
// (its searches end within 5e-9).
inline constexpr double kResultVapourFractionTolerance = 1e-7;
inline constexpr double kNoVapourFraction = -1.0;

// A quantity a flash fixes (standard id 8 enthalpy, 9 entropy, 2 molar
// volume), the value asked for and how close the phases' mixture value must
// come to it, in the package's own units.
struct FlashResultTarget {
    int id = -1;
    double value = 0.0;
    double tolerance = 0.0;
};
inline constexpr int kMostResultTargets = 2;

// What the result is held to beyond the feed: equilibrium false skips the
// fugacity comparison (a result the flash itself calls unconverged); a
// vapour fraction of 0 to 1 is the molar one it was asked for; each target
// with an id of 0 or more is met by sum beta_j v_j of the present phases.
struct FlashResultSpec {
    bool equilibrium = true;
    double vapourFraction = kNoVapourFraction;
    FlashResultTarget targets[kMostResultTargets] = {};
    // A bubble or dew point: a pure compound's incipient phase must exist
    // and match the present one.
    bool saturation = false;
};

// How closely the mixture must meet a fixed quantity: the convergence tests
// of the loops that fix it, from the flash's settings.
// - enthalpy: max(5e-3 kJ/kmol, 0.1 sqrt(second tolerance) |H|): the
//   enthalpy bisections converge |dH| / |H| below 0.1 sqrt(second
//   tolerance) (1e-8 by default), the Newton flashes (dynamic PH, H-V) an
//   enthalpy residual below 5e-3;
// - entropy: 1e-3 kJ/(kmol K), the P-S Newton test;
// - molar volume: 1e-3 m3/kmol, the H-V Newton test.
// A flash whose loop holds its quantity tighter states its own
// (BasicFlashObject::SpecificationTolerance).
inline constexpr double kResultEnthalpyTolerance = 5e-3;
inline constexpr double kResultEntropyTolerance = 1e-3;
inline constexpr double kResultVolumeTolerance = 1e-3;
double SpecificationTolerance(int id, double target, double secondTolerance);

// "" when the fluid's result passes; otherwise what it fails, for the
// flash's message. A phase one of the testers last tested alone at its state
// takes its ln phi from that test (PhaseStability::CoveredLnPhi).
std::string FlashResultProblem(const FlashFluid& fluid, FlashPkgAccess& access, const FlashResultSpec& spec,
                               const PhaseStability* const* testers = nullptr, int testerCount = 0);

// The ln f gap of two fluid phases as FlashResultProblem weights it, over the
// feed's compounds (z > 0), and the tolerance it holds it to for feed z.
double WeightedLnFugacityGap(const double* xj, const double* xk, const double* lnPhiJ, const double* lnPhiK,
                             const double* z, int n);
double ResultLnFugacityTolerance(const double* z, int n);

// Sum over the present fluid phases of beta x (ln x + ln phi) of the feed's
// compounds (z > 0), per RT; kNotSetValue where a phase has no usable ln phi
// or a solid is present.
double FluidGibbsPerRT(FlashFluid& fluid, FlashPkgAccess& access, const double* z, int n);

// A converged result can still be a local equilibrium: a phase the flash
// never tried would lower the Gibbs energy. Each compound of the feed gives a
// near-pure trial (this fraction of it, the rest shared evenly), as a vapour
// and as a liquid; a trial whose reduced tangent-plane distance
// sum w (ln f(w) - ln f) lies below -kResultUndercutTolerance against the
// plane of every present fluid phase undercuts the result.
inline constexpr double kResultTrialFraction = 0.99;
inline constexpr double kResultUndercutTolerance = 1e-4;

// The near-pure trials of a feed at one state, each evaluated once. Trial
// 2c + t is compound c at kResultTrialFraction, the rest shared evenly among
// the feed's other compounds, as a vapour (t = 0) or a liquid (t = 1). Rows
// are sized by Allocate: an evaluation allocates nothing.
class NearPureTrials {
public:
    void Allocate(int n);
    // Evaluates every trial of feed z at P and T in the configuration
    // selector. A trial the model gives no usable ln phi for stays unusable;
    // a failure the model notes for it is the trial's and is cleared.
    void Evaluate(FlashPkgAccess& access, const double* z, int n, double P, double T, int selector);
    // Whether these are the trials of feed z at P and T, bit for bit.
    bool Of(const double* z, int n, double P, double T, int selector) const;
    void Invalidate()
    {
        valid_ = false;
        distancesKept_ = false;
    }

    int CompoundCount() const { return n_; }
    // Trials evaluated: 2n, 0 before an evaluation.
    int Count() const { return valid_ ? 2 * n_ : 0; }
    bool Usable(int k) const { return usable_[static_cast<size_t>(k)] != 0; }
    int Compound(int k) const { return k / 2; }
    int PhaseType(int k) const { return k % 2; }
    // The trial's mole fractions into w (n values).
    void Composition(int k, double* w) const;
    // Its reduced tangent-plane distance sum w (ln w + ln phi(w) - plane)
    // against a phase's plane, ln x + ln phi of each compound of the feed.
    double Distance(int k, const double* plane) const;
    // Keeps each usable trial's Distance against plane: a later reader whose
    // plane holds the same values for the feed's compounds reads them.
    void KeepDistances(const double* plane);
    double KeptDistance(int k) const { return distances_[static_cast<size_t>(k)]; }
    // The kept distances (one per trial) when plane is the kept one, bit for
    // bit, at every compound of the feed; else null.
    const double* DistancesAgainst(const double* plane) const;
    // The sum over its compounds of exp(plane - ln phi(w)): the trial's sum
    // of W after one substitution step. Above 1 the substitution from the
    // trial may descend below the plane though the trial lies above it.
    double SubstitutionSum(int k, const double* plane) const;
    // True when that sum, as SubstitutionSum forms it, is surely at most 1
    // (within rounding): each term bounded by a power of two, no exponential.
    bool SubstitutionSumAtMostOne(int k, const double* plane) const;

private:
    double Fraction(int c, int i) const { return !(z_[static_cast<size_t>(i)] > 0.0) ? 0.0 : i == c ? main_ : rest_; }

    int n_ = 0;
    bool valid_ = false;
    double P_ = 0.0, T_ = 0.0;
    int selector_ = 0;
    double main_ = 1.0, rest_ = 0.0;
    std::vector<double> z_;
    std::vector<double> w_;
    std::vector<double> both_;  // a trial composition's vapour and liquid ln phi
    // The trials of the feed's compounds, one row each, evaluated together
    // where the feed has at most kMostTogether compounds (the rows are n x n).
    static constexpr int kMostTogether = 12;
    std::vector<double> rows_, rowVapour_, rowLiquid_;
    std::vector<int> rowCompound_;
    // ln of main_ and rest_ for the feed's count of compounds lnPresent_.
    int lnPresent_ = -1;
    double lnMain_ = 0.0, lnRest_ = 0.0;
    std::vector<double> lnF_;  // per trial: ln w + ln phi of each compound
    std::vector<char> usable_;
    std::vector<double> distances_;
    std::vector<double> distancePlane_;
    bool distancesKept_ = false;
};

// "" when no trial undercuts the result (or the model has no ln phi to
// tell); otherwise the deepest trial, its compound and phase kind, for the
// flash's warning. A phase one of the flash's own stability tests last
// tested alone at its state takes its plane from that test
// (PhaseStability::CoveredPlane), and trials a tester evaluated of the same
// feed at the same state are read, not evaluated again
// (PhaseStability::TrialsOf).
// Where untested is given, it receives the clause (after "The flash's
// result ") that names a present compound whose near-pure liquid trial the
// model has no root for, where the result holds no liquid, or else one whose
// near-pure trial has no root of either kind and that no present phase is
// richest in: the result's stability against that phase is untested.
std::string FlashResultUndercut(const FlashFluid& fluid, FlashPkgAccess& access,
                                const PhaseStability* const* testers = nullptr, int testerCount = 0,
                                std::string* untested = nullptr);

// Two phases at one state whose every mole fraction (within
// kResultSamePhaseTolerance) and Z agree: one phase counted twice, whichever
// models their slots name. A degenerate Rachford-Rice step at K = 1 leaves
// such a pair with any split of the feed.
bool SamePhaseTwice(const FlashPhase& a, const FlashPhase& b, FlashPkgAccess& access);

// Of two present phases (a fraction above 0) of one composition within
// kResultSamePhaseTolerance, the later slot's; null where there is none.
// Whatever their Z: where the liquid is another model than the vapour, a
// phase under both labels has two H and S, and the split between them
// moves H and S freely. present, where given, gets the present phases.
const FlashPhase* OneCompositionTwice(const FlashFluid& fluid, int* present = nullptr);

