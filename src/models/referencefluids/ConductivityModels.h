#pragma once
// Thermal conductivity of a pure reference fluid from its conductivity
// section: the dilute-gas and density parts of the TC1, TC2 and TC3 models,
// the critical enhancements its closing word names, and their sum.
// Units: T K, rho mol/L, conductivity W/(m K). Status 39: TC6, or a TC0
// section naming no known fluid.

class PureFluid;
struct EnhancementBlock;
struct ThermalConductivityRecord;

// An unknown model word leaves value untouched (callers start it at 0).
void DiluteGasThermalConductivity(double& value, int& status, double T, const PureFluid& fluid);
void ResidualThermalConductivity(int& status, double& value, double T, double rho, const PureFluid& fluid);
// Status -1 and nothing written without a conductivity section.
int ThermalConductivityAtTD(const PureFluid& fluid, int& status, double& value, double T, double rho);
void CriticalEnhancement(double& value, int passOn, double T, double rho, int& status, PureFluid& fluid);

// The simplified mode-coupling enhancement times the viscosity: false (and
// 0) when rho < 1e-6 or the susceptibility difference is not positive.
struct ModeCouplingParameters {
    double nu = 0.63, gamma = 1.239, R0 = 1.03, xi0 = 1.94e-10, Gamma = 0.0496, qDinv = 5e-10, Tref = 0.0;
};
bool ModeCouplingTimesViscosity(PureFluid& fluid, double T, double rho, const ModeCouplingParameters& p, double& value);
// nu, gamma, R0, xi0, Gamma, 1/qD and Tref from a TK3 or TK6 block.
ModeCouplingParameters ModeCouplingFromBlock(const EnhancementBlock& block);

double EnhancementTK1(double T, double rho, const ThermalConductivityRecord& record);
double EnhancementTK2(double T, double rho, const ThermalConductivityRecord& record);
double EnhancementTK3(double T, double rho, const ThermalConductivityRecord& record);
double EnhancementTK4(double T, double rho, const ThermalConductivityRecord& record);
double EnhancementAmmonia(double T, double rho, const ThermalConductivityRecord& record);
double EnhancementMethane(double T, double rho, const ThermalConductivityRecord& record);
