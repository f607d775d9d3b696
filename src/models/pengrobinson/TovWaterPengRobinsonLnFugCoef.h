#pragma once
// ln fugacity coefficients of the water Peng-Robinson family on the shared
// cubic class, rounded as the family's own; analytic T, P and composition
// derivatives over the k_ij and slopes of the pair rules the Z factor's root
// took.
#include <string>
#include <vector>

#include "models/cubic/CubicLnFugCoef.h"

class TovWaterPengRobinsonZFactor;

class TovWaterPengRobinsonLnFugCoef : public CubicLnFugCoef {
public:
    TovWaterPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    // Throws KYRException when the Z factor or the alpha is missing.
    void Bind() override;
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
