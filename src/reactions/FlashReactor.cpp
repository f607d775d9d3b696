/*
 * Brings the package's composition to chemical equilibrium for the reactions defined on this
 * property. Both entry points build the stoichiometry, find the reactions that can run and hand
 * corrected equilibrium constants to the solver. React repeats this with activity coefficients
 * taken at the reacted composition until they settle, while ReactAt solves once with corrections
 * supplied by the caller. Fractions are returned and the amounts go to the result vector.
 */
#include "reactions/FlashReactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/Logger.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(FlashReactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kPresent = 1e-10;
// Absolute limit, applied to the temperature and to each fraction alike.
constexpr double kSameState = 1e-12;

}  // namespace

FlashReactor::FlashReactor(TOVPropertyPackage* package, const std::string& name)
    : ReactorProperty(package, name), logger_(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.FlashReactorSolver"))
{
}

void FlashReactor::Bind()
{
    if (bound_ != 0) return;
    activity_ = FindActivityProperty("");
    BindSpeciesKeys();
    bound_ = 1;
}

void FlashReactor::CompoundListChanged(bool) { Release(); }

void FlashReactor::BuildStoichiometryIfNeeded()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // The arrays are kept while they cover the compound count; a count of zero never passes as
    // built.
    if (built_ >= n && built_ > 0) return;
    built_ = n;
    r_ = GetReactionCount();
    BuildStoichiometry(*this, n, r_, true, nu_);
    for (std::vector<double>* v : {&lnK_, &lnKCorrected_}) v->assign(static_cast<size_t>(r_), 0.0);
    for (std::vector<double>* v : {&input_, &current_, &lnGamma_}) v->assign(static_cast<size_t>(n), 0.0);
    present_.assign(static_cast<size_t>(n), 0);
    active_.assign(static_cast<size_t>(r_), 0);
    // No real temperature matches zero, so the next React cannot reuse a result from before the
    // rebuild.
    storedT_ = 0.0;
    solver_.SetSize(n, r_);
}

// Marks the reactions that can run from these amounts and returns their number. For A + B = C, a
// feed of A and B lacks just the product, so it runs and marks C present; a feed of A alone lacks
// B and C, so it does not.
int FlashReactor::ReactFrom(const double* amounts)
{
    BuildStoichiometryIfNeeded();
    const int n = built_;
    for (int i = 0; i < n; ++i) present_[static_cast<size_t>(i)] = amounts[i] >= kPresent ? 1 : 0;
    int count = 0;
    // A reaction runs unless it lacks both a product and a reactant; what it
    // touches is then present, which may let further reactions run.
    for (int pass = 0; pass < 100; ++pass) {
        bool marked = false;
        // Counted afresh in every pass, so the final number is that of the last pass and not a
        // sum.
        count = 0;
        for (int k = 0; k < r_; ++k) {
            int absentProducts = 0, absentReactants = 0;
            // Catches a reaction whose coefficients are all zero: it lacks nothing and would
            // otherwise count as active.
            double magnitude = 0.0;
            for (int i = 0; i < n; ++i) {
                const double nu = nu_[static_cast<size_t>(i * r_ + k)];
                magnitude += std::fabs(nu);
                if (present_[static_cast<size_t>(i)] != 0) continue;
                if (nu > 1e-10) ++absentProducts;
                if (nu < -1e-10) ++absentReactants;
            }
            const bool active = !(absentProducts > 0 && absentReactants > 0) && magnitude != 0.0;
            active_[static_cast<size_t>(k)] = active ? 1 : 0;
            if (!active) continue;
            ++count;
            for (int i = 0; i < n; ++i) {
                if (std::fabs(nu_[static_cast<size_t>(i * r_ + k)]) > 1e-10 && present_[static_cast<size_t>(i)] == 0) {
                    present_[static_cast<size_t>(i)] = 1;
                    marked = true;
                }
            }
        }
        // Presence is only ever added, so a pass that marks nothing new has reached the final set.
        if (!marked) break;
    }
    activeCount_ = count;
    return count;
}

bool FlashReactor::Solve(bool start)
{
    ++solveCount_;
    const bool converged =
        solver_.Solve(nu_.data(), lnKCorrected_.data(), input_.data(), active_.data(), activeCount_, start);
    // Stays set once a solve has failed, so a later converged pass does not hide it; the callers
    // clear it before their first solve.
    solveFailed_ = solveFailed_ || !converged;
    return converged;
}

double* FlashReactor::React(double)
{
    double* result = values_.get();
    if (package_ == nullptr || result == nullptr) return result;
    BuildStoichiometryIfNeeded();
    const int n = built_;
    const double T = package_->GetTemperature();
    const double* x0 = package_->GetComposition();
    // The comparison is with the feed of the last call, which input_ keeps unchanged while
    // current_ moves through the passes.
    bool same = std::fabs(T - storedT_) < kSameState;
    for (int i = 0; same && i < n; ++i) same = std::fabs(x0[i] - input_[static_cast<size_t>(i)]) <= kSameState;
    if (same) return result;

    storedT_ = T;
    std::copy_n(x0, n, input_.begin());
    if (ReactFrom(input_.data()) == 0) {
        SetResultVector(input_.data());
        std::copy_n(input_.data(), n, result);
        return result;
    }
    // The temperature is fixed during the passes, so the uncorrected constants are needed once.
    for (int k = 0; k < r_; ++k) lnK_[static_cast<size_t>(k)] = LnK(k, T);
    std::copy_n(input_.data(), n, current_.begin());
    solveFailed_ = false;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // The first pass takes the full correction, as the stored value belongs to an earlier
        // problem. Later ones go halfway to damp swings: from 4.0 towards 5.0 gives 4.5, then
        // 4.75.
        const double f = pass == 0 ? 1.0 : 0.5;
        package_->SetComposition(current_.data());
        if (!EvaluateLnGamma(activity_, n, lnGamma_.data())) {
            // Equilibria corrected by missing values mean nothing: the feed
            // stays unreacted, and the activity model has told the package why.
            SetResultVector(input_.data());
            std::copy_n(input_.data(), n, result);
            return result;
        }
        double s = 0.0, moved = 0.0;
        for (int k = 0; k < r_; ++k) {
            // Takes the activity part out of ln K. With ln K = 2, coefficients -1, -1, 1 and ln
            // gammas 0.2, 0.1, 0.5 the sum is 0.2, leaving 1.8.
            double t = lnK_[static_cast<size_t>(k)];
            for (int i = 0; i < n; ++i) t -= lnGamma_[static_cast<size_t>(i)] * nu_[static_cast<size_t>(i * r_ + k)];
            double& corrected = lnKCorrected_[static_cast<size_t>(k)];
            moved = std::max(moved, std::fabs(t - corrected));
            corrected = (1.0 - f) * corrected + f * t;
            // Terms near zero are skipped because the ratio would blow up there.
            if (std::fabs(t) > 1e-6) s += std::fabs(corrected / t) - 1.0;
        }
        Solve(pass == 0);
        const double* x = solver_.Fractions();
        double d = 0.0;
        for (int i = 0; i < n; ++i) {
            const double diff = x[i] - current_[static_cast<size_t>(i)];
            d += diff * diff;
        }
        std::copy_n(x, n, current_.begin());
        // Small moves alone leave each ln K missed by as much as the last
        // correction moved: the passes go on until it has settled.
        if (pass > 0 && d < 1e-9 && std::fabs(s) < 0.0005 && moved <= kCorrectionTolerance) break;
    }
    if (solveFailed_)
        LogSolveLimit(logger_);
    SetResultVector(solver_.Amounts());
    std::copy_n(current_.data(), n, result);
    return result;
}

double* FlashReactor::ReactAt(double, const double* phaseData)
{
    double* result = values_.get();
    if (package_ == nullptr || result == nullptr) return result;
    BuildStoichiometryIfNeeded();
    const int n = built_;
    // Overwrites the feed React compares with, hence the reset that follows.
    std::copy_n(package_->GetComposition(), n, input_.begin());
    // The result below is not the activity-corrected one React would reuse.
    storedT_ = 0.0;
    if (ReactFrom(input_.data()) == 0) {
        SetResultVector(input_.data());
        std::copy_n(input_.data(), n, result);
        return result;
    }
    const double T = package_->GetTemperature();
    for (int k = 0; k < r_; ++k) {
        // The phase data enter as ln gamma does in React; a null pointer leaves ln K uncorrected.
        double corrected = LnK(k, T);
        for (int i = 0; phaseData != nullptr && i < n; ++i)
            corrected -= nu_[static_cast<size_t>(i * r_ + k)] * phaseData[i];
        lnKCorrected_[static_cast<size_t>(k)] = corrected;
    }
    solveFailed_ = false;
    Solve(true);
    if (solveFailed_)
        LogSolveLimit(logger_);
    SetResultVector(solver_.Amounts());
    std::copy_n(solver_.Fractions(), n, result);
    return result;
}
