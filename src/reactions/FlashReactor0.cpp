/*
 * Solves reaction equilibrium by alternating a mole-fraction solve at fixed constants with a fresh
 * activity correction of those constants. React first builds whatever the compound list requires,
 * then either hands the work to another reactor or runs its own passes, each starting from the
 * amounts the previous one produced. Two scales run side by side: amounts_ holds moles and becomes
 * the result vector, while x, the returned array, holds the same amounts normalised to fractions.
 */
#include "reactions/FlashReactor0.h"

#include <algorithm>
#include <cmath>

#include "foundation/Logger.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(FlashReactor0, TOVProperty, TOVPropertyPackage, 0, 0);

FlashReactor0::FlashReactor0(TOVPropertyPackage* package, const std::string& name)
    : ReactorProperty(package, name), logger_(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.FlashReactor0"))
{
}

void FlashReactor0::Bind()
{
    if (bound_ != 0) return;
    activity_ = FindActivityProperty("");
    BindSpeciesKeys();
    bound_ = 1;
}

void FlashReactor0::Release()
{
    // Zero makes BuildIfNeeded pass its early return, so the solver dropped here is recreated
    // before React uses it.
    built_ = 0;
    solver_.reset();
}

void FlashReactor0::CompoundListChanged(bool) { Release(); }

void FlashReactor0::BuildIfNeeded()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    if (built_ >= n && built_ > 0) return;
    Release();
    built_ = n;
    r_ = GetReactionCount();
    solver_ = std::make_unique<TovMoleFractionsEquilibriumReactorSolver>(r_, n);
    BuildStoichiometry(*this, n, r_, false, nu_);
    K_.assign(static_cast<size_t>(r_), 1.0);
    KCorrected_.assign(static_cast<size_t>(r_), 1.0);
    amounts_.assign(static_cast<size_t>(n), 0.0);
    lnGamma_.assign(static_cast<size_t>(n), 0.0);
    // Receives the solver's whole solution vector, whose first n entries React reads as the
    // compound amounts.
    unknowns_.assign(static_cast<size_t>(2 * n + r_), 0.0);
}

double* FlashReactor0::React(double reactFlag)
{
    double* x = values_.get();
    if (package_ == nullptr || x == nullptr) return x;
    BuildIfNeeded();
    const int n = built_;

    TOVProperty* named = package_->GetPropertyByName("FlashReactor");
    ReactorProperty* flashReactor = named != nullptr ? named->AsReactorProperty() : nullptr;
    // Without the test against this, an object registered under that name would call its own React
    // endlessly.
    if (flashReactor != nullptr && flashReactor != this) {
        package_->SetReactorProperty(flashReactor);
        const double* reacted = flashReactor->React(reactFlag);
        double* own = unknowns_.data();  // n amounts fit in the work copy
        flashReactor->CopyResultVector(own);
        SetResultVector(own);
        if (reacted != nullptr) std::copy_n(reacted, n, x);
        return x;
    }

    const double T = package_->GetTemperature();
    // K_ stays fixed for the whole call; resetting KCorrected_ to it keeps an earlier call's
    // activity correction out of the first pass.
    for (int k = 0; k < r_; ++k) KCorrected_[static_cast<size_t>(k)] = K_[static_cast<size_t>(k)] = std::exp(LnK(k, T));
    const double* feed = package_->GetComposition();
    std::copy_n(feed, n, amounts_.begin());
    double S = 0.0;
    for (int i = 0; i < n; ++i) S += amounts_[static_cast<size_t>(i)];
    for (int i = 0; i < n; ++i) x[i] = amounts_[static_cast<size_t>(i)] / S;

    bool converged = true;
    lastPass_ = 0;
    for (int pass = 0; pass < kMaxPasses && n > 0 && r_ > 0; ++pass) {
        lastPass_ = pass;
        solver_->SetInputs(nu_.data(), KCorrected_.data(), amounts_.data(), -12321.0, -12321.0);
        solver_->SetStartMode(pass == 0 ? 0 : 2);
        solver_->Solve(nullptr);
        // One failed pass keeps this false, even if later passes converge.
        converged = converged && solver_->Converged();
        std::copy_n(solver_->Solution(), solver_->Size(), unknowns_.begin());
        double d = 0.0;
        for (int i = 0; i < n; ++i) {
            const double diff = amounts_[static_cast<size_t>(i)] - unknowns_[static_cast<size_t>(i)];
            d += diff * diff;
        }
        // d sums squared changes, so a single amount moving by 3e-5 (9e-10) passes. The first pass
        // cannot stop here, because its constants do not yet carry an activity correction.
        if (pass > 0 && d < 1e-9) break;
        std::copy_n(unknowns_.data(), n, amounts_.begin());
        S = 0.0;
        for (int i = 0; i < n; ++i) S += amounts_[static_cast<size_t>(i)];
        for (int i = 0; i < n; ++i) x[i] = amounts_[static_cast<size_t>(i)] / S;
        package_->SetComposition(x);
        EvaluateLnGamma(activity_, n, lnGamma_.data());
        for (int k = 0; k < r_; ++k) {
            double lnCorrection = 0.0;
            for (int i = 0; i < n; ++i)
                lnCorrection += nu_[static_cast<size_t>(i * r_ + k)] * lnGamma_[static_cast<size_t>(i)];
            // Dividing K_ rather than the last corrected value keeps corrections from piling up.
            // For A to B with ln gamma 0.2 and 0.5, the correction is 0.3 and K is divided by
            // about 1.35.
            KCorrected_[static_cast<size_t>(k)] = K_[static_cast<size_t>(k)] / std::exp(lnCorrection);
        }
    }
    if (!converged) LogSolveLimit(logger_);
    SetResultVector(amounts_.data());
    return x;
}
