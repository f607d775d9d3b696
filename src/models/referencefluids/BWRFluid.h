#pragma once
// A pure reference fluid whose residual part is the modified BWR pressure
// equation. It is built like any pure fluid from its record; its properties
// come straight from the equation's dimensional routines (pressure, residual
// Helmholtz energy and their derivatives) instead of reduced derivatives.
// Without a BWR form every operation is that of the pure fluid.
#include "models/referencefluids/PureBWR.h"
#include "models/referencefluids/PureFluid.h"

class BWRFluid : public PureFluid {
public:
    // The BWR form, or null when the record gave another one.
    PureBWR* Equation() const;

    int ThermoProperties(double T, double rho, const double* x, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
                         double& w, double& muJT) override;
    int AllThermoProperties(double T, double rho, const double* x, AllProperties& out) override;
    int Entropy(double T, double rho, const double* x, double& s) override;
    int Enthalpy(double T, double rho, const double* x, double& h) override;
    int InternalEnergy(double T, double rho, const double* x, double& e) override;
    int HeatCapacities(double T, double rho, const double* x, double& Cv, double& Cp) override;
    int ResidualHelmholtzGibbs(double T, double rho, const double* x, double& Ar, double& Gr) override;
    int HelmholtzGibbs(double T, double rho, const double* x, double& A, double& G) override;
    int Pressure(double T, double rho, const double* x, double& P) override;
    int dPdRho(double T, double rho, const double* x, double& value) override;
    int d2PdRho2(double T, double rho, const double* x, double& value) override;
    int PressureAndSlopes(double T, double rho, const double* x, double& P, double& P1, double& P2) override;
    int dPdT(double T, double rho, const double* x, double& value) override;
    int dRhodP(double T, double rho, const double* x, double& value) override;
    int dRhodT(double T, double rho, const double* x, double& value) override;
    int dHdT(double T, double rho, const double* x, double& value) override;
    // f[1] in kPa; 0 below rho = 1e-20.
    int Fugacities(double T, double rho, const double* x, double* f) override;
    int SecondVirial(double T, const double* x, double& B) override;
    int dBdT(double T, const double* x, double& value) override;
    int ThirdVirial(double T, const double* x, double& C) override;
    // 0 for every BWR fluid.
    int FourthVirialTerm(double T, const double* x, double& D3) override;
    int HeatCapacitiesAt(double T, double rho, double& Cv, double& Cp) override;
    int dPdRhoAt(double T, double rho, double& value) override;
    int dPdTAt(double T, double rho, double& value) override;

private:
    struct Values;
    // The equation at (T, rho), the gas constant refreshed; false without a BWR form.
    bool StateAt(double T, double rho, PureBWR::State& state);
    // The equation and the ideal-gas parts at (T, rho); false without a BWR form.
    bool Evaluate(double T, double rho, Values& v);
};
