/*
 * Turns the apparent composition of an ammonia, carbon dioxide and urea mixture into ln phi,
 * enthalpy and molar volume. For a reacting liquid the roles map package indexes to engine
 * species, the engine solves the equilibrium, and the true amounts feed either an NRTL model for
 * ln phi or a cubic-equation volume for the density. The enthalpy is passed straight through from
 * another property. Bind looks up the helper properties, Refresh resolves the roles, and the
 * calculate methods return their stored result when the state stamps report no change. The density
 * swaps the package composition while it works and then puts it back.
 */
#include "models/urea/TovUreaLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUreaLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaDensity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using E = UreaEquilibriumEngine;
// exp(87.498) is about 1e38, so a log held inside this limit has a finite exponential, and
// -kLnLimit is the log of 1e-38.
constexpr double kLnLimit = 87.49823353;

// The role test must come first: kNotFound is negative and must not index x. A fraction exactly at
// kAbsentFraction counts as absent.
bool Present(int role, const double* x) { return role != TOVProperty::kNotFound && x[role] > kAbsentFraction; }

// NRTL B(i, j) in K: water, ammonia, CO2, urea, carbamate, bicarbonate.
constexpr double kNrtlB[6][6] = {
    {0, 1849.2252, 2321.4292, -36159.805, 227682.15, -4992.2923},
    {-1084.1562, 0, -299.54265, -32691.738, -32286.577, -10458.551},
    {-551.82355, 3981.7778, 0, -31576.124, -30790.756, -6861.0855},
    {-4110.0371, -1597.12, 5723.7879, 0, 263906.15, 268578.64},
    {178133.61, -1874.4426, -1981.5001, 326717.15, 0, 160982.15},
    {-2330.5063, 6063.4481, 197.31037, 385327.15, 201022.15, 0},
};

// One NaN or infinity rejects the whole array, which is how callers detect a failed solve. An n of
// zero or less passes.
bool AllFinite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

void UreaSynthesisRoles::Resolve(const TOVPropertyPackage& package)
{
    // The slots hold the addresses of this object's members, so the lookup fills the roles in
    // place.
    const TovCasnSlot slots[] = {
        {GetKnownCompoundCAS(0), &water},      {GetKnownCompoundCAS(3), &ammonia},
        {GetKnownCompoundCAS(4), &carbonDioxide}, {GetKnownCompoundCAS(29), &urea},
        {GetKnownCompoundCAS(11), &oxygen},    {GetKnownCompoundCAS(12), &nitrogen},
        {GetKnownCompoundCAS(30), &biuret},    {GetKnownCompoundCAS(31), &carbamate},
        {GetKnownCompoundCAS(32), &bicarbonate}, {GetKnownCompoundCAS(33), &melamine},
    };
    package.ResolveCompoundIndicesByCasn(slots);
}

// Oxygen, nitrogen, biuret and melamine have no engine species here and are left out.
void UreaSynthesisRoles::EngineInput(const double* x, double* z) const
{
    auto at = [x](int role) { return role != TOVProperty::kNotFound ? x[role] : 0.0; };
    // Clears species that no assignment below reaches, since z is a member buffer reused between
    // calls.
    std::fill(z, z + E::kSpecies, 0.0);
    z[E::kWater] = at(water);
    z[E::kAmmonia] = at(ammonia);
    z[E::kCarbonDioxide] = at(carbonDioxide);
    // Both salts bring one ammonium per anion, so the sum keeps the charges balanced: 0.10
    // carbamate and 0.02 bicarbonate give 0.12 ammonium.
    z[E::kAmmonium] = at(carbamate) + at(bicarbonate);
    z[E::kBicarbonate] = at(bicarbonate);
    z[E::kCarbamate] = at(carbamate);
    z[E::kUrea] = at(urea);
}

bool UreaSynthesisRoles::Reactive(const double* x) const { return Present(ammonia, x) && Present(carbonDioxide, x); }

// Builds tau and G, then the column sums S and C, then ln gamma from both. The order of y must
// match the rows of kNrtlB. A pure component gets ln gamma 0, hence gamma 1, because its diagonal
// tau is 0 and its G is 1.
void UreaMolecularNrtlGamma(double T, const double* y, double* gamma)
{
    double tau[6][6], G[6][6], S[6], C[6];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            tau[i][j] = kNrtlB[i][j] / T;
            G[i][j] = std::exp(-(i == j ? 0.0 : 0.2) * tau[i][j]);
        }
    for (int j = 0; j < 6; ++j) {
        S[j] = C[j] = 0.0;
        for (int k = 0; k < 6; ++k) {
            S[j] += y[k] * G[k][j];
            C[j] += y[k] * G[k][j] * tau[k][j];
        }
    }
    for (int i = 0; i < 6; ++i) {
        double lnGamma = C[i] / S[i];
        for (int j = 0; j < 6; ++j) lnGamma += y[j] * G[i][j] / S[j] * (tau[i][j] - C[j] / S[j]);
        // Clamping before exp avoids overflow, and the 0.001 floor takes over below ln gamma of
        // about -6.9. A NaN passes both steps and is caught by the finite check in
        // CalculateVector.
        if (std::fabs(lnGamma) > kLnLimit) lnGamma = std::copysign(kLnLimit, lnGamma);
        gamma[i] = std::max(std::exp(lnGamma), 0.001);
    }
}

void UreaReferenceFugacities(double T, double* f)
{
    // Holds the correlations at their 1000 K value for higher temperatures.
    const double t = std::min(T, 1000.0), lnT = std::log(t);
    f[0] = 100.0 * std::exp(57.042 - 7004.8 / t - 6.6689 * lnT + 0.0035888 * t - 8.5054e-07 * t * t);
    f[1] = 100.0 * std::exp(16.411 - 3531.9 / t - 0.018522 * t + 0.39773 * lnT + 9.9178e-06 * t * t);
    f[2] = 100.0 * std::exp(6.3208 - 2642.3 / t - 0.039322 * t + 2.7347 * lnT + 2.6718e-05 * t * t);
}

// --- ln phi -------------------------------------------------------------------

const char* const TovUreaLnFugCoef::kReactionTexts[E::kReactions] = {
    "CO2(l) + 2NH3(l) = H2NCOO-(l) + NH4+(l)",
    "CO2(l) + NH3(l) + H2O(l) = HCO3-(l) + NH4+(l)",
    "CO2(l) + NH3(l) = H2NCOOH(l)",
    "H2NCOO-(l) + NH4+(l) = H2NCONH2(l) + H2O(l)",
    "2H2NCONH2(l) = H2NCONHCONH2(l) + NH3(l)",
};

namespace {

// A list that already has entries is left as it is, so flags set earlier survive another Bind. By
// default the carbamic acid and biuret reactions, entries 2 and 4, are off.
void FillReactionList(TOVProperty& property)
{
    // Follows the order of kReactionTexts, which is also the order of the engine switches.
    constexpr uint8_t kActive[E::kReactions] = {1, 1, 0, 1, 0};
    if (!property.GetReactions().empty()) return;
    for (int j = 0; j < E::kReactions; ++j) property.AddReaction(TovUreaLnFugCoef::kReactionTexts[j], kActive[j]);
}

}  // namespace

TovUreaLnFugCoef::TovUreaLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

// A helper that is not found stays null, and Compute then does without it. The roles are reset
// here and hold no indexes until Refresh resolves them.
void TovUreaLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        nrtl_ = package_->GetPropertyByName("TovCondNRTLLnFugCoef");
    }
    roles_ = UreaSynthesisRoles{};
    engine_.outerTolerance = 1e-8;
    FillReactionList(*this);
    bound_ = 1;
}

void TovUreaLnFugCoef::OnCompoundAdded(int index)
{
    UreaFamilyProperty::OnCompoundAdded(index);
    bound_ = 1;
}

// Invalidate follows the lookup because a stored result may rest on the old indexes.
void TovUreaLnFugCoef::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
    Invalidate();
}

double* TovUreaLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    // Taking the smaller of the two lengths keeps the writes inside values_.
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    Compute(out, n);
    // A value that is not finite anywhere: every ln phi 0.
    if (!AllFinite(out, n)) std::fill(out, out + n, 0.0);
    return out;
}

// Works in layers that overwrite one another, so their order matters: Peng-Robinson values for the
// whole vector, speciated values for a reacting liquid, NRTL values when the package has melamine,
// and last the fixed value for the salts, urea and biuret.
void TovUreaLnFugCoef::Compute(double* out, int n)
{
    TOVPropertyPackage& p = *package_;
    const double* x = p.GetComposition();
    // The limits keep the correlations below within 150 to 1000 K. The pressure is used as given.
    const double T = std::clamp(p.GetTemperature(), 150.0, 1000.0);
    const double P = p.GetPressure();
    const bool liquid = GetPhaseIndex() == 1;
    const bool reactive = roles_.Reactive(x);
    const auto& list = GetReactions();
    // Runs once, at the first evaluation with both reactants present, whatever the phase. With no
    // flag set, reactionsEnabled_ stays 0 and the liquid keeps its Peng-Robinson values.
    if (reactive && firstEvaluation_ != 0) {
        reactionsEnabled_ = 0;
        for (const auto& r : list)
            if (r.flag != 0) reactionsEnabled_ = 1;
        if (reactionsEnabled_ != 0)
            for (int j = 0; j < E::kReactions && j < static_cast<int>(list.size()); ++j)
                engine_.switches[static_cast<size_t>(j)] = list[static_cast<size_t>(j)].flag != 0 ? 1 : 0;
        firstEvaluation_ = 0;
    }
    const double* pr = pengRobinson_ != nullptr ? pengRobinson_->CalculateVector() : nullptr;
    // Without the helper the base layer is 0, the ideal-gas value.
    for (int i = 0; i < n; ++i) out[i] = pr != nullptr ? pr[i] : 0.0;

    if (reactive && reactionsEnabled_ != 0 && liquid) {
        roles_.EngineInput(x, z_.data());
        // The urea formation flag is read again before each solve, unlike the other flags, which
        // are copied once above.
        if (list.size() > 3) engine_.switches[3] = list[3].flag != 0 ? 1 : 0;
        engine_.Solve(T, z_.data());
        n_ = engine_.n;
        // A solve that went non-finite falls back to the apparent composition.
        if (!AllFinite(n_.data(), E::kSpecies)) n_ = z_;
        // Ammonium is left out of the sum because each anion here stands for its whole salt, and
        // adding the cation would count the salts twice.
        const double S = n_[E::kWater] + n_[E::kAmmonia] + n_[E::kCarbonDioxide] + n_[E::kBicarbonate] +
                         n_[E::kCarbamate] + n_[E::kUrea];
        // The order changes from that of the sum to match kNrtlB: urea comes before carbamate and
        // bicarbonate.
        const double y[6] = {n_[E::kWater] / S,     n_[E::kAmmonia] / S,   n_[E::kCarbonDioxide] / S,
                             n_[E::kUrea] / S,      n_[E::kCarbamate] / S, n_[E::kBicarbonate] / S};
        double gamma[6], f0[3];
        UreaMolecularNrtlGamma(T, y, gamma);
        UreaReferenceFugacities(T, f0);
        // A bell curve centred on 469.26 K with a width of 10 K. D is 1 at the centre and exp(-2)
        // = 0.135 at 449.26 K, where the ammonia factor becomes 1 - 0.07 * 0.135 = 0.991. The
        // exponent is never positive, so its limit is the negative one.
        double exponent = -0.5 * ((T - 469.26) / 10.0) * ((T - 469.26) / 10.0);
        if (std::fabs(exponent) > kLnLimit) exponent = -kLnLimit;
        const double D = std::exp(exponent);
        // Dividing by the apparent fraction x makes phi * x * P equal the fugacity of the true
        // species. The callers test Present first, so x is not zero. A species used up by the
        // reactions gets the lower limit in place of log(0).
        auto lnPhi = [&](int role, double factor, double yi, double g, double f) {
            out[role] = yi <= kAbsentFraction ? -kLnLimit : std::log((1.0 - factor * D) * yi * g * f / (P * x[role]));
        };
        if (Present(roles_.ammonia, x)) lnPhi(roles_.ammonia, 0.07, y[1], gamma[1], f0[1]);
        if (Present(roles_.carbonDioxide, x)) lnPhi(roles_.carbonDioxide, 0.02, y[2], gamma[2], f0[2]);
        // Water enters with gamma 1 in place of gamma[0], and its factor of 0.5 halves its
        // fugacity at the centre of the bell curve.
        if (Present(roles_.water, x)) lnPhi(roles_.water, 0.5, y[0], 1.0, f0[0]);
        const double lnP = std::log(P);
        // Nitrogen and oxygen share this ln fugacity curve, and subtracting ln P turns it into ln
        // phi. At 450 K and 15000 kPa it is 15.23, giving 5.61 for oxygen; the pressure term adds
        // 0.12 for nitrogen.
        const double gas = 0.00015994 * T * T - 0.156404 * T + 53.2191;
        if (Present(roles_.nitrogen, x)) out[roles_.nitrogen] = gas + 0.03 * P / (8.31439 * T) - lnP;
        if (Present(roles_.oxygen, x)) out[roles_.oxygen] = gas - lnP;
    }
    // The test is whether melamine is in the package, not whether its fraction is above zero.
    if (roles_.melamine != kNotFound && liquid && nrtl_ != nullptr) {
        const double* nrtl = nrtl_->CalculateVector();
        // Water is not in this list, so its speciated value is replaced too. Absent roles are
        // negative and cannot match i.
        const int keep[] = {roles_.ammonia, roles_.carbonDioxide, roles_.oxygen,    roles_.nitrogen,
                            roles_.urea,    roles_.biuret,        roles_.carbamate, roles_.bicarbonate};
        for (int i = 0; nrtl != nullptr && i < n; ++i)
            if (std::find(std::begin(keep), std::end(keep), i) == std::end(keep)) out[i] = nrtl[i];
    }
    // Runs last and for non-reacting liquids too, so no earlier layer shows through. exp(-35) is
    // about 6e-16, which leaves these compounds practically nonvolatile.
    if (liquid)
        for (int role : {roles_.urea, roles_.biuret, roles_.carbamate, roles_.bicarbonate})
            if (role != kNotFound && role < n) out[role] = -35.0;
}

// --- enthalpy -----------------------------------------------------------------

TovUreaEnthalpy::TovUreaEnthalpy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovUreaEnthalpy::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) enthalpy_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    bound_ = 1;
}

void TovUreaEnthalpy::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    bound_ = 1;
}

double TovUreaEnthalpy::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    // -12321 marks a result that cannot be computed because the helper property was not found.
    scalarResult_ = enthalpy_ != nullptr ? enthalpy_->CalculateScalar() : -12321.0;
    return scalarResult_;
}

// --- molar volume ---------------------------------------------------------------

TovUreaDensity::TovUreaDensity(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

void TovUreaDensity::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) volume_ = package_->GetPropertyByName("TovTranslatedPengRobinsonV");
    roles_ = UreaSynthesisRoles{};
    engine_.outerTolerance = 1e-8;
    FillReactionList(*this);
    bound_ = 1;
}

void TovUreaDensity::OnCompoundAdded(int index)
{
    UreaFamilyProperty::OnCompoundAdded(index);
    bound_ = 1;
}

// Both buffers take the package's state length, and CalculateScalar limits its loops to the size
// of saved_.
void TovUreaDensity::Refresh()
{
    if (package_ != nullptr) {
        roles_.Resolve(*package_);
        const size_t n = static_cast<size_t>(std::max(package_->GetStateArrayLength(), 0));
        saved_.assign(n, 0.0);
        trueComposition_.assign(n, 0.0);
    }
    Invalidate();
}

double TovUreaDensity::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    TOVPropertyPackage& p = *package_;
    const double* x = p.GetComposition();
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(saved_.size()));
    if (volume_ == nullptr) return scalarResult_ = -12321.0;
    // Vapour, a mixture lacking ammonia or carbon dioxide, and an empty compound list take the
    // helper's volume at the package composition.
    if (GetPhaseIndex() == 0 || !roles_.Reactive(x) || n <= 0) return scalarResult_ = volume_->CalculateScalar();

    roles_.EngineInput(x, z_.data());
    engine_.Solve(p.GetTemperature(), z_.data());
    auto nTrue = engine_.n;
    if (!AllFinite(nTrue.data(), E::kSpecies)) nTrue = z_;
    std::copy_n(x, n, saved_.begin());
    // Starting from the apparent composition keeps compounds the engine does not know, such as
    // nitrogen, at their own amounts.
    std::copy_n(x, n, trueComposition_.begin());
    auto put = [&](int role, double value) {
        if (role != kNotFound && role < n) trueComposition_[static_cast<size_t>(role)] = value;
    };
    put(roles_.ammonia, nTrue[E::kAmmonia]);
    put(roles_.carbonDioxide, nTrue[E::kCarbonDioxide]);
    put(roles_.water, nTrue[E::kWater]);
    put(roles_.urea, nTrue[E::kUrea]);
    put(roles_.carbamate, nTrue[E::kCarbamate]);
    put(roles_.bicarbonate, nTrue[E::kBicarbonate]);
    // S is the true moles per apparent mole. With 0.4 ammonia, 0.2 CO2 and 0.4 water, forming 0.1
    // carbamate leaves 0.2, 0.1 and 0.4, so S is 0.8.
    double S = 0.0;
    for (int i = 0; i < n; ++i) S += trueComposition_[static_cast<size_t>(i)];
    for (int i = 0; i < n; ++i) trueComposition_[static_cast<size_t>(i)] /= S;
    double V = 0.0;
    {
        // Lives in its own block so that the apparent composition is back before the stamps are
        // taken below.
        tov::CompositionRestorer restore(p, saved_.data());
        p.SetComposition(trueComposition_.data());
        V = volume_->CalculateScalar();
    }
    // Swapping the composition moved the package state; without this the next call would
    // recalculate at an unchanged state.
    RefreshStateStamps();
    trueAmount_ = S;
    // V is per true mole, so a V of 30 with S at 0.8 gives 24 per apparent mole.
    return scalarResult_ = V * S;
}
