/*
 * Finds phase fractions beta and compositions for given K-values by minimising Q, the sum of beta
 * minus the sum of z * (ln E - w), where E is a compound's beta-weighted sum of K. Setup must run
 * before Solve: it sizes the work arrays and gathers pointers to the feed composition, the
 * K-values and the starting fractions. Solve then takes Newton steps, dropping phases that reach
 * zero and bringing back those that would lower Q, and writes the outcome into the fluid.
 * EvaluateQ leaves E_, zE_ and zE2_ behind, from which the gradient, the Hessian and the final
 * compositions are built.
 */
#include "flash/PhaseSplit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/FlashFluid.h"
#include "flash/FlashNumberText.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"

PhaseSplit::PhaseSplit()
    : logger_(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PhaseSplit")),
      solverLogger_(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.LUSolver")),
      ring_(std::make_unique<FlashEventRing>(kRingLength))
{
}

PhaseSplit::~PhaseSplit() { FreeLUWorkspace(lu_); }

int PhaseSplit::UnknownCount() const { return np_; }

bool PhaseSplit::IsStepExhausted() const { return false; }

// Storage only grows, so a smaller problem reuses the blocks of a larger one. Growth may
// reallocate them, which makes pointers handed out earlier by HessianRow stale.
void PhaseSplit::SetSizes(int nc, int np)
{
    nc_ = std::max(nc, 0);
    np_ = std::max(np, 0);
    const int u = std::max(np_, UnknownCount());
    unknowns_ = u;
    if (nc_ > compoundCapacity_) {
        // One block holds four arrays of nc_ values. The views keep the spacing of the largest
        // size so far, which also fits any smaller nc_.
        compoundBlock_.assign(static_cast<size_t>(4 * nc_), 0.0);
        compoundCapacity_ = nc_;
        E_ = compoundBlock_.data();
        zE_ = E_ + nc_;
        zE2_ = zE_ + nc_;
        zeroW_ = zE2_ + nc_;
    }
    if (u > unknownCapacity_) {
        // Four vectors of u values come first, then the u by u matrix: u = 3 takes 12 + 9 = 21
        // doubles.
        unknownBlock_.assign(static_cast<size_t>(u * (u + 4)), 0.0);
        active_.assign(static_cast<size_t>(u), 1);
        K_.assign(static_cast<size_t>(u), nullptr);
        rows_.assign(static_cast<size_t>(u), nullptr);
        EnsureLUWorkspace(u, lu_);
        // Recorded once every block holds u.
        unknownCapacity_ = u;
    }
    // The block views follow the current count so that the matrix rows are u long.
    const int cap = unknownCapacity_;
    beta_ = unknownBlock_.data();
    negG_ = beta_ + cap;
    delta_ = negG_ + cap;
    trial_ = delta_ + cap;
    double* matrix = trial_ + cap;
    for (int k = 0; k < u; ++k) rows_[static_cast<size_t>(k)] = matrix + static_cast<size_t>(k) * u;
    betaBytes_ = np_ * static_cast<int>(sizeof(double));
}

// The feed composition, K-values, reference work vector and caller's fractions are kept as
// pointers, not copied, so they must stay valid until Solve has finished. A null fluid or feed
// gives sizes of zero.
void PhaseSplit::Setup(FlashFluid* fluid, int singleCompoundFlag, double* fractions, int fractionCount)
{
    debug_ = logger_ != nullptr && logger_->Enabled(kLogDebug);
    fluid_ = fluid;
    singleCompound_ = singleCompoundFlag;
    callerFractions_ = fractions;
    callerCount_ = fractions != nullptr ? std::max(fractionCount, 0) : 0;
    FlashPhase* feed = fluid != nullptr ? fluid->Phase(FlashFluid::kFeed) : nullptr;
    const int nc = feed != nullptr ? feed->CompoundCount() : 0;
    z_ = feed != nullptr ? feed->CompositionData() : nullptr;
    // Only consecutive equilibrium slots that carry K-values for every compound take part.
    int np = 0;
    if (fluid != nullptr && nc > 0) {
        const int wanted = std::min(fluid->myEqmVLPhases, fluid->PhaseCount() - FlashFluid::kVapour);
        // Stopping at the first unusable slot keeps unknown k tied to slot k + kVapour, which
        // WriteResults relies on.
        while (np < wanted) {
            const FlashPhase* phase = fluid->Phase(np + FlashFluid::kVapour);
            if (phase == nullptr || phase->K() == nullptr || phase->CompoundCount() < nc) break;
            ++np;
        }
    }
    SetSizes(nc, np);
    for (int k = 0; k < np_; ++k) {
        K_[static_cast<size_t>(k)] = fluid->Phase(k + FlashFluid::kVapour)->K();
        active_[static_cast<size_t>(k)] = 1;
        // Phases without a caller's value start at an equal share: with three phases and two
        // fractions given, the third starts at 1/3.
        beta_[k] = k < callerCount_ ? fractions[k] : 1.0 / np_;
    }
    FlashPhase* ref = fluid != nullptr ? fluid->GetReferencePhase() : nullptr;
    // Without a usable reference phase w_ points to zeros. Since w_ does not depend on beta, it
    // shifts Q by a constant and is absent from the gradient.
    w_ = ref != nullptr && ref->CompoundCount() >= nc_ ? ref->WorkVector1() : nullptr;
    if (w_ == nullptr) {
        std::fill(zeroW_, zeroW_ + nc_, 0.0);
        w_ = zeroW_;
    }
    // Pushes placeholder events with zero residuals and temperatures -10, -20, -30 and so on,
    // ahead of the event Solve adds.
    for (int i = 0; i < ringLength_; ++i) ring_->Push({kRingKind, 0.0, 0.0, -10.0 * (i + 1)});
    // A large residual stands until Gradient computes the first real one.
    myResFr = 1e10;
}

const double* PhaseSplit::HessianRow(int k) const
{
    return k >= 0 && k < unknowns_ ? rows_[static_cast<size_t>(k)] : nullptr;
}

// Returns 0 for an index out of range, a value the solver itself never gives a flag.
int PhaseSplit::ActiveFlag(int k) const
{
    return k >= 0 && k < unknowns_ ? active_[static_cast<size_t>(k)] : 0;
}

void PhaseSplit::SetActiveFlag(int k, int flag)
{
    if (k >= 0 && k < unknowns_) active_[static_cast<size_t>(k)] = flag;
}

const FlashEvent* PhaseSplit::RingEntryFromNewest(int i) const
{
    const int n = ring_->Size();
    if (i < 0 || i >= n || ring_->Position() < 0) return nullptr;
    // C++ keeps the sign of a negative remainder, hence the added n: with n = 4, position 1 and i
    // = 3, -2 becomes 2.
    return ring_->At(((ring_->Position() - i) % n + n) % n);
}

void PhaseSplit::PushRing(double residual, double hResidual, double temperature)
{
    ring_->Push({kRingKind, residual, hResidual, temperature});
}

void PhaseSplit::Debug(const char* text) const
{
    if (debug_) Logger::Write(text, logger_, kLogDebug);
}

void PhaseSplit::Solve()
{
    if (debug_) {
        Debug("   =*=*=*=*=*=*=*=*=*=*=*= start PhaseSplit::Solve");
        LogMatrix(logger_, "   K-value", kLogDebug, K_.data(), np_, nc_);
        LogVector("   init Fr", np_, beta_, logger_, kLogDebug);
    }
    Iterate();
    PushRing(myResFr, -32767.0, -32767.0);
    WriteResults();
    Debug("   =*=*=*=*=*=*=*=*=*=*=*= end of PhaseSplit::Solve");
}

// Negative fractions count as zero. For K-values 2 and 0.5, both fractions 0.5 and z = 0.5, E is
// 1.25, zE 0.4 and zE2 0.32. A compound whose E is practically zero contributes nothing, which
// avoids the logarithm of zero and a division by it.
void PhaseSplit::EvaluateQ(const double* beta)
{
    Sz_ = 0.0;
    for (int i = 0; i < nc_; ++i) {
        double e = 0.0;
        for (int k = 0; k < np_; ++k) e += std::max(beta[k], 0.0) * K_[static_cast<size_t>(k)][i];
        const double zi = z_ != nullptr ? z_[i] : 0.0;
        if (e > kTinyNumber) {
            E_[i] = e;
            zE_[i] = zi / e;
            zE2_[i] = zE_[i] / e;
            Sz_ += (std::log(e) - w_[i]) * zi;
        } else {
            E_[i] = 0.0;
            zE_[i] = 0.0;
            zE2_[i] = 0.0;
        }
    }
}

// Also overwrites E_, zE_, zE2_ and Sz_ with their values at this beta, so after a line search
// they belong to the last trial.
double PhaseSplit::ObjectiveQ(const double* beta)
{
    EvaluateQ(beta);
    double sum = 0.0;
    for (int k = 0; k < np_; ++k) sum += beta[k];
    return sum - Sz_;
}

// Needs zE_ at the current beta. If the sum of zE * K is 1.2, then g is -0.2 and negG_ is 0.2, so
// the phase tends to grow.
void PhaseSplit::Gradient()
{
    myResFr = 0.0;
    for (int k = 0; k < np_; ++k) {
        const double* K = K_[static_cast<size_t>(k)];
        double g = 1.0;
        for (int i = 0; i < nc_; ++i) g -= zE_[i] * K[i];
        negG_[k] = -g;
        // A dropped phase can have a nonzero gradient at the solution, so only active ones count
        // towards convergence.
        if (active_[static_cast<size_t>(k)] > 0) myResFr += g * g;
    }
    for (int k = np_; k < unknowns_; ++k) negG_[k] = 0.0;
    if (debug_) LogVector("   Computed -G", unknowns_, negG_, logger_, kLogDebug);
}

// Computes one triangle and mirrors it. Rows beyond np_ are identity rows, so they do not couple
// with the phase equations.
void PhaseSplit::BuildHessian()
{
    const int u = unknowns_;
    for (int r = 0; r < u; ++r)
        for (int c = 0; c < u; ++c) rows_[static_cast<size_t>(r)][c] = (r >= np_ || c >= np_) && r == c ? 1.0 : 0.0;
    for (int k = 0; k < np_; ++k) {
        const double* Kk = K_[static_cast<size_t>(k)];
        for (int l = k; l < np_; ++l) {
            const double* Kl = K_[static_cast<size_t>(l)];
            double h = 0.0;
            for (int i = 0; i < nc_; ++i)
                if (Kk[i] > kTinyNumber && Kl[i] > kTinyNumber) h += Kk[i] * Kl[i] * zE2_[i];
            rows_[static_cast<size_t>(k)][l] = h;
            rows_[static_cast<size_t>(l)][k] = h;
        }
    }
    // Keeps the matrix from being exactly singular. The shift is a hundredth of the tolerance in
    // LumpTrivialPhases, so equal rows are still recognised there.
    for (int k = 0; k < np_; ++k) rows_[static_cast<size_t>(k)][k] += 1e-12;
    if (debug_) LogMatrix(logger_, "   Hessian matrix", kLogDebug, rows_.data(), u, u);
    LumpTrivialPhases();
}

// Phases with equal K-values have equal Hessian rows, and no Newton step can tell them apart. The
// larger takes both fractions, so 0.3 and 0.2 become 0.5 and 0; on a tie the later one is kept. It
// has to run before AdjustHessian clears the rows of dropped phases.
int PhaseSplit::LumpTrivialPhases()
{
    if (IsStepExhausted() || singleCompound_ != 0) return 0;
    int lumped = 0;
    for (int i = 0; i < np_; ++i) {
        for (int j = i + 1; j < np_; ++j) {
            int& fi = active_[static_cast<size_t>(i)];
            int& fj = active_[static_cast<size_t>(j)];
            if (fi < 0 || fj < 0) continue;
            const double* ri = rows_[static_cast<size_t>(i)];
            const double* rj = rows_[static_cast<size_t>(j)];
            bool same = true;
            for (int c = 0; c < np_ && same; ++c) same = std::fabs(ri[c] - rj[c]) <= 1e-10;
            if (!same) continue;
            const double sum = std::min(beta_[i] + beta_[j], 1.0);
            const int keep = beta_[i] > beta_[j] ? i : j;
            const int drop = keep == i ? j : i;
            beta_[keep] = sum;
            beta_[drop] = 0.0;
            active_[static_cast<size_t>(drop)] = -std::abs(active_[static_cast<size_t>(drop)]);
            ++lumped;
            if (debug_)
                Logger::Write("      *** Trivial K-values between phases " + std::to_string(i) + " and " +
                                  std::to_string(j) + ", lump the 2 phases as one",
                              logger_, kLogDebug);
        }
    }
    return lumped;
}

// Decouples each dropped phase: with a unit diagonal and a zero right-hand side its step is zero,
// while the active phases are solved as if it were not there.
void PhaseSplit::AdjustHessian()
{
    bool adjusted = false;
    for (int k = 0; k < np_; ++k) {
        if (active_[static_cast<size_t>(k)] >= 0) continue;
        adjusted = true;
        negG_[k] = 0.0;
        for (int c = 0; c < unknowns_; ++c) {
            rows_[static_cast<size_t>(k)][c] = 0.0;
            rows_[static_cast<size_t>(c)][k] = 0.0;
        }
        rows_[static_cast<size_t>(k)][k] = 1.0;
    }
    if (adjusted && debug_) {
        LogMatrix(logger_, "   Adjusted Hessian matrix", kLogDebug, rows_.data(), unknowns_, unknowns_);
        LogVector("   Adjusted -G", unknowns_, negG_, logger_, kLogDebug);
    }
}

double PhaseSplit::NewtonStep()
{
    BuildHessian();
    AdjustHessian();
    // The solver works on delta_ in place, so negG_ keeps its values.
    std::copy(negG_, negG_ + np_, delta_);
    SolveLUWithLog(lu_, rows_.data(), np_, nullptr, delta_, solverLogger_);
    for (int k = 0; k < np_; ++k)
        if (active_[static_cast<size_t>(k)] < 0) delta_[k] = 0.0;
    if (debug_) LogVector("   Delta Fr", np_, delta_, logger_, kLogDebug);

    double step = 1.0;
    int candidate = -1;
    double trialQ = Q_;
    // A step that would make a phase negative is cut to where that phase reaches zero. With beta
    // 0.2 and delta -0.5 the step becomes 0.4; a later phase with beta 0.1 and the same delta cuts
    // it to 0.2 and becomes the candidate. Cuts only shorten the step, so phases already scanned
    // stay non-negative.
    for (int t = 0;; ++t) {
        candidate = -1;
        for (int k = 0; k < np_; ++k) {
            if (beta_[k] + step * delta_[k] < 0.0) {
                step = -beta_[k] / delta_[k];
                candidate = k;
            }
            if (debug_)
                Logger::Write("   Phase " + std::to_string(k) + ": step = " + Num(step) +
                                  ", updated fr = " + Num(beta_[k] + step * delta_[k]),
                              logger_, kLogDebug);
        }
        for (int k = 0; k < np_; ++k) trial_[k] = beta_[k] + step * delta_[k];
        trialQ = ObjectiveQ(trial_);
        if (debug_)
            Logger::Write("   Solved " + std::to_string(np_) + " equations: trial " + std::to_string(t) +
                              ":Computed Q = " + Num(trialQ) + ", current Q = " + Num(Q_),
                          logger_, kLogDebug);
        // Accepts a step that does not raise Q beyond rounding. Otherwise it is halved, at most
        // four times, and the fifth trial is taken whatever its Q. The candidate is found afresh
        // each time, since a halved step usually stops short of zero.
        if (lineSearch_ == 0 || trialQ - 1e-10 <= Q_) break;
        if (t == 4) {
            Debug("\n   *** failed to reduce Q ***");
            break;
        }
        step /= 2.0;
    }

    if (candidate >= 0) {
        int dropped = 0;
        for (int k = 0; k < np_; ++k)
            if (active_[static_cast<size_t>(k)] < 0) ++dropped;
        int& flag = active_[static_cast<size_t>(candidate)];
        // At least one other phase must stay active: with three phases and one already dropped, 1
        // < 2 allows the drop.
        if (dropped < np_ - 1) {
            flag = -std::abs(flag);
            trial_[candidate] = 0.0;
            if (debug_)
                Logger::Write("   *** Dropped phase " + std::to_string(candidate) + " ***", logger_, kLogDebug);
        } else {
            // The last active phase must not vanish: restart the one that most wants to appear.
            EvaluateQ(beta_);
            // AdjustHessian zeroed negG_ for dropped phases and the trials moved zE_, so both are
            // recomputed at beta_ before the dropped phases are compared.
            Gradient();
            // Keeps the vanishing phase from being picked again while there is another to choose.
            negG_[candidate] = -kHugeNumber;
            int g = 0;
            for (int k = 1; k < np_; ++k)
                if (negG_[k] > negG_[g]) g = k;
            flag = -std::abs(flag);
            trial_[candidate] = 0.0;
            int& restarted = active_[static_cast<size_t>(g)];
            restarted = std::abs(restarted) + 1;
            trial_[g] = 1.01;
            if (debug_)
                Logger::Write("   *** Dropped last phase " + std::to_string(candidate) + " *** Restarted phase " +
                                  std::to_string(g),
                              logger_, kLogDebug);
        }
    }
    Q_ = trialQ;
    std::copy(trial_, trial_ + np_, beta_);
    return step;
}

// Sets returnCode_ to 0 on convergence. If the iterations run out it stays -1, and WriteResults
// still stores the fractions of the last step.
void PhaseSplit::Iterate()
{
    Sz_ = 0.0;
    returnCode_ = -1;
    Q_ = ObjectiveQ(beta_);
    // The sign of a flag tells active from dropped and its size counts the appearances: 1, -1, 2,
    // -2, 3, -3. At -3 the phase is no longer checked for return.
    for (int k = 0; k < np_; ++k) active_[static_cast<size_t>(k)] = 1;
    for (iteration_ = 0; iteration_ < kMaxIterations; ++iteration_) {
        EvaluateQ(beta_);
        Gradient();
        if (debug_)
            Logger::Write("   =***= iter " + std::to_string(iteration_) + ":residual = " + Num(myResFr), logger_,
                          kLogDebug);
        NewtonStep();
        // The residual was measured before NewtonStep, so an accepted result is one step further
        // on. At least two iterations are made.
        if (iteration_ < 1 || myResFr > tolerance_) continue;
        double sum = 0.0;
        bool reintroduced = false;
        for (int k = 0; k < np_; ++k) {
            int& flag = active_[static_cast<size_t>(k)];
            if (flag >= 1) {
                sum += beta_[k];
                continue;
            }
            if (flag == -1 || flag == -2) {
                const double* K = K_[static_cast<size_t>(k)];
                double g = 1.0;
                for (int i = 0; i < nc_; ++i) g -= zE_[i] * K[i];
                // A negative gradient means that adding some of this phase would lower Q, so the
                // solution without it is not the minimum. Its fraction is still zero and grows
                // from the next step.
                if (g < -1e-10) {
                    flag = std::abs(flag) + 1;
                    reintroduced = true;
                    if (debug_)
                        Logger::Write("   *** For deleted phase " + std::to_string(k) + " computed G = " + Num(g) +
                                          ", re-introduce as it is < 0 ***",
                                      logger_, kLogDebug);
                }
            } else if (debug_) {
                Logger::Write("   *** Phase " + std::to_string(k) +
                                  " disappeared and re-appeared too often, do not check for its re-introduction. ***",
                              logger_, kLogDebug);
            }
        }
        if (reintroduced) continue;
        returnCode_ = 0;
        if (std::fabs(sum) < kTinyNumber) sum = kTinyNumber;
        for (int k = 0; k < np_; ++k) beta_[k] /= sum;
        // The break skips the loop's own increment, so this makes iteration_ the number of
        // iterations done.
        ++iteration_;
        break;
    }
}

// Compositions come from zE_ as last evaluated, before beta_ was scaled to a sum of 1. That
// scaling changes every E by the same factor, which dividing x by its sum removes again.
void PhaseSplit::WriteResults()
{
    if (fluid_ == nullptr) return;
    for (int k = 0; k < np_; ++k) {
        FlashPhase* phase = fluid_->Phase(k + FlashFluid::kVapour);
        if (phase == nullptr) continue;
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        phase->SetFraction(beta_[k]);
        if (k < callerCount_) callerFractions_[k] = beta_[k];
        double* x = phase->CompositionData();
        const double* K = K_[static_cast<size_t>(k)];
        double sum = 0.0;
        for (int j = 0; j < nc_; ++j) {
            x[j] = zE_[j] * K[j];
            sum += x[j];
        }
        // A sum of zero, as when all K-values of the phase are zero, is left alone to avoid
        // dividing by it.
        if (sum != 1.0 && sum > 0.0)
            for (int j = 0; j < nc_; ++j) x[j] /= sum;
        // The composition changed behind the setters: a density the slot
        // ordering kept from an earlier iterate would answer the host's first
        // read (1395.377 for a CO2-rich liquid whose MW / V is 1395.914).
        phase->ResetCachedValues(CachedPropValue::kComputed);
        if (debug_) {
            Logger::Write("   Phase " + std::to_string(k) + ": fr = " + Num(beta_[k]) + ", sum = " + Num(sum),
                          logger_, kLogDebug);
            LogVector("   updated normalized X", nc_, x, logger_, kLogDebug);
        }
    }
}
