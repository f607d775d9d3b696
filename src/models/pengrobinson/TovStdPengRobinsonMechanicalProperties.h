#pragma once
// Mechanical critical point of a Peng-Robinson mixture treated as one fluid
// with the mixture a(T) and b (the shared cubic classes), and its molar volume.
#include <string>

#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicMechanicalProperties.h"
#include "properties/framework/TOVProperty.h"

// The shared cubic computing object on the Peng-Robinson family.
class TovStdPengRobinsonMechanicalProperties : public CubicMechanicalProperties {
public:
    TovStdPengRobinsonMechanicalProperties(TOVPropertyPackage* package, const std::string& name)
        : CubicMechanicalProperties(package, name, kPengRobinsonFamily)
    {
    }

    // Vc / b of the Peng-Robinson critical point (a little below 4).
    static double Beta() { return VolumeRatio(kPengRobinsonFamily); }
};

// Readers of the mechanical critical point: Pc, Tc and ln phi are the
// shared cubic readers on the Peng-Robinson family.
class TovStdPengRobinsonMechanicalPc
    : public tov::BuiltOn<CubicMechanicalReader<CubicMechanicalProperties::kMecPc>, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonMechanicalTc
    : public tov::BuiltOn<CubicMechanicalReader<CubicMechanicalProperties::kMecTc>, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// beta * sum x_i b_i over the composition as stored (not divided by its total).
class TovStdPengRobinsonMechanicalVc : public TOVProperty {
public:
    TovStdPengRobinsonMechanicalVc(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int bRow_ = kNotFound;
};

class TovStdPengRobinsonMechanicalLnFugCoefc : public tov::BuiltOn<CubicMechanicalLnFugCoefc, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
