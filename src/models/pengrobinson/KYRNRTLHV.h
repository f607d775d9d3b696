#pragma once
// NRTL ln activity coefficients for the Huron-Vidal mixing rule, with their
// first and second temperature derivatives and their composition
// derivatives. Pair parameters come from the attached four-pane matrix
// (A0, A1 in K, A2, alpha; tau = A0 + A1/T + A2 ln T, G = exp(-alpha tau));
// pairs without parameters get the acetonitrile estimates or zero.
#include <cstdint>
#include <string>
#include <vector>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"

class KYRNRTLHV : public TOVProperty, public CubicPureExcessSource {
public:
    KYRNRTLHV(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    // Also drops the temperature terms (parameter changes invalidate).
    int Invalidate() override;
    double* CalculateVector() override;
    bool PureLnGamma(int i, double& lnGamma) override;
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;
    // d ln gamma_j / d x_l (the components as independent amounts) into the
    // row-major n x n array out; compounds with x below exp(-150) enter
    // with tau = 0 and G = 1.
    void CompositionDerivatives(double* out);

private:
    void Resize(int n);
    void TemperatureTerms(bool withDerivatives);
    double Pane(int k, int i, int j) const;
    void EstimateAcetonitrilePairs();

    int familyRow_ = kNotFound;
    int casRow_ = kNotFound;
    int n_ = 0;
    // n x n, row-major: tau, G and their temperature derivatives.
    std::vector<double> tau_, G_, dtau_, d2tau_, dG_, d2G_, tauX_, GX_;
    std::vector<double> S_, C_, dS_, dC_, d2S_, d2C_;
    std::vector<double> d2lnGamma_;
    double termsT_ = -1.0;
    bool termsDerivatives_ = false;
    // Every tau and G of the terms finite and every G above 0: the unit
    // composition's zero terms are zeros.
    bool termsFinite_ = false;
    int32_t derivativeStamps_[2] = {-12322, -12322};
};
