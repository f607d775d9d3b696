#include "models/gaswater/KYRGasWaterThermal.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRGasWaterThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2Entropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2Cp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2Cv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2dPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2dVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2IsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2SpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The shared result names are indexed by this class's result enum.
static_assert(KYRGasWaterThermal::kResultCount == kGasWaterThermalResultCount);
// Water's heat of vaporisation (DIPPR 106), kJ/kmol.
constexpr DIPPR106Coeffs kWaterVaporisation{52053.1, -0.0425587, 1.39819, -1.86179, 0.739742, 647.13};

// The liquid's residual entropy anchors here: water's normal boiling point.
constexpr double kAnchorT = 373.15;

// Integral of H(t) / t^2 from the anchor to T, H minus the heat of
// vaporisation (16-point Gauss-Legendre; H is 0 above Tc).
double VaporisationOverT2Integral(double T)
{
    static constexpr double kNodes[8] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274,
                                         0.6178762444026438, 0.7554044083550030, 0.8656312023878318,
                                         0.9445750230732326, 0.9894009349916499};
    static constexpr double kWeights[8] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025,
                                           0.1495959888165767, 0.1246289712555339, 0.0951585116824928,
                                           0.0622535239386479, 0.0271524594117541};
    const double b = std::min(T, kWaterVaporisation.Tc);
    const double mid = 0.5 * (b + kAnchorT), half = 0.5 * (b - kAnchorT);
    double sum = 0.0;
    for (int k = 0; k < 8; ++k)
        for (double t : {mid - half * kNodes[k], mid + half * kNodes[k]})
            sum += kWeights[k] * VaporizationEnthalpyDIPPR106(t, kWaterVaporisation) / (t * t);
    return half * sum;
}

}  // namespace

KYRGasWaterThermal::KYRGasWaterThermal(TOVPropertyPackage* package, const std::string& name)
    : GasWaterKeyedProperty(package, name)
{
}

void KYRGasWaterThermal::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    for (const char* name : kGasWaterThermalResultNames)
        if (FindExtraResult(name) == kNotFound) AddExtraResult(name);
    bound_ = 1;
}

double KYRGasWaterThermal::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double R = kGasConstant;
    double r[kResultCount];
    if (package_->GetPhaseType() != 0 && !GasWaterLiquidInRange(T)) {
        std::fill(std::begin(r), std::end(r), kUndefinedValue);
    } else if (package_->GetPhaseType() != 0) {
        const double H = VaporizationEnthalpyDIPPR106(T, kWaterVaporisation);
        const double dH = VaporizationEnthalpyDIPPR106dT(T, kWaterVaporisation);
        r[kEnthalpy] = H;
        // H / T alone is the residual entropy only at the vapour pressure
        // and does not follow dS = Cp dT / T. From the vapour at the
        // Clausius-Clapeyron pressure Ps of this H to the ideal gas at P:
        // S = H / T + R ln(P / Ps), ln Ps = ln Ps(anchor) - (1/R) int H / t^2 dt.
        static const double lnAnchorP = std::log(WaterVapourPressure(kAnchorT));
        r[kEntropy] = P > 0.0 ? H / T + R * (std::log(P) - lnAnchorP) + VaporisationOverT2Integral(T) : kUndefinedValue;
        r[kCp] = dH;
        r[kCv] = dH - R;
        const double E1 = BoundedExp(-0.0080666964 * T);
        constexpr double k = 0.1450777202042471 * 0.0001998286 * 16.01846;
        const double rho = k * P + 1500.3184375664 - 1.2695524020806401 * T - 1385.2909975986 * E1;
        const double dVdRho = -18.015 / (rho * rho);
        r[kDPdV] = 1.0 / (k * dVdRho);
        r[kDVdT] = (11.174721903281037 * E1 - 1.2695524020806401) * dVdRho;
    } else if (const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
               !vapourConstants_.Check(*package_, package_->GetComposition(), n, Name())) {
        // The gas's virial coefficient mixes the constants of every compound present.
        std::fill(std::begin(r), std::end(r), kUndefinedValue);
    } else {
        const double* x = package_->GetComposition();
        double Tcm = 0.0, Pcm = 0.0, wm = 0.0;
        for (int i = 0; i < n; ++i) {
            Tcm += x[i] * package_->CompoundDoubleValue(i, tcRow_);
            Pcm += x[i] * package_->CompoundDoubleValue(i, pcRow_);
            wm += x[i] * package_->CompoundDoubleValue(i, omegaRow_);
        }
        const double Tr = T / Tcm;
        const double b0 = -0.422 * SafePow(Tr, -1.6);
        const double b1 = -0.172 * SafePow(Tr, -4.2);
        const double Q = R * Tcm / Pcm;
        const double B = Q * (0.083 + b0 + wm * (0.139 + b1));
        const double dB = Q * (-1.6 * b0 - 4.2 * wm * b1) / T;
        // d2B/dT2 of the same two power laws.
        const double d2B = Q * (1.6 * 2.6 * b0 + 4.2 * 5.2 * wm * b1) / (T * T);
        const double V = (B * P / (R * T) + 1.0) * R * T / P;
        const double Rm = R * package_->GetCompositionSum();
        const double free = V - B != 0.0 ? V - B : std::exp(-150.0);
        r[kEnthalpy] = P * (B - T * dB);
        r[kEntropy] = -P * dB;
        r[kDPdV] = -Rm * T / (free * free);
        r[kDVdT] = Rm / P + dB;
        // Residual heat capacities of the same gas: Cp from the enthalpy at
        // constant P, Cv from Cp - Cv = -T (dV/dT)^2 dP/dV of the real gas less R.
        r[kCp] = -P * T * d2B;
        r[kCv] = r[kCp] + T * r[kDVdT] * r[kDVdT] * r[kDPdV] + Rm;
        // The truncated series describes a gas only while its second-virial
        // term is a correction, B P / (R T) inside (-1, 1): V between 0 and
        // twice the ideal volume. Below, cold heavy gases at tens of MPa gave
        // heat capacities of -4e8 kJ/(kmol K); above, a salt's estimated
        // constants (negative acentric factor) gave Z 196 and H 4.3e6 kJ/kmol
        // falling with T. Outside it the series has no energy either.
        if (!(std::fabs(B * P / (R * T)) < 1.0)) r[kEnthalpy] = r[kEntropy] = r[kCp] = r[kCv] = kUndefinedValue;
    }
    for (int k = 0; k < kResultCount; ++k) SetExtraResultValue(k, r[k]);
    return scalarResult_ = kUndefinedValue;
}

KYRGasWaterThermalResult::KYRGasWaterThermalResult(TOVPropertyPackage* package, const std::string& name, int result,
                                                   const GasWaterFamily& family)
    : TOVProperty(package, name), family_(family), result_(result)
{
}

void KYRGasWaterThermalResult::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    thermal_ = package_->GetPropertyByName(family_.thermal);
    bound_ = 1;
}

double KYRGasWaterThermalResult::Evaluate()
{
    if (thermal_ == nullptr) return kUndefinedValue;
    // The second generation has no liquid thermal model: rather than the
    // results of an earlier vapour, the liquid reads the missing marker.
    if (family_.liquidMissing && package_->GetPhaseType() != 0) return kUndefinedValue;
    thermal_->CalculateScalar();
    return thermal_->GetExtraResult(result_);
}

double KYRGasWaterThermalResult::CalculateScalar() { return scalarResult_ = Evaluate(); }

KYRGasWaterIsothermalCompressibility::KYRGasWaterIsothermalCompressibility(TOVPropertyPackage* package,
                                                                           const std::string& name,
                                                                           const GasWaterFamily& family)
    : KYRGasWaterThermalResult(package, name, KYRGasWaterThermal::kDPdV, family)
{
}

void KYRGasWaterIsothermalCompressibility::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    KYRGasWaterThermalResult::Bind();
    volumeIndex_ = package_->GetPropertyIndex(family_.volume);
}

double KYRGasWaterIsothermalCompressibility::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    TOVProperty* volume = package_->GetPropertyAt(volumeIndex_);
    const double V = volume != nullptr ? volume->CalculateScalar() : kUndefinedValue;
    const double dPdV = Evaluate();
    if (V == kUndefinedValue || dPdV == kUndefinedValue || V * dPdV == 0.0) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = -1.0 / (V * dPdV);
}

KYRGasWaterSpeedOfSound::KYRGasWaterSpeedOfSound(TOVPropertyPackage* package, const std::string& name,
                                                 const GasWaterFamily& family)
    : KYRGasWaterThermalResult(package, name, KYRGasWaterThermal::kDPdV, family)
{
}

void KYRGasWaterSpeedOfSound::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    KYRGasWaterThermalResult::Bind();
    volumeIndex_ = package_->GetPropertyIndex(family_.volume);
    dPdVIndex_ = package_->GetPropertyIndex(family_.dPdVt);
    cpIndex_ = package_->GetStdPropertyIndex(kStdCp);
    cvIndex_ = package_->GetStdPropertyIndex(kStdCv);
    mwIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
}

double KYRGasWaterSpeedOfSound::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const auto read = [this](int index) {
        TOVProperty* p = package_->GetPropertyAt(index);
        return p != nullptr ? p->CalculateScalar() : kUndefinedValue;
    };
    const double Cp = read(cpIndex_), Cv = read(cvIndex_), MW = read(mwIndex_), V = read(volumeIndex_);
    const double dPdV = Evaluate();
    for (double v : {Cp, Cv, MW, V, dPdV})
        if (v == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    const double c2 = -1000.0 * (Cp / Cv) * V * V * dPdV / MW;
    return scalarResult_ = c2 >= 0.0 && std::isfinite(c2) ? std::sqrt(c2) : kUndefinedValue;
}
