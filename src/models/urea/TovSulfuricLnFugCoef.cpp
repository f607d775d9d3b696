/*
 * Computes properties of sulfuric-acid mixtures from the apparent composition held by the package.
 * The reactor solves two equilibria for the true liquid composition, and the ln phi class
 * evaluates NRTL there and converts the result back. Enthalpy, entropy and the heat capacities
 * stay on the apparent composition and do not call the reactor. Partner models are evaluated by
 * setting the package composition for a while, so it is restored from a copy and the state stamps
 * are refreshed afterwards. Bind has to run before a calculation, because it finds the partners
 * and sizes the work vectors.
 */
#include "models/urea/TovSulfuricLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/numerics/FindRootBrent.h"
#include "foundation/numerics/TovRXExtentActivity.h"
#include "models/ModelConstants.h"
#include "models/cubic/CubicThermal.h"
#include "models/urea/UreaSupport.h"
#include "models/PropertyScalar.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

// The Bind methods look up the reactor, the enthalpy and Cp with strings equal to these class
// names, so a renamed class needs its lookup string changed too.
TOV_REGISTER_CLASS(TovSulfuricReactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSulfuricCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Length for the per-compound work vectors: the larger of the state array length and the compound
// count, so an index valid for either stays inside them. Without a package it is 0, and loops
// bounded by the vector size then do nothing.
size_t CompoundSlots(const TOVPropertyPackage* p)
{
    return p != nullptr ? static_cast<size_t>(std::max(p->GetStateArrayLength(), p->GetCompoundCount())) : 0;
}

}  // namespace

// Returns a reference to the pointer itself, so a caller can redirect the message by assignment.
// Assigning null silences it, since the reactor tests the pointer before writing.
std::ostream*& SulfuricReactorOutput()
{
    static std::ostream* out = &std::cout;
    return out;
}

void SulfuricSpecies::Resolve(const TOVPropertyPackage& package)
{
    // The local name hides the member of the same name, which is why the slot below needs
    // this->water.
    const std::string water = GetKnownCompoundCAS(0);
    const TovCasnSlot slots[] = {{water, &this->water},       {kTrioxideCas, &trioxide},  {kAcidCas, &acid},
                                 {kDisulfuricCas, &disulfuric}, {kProductCas[0], &productA}, {kProductCas[1], &productB},
                                 {kProductCas[2], &productC}};
    package.ResolveCompoundIndicesByCasn(slots);
}

// --- reactor ----------------------------------------------------------------------

TovSulfuricReactor::TovSulfuricReactor(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

// Defined here because the header only forward-declares TovRXExtentActivity, and the unique_ptr
// members need the complete type to delete it.
TovSulfuricReactor::~TovSulfuricReactor() = default;

void TovSulfuricReactor::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        nrtl_ = package_->GetPropertyByName("TovNRTLLnFugCoef");
        vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
    }
    species_ = SulfuricSpecies{};
    for (auto& r : roots_) r = std::make_unique<TovRXExtentActivity>();
    // The total amount is later stored under index 0, which relies on this being the first extra
    // result. The check keeps it from being added twice.
    if (FindExtraResult("nmol") == kNotFound) AddExtraResult("nmol");
    Refresh();
    bound_ = 1;
}

void TovSulfuricReactor::Refresh()
{
    if (package_ != nullptr) species_.Resolve(*package_);
    const size_t n = CompoundSlots(package_);
    for (auto* v : {&n_, &nPrevious_, &lnGamma_, &nu_, &x_, &feed_, &lnPsat_}) v->assign(n, 0.0);
    Invalidate();
}

// A reaction is solved only if the package has all of its species and at least one of them is
// present in a non-negligible amount. One missing species rules the reaction out even when the
// others are plentiful, so the indexes used afterwards for nu_ are valid.
bool TovSulfuricReactor::TakesPart(int reaction) const
{
    const SulfuricSpecies& s = species_;
    const int r0[] = {s.water, s.acid, s.productA, s.productB, s.productC};
    const int r1[] = {s.disulfuric, s.trioxide, s.acid};
    const int* begin = reaction == 0 ? r0 : r1;
    const int* end = reaction == 0 ? r0 + 5 : r1 + 3;
    bool any = false;
    for (const int* i = begin; i != end; ++i) {
        if (*i == kNotFound) return false;
        if (std::fabs(n_[static_cast<size_t>(*i)]) >= kAbsentFraction) any = true;
    }
    return any;
}

// Finds the true composition by successive substitution: solve each reaction's extent with fixed
// activity coefficients, move the amounts, then update the coefficients from NRTL at the new
// composition. Amounts are counted per unit of feed. If the package state has not changed, the
// stored result is returned.
double* TovSulfuricReactor::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    TOVPropertyPackage& p = *package_;
    // The smallest of the three lengths bounds every loop, so neither the output array nor the
    // work vectors are overrun.
    const int N = std::min({p.GetCompoundCount(), GetCompoundArrayLength(), static_cast<int>(n_.size())});
    const double* z = p.GetComposition();
    const SulfuricSpecies& s = species_;
    std::copy_n(z, N, out);
    // Without these species the feed itself is the answer. Trioxide is not in the test: if only it
    // is missing, TakesPart turns reaction 1 down and reaction 0 is still solved.
    if (s.water == kNotFound || s.acid == kNotFound || s.disulfuric == kNotFound || s.productA == kNotFound ||
        s.productB == kNotFound || s.productC == kNotFound || roots_[0] == nullptr)
        return out;

    std::copy_n(z, N, n_.begin());
    std::copy_n(z, N, nPrevious_.begin());
    std::copy_n(z, N, feed_.begin());
    // The first sweep treats the liquid as ideal, since NRTL has not yet been evaluated at a trial
    // composition.
    std::fill(lnGamma_.begin(), lnGamma_.end(), 0.0);
    total_ = 1.0;
    error_ = 1e38;
    // Taken once before the sweeps, because they change only the composition and not the
    // temperature.
    const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
    for (int i = 0; i < N; ++i) lnPsat_[static_cast<size_t>(i)] = lnPsat != nullptr ? lnPsat[i] : 0.0;
    const double T = p.GetTemperature(), lnT = std::log(T), lnP = p.GetLnPressure();
    bool converged = false;
    {
        tov::CompositionRestorer restore(p, feed_.data());
        for (sweeps_ = 0; sweeps_ < iterationLimit && !converged;) {
            // The reactions are solved one after the other, so reaction 1 already sees the acid
            // amount and the total left by reaction 0 in the same sweep.
            for (int r = 0; r < 2; ++r) {
                if (!TakesPart(r)) continue;
                std::fill(nu_.begin(), nu_.end(), 0.0);
                if (r == 0) {
                    nu_[static_cast<size_t>(s.water)] = -4.0;
                    nu_[static_cast<size_t>(s.acid)] = -1.0;
                    for (int k : {s.productA, s.productB, s.productC}) nu_[static_cast<size_t>(k)] = 1.0;
                } else {
                    nu_[static_cast<size_t>(s.disulfuric)] = -1.0;
                    nu_[static_cast<size_t>(s.trioxide)] = 1.0;
                    nu_[static_cast<size_t>(s.acid)] = 1.0;
                }
                TovRXExtentActivity& f = *roots_[r];
                f.amounts = n_.data();
                f.lnGamma = lnGamma_.data();
                f.nu = nu_.data();
                f.compoundCount = N;
                f.total = total_;
                // At 298.15 K this gives 8770.3/298.15 - 18.116 = 11.30 for reaction 0 and
                // -3303.382/298.15 + 6.93979 = -4.14 for reaction 1.
                f.lnK = kLnK[r][0] / T + kLnK[r][1] * lnT + kLnK[r][2] * T + kLnK[r][3];
                // Needs the amounts and coefficients set above, and must come before the root
                // search, which takes its bracket from f.lower and f.upper.
                ComputeReactionExtentLimits(f);
                double xi = FindRootBrent(f.lower, f.upper, 1e-12, &success_, f);
                // A failed search leaves this reaction's amounts as they are for the sweep instead
                // of applying an unreliable extent.
                if (!success_) xi = 0.0;
                total_ = 0.0;
                for (int i = 0; i < N; ++i) {
                    // Only half the extent is applied, to damp the coupling between the reactions
                    // and the activity coefficients. With xi = 0.1 in reaction 0, water changes by
                    // 0.5 * 0.1 * -4 = -0.2 and each product by +0.05. The total falls by 0.1,
                    // because the coefficients add up to -2.
                    n_[static_cast<size_t>(i)] += 0.5 * xi * nu_[static_cast<size_t>(i)];
                    total_ += n_[static_cast<size_t>(i)];
                }
            }
            double sum = 0.0;
            for (int i = 0; i < N; ++i) sum += n_[static_cast<size_t>(i)];
            // Sum of squared changes in the amounts since the previous sweep. If neither reaction
            // takes part it is 0 at once, and the normalised feed is returned after one sweep.
            error_ = 0.0;
            for (int i = 0; i < N; ++i) {
                const size_t k = static_cast<size_t>(i);
                x_[k] = n_[k] / sum;
                error_ += (n_[k] - nPrevious_[k]) * (n_[k] - nPrevious_[k]);
            }
            ++sweeps_;
            // The limit applies to the squared sum, so the overall change must be below 1e-6.
            // Leaving here skips the composition change and the NRTL call, which only a further
            // sweep would need.
            if (error_ < 1e-12) {
                converged = true;
                break;
            }
            std::copy_n(n_.begin(), N, nPrevious_.begin());
            // NRTL reads its composition from the package, so the trial fractions must be set
            // before it is called. The restorer puts the feed back when the scope ends.
            p.SetComposition(x_.data());
            const double* phi = nrtl_ != nullptr ? nrtl_->CalculateVector() : nullptr;
            // Turns ln phi into ln gamma through gamma = phi P / Psat, the form the extent
            // equation takes. Without NRTL the coefficients stay at ln gamma = 0, an ideal liquid.
            for (int i = 0; i < N; ++i)
                lnGamma_[static_cast<size_t>(i)] = phi != nullptr ? lnP + phi[i] - lnPsat_[static_cast<size_t>(i)] : 0.0;
        }
    }
    if (!converged && SulfuricReactorOutput() != nullptr) *SulfuricReactorOutput() << tov::CFormat("\n error = %12.5e", error_);
    // The last composition is returned even when the sweeps ran out; the message above is then the
    // only sign of it in this method.
    std::copy_n(x_.begin(), N, out);
    SetExtraResultValue(0, total_);
    // The composition is back at the feed under a new counter.
    RefreshStateStamps();
    return out;
}

// --- ln phi -------------------------------------------------------------------------

TovSulfuricLnFugCoef::TovSulfuricLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

void TovSulfuricLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        reactor_ = package_->GetPropertyByName("TovSulfuricReactor");
        nrtl_ = package_->GetPropertyByName("TovNRTLLnFugCoef");
        SwitchOffVapourPressure(*package_);
    }
    Refresh();
    bound_ = 1;
}

void TovSulfuricLnFugCoef::Refresh()
{
    const size_t n = CompoundSlots(package_);
    saved_.assign(n, 0.0);
    true_.assign(n, 0.0);
    Invalidate();
}

double* TovSulfuricLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    TOVPropertyPackage& p = *package_;
    const int n = std::min({p.GetCompoundCount(), GetCompoundArrayLength(), static_cast<int>(saved_.size())});
    // Phase index 0 is the vapour, an ideal gas with ln phi = 0. The same zeros are returned when
    // there is no NRTL model.
    if (GetPhaseIndex() == 0 || nrtl_ == nullptr) {
        std::fill(out, out + n, 0.0);
        return out;
    }
    const double* z = p.GetComposition();
    std::copy_n(z, n, saved_.begin());
    // The reactor takes the package composition as its feed, so it must run before the true
    // composition is set below.
    const double* x = reactor_ != nullptr ? reactor_->CalculateVector() : z;
    std::copy_n(x, n, true_.begin());
    {
        tov::CompositionRestorer restore(p, saved_.data());
        p.SetComposition(true_.data());
        const double* phi = nrtl_->CalculateVector();
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            const double v = phi != nullptr ? phi[i] : 0.0;
            // The basis term is added only where the species is present on both bases; otherwise
            // the logarithm would meet a zero or a division by zero.
            out[i] = saved_[k] > kAbsentFraction && true_[k] > kAbsentFraction ? std::log(true_[k] / saved_[k]) + v : v;
        }
    }
    // Stamped again after the restorer has run, since setting the composition changed the state.
    // Otherwise the next call would see a new state and repeat the work.
    RefreshStateStamps();
    return out;
}

// --- enthalpy and entropy ---------------------------------------------------------------

SulfuricCaloric::SulfuricCaloric(TOVPropertyPackage* package, const std::string& name, bool entropy)
    : UreaFamilyProperty(package, name), entropy_(entropy)
{
    // The acid and the trioxide have correlations of their own.
    judgesPartners_ = true;
}

void SulfuricCaloric::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        // The indexes are kept beside the pointers because PureSum passes them to
        // LackingConstantText to ask which constants a compound lacks.
        idealGasIndex_ = package_->GetPropertyIndex(entropy_ ? "TOVPolyEntropy" : "TOVPolyEnthalpy");
        residualIndex_ =
            package_->GetPropertyIndex(entropy_ ? "TovStdPengRobinsonEntropy" : "TovStdPengRobinsonEnthalpy");
        idealGas_ = package_->GetPropertyAt(idealGasIndex_);
        residual_ = package_->GetPropertyAt(residualIndex_);
        if (!entropy_) {
            idealGasCp_ = package_->GetPropertyByName("TOVPolyCp");
            thermal_ = package_->GetPropertyByName("TovStdPengRobinsonThermal");
            SwitchOffVapourPressure(*package_);
        }
    }
    Refresh();
    bound_ = 1;
}

void SulfuricCaloric::Refresh()
{
    if (package_ != nullptr) species_.Resolve(*package_);
    const size_t n = CompoundSlots(package_);
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
    Invalidate();
}

// Each pair is treated as a binary of its own: N is its share of the mixture, M its mean molar
// mass, and oW, oS and oO are mass fractions within the pair. For equimolar water and acid at
// 298.15 K, M = 58.047, oW = 0.155 and oS = 0.845, giving about -13,250 kJ/kmol.
double SulfuricCaloric::ExcessEnthalpy(double T, const double* z, double* slope) const
{
    const SulfuricSpecies& s = species_;
    auto at = [z](int i) { return i != kNotFound ? z[i] : 0.0; };
    const double zS = at(s.acid), zW = at(s.water), zO = at(s.trioxide);
    // Cleared before the early return, so a caller asking for the slope of an acid-free mixture
    // reads 0.
    if (slope != nullptr) *slope = 0.0;
    if (!(zS > kAbsentFraction)) return 0.0;
    // Each pair's term is N M w1 w2 (c T + d): its slope is N M w1 w2 c.
    double H = 0.0, dH = 0.0;
    if (zW > kAbsentFraction) {
        const double N = zW + zS, wW = zW / N * 18.015, wS = zS / N * 98.079, M = wW + wS;
        const double oW = wW / M, oS = wS / M;
        H += N * ((-1.11893 - 209.233 / T) * oW + (-0.766321 - 1732.7 / T) * oS) * M * T * oS * oW;
        dH += N * (-1.11893 * oW - 0.766321 * oS) * M * oS * oW;
    }
    if (zO > kAbsentFraction) {
        const double N = zO + zS, wS = zS / N * 98.079, wO = zO / N * 80.064, M = wO + wS;
        const double oS = wS / M, oO = wO / M;
        H += N * ((717.712 / T - 3.85359) * oS + (349.11 / T - 2.25337) * oO) * oO * M * T * oS;
        dH += N * (-3.85359 * oS - 2.25337 * oO) * oO * M * oS;
    }
    if (slope != nullptr) *slope = dH;
    return H;
}

// Adds up z_j times each pure compound's value, setting the package to pure j where the general
// models are needed. It also leaves the apparent composition in saved_, which the callers use
// afterwards for the mixing and excess terms.
double SulfuricCaloric::PureSum(bool slope)
{
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(saved_.size()));
    const double T = p.GetTemperature(), lnT = std::log(T);
    const bool liquid = GetPhaseIndex() == 1;
    const SulfuricSpecies& s = species_;
    std::copy_n(p.GetComposition(), n, saved_.begin());
    // Puts the composition back on every way out, including the early return for a compound
    // without a value.
    tov::CompositionRestorer restore(p, saved_.data());
    std::fill(unit_.begin(), unit_.end(), 0.0);
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        const double zj = saved_[static_cast<size_t>(j)];
        // An absent compound is skipped entirely, so constants it lacks cannot spoil the sum.
        if (zj == 0.0) continue;
        double h;
        // Acid and trioxide use a constant heat capacity, with a fixed step for the vapour that
        // drops out of the slope. Liquid acid at 300 K has H = 158.396 * 300 = 47,518.8, and its
        // vapour 78,860 more. The entropy counterparts are Cp ln T and the step divided by T.
        if (j == s.acid && slope)
            h = 158.396;
        else if (j == s.acid)
            h = entropy_ ? 158.396 * lnT + (liquid ? 0.0 : 78860.0 / T) : 158.396 * T + (liquid ? 0.0 : 78860.0);
        else if (j == s.trioxide && slope)
            h = 61.3691;
        else if (j == s.trioxide)
            h = entropy_ ? 61.3691 * lnT + (liquid ? 0.0 : 47110.0 / T) : 61.3691 * T + (liquid ? 0.0 : 47110.0);
        else if (j == s.disulfuric || s.IsProduct(j))
            h = 0.0;
        else {
            // Only compound j is set to 1, and it is cleared again after use, so the next compound
            // also starts from an all-zero vector.
            unit_[static_cast<size_t>(j)] = 1.0;
            // The pure compound's ideal-gas and departure terms need its
            // constants: without one there is no term, not one made of the marker.
            std::string lacking = p.LackingConstantText(idealGasIndex_, unit_.data(), n);
            if (lacking.empty()) lacking = p.LackingConstantText(residualIndex_, unit_.data(), n);
            if (!lacking.empty()) {
                p.NoteModelFailure(lacking);
                h = kUndefinedValue;
            } else {
                p.SetComposition(unit_.data());
                // For H or S a missing partner model counts as 0, whereas the slope has no value
                // unless both of its models are there.
                if (!slope) {
                    h = AddDefined(idealGas_ != nullptr ? idealGas_->CalculateScalar() : 0.0,
                                   residual_ != nullptr ? residual_->CalculateScalar() : 0.0);
                } else if (idealGasCp_ == nullptr || thermal_ == nullptr) {
                    h = kUndefinedValue;
                } else {
                    // The departure's Cp of the root its H takes at this very T.
                    thermal_->CalculateScalar();
                    // Reads what the thermal_ call just above left behind, so that call must stay
                    // even though its return value is dropped.
                    h = AddDefined(idealGasCp_->CalculateScalar(), thermal_->GetExtraResult(CubicThermal::kCp));
                }
            }
            unit_[static_cast<size_t>(j)] = 0.0;
        }
        // A compound without what its enthalpy needs leaves the sum without a value.
        if (h == kUndefinedValue) return kUndefinedValue;
        sum += zj * h;
    }
    return sum;
}

// Builds H or S from the pure sum, then adds ideal mixing and pressure terms for entropy and the
// excess term for the liquid. An unchanged state returns the stored value.
double SulfuricCaloric::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(saved_.size()));
    const double T = p.GetTemperature();
    double sum = PureSum(false);
    // The undefined result is stored and stamped like any other, so it is not recomputed until the
    // state changes.
    if (sum == kUndefinedValue) {
        RefreshStateStamps();
        return scalarResult_ = kUndefinedValue;
    }
    if (entropy_) {
        double mixing = 0.0;
        for (int j = 0; j < n; ++j) {
            const double zj = saved_[static_cast<size_t>(j)];
            // Absent compounds are left out because the logarithm of zero is not finite, while z
            // ln z tends to 0. Two compounds at 0.5 give -0.693, which raises the entropy by 0.693
            // R.
            if (zj > kAbsentFraction) mixing += zj * std::log(zj);
        }
        sum -= kGasConstant * (mixing + p.GetLnPressure() - 4.6183331725144);
    }
    // Only the liquid has an excess term. Taking the excess entropy as H/T makes the excess Gibbs
    // energy H - TS of this term zero.
    if (GetPhaseIndex() == 1) sum += entropy_ ? ExcessEnthalpy(T, saved_.data()) / T : ExcessEnthalpy(T, saved_.data());
    RefreshStateStamps();
    return scalarResult_ = sum;
}

// Adds the slopes of the pure terms and, for the liquid, of the excess term. It neither checks nor
// refreshes the stamps, so each call recomputes and the caller has to refresh its own.
double SulfuricCaloric::EnthalpySlope()
{
    if (package_ == nullptr || entropy_) return kUndefinedValue;
    double sum = PureSum(true);
    if (sum == kUndefinedValue) return kUndefinedValue;
    if (GetPhaseIndex() == 1) {
        double slope = 0.0;
        // Called for the slope alone. PureSum must have run first, because it fills saved_ with
        // the current composition.
        ExcessEnthalpy(package_->GetTemperature(), saved_.data(), &slope);
        sum += slope;
    }
    return sum;
}

// --- heat capacity ---------------------------------------------------------------------

TovSulfuricCp::TovSulfuricCp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovSulfuricCp::Bind()
{
    if (bound_ != 0) return;
    // The cast gives null if the package returns nothing or an object of another type, and
    // CalculateScalar then keeps its previous result.
    if (package_ != nullptr)
        enthalpy_ = dynamic_cast<SulfuricCaloric*>(package_->GetPropertyByName("TovSulfuricEnthalpy"));
    bound_ = 1;
}

double TovSulfuricCp::CalculateScalar()
{
    if (package_ == nullptr || enthalpy_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    // Not a difference of H: one across T steps onto the other root where a
    // pure compound's root of the phase type ends within the step (carbon
    // dioxide's vapour root at 570 kPa between 133.9930 and 133.9935 K, its H
    // 17,500 kJ/kmol above the liquid root), and near that end H bends
    // within any fixed step.
    const double cp = enthalpy_->EnthalpySlope();
    // The pure evaluations set the composition and put it back.
    RefreshStateStamps();
    return scalarResult_ = cp;
}

void TovSulfuricCv::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) cp_ = package_->GetPropertyByName("TovSulfuricCp");
    bound_ = 1;
}

// Keeps no state stamps of its own and asks Cp on each call, leaving the caching to it.
double TovSulfuricCv::CalculateScalar()
{
    if (package_ == nullptr || cp_ == nullptr) return scalarResult_ = kUndefinedValue;
    const double cp = cp_->CalculateScalar();
    // The undefined marker is passed on unchanged; subtracting R from it would produce a number
    // that callers no longer recognise as undefined.
    return scalarResult_ = cp == kUndefinedValue ? kUndefinedValue : cp - kGasConstant;
}
