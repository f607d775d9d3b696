#pragma once
// Residual (departure from the ideal gas at the same T and P) thermal
// properties of a Peng-Robinson phase. One evaluator computes H, S, Cp, Cv
// and d(amix)/dT in one pass and publishes them as named results; the thin
// classes serve them as standard properties, so reading several of them at
// one state costs one evaluation.
#include <string>

#include "models/cubic/CubicThermal.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class TovStdPengRobinsonZFactor;

class TovStdPengRobinsonThermal : public TOVProperty {
public:
    // Named results in creation order. "Cv" holds Cv^R - R: the total Cv is
    // formed by adding the ideal-gas Cp.
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDaDT, kNamedResultCount };
    // Id of the five results in the package's result cache.
    static constexpr int kResultCacheId = 2;

    TovStdPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Fills the five named results; always returns -12321.
    double CalculateScalar() override;

    // d(amix)/dT and d2(amix)/dT2 of the package composition as stored, with
    // k_ij(T) = K0 + K1/T + K2 ln T. Both 0 without a bound Z factor.
    void ComputeMixtureADerivatives(TovStdPengRobinsonZFactor* z, double& dadT, double& d2adT2);

    // H, S, Cp, Cv - R... of a Peng-Robinson phase per kmol from Z, a, b, B*
    // and the temperature derivatives of a; out[4] receives daOut.
    static void ResidualProperties(double Z, double a, double b, double B, double T, double P, double da,
                                   double d2a, double daOut, double out[kNamedResultCount]);
    // The same where H and S take da and d2a of another alpha than the a
    // of Z, whose slope is daEos: Cp and Cv are then the slopes of that H.
    static void ResidualProperties(double Z, double a, double b, double B, double T, double P, double da,
                                   double d2a, double daEos, double daOut, double out[kNamedResultCount]);

protected:
    // A variant whose a(T) derivatives follow the named alpha class; it
    // keeps out of the package's result cache.
    TovStdPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name, std::string alphaClass);

private:
    void MixtureADerivatives(TovStdPengRobinsonZFactor* z, TOVProperty* alpha, double& dadT, double& d2adT2);

    std::string alphaClass_ = "TovStdPengRobinsonAlpha";
    bool useResultCache_ = true;
    TOVPropertyPackage* owner_ = nullptr;
    TovStdPengRobinsonZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVProperty* eosAlpha_ = nullptr;
    int sqrtAcRow_ = kNotFound;
};

// The readers of the named results: the shared cubic readers on the
// Peng-Robinson family.
class TovStdPengRobinsonEnthalpy : public CubicThermalReader<TovStdPengRobinsonThermal::kEnthalpy> {
public:
    TovStdPengRobinsonEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader(package, name, kPengRobinsonFamily)
    {
    }
};
class TovStdPengRobinsonEntropy : public CubicThermalReader<TovStdPengRobinsonThermal::kEntropy> {
public:
    TovStdPengRobinsonEntropy(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader(package, name, kPengRobinsonFamily)
    {
    }
};
class TovStdPengRobinsonCp : public CubicThermalReader<TovStdPengRobinsonThermal::kCp> {
public:
    TovStdPengRobinsonCp(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader(package, name, kPengRobinsonFamily)
    {
    }
};
class TovStdPengRobinsonCv : public CubicThermalReader<TovStdPengRobinsonThermal::kCv> {
public:
    TovStdPengRobinsonCv(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader(package, name, kPengRobinsonFamily)
    {
    }
};
