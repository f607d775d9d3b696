#pragma once
// Residual (departure from the ideal gas at the same T and P) thermal
// properties of a Peng-Robinson phase: the shared cubic evaluator and its
// readers on the Peng-Robinson family.
#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicThermal.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

// The shared cubic evaluator on the Peng-Robinson family.
class TovStdPengRobinsonThermal : public tov::BuiltOn<CubicThermal, &kPengRobinsonFamily> {
public:
    // Named results in creation order. "Cv" holds Cv^R - R: the total Cv is
    // formed by adding the ideal-gas Cp.
    using CubicThermal::NamedResult;
    using BuiltOn::BuiltOn;

    // H, S, Cp, Cv - R... of a Peng-Robinson phase per kmol from Z, a, b, B*
    // and the temperature derivatives of a; out[4] receives daOut.
    static void ResidualProperties(double Z, double a, double b, double B, double T, double P, double da,
                                   double d2a, double daOut, double out[kNamedResultCount]);
};

// The readers of the named results: the shared cubic readers on the
// Peng-Robinson family.
class TovStdPengRobinsonEnthalpy
    : public tov::BuiltOn<CubicThermalReader<TovStdPengRobinsonThermal::kEnthalpy>, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
class TovStdPengRobinsonEntropy
    : public tov::BuiltOn<CubicThermalReader<TovStdPengRobinsonThermal::kEntropy>, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
class TovStdPengRobinsonCp
    : public tov::BuiltOn<CubicThermalReader<TovStdPengRobinsonThermal::kCp>, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
class TovStdPengRobinsonCv
    : public tov::BuiltOn<CubicThermalReader<TovStdPengRobinsonThermal::kCv>, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
