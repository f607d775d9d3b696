/*
 * Computes the conductivity, viscosity and surface tension of a Claus mixture as
 * composition-weighted sums in which all sulfur species share one value and the other compounds
 * take theirs from an empirical property vector. Bind must come first, because it resolves that
 * property and builds the sulfur curves the conductivity and viscosity evaluations dereference.
 * Each CalculateScalar then returns its cached result unless the state is stale, refreshes the
 * species map through PrepareCount and mixes. Phase index 0 selects the vapour branch. An
 * exception during evaluation is swallowed and leaves the previous result in place.
 */
#include "models/sour/KYRClausTransport.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/SafeMath.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRClausThermalConductivity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausSurfaceTension, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

struct Knot {
    // T is stored in kelvin: 850 F becomes (850 - 32) / 1.8 + 273.15 = 727.594.
    double T, value;
};

// Knot temperatures are whole degrees Fahrenheit.
constexpr Knot kVapourConductivity[] = {
    {727.594, 0.0101598}, {755.372, 0.010731},  {810.928, 0.0113714}, {866.483, 0.0114233},
    {922.039, 0.011354},  {977.594, 0.0113887}, {1033.15, 0.0119425}, {1088.71, 0.0126695},
    {1144.26, 0.0132925}, {1199.82, 0.0139329}, {1255.37, 0.0144522},
};

// The value drops from 0.230196 to 0.160964 within 1.667 K, between 366.483 and 368.15 K.
constexpr Knot kLiquidConductivity[] = {
    {294.261, 0.271736}, {310.928, 0.257889}, {322.039, 0.250966}, {333.15, 0.244043}, {344.261, 0.23712},
    {355.372, 0.231927}, {366.483, 0.230196}, {368.15, 0.160964},  {388.15, 0.131541}, {399.817, 0.133272},
    {410.928, 0.135002}, {422.039, 0.136733}, {433.15, 0.140195},  {438.15, 0.140195}, {444.261, 0.143656},
    {455.372, 0.147118}, {466.483, 0.15231},
};

// Values are ln(mu), so whatever reads this curve must exponentiate. From 432.039 to 435.928 K the
// entry climbs from -4.43082 to 2.47694, a thousandfold rise in viscosity that the logarithm keeps
// manageable for interpolation.
constexpr Knot kLiquidLnViscosity[] = {
    {322.039, -2.57843}, {333.15, -3.01375},  {344.261, -3.37476}, {355.372, -3.67704}, {366.483, -3.94531},
    {377.594, -4.20767}, {388.706, -4.43082}, {394.261, -4.50878}, {399.817, -4.60815}, {405.372, -4.7185},
    {410.928, -4.82386}, {416.483, -4.90082}, {422.039, -5.00618}, {427.594, -5.02865}, {430.372, -5.00618},
    {432.039, -4.43082}, {435.928, 2.47694},  {438.706, 3.03655},  {444.261, 3.83148},  {455.372, 4.49184},
    {460.928, 4.53426},  {466.483, 4.50837},  {472.039, 4.40483},  {477.594, 4.28932},  {488.706, 4.03508},
    {499.817, 3.65559},  {510.928, 3.20086},  {522.039, 2.79539},  {533.15, 2.4124},   {544.261, 2.00693},
    {555.372, 1.65026},  {566.483, 1.23041},  {577.594, 0.802962}, {588.706, 0.579818},
};

// Unlike the liquid table these are plain viscosities, not logarithms, and they are not monotonic:
// they peak at 783.15 K and dip at 977.594 K.
constexpr Knot kVapourViscosity[] = {
    {422.039, 0.0000116071}, {477.594, 0.0000134673}, {533.15, 0.0000151786},  {588.706, 0.0000166667},
    {644.261, 0.000018006},  {699.817, 0.0000193452}, {712.761, 0.0000196429}, {755.372, 0.0000205357},
    {783.15, 0.0000206845},  {810.928, 0.0000202381}, {866.483, 0.00001875},   {922.039, 0.0000165179},
    {977.594, 0.0000153274}, {1033.15, 0.0000157738}, {1088.71, 0.0000166667}, {1144.26, 0.0000175595},
    {1199.82, 0.0000184524}, {1255.37, 0.0000193452}, {1310.93, 0.0000202381},
};

// N is deduced from the table, so knots can be added without touching a count. All points go in,
// in ascending T, before the interpolation is built from them.
template <size_t N>
std::unique_ptr<KYRCurve> MakeCurve(const Knot (&knots)[N], const char* kind)
{
    auto curve = std::make_unique<KYRCurve>();
    for (const Knot& k : knots) curve->addpoint(k.T, k.value);
    curve->BuildInterpolation(kind);
    return curve;
}

constexpr const char* kHydrogenSulfide = "7783-06-4";

}  // namespace

// Only the pointer to the name is kept, so the text must outlive the object; the derived
// constructors pass string literals.
ClausTransportProperty::ClausTransportProperty(TOVPropertyPackage* package, const std::string& name,
                                               const char* empirical)
    : ClausSpeciesProperty(package, name), empiricalName_(empirical)
{
}

// Defined here because the header only forward-declares KYRCurve, and the unique_ptr members need
// the complete type to delete it.
ClausTransportProperty::~ClausTransportProperty() = default;

void ClausTransportProperty::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casIndex_ = package_->GetStringConstantIndex("CASN");
        empirical_ = package_->GetPropertyByName(empiricalName_);
    }
    // BuildCurves is virtual and therefore runs from here: called in the base constructor it would
    // reach the empty base version.
    BuildCurves();
    primaryCapability_ = 0;
    // Forces PrepareCount to rebuild the species map at the first evaluation, and the invalid
    // stamps below keep that evaluation from passing as already current.
    species_.Invalidate();
    std::fill(stamps_, stamps_ + kStampCount, kInvalidStamp);
    bound_ = 1;
}

void ClausTransportProperty::UpdateCompoundList() { species_.Update(*package_, casIndex_); }

// Takes the smallest of the mapped, package and state-array counts so that loops stay inside all
// three: 12, 10 and 8 give 8, and a negative count gives 0. The package must not be null. The
// update call is virtual, so for viscosity it also locates H2S again.
int ClausTransportProperty::PrepareCount()
{
    if (!species_.Done()) UpdateCompoundList();
    return std::max(0, std::min({species_.Count(), package_->GetCompoundCount(), package_->GetStateArrayLength()}));
}

// The sum is not divided by the total of x, so the composition has to be normalized already. With
// x = 0.25 of sulfur at 0.14 and 0.75 of a compound at 0.6 it gives 0.035 + 0.45 = 0.485.
double ClausTransportProperty::MixWithSulfur(int n, const double* v, double sulfur) const
{
    const double* x = package_->GetComposition();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double vi = species_.IsSulfur(i) ? sulfur : (v != nullptr ? v[i] : 0.0);
        // A present compound the empirical class has no value for leaves the mixture without one.
        if (x[i] > 1e-38 && IsMarkerValue(vi)) return kUndefinedValue;
        sum += x[i] * vi;
    }
    return sum;
}

KYRClausThermalConductivity::KYRClausThermalConductivity(TOVPropertyPackage* package, const std::string& name)
    : ClausTransportProperty(package, name, "TovEmpirical2TConductivity")
{
}

void KYRClausThermalConductivity::BuildCurves()
{
    vapourCurve_ = MakeCurve(kVapourConductivity, "CUBIC");
    // Straight segments cannot overshoot at the steep drop near 367 K in the liquid table.
    liquidCurve_ = MakeCurve(kLiquidConductivity, "LINEAR");
}

double KYRClausThermalConductivity::LiquidSulfur(double T) { return liquidCurve_->Evaluate(T); }
double KYRClausThermalConductivity::VapourSulfur(double T) { return vapourCurve_->Evaluate(T); }

double KYRClausThermalConductivity::CalculateScalar()
{
    // The stale test comes last, so it is not reached without a package or before Bind.
    if (package_ == nullptr || !bound_ || !Stale()) return scalarResult_;
    try {
        const int n = PrepareCount();
        const double* v = empirical_ != nullptr ? empirical_->CalculateVector() : nullptr;
        const double T = package_->GetTemperature();
        scalarResult_ = MixWithSulfur(n, v, GetPhaseIndex() == 0 ? VapourSulfur(T) : LiquidSulfur(T));
    } catch (...) {
    }
    return scalarResult_;
}

KYRClausViscosity::KYRClausViscosity(TOVPropertyPackage* package, const std::string& name)
    : ClausTransportProperty(package, name, "TovEmpirical2Viscosity")
{
}

void KYRClausViscosity::BuildCurves()
{
    liquidCurve_ = MakeCurve(kLiquidLnViscosity, "CUBIC");
    vapourCurve_ = MakeCurve(kVapourViscosity, "CUBIC");
}

void KYRClausViscosity::UpdateCompoundList()
{
    ClausTransportProperty::UpdateCompoundList();
    // Cleared before the search so that a deleted H2S does not leave an old index behind. If the
    // CAS number occurs twice, the last one wins.
    h2s_ = kNotFound;
    for (int i = 0; i < package_->GetCompoundCount(); ++i)
        if (package_->CompoundStringValue(casIndex_, i) == kHydrogenSulfide) h2s_ = i;
}

double KYRClausViscosity::LiquidSulfurLnMu(double T) { return liquidCurve_->Evaluate(T); }
double KYRClausViscosity::VapourSulfur(double T) { return vapourCurve_->Evaluate(T); }

// Rises with ln x and is clamped to 0..1: x = 0.001 gives 0.0758 * -6.908 + 1.3274 = 0.804, and
// the upper limit is reached near x = 0.0133. The caller passes only x above 1e-12.
double KYRClausViscosity::HydrogenSulfideWeight(double x)
{
    return std::clamp(0.0758 * SafeLog(x) + 1.3274, 0.0, 1.0);
}

double KYRClausViscosity::CalculateScalar()
{
    if (package_ == nullptr || !bound_ || !Stale()) return scalarResult_;
    try {
        const int n = PrepareCount();
        const double* v = empirical_ != nullptr ? empirical_->CalculateVector() : nullptr;
        const double* x = package_->GetComposition();
        const double T = package_->GetTemperature();
        auto ordinary = [&](int i) { return v != nullptr ? v[i] : 0.0; };
        // Vapour values are mixed directly, whereas the liquid branches below add logarithms and
        // exponentiate once at the end.
        if (GetPhaseIndex() == 0) return scalarResult_ = MixWithSulfur(n, v, VapourSulfur(T));
        const double xs = h2s_ >= 0 && h2s_ < n ? x[h2s_] : 0.0;
        if (xs <= 1e-12) {
            // The marker is tested before the exponential, which would turn it into an
            // ordinary-looking number.
            const double lnMu = MixWithSulfur(n, v, LiquidSulfurLnMu(T));
            return scalarResult_ = IsMarkerValue(lnMu) ? kUndefinedValue : BoundedExp(lnMu);
        }
        // s collects the ordinary compounds' share of ln(mu), H2S included; m is the total sulfur
        // fraction, kept apart because only that part is shifted.
        double s = 0.0, m = 0.0;
        for (int i = 0; i < n; ++i) {
            if (species_.IsSulfur(i)) {
                m += x[i];
            } else {
                if (x[i] > 1e-38 && IsMarkerValue(ordinary(i))) return scalarResult_ = kUndefinedValue;
                s += x[i] * ordinary(i);
            }
        }
        if (m <= 0.0) {
            scalarResult_ = BoundedExp(s);
            return scalarResult_;
        }
        double t, u, o = 1.0;
        // t and u are picked by H2S fraction: linear in xs in the two outer ranges, constant in
        // the three between. A limit value belongs to the range above it, except 0.0510925, which
        // stays below. The weight o differs from 1 only in the first range.
        if (xs < 0.0100181) {
            t = 2.2291 - 61.612 * xs, u = 29076.0 * xs - 1011.2, o = HydrogenSulfideWeight(xs);
        } else if (xs < 0.016621) {
            t = 2.104445697, u = -906.8739856;
        } else if (xs < 0.0249163) {
            t = 1.473264231, u = -613.3521208;
        } else if (xs < 0.0359088) {
            t = 1.19794257, u = -491.2302359;
        } else if (xs <= 0.0510925) {
            t = 1.323346498, u = -562.9515927;
        } else {
            t = 11.895 * xs + 0.7834, u = -5287.2 * xs - 342.36;
        }
        // A is the share of the H2S expression in the sulfur term; at A = 0 the pure sulfur curve
        // would stand unchanged. For xs = 0.02 and T = 466.483, t + u / T = 0.1584 and A = 0.8535.
        const double A = o / BoundedExp(t + u / T);
        // Continuing that example, the curve's 4.50837 becomes 0.1465 * 4.50837 - 0.8535 * 4.0785
        // = -2.820 per unit of sulfur fraction.
        const double g = m * ((1.0 - A) * LiquidSulfurLnMu(T) - A * (4.051376445 + 1.357548544 * xs));
        scalarResult_ = BoundedExp(s + g);
    } catch (...) {
    }
    return scalarResult_;
}

KYRClausSurfaceTension::KYRClausSurfaceTension(TOVPropertyPackage* package, const std::string& name)
    : ClausTransportProperty(package, name, "TovEmpirical2SurTen")
{
}

double KYRClausSurfaceTension::SulfurSurfaceTension(double T)
{
    const double t = T - 273.15;
    // The two lines nearly meet at 432.15 K (t = 159): 0.056705 from the lower one and 0.056701
    // from the upper one, which applies at the limit itself. The division by 1000 turns mN/m into
    // N/m.
    return T < 432.15 ? (73.4 - 0.105 * t) / 1000.0 : (65.7 - 0.0566 * t) / 1000.0;
}

double KYRClausSurfaceTension::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!Stale()) return scalarResult_;
    try {
        const int n = PrepareCount();
        // A vapour has no surface tension here, so 0 is stored without asking the empirical class.
        if (GetPhaseIndex() == 0) {
            scalarResult_ = 0.0;
            return 0.0;
        }
        const double* v = empirical_ != nullptr ? empirical_->CalculateVector() : nullptr;
        scalarResult_ = MixWithSulfur(n, v, SulfurSurfaceTension(package_->GetTemperature()));
    } catch (...) {
    }
    return scalarResult_;
}
