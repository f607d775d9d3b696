/*
 * Relaxes several reactions to a common equilibrium by solving them one at a time. Within a sweep
 * each reaction sees the amounts already moved by the reactions before it, while the activity
 * coefficients stay fixed until the sweep ends. SetUp prepares the stoichiometric rows and work
 * arrays that React uses, so the compound list must be in place first. React changes the package
 * composition while it iterates and restores the feed at the end, which lets the next call
 * recognise the same state and return the stored result.
 */
#include "reactions/TovRelaxationReactor.h"

#include <algorithm>

#include "foundation/Logger.h"
#include "foundation/numerics/FindRootBrent.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovRelaxationReactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

[[maybe_unused]] Logger* const gRegPackLogger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovRegPack");

// Share of the root's extent that is applied. With xi = 0.2 and a coefficient of -1 the amount
// falls by 0.1, which damps the pull of coupled reactions on each other.
constexpr double kRelaxation = 0.5;
constexpr double kBrentTolerance = 1e-12;
// Bound on the sum of squared changes over a sweep, so the amounts as a vector move by less than
// 1e-6.
constexpr double kSettled = 1e-12;

}  // namespace

TovRelaxationReactor::TovRelaxationReactor(TOVPropertyPackage* package, const std::string& name)
    : ReactorProperty(package, name)
{
}

void TovRelaxationReactor::Bind()
{
    if (bound_ != 0) return;
    activity_ = FindActivityProperty("");
    source_ = &ReactionSource();
    BindSpeciesKeys();
    bound_ = 1;
}

void TovRelaxationReactor::SetUp()
{
    nC_ = package_ != nullptr ? package_->GetCompoundCount() : 0;
    const int nR = std::max(nR_, 0);
    for (std::vector<double>* v : {&amounts_, &previous_, &lnGamma_, &fractions_, &feed_})
        v->assign(static_cast<size_t>(nC_), 0.0);
    std::vector<double> nu;
    BuildStoichiometry(source_ != nullptr ? *source_ : ReactionSource(), nC_, nR, false, nu);
    rows_.assign(static_cast<size_t>(nR * nC_), 0.0);
    for (int i = 0; i < nC_; ++i)
        for (int j = 0; j < nR; ++j) rows_[static_cast<size_t>(j * nC_ + i)] = nu[static_cast<size_t>(i * nR + j)];
    cached_ = false;
}

void TovRelaxationReactor::CompoundListChanged(bool added)
{
    if (added && nR_ == kNotFound) {
        nR_ = (source_ != nullptr ? *source_ : ReactionSource()).GetReactionCount();
        roots_.assign(static_cast<size_t>(nR_), TovRXExtentActivity());
    }
    SetUp();
}

int TovRelaxationReactor::Invalidate()
{
    cached_ = false;
    return ReactorProperty::Invalidate();
}

// Compares exactly, so the smallest change in temperature, pressure, phase or composition forces a
// new calculation. package_ must not be null once a result is cached; React checks that before
// calling.
bool TovRelaxationReactor::SameStateAsCached() const
{
    if (!cached_ || package_->GetTemperature() != cachedT_ || package_->GetPressure() != cachedP_ ||
        package_->GetPhaseType() != cachedPhase_)
        return false;
    const double* x = package_->GetComposition();
    return std::equal(x, x + nC_, feed_.begin());
}

double* TovRelaxationReactor::React(double)
{
    double* result = values_.get();
    if (package_ == nullptr || result == nullptr) return result;
    if (SameStateAsCached()) return result;

    const double* nf = package_->GetComposition();
    std::copy_n(nf, nC_, amounts_.begin());
    std::copy_n(nf, nC_, previous_.begin());
    // Kept apart because the sweeps overwrite the package composition, and the feed is needed both
    // to restore it and as the cache key.
    std::copy_n(nf, nC_, feed_.begin());
    std::fill(lnGamma_.begin(), lnGamma_.end(), 0.0);
    change_ = 1e38;
    total_ = 1.0;
    cachedT_ = package_->GetTemperature();
    cachedP_ = package_->GetPressure();
    cachedPhase_ = package_->GetPhaseType();

    ReactorProperty& source = source_ != nullptr ? *source_ : ReactionSource();
    const int nR = std::max(nR_, 0);
    const double T = cachedT_;
    lastSweeps_ = 0;
    for (int s = 0; s < kSweepLimit; ++s) {
        lastSweeps_ = s + 1;
        for (int j = 0; j < nR; ++j) {
            TovRXExtentActivity& f = roots_[static_cast<size_t>(j)];
            const double* row = rows_.data() + static_cast<size_t>(j * nC_);
            f.compoundCount = nC_;
            f.amounts = amounts_.data();
            // The total is held by value, unlike the amounts, so it has to be handed over again
            // after each reaction. Limits are recomputed for the same reason: the previous
            // reaction moved the amounts.
            f.total = total_;
            f.nu = row;
            f.lnGamma = lnGamma_.data();
            f.lnK = source.LnK(j, T);
            ComputeReactionExtentLimits(f);
            bool found = false;
            double xi = FindRootBrent(f.lower, f.upper, kBrentTolerance, &found, f);
            // Without a root the reaction leaves the amounts alone in this sweep and is tried
            // again in the next one.
            if (!found) xi = 0.0;
            if (s == 0 && j == 0) firstExtent_ = xi;
            total_ = 0.0;
            for (int i = 0; i < nC_; ++i) {
                amounts_[static_cast<size_t>(i)] += kRelaxation * xi * row[i];
                total_ += amounts_[static_cast<size_t>(i)];
            }
        }
        double sum = 0.0;
        for (int i = 0; i < nC_; ++i) sum += amounts_[static_cast<size_t>(i)];
        for (int i = 0; i < nC_; ++i) fractions_[static_cast<size_t>(i)] = amounts_[static_cast<size_t>(i)] / sum;
        change_ = 0.0;
        for (int i = 0; i < nC_; ++i) {
            const double d = amounts_[static_cast<size_t>(i)] - previous_[static_cast<size_t>(i)];
            change_ += d * d;
        }
        // Tested before the package is updated, since fractions_ already holds the answer. With no
        // reactions nothing moves and the first sweep ends here.
        if (change_ < kSettled) break;
        previous_ = amounts_;
        package_->SetComposition(fractions_.data());
        EvaluateLnGamma(activity_, nC_, lnGamma_.data());
    }
    std::copy_n(fractions_.data(), nC_, result);
    package_->SetComposition(feed_.data());
    source.SetResultVector(amounts_.data());
    cached_ = true;
    return result;
}
