// Default temperature and pressure derivatives of every property: central
// differences of the model's own evaluation at the package state moved by
// +-h, h = state x relative step. Every move goes through the package setters,
// so a caching model recomputes at each perturbed state; the state is put
// back before returning. Models with analytic derivatives override these.
#include <algorithm>

#include "properties/framework/TOVProperty.h"
#include "foundation/Constants.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// (plus - minus) / 2h. A zero step (a state of exactly 0, reachable only
// through the unclamped pressure setter) gives 0 rather than NaN, as a step
// under the setters' tolerance does. A side without a value (-12321) leaves
// the derivative without one: the difference of two markers is no slope.
inline double CentralDifference(double plus, double minus, double h)
{
    if (plus == -12321.0 || minus == -12321.0) return -12321.0;
    return h != 0.0 ? (plus - minus) / (2.0 * h) : 0.0;
}

// Puts the pressure back exactly: a non-positive pressure can only have come
// from the unclamped setter, which the clamping one would not restore.
inline void RestorePressure(TOVPropertyPackage& package, double P0)
{
    if (P0 > 0.0)
        package.SetPressure(P0);
    else
        package.SetPressureUnclamped(P0);
}

}  // namespace

double TOVProperty::CalculateScalarDT()
{
    if (package_ == nullptr) return scalarDT_ = -12321.0;
    const double T0 = package_->GetTemperature();
    const double h = T0 * relativeStep_;
    package_->SetTemperature(T0 + h);
    const double plus = CalculateScalar();
    package_->SetTemperature(T0 - h);
    const double minus = CalculateScalar();
    scalarDT_ = CentralDifference(plus, minus, h);
    package_->SetTemperature(T0);
    return scalarDT_;
}

double TOVProperty::CalculateScalarDT2()
{
    if (package_ == nullptr) return scalarDT2_ = -12321.0;
    const double T0 = package_->GetTemperature();
    const double h = T0 * relativeStep_;
    package_->SetTemperature(T0 + h);
    const double plus = CalculateScalarDT();
    package_->SetTemperature(T0 - h);
    const double minus = CalculateScalarDT();
    scalarDT2_ = CentralDifference(plus, minus, h);
    package_->SetTemperature(T0);
    return scalarDT2_;
}

double TOVProperty::CalculateScalarDP()
{
    if (package_ == nullptr) return scalarDP_ = -12321.0;
    const double P0 = package_->GetPressure();
    const double h = P0 * relativeStep_;
    package_->SetPressure(P0 + h);
    const double plus = CalculateScalar();
    package_->SetPressure(P0 - h);
    const double minus = CalculateScalar();
    scalarDP_ = CentralDifference(plus, minus, h);
    RestorePressure(*package_, P0);
    return scalarDP_;
}

double TOVProperty::CalculateScalarDP2()
{
    if (package_ == nullptr) return scalarDP2_ = -12321.0;
    const double P0 = package_->GetPressure();
    const double h = P0 * relativeStep_;
    package_->SetPressure(P0 + h);
    const double plus = CalculateScalarDP();
    package_->SetPressure(P0 - h);
    const double minus = CalculateScalarDP();
    scalarDP2_ = CentralDifference(plus, minus, h);
    RestorePressure(*package_, P0);
    return scalarDP2_;
}

// The per-compound forms copy the + result into the target array first: the
// evaluation returns the model's own array, which the - evaluation
// overwrites. Null (and the state restored) when there is no target array
// or the evaluation gives none; never more entries than the array holds.

double* TOVProperty::CalculateVectorDT()
{
    if (package_ == nullptr || !valuesDT_) return nullptr;
    const int n = std::min(package_->GetCompoundCount(), arrayLength_);
    double* target = valuesDT_.get();
    const double T0 = package_->GetTemperature();
    const double h = T0 * relativeStep_;
    package_->SetTemperature(T0 + h);
    const double* plus = CalculateVector();
    if (plus != nullptr) std::copy(plus, plus + n, target);
    package_->SetTemperature(T0 - h);
    const double* minus = plus != nullptr ? CalculateVector() : nullptr;
    if (minus != nullptr)
        for (int i = 0; i < n; ++i) target[i] = CentralDifference(target[i], minus[i], h);
    package_->SetTemperature(T0);
    return minus != nullptr ? target : nullptr;
}

double* TOVProperty::CalculateVectorDT2()
{
    if (package_ == nullptr || !valuesDT2_) return nullptr;
    const int n = std::min(package_->GetCompoundCount(), arrayLength_);
    double* target = valuesDT2_.get();
    const double T0 = package_->GetTemperature();
    const double h = T0 * relativeStep_;
    package_->SetTemperature(T0 + h);
    const double* plus = CalculateVectorDT();
    if (plus != nullptr) std::copy(plus, plus + n, target);
    package_->SetTemperature(T0 - h);
    const double* minus = plus != nullptr ? CalculateVectorDT() : nullptr;
    if (minus != nullptr)
        for (int i = 0; i < n; ++i) target[i] = CentralDifference(target[i], minus[i], h);
    package_->SetTemperature(T0);
    return minus != nullptr ? target : nullptr;
}

double* TOVProperty::CalculateVectorDP()
{
    if (package_ == nullptr || !valuesDP_) return nullptr;
    const int n = std::min(package_->GetCompoundCount(), arrayLength_);
    double* target = valuesDP_.get();
    const double P0 = package_->GetPressure();
    const double h = P0 * relativeStep_;
    package_->SetPressure(P0 + h);
    const double* plus = CalculateVector();
    if (plus != nullptr) std::copy(plus, plus + n, target);
    package_->SetPressure(P0 - h);
    const double* minus = plus != nullptr ? CalculateVector() : nullptr;
    if (minus != nullptr)
        for (int i = 0; i < n; ++i) target[i] = CentralDifference(target[i], minus[i], h);
    RestorePressure(*package_, P0);
    return minus != nullptr ? target : nullptr;
}

double* TOVProperty::CalculateVectorDP2()
{
    if (package_ == nullptr || !valuesDP2_) return nullptr;
    const int n = std::min(package_->GetCompoundCount(), arrayLength_);
    double* target = valuesDP2_.get();
    const double P0 = package_->GetPressure();
    const double h = P0 * relativeStep_;
    package_->SetPressure(P0 + h);
    const double* plus = CalculateVectorDP();
    if (plus != nullptr) std::copy(plus, plus + n, target);
    package_->SetPressure(P0 - h);
    const double* minus = plus != nullptr ? CalculateVectorDP() : nullptr;
    if (minus != nullptr)
        for (int i = 0; i < n; ++i) target[i] = CentralDifference(target[i], minus[i], h);
    RestorePressure(*package_, P0);
    return minus != nullptr ? target : nullptr;
}

void TOVProperty::CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType,
                                               int mode, double* dPOut, double* dTOut,
                                               double** compositionDerivativesOut, double* valueOut,
                                               int* phaseTypeOut, double* zOut, double* dZdTOut, double* dZdPOut,
                                               double* pressureTermOut)
{
    if (package_ == nullptr) {
        if (phaseTypeOut != nullptr) *phaseTypeOut = -12321;
        for (double* out : {zOut, dZdTOut, dZdPOut})
            if (out != nullptr) *out = -12321.0;
        return;
    }
    TOVPropertyPackage& package = *package_;
    const int n = package.GetCompoundCount();
    package.SetComposition(composition);
    package.SetTemperature(T);
    package.SetPressure(P);
    package.SetPhaseType(phaseType);
    if (mode == 0 || mode == 2) package.SetActiveConfiguration(mode);
    if (phaseTypeOut != nullptr) *phaseTypeOut = package.GetPhaseType();

    if (valueOut != nullptr) {
        if (const double* v = CalculateVector()) std::copy(v, v + n, valueOut);
    }
    if (dPOut != nullptr) {
        if (const double* d = CalculateVectorDP()) std::copy(d, d + n, dPOut);
    }
    if (dTOut != nullptr) {
        if (const double* d = CalculateVectorDT()) std::copy(d, d + n, dTOut);
    }

    if (compositionDerivativesOut != nullptr && n > 0 && package.GetComposition() != nullptr) {
        const size_t size = static_cast<size_t>(n);
        if (scratch_.size() < 3 * size) scratch_.resize(3 * size);
        double* base = scratch_.data();
        double* x = base + size;
        double* shifted = x + size;
        const double* v0 = CalculateVector();
        if (v0 != nullptr) {
            std::copy(v0, v0 + n, base);
            std::copy(package.GetComposition(), package.GetComposition() + n, x);
            const double step = relativeStep_;
            for (int l = 0; l < n; ++l) {
                // step x[l] moles of compound l added to one mole, renormalised.
                const double total = 1.0 + step * x[l];
                for (int j = 0; j < n; ++j) shifted[j] = x[j] / total;
                shifted[l] = (1.0 + step) * x[l] / total;
                package.SetComposition(shifted);
                const double* v = CalculateVector();
                double* row = compositionDerivativesOut[l];
                if (row == nullptr) continue;
                for (int j = 0; j < n; ++j) row[j] = v != nullptr ? (v[j] - base[j]) / step : -12321.0;
            }
            package.SetComposition(x);
        }
    }

    if (zOut == nullptr && dZdTOut == nullptr && dZdPOut == nullptr && pressureTermOut == nullptr) return;

    // Z and its derivatives come from the package's standard Z-factor,
    // expansivity and dP/dV properties. A package that lacks one reports
    // the outputs depending on it as undefined instead of failing.
    TOVProperty* zFactor = package.GetStdProperty(kStdZFactor);
    const double Tnow = package.GetTemperature();
    const double Pnow = package.GetPressure();
    const double Z = zFactor != nullptr ? zFactor->CalculateScalar() : -12321.0;
    if (zOut != nullptr) *zOut = Z;
    if (dZdTOut != nullptr) {
        TOVProperty* expansivity = package.GetStdProperty(kStdDVdTp);
        if (zFactor == nullptr || expansivity == nullptr)
            *dZdTOut = -12321.0;
        else
            *dZdTOut = Z * expansivity->CalculateScalar() - Z / Tnow;
    }
    if (dZdPOut != nullptr) {
        TOVProperty* dPdV = package.GetStdProperty(kStdDPdVt);
        const double Y = dPdV != nullptr && zFactor != nullptr ? dPdV->CalculateScalar() : 0.0;
        if (zFactor == nullptr || dPdV == nullptr)
            *dZdPOut = -12321.0;
        else if (Y == 0.0)
            *dZdPOut = -32767.0;  // a flat isotherm: the derivative does not exist
        else
            *dZdPOut = Z / Pnow + (Pnow / (kGasConstant * Tnow)) / Y;
    }
    if (pressureTermOut != nullptr) {
        const double* d = dPOut;
        if (d == nullptr && zFactor != nullptr) d = CalculateVectorDP();
        for (int j = 0; j < n; ++j)
            pressureTermOut[j] = zFactor != nullptr && d != nullptr ? Pnow * d[j] + (1.0 - Z) : -12321.0;
    }
}
