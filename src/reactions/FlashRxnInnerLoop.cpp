/*
 * Finds phase amounts and reaction extents for fixed K-values by a damped Newton iteration over a
 * changing set of phases. Setup sizes the arrays from the reaction system, Prelud binds the
 * caller's arrays, and Solve needs both to have run. CalcFunc turns the current variables into
 * compositions and residuals, NewtonSolve turns those into an update, and LimitStep applies it
 * without letting an amount go negative. The steps share tags_: 1 or more is a phase in play, 0 an
 * unused slot, and a negative value a phase dropped but still watched.
 */
#include "reactions/FlashRxnInnerLoop.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "flash/FlashFluid.h"
#include "properties/framework/RxnSystem.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {
// Floor that keeps logarithms and reciprocals finite when a compound is used up or has no K sum.
constexpr double kTiny = 1e-300;
}  // namespace

FlashRxnInnerLoop::FlashRxnInnerLoop() = default;

FlashRxnInnerLoop::~FlashRxnInnerLoop()
{
    Release();
    FreeLUWorkspace(lu_);
}

void FlashRxnInnerLoop::Release()
{
    X_.clear();
    K_.clear();
    H_.clear();
    J_.clear();
    tags_.clear();
    block_.clear();
    F_ = dx_ = Sum_ = nullptr;
    np_ = nc_ = nr_ = L_ = S_ = Lr_ = 0;
    nu_ = nullptr;
}

int FlashRxnInnerLoop::Setup(RxnSystem* system, std::string& message)
{
    residual_ = 1e20;
    reintroductions_ = iterations_ = cutBacks_ = returnCode_ = -1;
    Release();
    system_ = system;
    if (system == nullptr) return 0;
    if (!system->IsPrepared() && system->Prepare(message) < 0) return -1;
    nc_ = system->OwningPackage() != nullptr ? system->OwningPackage()->GetCompoundCount() : 0;
    Lr_ = L_ = system->LiquidPhaseCount();
    S_ = system->PureSolidPhaseCount();
    np_ = S_ + L_ + 2;
    nr_ = system->ReactionCount();
    nu_ = system->ReactionRows();
    const int nvar = np_ + nr_;
    X_.assign(static_cast<size_t>(np_), nullptr);
    K_.assign(static_cast<size_t>(np_), nullptr);
    H_.assign(static_cast<size_t>(np_), nullptr);
    J_.assign(static_cast<size_t>(nvar), nullptr);
    tags_.assign(static_cast<size_t>(np_), 0);
    // One block holds J, H, F, dx and Sum in that order. With np_ = 4, nc_ = 3 and nr_ = 1, nvar
    // is 5 and the size is 5*3 + 5*7 = 50, which is 25 + 12 + 5 + 5 + 3. The size and the pointer
    // walk below must change together.
    block_.assign(static_cast<size_t>((np_ + 1) * nc_ + nvar * (nvar + 2)), 0.0);
    double* p = block_.data();
    for (int r = 0; r < nvar; ++r, p += nvar) J_[static_cast<size_t>(r)] = p;
    for (int k = 0; k < np_; ++k, p += nc_) H_[static_cast<size_t>(k)] = p;
    F_ = p;
    dx_ = F_ + nvar;
    Sum_ = dx_ + nvar;
    return 0;
}

// The arrays are borrowed, not copied, so they must stay in place until Solve has finished. The
// slot count can shrink here to what the fluid holds, and since the extents start at Var[np_],
// their position moves with it.
int FlashRxnInnerLoop::Prelud(const double* lnRefPhi, FlashFluid& fluid, const double* a, const double* z, double* N,
                              double* Var, double P)
{
    residual_ = 1e20;
    reintroductions_ = iterations_ = cutBacks_ = -1;
    lnRefPhi_ = lnRefPhi;
    a_ = a;
    z_ = z;
    N_ = N;
    Var_ = Var;
    lnP_ = P > 0.0 ? std::log(P) : 0.0;
    const int capacity = static_cast<int>(tags_.size());
    if (capacity < fluid.PhaseCount() - 1) return -1;
    if (S_ > 0 && fluid.OtherSlotCount() <= 0) return -2;
    L_ = fluid.LiquidSlotCount();
    np_ = std::min(S_ + L_ + 2, capacity);
    for (int k = 0; k < np_; ++k) {
        FlashPhase* phase = fluid.Phase(k + 1);
        if (phase != nullptr) {
            X_[static_cast<size_t>(k)] = phase->CompositionData();
            K_[static_cast<size_t>(k)] = phase->K();
            tags_[static_cast<size_t>(k)] = 1;
            if (phase->K() == nullptr) return -3;
        } else {
            X_[static_cast<size_t>(k)] = K_[static_cast<size_t>(k)] = nullptr;
            tags_[static_cast<size_t>(k)] = 0;
            Var[k] = 0.0;
        }
    }
    // The inert-solid slot never takes part.
    tags_[0] = 0;
    std::fill(Sum_, Sum_ + nc_, 0.0);
    return 0;
}

// A zero K keeps a compound out of a phase: it adds nothing to the K sum and its fraction comes
// out zero. The slot index uses the fluid's liquid count L_, the reaction system's phase index its
// own count Lr_.
void FlashRxnInnerLoop::AssertSolidK()
{
    if (np_ > 0 && K_[0] != nullptr) std::fill(K_[0], K_[0] + nc_, 0.0);
    for (int s = 0; s < S_; ++s) {
        const int slot = L_ + 2 + s;
        if (slot >= np_ || K_[static_cast<size_t>(slot)] == nullptr) continue;
        const RxnPhase* phase = system_->ActivePhase(Lr_ + 2 + s);
        for (int i = 0; i < nc_; ++i)
            if (i >= static_cast<int>(phase->membership.size()) || phase->membership[static_cast<size_t>(i)] < 1)
                K_[static_cast<size_t>(slot)][i] = 0.0;
    }
}

// Each compound's amount Ni is the feed plus what the reactions make, and its fraction in phase k
// is K_k Ni / sum, with sum the amount-weighted K. For z = 0.5, nu = -1 and extent 0.1, Ni is 0.4;
// two phases of amount 0.5 with K of 2 and 0.5 give sum 1.25 and fractions 0.64 and 0.16, which
// recombine to 0.4.
double FlashRxnInnerLoop::CalcFunc()
{
    for (int k = 0; k < np_; ++k) F_[k] = X_[static_cast<size_t>(k)] != nullptr ? 1.0 : 0.0;
    for (int s = 0; s < nr_; ++s) F_[np_ + s] = -a_[s];
    for (int i = 0; i < nc_; ++i) {
        double Ni = z_[i];
        for (int s = 0; s < nr_; ++s) Ni += nu_[s][i] * Var_[np_ + s];
        N_[i] = Ni;
        double sum = 0.0;
        for (int k = 0; k < np_; ++k)
            if (Var_[k] > 0.0 && K_[static_cast<size_t>(k)] != nullptr) sum += Var_[k] * K_[static_cast<size_t>(k)][i];
        Sum_[i] = sum;
        for (int k = 1; k < np_; ++k) {
            if (X_[static_cast<size_t>(k)] == nullptr) continue;
            const double h = sum > 0.0 ? K_[static_cast<size_t>(k)][i] / sum : 0.0;
            H_[static_cast<size_t>(k)][i] = h;
            X_[static_cast<size_t>(k)][i] = h * Ni;
            F_[k] -= h * Ni;
        }
        F_[0] = 0.0;
        if (nr_ > 0) {
            // ln of the compound's fugacity in kPa: reference-phase fraction, phi and P.
            const double lnf = std::log(std::max(Ni, kTiny) / std::max(sum, kTiny)) + lnRefPhi_[i] + lnP_;
            for (int s = 0; s < nr_; ++s) F_[np_ + s] += nu_[s][i] * lnf;
        }
    }
    // Dropped phases have a residual, which FindPhaseToReintroduce reads, but it stays out of Q
    // because a phase with no amount need not have fractions that sum to one.
    double Q = 0.0;
    for (int k = 0; k < np_; ++k)
        if (tags_[static_cast<size_t>(k)] > 0) Q += F_[k] * F_[k];
    for (int s = 0; s < nr_; ++s) Q += F_[np_ + s] * F_[np_ + s];
    return Q;
}

// Builds the analytic Jacobian from H_, X_ and N_, so CalcFunc must have run at the current
// variables. The matrix is symmetric, so the reaction rows are copied from the phase rows. Only a
// result of 0 is a failure; Solve accepts both signs.
int FlashRxnInnerLoop::NewtonSolve()
{
    const int nvar = np_ + nr_;
    try {
        for (int r = 0; r < nvar; ++r) std::fill(J_[static_cast<size_t>(r)], J_[static_cast<size_t>(r)] + nvar, 0.0);
        for (int i = 0; i < nc_; ++i) {
            for (int j = 0; j < np_; ++j) {
                if (tags_[static_cast<size_t>(j)] == 0 || X_[static_cast<size_t>(j)] == nullptr) continue;
                const double hji = H_[static_cast<size_t>(j)][i];
                for (int k = 0; k < nr_; ++k) J_[static_cast<size_t>(j)][np_ + k] -= nu_[k][i] * hji;
                for (int l = 0; l < np_; ++l)
                    if (tags_[static_cast<size_t>(l)] != 0 && X_[static_cast<size_t>(l)] != nullptr)
                        J_[static_cast<size_t>(j)][l] += X_[static_cast<size_t>(l)][i] * hji;
            }
            const double Ni = std::max(N_[i], kTiny);
            for (int s = 0; s < nr_; ++s)
                for (int c = 0; c < nr_; ++c) J_[static_cast<size_t>(np_ + s)][np_ + c] += nu_[s][i] * nu_[c][i] / Ni;
        }
        std::copy(F_, F_ + nvar, dx_);
        for (int j = 0; j < np_; ++j) {
            for (int k = 0; k < nr_; ++k) J_[static_cast<size_t>(np_ + k)][j] = J_[static_cast<size_t>(j)][np_ + k];
            if (tags_[static_cast<size_t>(j)] > 0) {
                // Two phases of equal composition give equal rows; this small addition keeps the
                // matrix from being exactly singular.
                J_[static_cast<size_t>(j)][j] += 1e-12;
            } else {
                // An idle slot gets an identity row and column with a zero right side, so its
                // update is zero and the other unknowns are not affected.
                for (int c = 0; c < nvar; ++c) {
                    J_[static_cast<size_t>(j)][c] = 0.0;
                    J_[static_cast<size_t>(c)][j] = 0.0;
                }
                J_[static_cast<size_t>(j)][j] = 1.0;
                dx_[j] = 0.0;
            }
        }
        double parity = 1.0;
        // A singular system fails the step rather than leaving the residuals as the update.
        if (SolveLUWithLog(lu_, J_.data(), nvar, &parity, dx_, nullptr) != 0) return 0;
        for (int j = 0; j < nvar; ++j)
            if (!std::isfinite(dx_[j])) return 0;
        return parity < 0.0 ? -1 : 1;
    } catch (...) {
        return 0;
    }
}

// Shortens the step so that the first amount to reach zero lands there. An amount of 0.2 with dx
// 0.5 and step 1 would become -0.3, so the step becomes 0.4. Later slots are tested against the
// shorter step, so the last one to cut it is the one dropped. Extents are not bounded.
int FlashRxnInnerLoop::LimitStep(double& step)
{
    int dropped = -1;
    for (int k = 0; k < np_; ++k)
        if (tags_[static_cast<size_t>(k)] > 0 && Var_[k] - step * dx_[k] < 0.0) {
            step = Var_[k] / dx_[k];
            dropped = k;
        }
    for (int j = 0; j < np_ + nr_; ++j) {
        if (j < np_ && tags_[static_cast<size_t>(j)] <= 0) Var_[j] = 0.0;
        else Var_[j] -= step * dx_[j];
    }
    if (dropped >= 0) Var_[dropped] = 0.0;
    return dropped;
}

// F is one minus the sum of the trial fractions, so the lowest F marks the dropped phase with the
// largest sum.
int FlashRxnInnerLoop::FindPhaseToReintroduce() const
{
    int best = -1;
    double bound = 1.0;
    for (int k = 0; k < np_; ++k)
        if (tags_[static_cast<size_t>(k)] < 0 && F_[k] < bound) {
            bound = F_[k];
            best = k;
        }
    return best >= 0 && bound < 1e-10 ? best : -1;
}

int FlashRxnInnerLoop::Solve()
{
    try {
        // Every bound phase except slot 0 starts in play again, whatever an earlier run dropped,
        // while Var_ keeps its values as the starting point.
        for (int k = 0; k < np_; ++k) tags_[static_cast<size_t>(k)] = k >= 1 && X_[static_cast<size_t>(k)] != nullptr ? 1 : 0;
        returnCode_ = 0;
        AssertSolidK();
        double Qold = CalcFunc();
        int c = 0, n = 0, t = 0;
        for (; c < kPhaseChecks;) {
            for (n = 0; n < kNewtonLimit; ++n) {
                if (NewtonSolve() == 0) return -3;
                double step = 1.0;
                int idx = LimitStep(step);
                double Qnew = Qold;
                for (t = 0; t < kCutBackLimit; ++t) {
                    if (idx >= 0) tags_[static_cast<size_t>(idx)] = -std::abs(tags_[static_cast<size_t>(idx)]);
                    Qnew = CalcFunc();
                    if (Qnew <= Qold || Qold <= kTolerance) break;
                    // Halving takes back part of the step just made: from Var - dx, adding 0.5 dx
                    // leaves Var - 0.5 dx, and the next pass leaves Var - 0.25 dx. A phase dropped
                    // by the longer step returns to play first, as the shorter one leaves it a
                    // positive amount.
                    step = std::fabs(0.5 * step);
                    if (idx >= 0) tags_[static_cast<size_t>(idx)] = std::abs(tags_[static_cast<size_t>(idx)]);
                    idx = -1;
                    for (int j = 0; j < np_ + nr_; ++j) {
                        if (j < np_ && tags_[static_cast<size_t>(j)] <= 0) Var_[j] = 0.0;
                        else Var_[j] += step * dx_[j];
                    }
                }
                Qold = Qnew;
                if ((n > 0 && Qnew <= kTolerance) || t >= kCutBackLimit) break;
            }
            const int p = FindPhaseToReintroduce();
            if (p < 0) break;
            // The magnitude counts entries into play: a phase dropped as -1 returns as 2, and
            // another drop makes it -2.
            tags_[static_cast<size_t>(p)] = std::abs(tags_[static_cast<size_t>(p)]) + 1;
            ++c;
        }
        residual_ = Qold;
        reintroductions_ = c;
        iterations_ = n;
        cutBacks_ = t;
        Normalize();
        if (c >= kPhaseChecks) returnCode_ = -1;
        else if (n >= kNewtonLimit) returnCode_ = -2;
        else if (t >= kCutBackLimit) returnCode_ = 1;
        else returnCode_ = 0;
        return returnCode_;
    } catch (...) {
        returnCode_ = -4;
        return -4;
    }
}

// Scaling the amounts changes the K sums, so CalcFunc runs again before the fractions are scaled
// to one. Dropped phases are scaled too, which gives the caller a normalized composition for them.
// residual_ was stored earlier and keeps its value from before the scaling.
void FlashRxnInnerLoop::Normalize()
{
    double T = 0.0;
    for (int k = 1; k < np_; ++k) {
        if (tags_[static_cast<size_t>(k)] > 0) T += Var_[k];
        else Var_[k] = 0.0;
    }
    if (T != 1.0 && T > 0.0) {
        for (int k = 1; k < np_; ++k) Var_[k] /= T;
        CalcFunc();
    }
    for (int k = 1; k < np_ && nc_ > 0; ++k) {
        double* x = X_[static_cast<size_t>(k)];
        if (x == nullptr) continue;
        double sum = 0.0;
        for (int i = 0; i < nc_; ++i) sum += x[i];
        if (sum != 1.0 && sum > 0.0)
            for (int i = 0; i < nc_; ++i) x[i] /= sum;
    }
}

std::string FlashRxnInnerLoop::DescribeState(const std::string& prefix) const
{
    std::ostringstream text;
    text << prefix << "retCode=" << returnCode_ << ", iteration=" << iterations_
         << ", phaseReintroductionCount=" << reintroductions_ << ", stepCutBackCount=" << cutBacks_
         << ", residual=" << residual_;
    if (Var_ != nullptr && np_ + nr_ > 1) {
        text << ", variables=" << Var_[1];
        for (int j = 2; j < np_ + nr_; ++j) text << ", " << Var_[j];
    }
    return text.str();
}
