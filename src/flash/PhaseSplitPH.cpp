/*
 * Finds temperature and phase fractions together so that the mixture enthalpy meets a specified
 * value at fixed pressure. Setup binds the fluid and resets the search, then the owner passes
 * trial temperatures to Solve and reads HasConverged. Solve normally converges the fractions at
 * the trial temperature and takes one bounded step in T from a bordered Newton system; when T
 * stalls or its step limit is used up, SolveFrT moves fractions and T in one step. Both routes
 * fill the shared residual, Hessian rows and update vector, with T as the last unknown, and push
 * their residuals into the event ring. CheckCycling and HasConverged decide from that ring, so its
 * entries must be pushed first.
 */
#include "flash/PhaseSplitPH.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/FlashFluid.h"
#include "flash/FlashNumberText.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Once myMaxDelT has been halved down to this, Solve leaves the sequential route for the
// simultaneous one.
constexpr double kExhaustedDelT = 0.00002;

// Temperatures closer than this count as the same point of the history.
double CycleTolerance(double t) { return std::max(0.01, 0.01 * std::fabs(t) / 298.15); }

}  // namespace

// The history arrays get the ring's length once, here, so CheckCycling can index all of them with
// one loop bound.
PhaseSplitPH::PhaseSplitPH()
{
    lineSearch_ = 0;
    historyEntries_.assign(static_cast<size_t>(ringLength_), nullptr);
    historyT_.assign(static_cast<size_t>(ringLength_), 0.0);
    historyR_.assign(static_cast<size_t>(ringLength_), 0.0);
}

PhaseSplitPH::~PhaseSplitPH() = default;

// One unknown beyond the phase fractions: the temperature, stored at index np_.
int PhaseSplitPH::UnknownCount() const { return np_ + 1; }

bool PhaseSplitPH::IsStepExhausted() const { return myMaxDelT <= kExhaustedDelT; }

// The base call must come first because np_ and nc_ are read right after it. With 3 compounds and
// 2 phases the derivative block holds 3 rows of 3: row 0 for the mixture's dE/dT, rows 1 and 2 for
// the phases' dK/dT.
void PhaseSplitPH::SetSizes(int nc, int np)
{
    PhaseSplit::SetSizes(nc, np);
    tIndex_ = np_;
    const int rows = np_ + 1;
    const int need = rows * nc_;
    if (need > derivCapacity_) {
        derivBlock_.assign(static_cast<size_t>(need), 0.0);
        derivCapacity_ = need;
    }
    if (static_cast<int>(derivRows_.size()) < rows) derivRows_.resize(static_cast<size_t>(rows), nullptr);
    // Row pointers are set on every call, not only after growth: the row stride is nc_, and assign
    // may have moved the block.
    for (int r = 0; r < rows; ++r) derivRows_[static_cast<size_t>(r)] = derivBlock_.data() + static_cast<size_t>(r) * nc_;
    if (static_cast<int>(phaseH_.size()) < np_) {
        // phaseH_'s size marks both sized: it goes last.
        phaseCp_.resize(static_cast<size_t>(np_), kNotSetValue);
        // If growing phaseCp_ throws, phaseH_ is still short and the next call tries both again.
        phaseH_.resize(static_cast<size_t>(np_), kNotSetValue);
    }
}

// Starts a new search: step limit, bracket, mode and cycling flag all return to their initial
// state, so nothing learned from a previous specification carries over. The base Setup has to run
// first, since tIndex_ and the slot for T in beta_ depend on its sizes.
void PhaseSplitPH::Setup(FlashPkgAccess* access, FlashFluid* fluid, double* fractions, int fractionCount,
                         double hSpec, double P, double T, double tolerance, int singleCompoundFlag)
{
    PhaseSplit::Setup(fluid, singleCompoundFlag, fractions, fractionCount);
    // A zero, negative or NaN tolerance falls back to the default.
    hTolerance_ = tolerance > 0.0 ? tolerance : kDefaultEnthalpyTolerance;
    P_ = P;
    hSpec_ = hSpec;
    // Property indices belong to one package.
    if (access != access_) {
        enthalpySlot_ = -1;
        cpSlot_ = -1;
    }
    access_ = access;
    tIndex_ = np_;
    // T is held twice, here as the last Newton unknown and in myCurrentT; code that changes one
    // must bring the other along.
    beta_[tIndex_] = T;
    myCurrentT = T;
    myMaxDelT = kFirstMaxDelT;
    // The starting bracket is wide enough that neither the final clamp nor the width test in Solve
    // takes effect at ordinary temperatures.
    tMin_ = 0.0;
    tMax_ = 1e10;
    const FlashPhase* solid = fluid != nullptr ? fluid->Phase(FlashFluid::kSolid) : nullptr;
    // The solid amount is read once and held through the search. The fractions in beta_ share the
    // remaining 1 - s, which is why that factor appears throughout the enthalpy terms.
    solidFraction_ = solid != nullptr ? solid->Fraction() : 0.0;
    mode_ = kSequential;
    cycling_ = false;
}

// Phase k lives in row k + 1 because row 0 is the mixture sum. Returns null outside the phase
// range or when there are no compounds.
const double* PhaseSplitPH::KDerivative(int k) const
{
    return k >= 0 && k < np_ && nc_ > 0 ? derivRows_[static_cast<size_t>(k) + 1] : nullptr;
}

// Uses dK/dT = K d(ln K)/dT, with d(ln K)/dT taken as the reference phase's second work vector
// minus the phase's own. With K = 2, 0.03 for the reference and 0.01 for the phase, the derivative
// is 0.04. A missing vector counts as zero, and the vectors must already be filled for the current
// T.
void PhaseSplitPH::ComputeKTemperatureDerivatives()
{
    if (fluid_ == nullptr) return;
    FlashPhase* ref = fluid_->GetReferencePhase();
    const double* vRef = ref != nullptr && ref->CompoundCount() >= nc_ ? ref->WorkVector2() : nullptr;
    for (int k = 0; k < np_; ++k) {
        FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
        const double* v = phase != nullptr ? phase->WorkVector2() : nullptr;
        const double* K = K_[static_cast<size_t>(k)];
        double* dK = derivRows_[static_cast<size_t>(k) + 1];
        for (int j = 0; j < nc_; ++j) dK[j] = K[j] * ((vRef != nullptr ? vRef[j] : 0.0) - (v != nullptr ? v[j] : 0.0));
    }
}

// Computes s * hSolid + (1 - s) * sum(beta * h) and stores specified minus calculated as the last
// entry of -G. With s = 0.2, hSolid = -100 and two equal phases at 10 and 30, the result is -20 +
// 0.8 * 20 = -4. It also leaves the phase enthalpies and heat capacities that the Hessian routines
// read, so it must run before them and after the phase compositions are written.
void PhaseSplitPH::EnthalpyResidual()
{
    const double s = solidFraction_;
    const double T = myCurrentT;
    // A missing package or an exception gives kNotSetValue instead of ending the solve; the matrix
    // routines test for that marker before using a value.
    auto evaluate = [&](FlashPhase& phase, int id, int& slot) {
        if (access_ == nullptr) return kNotSetValue;
        try {
            return EvaluatePhaseProperty(phase.PhaseType(), phase.Configuration(), phase.ResultCache(), P_, T, id,
                                         phase.CompositionData(), slot, *access_);
        } catch (...) {
            return kNotSetValue;
        }
    };
    solidH_ = kNotSetValue;
    solidCp_ = kNotSetValue;
    if (s > 0.0 && fluid_ != nullptr) {
        if (FlashPhase* solid = fluid_->Phase(FlashFluid::kSolid)) {
            solidH_ = evaluate(*solid, kStdEnthalpy, enthalpySlot_);
            solidCp_ = evaluate(*solid, kStdCp, cpSlot_);
            solid->StoreCalculatedValue(kStdEnthalpy, solidH_, 0);
            solid->StoreCalculatedValue(kStdCp, solidCp_, 0);
            if (debug_)
                Logger::Write("      j = -1, Frac = " + Num(s) + ", hj = " + Num(solidH_) + ", cp = " + Num(solidCp_),
                              logger_, kLogDebug);
        }
    }
    double sum = 0.0;
    for (int k = 0; k < np_; ++k) {
        phaseH_[static_cast<size_t>(k)] = kNotSetValue;
        phaseCp_[static_cast<size_t>(k)] = kNotSetValue;
        FlashPhase* phase = fluid_ != nullptr ? fluid_->Phase(k + FlashFluid::kVapour) : nullptr;
        // A dropped phase that still holds an amount is evaluated too, so its
        // share of the enthalpy is never a missing-value marker.
        if (phase == nullptr || (active_[static_cast<size_t>(k)] <= 0 && !(beta_[k] > 0.0))) continue;
        const double h = evaluate(*phase, kStdEnthalpy, enthalpySlot_);
        const double cp = evaluate(*phase, kStdCp, cpSlot_);
        phaseH_[static_cast<size_t>(k)] = h;
        phaseCp_[static_cast<size_t>(k)] = cp;
        phase->StoreCalculatedValue(kStdEnthalpy, h, 0);
        phase->StoreCalculatedValue(kStdCp, cp, 0);
        // An active phase at zero fraction still gets its enthalpy, which its matrix entry needs,
        // but adds nothing to the sum.
        if (beta_[k] > 0.0) sum += beta_[k] * h;
        if (debug_)
            Logger::Write("      j = " + std::to_string(k) + ", Frac = " + Num(beta_[k]) + ", hj = " + Num(h) +
                              ", cp = " + Num(cp),
                          logger_, kLogDebug);
    }
    // With no solid, solidH_ is still the marker value, so the test on s keeps it out of the
    // total.
    hCalc_ = (s > 0.0 ? s * solidH_ : 0.0) + (1.0 - s) * sum;
    if (fluid_ != nullptr)
        if (FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed)) feed->StoreCalculatedValue(kStdEnthalpy, hCalc_, 0);
    // Positive when the mixture lacks enthalpy, which with a positive heat capacity in the corner
    // pushes T upward.
    myResH = -(hCalc_ - hSpec_);
    negG_[tIndex_] = myResH;
    if (debug_) {
        Logger::Write("      Hcalc = " + Num(hCalc_) + ", Hspec = " + Num(hSpec_), logger_, kLogDebug);
        LogVector("  Updated -G with H eqt", unknowns_, negG_, logger_, kLogDebug);
    }
}

// Borders the phase-fraction Hessian with a temperature column and an enthalpy row. E_ and zE2_
// must belong to the current beta_, and both the K derivatives and the phase enthalpies must be up
// to date, or the border describes another point than the inner block.
void PhaseSplitPH::BuildHessianWithEnthalpy()
{
    BuildHessian();
    const double s = solidFraction_;
    // Row 0 receives dE_i/dT = sum_k beta_k dK_ik/dT, needed by each phase's entry below.
    double* D = derivRows_[0];
    for (int i = 0; i < nc_; ++i) {
        double d = 0.0;
        for (int k = 0; k < np_; ++k) d += derivRows_[static_cast<size_t>(k) + 1][i] * beta_[k];
        D[i] = d;
    }
    double* tRow = rows_[static_cast<size_t>(tIndex_)];
    double corner = 0.0;
    for (int k = 0; k < np_; ++k) {
        const double* K = K_[static_cast<size_t>(k)];
        const double* dK = derivRows_[static_cast<size_t>(k) + 1];
        double c = 0.0;
        // Temperature derivative of the gradient 1 - sum_i z_i K_ik / E_i by the quotient rule.
        // For a single phase with beta = 1, E equals K and D equals dK, so the two products cancel
        // and the entry is zero.
        for (int i = 0; i < nc_; ++i) c += (K[i] * D[i] - E_[i] * dK[i]) * zE2_[i];
        rows_[static_cast<size_t>(k)][tIndex_] = c;
        const double h = phaseH_[static_cast<size_t>(k)];
        tRow[k] = h != kNotSetValue ? h * (1.0 - s) : 0.0;
        const double cp = phaseCp_[static_cast<size_t>(k)];
        if (cp != kNotSetValue && beta_[k] > 0.0) corner += beta_[k] * cp;
    }
    // Heat capacity of the whole mixture at fixed fractions. With s = 0.2, a fluid sum of 100 and
    // a solid value of 50 it is 80 + 10 = 90. A missing solid heat capacity counts as 1, so the
    // solid term stays nonzero whenever s is.
    tRow[tIndex_] = (1.0 - s) * corner + s * (s > 0.0 && solidCp_ != kNotSetValue ? solidCp_ : 1.0);
    if (debug_) LogMatrix(logger_, "   Hessian matrix with H equation", kLogDebug, rows_.data(), unknowns_, unknowns_);
}

// Shifts the enthalpy row so that each phase is measured against the mean of the phases present.
// For enthalpies 10 and 30 at fractions 0.25 and 0.75 the mean is 25 and the entries become -15
// and 5. Updates that sum to zero give the same product as before, while a drift in the total
// fraction no longer passes for enthalpy. It overwrites entries of BuildHessianWithEnthalpy and so
// must follow it.
void PhaseSplitPH::MeasureEnthalpyRowFromMixture()
{
    double sum = 0.0, weighted = 0.0;
    for (int k = 0; k < np_; ++k) {
        const double h = phaseH_[static_cast<size_t>(k)];
        if (h == kNotSetValue || !(beta_[k] > 0.0)) continue;
        sum += beta_[k];
        weighted += beta_[k] * h;
    }
    // Without a phase that has both an amount and an enthalpy there is no mean, and the row stays
    // as it was.
    if (!(sum > 0.0)) return;
    const double mixture = weighted / sum;
    double* tRow = rows_[static_cast<size_t>(tIndex_)];
    for (int k = 0; k < np_; ++k) {
        const double h = phaseH_[static_cast<size_t>(k)];
        if (h != kNotSetValue) tRow[k] = (h - mixture) * (1.0 - solidFraction_);
    }
}

void PhaseSplitPH::SolveBordered()
{
    // The solve works in delta_, which goes in as the right-hand side and comes out as the update,
    // so negG_ keeps the residuals.
    std::copy(negG_, negG_ + unknowns_, delta_);
    SolveLUWithLog(lu_, rows_.data(), unknowns_, nullptr, delta_, solverLogger_);
}

void PhaseSplitPH::Solve(double x)
{
    if (debug_) {
        Debug("   =*=*=*=*=*=*=*=*=*=*=*= start PhaseSplitPH::Solve");
        LogMatrix(logger_, "   K-value", kLogDebug, K_.data(), np_, nc_);
        LogVector("   init Fr", np_, beta_, logger_, kLogDebug);
    }
    // The sequential route needs all three: no switch to simultaneous mode, some step limit left,
    // and a bracket at least 2 wide.
    if (mode_ != kSimultaneous && !IsStepExhausted() && tMax_ - tMin_ >= 2.0) {
        myCurrentT = x;
        beta_[tIndex_] = x;
        Iterate();
        // The enthalpies below are evaluated from the phases' stored compositions, so the
        // converged split has to be written first.
        WriteResults();
        Debug("   ------------ converged phase split, solve for T");
        ComputeKTemperatureDerivatives();
        // Brings E and its quotients in line with the final fractions before the Hessian is built
        // from them.
        EvaluateQ(beta_);
        EnthalpyResidual();
        BuildHessianWithEnthalpy();
        MeasureEnthalpyRowFromMixture();
        AdjustHessian();
        // Must precede HasConverged(0) and CheckCycling, which read this point as the newest ring
        // entry.
        PushRing(myResFr, myResH, myCurrentT);
        SolveBordered();
        if (debug_) LogVector("  Updates", unknowns_, delta_, logger_, kLogDebug);
        // A split at x that meets H, whose bordered step still trades a whole
        // fraction or more between phases, is resolving two rows that are
        // nearly the same (an empty twin of the liquid), not heading for H:
        // the step in T is that near-singular pair's, and the phases keep
        // their values at x (4 of fraction for 2e-2 kJ/kmol of H put the sour
        // liquid 3.8e-4 K off its own H). A converged split asks no such trade
        // where its rows are apart, so T keeps its step there (a pure
        // compound still closing on its saturation temperature).
        double largest = 0.0;
        for (int k = 0; k < np_; ++k)
            if (active_[static_cast<size_t>(k)] > 0) largest = std::max(largest, std::fabs(delta_[k]));
        double T = HasConverged(0) && largest >= 1.0 ? x : x + delta_[tIndex_];
        // With x = 300, a limit of 5 and a proposed change of 12, T becomes 305.
        if (std::fabs(T - x) > myMaxDelT) T = T > x ? x + myMaxDelT : x - myMaxDelT;
        myCurrentT = T;
        CheckCycling();
    } else {
        myCurrentT = x;
        beta_[tIndex_] = x;
        // Once is enough for all trials of SolveFrT, because the K-values do not change inside its
        // loop.
        ComputeKTemperatureDerivatives();
        SolveFrT();
        PushRing(myResFr, myResH, myCurrentT);
        WriteResults();
    }
    myCurrentT = std::clamp(myCurrentT, tMin_, tMax_);
    beta_[tIndex_] = myCurrentT;
    Debug("   =*=*=*=*=*=*=*=*=*=*=*= end of PhaseSplitPH::Solve");
}

// Recognises phases that cannot be told apart: the phase block is all ones, the temperature column
// is zero and the gradient vanishes. The phase equations then say nothing about T, and with two or
// more phases their rows are identical. Needs the matrix from BuildHessianWithEnthalpy.
bool PhaseSplitPH::IsSuperheatedSingleCompound() const
{
    for (int k = 0; k < np_; ++k) {
        const double* row = rows_[static_cast<size_t>(k)];
        for (int l = 0; l < np_; ++l)
            if (std::fabs(row[l] - 1.0) > 2e-12) return false;
        if (std::fabs(row[tIndex_]) > 2e-12 || std::fabs(negG_[k]) > 1e-12) return false;
    }
    return true;
}

// Takes one joint Newton step in fractions and T. A trial that would drive a phase negative, or
// whose update is huge, applies no step but may drop phases and rebuild the system; the first
// acceptable trial is applied and ends the loop. If all np_ trials are rejected, T is unchanged.
void PhaseSplitPH::SolveFrT()
{
    Debug("   =*=*=*=*=*=*=*=*=*=*=*= SolveFrT");
    for (int k = 0; k < np_; ++k) active_[static_cast<size_t>(k)] = 1;
    for (int t = 0; t < np_; ++t) {
        EvaluateQ(beta_);
        // The phase rows of the Newton system need the gradient at these fractions.
        Gradient();
        // H of the compositions these fractions and K give, the ones the
        // phases are left with: the last ones written came from the K-values
        // before the owner's substitution step and its new T.
        WriteResults();
        EnthalpyResidual();
        BuildHessianWithEnthalpy();
        AdjustHessian();
        double step = 1.0;
        if (singleCompound_ == 1 && IsSuperheatedSingleCompound()) {
            std::fill(delta_, delta_ + unknowns_, 0.0);
            const double htt = rows_[static_cast<size_t>(tIndex_)][tIndex_];
            // Only the enthalpy equation is left, so T moves by residual over heat capacity and
            // the fractions stay put. A vanishing heat capacity gives no move.
            delta_[tIndex_] = std::fabs(htt) > kTinyNumber ? negG_[tIndex_] / htt : 0.0;
            Debug("      *** Special treatment for super-heated single compound");
        } else {
            SolveBordered();
        }
        const double cap = std::max(5.0, myMaxDelT);
        // Scales the whole update, fractions included, so its direction is kept. With myMaxDelT =
        // 0.5 the cap is 5, and a temperature change of 20 gives step 0.25.
        if (std::fabs(delta_[tIndex_]) > cap) step = std::fabs(cap / delta_[tIndex_]);
        double largest = 0.0;
        int candidate = -1;
        for (int k = 0; k < np_; ++k) {
            if (active_[static_cast<size_t>(k)] < 0) continue;
            largest = std::max(largest, delta_[k]);
            if (beta_[k] + step * delta_[k] < 0.0) {
                // Cuts the step to where this phase reaches zero: fraction 0.2 with update -0.5
                // gives 0.4. Later phases are tested against the shortened step, so the candidate
                // left at the end is the one that reaches zero first.
                step = -beta_[k] / delta_[k];
                candidate = k;
            }
        }
        // An increase above 100 in a fraction points to a nearly singular system. Active phases
        // without any amount are dropped and the update is discarded.
        if (largest > 100.0) {
            for (int k = 0; k < np_; ++k) {
                int& flag = active_[static_cast<size_t>(k)];
                if (flag > 0 && beta_[k] <= 0.0) {
                    flag = -std::abs(flag);
                    if (debug_)
                        Logger::Write("\n      trial " + std::to_string(t) + ", changes too large, delete phase " +
                                          std::to_string(k),
                                      logger_, kLogDebug);
                }
            }
            Debug("      ++++++++++++");
            continue;
        }
        if (candidate >= 0) {
            int& flag = active_[static_cast<size_t>(candidate)];
            // Keeps the flag's magnitude, which carries the re-introduction count, and changes
            // only its sign.
            flag = -std::abs(flag);
            // A larger fraction keeps its amount although the phase is now inactive;
            // EnthalpyResidual therefore still evaluates it.
            if (beta_[candidate] < 0.1) beta_[candidate] = 0.0;
            if (debug_) {
                Logger::Write("\n      trial " + std::to_string(t) + ", myResFr = " + Num(myResFr) + ", myResH = " +
                                  Num(myResH) + ", step = " + Num(step) + ", delete phase " + std::to_string(candidate),
                              logger_, kLogDebug);
                Debug("      ++++++++++++");
            }
            continue;
        }
        for (int k = 0; k < unknowns_; ++k) beta_[k] += step * delta_[k];
        myCurrentT = beta_[tIndex_];
        if (debug_) {
            Logger::Write("\n      trial " + std::to_string(t) + ", myResFr = " + Num(myResFr) + ", myResH = " +
                              Num(myResH) + ", step = " + Num(step) + ", updatedT = " + Num(myCurrentT),
                          logger_, kLogDebug);
            LogVector("   Updates", unknowns_, delta_, logger_, kLogDebug);
            LogVector("   updated Fr", np_, beta_, logger_, kLogDebug);
            Debug("      ++++++++++++");
        }
        break;
    }
}

// Compares the proposed T with the ring's temperatures, newest first, to find a repeating pattern,
// then adjusts T and the step limit. Needs the current point already pushed, since entries 0 and 1
// are taken as the last two solves.
void PhaseSplitPH::CheckCycling()
{
    const int n = ringLength_;
    for (int i = 0; i < n; ++i) {
        const FlashEvent* e = RingEntryFromNewest(i);
        historyEntries_[static_cast<size_t>(i)] = e;
        historyT_[static_cast<size_t>(i)] = e != nullptr ? e->value3 : kNotSetValue;
        // Unused entries get residual 0, which the strict sign tests below leave out of both sides
        // of the bracket.
        historyR_[static_cast<size_t>(i)] = e != nullptr ? e->value2 : 0.0;
    }
    double T = myCurrentT;
    if (debug_) {
        std::string text = "      Temperature progression:";
        for (int i = 1; i <= n; ++i) text += "  T(" + std::to_string(i) + ") = " + Num(historyT_[static_cast<size_t>(i - 1)]);
        Logger::Write(text + "\n", logger_, kLogDebug);
        Logger::Write("      *** myCurrentT = " + Num(T) + ", myMaxDelT = " + Num(myMaxDelT), logger_, kLogDebug);
    }
    int nPresent = 0;
    for (int i = 0; i < nc_; ++i)
        if (z_ != nullptr && z_[i] > 1e-12) ++nPresent;

    cycling_ = false;
    int first = -1;
    // The first match gives the suspected period, first + 1. If the history reads 300, 310, 300
    // and T is 310, first is 1 and entry 0 is then checked against entry 2, which confirms a cycle
    // of two.
    for (int i = 0; i < n && first < 0; ++i)
        if (std::fabs(T - historyT_[static_cast<size_t>(i)]) < CycleTolerance(T)) first = i;
    if (first >= 0) {
        const int half = n / 2 - 1;
        const int p = std::min(first, half);
        if (first > half && debug_)
            Logger::Write("      *** Possible cycling but " + std::to_string(n) + " are not enough points for comparison! ",
                          logger_, kLogDebug);
        // A match with the newest entry alone means T is standing still, not cycling, so p = 0 is
        // excluded.
        if (first + 1 < n && p > 0) {
            cycling_ = true;
            for (int j = 0; j < p && cycling_; ++j) {
                const int later = first + 1 + j;
                // A comparison that would run past the history cannot confirm a cycle.
                cycling_ = later < n && std::fabs(historyT_[static_cast<size_t>(j)] - historyT_[static_cast<size_t>(later)]) <
                                            CycleTolerance(historyT_[static_cast<size_t>(j)]);
            }
        }
    }

    int idxNeg = -1;
    int idxPos = -1;
    // Picks on each side of zero the residual closest to it, the tightest pair by residual for
    // BoundedTemperatureEstimate.
    for (int i = 0; i < n; ++i) {
        const double r = historyR_[static_cast<size_t>(i)];
        if (r < 0.0 && (idxNeg < 0 || r > historyR_[static_cast<size_t>(idxNeg)])) idxNeg = i;
        if (r > 0.0 && (idxPos < 0 || r < historyR_[static_cast<size_t>(idxPos)])) idxPos = i;
    }

    myCurrentT = T;
    if (cycling_) {
        if (idxNeg < 0 || idxPos < 0) {
            myMaxDelT /= 2.0;
            double lo = -1.0;
            double hi = -1.0;
            for (int i = 0; i < n; ++i) {
                const double t = historyT_[static_cast<size_t>(i)];
                if (t > 0.0 && (lo < 0.0 || t < lo)) lo = t;
                if (hi < 0.0 || t > hi) hi = t;
            }
            if (lo > 0.0 && hi > 0.0) myCurrentT = (lo + hi) / 2.0;
            if (debug_)
                Logger::Write("      *** constant recycling in T, bisect T using Tmin/Tmax, T = " + Num(myCurrentT) +
                                  ", myMaxDelT = " + Num(myMaxDelT),
                              logger_, kLogDebug);
        } else {
            // The estimate may shrink the limit itself. With more than two compounds present that
            // result is replaced by half the earlier limit: from 4, a bracket 2 wide would give 1,
            // but 2 is kept.
            const double remembered = myMaxDelT;
            BoundedTemperatureEstimate(idxNeg, idxPos);
            if (nPresent > 2) myMaxDelT = remembered / 2.0;
            if (debug_)
                Logger::Write("      *** constant recycling in T, alter T using resH, T = " + Num(myCurrentT) +
                                  ", myMaxDelT = " + Num(myMaxDelT),
                              logger_, kLogDebug);
        }
    } else if (historyR_[0] * historyR_[1] < 0.0 && myMaxDelT > 0.001) {
        // With one or two compounds T is interpolated between the bracketing points; with more,
        // only the step limit is halved and the Newton value of T stands.
        if (nPresent > 2) {
            myMaxDelT /= 2.0;
            if (debug_)
                Logger::Write("      *** residual H changed sign, reduced maximum stepsize, T = " + Num(myCurrentT) +
                                  ", myMaxDelT = " + Num(myMaxDelT),
                              logger_, kLogDebug);
        } else {
            BoundedTemperatureEstimate(idxNeg, idxPos);
            if (debug_)
                Logger::Write("      *** residual H was bounded, alter T using resH, T = " + Num(myCurrentT) +
                                  ", myMaxDelT = " + Num(myMaxDelT),
                              logger_, kLogDebug);
        }
    }
    if (std::fabs(historyT_[0] - historyT_[1]) < 0.01 && std::fabs(historyT_[0] - myCurrentT) < 0.01 &&
        std::fabs(myResH) > 10.0) {
        // Takes effect at the next Solve, which reads the mode at its start. The last two
        // temperatures and the new one lie within 0.01 of the newest while the enthalpy is still
        // off by more than 10.
        mode_ = kSimultaneous;
        Debug("      *** T is not moving, switch to simultaneous solve");
    }
}

// Replaces a T lying outside two points of opposite residual by an interpolated or bisected one,
// and limits later steps to half their distance. Both indices must be valid, otherwise nothing
// changes.
void PhaseSplitPH::BoundedTemperatureEstimate(int idxNeg, int idxPos)
{
    if (idxNeg < 0 || idxPos < 0 || idxNeg >= ringLength_ || idxPos >= ringLength_) {
        Debug("      *** Illegal call to BoundedTemperatureEstimate");
        return;
    }
    const double ta = historyT_[static_cast<size_t>(idxNeg)];
    const double tb = historyT_[static_cast<size_t>(idxPos)];
    const double ra = historyR_[static_cast<size_t>(idxNeg)];
    const double rb = historyR_[static_cast<size_t>(idxPos)];
    // Orders the pair so that T1 is the higher temperature, whichever sign its residual has.
    const double T1 = ta >= tb ? ta : tb;
    const double R1 = ta >= tb ? ra : rb;
    const double T2 = ta >= tb ? tb : ta;
    const double R2 = ta >= tb ? rb : ra;
    // The bound only shrinks: a wide bracket does not undo earlier halvings.
    myMaxDelT = std::min(myMaxDelT, std::fabs(T1 - T2) / 2.0);
    const double T = myCurrentT;
    // A proposal strictly inside the bracket is kept as it is.
    if (!(T <= T2 || T >= T1)) return;
    if (std::fabs(R1) <= kTinyNumber || std::fabs(R2 / R1) < 0.2 || std::fabs(R2 / R1) > 5.0 ||
        std::fabs(T1 - T2) < kTinyNumber) {
        // Residuals differing by more than a factor of 5 would put the straight-line root close to
        // one end, so the midpoint is used.
        myCurrentT = (T1 + T2) / 2.0;
        return;
    }
    // Line through both points, with the intercept averaged over them. For residual 40 at 300 and
    // -60 at 310 the slope is -10, the intercept 3040 and the new T 304.
    const double m = (R1 - R2) / (T1 - T2);
    const double b = ((R2 - m * T2) + (R1 - m * T1)) / 2.0;
    if (std::fabs(m) > kTinyNumber)
        myCurrentT = -b / m;
    else if (m == 0.0)
        myCurrentT = -b * kHugeNumber;
    else
        myCurrentT = -(b * kHugeNumber * m) / std::fabs(m);
}

// Judges the newest ring entry, where value is the phase-fraction residual and value2 the enthalpy
// residual. An empty ring is not converged.
bool PhaseSplitPH::HasConverged(int iteration) const
{
    const FlashEvent* newest = RingEntryFromNewest(0);
    if (newest == nullptr) return false;
    if (newest->value <= tolerance_ && std::fabs(newest->value2) < hTolerance_) return true;
    if (iteration <= 0) return false;
    const FlashEvent* previous = RingEntryFromNewest(1);
    // Also accepts a stalled enthalpy residual below 0.005, looking at enthalpy only. Magnitudes
    // are compared, so a flip from 0.003 to -0.003 counts as a stall too; iteration 0 turns this
    // path off.
    return previous != nullptr && std::fabs(std::fabs(newest->value2) - std::fabs(previous->value2)) <= 1e-10 &&
           std::fabs(newest->value2) < 0.005;
}
