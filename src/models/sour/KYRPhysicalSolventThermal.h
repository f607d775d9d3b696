#pragma once
// Residual (departure from the ideal gas at the same T and P) thermal
// properties of a physical-solvent phase: one evaluator forms H, S, Cp,
// Cv - Cp_ig and da/dT from the Z factor's results and the alpha's
// derivatives and publishes them as named results; the four readers serve
// them, so reading all four at one state costs one evaluation.
#include <string>
#include <vector>

#include "models/cubic/CubicThermal.h"
#include "properties/framework/TOVProperty.h"

class KYRPhysicalSolventZFactor;

class KYRPhysicalSolventThermal : public TOVProperty {
public:
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDaDT, kNamedResultCount };

    KYRPhysicalSolventThermal(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Fills the five named results; always returns -12321.
    double CalculateScalar() override;
    // da/dT and d2a/dT2 of the package composition with k_ij(T); both 0 when
    // the three panes disagree on symmetry.
    void ComputeADerivatives(double& da, double& d2a);
    long EvaluationCount() const { return evaluations_; }

private:
    TOVPropertyPackage* owner_ = nullptr;
    KYRPhysicalSolventZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int sqrtAcRow_ = kNotFound;
    std::vector<double> sqrtAc_;
    long evaluations_ = 0;
};

// Named result K of KYRPhysicalSolventThermal.
template <int K>
class KYRPhysicalSolventThermalReader : public CubicThermalReader<K> {
public:
    KYRPhysicalSolventThermalReader(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader<K>(package, name, std::string("KYRPhysicalSolventThermal"))
    {
    }
};

class KYRPhysicalSolventEnthalpy : public KYRPhysicalSolventThermalReader<KYRPhysicalSolventThermal::kEnthalpy> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
class KYRPhysicalSolventEntropy : public KYRPhysicalSolventThermalReader<KYRPhysicalSolventThermal::kEntropy> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
class KYRPhysicalSolventCp : public KYRPhysicalSolventThermalReader<KYRPhysicalSolventThermal::kCp> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
class KYRPhysicalSolventCv : public KYRPhysicalSolventThermalReader<KYRPhysicalSolventThermal::kCv> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
