#pragma once
// Base of the properties of reacting mixtures. A model implements the value
// at the package state (CalculateReactiveScalar / CalculateReactiveVector);
// the base adds the value at the composition the package's reactor of record
// reaches, and forward-difference temperature and pressure derivatives of it.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class ReactiveProperty : public TOVProperty {
public:
    ReactiveProperty(TOVPropertyPackage* package, const std::string& name);

    ReactorProperty* AsReactorProperty() override { return nullptr; }
    ReactiveProperty* AsReactiveProperty() override { return this; }
    double CalculateScalar() override { return CalculateReactiveScalar(); }
    double* CalculateVector() override { return CalculateReactiveVector(); }

    virtual double CalculateReactiveScalar() = 0;
    virtual double* CalculateReactiveVector() = 0;
    // The model at the reacted composition: the package composition is
    // replaced by the reactor's result for the evaluation and put back after,
    // both without moving a change counter. reactFlag 0, or no reactor,
    // evaluates at the package composition.
    virtual double CalculateScalarAt(double reactFlag);
    virtual double* CalculateVectorAt(double reactFlag);
    // (f(T0 + h) - f(T0)) / h of CalculateScalarAt, h the temperature step.
    virtual double ReactiveScalarDT(double reactFlag);
    // (f(T0 + h) + f(T0 - h) - 2 f(T0)) / h^2.
    virtual double ReactiveScalarDT2(double reactFlag);
    virtual double* ReactiveVectorDT(double reactFlag);
    // Forward difference of forward first differences (visits T0 + 2h, T0 + h, T0).
    virtual double* ReactiveVectorDT2(double reactFlag);
    // The same in pressure with the pressure step.
    virtual double ReactiveScalarDP(double reactFlag);
    virtual double ReactiveScalarDP2(double reactFlag);
    virtual double* ReactiveVectorDP(double reactFlag);
    virtual double* ReactiveVectorDP2(double reactFlag);

private:
    // Puts the reacted composition in place (saving the package's) when
    // reactFlag asks for it and there is a reactor; Restore puts it back.
    void ReactInPlace(double reactFlag);
    void Restore();
    void SetVariable(bool temperature, double value);
    double Variable(bool temperature) const;
    double Step(bool temperature) const;
    double ScalarFirst(double reactFlag, bool temperature);
    double ScalarSecond(double reactFlag, bool temperature);
    double* VectorFirst(double reactFlag, bool temperature, double* out);
    double* VectorSecond(double reactFlag, bool temperature, double* out, double* first);

    std::vector<double> saved_;
};
