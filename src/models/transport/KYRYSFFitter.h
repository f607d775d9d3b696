#pragma once
// Objective of the YS parameter fit of one compound: the sum over the fit
// points of the squared log ratio of the YS viscosity to the liquid
// correlation. The trial point is (rhoS, c2).
#include "foundation/numerics/TovObjectiveFunction.h"

class KYRYSFFitter : public TovObjectiveFunction {
public:
    KYRYSFFitter(int count, double MW, const double* pressure, const double* density, const double* liquid,
                 const double* gas);
    double Evaluate(const double* p) override;

private:
    int count_;
    double MW_;
    const double* pressure_;
    const double* density_;
    const double* liquid_;
    const double* gas_;
};
