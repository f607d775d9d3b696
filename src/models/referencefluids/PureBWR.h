#pragma once
// The 32-term modified Benedict-Webb-Rubin pressure equation of a pure
// fluid, P(T, rho) in bar with rho in mol/L, and the closed-form residual
// Helmholtz energy and derivatives that follow from it. Results come out in
// kPa and J/mol (kPa L = J).
#include <string>

#include "models/referencefluids/BasicEOS.h"

class PureBWR : public PureEOS {
public:
    static constexpr int kTerms = 32;

    // Values of the equation at one state (kPa, J/mol, K, mol/L).
    struct State {
        double P = 0.0, Ar = 0.0, dArdT = 0.0, d2ArdT2 = 0.0, dPdRho = 0.0, d2PdRho2 = 0.0, dPdT = 0.0;
    };

    // 0 on success, -1 without a BWR section, -104 when the reducing values
    // differ from Tc and rhoc or the term count is not 32.
    int ReadFile(const char* path) override;
    double ResidualPhi(int itau, int idelta, double tau, double delta, const double* extra) override;
    int GetReducingValues(const double* x, double& Tr, double& rhor) override;
    std::string WriteRecord() const override;
    const char* ReadRecord(const char* cursor) override;
    int GetCriticalPoint(double& Tc, double& Pc, double& rhoc) override;

    // Everything at (T, rho); zeros for T <= 0.
    State Evaluate(double T, double rho) const;
    double Pressure(double T, double rho) const { return Evaluate(T, rho).P; }

    double molarMass = 0.0, Ttp = 0.0, Ptp = 0.0, Dtp = 0.0, Tnbp = 0.0, acentric = 0.0;
    double Tc = 0.0, Pc = 0.0, PcBar = 0.0, rhoc = 0.0, gamma = 0.0, Rbar = 0.0, Zc = 0.0;
    double b[kTerms] = {};

private:
    void Finish(const std::string& igWord);
};
