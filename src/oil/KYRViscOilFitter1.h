#pragma once
// The objective with which the assay calculation fits the viscosity
// parameters of an assay's cuts to measured data.
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYROilCut;

class KYRViscOilFitter1 : public KYRObjectiveFunction {
public:
    // parameterCount 2, 3 or 4: p3 starts at 0.01 from 3 parameters on, p4
    // at 0.0001 with 4; both 0 otherwise.
    KYRViscOilFitter1(int parameterCount, std::vector<KYROilCut*> cuts, std::vector<double> data);

    const std::vector<KYROilCut*>& Cuts() const { return cuts_; }
    const std::vector<double>& Data() const { return data_; }
    int ParameterCount() const { return parameterCount_; }
    double P3() const { return p3_; }
    double P4() const { return p4_; }

private:
    std::vector<KYROilCut*> cuts_;  // not owned
    std::vector<double> data_;
    int parameterCount_;
    double p3_ = 0.0;
    double p4_ = 0.0;
};
