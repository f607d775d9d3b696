#pragma once
// Residual (departure from the ideal gas at the same T and P) thermal
// properties of a Peng-Robinson phase. One evaluator computes H, S, Cp, Cv
// and d(amix)/dT in one pass and publishes them as named results; the thin
// classes serve them as standard properties, so reading several of them at
// one state costs one evaluation.
#include <string>

#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class TovStdPengRobinsonZFactor;

class TovStdPengRobinsonThermal : public TOVProperty {
public:
    // Named results in creation order. "Cv" holds Cv^R - R: the total Cv is
    // formed by adding the ideal-gas Cp.
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDaDT, kNamedResultCount };
    // Id of the five results in the package's result cache.
    static constexpr int kResultCacheId = 2;

    TovStdPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Fills the five named results; always returns -12321.
    double CalculateScalar() override;

    // d(amix)/dT and d2(amix)/dT2 of the package composition as stored, with
    // k_ij(T) = K0 + K1/T + K2 ln T. Both 0 without a bound Z factor.
    void ComputeMixtureADerivatives(TovStdPengRobinsonZFactor* z, double& dadT, double& d2adT2);

private:
    TOVPropertyPackage* owner_ = nullptr;
    TovStdPengRobinsonZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int sqrtAcRow_ = kNotFound;
};

namespace tov {

// Serves named result K of the package's TovStdPengRobinsonThermal.
template <int K>
class PengRobinsonThermalReader : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

    void Bind() override
    {
        if (bound_ != 0) return;
        thermal_ = package_ != nullptr ? package_->GetPropertyByName("TovStdPengRobinsonThermal") : nullptr;
        bound_ = 1;
    }

    double CalculateScalar() override
    {
        if (thermal_ == nullptr) return scalarResult_ = -12321.0;
        if (!RefreshStamps(kDependsOnState)) return scalarResult_;
        thermal_->CalculateScalar();
        return scalarResult_ = thermal_->GetExtraResult(K);
    }

private:
    TOVProperty* thermal_ = nullptr;
};

}  // namespace tov

class TovStdPengRobinsonEnthalpy : public tov::PengRobinsonThermalReader<TovStdPengRobinsonThermal::kEnthalpy> {
public:
    using PengRobinsonThermalReader::PengRobinsonThermalReader;
};
class TovStdPengRobinsonEntropy : public tov::PengRobinsonThermalReader<TovStdPengRobinsonThermal::kEntropy> {
public:
    using PengRobinsonThermalReader::PengRobinsonThermalReader;
};
class TovStdPengRobinsonCp : public tov::PengRobinsonThermalReader<TovStdPengRobinsonThermal::kCp> {
public:
    using PengRobinsonThermalReader::PengRobinsonThermalReader;
};
class TovStdPengRobinsonCv : public tov::PengRobinsonThermalReader<TovStdPengRobinsonThermal::kCv> {
public:
    using PengRobinsonThermalReader::PengRobinsonThermalReader;
};
