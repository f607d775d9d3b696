/*
 * Models a gas phase in which three carboxylic acids form dimers, giving Z, ln phi, ln f, ln gamma
 * and standard-state ln f. The acids' positions come from matching CAS texts and are rebuilt on
 * demand after a compound-list change. Z and ln phi get the dimerisation constant from temperature
 * and pass it with the pressure to DimerFraction. ln f adds composition and pressure to ln phi.
 * The last two classes evaluate their partner at one pure composition after another, so they
 * change the package's composition for a while and put it back before returning.
 */
#include "models/idealgas/TovIdealGasDimerZFactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/CoveredCompounds.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovIdealGasDimerZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasDimerVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasDimerLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasDimerLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasDimerLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasDimerLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// exp(-150): below it ln f is taken as -150.
const double kSmallestFactor = std::exp(-150.0);

// The order must follow the Acid enum, since one index addresses this list, both constant tables
// and the array of positions.
const char* const kAcidCas[TovIdealGasDimerAcids::kAcidCount] = {"64-18-6", "64-19-7", "79-09-4"};

// Coefficients of ln K = a / T - b, with a in kelvin, b dimensionless and K in 1/kPa.
struct DimerConstants {
    double a;
    double b;
};
// Acetic acid has its own pair in the compressibility factor.
constexpr DimerConstants kZConstants[TovIdealGasDimerAcids::kAcidCount] = {
    {7082.1, 21.63}, {7040.956, 28.6212}, {7131.7, 21.434}};
// Formic and propionic acid have the same pairs as in kZConstants, so a change to either belongs
// in both tables if Z and ln phi are to keep using one K for them.
constexpr DimerConstants kLnPhiConstants[TovIdealGasDimerAcids::kAcidCount] = {
    {7082.1, 21.63}, {7081.6, 21.475}, {7131.7, 21.434}};

// A null package is reported like a missing partner, so binding without a package throws.
TOVProperty* RequireDimerPartner(const TOVProperty& self, TOVPropertyPackage* package, const char* partner)
{
    TOVProperty* property = package != nullptr ? package->GetPropertyByName(partner) : nullptr;
    if (property == nullptr)
        throw KYRException("Property " + self.Name() + " needs the property " + std::string(partner) +
                           " in its package");
    return property;
}

}  // namespace

namespace tov {

// For formic acid at 350 K the exponent is 7082.1 / 350 - 21.63 = -1.395, so K is about 0.248 per
// kPa. With a positive, K falls as the temperature rises.
double DimerisationConstant(double a, double b, double T) { return BoundedExp(a / T - b); }

double DimerFraction(double K, double P)
{
    const double radicand = 1.0 / (1.0 + 4.0 * K * P);
    // K comes from an exponential and is not negative, so a negative radicand needs a negative
    // pressure; the test keeps the square root from giving NaN. K = 0.248 and P = 100 give sqrt(1
    // / 100.2), about 0.1.
    return radicand < 0.0 ? 0.0 : std::sqrt(radicand);
}

}  // namespace tov

// --- acid positions ------------------------------------------------------------

void TovIdealGasDimerAcids::Bind()
{
    if (bound_ != 0) return;
    casColumn_ = package_ != nullptr ? package_->GetStringConstantIndex("CASN") : kNotFound;
    // Positions found earlier may rest on another column, so they are searched again after
    // binding.
    acidsCurrent_ = false;
    bound_ = 1;
}

void TovIdealGasDimerAcids::OnCompoundAdded(int index)
{
    // The flag is cleared before the base class handles the notice, so an evaluation started from
    // there would not use old positions. The other three notices keep the same order.
    acidsCurrent_ = false;
    TOVProperty::OnCompoundAdded(index);
}
void TovIdealGasDimerAcids::OnCompoundDeleted(int index)
{
    acidsCurrent_ = false;
    TOVProperty::OnCompoundDeleted(index);
}
void TovIdealGasDimerAcids::OnCompoundsExchanged(int i, int j)
{
    acidsCurrent_ = false;
    TOVProperty::OnCompoundsExchanged(i, j);
}
void TovIdealGasDimerAcids::OnCompoundMoved(int from, int to)
{
    acidsCurrent_ = false;
    TOVProperty::OnCompoundMoved(from, to);
}

void TovIdealGasDimerAcids::RefreshAcids()
{
    // Clearing first lets an acid that has left the package return to kNotFound. Water, acetic and
    // formic acid in that order give positions 2, 1 and kNotFound.
    std::fill(std::begin(acids_), std::end(acids_), kNotFound);
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    for (int i = 0; i < n; ++i) {
        const std::string& cas = package_->CompoundStringValue(casColumn_, i);
        for (int a = 0; a < kAcidCount; ++a)
            if (cas == kAcidCas[a]) {
                acids_[a] = i;
                // This leaves only the search over acids; the compound loop goes on, so if two
                // compounds carry the same CAS text the later one is kept.
                break;
            }
    }
    acidsCurrent_ = true;
}

int TovIdealGasDimerAcids::AcidIndex(int acid)
{
    if (acid < 0 || acid >= kAcidCount) return kNotFound;
    if (!acidsCurrent_) RefreshAcids();
    return acids_[acid];
}

double TovIdealGasDimerZFactor::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    // The positions must be current before the sum below, which uses them to leave the acids out.
    // An absent acid holds a negative index and so excludes no compound.
    if (!acidsCurrent_) RefreshAcids();
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    double z = 0.0;
    for (int j = 0; x != nullptr && j < n; ++j)
        if (j != acids_[kFormic] && j != acids_[kAcetic] && j != acids_[kPropionic]) z += x[j];
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    for (int a = 0; x != nullptr && a < kAcidCount; ++a) {
        const int i = acids_[a];
        // Skips an acid that is absent or lies beyond the part of the composition that can be
        // read.
        if (i < 0 || i >= n) continue;
        const double e = tov::DimerFraction(tov::DimerisationConstant(kZConstants[a].a, kZConstants[a].b, T), P);
        z += 0.5 * x[i] * (2.0 - e);
    }
    return scalarResult_ = z;
}

double* TovIdealGasDimerLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!acidsCurrent_) RefreshAcids();
    const int n = CoveredCompounds(package_, GetCompoundArrayLength());
    // Zero is the result for non-acids and for acids skipped below, so only acids that are present
    // need to be written afterwards.
    std::fill(out, out + n, 0.0);
    const double* x = package_->GetComposition();
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    for (int a = 0; x != nullptr && a < kAcidCount; ++a) {
        const int i = acids_[a];
        // Written as a negated comparison so that a NaN fraction is skipped as well.
        if (i < 0 || i >= n || !(x[i] > kAbsentFraction)) continue;
        const double e =
            tov::DimerFraction(tov::DimerisationConstant(kLnPhiConstants[a].a, kLnPhiConstants[a].b, T), P);
        const double f = (2.0 - 2.0 * e) / (2.0 - e);
        // The factor is 0 when e is 1, and its logarithm would be minus infinity; the floor keeps
        // the result finite.
        out[i] = f >= kSmallestFactor ? std::log(f) : -150.0;
    }
    return out;
}

// --- ln fugacity -----------------------------------------------------------------

void TovIdealGasDimerLnFug::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = RequireDimerPartner(*this, package_, "TovIdealGasDimerLnFugCoef");
    bound_ = 1;
}

double* TovIdealGasDimerLnFug::CalculateVector()
{
    double* out = values_.get();
    // The stamps are tested last, so a call that stops at a null pointer does not record the state
    // as evaluated.
    if (out == nullptr || lnPhi_ == nullptr || !RefreshStateStamps()) return out;
    const double* lnPhi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    const int n = std::min(CoveredCompounds(package_, GetCompoundArrayLength()), lnPhi_->GetCompoundArrayLength());
    const double lnP = package_->GetLnPressure();
    // Fractions up to 1e-38 use the fixed logarithm, about -87.498, so std::log never receives
    // zero. For x = 0.5, ln phi = 0 and P = 100 kPa the sum is 4.605 - 0.693 = 3.912.
    for (int i = 0; lnPhi != nullptr && x != nullptr && i < n; ++i)
        out[i] = lnP + lnPhi[i] + (x[i] <= kAbsentFraction ? kLnAbsentFraction : std::log(x[i]));
    return out;
}

// --- pure-compound evaluations ---------------------------------------------------

TovIdealGasDimerPureCompoundProperty::TovIdealGasDimerPureCompoundProperty(TOVPropertyPackage* package,
                                                                           const std::string& name,
                                                                           const char* partner)
    : TOVProperty(package, name), partnerClass_(partner)
{
}

void TovIdealGasDimerPureCompoundProperty::Bind()
{
    if (bound_ != 0) return;
    // The partner's name is held as a bare pointer, so it has to outlive the object; the derived
    // classes pass string literals.
    partner_ = RequireDimerPartner(*this, package_, partnerClass_);
    SizeWork();
    bound_ = 1;
}

// Both buffers need one entry per compound, because the unit composition handed to the package is
// read from unit_ and the real one is kept in saved_. Exchanges and moves need no call: the count
// stays the same and the contents are rewritten at each recalculation.
void TovIdealGasDimerPureCompoundProperty::SizeWork()
{
    const size_t n = package_ != nullptr ? static_cast<size_t>(std::max(0, package_->GetCompoundCount())) : 0;
    unit_.assign(n, 0.0);
    saved_.assign(n, 0.0);
}

void TovIdealGasDimerPureCompoundProperty::OnCompoundAdded(int index)
{
    SizeWork();
    TOVProperty::OnCompoundAdded(index);
}

void TovIdealGasDimerPureCompoundProperty::OnCompoundDeleted(int index)
{
    SizeWork();
    TOVProperty::OnCompoundDeleted(index);
}

TovIdealGasDimerLnActCoef::TovIdealGasDimerLnActCoef(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasDimerPureCompoundProperty(package, name, "TovIdealGasDimerLnFugCoef")
{
}

double* TovIdealGasDimerLnActCoef::CalculateVector()
{
    // The first function runs at the real composition and the second once for each pure compound.
    // A non-acid has ln phi = 0 in both, so its ln gamma is 0.
    return OverUnitCompositions(
        [this](int n) {
            mixture_.resize(saved_.size());
            const double* lnPhi = partner_->CalculateVector();
            // The values must be copied, because the partner writes each pure-compound result into
            // the same array.
            std::copy(lnPhi, lnPhi + n, mixture_.begin());
        },
        [this](int i) { return mixture_[static_cast<size_t>(i)] - partner_->CalculateVector()[i]; });
}

TovIdealGasDimerLnStdStateFug::TovIdealGasDimerLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasDimerPureCompoundProperty(package, name, "TovIdealGasDimerLnFug")
{
}

double* TovIdealGasDimerLnStdStateFug::CalculateVector()
{
    // No mixture value is needed, so the first function is empty. At the unit composition ln x is
    // 0, which leaves ln P + ln phi; a non-acid at 100 kPa gets 4.605.
    return OverUnitCompositions([](int) {}, [this](int j) { return partner_->CalculateVector()[j]; });
}
