#pragma once
// Residual thermal properties of a water Peng-Robinson phase: the shared
// cubic departure functions over the a(T) slopes of the pair rules the Z
// factor's root took, with the water-glycol excess correction of a liquid.
#include <string>

#include "models/cubic/CubicThermal.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

class TovWaterPengRobinsonThermal : public tov::WaterPengRobinsonBound<CubicThermal> {
public:
    enum Glycol : int { kEG, kDEG, kTEG, kGlycolCount };

    using WaterPengRobinsonBound::WaterPengRobinsonBound;

    // Throws KYRException when the Z factor or the alpha is missing.
    void Bind() override;
    // First of TEG, DEG, EG present with water with x_water + x_glycol >=
    // 0.99; -1 when none.
    int FindWaterGlycolPair();
    // x_w' x_g T (tau2 G2 / (x_w' G2 + x_g) + tau1 G1 / (x_w' + x_g G1)) of glycol g.
    double GlycolExcessEnthalpy(int glycol, double xGlycol, double T) const;
    double GlycolExcessCp(int glycol, double xGlycol, double T) const;

protected:
    void AddFamilyTerms(double values[kNamedResultCount]) override;

private:
    TovWaterPengRobinsonZFactor* zFactor_ = nullptr;
};

// Named result K of the family's thermal class.
template <int K>
class TovWaterPengRobinsonThermalReader : public CubicThermalReader<K> {
public:
    TovWaterPengRobinsonThermalReader(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader<K>(package, name, std::string("TovWaterPengRobinsonThermal"))
    {
    }
};
class TovWaterPengRobinsonEnthalpy : public TovWaterPengRobinsonThermalReader<CubicThermal::kEnthalpy> {
public:
    using TovWaterPengRobinsonThermalReader::TovWaterPengRobinsonThermalReader;
};
class TovWaterPengRobinsonEntropy : public TovWaterPengRobinsonThermalReader<CubicThermal::kEntropy> {
public:
    using TovWaterPengRobinsonThermalReader::TovWaterPengRobinsonThermalReader;
};
class TovWaterPengRobinsonCp : public TovWaterPengRobinsonThermalReader<CubicThermal::kCp> {
public:
    using TovWaterPengRobinsonThermalReader::TovWaterPengRobinsonThermalReader;
};
class TovWaterPengRobinsonCv : public TovWaterPengRobinsonThermalReader<CubicThermal::kCv> {
public:
    using TovWaterPengRobinsonThermalReader::TovWaterPengRobinsonThermalReader;
};
