#include "flash/FlashMultiPhaseSplit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

constexpr double kDropTolerance = 1e-10;
constexpr double kConvergedResidual = 1e-14;
constexpr int kMaxTrials = 5;
constexpr double kQRoundingUlps = 4.0;

bool AllFinite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

FlashMultiPhaseSplit::~FlashMultiPhaseSplit() { FreeLUWorkspace(lu_); }

void FlashMultiPhaseSplit::Allocate(int nc, int np)
{
    nc_ = std::max(nc, 0);
    np_ = std::max(np, 0);
    if (nc_ <= ncCapacity_ && np_ <= npCapacity_ && !block_.empty()) return;
    // The capacities are recorded once every block holds them.
    const int ncCapacity = std::max(nc_, ncCapacity_);
    const int npCapacity = std::max(np_, npCapacity_);
    ncCapacity_ = npCapacity_ = 0;
    block_.clear();
    const size_t nc2 = static_cast<size_t>(ncCapacity);
    const size_t np2 = static_cast<size_t>(npCapacity);
    // E; beta, G, update, trial, saved G; w and D rows; Hessian and its
    // numerical twin (debug traces only).
    block_.assign(nc2 + 5 * np2 + 2 * np2 * nc2 + 2 * np2 * np2, 0.0);
    rows_.assign(4 * np2, nullptr);
    tag_.assign(np2, 0);
    double* p = block_.data();
    e_ = p;
    p += nc2;
    beta_ = p;
    trial_ = p + np2;
    g_ = p + 2 * np2;
    update_ = p + 3 * np2;
    p += 5 * np2;
    w_ = rows_.data();
    d_ = w_ + np2;
    h_ = d_ + np2;
    for (size_t j = 0; j < np2; ++j) {
        w_[j] = p + j * nc2;
        d_[j] = p + (np2 + j) * nc2;
    }
    p += 2 * np2 * nc2;
    for (size_t j = 0; j < 2 * np2; ++j) h_[j] = p + j * np2;  // h_[np2 + j]: numerical rows
    EnsureLUWorkspace(npCapacity, lu_);
    ncCapacity_ = ncCapacity;
    npCapacity_ = npCapacity;
}

bool FlashMultiPhaseSplit::Prelude(FlashFluid& fluid, int mode, int np, FlashPkgAccess* pkgAccess,
                                   double* fractions, const double* const* callerMatrix, Logger* logger)
{
    ready_ = false;
    iterations_ = 0;
    logger_ = logger;
    debug_ = logger != nullptr && logger->Enabled(kLogDebug);
    pkgAccess_ = pkgAccess;
    fluid_ = &fluid;
    mode_ = mode;
    callerMatrix_ = callerMatrix;
    fractions_ = fractions;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr || np < 1) return false;
    z_ = feed->CompositionData();
    const int nc = feed->CompoundCount();
    if (nc < 1 || np + FlashFluid::kVapour > fluid.PhaseCount()) return false;
    for (int j = 0; j < np; ++j) {
        const FlashPhase* phase = fluid.Phase(j + FlashFluid::kVapour);
        if (phase == nullptr || phase->CompoundCount() != nc) return false;
    }
    Allocate(nc, np);

    if (callerMatrix != nullptr) {
        for (int j = 0; j < np_; ++j) {
            if (callerMatrix[j] == nullptr) return false;
            for (int i = 0; i < nc_; ++i) {
                // Kept within [exp(-150), exp(150)]: a zero, NaN or infinite
                // K would turn E and D into NaN.
                const double k = callerMatrix[j][i];
                w_[j][i] = k > kTinyNumber ? std::min(k, kHugeNumber) : kTinyNumber;
            }
            tag_[static_cast<size_t>(j)] = 1;
        }
    } else if (!LoadFugacityCoefficients()) {
        return false;
    }

    const bool userStart = fractions != nullptr && fractions[0] >= 0.0 && FlashOptions().reInitMassBalance == 0;
    // A phase that starts dropped starts empty: a share it kept would be cut
    // from the sum at the end and distort the fractions of the others.
    for (int j = 0; j < np_; ++j)
        beta_[j] = tag_[static_cast<size_t>(j)] <= 0 ? 0.0 : userStart ? fractions[j] : 1.0 / np_;

    if (debug_) {
        Logger::Write(tov::CFormat("Prelude\n   initPhiFromK = %d (0=Calc from phase P,T; 1=From user spec X; 2=From "
                                   "user spec K-value)",
                                   mode_),
                      logger_, kLogDebug);
        LogVector("   ZZ", nc_, z_, logger_, kLogDebug);
        LogVector("   Init fr", np_, beta_, logger_, kLogDebug);
        LogMatrix(logger_, "   Init fugacity coeff or K-value", kLogDebug, w_, np_, nc_);
    }
    ready_ = true;
    return true;
}

bool FlashMultiPhaseSplit::LoadFugacityCoefficients()
{
    if (pkgAccess_ == nullptr) return false;
    for (int j = 0; j < np_; ++j) {
        FlashPhase* phase = fluid_->Phase(j + FlashFluid::kVapour);
        const int selector = phase->Configuration() == 2 ? 2 : 0;
        const double* lnPhi = pkgAccess_->CalcLnFugCoef(phase->PhaseType(), phase->ResultCache(), phase->Pressure(),
                                                        phase->Temperature(), selector, phase->CompositionData());
        if (lnPhi == nullptr) return false;
        // phi goes to the D rows for the comparison; the split works on 1/phi.
        // ln phi is kept in the w row until every phase has its own.
        double* phi = d_[j];
        for (int i = 0; i < nc_; ++i) {
            phi[i] = BoundedExp(lnPhi[i]);
            w_[j][i] = lnPhi[i];
        }
        // Compared against every earlier phase, dropped ones included.
        bool distinct = true;
        for (int k = 0; k < j; ++k) {
            bool differs = false;
            for (int i = 0; i < nc_ && !differs; ++i) differs = std::fabs(phi[i] - d_[k][i]) > 1e-10;
            if (!differs) {
                distinct = false;
                break;
            }
        }
        tag_[static_cast<size_t>(j)] = distinct ? 1 : -1;
    }
    // A factor common to a compound's 1/phi in every phase leaves the
    // fractions and compositions as they are (Q moves by a constant). Where a
    // phase's ln phi lies beyond the bounded exponential's exact range while
    // the phases' lie within that range of one another, the ratio of the
    // bounded values is off (2.15 in ln K for ethylene glycol at ln phi
    // -102.2 in a water-glycol liquid beside a nitrogen-hydrogen phase at
    // -21.6, KabadiDannerTwu at 121 K and 99.7 MPa, and the iteration took
    // the glycol trace so placed as converged): there the compound's ln phi
    // are taken from their midpoint, and every ratio is exact.
    for (int i = 0; i < nc_; ++i) {
        double low = w_[0][i], high = w_[0][i];
        bool usable = true;
        for (int j = 0; j < np_ && usable; ++j) {
            usable = IsUsableValue(w_[j][i]);
            low = std::min(low, w_[j][i]);
            high = std::max(high, w_[j][i]);
        }
        const bool centred =
            usable && std::max(-low, high) > kBoundedExpLinearRange && high - low <= kBoundedExpLinearRange;
        const double mid = 0.5 * (low + high);
        for (int j = 0; j < np_; ++j) w_[j][i] = centred ? std::exp(mid - w_[j][i]) : 1.0 / d_[j][i];
    }
    return true;
}

double FlashMultiPhaseSplit::Evaluate(const double* beta)
{
    double q = 0.0;
    for (int j = 0; j < np_; ++j) q += std::max(beta[j], 0.0);
    for (int i = 0; i < nc_; ++i) {
        double e = 0.0;
        for (int j = 0; j < np_; ++j) e += std::max(beta[j], 0.0) * w_[j][i];
        // A compound carried only by dropped phases keeps a tiny E so that
        // its gradient stays finite (and strongly favours reintroduction).
        double lnE = -150.0;
        if (e > kTinyNumber)
            lnE = std::log(e);
        else
            e = kTinyNumber;
        e_[i] = e;
        q -= z_[i] * lnE;
    }
    for (int j = 0; j < np_; ++j) {
        double s = 0.0;
        for (int i = 0; i < nc_; ++i) {
            d_[j][i] = e_[i] / w_[j][i];
            s += z_[i] / d_[j][i];
        }
        g_[j] = 1.0 - s;
    }
    return q;
}

void FlashMultiPhaseSplit::BuildHessian()
{
    for (int j = 0; j < np_; ++j) {
        const bool activeJ = tag_[static_cast<size_t>(j)] > 0;
        for (int k = 0; k < np_; ++k) {
            const bool activeK = tag_[static_cast<size_t>(k)] > 0;
            double h = 0.0;
            if (activeJ && activeK)
                for (int i = 0; i < nc_; ++i) h += z_[i] / (d_[j][i] * d_[k][i]);
            if (j == k) h = activeJ ? h + 1e-12 : 1.0;
            h_[j][k] = h;
        }
    }
}

void FlashMultiPhaseSplit::LogDebug(const char* text) const
{
    if (debug_) Logger::Write(text, logger_, kLogDebug);
}

int FlashMultiPhaseSplit::Solve()
{
    if (!ready_) return kNoActivePhase;
    bool stepFailed = false;
    bool singular = false;
    bool converged = false;
    int iteration = 0;
    for (; iteration < kMaxIterations; ++iteration) {
        if (debug_) Logger::Write(tov::CFormat("***** FlashMultiPhaseSplit Iter %d", iteration), logger_, kLogDebug);
        const double qOld = Evaluate(beta_);
        q_ = qOld;
        BuildHessian();
        if (debug_) {
            // Forward-difference Hessian for comparison; E, D and G are restored below.
            double* gSaved = update_ + npCapacity_;  // the saved-G row of the block
            std::copy(g_, g_ + np_, gSaved);
            for (int k = 0; k < np_; ++k) {
                std::copy(beta_, beta_ + np_, trial_);
                trial_[k] += 1e-6;
                Evaluate(trial_);
                for (int j = 0; j < np_; ++j) h_[npCapacity_ + j][k] = (g_[j] - gSaved[j]) / 1e-6;
            }
            Evaluate(beta_);
            LogMatrix(logger_, "   Numer.H", kLogDebug, h_ + npCapacity_, np_, np_);
            LogMatrix(logger_, "   Hessian", kLogDebug, h_, np_, np_);
        }
        double residual = 0.0;
        int active = 0;
        for (int j = 0; j < np_; ++j) {
            const bool isActive = tag_[static_cast<size_t>(j)] > 0;
            update_[j] = isActive ? -g_[j] : 0.0;
            residual += update_[j] * update_[j];
            if (isActive) ++active;
        }
        if (active == 0) {
            LogDebug("\n   *** ALL phase dropped? ***");
            return kNoActivePhase;
        }
        // A singular Hessian would feed NaN into the fractions: stop instead.
        const int luCode = SolveLUWithLog(lu_, h_, np_, nullptr, update_, nullptr);
        if (luCode != 0 || !AllFinite(update_, np_)) {
            LogDebug("\n  *** singular Hessian ***");
            singular = true;
            break;
        }
        for (int j = 0; j < np_; ++j)
            if (tag_[static_cast<size_t>(j)] <= 0) update_[j] = 0.0;
        if (debug_) {
            LogVector("   G[j]", np_, g_, logger_, kLogDebug);
            LogIntVector("   Phase Tag", np_, tag_.data(), logger_, kLogDebug);
            Logger::Write(tov::CFormat("   Residual = %g, Q = %g", residual, qOld), logger_, kLogDebug);
            LogVector("   Updates", np_, update_, logger_, kLogDebug);
        }

        double t = 1.0;
        int limiting = -1;
        bool accepted = false;
        for (int trial = 0; trial < kMaxTrials; ++trial) {
            limiting = -1;
            for (int j = 0; j < np_; ++j) {
                if (tag_[static_cast<size_t>(j)] > 0 && beta_[j] + t * update_[j] < 0.0) {
                    t = -beta_[j] / update_[j];
                    limiting = j;
                }
            }
            for (int j = 0; j < np_; ++j) trial_[j] = beta_[j] + t * update_[j];
            if (limiting >= 0) trial_[limiting] = 0.0;
            const double qNew = Evaluate(trial_);
            if (debug_) {
                Logger::Write(tov::CFormat("   ----- Trial update %d: step length = %g, New Q = %g, Qold-Qnew = %g", trial,
                                           t, qNew, qOld - qNew),
                              logger_, kLogDebug);
                LogVector("      Updated fr", np_, trial_, logger_, kLogDebug);
            }
            // Near the solution a Newton step lowers Q by less than its
            // rounding: a rise within a few ulps of Q is no rise.
            const double rounding = kQRoundingUlps * std::numeric_limits<double>::epsilon() * std::fabs(qOld);
            if (qOld >= qNew || qNew - qOld <= rounding) {
                accepted = true;
                q_ = qNew;
                break;
            }
            t /= 2.0;
        }
        if (limiting >= 0) {
            int& tag = tag_[static_cast<size_t>(limiting)];
            tag = -std::abs(tag);
            if (debug_) Logger::Write(tov::CFormat("   -*-*-*- Dropped phase %d", limiting), logger_, kLogDebug);
        }
        std::copy(trial_, trial_ + np_, beta_);
        if (!accepted) {
            LogDebug("\n  *** failed to reduce Q ***");
            stepFailed = true;
            break;
        }
        int lastActive = -1;
        active = 0;
        for (int j = 0; j < np_; ++j)
            if (tag_[static_cast<size_t>(j)] > 0) {
                ++active;
                lastActive = j;
            }
        if (active == 1) {
            beta_[lastActive] = trial_[lastActive] = 1.0;
            LogDebug("\n  *** reset the fraction of the only remaining phase to one ***");
        }
        if (iteration >= 1 && residual <= kConvergedResidual) {
            LogDebug("   Converged!, examining deleted phases ...");
            if (active == 1) Evaluate(beta_);
            int back = -1;
            for (int j = 0; j < np_ && back < 0; ++j)
                if (tag_[static_cast<size_t>(j)] < 0 && g_[j] < -kDropTolerance) back = j;
            if (back < 0) {
                converged = true;
                break;
            }
            int& tag = tag_[static_cast<size_t>(back)];
            tag = std::abs(tag) + 1;
            if (debug_)
                Logger::Write(tov::CFormat("   -*-*-*- Reintroduce phase : G[%d] = %g", back, g_[back]), logger_,
                              kLogDebug);
        }
    }
    iterations_ = converged ? iteration + 1 : iteration;
    int code = kConverged;
    if (stepFailed || singular)
        code = kStepFailed;
    else if (!converged)
        code = kIterationLimit;
    if (code == kIterationLimit && logger_ != nullptr && logger_->Enabled(kLogWarn))
        Logger::Write("FlashMultiPhaseSplit: no convergence in 100 iterations", logger_, kLogWarn);
    WriteResults();
    return code;
}

void FlashMultiPhaseSplit::WriteResults()
{
    double sum = 0.0;
    for (int j = 0; j < np_; ++j) {
        if (tag_[static_cast<size_t>(j)] <= 0) beta_[j] = 0.0;
        sum += beta_[j];
    }
    if (debug_) Logger::Write(tov::CFormat("Phase fraction residual: Sum(Fr) - 1.0 = %g", sum - 1.0), logger_, kLogDebug);
    if (sum > 0.0 && sum != 1.0)
        for (int j = 0; j < np_; ++j) beta_[j] /= sum;
    // E and D at the final fractions (the last evaluation may have been a trial).
    q_ = Evaluate(beta_);
    for (int j = 0; j < np_; ++j) {
        FlashPhase* phase = fluid_->Phase(j + FlashFluid::kVapour);
        phase->SetFraction(beta_[j]);
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        double* x = phase->Composition().data();
        double s = 0.0;
        for (int i = 0; i < nc_; ++i) {
            x[i] = z_[i] / d_[j][i];
            s += x[i];
        }
        if (s > 0.0 && s != 1.0) {
            if (debug_) Logger::Write(tov::CFormat("Phase %d: Sum(X) - 1.0 = %g", j, s - 1.0), logger_, kLogDebug);
            for (int i = 0; i < nc_; ++i) x[i] /= s;
            if (debug_) LogVector("   XX", nc_, x, logger_, kLogDebug);
        }
        // The composition changed behind the setters.
        phase->ResetCachedValues(CachedPropValue::kComputed);
        if (fractions_ != nullptr) fractions_[j] = beta_[j];
    }
}
