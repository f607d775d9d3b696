#pragma once
// The objective with which the assay calculation fits multipliers on the
// viscosity coefficients of an assay's cuts to whole-oil viscosities.
#include <utility>
#include <vector>

#include "foundation/numerics/TovObjectiveFunction.h"

class KYROilCut;

class KYRViscOilFitter1 : public TovObjectiveFunction {
public:
    // points: (T in K, ln mu with mu in Pa s); mode: number of fitted
    // multipliers, 1 to 4. scaleC is 0.01 from mode 3 on, scaleD 0.0001 with
    // mode 4; both 0 otherwise.
    KYRViscOilFitter1(std::vector<std::pair<double, double>> points, std::vector<KYROilCut*> cuts, int mode);

    // Squared misfit of the mole-fraction blend of ln mu at every point, with
    // a penalty of 100 for each cut whose ln mu would rise with temperature
    // and for each cut whose ln mu falls below the lowest of the cuts before.
    double Evaluate(const double* p) override;

    const std::vector<std::pair<double, double>>& Points() const { return points_; }
    const std::vector<KYROilCut*>& Cuts() const { return cuts_; }
    int Mode() const { return mode_; }
    double ScaleC() const { return scaleC_; }
    double ScaleD() const { return scaleD_; }

private:
    std::vector<std::pair<double, double>> points_;
    std::vector<KYROilCut*> cuts_;  // not owned
    int mode_;
    double scaleC_ = 0.0;
    double scaleD_ = 0.0;
};
