#pragma once
// Lee-Kesler corresponding-states vapour pressure.

// ln(P_sat / Pc) at the reduced temperature Tr = T / Tc for acentric factor omega.
double LeeKeslerLnReducedVaporPressure(double Tr, double omega);
