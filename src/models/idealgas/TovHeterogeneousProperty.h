#pragma once
// Per-phase dispatch: a property that holds no model of its own and hands
// each evaluation to the property connected for the package's phase type
// (the base class's phase links, filled from the definition text's phase
// connections). A phase type whose link is empty, or one outside 0 .. 6,
// gives -12321 (every element -12321 for a vector); an empty link is never
// followed. Results are cached against the four change counters.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovHeterogeneousProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;

protected:
    // The link of the package's current phase type; null when empty or the
    // phase type lies outside the links.
    TOVProperty* CurrentLink() const;
};

// Scalar forwarded from the current link.
class TovHeterogeneousScalar : public TovHeterogeneousProperty {
public:
    using TovHeterogeneousProperty::TovHeterogeneousProperty;
    double CalculateScalar() override;
};

// Vector copied from the current link, one value per compound.
class TovHeterogeneousVector : public TovHeterogeneousProperty {
public:
    using TovHeterogeneousProperty::TovHeterogeneousProperty;
    double* CalculateVector() override;
};

class TovHeterogeneousZFactor : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

// Its temperature derivative forwards too, without a cache test.
class TovHeterogeneousVolume : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
    double CalculateScalarDT() override;
};

class TovHeterogeneousResidualEnthalpy : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousResidualEntropy : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousResidualCp : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousResidualCv : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousSpeedOfSound : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousIsothermalCompressibility : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousdPdVt : public TovHeterogeneousScalar {
public:
    using TovHeterogeneousScalar::TovHeterogeneousScalar;
};

class TovHeterogeneousLnFugacity : public TovHeterogeneousVector {
public:
    using TovHeterogeneousVector::TovHeterogeneousVector;
};

// Binding clears the primary capability flag: the ln phi of such a package
// comes from different models by phase.
class TovHeterogeneousLnFugacityCoefficient : public TovHeterogeneousVector {
public:
    using TovHeterogeneousVector::TovHeterogeneousVector;
    void Bind() override;
};

// (dV/dT)_P / V of the package's TovHeterogeneousVolume, in 1/K. Binding
// fails (KYRException) when the package has no such property.
class TovHeterogeneousdVdTp : public TovHeterogeneousProperty {
public:
    using TovHeterogeneousProperty::TovHeterogeneousProperty;
    void Bind() override;
    double CalculateScalar() override;
    int VolumeIndex() const { return volumeIndex_; }

private:
    int volumeIndex_ = kNotFound;
    TOVProperty* volume_ = nullptr;  // not owned
};

// ln gamma_i = ln P + ln phi_i - ln f0_i, with ln phi from the package's
// TovHeterogeneousLnFugacityCoefficient and ln f0 from the property serving
// TovLnStandardStateFugacity. Binding fails (KYRException) without either.
class TovHeterogeneousLnActivityCoefficient : public TovHeterogeneousProperty {
public:
    using TovHeterogeneousProperty::TovHeterogeneousProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    int lnPhiIndex_ = kNotFound;
    int standardStateIndex_ = kNotFound;
    TOVProperty* lnPhi_ = nullptr;          // not owned
    TOVProperty* standardState_ = nullptr;  // not owned
};
