/*
 * Declares an equation form that carries only an ideal-gas contribution: the residual part is a
 * constant zero, and the ideal-gas methods share one set of coefficient arrays, at most 20 entries
 * each.
 */
#pragma once
// Ideal-gas part given as a heat-capacity sum: power terms in T/Tcp,
// Planck-Einstein terms and hyperbolic (cosh, sinh) terms.
#include "models/referencefluids/BasicEOS.h"

class PureCPP : public PureEOS {
public:
    static constexpr int kMaxTerms = 20;

    double ResidualPhi(int, int, double, double, const double*) override { return 0.0; }
    double IdealPhi(int itau, int idelta, double T, double rho) override;
    double IdealCp(double T) override;
    double IdealEnthalpyIntegral(double T) override;
    double IdealEntropyIntegral(double T) override;
    std::string WriteRecord() const override;
    const char* ReadRecord(const char* cursor) override;
    int ReadFile(const char* path) override;

    double cppTmin = 0.0, cppTmax = 0.0, spare1 = 0.0, spare2 = 0.0;
    double Tcp = 1.0, Cred = 8.314472;
    int counts[7] = {};
    double a[kMaxTerms] = {}, t[kMaxTerms] = {}, c[kMaxTerms] = {}, d[kMaxTerms] = {}, e[kMaxTerms] = {};
    double T0 = 298.15, rho0 = 0.0;

private:
    void Refresh(double T);
    // The start value -1 equals no physical temperature, so the zeros beside it belong to no real
    // state.
    double cachedT_ = -1.0, cachedCp_ = 0.0, cachedH_ = 0.0, cachedS_ = 0.0;
};
