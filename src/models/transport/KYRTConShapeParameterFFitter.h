#pragma once
// Objective of the TRAPP conductivity shape-parameter fit: the sum over the
// model's fit points of the squared relative deviation of the pure-compound
// TRAPP conductivity from the liquid-conductivity correlation. The trial
// point is (A, B/100).
#include "foundation/numerics/TovObjectiveFunction.h"

class TRAPPConductivityModel;

class KYRTConShapeParameterFFitter : public TovObjectiveFunction {
public:
    KYRTConShapeParameterFFitter(TRAPPConductivityModel* model, int compound);
    double Evaluate(const double* p) override;

private:
    int count_;
    int compound_;
    double Tc_, Pc_, w_, MW_;
    double gA_, gB_, gC_;
    const double* temperature_;
    const double* density_;
    const double* conductivity_;
    const double* unit_;
    TRAPPConductivityModel* model_;
};
