/*
 * Finds reaction equilibrium by successive substitution on the activity coefficients. React turns
 * lnK into constants K, lets config_ solve the mass-action laws with effective constants,
 * evaluates the coefficients at the composition found and corrects K with them for the next pass.
 * Bind picks the reaction and activity sources and CompoundListChanged sizes the arrays and the
 * matrix nu_, so React relies on both having run. The package composition is working state: React
 * reads the feed from it and overwrites it after each pass that does not end the loop.
 */
#include "reactions/TovMoleFractionReactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/Logger.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovMoleFractionReactor, TOVProperty, TOVPropertyPackage, 0, 0);

TovMoleFractionReactor::TovMoleFractionReactor(TOVPropertyPackage* package, const std::string& name)
    : ReactorProperty(package, name), logger_(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovMoleFractionReactor"))
{
}

void TovMoleFractionReactor::Bind()
{
    if (bound_ != 0) return;
    activity_ = FindActivityProperty("TovSander");
    BindSpeciesKeys();
    config_.variant = EquilibriumReactorConfig::kMoleFractions;
    source_ = &ReactionSource();
    bound_ = 1;
}

void TovMoleFractionReactor::Rebuild()
{
    nC_ = package_ != nullptr ? package_->GetCompoundCount() : 0;
    ReactorProperty& source = source_ != nullptr ? *source_ : ReactionSource();
    // Clamped because nR_ stays at kNotFound until the first compound is added.
    BuildStoichiometry(source, nC_, std::max(nR_, 0), false, nu_);
    amounts_.assign(static_cast<size_t>(nC_), 0.0);
    gamma_.assign(static_cast<size_t>(nC_), 1.0);
}

void TovMoleFractionReactor::CompoundListChanged(bool added)
{
    if (added && nR_ == kNotFound) {
        nR_ = (source_ != nullptr ? *source_ : ReactionSource()).GetReactionCount();
        K_.assign(static_cast<size_t>(nR_), 1.0);
        effectiveK_.assign(static_cast<size_t>(nR_), 1.0);
    }
    Rebuild();
}

double* TovMoleFractionReactor::React(double)
{
    double* x = values_.get();
    if (package_ == nullptr || x == nullptr) return x;
    ReactorProperty& source = source_ != nullptr ? *source_ : ReactionSource();
    const int nR = std::max(nR_, 0);
    const double T = package_->GetTemperature();
    for (int j = 0; j < nR; ++j) {
        K_[static_cast<size_t>(j)] = std::exp(source.LnK(j, T));
        effectiveK_[static_cast<size_t>(j)] = K_[static_cast<size_t>(j)];
    }
    // config_ outlives the call and the previous call may have left this flag at 1, so it is
    // cleared for pass 0.
    config_.warmStart = 0;
    config_.Configure(nR, nC_, nu_.data(), effectiveK_.data());

    const double* feed = package_->GetComposition();
    std::copy_n(feed, nC_, amounts_.begin());
    double S = 0.0;
    for (int i = 0; i < nC_; ++i) S += amounts_[static_cast<size_t>(i)];
    for (int i = 0; i < nC_; ++i) x[i] = amounts_[static_cast<size_t>(i)] / S;

    bool converged = true;
    lastPass_ = 0;
    for (int p = 0; p < kMaxPasses; ++p) {
        lastPass_ = p;
        if (p > 0) config_.warmStart = 1;
        if (nR > 0) std::copy_n(effectiveK_.data(), nR, config_.EquilibriumConstants());
        config_.SetInitialAmounts(amounts_.data());
        // No reactions or no compounds: nothing to solve, the feed stands.
        if (!config_.Solve()) break;
        // One unconverged pass is enough to log the warning at the end, even if later passes
        // converge.
        converged = converged && config_.LastSolveConverged();
        const double* m = config_.Solution();
        double d = 0.0;
        for (int i = 0; i < nC_; ++i) d += (amounts_[static_cast<size_t>(i)] - m[i]) * (amounts_[static_cast<size_t>(i)] - m[i]);
        // On pass 0 amounts_ is still the feed and no activity correction has been applied, so
        // closeness proves nothing yet. The limit is on the squared distance: 1e-9 is about 3.2e-5
        // between passes. This exit leaves amounts_ and x at the previous pass's values.
        if (p > 0 && d < 1e-9) break;
        std::copy_n(m, nC_, amounts_.begin());
        S = 0.0;
        for (int i = 0; i < nC_; ++i) S += amounts_[static_cast<size_t>(i)];
        for (int i = 0; i < nC_; ++i) x[i] = amounts_[static_cast<size_t>(i)] / S;
        // EvaluateLnGamma is given no composition, so the package must hold the new one first.
        package_->SetComposition(x);
        EvaluateLnGamma(activity_, nC_, gamma_.data());
        for (int i = 0; i < nC_; ++i) gamma_[static_cast<size_t>(i)] = std::exp(gamma_[static_cast<size_t>(i)]);
        for (int j = 0; j < nR; ++j) {
            double lnCorrection = 0.0;
            for (int i = 0; i < nC_; ++i)
                lnCorrection += nu_[static_cast<size_t>(i * nR + j)] * std::log(gamma_[static_cast<size_t>(i)]);
            // Dividing by the product of gamma_i^nu_ij moves the activity part of the law into the
            // constant. For A -> B with gammas 2 and 0.5 the product is 0.5 / 2 = 0.25, so the
            // effective constant is 4 K.
            effectiveK_[static_cast<size_t>(j)] = K_[static_cast<size_t>(j)] / std::exp(lnCorrection);
        }
    }
    if (!converged)
        LogSolveLimit(logger_);
    source.SetResultVector(amounts_.data());
    return x;
}
