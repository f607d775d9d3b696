#pragma once
// Transport of a fluid from that of a reference fluid at a conformal state
// (extended corresponding states), with shape factors, a dilute-gas
// viscosity and an internal conductivity of the fluid's own.
// Units: T K, rho mol/L, viscosity 1e-6 Pa s, conductivity W/(m K).

class Fluid;
class PureFluid;
struct EcsTransportRecord;

// Chapman-Enskog viscosity of the target; 0 when sigma is 0.
double EcsDiluteGasViscosity(const EcsTransportRecord& record, double T);
// f_int = sum a T^t; 0.00132 without rows.
double EcsInternalFactor(const EcsTransportRecord& record, double T);
// set 0 the viscosity shape factor psi, 1 the conductivity shape factor chi.
double EcsShapeFactor(const EcsTransportRecord& record, int set, double Tr, double rhor);
// Reference state (T, rho) whose alpha_r and Z equal the targets; T and rho
// carry the first guess in. Status -58 (caller's values kept) when none is
// found or it lies above 1.1 Tmax of the reference equation.
int SolveConformalState(int& status, double alphaTarget, double Ztarget, double& rho, PureFluid& reference, double& T);
// Status -1 outside the method's limits; -45..-47, -35..-37, -55..-57 when
// the reference models' limits are passed (results then -12321).
void EcsTransport(EcsTransportRecord& record, const double* x, double& eta, double& lambda, int& status, int passOn, double T,
                  double rho);
