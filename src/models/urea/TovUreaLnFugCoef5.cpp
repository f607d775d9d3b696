/*
 * Models a liquid in which ammonia, carbon dioxide and water react to carbamate, urea and ions, in
 * two variants chosen by a constructor flag. A reactor or an ionic speciation turns the apparent
 * composition into one of true species plus a total mole count. The ln phi, the volume and the
 * enthalpy then put that composition into the package, read an activity or excess model there, and
 * carry the result back to the apparent basis. The package's composition is shared state, so it is
 * overwritten only inside a scope whose restorer puts the feed back. Bind has to run first,
 * because it looks up the helper properties and sizes the buffers.
 */
#include "models/urea/TovUreaLnFugCoef5.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/FindRootBrent.h"
#include "foundation/Constants.h"
#include "models/PropertyScalar.h"
#include "models/idealgas/TovIdealGasPolyProps.h"
#include "models/urea/TovUreaLnFugCoef4.h"
#include "models/urea/UreaSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

// The Bind methods below ask the package for several of these classes by the same text, such as
// TovUreaReactor5lm or TovUrea5LiquidComposition, so a rename has to be made in both places.
TOV_REGISTER_CLASS(TovUreaReactor5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFugCoef5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUrea5LiquidComposition, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUrea5Volume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEnthalpy5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEntropy5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaCp5, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaReactor5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFugCoef5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEnthalpy5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEntropy5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaCp5lm, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUrea5lmVolume, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Amounts below this count as absent. The lm reactor also writes it in place of a negative amount.
constexpr double kTiny = 1e-38;

// Callers test a role with this before using it as an index, since an absent compound carries the
// negative kNotFound.
bool PresentUreaLnFugCoef5(int role, int n) { return role != TOVProperty::kNotFound && role >= 0 && role < n; }

void Fit(std::vector<double>& v, int n)
{
    // Growing zeroes the whole buffer, so earlier contents are lost. A buffer that is already long
    // enough keeps its old values, and the caller must overwrite what it reads.
    if (static_cast<int>(v.size()) < n) v.assign(static_cast<size_t>(n), 0.0);
}

}  // namespace

// Each slot pairs an identifier with the address of the member that receives the package index.
// The ions are matched by codes instead of CAS numbers and have to be spelled in the package
// exactly as here. The indices hold only for the present compound order, so the Refresh methods
// resolve them again.
void Urea5Roles::Resolve(const TOVPropertyPackage& package)
{
    const TovCasnSlot slots[] = {
        {GetKnownCompoundCAS(0), &water},     {GetKnownCompoundCAS(3), &ammonia},  {GetKnownCompoundCAS(4), &carbonDioxide},
        {GetKnownCompoundCAS(29), &urea},     {GetKnownCompoundCAS(30), &biuret}, {"1111-78-0", &carbamate},
        {GetKnownCompoundCAS(12), &nitrogen}, {GetKnownCompoundCAS(11), &oxygen}, {"1333-74-0", &hydrogen},
        {"74-82-8", &methane},                {"108-78-1", &melamine},            {"KYR-38", &carbamateIon},
        {"KYR-39", &ammoniumIon},             {"KYR-40", &bicarbonateIon},        {"KYR-41", &fourthIon},
        {"-1000003", &carbonateIon},          {"-1000004", &hydrogenIon},         {"-1000005", &hydroxideIon},
    };
    package.ResolveCompoundIndicesByCasn(slots);
}

// --- reactors -------------------------------------------------------------------

TovUreaReactor5::TovUreaReactor5(TOVPropertyPackage* package, const std::string& name)
    : TovUreaReactor5(package, name, false)
{
}

// The flag fixes the reaction set, the compounds required, the tolerance, the damping and the
// handling of negative amounts for the life of the object.
TovUreaReactor5::TovUreaReactor5(TOVPropertyPackage* package, const std::string& name, bool lowPressure)
    : UreaFamilyProperty(package, name), lowPressure_(lowPressure)
{
    // The scalar is the moles of true species per mole of feed, which is 1 while nothing has
    // reacted.
    scalarResult_ = 1.0;
}

TovUreaReactor5lm::TovUreaReactor5lm(TOVPropertyPackage* package, const std::string& name)
    : TovUreaReactor5(package, name, true)
{
}

void TovUreaReactor5::Bind()
{
    // A second Bind changes nothing, so a changed compound list has to come in through Refresh.
    if (bound_ != 0) return;
    if (package_ != nullptr) sanderIndex_ = package_->GetPropertyIndex("TovSander");
    Refresh();
    bound_ = 1;
}

void TovUreaReactor5::Refresh()
{
    if (package_ == nullptr) return;
    roles_.Resolve(*package_);
    // Generation 5 names its carbamate by the standard code, 5lm by CAS
    // text; both lead to the same compound.
    const int n = std::max(package_->GetStateArrayLength(), package_->GetCompoundCount());
    // The length covers the whole state array, not just the compounds, because the solver saves
    // and restores the full array.
    for (auto* v : {&n_, &previous_, &lnGamma_, &nu_, &z_, &saved_}) v->assign(static_cast<size_t>(n), 0.0);
}

// Tells whether the reactions can be solved. The lm set needs the ammonium and bicarbonate ions
// but no urea, while the other set needs urea and no ions. Otherwise the feed is returned
// unreacted.
bool TovUreaReactor5::Applies(const double* x) const
{
    const Urea5Roles& r = roles_;
    const int n = package_->GetCompoundCount();
    const int needed5[] = {r.water, r.ammonia, r.carbonDioxide, r.urea, r.carbamate};
    const int needed5lm[] = {r.ammonia, r.carbonDioxide, r.water, r.carbamate, r.ammoniumIon, r.bicarbonateIon};
    if (lowPressure_) {
        for (int i : needed5lm)
            if (!PresentUreaLnFugCoef5(i, n)) return false;
    } else {
        for (int i : needed5)
            if (!PresentUreaLnFugCoef5(i, n)) return false;
    }
    // Both reactants must be there in the feed itself, so a liquid of just urea and water passes
    // through unchanged.
    return x[r.ammonia] >= kTiny && x[r.carbonDioxide] >= kTiny;
}

// Fills the two reactions with species indices, stoichiometric numbers, species count, ln K and a
// switch. Unused species slots hold 0, which is also a real compound index, so loops must stop at
// the count.
int TovUreaReactor5::SetUpReactions(double T, double lnT, double P)
{
    const Urea5Roles& r = roles_;
    if (lowPressure_) {
        // Two ammonia and one carbon dioxide give carbamate and ammonium. In this variant the
        // carbamate role takes the place of the anion. The second reaction adds water and gives
        // bicarbonate and ammonium.
        reactions_[0] = {{r.ammonia, r.carbonDioxide, r.carbamate, r.ammoniumIon, 0}, {-2, -1, 1, 1, 0}, 4,
                         8123.08 / T - 0.332675 * lnT - 0.010881 * T - 21.142, true};
        reactions_[1] = {{r.ammonia, r.carbonDioxide, r.water, r.bicarbonateIon, r.ammoniumIon},
                         {-1, -1, -1, 1, 1},
                         5,
                         8897.43 / T - 0.0297863 * lnT + 0.00113622 * T - 20.8319,
                         true};
    } else {
        // ln K of carbamate formation falls with temperature: at 450 K it is 14199 / 450 - 24.9636
        // = 6.59, so K is near 730. The urea step goes the other way, with -3166.5 / 450 + 4.73599
        // = -2.30 and K near 0.10.
        reactions_[0] = {{r.ammonia, r.carbonDioxide, r.carbamate, 0, 0}, {-2, -1, 1, 0, 0}, 3, 14199.0 / T - 24.9636,
                         true};
        // Below the switch pressure carbamate is not turned into urea and water, and just the
        // first reaction is solved.
        reactions_[1] = {{r.carbamate, r.water, r.urea, 0, 0}, {-1, 1, 1, 0, 0}, 3, -3166.5 / T + 4.73599,
                         P >= kSwitchPressure};
    }
    return 2;
}

// Solves the reactions one after another for their extents at fixed ln gamma, then renews ln gamma
// at the new composition, and repeats until the amounts stop moving. Returns normalised mole
// fractions and leaves the mole total in scalarResult_.
double* TovUreaReactor5::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    // An unchanged state keeps the result of the last solve, which spares the callers a repeat of
    // the whole iteration.
    if (!RefreshStateStamps()) return out;
    TOVPropertyPackage& p = *package_;
    const int length = p.GetStateArrayLength();
    const int n = std::min(UreaUsableCount(p, *this), static_cast<int>(n_.size()));
    const double* x = p.GetComposition();
    // The feed goes into the output first, so the early return below already delivers a valid
    // composition with a total of 1.
    std::copy_n(x, n, out);
    scalarResult_ = 1.0;
    sweeps_ = 0;
    if (static_cast<int>(saved_.size()) < length || !Applies(x)) return out;

    const double T = p.GetTemperature(), lnT = p.GetLnTemperature(), P = p.GetPressure();
    // One number serves both as the root finder's tolerance and as the limit on the sum of squared
    // changes. A limit of 1e-14 there means a change of about 1e-7 mole, and 1e-10 about 1e-5.
    const double tolerance = lowPressure_ ? 1e-10 : 1e-14;
    std::copy_n(x, length, saved_.begin());
    std::copy_n(x, n, n_.begin());
    std::copy_n(x, n, previous_.begin());
    std::copy_n(x, n, z_.begin());
    // The first sweep treats the liquid as ideal, since no activity coefficients are known at a
    // reacted composition yet.
    std::fill(lnGamma_.begin(), lnGamma_.end(), 0.0);
    double nT = 1.0;
    residual_ = 1e38;
    const int count = SetUpReactions(T, lnT, P);
    TOVProperty* sander = sanderIndex_ != kNotFound ? p.GetPropertyAt(sanderIndex_) : nullptr;
    {
        // The sweeps write trial compositions into the package. The restorer brings back the feed
        // when the block ends.
        tov::CompositionRestorer restore(p, saved_.data());
        // If 1000 sweeps do not converge, the last composition is still returned, and residual_
        // keeps its last squared change.
        for (int j = 0; j < 1000; ++j) {
            sweeps_ = j + 1;
            for (int k = 0; k < count; ++k) {
                const Reaction& rx = reactions_[k];
                if (!rx.enabled) continue;
                bool any = false;
                // A reaction none of whose species is present has nothing to shift, so it is
                // skipped for this sweep.
                for (int s = 0; s < rx.count; ++s) any = any || std::fabs(n_[static_cast<size_t>(rx.species[s])]) >= kTiny;
                if (!any) continue;
                // The stoichiometric vector spans the whole compound list, so the previous
                // reaction's entries must be cleared before this one's are written.
                std::fill(nu_.begin(), nu_.end(), 0.0);
                for (int s = 0; s < rx.count; ++s) nu_[static_cast<size_t>(rx.species[s])] = rx.nu[s];
                root_.amounts = n_.data();
                root_.compoundCount = n;
                root_.lnGamma = lnGamma_.data();
                root_.nu = nu_.data();
                root_.total = nT;
                root_.lnK = rx.lnK;
                // The limits and the root finder read the fields set just above, so these must be
                // filled beforehand. The total has to be the one left by the previous reaction.
                ComputeReactionExtentLimits(root_);
                bool success = false;
                double xi = FindRootBrent(root_.lower, root_.upper, tolerance, &success, root_);
                // A failed root leaves the amounts as they are. The reaction gets another try in
                // the next sweep if the iteration goes on.
                if (!success || !std::isfinite(xi)) xi = 0.0;
                nT = 0.0;
                for (int i = 0; i < n; ++i) {
                    // Example: 0.5 ammonia, 0.3 carbon dioxide and 0.2 water with an extent of 0.1
                    // for {-2, -1, 1} give 0.3, 0.2, 0.2 and 0.1 carbamate, so the total drops
                    // from 1 to 0.8.
                    n_[static_cast<size_t>(i)] += xi * nu_[static_cast<size_t>(i)];
                    nT += n_[static_cast<size_t>(i)];
                }
            }
            double sum = 0.0;
            for (int i = 0; i < n; ++i) {
                double& a = n_[static_cast<size_t>(i)];
                if (lowPressure_ && a < 0.0) a = kTiny;
                sum += a;
            }
            // Keeps the divisor above zero even if the amounts add up to nothing.
            if (lowPressure_) sum += kTiny;
            residual_ = 0.0;
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                z_[k] = n_[k] / sum;
                // Compares mole amounts with those of the previous sweep, not normalised
                // fractions, so a change in the total counts too.
                residual_ += (n_[k] - previous_[k]) * (n_[k] - previous_[k]);
            }
            // The fractions in z_ are already up to date here, so leaving before they are written
            // to the package loses nothing.
            if (residual_ < tolerance) break;
            std::copy_n(n_.begin(), n, previous_.begin());
            p.SetComposition(z_.data());
            const double* g = sander != nullptr ? sander->CalculateVector() : nullptr;
            // The non-lm variant brings the activity coefficients in gradually: the factor is 0 at
            // j = 0, 0.5 at j = 5 and 1 from j = 10. The lm variant applies them in full at once.
            const double damping = lowPressure_ ? 1.0 : std::min(j / 10.0, 1.0);
            for (int i = 0; i < n; ++i) lnGamma_[static_cast<size_t>(i)] = g != nullptr ? damping * g[i] : 0.0;
        }
    }
    std::copy_n(z_.begin(), n, out);
    scalarResult_ = nT;
    // The composition is the one found, under a new counter.
    RefreshStateStamps();
    return out;
}

// --- ionic liquid composition ---------------------------------------------------------

TovUrea5LiquidComposition::TovUrea5LiquidComposition(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
    scalarResult_ = 1.0;
}

void TovUrea5LiquidComposition::Bind() { Refresh(); }

void TovUrea5LiquidComposition::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
    // New indices can change the result while the state stamps stay the same, so the scalar must
    // not reuse the old one.
    computed_ = false;
}

// Splits the apparent liquid into molecular and ionic species. Compounds the speciation does not
// cover, such as urea or nitrogen, keep their apparent amount and take part in the final
// normalisation.
double* TovUrea5LiquidComposition::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    TOVPropertyPackage& p = *package_;
    const int n = UreaUsableCount(p, *this);
    const double* x = p.GetComposition();
    std::copy_n(x, n, out);
    scalarResult_ = 1.0;
    computed_ = true;
    const Urea5Roles& r = roles_;
    auto at = [&](int role) { return PresentUreaLnFugCoef5(role, n) ? x[role] : 0.0; };
    // In the vapour, or with almost no ammonia or carbon dioxide, there is nothing to speciate.
    // The apparent composition stands with a scale of 1.
    if (GetPhaseIndex() == 0 || at(r.ammonia) < 1e-9 || at(r.carbonDioxide) < 1e-9) return out;
    double NH3 = 0, CO2 = 0, H2S = 0, W = 0, HCO3 = 0, CO3 = 0, NH2COO = 0, HS = 0, S = 0, NH4 = 0, OH = 0, H = 0;
    SolveUrea5Speciation(NH3, CO2, H2S, W, HCO3, CO3, NH2COO, HS, S, NH4, OH, H, p.GetTemperature(), at(r.water),
                         at(r.ammonia), at(r.carbonDioxide), 0.0, state_);
    auto put = [&](int role, double v) {
        // The floor removes zeros and negative round-off, so the logarithm in ln phi stays
        // defined. A NaN passes through std::max in this argument order and is caught by the check
        // on the sum.
        if (PresentUreaLnFugCoef5(role, n)) out[role] = std::max(v, 1e-15);
    };
    put(r.ammonia, NH3);
    put(r.carbonDioxide, CO2);
    put(r.water, W);
    put(r.bicarbonateIon, HCO3);
    put(r.carbonateIon, CO3);
    put(r.carbamateIon, NH2COO);
    put(r.ammoniumIon, NH4);
    put(r.hydroxideIon, OH);
    put(r.hydrogenIon, H);
    // The carbamate slot carries the sum of the four ions. The volume takes its carbamate
    // correction from this entry.
    put(r.carbamate, HCO3 + CO3 + NH2COO + NH4);
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += out[i];
    if (!(s > 0.0) || !std::isfinite(s)) {
        // A failed speciation leaves the apparent liquid.
        std::copy_n(x, n, out);
        return out;
    }
    for (int i = 0; i < n; ++i) out[i] /= s;
    // The sum before normalising is the moles of species per mole of apparent liquid. The volume
    // multiplies by it to return to the apparent basis.
    scalarResult_ = s;
    return out;
}

double TovUrea5LiquidComposition::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    // CalculateVector recomputes on each call, so the stamps are tested here to avoid solving
    // again for an unchanged state.
    if (RefreshStateStamps() || !computed_) CalculateVector();
    return scalarResult_;
}

// --- ln phi -------------------------------------------------------------------------

TovUreaLnFugCoef5::TovUreaLnFugCoef5(TOVPropertyPackage* package, const std::string& name)
    : TovUreaLnFugCoef5(package, name, false)
{
}

TovUreaLnFugCoef5::TovUreaLnFugCoef5(TOVPropertyPackage* package, const std::string& name, bool lowPressure)
    : UreaFamilyProperty(package, name), lowPressure_(lowPressure)
{
}

TovUreaLnFugCoef5lm::TovUreaLnFugCoef5lm(TOVPropertyPackage* package, const std::string& name)
    : TovUreaLnFugCoef5(package, name, true)
{
}

void TovUreaLnFugCoef5::Bind()
{
    if (package_ == nullptr) return;
    TOVPropertyPackage& p = *package_;
    sander_ = p.GetPropertyByName("TovSander");
    vapourPressure_ = p.GetPropertyByName("TovLnAntoine5VapourPressure");
    // The lm variant takes its species from its own reactor at any pressure. The other one
    // switches between its reactor and the ionic liquid composition.
    reactor_ = p.GetPropertyByName(lowPressure_ ? "TovUreaReactor5lm" : "TovUreaReactor5");
    nrtl_ = p.GetPropertyByName("TovCondNRTLLnGamma");
    liquid_ = p.GetPropertyByName("TovUrea5LiquidComposition");
    if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    // The flashes must not take this class for a primary ln phi.
    primaryCapability_ = 0;
    Refresh();
    bound_ = 1;
}

void TovUreaLnFugCoef5::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
}

// Names the species treated as non-volatile, whose ln phi is set to a fixed low value. The lm list
// holds the ions but not biuret or melamine, and the other list the reverse. An absent role is
// negative and cannot match a compound index.
bool TovUreaLnFugCoef5::Excluded(int i) const
{
    const Urea5Roles& r = roles_;
    if (lowPressure_) {
        for (int k : {r.urea, r.carbamate, r.ammoniumIon, r.bicarbonateIon, r.carbonateIon, r.hydrogenIon,
                      r.hydroxideIon})
            if (k == i) return true;
        return false;
    }
    for (int k : {r.urea, r.carbamate, r.biuret, r.melamine})
        if (k == i) return true;
    return false;
}

// Returns the ln Henry constant of a dissolved gas, or kNotSetValue so that the caller turns to
// another reference. For nitrogen at 400 K it gives 21.536 - 1673.7 / 400 = 17.35.
double TovUreaLnFugCoef5::GasLnHenry(const Urea5Roles& r, int i, double T, double lnT)
{
    // A negative index would otherwise match the role of a gas that is absent from the package.
    if (i < 0) return kNotSetValue;
    if (i == r.nitrogen) return 21.536 - 1673.7 / T;
    if (i == r.oxygen) return 3.56 * lnT - 3410.0 / T - 0.0301 * T + 15.5;
    if (i == r.hydrogen) return UreaLnHenryH2(T);
    if (i == r.methane) return 0.00998 * lnT - 4990.0 / T - 0.0379 * T + 43.2;
    return kNotSetValue;
}

double TovUreaLnFugCoef5::Reference(int i, double T, double lnT, const double* x, const double* lnPsat) const
{
    const Urea5Roles& r = roles_;
    const double gas = GasLnHenry(r, i, T, lnT);
    if (gas != kNotSetValue) return gas;
    // Carbon dioxide dissolved in a mixture uses its Henry constant. Practically pure, it falls
    // through to its own vapour pressure.
    if (i == r.carbonDioxide && !(x[i] > 0.99999999)) return Urea6LnHenryCO2(T);
    return lnPsat != nullptr ? lnPsat[i] : -12321.0;
}

// Builds each ln phi as ln(z / x) + ln gamma + ln reference - ln P, where x is the apparent and z
// the true fraction.
double* TovUreaLnFugCoef5::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    TOVPropertyPackage& p = *package_;
    const int n = UreaUsableCount(p, *this);
    const int length = p.GetStateArrayLength();
    const double* x = p.GetComposition();
    bool negative = false;
    for (int i = 0; i < n; ++i) negative = negative || x[i] < 0.0;
    // A trial composition with a negative fraction has no usable logarithm, so it gets the same
    // neutral ln phi as the vapour.
    if (GetPhaseIndex() == 0 || negative) {
        for (int i = 0; i < n; ++i) out[i] = UreaSoftLimit(0.0);
        return out;
    }
    Fit(saved_, length);
    Fit(true_, length);
    Fit(gamma_, length);
    const double T = p.GetTemperature(), lnT = p.GetLnTemperature(), P = p.GetPressure(), lnP = p.GetLnPressure();
    std::copy_n(x, length, saved_.begin());
    const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
    // The output holds the references until the last loop. They are taken at the apparent
    // composition, before the package is given the true one.
    for (int i = 0; i < n; ++i) out[i] = Reference(i, T, lnT, saved_.data(), lnPsat);
    // Below the switch pressure the non-lm variant changes both the species model and the activity
    // model. The two must change together, because the NRTL model is read at the ionic composition
    // and Sander at the reactor's.
    const bool ionic = !lowPressure_ && P < TovUreaReactor5::kSwitchPressure;
    TOVProperty* species = lowPressure_ ? reactor_ : (ionic ? liquid_ : reactor_);
    TOVProperty* activity = ionic ? nrtl_ : sander_;
    {
        tov::CompositionRestorer restore(p, saved_.data());
        const double* z = species != nullptr ? species->CalculateVector() : nullptr;
        for (int i = 0; i < length; ++i) true_[static_cast<size_t>(i)] = z != nullptr && i < n ? z[i] : saved_[i];
        // The activity model reads its composition from the package, so the true species have to
        // be in place before it is called.
        p.SetComposition(true_.data());
        const double* g = activity != nullptr ? activity->CalculateVector() : nullptr;
        for (int i = 0; i < n; ++i) gamma_[static_cast<size_t>(i)] = g != nullptr ? g[i] : 0.0;
    }
    if (!lowPressure_) p.SetTemperature(T);
    const Urea5Roles& r = roles_;
    // The dissolved gases get a fixed ln gamma in place of the model's value. A value of 5 raises
    // their phi by a factor of about 148.
    const double gas = lowPressure_ ? 0.0 : 5.0;
    for (int k : {r.nitrogen, r.oxygen, r.hydrogen, r.methane})
        if (PresentUreaLnFugCoef5(k, n)) gamma_[static_cast<size_t>(k)] = gas;
    for (int i = 0; i < n; ++i) {
        const double xi = saved_[static_cast<size_t>(i)], zi = true_[static_cast<size_t>(i)];
        // Example: x = 0.2, z = 0.1, ln gamma = 0.3, ln reference = 9 and ln P = 8 give -0.69 +
        // 0.3 + 9 - 8 = 0.61. Absent and non-volatile species get -38, a phi near 3e-17 before the
        // soft limit, which also avoids a logarithm of zero.
        const double v = xi >= kTiny && zi >= kTiny && !Excluded(i)
                             ? std::log(zi / xi) + gamma_[static_cast<size_t>(i)] + out[i] - lnP
                             : -38.0;
        out[i] = UreaSoftLimit(v);
    }
    return out;
}

// --- volume ---------------------------------------------------------------------------

TovUrea5Volume::TovUrea5Volume(TOVPropertyPackage* package, const std::string& name)
    : TovUrea5Volume(package, name, false)
{
}

TovUrea5Volume::TovUrea5Volume(TOVPropertyPackage* package, const std::string& name, bool lowPressure)
    : UreaFamilyProperty(package, name), lowPressure_(lowPressure)
{
    InitWaterSatLiquidDensityCoeffs(water_);
}

TovUrea5lmVolume::TovUrea5lmVolume(TOVPropertyPackage* package, const std::string& name)
    : TovUrea5Volume(package, name, true)
{
}

void TovUrea5Volume::Bind()
{
    if (package_ == nullptr) return;
    liquid_ = package_->GetPropertyByName("TovUrea5LiquidComposition");
    excess_ = package_->GetPropertyByName("TovCondNRTLExcessVolume");
    vapour_ = package_->GetPropertyByName("TovStdPengRobinsonVolume");
    Refresh();
    bound_ = 1;
}

void TovUrea5Volume::Refresh()
{
    if (package_ == nullptr) return;
    const TOVPropertyPackage& p = *package_;
    roles_.Resolve(p);
    const int n = p.GetCompoundCount();
    LoadUreaRackettRows(p, a_, b_, n_, tc_, mw_);
    const size_t length = static_cast<size_t>(std::max(p.GetStateArrayLength(), n));
    saved_.assign(length, 0.0);
    true_.assign(length, 0.0);
}

// Gives one species' liquid volume as molar mass over density, or from the Rackett form when no
// special case applies. Urea's density falls linearly: at 400 K it is 1335 - 0.208 * 101.85 =
// 1313.8.
double TovUrea5Volume::PureVolume(int i, double T) const
{
    const size_t k = static_cast<size_t>(i);
    const Urea5Roles& r = roles_;
    if (i == r.water) return mw_[k] / WaterSatLiquidDensity(T, water_);
    if (i == r.urea) return mw_[k] / (1335.0 - 0.208 * (T - 298.15));
    // Ions and carbamate share a fixed density of 3000, so their volume does not depend on
    // temperature.
    for (int ion : {r.ammoniumIon, r.bicarbonateIon, r.carbamateIon, r.hydrogenIon, r.hydroxideIon, r.carbonateIon,
                    r.carbamate})
        if (i == ion) return mw_[k] / 3000.0;
    return UreaRackettVolume(mw_[k], a_[k], b_[k], n_[k], tc_[k], T);
}

// The lm variant adds the excess volume to the mole-weighted pure volumes at the apparent
// composition. The other one sums over the speciated liquid and scales back by its mole total.
double TovUrea5Volume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrUndefined(vapour_);
    TOVPropertyPackage& p = *package_;
    const int length = p.GetStateArrayLength();
    const int n = std::min(UreaUsableCount(p, *this), static_cast<int>(mw_.size()));
    // A state array longer than the buffers means Refresh has not run since it grew, so no volume
    // is computed.
    if (static_cast<int>(saved_.size()) < length) return scalarResult_ = -12321.0;
    const double T = p.GetTemperature();
    const double* x = p.GetComposition();
    double V = 0.0;
    // A present compound without a pure volume leaves the mixture without one.
    bool lacking = false;
    if (lowPressure_) {
        V = excess_ != nullptr ? excess_->CalculateScalar() : 0.0;
        for (int i = 0; i < n; ++i) {
            if (x[i] == 0.0) continue;
            const double v = PureVolume(i, T);
            lacking = lacking || IsMarkerValue(v);
            V += x[i] * v;
        }
    } else {
        std::copy_n(x, length, saved_.begin());
        {
            tov::CompositionRestorer restore(p, saved_.data());
            // Both the scale and the fractions must be read while the package still holds the
            // apparent liquid. After the next SetComposition the speciation would start from its
            // own result.
            const double f = liquid_ != nullptr ? liquid_->CalculateScalar() : 1.0;
            const double* z = liquid_ != nullptr ? liquid_->CalculateVector() : nullptr;
            for (int i = 0; i < length; ++i)
                true_[static_cast<size_t>(i)] = z != nullptr && i < n ? z[i] : saved_[i];
            p.SetComposition(true_.data());
            const double zc =
                PresentUreaLnFugCoef5(roles_.carbamate, n) ? true_[static_cast<size_t>(roles_.carbamate)] : 0.0;
            // The volume taken off grows with the 1.5 power of the carbamate fraction: 0.04 gives
            // 0.5 * 0.008 = 0.004. It applies to carbamate, water and ammonia.
            const double correction = 0.5 * std::pow(zc, 1.5);
            double S = 0.0, plain = 0.0;
            for (int i = 0; i < n; ++i) {
                const double zi = true_[static_cast<size_t>(i)];
                if (zi == 0.0) continue;
                double v = PureVolume(i, T);
                lacking = lacking || IsMarkerValue(v);
                if (i == roles_.carbamate) v -= correction;
                plain += zi * v;
                S += zi * (i == roles_.water || i == roles_.ammonia ? v - correction : v);
            }
            const double VE = excess_ != nullptr ? excess_->CalculateScalar() : 0.0;
            // If the corrected sum with the excess volume is not positive, the simpler sum takes
            // over. That one leaves out the excess volume and corrects carbamate alone.
            V = VE + S > 0.0 ? f * (VE + S) : f * plain;
        }
        p.SetTemperature(T);
    }
    // A marker value has already been added into V by now, so the sum is meaningless and must be
    // dropped.
    if (lacking) return scalarResult_ = -12321.0;
    // The carbamate correction or the excess volume can outweigh every
    // species' volume: no liquid of that composition has a volume here.
    if (!(V > 0.0)) {
        p.NoteModelFailure(Name() + ": the liquid's volume sum is not positive (the ammonium carbamate "
                                    "correction or the excess volume outweighs the species' volumes)");
        V = -12321.0;
    }
    return scalarResult_ = V;
}

// --- caloric ----------------------------------------------------------------------------

TovUreaEnthalpy5::TovUreaEnthalpy5(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

void TovUreaEnthalpy5::Bind()
{
    if (package_ == nullptr) return;
    reactor_ = package_->GetPropertyByName("TovUreaReactor5");
    residual_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    idealGas_ = package_->GetPropertyByName("TOVPolyEnthalpy");
    excess_ = package_->GetPropertyByName("TovCondNRTLHE");
    Refresh();
    bound_ = 1;
    package_->SetEnthalpyBasis(1);
    // The enthalpy basis belongs to the whole package, so values computed earlier are discarded
    // after it is set.
    package_->InvalidateAllProperties();
}

void TovUreaEnthalpy5::Refresh()
{
    if (package_ == nullptr) return;
    roles_.Resolve(*package_);
    const size_t n = static_cast<size_t>(std::max(package_->GetStateArrayLength(), package_->GetCompoundCount()));
    for (auto* v : {&saved_, &true_, &unit_}) v->assign(n, 0.0);
}

// The branches do not meet: at 405.7055556 K the lower one reaches about -322202 and the upper one
// starts at -307674, a step of some 14528. A temperature difference taken across that point
// includes the step.
double TovUreaEnthalpy5::UreaLiquidEnthalpy(double T)
{
    return T < 405.7055556 ? 107.18208 * (T - 298.15) - 333729.828 : 121.4172 * (T - 405.7055556) - 307673.60383523634;
}

// Here too there is a step, of about 14968 at 423.15 K, from -627921 to -612953.
double TovUreaEnthalpy5::CarbamateLiquidEnthalpy(double T)
{
    return T < 423.15 ? 140.46714 * (T - 298.15) - 645478.956 : 152.39952 * (T - 423.15) - 612952.7535;
}

// Sums the enthalpies of the reactor's true species, adds the excess enthalpy and multiplies by
// the mole total to get back to a mole of feed. Unlike ln phi, it uses the reactor's species at
// any pressure.
double TovUreaEnthalpy5::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = AddDefined(ScalarOrUndefined(idealGas_), ScalarOrUndefined(residual_));
    TOVPropertyPackage& p = *package_;
    const int length = p.GetStateArrayLength();
    const int n = UreaUsableCount(p, *this);
    if (static_cast<int>(saved_.size()) < length) return scalarResult_ = -12321.0;
    const double T = p.GetTemperature();
    const double* hIdeal = idealGas_ != nullptr ? idealGas_->CalculateVector() : nullptr;
    std::copy_n(p.GetComposition(), length, saved_.begin());
    double H = 0.0;
    {
        tov::CompositionRestorer restore(p, saved_.data());
        const double* z = reactor_ != nullptr ? reactor_->CalculateVector() : nullptr;
        const double nT = reactor_ != nullptr ? reactor_->CalculateScalar() : 1.0;
        for (int i = 0; i < length; ++i) true_[static_cast<size_t>(i)] = z != nullptr && i < n ? z[i] : saved_[i];
        p.SetComposition(true_.data());
        // The excess enthalpy must be read now, at the true composition, because the loop below
        // overwrites the package's composition with pure compounds.
        const double HE = excess_ != nullptr ? excess_->CalculateScalar() : 0.0;
        const Urea5Roles& r = roles_;
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            const double zi = true_[static_cast<size_t>(i)];
            if (zi == 0.0) continue;
            double h;
            // Three ions carry a constant enthalpy and three others count as zero, so these terms
            // add nothing to the heat capacity except through the changing amounts.
            if (i == r.bicarbonateIon) h = -692454.852;
            else if (i == r.hydroxideIon) h = -230148.39599999998;
            else if (i == r.carbonateIon) h = -677591.7119999999;
            else if (i == r.hydrogenIon || i == r.ammoniumIon || i == r.carbamateIon) h = 0.0;
            else if (i == r.urea) h = UreaLiquidEnthalpy(T);
            else if (i == r.carbamate) h = CarbamateLiquidEnthalpy(T);
            else {
                // Setting the package to pure compound i makes the Peng-Robinson departure that of
                // the pure liquid, which is added to the compound's ideal-gas enthalpy.
                std::fill(unit_.begin(), unit_.end(), 0.0);
                unit_[static_cast<size_t>(i)] = 1.0;
                p.SetComposition(unit_.data());
                h = AddDefined(hIdeal != nullptr ? hIdeal[i] : 0.0, ScalarOrUndefined(residual_));
            }
            // One present species without an enthalpy makes the whole mixture undefined. Absent
            // species were skipped above and cannot cause this.
            if (IsMarkerValue(h)) {
                sum = kUndefinedValue;
                break;
            }
            sum += zi * h;
        }
        // Example: a total of 0.8 and a sum of -300000 per mole of true species give -240000 per
        // mole of feed.
        H = sum == kUndefinedValue || HE == kUndefinedValue ? kUndefinedValue : nT * (sum + HE);
    }
    p.SetTemperature(T);
    return scalarResult_ = H;
}

TovUreaCp5::TovUreaCp5(TOVPropertyPackage* package, const std::string& name)
    : TovUreaCp5(package, name, "TovUreaEnthalpy5")
{
}

// The class name decides which enthalpy is differentiated, so a variant must pass the enthalpy
// that it is used with.
TovUreaCp5::TovUreaCp5(TOVPropertyPackage* package, const std::string& name, const char* enthalpyClass)
    : TOVProperty(package, name), enthalpyClass_(enthalpyClass)
{
}

TovUreaCp5lm::TovUreaCp5lm(TOVPropertyPackage* package, const std::string& name)
    : TovUreaCp5(package, name, "TovUreaEnthalpy5lm")
{
}

void TovUreaCp5::Bind()
{
    if (package_ == nullptr) return;
    enthalpy_ = package_->GetPropertyByName(enthalpyClass_);
    vapour_ = package_->GetPropertyByName("TovStdPengRobinsonCp");
    idealGas_ = package_->GetPropertyByName("TOVPolyCp");
    bound_ = 1;
}

double TovUreaCp5::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    // The vapour enthalpy is the ideal gas's plus the Peng-Robinson departure.
    if (GetPhaseIndex() == 0) return scalarResult_ = SumOrUndefined(idealGas_, vapour_);
    // In the liquid the heat capacity is the temperature derivative of the bound enthalpy, so the
    // heat of the shifting reactions is included where that enthalpy has it.
    return scalarResult_ = enthalpy_ != nullptr ? enthalpy_->CalculateScalarDT() : -12321.0;
}

// One class serves both enthalpy and entropy. The flag selects the helper properties in Bind and
// the formulas in CalculateScalar.
TovUrea5lmCaloric::TovUrea5lmCaloric(TOVPropertyPackage* package, const std::string& name, bool entropy)
    : UreaFamilyProperty(package, name), entropy_(entropy)
{
}

void TovUrea5lmCaloric::Bind()
{
    if (package_ == nullptr) return;
    idealGas_ = package_->GetPropertyByName(entropy_ ? "TOVPolyEntropy" : "TOVPolyEnthalpy");
    residual_ = package_->GetPropertyByName(entropy_ ? "TovStdPengRobinsonEntropy" : "TovStdPengRobinsonEnthalpy");
    Refresh();
    bound_ = 1;
}

void TovUrea5lmCaloric::Refresh()
{
    if (package_ == nullptr) return;
    roles_.Resolve(*package_);
    const size_t n = static_cast<size_t>(std::max(package_->GetStateArrayLength(), package_->GetCompoundCount()));
    saved_.assign(n, 0.0);
    solvent_.assign(n, 0.0);
}

// Splits the liquid into dissolved gases, valued from their Henry constants, and the remaining
// solvent, valued by the ideal-gas plus Peng-Robinson sum. Without any gas that sum covers the
// whole liquid.
double TovUrea5lmCaloric::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    // The lambda reads whatever composition the package holds when it is called. It therefore
    // gives the mixture here and the gas-free solvent further down.
    auto whole = [&] { return AddDefined(ScalarOrUndefined(idealGas_), ScalarOrUndefined(residual_)); };
    if (GetPhaseIndex() == 0) return scalarResult_ = whole();
    TOVPropertyPackage& p = *package_;
    const int length = p.GetStateArrayLength();
    const int n = UreaUsableCount(p, *this);
    if (static_cast<int>(saved_.size()) < length) return scalarResult_ = -12321.0;
    const double T = p.GetTemperature();
    const double* x = p.GetComposition();
    const Urea5Roles& r = roles_;
    const int gasRoles[] = {r.nitrogen, r.oxygen, r.hydrogen, r.methane};
    double gases = 0.0;
    for (int k : gasRoles)
        if (PresentUreaLnFugCoef5(k, n)) gases += x[k];
    if (!(gases > 0.0)) return scalarResult_ = whole();

    // d ln H/dT by a central step; ln H is smooth in T.
    const double* ideal = idealGas_ != nullptr ? idealGas_->CalculateVector() : nullptr;
    if (ideal == nullptr) return scalarResult_ = kUndefinedValue;
    const double dT = 1e-2, lnT = p.GetLnTemperature(), lnHi = std::log(T + dT), lnLo = std::log(T - dT);
    double value = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!(x[i] > 0.0)) continue;
        const double lnH = TovUreaLnFugCoef5::GasLnHenry(r, i, T, lnT);
        if (lnH == kNotSetValue) continue;
        if (IsMarkerValue(ideal[i])) return scalarResult_ = kUndefinedValue;
        // Each shifted temperature goes in with its own logarithm, because some of the
        // correlations use both.
        const double slope = (TovUreaLnFugCoef5::GasLnHenry(r, i, T + dT, lnHi) -
                              TovUreaLnFugCoef5::GasLnHenry(r, i, T - dT, lnLo)) /
                             (2.0 * dT);
        // The slope terms cancel in H - T S, which leaves R T ln(x H / Pref) on top of the
        // ideal-gas part, so the two results agree with each other. For nitrogen the slope is
        // 1673.7 / T^2, so its enthalpy lies R * 1673.7, about 13900, below the ideal gas at any
        // temperature.
        value += x[i] * (entropy_ ? ideal[i] - kGasConstant * (std::log(x[i]) + lnH - tov::kLnReferencePressure + T * slope)
                                  : ideal[i] - kGasConstant * T * T * slope);
    }
    const double rest = 1.0 - gases;
    // A liquid made up of gases alone has no solvent part, and dividing by such a small remainder
    // would be meaningless.
    if (rest > 1e-12) {
        std::copy_n(x, length, saved_.begin());
        std::fill(solvent_.begin(), solvent_.end(), 0.0);
        // Example: 0.02 nitrogen with 0.49 water and 0.49 ammonia leaves 0.98, so the solvent is
        // set to 0.5 and 0.5 once the gas entries are cleared.
        for (int i = 0; i < n; ++i) solvent_[static_cast<size_t>(i)] = x[i] / rest;
        for (int k : gasRoles)
            if (PresentUreaLnFugCoef5(k, n)) solvent_[static_cast<size_t>(k)] = 0.0;
        double solvent = 0.0;
        {
            tov::CompositionRestorer restore(p, saved_.data());
            p.SetComposition(solvent_.data());
            solvent = whole();
        }
        if (IsMarkerValue(solvent)) return scalarResult_ = kUndefinedValue;
        // The solvent's own mixing entropy counts its fractions within the solvent.
        value += rest * (entropy_ ? solvent - kGasConstant * std::log(rest) : solvent);
    }
    return scalarResult_ = value;
}
