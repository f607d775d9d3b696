/*
 * Evaluates a mole-fraction-weighted liquid volume, quadratic in the reduced distance from each
 * compound's critical temperature, along with its temperature slope. Every compound change reloads
 * the coefficient arrays through Rebuild, so their positions follow the package's order. The Z
 * factor only redirects its inherited calculation to this volume.
 */
#include "models/transport/TovSimpleLiquidVolume.h"

#include <algorithm>

#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

void TovSimpleLiquidVolume::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    static const char* const names[4] = {"TovLiquidVolumeA", "TovLiquidVolumeB", "TovLiquidVolumeC",
                                         "CriticalTemperature"};
    for (int r = 0; r < 4; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
}

void TovSimpleLiquidVolume::Rebuild()
{
    // Bind does not set this itself, so the rows are looked up again on each binding pass until
    // the first compound change.
    bound_ = 1;
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    std::vector<double>* arrays[4] = {&a_, &b_, &c_, &tc_};
    for (int k = 0; k < 4; ++k) {
        arrays[k]->assign(static_cast<size_t>(n), kUndefinedValue);
        for (int i = 0; i < n; ++i) (*arrays[k])[static_cast<size_t>(i)] = tov::CompoundValue(package_, i, rows_[k]);
    }
    Invalidate();
}

void TovSimpleLiquidVolume::OnCompoundAdded(int)
{
    Rebuild();
}
void TovSimpleLiquidVolume::OnCompoundDeleted(int)
{
    Rebuild();
}
void TovSimpleLiquidVolume::OnCompoundsExchanged(int, int)
{
    Rebuild();
}
void TovSimpleLiquidVolume::OnCompoundMoved(int, int)
{
    Rebuild();
}

double TovSimpleLiquidVolume::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(tc_.size()));
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double V = 0.0;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A compound exactly at its Tc still counts, with tau = 0 and a contribution of x A. An
        // undefined Tc of -12321 lies below any real temperature, so that compound is skipped.
        if (tc_[k] < T) continue;
        const double tau = 1.0 - T / tc_[k];
        // With A = 0.1, B = -0.05, C = 0.02, Tc = 500 and T = 300, tau is 0.4 and the bracket 0.1
        // - 0.02 + 0.0032 = 0.0832.
        V += tov::MoleFraction(package_, i) * (a_[k] + b_[k] * tau + c_[k] * tau * tau);
    }
    scalarResult_ = V;
    return V;
}

double TovSimpleLiquidVolume::CalculateScalarDT()
{
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(tc_.size()));
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double dV = 0.0;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (tc_[k] < T) continue;
        const double tau = 1.0 - T / tc_[k];
        // The factor -1/Tc is dtau/dT. For A = 0.1, B = -0.05, C = 0.02, Tc = 500 and T = 300 the
        // term is -0.034 x -0.002 = 6.8e-5 per K.
        dV += tov::MoleFraction(package_, i) * (b_[k] + 2.0 * c_[k] * tau) * (-1.0 / tc_[k]);
    }
    scalarDT_ = dV;
    return dV;
}

void TovSimpleLiquidZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volumeIndex_ = package_->GetPropertyIndex("TovSimpleLiquidVolume");
    bound_ = 1;
}
