/*
 * Evaluates fugacity and activity coefficients, enthalpy, entropy, Cp and volume of an
 * ammonia-CO2-water-urea mixture at the package's current state, for phase index 0 (vapour) or 1
 * (liquid). Bind looks up by name the package properties a class builds on, Refresh, where
 * defined, reloads what depends on the compound list, and the Calculate methods combine both with
 * local correlations. The main path runs through TovUreaLnFugCoef6, which passes temperature,
 * composition and vapour pressures to Urea6Speciate and turns the partial pressures into ln phi,
 * or uses Henry and activity terms instead. The value -12321 marks a quantity that cannot be
 * given.
 */
#include "models/urea/TovUreaLnFugCoef6.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/PropertyScalar.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

// These names also occur as strings: TovUreaCp6 asks the package for "TovUreaEnthalpy6", and the
// derived ln f classes name "TovUreaLnFugCoef6". Renaming a class means changing both places.
TOV_REGISTER_CLASS(TovUreaLnFugCoef6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEnthalpy6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEntropy6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaCp6, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUrea6Volume, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Share of the CO2 bound as carbamate in the ammonia-rich regime; the remaining 0.0005 stays free
// and sets the CO2 partial pressure.
constexpr double kCarbamateFraction = 0.9995;

// Partial pressures go into a logarithm later, so zero and negative values are rejected along with
// NaN and infinity.
bool UsableUreaLnFugCoef6(double p) { return std::isfinite(p) && p > 0.0; }

}  // namespace

double UreaRackettVolume(double M, double A, double B, double N, double Tc, double T)
{
    // A compound without its Rackett constants has no pure volume.
    for (double c : {M, A, B, N, Tc})
        if (!IsUsableValue(c)) return -12321.0;
    // Staying just below Tc keeps 1 - t/Tc positive, so the power with a fractional N stays real.
    // Above Tc the volume is therefore constant, near M/A for a positive N.
    const double t = std::min(T, Tc - 0.0001);
    return M / (A * std::pow(B, -std::pow(1.0 - t / Tc, N)));
}

// All five arrays have one entry per package compound and share its index, so a caller can check
// the size of one of them and index the others.
void LoadUreaRackettRows(const TOVPropertyPackage& p, std::vector<double>& A, std::vector<double>& B,
                         std::vector<double>& N, std::vector<double>& Tc, std::vector<double>& M)
{
    const int n = p.GetCompoundCount();
    const auto load = [&](const char* name, std::vector<double>& v) {
        const int row = p.FindCompoundDoublePropIndex(name);
        v.assign(static_cast<size_t>(n), -12321.0);
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = p.CompoundDoubleValue(i, row);
    };
    load("RackettLiquidDensityA", A);
    load("RackettLiquidDensityB", B);
    load("RackettLiquidDensityN", N);
    load("RackettLiquidDensityTc", Tc);
    load("MolecularWeight", M);
}

double Urea6LnHenryCO2(double T) { return 0.005780748 * T - 21.95743 * std::log(T) - 8477.771 / T + 163.8047837; }

// At or above 273.15 K t equals T and the fit is returned directly. Below, t stays at 273.15 and
// the line takes over; at 263.15 K the slope of about -1060 puts ln H some 0.147 under its value
// at the range end.
double UreaLnHenryH2(double T)
{
    constexpr double kFitLowT = 273.15;
    const double t = std::max(T, kFitLowT);
    const double value = 1.75 * std::log(t) - 1910.0 / t - 0.0178 * t + 16.5;
    if (T >= kFitLowT) return value;
    // d ln H / d(1/T) at the range end.
    const double slope = -(1.75 * t + 1910.0 - 0.0178 * t * t);
    return value + slope * (1.0 / T - 1.0 / t);
}

// The vapour pressures matter only in the ammonia-rich branch; the other branch has its own
// correlations for all three partial pressures. Every failure leaves found false, which callers
// must test before using the pressures.
Urea6PartialPressures Urea6Speciate(double T, double xNH3, double xCO2, double xW, double psatNH3, double psatW)
{
    Urea6PartialPressures out;
    if (xNH3 > 0.5) {
        // Each bound CO2 takes two ammonia. With xNH3 0.6 and xCO2 0.1, free ammonia is 0.6 -
        // 0.1999 = 0.4001 and free CO2 0.00005. With xCO2 0.35 the free ammonia turns negative,
        // and the check at the end rejects the result.
        const double a = xNH3 - 2.0 * kCarbamateFraction * xCO2;
        const double c = (1.0 - kCarbamateFraction) * xCO2;
        out.ammonia = a * psatNH3;
        out.carbonDioxide = c * std::exp(Urea6LnHenryCO2(T));
        out.water = xW / (a + xW + c) * psatW;
    } else {
        // Amounts per gram of solution.
        const double M = 17.03056 * xNH3 + 44.0095 * xCO2 + 18.01528 * xW;
        const double A = xNH3 / M, C = xCO2 / M, W = xW / M;
        const double K1 = std::exp(1998.96 / T - 1.5778), K2 = std::exp(4773.31 / T - 18.243);
        double N = 0, Q = 0, R = 0, S = 0, U = 0;
        // The trial X is bicarbonate, and the balances give the rest: N is free ammonia, Q
        // carbonate, R ammonium, S free water and U carbamate. Q is the positive root of Q (Q + C)
        // = K2 X N, and R = Q + C follows from the charge and carbon balances. The return value is
        // the nitrogen left over, zero at the solution. For A 0.01, C 0.002 and X 0.0016, N is
        // 0.0076.
        auto f = [&](double X) {
            N = A + X - 2.0 * C;
            Q = (std::sqrt(4.0 * K2 * X * N + C * C) - C) / 2.0;
            R = Q + C;
            S = W - X - Q;
            U = K1 * N * X / S;
            return A - N - R - U;
        };
        double x0 = 0.8 * C, x1 = 0.2 * C;
        double f0 = f(x0), f1 = 0.0;
        bool converged = std::fabs(f0 / A) < 1e-9;
        double X = x0;
        // The second start point is evaluated only when needed, because each call of f overwrites
        // the captured amounts; an extra call would leave them out of step with X.
        if (!converged) {
            f1 = f(x1);
            X = x1;
            converged = std::fabs(f1 / A) < 1e-9;
        }
        // Secant iteration, with at most 30 evaluations including the two start points.
        for (int evaluations = 2; !converged && evaluations < 30; ++evaluations) {
            double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
            // Bicarbonate cannot exceed the total CO2 nor fall below zero, so a step that
            // overshoots is put back on the bound.
            x2 = std::clamp(x2, 0.0, C);
            // Written as a negation so that a NaN step ends the search too, not just one that has
            // stopped moving, as when two steps land on the same bound.
            if (!(std::fabs(x2 - x1) >= 1e-38)) return out;
            x0 = x1;
            f0 = f1;
            x1 = x2;
            f1 = f(x1);
            X = x1;
            converged = std::fabs(f1 / A) < 1e-9;
        }
        if (!converged) return out;
        // N, Q, R, S and U hold the state of the last evaluation, at X.
        const double I = 0.5 * (U + X + R + 4.0 * Q);
        const double sum = S + N + R + U + Q + X;
        // Mass action for CO2, ammonia and water forming ammonium and bicarbonate, solved for the
        // CO2 pressure; 101.325 converts atm to kPa. A negative N makes its square root NaN, which
        // the final check catches.
        out.carbonDioxide = 101.325 * R * X /
                            (N * S *
                             std::exp(52.69 * std::sqrt(I) + 6537.0 / T - 22.523 +
                                      std::sqrt(N) * (18022.5 / T - 78.966)));
        out.ammonia = 101.325 * N / std::exp((1.01398 * T - 393.147) * N + 4133.86 / T - 16.6199 - 232.488 * I);
        const double k = N / sum < 0.53 ? 0.1 : 0.055;
        // The inner exponential is an Antoine pressure in mmHg: at 373.15 K it gives about 760.6,
        // hence about 101.4 kPa after both conversions. It is then scaled by the free water
        // fraction and a correction for free ammonia.
        out.water = 101.325 * (std::exp(18.52 - 3947.3 / (T + 232.1 - 273.15)) / 760.0) * (1.0 - k * N / sum) * S / sum;
    }
    // A composition the correlations do not cover (no free ammonia, say)
    // falls back to the activity path rather than giving a non-finite ln phi.
    out.found = UsableUreaLnFugCoef6(out.ammonia) && UsableUreaLnFugCoef6(out.carbonDioxide) && UsableUreaLnFugCoef6(out.water);
    return out;
}

// The slots point at the members of this object, so the lookup writes the roles in place.
void TovUreaLnFugCoef6::Roles::Resolve(const TOVPropertyPackage& package)
{
    const TovCasnSlot slots[] = {
        {GetKnownCompoundCAS(3), &ammonia}, {GetKnownCompoundCAS(0), &water},   {GetKnownCompoundCAS(4), &carbonDioxide},
        {GetKnownCompoundCAS(29), &urea},   {GetKnownCompoundCAS(12), &nitrogen}, {GetKnownCompoundCAS(11), &oxygen},
        {"1333-74-0", &hydrogen},           {"74-82-8", &methane},
    };
    package.ResolveCompoundIndicesByCasn(slots);
}

// --- ln phi -------------------------------------------------------------------

TovUreaLnFugCoef6::TovUreaLnFugCoef6(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

// Besides the lookups this changes shared state: the setting on the vapour pressure property and
// the phase limit act on the package's own objects, not on a private copy.
void TovUreaLnFugCoef6::Bind()
{
    if (package_ == nullptr) return;
    sander_ = package_->GetPropertyByName("TovSander");
    vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
    // Every compound keeps its vapour pressure above its critical temperature.
    if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    // The liquid is one speciated phase: the flashes look for one liquid only.
    package_->SetMaxFluidPhases(1);
    bound_ = 1;
}

void TovUreaLnFugCoef6::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
}

// Liquid values are ln(p_i / (x_i P)) where the speciation applies and ln H - ln P or ln gamma +
// ln Psat - ln P elsewhere, each passed through the same smooth clamp.
double* TovUreaLnFugCoef6::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    TOVPropertyPackage& p = *package_;
    const int n = std::min(p.GetCompoundCount(), GetCompoundArrayLength());
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    // An ideal vapour has ln phi 0 for every compound.
    if (GetPhaseIndex() == 0) {
        for (int i = 0; i < n; ++i) out[i] = SmoothClamp(0.0, e, f);
        return out;
    }
    const double T = p.GetTemperature(), lnT = p.GetLnTemperature(), lnP = p.GetLnPressure();
    const double* x = p.GetComposition();
    const double* lnGamma = sander_ != nullptr ? sander_->CalculateVector() : nullptr;
    const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
    auto activity = [&](int i) {
        return (lnGamma != nullptr ? lnGamma[i] : 0.0) + (lnPsat != nullptr ? lnPsat[i] : -12321.0) - lnP;
    };
    const Roles& r = roles_;
    Urea6PartialPressures pp;
    // The role tests come first so that x is never indexed with the not-found marker. The lower
    // limits on x keep ln x finite for the three compounds and give the speciation nonzero amounts
    // to divide by.
    if (r.ammonia != kNotFound && r.water != kNotFound && r.carbonDioxide != kNotFound && x[r.ammonia] > 1e-6 &&
        x[r.water] > 0.001 && x[r.carbonDioxide] > 1e-6 && lnPsat != nullptr)
        pp = Urea6Speciate(T, x[r.ammonia], x[r.carbonDioxide], x[r.water], std::exp(lnPsat[r.ammonia]),
                           std::exp(lnPsat[r.water]));
    // Order matters: a successful speciation takes precedence, and without it CO2 drops to its
    // Henry line while ammonia and water reach the activity branch at the end. Urea gets a fixed
    // -38, a factor of about 3e-17, without a pressure term, so it stays practically out of the
    // vapour.
    for (int i = 0; i < n; ++i) {
        double v;
        if (pp.found && i == r.ammonia) v = std::log(pp.ammonia) - lnP - std::log(x[i]);
        else if (pp.found && i == r.carbonDioxide) v = std::log(pp.carbonDioxide) - lnP - std::log(x[i]);
        else if (pp.found && i == r.water) v = std::log(pp.water) - lnP - std::log(x[i]);
        else if (i == r.carbonDioxide) v = Urea6LnHenryCO2(T) - lnP;
        else if (i == r.urea) v = -38.0;
        else if (i == r.nitrogen) v = 21.536 - 1673.7 / T - lnP;
        else if (i == r.oxygen) v = 3.56 * lnT - 3410.0 / T - 0.0301 * T + 15.5 - lnP;
        else if (i == r.hydrogen) v = UreaLnHenryH2(T) - lnP;
        else if (i == r.methane) v = 0.00998 * lnT - 4990.0 / T - 0.0379 * T + 43.2 - lnP;
        else v = activity(i);
        out[i] = SmoothClamp(v, e, f);
    }
    return out;
}

// --- ln gamma -------------------------------------------------------------------

TovUreaLnActCoef6::TovUreaLnActCoef6(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
}

void TovUreaLnActCoef6::Bind()
{
    if (package_ == nullptr) return;
    sander_ = package_->GetPropertyByName("TovSander");
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnActCoef");
    bound_ = 1;
}

// The liquid takes Sander, any other phase index Peng-Robinson. A missing source gives zeros, that
// is, ideal behaviour; when the state stamps report nothing to do, the stored vector is returned.
double* TovUreaLnActCoef6::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || !RefreshStateStamps()) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    TOVProperty* source = GetPhaseIndex() == 1 ? sander_ : pengRobinson_;
    const double* v = source != nullptr ? source->CalculateVector() : nullptr;
    for (int i = 0; i < n; ++i) out[i] = v != nullptr ? v[i] : 0.0;
    return out;
}

// --- enthalpy, entropy, Cp ----------------------------------------------------------

TovUreaEnthalpy6::TovUreaEnthalpy6(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
}

void TovUreaEnthalpy6::Bind()
{
    if (package_ == nullptr) return;
    idealGas_ = package_->GetPropertyByName("TOVPolyEnthalpy");
    residual_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    bound_ = 1;
}

void TovUreaEnthalpy6::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
}

double TovUreaEnthalpy6::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    double H = AddDefined(ScalarOrUndefined(idealGas_), ScalarOrUndefined(residual_));
    // The undefined marker is tested first, since subtracting the heat would turn it into an
    // ordinary-looking number.
    if (H != kUndefinedValue && GetPhaseIndex() == 1 && roles_.ammonia != kNotFound && roles_.carbonDioxide != kNotFound) {
        const double* x = package_->GetComposition();
        // Carbamate is taken as formed to the limit of the scarcer reactant, without the
        // speciation. For xNH3 0.3 and xCO2 0.1 that is 0.1, or 7117.39 kJ/kmol; for 0.1 and 0.2
        // ammonia limits it to 0.05.
        H -= kCarbamateHeat * std::min(0.5 * x[roles_.ammonia], x[roles_.carbonDioxide]);
    }
    return scalarResult_ = H;
}

TovUreaEntropy6::TovUreaEntropy6(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovUreaEntropy6::Bind()
{
    if (package_ == nullptr) return;
    idealGas_ = package_->GetPropertyByName("TOVPolyEntropy");
    residual_ = package_->GetPropertyByName("TovStdPengRobinsonEntropy");
    bound_ = 1;
}

// There is no phase branch here; the difference between liquid and vapour comes from the two
// underlying properties.
double TovUreaEntropy6::CalculateScalar()
{
    return scalarResult_ = AddDefined(ScalarOrUndefined(idealGas_), ScalarOrUndefined(residual_));
}

TovUreaCp6::TovUreaCp6(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovUreaCp6::Bind()
{
    if (package_ == nullptr) return;
    enthalpy_ = package_->GetPropertyByName("TovUreaEnthalpy6");
    bound_ = 1;
}

// The carbamate heat does not depend on temperature, so at fixed composition it cancels in the
// derivative and adds nothing to Cp.
double TovUreaCp6::CalculateScalar()
{
    return scalarResult_ = enthalpy_ != nullptr ? enthalpy_->CalculateScalarDT() : -12321.0;
}

// --- volume -----------------------------------------------------------------------

TovUrea6Volume::TovUrea6Volume(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
    // The water coefficients do not depend on the compound list, so they are filled once here and
    // not in Refresh.
    InitWaterSatLiquidDensityCoeffs(water_);
}

void TovUrea6Volume::Bind()
{
    if (package_ == nullptr) return;
    vapour_ = package_->GetPropertyByName("TovStdPengRobinsonVolume");
    excess_ = package_->GetPropertyByName("TovCondNRTLExcessVolume");
    // Loads the arrays before first use; while they are empty the sum in CalculateScalar has no
    // terms and would return the excess volume alone.
    Refresh();
    bound_ = 1;
}

void TovUrea6Volume::Refresh()
{
    if (package_ == nullptr) return;
    const TOVPropertyPackage& p = *package_;
    LoadUreaRackettRows(p, a_, b_, n_, tc_, mw_);
    // Starting from not found keeps an index from an earlier compound list from surviving a
    // reload.
    int water = kNotFound, urea = kNotFound;
    const TovCasnSlot slots[] = {{GetKnownCompoundCAS(0), &water}, {GetKnownCompoundCAS(29), &urea}};
    p.ResolveCompoundIndicesByCasn(slots);
    waterIndex_ = water;
    ureaIndex_ = urea;
}

// Water and urea have their own densities and bypass Rackett. Urea falls linearly from 1335 kg/m3
// at 298.15 K to 1314.2 at 398.15 K, which for 60.06 kg/kmol is about 0.0457 m3/kmol.
double TovUrea6Volume::PureLiquidVolume(int i, double T) const
{
    const size_t k = static_cast<size_t>(i);
    if (i < 0 || k >= mw_.size()) return -12321.0;
    if (i == waterIndex_) return mw_[k] / WaterSatLiquidDensity(T, water_);
    if (i == ureaIndex_) return mw_[k] / (1335.0 - 0.208 * (T - 298.15));
    return UreaRackettVolume(mw_[k], a_[k], b_[k], n_[k], tc_[k], T);
}

double TovUrea6Volume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrUndefined(vapour_);
    const TOVPropertyPackage& p = *package_;
    const double* x = p.GetComposition();
    const double T = p.GetTemperature();
    const int n = std::min(p.GetCompoundCount(), static_cast<int>(mw_.size()));
    // Without an excess property the volumes mix ideally. A marker from it is caught in the loop,
    // before a pure volume is added and hides it.
    double V = excess_ != nullptr ? excess_->CalculateScalar() : 0.0;
    for (int i = 0; i < n; ++i) {
        // Skipping absent compounds also keeps one without Rackett constants from voiding a
        // mixture that does not contain it.
        if (x[i] == 0.0) continue;
        const double v = PureLiquidVolume(i, T);
        // A present compound without a pure volume leaves the mixture without one.
        if (IsMarkerValue(v) || IsMarkerValue(V)) return scalarResult_ = -12321.0;
        V += x[i] * v;
    }
    return scalarResult_ = V;
}
