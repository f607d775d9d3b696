#pragma once
// Exergy of the package state against the package's exergy basis (T0, P0),
// and the standard pass-through classes: the package's associated viscosity
// and thermal conductivity under a second name, and a surface tension that
// computes nothing (its scalar stays 0).
#include <string>

#include "properties/framework/TOVProperty.h"

// (H - H0) - T0 (S - S0), H0 and S0 at (T0, P0) with the current composition
// and phase type. The package state is restored (its counters move when the
// state differs from the basis). -12321 when the package does not associate
// Enthalpy and Entropy or either gives -12321.
class KYRExergy : public TOVProperty {
public:
    KYRExergy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int enthalpyIndex_ = kNotFound;
    int entropyIndex_ = kNotFound;
};

// Scalar of the property the package associates with a standard id; -12321
// when none is associated or when the association names this object itself.
class TovStdPassThroughProperty : public TOVProperty {
public:
    TovStdPassThroughProperty(TOVPropertyPackage* package, const std::string& name, int stdId);
    void Bind() override;
    double CalculateScalar() override;

private:
    int stdId_;
    int sourceIndex_ = kNotFound;
};

class TOVStdViscosity : public TovStdPassThroughProperty {
public:
    TOVStdViscosity(TOVPropertyPackage* package, const std::string& name);
};

class TOVStdTConductivity : public TovStdPassThroughProperty {
public:
    TOVStdTConductivity(TOVPropertyPackage* package, const std::string& name);
};

class TOVStdSurTen : public TOVProperty {
public:
    TOVStdSurTen(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
};
