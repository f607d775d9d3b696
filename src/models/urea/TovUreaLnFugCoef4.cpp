/*
 * Computes ln phi, enthalpy, volume and excess volume for a reacting liquid of water, ammonia,
 * CO2, urea and their ions, with Peng-Robinson properties for the vapour. In the liquid, ln phi
 * joins activity coefficients to reference fugacities in T and P, and the enthalpy takes its
 * species values largely from T slopes of such references, weighted by the flash reactor's true
 * fractions. The role indices steer both, so they are resolved again whenever compounds are added,
 * deleted, exchanged or moved. Each calculation first asks RefreshStateStamps and hands back the
 * stored result if that returns false. Enthalpy and volume put trial compositions into the shared
 * package, so they must restore the original and then stamp the state again.
 */
#include "models/urea/TovUreaLnFugCoef4.h"

#include <algorithm>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "models/PropertyScalar.h"
#include "models/transport/TransportSupport.h"
#include "models/urea/UreaSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUreaLnFugCoef4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEnthalpy4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEntropy4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaCp4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaCv4, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovReactiveExcessVolume, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The liquid branch's Peng-Robinson parts on the liquid root where the
// package's phase type picks none among three (the overall type of a feed),
// the type put back on leaving.
class Urea4LiquidRootScope {
public:
    explicit Urea4LiquidRootScope(TOVPropertyPackage& p) : p_(p), type_(p.GetPhaseType())
    {
        // Types 1 and 5 stay as they are; any other type is replaced by 1 until the destructor
        // runs.
        if (type_ != 1 && type_ != 5) p_.SetPhaseType(1);
    }
    // A copy would write the stored phase type back a second time, at the end of its own life.
    Urea4LiquidRootScope(const Urea4LiquidRootScope&) = delete;
    Urea4LiquidRootScope& operator=(const Urea4LiquidRootScope&) = delete;
    ~Urea4LiquidRootScope() { p_.SetPhaseType(type_); }

private:
    TOVPropertyPackage& p_;
    int type_;
};

}  // namespace

double UreaSoftLimit(double v) { return SmoothClamp(v, tov::LnPhiClampThreshold(), tov::LnPhiClampLimit()); }

// Each slot ties a registry code to the member that receives the compound's index. The result
// holds only for the current compound order, which is why every compound event handler calls this
// again.
void Urea4Roles::Resolve(const TOVPropertyPackage& package)
{
    const TovCasnSlot slots[] = {
        {GetKnownCompoundCAS(0), &water},      {GetKnownCompoundCAS(3), &ammonia},  {GetKnownCompoundCAS(4), &carbonDioxide},
        {GetKnownCompoundCAS(29), &urea},      {GetKnownCompoundCAS(30), &biuret}, {GetKnownCompoundCAS(12), &nitrogen},
        {GetKnownCompoundCAS(11), &oxygen},    {"KYR-38", &carbamateIon},          {"KYR-39", &ammoniumIon},
        {"KYR-40", &bicarbonateIon},           {"KYR-41", &fourthIon},             {"108-78-1", &melamine},
    };
    package.ResolveCompoundIndicesByCasn(slots);
}

bool Urea4Roles::NonVolatile(int i) const
{
    // An absent role holds the negative kNotFound. Without this test, asking about an absent
    // compound would match any other absent role and return true.
    if (i < 0) return false;
    for (int r : {urea, biuret, carbamateIon, ammoniumIon, bicarbonateIon, fourthIon, melamine})
        if (r == i) return true;
    return false;
}

// True for exactly those compounds that the liquid ln phi loop leaves at their Peng-Robinson
// value. LiquidEnthalpy relies on this to pick the matching enthalpy, so a role given its own
// liquid formula there must be excluded here too.
bool Urea4Roles::KeepsPengRobinsonLnPhi(int i) const
{
    return i >= 0 && i != water && i != ammonia && i != carbonDioxide && i != nitrogen && i != oxygen &&
           !NonVolatile(i);
}

// --- ln phi ---------------------------------------------------------------------

TovUreaLnFugCoef4::TovUreaLnFugCoef4(TOVPropertyPackage* package, const std::string& name)
    : ReactiveProperty(package, name)
{
    // The flash reactor forms the ions: the package is a reacting system.
    reactive_ = 1;
    // These coefficients feed the saturated water density, from which the liquid ln phi gets the
    // molar volume in water's pressure term.
    InitWaterSatLiquidDensityCoeffs(water_);
}

void TovUreaLnFugCoef4::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        sander_ = package_->GetPropertyByName("TovSander");
        pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        roles_.Resolve(*package_);
    }
    bound_ = 1;
}

void TovUreaLnFugCoef4::OnCompoundAdded(int index)
{
    // The base class handles the event first; the roles are then looked up afresh because an index
    // found earlier may now belong to another compound.
    TOVProperty::OnCompoundAdded(index);
    if (package_ != nullptr) roles_.Resolve(*package_);
}

void TovUreaLnFugCoef4::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    if (package_ != nullptr) roles_.Resolve(*package_);
}

void TovUreaLnFugCoef4::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    if (package_ != nullptr) roles_.Resolve(*package_);
}

void TovUreaLnFugCoef4::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    if (package_ != nullptr) roles_.Resolve(*package_);
}

// ln of water's reference fugacity in kPa; adding ln 100 multiplies the correlation's result by
// 100. At 298.15 K the sum is about 1.151, so the fugacity is about 3.16 kPa, close to water's
// vapour pressure. LiquidEnthalpy holds the T derivative of this expression written out by hand,
// so a changed coefficient must be changed there as well.
double TovUreaLnFugCoef4::WaterReference(double T)
{
    return std::log(100.0) + 57.042 - 7004.8 / T + 0.0035888 * T - 6.6689 * std::log(T) - 8.5054e-7 * T * T;
}

// Pressure correction to the CO2 reference, zero where P equals the water vapour pressure. SC acts
// as a molar volume in m3/kmol: at 298.15 K it is 0.1227 - 0.2537 + 0.1632 = 0.0322, so 10,000 kPa
// adds about 0.13 to ln phi.
double TovUreaLnFugCoef4::CarbonDioxideVolumeTerm(double T, double P)
{
    const double SC = 10909.1 / (T * T) - 75.6379 / T + 0.163193;
    return (P - WaterVapourPressure(T)) * SC / (kGasConstant * T);
}

// Equals -R T^2 times the T derivative of CarbonDioxideVolumeTerm at constant P, so the two must
// change together. In SCless the 1/T^2 coefficient is tripled and the 1/T coefficient doubled,
// because -T dSC/dT adds two more of the first and one more of the second.
double TovUreaLnFugCoef4::CarbonDioxideVolumeEnthalpy(double T, double P)
{
    const double SC = 10909.1 / (T * T) - 75.6379 / T + 0.163193;
    // SC - T dSC/dT, and the water vapour pressure's own slope.
    const double SCless = 3.0 * 10909.1 / (T * T) - 2.0 * 75.6379 / T + 0.163193;
    const double Pw = WaterVapourPressure(T);
    return (P - Pw) * SCless + T * SC * Pw * WaterLnVapourPressureSlope(T);
}

// Works in two passes. The first gives every compound its Peng-Robinson value, or zero if it is
// non-volatile, and that is the whole answer unless the phase index is 1. The second overwrites
// the compounds that have a liquid formula of their own.
double* TovUreaLnFugCoef4::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    TOVPropertyPackage& p = *package_;
    const int n = UreaUsableCount(p, *this);
    const double* x = p.GetComposition();
    const double* pr = pengRobinson_ != nullptr ? pengRobinson_->CalculateVector() : nullptr;
    const Urea4Roles& r = roles_;
    int nearPure = kNotFound;
    double pureValue = 0.0;
    for (int i = 0; i < n; ++i) {
        if (r.NonVolatile(i)) {
            out[i] = 0.0;
            continue;
        }
        out[i] = pr != nullptr ? pr[i] : 0.0;
        // The Peng-Robinson value of an almost pure compound is kept here, because the liquid pass
        // overwrites out[i] before the blend at the end needs it.
        if (x[i] > 0.9999999) {
            nearPure = i;
            pureValue = out[i];
        }
    }
    if (GetPhaseIndex() != 1) return out;

    const double* lnGamma = sander_ != nullptr ? sander_->CalculateVector() : nullptr;
    const double T = p.GetTemperature(), lnT = p.GetLnTemperature(), P = p.GetPressure(), lnP = p.GetLnPressure();
    const double RT = kGasConstant * T;
    const double LW = WaterReference(T);
    // Molar mass over mass density gives m3/kmol; a density near 997 kg/m3 gives about 0.0181.
    const double Vw = 18.015 / WaterSatLiquidDensity(T, water_);
    const double LA = 0.28417 * lnT - 2514.1 / T - 0.0025759 * T + 14.646;
    const double SA = 9901.47 / (T * T) - 68.4562 / T + 0.146689;
    const double LC = 0.0063216 * T - 0.3505 * lnT - 2656.0 / T + 18.1575 - 1.12 * std::exp(-2623.7 / T);
    const double Pw = WaterVapourPressure(T);
    const double xU = r.urea != kNotFound && r.urea < n ? x[r.urea] : 0.0;
    // The cap keeps 1 - Tr positive. Above 647.13 K it would turn negative, and a negative base
    // raised to 0.355 is NaN. The cap takes hold from about 647.07 K.
    const double Tr = std::min(T / 647.13, 0.9999);
    // ln phi of a dissolved gas, built on the water vapour pressure and the reduced temperature,
    // with no activity coefficient. Urea raises it by 18 per unit of mole fraction: at 0.1 urea
    // the addition is 1.8, which makes phi about six times larger.
    auto gas = [&](double a, double b, double c) {
        return std::log(Pw) - a / Tr + b * std::pow(1.0 - Tr, 0.355) / Tr + c * std::exp(1.0 - Tr) * std::pow(Tr, -0.41) -
               lnP + 18.0 * xU;
    };
    auto gamma = [&](int i) { return lnGamma != nullptr ? lnGamma[i] : 0.0; };
    for (int i = 0; i < n; ++i) {
        double v;
        // The water, ammonia and CO2 formulas share one pattern: ln gamma, plus ln of the
        // reference fugacity, plus a pressure correction, less ln P, which turns a fugacity into a
        // coefficient.
        if (i == r.water) v = gamma(i) + LW + Vw * P / RT - lnP;
        else if (i == r.ammonia) v = gamma(i) + LA + SA * P / RT - lnP;
        else if (i == r.carbonDioxide) v = gamma(i) + LC + CarbonDioxideVolumeTerm(T, P) - lnP;
        else if (i == r.nitrogen) v = gas(11.6184, 4.9266, 13.3445);
        else if (i == r.oxygen) v = gas(9.4025, 4.4923, 11.3387);
        else if (r.NonVolatile(i)) v = -38.0;
        else continue;
        out[i] = UreaSoftLimit(v);
    }
    // Blends an almost pure compound's liquid value towards its Peng-Robinson value. The weight is
    // zero at a fraction of 0.9999999, so ln phi has no step where the blend begins, and it grows
    // linearly from there.
    if (nearPure != kNotFound) {
        double& v = out[nearPure];
        v = UreaSoftLimit(v + (pureValue - v) * (x[nearPure] - 0.9999999) / kNearPureSpan);
    }
    return out;
}

void TovUreaLnFug4::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovUreaLnFugCoef4");
    bound_ = 1;
}

void TovUreaLnStdStateFug4::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovUreaLnFugCoef4");
    bound_ = 1;
}

// --- enthalpy -------------------------------------------------------------------

TovUreaEnthalpy4::TovUreaEnthalpy4(TOVPropertyPackage* package, const std::string& name)
    : ReactiveProperty(package, name)
{
}

void TovUreaEnthalpy4::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        idealGas_ = package_->GetPropertyByName("TOVPolyEnthalpy");
        residual_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
        lnPhi_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    }
    // Sizes the work vectors and resolves the roles before the property counts as bound.
    Refresh();
    bound_ = 1;
}

void TovUreaEnthalpy4::Refresh()
{
    if (package_ == nullptr) return;
    roles_.Resolve(*package_);
    // The larger of the two lengths is taken because LiquidEnthalpy copies a whole state array
    // into saved_, while the other vectors are indexed by compound.
    const size_t n = static_cast<size_t>(std::max(package_->GetStateArrayLength(), package_->GetCompoundCount()));
    for (auto* v : {&saved_, &pure_, &trueFractions_, &unit_, &lnPhiSlope_}) v->assign(n, 0.0);
}

void TovUreaEnthalpy4::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    // Adding or deleting changes the compound count, so the vectors are sized again; exchanging or
    // moving keeps the count and needs only the roles.
    Refresh();
}

void TovUreaEnthalpy4::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Refresh();
}

void TovUreaEnthalpy4::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    if (package_ != nullptr) roles_.Resolve(*package_);
}

void TovUreaEnthalpy4::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    if (package_ != nullptr) roles_.Resolve(*package_);
}

// kJ/kmol. The polynomial's T terms cancel at 298.15 K, leaving -333,721.86. At 405.75 K, close to
// urea's melting point, the value goes from about -322,364 to -307,837, a step of about 14,528, so
// a difference in T taken across that point is not a heat capacity.
double TovUreaEnthalpy4::UreaLiquidEnthalpy(double T)
{
    if (T < 405.75) {
        const double T0 = 298.15;
        return 38.43 * (T - T0) + 0.0249 * (T * T - T0 * T0) + 0.000235 * (T * T * T - T0 * T0 * T0) -
               2.1525e-7 * (T * T * T * T - T0 * T0 * T0 * T0) - 333721.86;
    }
    return 121.4143 * (T - 405.75) - 307836.62904672965;
}

// Builds one enthalpy per species in pure_, then sums them over the reactor's true fractions. Each
// entry starts as the ideal gas value and gains a departure: from the mixture's ln phi slope, from
// the pure compound's Peng-Robinson enthalpy, or, for water, ammonia and CO2, from the slope of a
// reference correlation that replaces the entry altogether.
double TovUreaEnthalpy4::LiquidEnthalpy()
{
    TOVPropertyPackage& p = *package_;
    const int n = std::min(UreaUsableCount(p, *this), static_cast<int>(saved_.size()));
    const int length = p.GetStateArrayLength();
    // The composition copy below writes a full state array, so shorter buffers must stop the
    // calculation here.
    if (static_cast<int>(saved_.size()) < length) return -12321.0;
    const double T = p.GetTemperature();
    const double* hIdeal = idealGas_ != nullptr ? idealGas_->CalculateVector() : nullptr;
    for (int j = 0; j < n; ++j) pure_[static_cast<size_t>(j)] = hIdeal != nullptr ? hIdeal[j] : 0.0;
    std::copy_n(p.GetComposition(), length, saved_.begin());
    // The overall type of a feed picks no Peng-Robinson root among three;
    // this branch is the liquid's, so it takes the liquid root. Without it a
    // pure compound's -12321 marker went in as its departure: a feed's H
    // stepped by 25,564 kJ/kmol where pure n-nonadecane's vapour root
    // appears (155.6642 K at 8.3 kPa), and its Cp read 8.2e6.
    const Urea4LiquidRootScope liquidRoot(p);
    const Urea4Roles& r = roles_;
    const double RT2 = kGasConstant * T * T;
    // A compound whose liquid ln phi is the mixture's Peng-Robinson one takes
    // the H of that ln phi, -R T^2 d ln phi/dT at the phase's composition:
    // the pure compound's departure left out the mixing enthalpy, so the
    // liquid's H was not that of its own G and S (an H2S-alkane fluid at
    // 89 MPa read 899 kJ/kmol below the same fluid as a vapour).
    bool mixture = false;
    // Only a compound that is actually present triggers the derivative call; otherwise these
    // compounds take their pure departure like the others.
    for (int j = 0; j < n; ++j)
        if (r.KeepsPengRobinsonLnPhi(j) && saved_[static_cast<size_t>(j)] > 0.0) mixture = true;
    if (mixture) {
        // Starting from the undefined marker means that a slope never computed shows up as
        // undefined below, not as zero or as a leftover from an earlier state.
        std::fill(lnPhiSlope_.begin(), lnPhiSlope_.end(), kUndefinedValue);
        // A mixture without a root is no slope.
        if (lnPhi_ != nullptr && IsUsableValue(ScalarOrZero(residual_)))
            lnPhi_->CalculateFugacityDerivatives(p.GetPressure(), T, saved_.data(), p.GetPhaseType(),
                                                 p.GetActiveConfiguration(), nullptr, lnPhiSlope_.data(), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    {
        // The loop makes each compound pure in turn within the shared package; the restorer puts
        // the saved composition back when the block ends. The root check on residual_ above has to
        // come first, while the package still holds the phase's own composition.
        tov::CompositionRestorer restore(p, saved_.data());
        for (int j = 0; j < n; ++j) {
            double& pure = pure_[static_cast<size_t>(j)];
            if (mixture && r.KeepsPengRobinsonLnPhi(j)) {
                const double slope = lnPhiSlope_[static_cast<size_t>(j)];
                pure = IsUsableValue(slope) ? AddDefined(pure, -RT2 * slope) : kUndefinedValue;
                continue;
            }
            std::fill(unit_.begin(), unit_.end(), 0.0);
            unit_[static_cast<size_t>(j)] = 1.0;
            p.SetComposition(unit_.data());
            // A departure without a value is none, not a number to add.
            pure = AddDefined(pure, ScalarOrZero(residual_));
        }
    }
    auto ideal = [&](int i) { return hIdeal != nullptr ? hIdeal[i] : 0.0; };
    auto has = [&](int i) { return i != kNotFound && i < n; };
    // The bracket is the T derivative of WaterReference. At 298.15 K it is about 0.0595, and times
    // R T^2 this takes about 43,990 kJ/kmol off the ideal gas value, which is water's heat of
    // vaporisation.
    if (has(r.water))
        pure_[static_cast<size_t>(r.water)] =
            ideal(r.water) - RT2 * (7004.8 / (T * T) + 0.0035888 - 6.6689 / T - 1.70108e-6 * T);
    if (has(r.ammonia))
        pure_[static_cast<size_t>(r.ammonia)] =
            ideal(r.ammonia) - RT2 * (T < 343.15 ? 4670.0 / (T * T) - 11.607 / T + 0.017194
                                                 : 2514.1 / (T * T) + 0.28417 / T - 0.0025759);
    // The bracket is the T derivative of LC in the ln phi; 2938.544 is 1.12 times 2623.7. The
    // pressure correction adds its own share through CarbonDioxideVolumeEnthalpy.
    if (has(r.carbonDioxide))
        pure_[static_cast<size_t>(r.carbonDioxide)] =
            ideal(r.carbonDioxide) -
            RT2 * (2656.0 / (T * T) - 0.3505 / T + 0.0063216 - 2938.544 * std::exp(-2623.7 / T) / (T * T)) +
            TovUreaLnFugCoef4::CarbonDioxideVolumeEnthalpy(T, p.GetPressure());
    auto H = [&](int i) { return pure_[static_cast<size_t>(i)]; };
    const bool gases = has(r.ammonia) && has(r.carbonDioxide);
    const bool all = gases && has(r.water);
    // Enthalpy of the whole salt: two ammonia, one CO2 and the heat of reaction, about -86,200
    // kJ/kmol at 298.15 K. It reads pure_, so the ammonia and CO2 entries must already hold their
    // liquid values.
    const double hCarbamate =
        gases ? 2.0 * H(r.ammonia) + H(r.carbonDioxide) + kGasConstant * (0.074296 * T - 9906.8 - 0.0053985 * T * T)
              : 0.0;
    // One each of ammonia, CO2 and water plus the heat of reaction, about -71,950 kJ/kmol at
    // 298.15 K.
    const double hBicarbonate = all ? H(r.ammonia) + H(r.carbonDioxide) + H(r.water) +
                                          kGasConstant * (0.008404 * T - 8822.6 + 0.0018736 * T * T)
                                    : 0.0;
    const double hUrea = all ? UreaLiquidEnthalpy(T) : 0.0;

    // The reactor's true species; before any reacting flash has filled it
    // the apparent composition stands in.
    ReactorProperty* reactor = p.GetReactor();
    const double sum = reactor != nullptr ? reactor->CopyResultVector(trueFractions_.data()) : 0.0;
    // The negated comparison also catches a NaN sum, and the second test catches an infinite one.
    // The copy then replaces whatever the reactor wrote for these species.
    if (!(sum > 0.0) || !std::isfinite(sum)) std::copy_n(saved_.begin(), n, trueFractions_.begin());
    double h = 0.0;
    for (int j = 0; j < n; ++j) {
        const double z = trueFractions_[static_cast<size_t>(j)];
        // The carbamate and bicarbonate values already include the ammonia that becomes ammonium,
        // so adding this ion would count it twice.
        if (j == r.ammoniumIon) continue;
        // A present species whose own enthalpy has no value leaves none for the liquid.
        const bool own = j != r.carbamateIon && j != r.bicarbonateIon && j != r.urea;
        if (z > 1e-38 && own && H(j) == kUndefinedValue) return kUndefinedValue;
        if (j == r.carbamateIon) h += z * hCarbamate;
        else if (j == r.bicarbonateIon) h += z * hBicarbonate;
        else if (j == r.urea) h += z * hUrea;
        else h += z * H(j);
    }
    return h;
}

double TovUreaEnthalpy4::CalculateReactiveScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0)
        scalarResult_ = SumOrUndefined(idealGas_, residual_);
    else
        scalarResult_ = LiquidEnthalpy();
    // The composition is the one found, under a new counter.
    RefreshStateStamps();
    return scalarResult_;
}

// --- volume ---------------------------------------------------------------------

TovUreaVolume::TovUreaVolume(TOVPropertyPackage* package, const std::string& name) : ReactiveProperty(package, name)
{
}

void TovUreaVolume::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        translated_ = package_->GetPropertyByName("TovTranslatedPengRobinsonV");
        mwRow_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
        chargeRow_ = tov::LongRow(package_, "ElectricCharge");
    }
    bound_ = 1;
}

// The liquid volume is that of the neutral compounds alone, rescaled for the ions by a mass ratio
// and by the neutral share. With 0.9 water of mass 18 and 0.1 ions of mass 40, Mn is 18, Mc is
// 20.2 and q is 0.9, so the result is 18 / 20.2 * 0.9, or about 0.80 of the neutral volume.
double TovUreaVolume::CalculateReactiveScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    TOVPropertyPackage& p = *package_;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrZero(translated_);
    const int length = p.GetStateArrayLength();
    const int n = std::min(UreaUsableCount(p, *this), length);
    // The buffers grow when the state array does and are never shortened.
    if (static_cast<int>(saved_.size()) < length) {
        saved_.assign(static_cast<size_t>(length), 0.0);
        neutral_.assign(static_cast<size_t>(length), 0.0);
    }
    const double* c = p.GetComposition();
    // A compound without a charge value is neutral.
    auto charged = [&](int i) {
        if (chargeRow_ == kNotFound) return false;
        const int32_t q = tov::CompoundLong(package_, chargeRow_, i);
        // The not-found marker is itself non-zero, so without the second test a compound lacking a
        // value would count as an ion.
        return q != 0 && q != kNotFound;
    };
    auto M = [&](int i) { return p.CompoundDoubleValue(i, mwRow_); };
    double s = 0.0, sCharged = 0.0;
    for (int i = 0; i < n; ++i) (charged(i) ? sCharged : s) += c[i];
    // With no neutral compound there is no solvent volume to scale, and the division by s below
    // would fail.
    if (s <= 1e-38) return scalarResult_ = 0.01;
    double Mn = 0.0, Mc = 0.0;
    std::fill(neutral_.begin(), neutral_.end(), 0.0);
    for (int i = 0; i < n; ++i) {
        Mc += c[i] * M(i);
        if (charged(i)) continue;
        neutral_[static_cast<size_t>(i)] = c[i] / s;
        Mn += neutral_[static_cast<size_t>(i)] * M(i);
    }
    // The floor keeps the volume from reaching zero or turning negative once ions make up 0.99 or
    // more of the liquid.
    const double q = std::max(1.0 - sCharged, 0.01);
    std::copy_n(c, length, saved_.begin());
    double Vn = 0.0;
    {
        tov::CompositionRestorer restore(p, saved_.data());
        p.SetComposition(neutral_.data());
        Vn = ScalarOrZero(translated_);
    }
    // Must follow the block above, whose end restores the composition; otherwise the next call
    // would see the trial and the restore as a new state and calculate again.
    RefreshStateStamps();
    return scalarResult_ = Mc != 0.0 ? Mn / Mc * Vn * q : -12321.0;
}

// --- excess volume ----------------------------------------------------------------

void TovReactiveExcessVolume::Bind() { bound_ = 1; }

// Once the matrix has taken in the new compound, entries still marked -12321 become zero while
// those already set are kept. A pair without data then has tau = 0 and G = 1, so it adds nothing
// to the numerator below.
void TovReactiveExcessVolume::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    MatrixCompoundAdded();
    TOVInteractionMatrix* m = GetMatrix();
    if (m != nullptr) {
        const int n = m->GetCompoundCount();
        for (int k = 0; k < m->GetMatrixCount(); ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (m->GetValue(k, i, j) == -12321.0) m->SetParameter(i, j, k, 0.0, "Zero by default");
    }
    bound_ = 1;
}

// An NRTL-shaped sum whose result is used directly as the excess volume, without a factor RT;
// outside the liquid it is zero. Panes 0 to 2 give tau = a + b/T + c ln T and pane 3 the factor in
// G. For two compounds at 0.5 each, with both cross tau at 1, pane 3 at 0.3 and zero diagonals, G
// is 0.741, each ratio is 0.370 / 0.870, and the result is about 0.426.
double TovReactiveExcessVolume::CalculateReactiveScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = 0.0;
    const TOVInteractionMatrix* m = GetMatrix();
    const int n = UreaUsableCount(*package_, *this);
    const double* x = package_->GetComposition();
    const double T = package_->GetTemperature(), lnT = package_->GetLnTemperature();
    // The index order is pane, then neighbour j, then central compound i. Swapping j and i would
    // change the result for unsymmetric parameters. Without a matrix every parameter reads zero,
    // and so does the excess volume.
    auto pane = [&](int k, int j, int i) { return m != nullptr ? m->GetValue(k, j, i) : 0.0; };
    double VE = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0.0) continue;
        double num = 0.0, den = 0.0;
        for (int j = 0; j < n; ++j) {
            const double tau = pane(0, j, i) + pane(1, j, i) / T + pane(2, j, i) * lnT;
            const double G = std::exp(-pane(3, j, i) * tau);
            num += x[j] * tau * G;
            den += x[j] * G;
        }
        if (den != 0.0) VE += x[i] * num / den;
    }
    return scalarResult_ = VE;
}
