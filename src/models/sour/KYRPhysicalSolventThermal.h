#pragma once
// Residual thermal properties of a physical-solvent phase: the shared cubic
// departure functions on the family, published as named results that the
// four readers serve, so reading all four at one state costs one evaluation.
#include <string>

#include "models/cubic/CubicThermal.h"

class KYRPhysicalSolventThermal : public CubicThermal {
public:
    KYRPhysicalSolventThermal(TOVPropertyPackage* package, const std::string& name);
    long EvaluationCount() const { return evaluations_; }

protected:
    void AddFamilyTerms(double /*values*/[kNamedResultCount]) override { ++evaluations_; }

private:
    long evaluations_ = 0;
};

template <int K>
class KYRPhysicalSolventThermalReader : public CubicThermalReader<K> {
public:
    KYRPhysicalSolventThermalReader(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader<K>(package, name, std::string("KYRPhysicalSolventThermal"))
    {
    }
};
class KYRPhysicalSolventEnthalpy : public KYRPhysicalSolventThermalReader<CubicThermal::kEnthalpy> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
class KYRPhysicalSolventEntropy : public KYRPhysicalSolventThermalReader<CubicThermal::kEntropy> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
class KYRPhysicalSolventCp : public KYRPhysicalSolventThermalReader<CubicThermal::kCp> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
class KYRPhysicalSolventCv : public KYRPhysicalSolventThermalReader<CubicThermal::kCv> {
public:
    using KYRPhysicalSolventThermalReader::KYRPhysicalSolventThermalReader;
};
