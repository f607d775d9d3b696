#pragma once
// ln fugacity coefficients of the Peng-Robinson equation of state, from the
// Z factor's named mixture results; analytic T, P and composition derivatives
// through the generic cubic derivative routine.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/cubic/CubicLnPhiMemory.h"
#include "properties/framework/TOVProperty.h"

class TovStdPengRobinsonZFactor;

class TovStdPengRobinsonLnFugCoef : public CubicStateDerivativeLnPhi {
public:
    TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    ~TovStdPengRobinsonLnFugCoef() override;

    void Bind() override;
    // Also forgets the remembered vapour and liquid results.
    int Invalidate() override;
    double* CalculateVector() override;
    void CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                      double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                      double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                      double* dZdPOut, double* pressureTermOut) override;

    // d amix/dT at temperature T and composition x; fills d(a_i)/dT into dadT.
    double ComputeDAMixDT(double T, const double* x, double* dadT);

protected:
    // A variant whose temperature derivatives follow the named alpha class
    // (its ln phi stays that of the Z factor's own alpha).
    TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name, std::string alphaClass);

private:
    bool EnsureWorkspace(int n);

    std::string alphaClass_ = "TovStdPengRobinsonAlpha";
    TOVPropertyPackage* owner_ = nullptr;
    TovStdPengRobinsonZFactor* zFactor_ = nullptr;
    CubicEOSWorkspace* workspace_ = nullptr;
    std::vector<double> a_, b_, t_, dadT_, dN_, dZdN_;
    TOVInteractionMatrix* kij_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int bRow_ = kNotFound;
    int sqrtAcRow_ = kNotFound;
    int workspaceCount_ = -1;
    CubicLnPhiMemory memory_;
};
