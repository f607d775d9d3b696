#pragma once
// ln fugacity coefficients of the water Peng-Robinson family from the Z
// factor's named results, with analytic T, P and composition derivatives
// through the generic cubic derivative routine, over the k_ij and slopes of
// the pair rules the Z factor's root took.
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "properties/framework/TOVProperty.h"

class TovWaterPengRobinsonZFactor;

class TovWaterPengRobinsonLnFugCoef : public CubicKernelLnPhi, public CubicPureLnPhiSource {
public:
    using CubicKernelLnPhi::CubicKernelLnPhi;

    // Throws KYRException when the Z factor or the alpha is missing.
    void Bind() override;
    double* CalculateVector() override;
    bool PureLnPhi(int i, int phaseType, double& lnPhi) override;
    void CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                      double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                      double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                      double* dZdPOut, double* pressureTermOut) override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    TovWaterPengRobinsonZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    std::vector<double> a_, b_, t_, dadT_, dN_, oneMinusK_, dk_;
    std::vector<double> sqrtA_, dATdN_, dRowdN_, work_;
};
