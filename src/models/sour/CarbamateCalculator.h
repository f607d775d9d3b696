#pragma once
// Carbamate equilibrium 2 NH3 + CO2 = NH2COONH4 on a mole-fraction basis,
// its two temperature terms, and the urea-solution ln phi of NH3, CO2 and
// water built on it. Stateless; temperatures in K, pressures in kPa.
#include "foundation/numerics/TovRootFunction.h"

// ln of the equilibrium quotient over K at extent xi per mole of feed; zero
// at equilibrium.
class CarbamateCalculator : public TovRootFunction {
public:
    CarbamateCalculator(double basis, double xNH3, double xCO2, double xW, double K)
        : basis_(basis), xNH3_(xNH3), xCO2_(xCO2), xW_(xW), K_(K)
    {
    }
    double Evaluate(double xi) override;

private:
    double basis_;
    double xNH3_;
    double xCO2_;
    double xW_;  // kept for the caller's record; the quotient does not use it
    double K_;
};

// Extent xi (out), what is left of NH3 and CO2, the unchanged water, the
// total 1 - 2 xi and the terms A and B at T. success (may be null) is cleared
// when the extent bracket holds no root; the extent is then the bracket's end
// the equilibrium lies beyond. Always true.
bool SolveCarbamateEquilibrium(bool* success, double& xNH3Left, double& xCO2Left, double& xWOut, double& total,
                               double& termA, double& termB, double T, double xW, double xNH3, double xCO2,
                               double& extent);

// Heat terms of carbamate formation, each a polynomial joined to a line.
double CarbamateTermPolynomial(double T);
double CarbamateTermA(double T);
double CarbamateTermB(double T);

// ln phi of NH3, CO2 and water in a urea solution from Henry constants (the
// solutes) and the water vapour pressure, at the composition left after the
// carbamate forms. False only when the carbamate solve fails.
bool UreaLnFugCoefTerms(bool* success, double& lnPhiNH3, double& lnPhiCO2, double T, double P, double xW,
                        double xNH3, double xCO2, double& lnPhiW);
