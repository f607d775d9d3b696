#pragma once
// Ideal-gas part given as a Helmholtz function of tau. No record carries
// one: the form word is recognised and the part contributes nothing.
#include "models/referencefluids/BasicEOS.h"

class PurePH0 : public PureEOS {
public:
    static constexpr int kMaxTerms = 9;

    double ResidualPhi(int, int, double, double, const double*) override { return 0.0; }
    double IdealPhi(int, int, double, double) override { return 0.0; }
    // kind 0: phi0; 1: tau dphi0/dtau; 2: tau^2 d2phi0/dtau2 (0 for other kinds).
    double IdealPhiReduced(int kind, int ignored, double T, double rho);
    double IdealCp(double T) override;

    int logTerms = 0, powerTerms = 0, planckTerms = 0;
    double a[kMaxTerms] = {}, t[kMaxTerms] = {};

private:
    struct Cache {
        double T = -1.0, rho = -1.0, value = 0.0;
    };
    Cache cache_[3];
};
