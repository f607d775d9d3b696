#pragma once
// Residual thermal properties of a water Peng-Robinson phase: H, S, Cp, Cv
// and d(amix)/dT in one pass, published as named results, with the
// water-glycol excess correction of a liquid root. The thin classes serve
// them as standard properties.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class TovWaterPengRobinsonZFactor;

class TovWaterPengRobinsonThermal : public TOVProperty {
public:
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDaDT, kNamedResultCount };
    enum Glycol : int { kEG, kDEG, kTEG, kGlycolCount };

    TovWaterPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name);

    // Throws KYRException when the Z factor or the alpha is missing.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Fills the named results and returns -12321; at an unchanged state it
    // returns at once and the results keep their values.
    double CalculateScalar() override;

    // d(amix)/dT and d2(amix)/dT2 over all ordered pairs with the k_ij(T) of
    // the rules the Z factor's last root took.
    void ComputeAMixTDerivatives(double& dadT, double& d2adT2);
    // First of TEG, DEG, EG present with water with x_water + x_glycol >=
    // 0.99; -1 when none.
    int FindWaterGlycolPair();
    // x_w' x_g T (tau2 G2 / (x_w' G2 + x_g) + tau1 G1 / (x_w' + x_g G1)) of glycol g.
    double GlycolExcessEnthalpy(int glycol, double xGlycol, double T) const;
    double GlycolExcessCp(int glycol, double xGlycol, double T) const;
    void UpdateCompoundInfo();

private:
    TOVPropertyPackage* owner_ = nullptr;
    TovWaterPengRobinsonZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    bool infoReady_ = false;
    int water_ = kNotFound;
    int glycols_[kGlycolCount] = {kNotFound, kNotFound, kNotFound};
    std::vector<double> oneMinusK_, dk_, d2k_;
};

namespace tov {

// Serves named result K of the package's TovWaterPengRobinsonThermal.
template <int K>
class WaterPengRobinsonThermalReader : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

    void Bind() override
    {
        if (bound_ != 0) return;
        thermal_ = package_ != nullptr ? package_->GetPropertyByName("TovWaterPengRobinsonThermal") : nullptr;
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

class TovWaterPengRobinsonEnthalpy
    : public tov::WaterPengRobinsonThermalReader<TovWaterPengRobinsonThermal::kEnthalpy> {
public:
    using WaterPengRobinsonThermalReader::WaterPengRobinsonThermalReader;
};
class TovWaterPengRobinsonEntropy
    : public tov::WaterPengRobinsonThermalReader<TovWaterPengRobinsonThermal::kEntropy> {
public:
    using WaterPengRobinsonThermalReader::WaterPengRobinsonThermalReader;
};
class TovWaterPengRobinsonCp : public tov::WaterPengRobinsonThermalReader<TovWaterPengRobinsonThermal::kCp> {
public:
    using WaterPengRobinsonThermalReader::WaterPengRobinsonThermalReader;
};
class TovWaterPengRobinsonCv : public tov::WaterPengRobinsonThermalReader<TovWaterPengRobinsonThermal::kCv> {
public:
    using WaterPengRobinsonThermalReader::WaterPengRobinsonThermalReader;
};
