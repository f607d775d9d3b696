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

namespace {

constexpr double kMissing = -12321.0;
constexpr const char* kResultNames[KYRGasWaterThermal::kResultCount] = {"Enthalpy", "Entropy", "Cp",
                                                                         "Cv",       "dpdvt",   "dvdtp"};
// Water's heat of vaporisation (DIPPR 106), kJ/kmol.
constexpr DIPPR106Coeffs kWaterVaporisation{52053.1, -0.0425587, 1.39819, -1.86179, 0.739742, 647.13};

}  // namespace

KYRGasWaterThermal::KYRGasWaterThermal(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void KYRGasWaterThermal::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    for (const char* name : kResultNames)
        if (FindExtraResult(name) == kNotFound) AddExtraResult(name);
    bound_ = 1;
}

void KYRGasWaterThermal::FindKeys()
{
    Invalidate();
    if (package_ != nullptr) keys_.Find(*package_);
    bound_ = 1;
}

void KYRGasWaterThermal::OnCompoundAdded(int) { FindKeys(); }
void KYRGasWaterThermal::OnCompoundDeleted(int) { FindKeys(); }
void KYRGasWaterThermal::OnCompoundsExchanged(int, int) { FindKeys(); }
void KYRGasWaterThermal::OnCompoundMoved(int, int) { FindKeys(); }

double KYRGasWaterThermal::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double R = kGasConstant;
    double r[kResultCount];
    if (package_->GetPhaseType() != 0) {
        const double H = VaporizationEnthalpyDIPPR106(T, kWaterVaporisation);
        const double dH = VaporizationEnthalpyDIPPR106dT(T, kWaterVaporisation);
        r[kEnthalpy] = H;
        r[kEntropy] = H / T;
        r[kCp] = dH;
        r[kCv] = dH - R;
        const double E1 = BoundedExp(-0.0080666964 * T);
        constexpr double k = 0.1450777202042471 * 0.0001998286 * 16.01846;
        const double rho = k * P + 1500.3184375664 - 1.2695524020806401 * T - 1385.2909975986 * E1;
        const double dVdRho = -18.015 / (rho * rho);
        r[kDPdV] = 1.0 / (k * dVdRho);
        r[kDVdT] = (11.174721903281037 * E1 - 1.2695524020806401) * dVdRho;
    } else {
        const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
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
    }
    for (int k = 0; k < kResultCount; ++k) SetExtraResultValue(k, r[k]);
    return scalarResult_ = kMissing;
}

KYRGasWaterThermalResult::KYRGasWaterThermalResult(TOVPropertyPackage* package, const std::string& name, int result)
    : TOVProperty(package, name), result_(result)
{
}

void KYRGasWaterThermalResult::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    thermal_ = package_->GetPropertyByName("KYRGasWaterThermal");
    bound_ = 1;
}

double KYRGasWaterThermalResult::Evaluate()
{
    if (thermal_ == nullptr) return kMissing;
    thermal_->CalculateScalar();
    return thermal_->GetExtraResult(result_);
}

double KYRGasWaterThermalResult::CalculateScalar() { return scalarResult_ = Evaluate(); }

KYRGasWaterIsothermalCompressibility::KYRGasWaterIsothermalCompressibility(TOVPropertyPackage* package,
                                                                           const std::string& name)
    : KYRGasWaterThermalResult(package, name, KYRGasWaterThermal::kDPdV)
{
}

void KYRGasWaterIsothermalCompressibility::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    KYRGasWaterThermalResult::Bind();
    volumeIndex_ = package_->GetPropertyIndex("KYRGasWaterVolume");
}

double KYRGasWaterIsothermalCompressibility::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    TOVProperty* volume = package_->GetPropertyAt(volumeIndex_);
    const double V = volume != nullptr ? volume->CalculateScalar() : kMissing;
    const double dPdV = Evaluate();
    if (V == kMissing || dPdV == kMissing || V * dPdV == 0.0) return scalarResult_ = kMissing;
    return scalarResult_ = -1.0 / (V * dPdV);
}

KYRGasWaterSpeedOfSound::KYRGasWaterSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
    : KYRGasWaterThermalResult(package, name, KYRGasWaterThermal::kDPdV)
{
}

void KYRGasWaterSpeedOfSound::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    KYRGasWaterThermalResult::Bind();
    volumeIndex_ = package_->GetPropertyIndex("KYRGasWaterVolume");
    dPdVIndex_ = package_->GetPropertyIndex("KYRGasWaterdPdVt");
    cpIndex_ = package_->GetStdPropertyIndex(kStdCp);
    cvIndex_ = package_->GetStdPropertyIndex(kStdCv);
    mwIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
}

double KYRGasWaterSpeedOfSound::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const auto read = [this](int index) {
        TOVProperty* p = package_->GetPropertyAt(index);
        return p != nullptr ? p->CalculateScalar() : kMissing;
    };
    const double Cp = read(cpIndex_), Cv = read(cvIndex_), MW = read(mwIndex_), V = read(volumeIndex_);
    const double dPdV = Evaluate();
    for (double v : {Cp, Cv, MW, V, dPdV})
        if (v == kMissing) return scalarResult_ = kMissing;
    const double c2 = -1000.0 * (Cp / Cv) * V * V * dPdV / MW;
    return scalarResult_ = c2 >= 0.0 && std::isfinite(c2) ? std::sqrt(c2) : kMissing;
}
