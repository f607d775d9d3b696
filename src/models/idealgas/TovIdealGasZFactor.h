#pragma once
// The ideal-gas equation of state as property classes: Z, volume, ln
// fugacity and ln fugacity coefficient, the (zero) residual properties,
// dP/dV, the volume expansivity, the isothermal compressibility, the speed of
// sound and a zero Poynting term. They serve a pure ideal-gas package and the
// vapour connections of the per-phase dispatch classes.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovIdealGasZFactor : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;
};

// V = R T / P, cached against the temperature and pressure counters; its
// temperature derivative R / P is formed on every call.
class TovIdealGasVolume : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;
};

// ln f_i = ln P + ln x_i, or ln 1e-38 alone for x_i below 1e-38; cached
// against the pressure and composition counters.
class TovIdealGasLnFugacity : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double* CalculateVector() override;
};

// A zero per-compound vector (ln phi of the ideal gas, a zero Poynting term).
class TovIdealGasZeroVector : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double* CalculateVector() override;
};

class TovIdealGasLnFugacityCoefficient : public TovIdealGasZeroVector {
public:
    using TovIdealGasZeroVector::TovIdealGasZeroVector;
};

class TovLnNoPoynting : public TovIdealGasZeroVector {
public:
    using TovIdealGasZeroVector::TovIdealGasZeroVector;
};

// Residual enthalpy, entropy and Cp (also serving Cv): 0.
class TovIdealGasResidualZero : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;
};

class TovIdealGasResidualEnthalpy : public TovIdealGasResidualZero {
public:
    using TovIdealGasResidualZero::TovIdealGasResidualZero;
};

class TovIdealGasResidualEntropy : public TovIdealGasResidualZero {
public:
    using TovIdealGasResidualZero::TovIdealGasResidualZero;
};

class TovIdealGasResidualCp : public TovIdealGasResidualZero {
public:
    using TovIdealGasResidualZero::TovIdealGasResidualZero;
};

// (dP/dV)_T = -R T / V^2 with V = R T / P.
class TovIdealGasdPdVt : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;
};

// Serves TovdVdTp: the volume
// expansivity (1/V)(dV/dT)_P = 1/T, in 1/K.
class TovIdealGasdVdtp : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;
};

// 1/P.
class TovIdealGasIsothermalCompressibility : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;
};

// c = sqrt(1000 Cp/(Cp - R) R T / M) in m/s, with Cp and M from the package's
// properties serving TovIdealGasCp and TovMolecularWeight. -12321 when the
// package serves either not at all or Cp is not above R.
class TovIdealGasSpeedOfSound : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;

    int CpIndex() const { return cpIndex_; }
    int MolecularWeightIndex() const { return molecularWeightIndex_; }

private:
    int cpIndex_ = kNotFound;
    int molecularWeightIndex_ = kNotFound;
};
