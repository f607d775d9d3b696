#pragma once
// Puts a package's composition, temperature, pressure and phase type back
// when it goes out of scope, an exception included. The composition is kept
// in a buffer the caller owns, so a guard on a hot path allocates nothing
// once the buffer has its size.
#include <algorithm>
#include <vector>

#include "properties/framework/TOVPropertyPackage.h"

namespace tov {

class PackageStateGuard {
public:
    PackageStateGuard(TOVPropertyPackage* package, std::vector<double>& compositionBuffer)
        : package_(package), x_(compositionBuffer)
    {
        if (package_ == nullptr) return;
        const int n = std::max(package_->GetStateArrayLength(), 0);
        const double* x = package_->GetComposition();
        hasComposition_ = x != nullptr && n > 0;
        if (hasComposition_) {
            if (static_cast<int>(x_.size()) < n) x_.resize(static_cast<size_t>(n));
            std::copy_n(x, n, x_.begin());
        }
        T_ = package_->GetTemperature();
        P_ = package_->GetPressure();
        phase_ = package_->GetPhaseType();
    }
    PackageStateGuard(const PackageStateGuard&) = delete;
    PackageStateGuard& operator=(const PackageStateGuard&) = delete;
    ~PackageStateGuard()
    {
        if (package_ == nullptr) return;
        if (hasComposition_) package_->SetComposition(x_.data());
        package_->SetTemperature(T_);
        package_->SetPressure(P_);
        package_->SetPhaseType(phase_);
    }

private:
    TOVPropertyPackage* package_;
    std::vector<double>& x_;
    bool hasComposition_ = false;
    double T_ = 0.0, P_ = 0.0;
    int phase_ = 0;
};

// Puts the package's temperature back when it goes out of scope, for fits
// that move only the temperature and pass the rest of the state by argument.
class TemperatureRestorer {
public:
    explicit TemperatureRestorer(TOVPropertyPackage& package) : package_(package), T_(package.GetTemperature()) {}
    TemperatureRestorer(const TemperatureRestorer&) = delete;
    TemperatureRestorer& operator=(const TemperatureRestorer&) = delete;
    ~TemperatureRestorer() { package_.SetTemperature(T_); }

private:
    TOVPropertyPackage& package_;
    double T_;
};

}  // namespace tov
