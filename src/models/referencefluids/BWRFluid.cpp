/*
 * Evaluates pure-fluid properties from a PureBWR equation in temperature and density. Caloric
 * properties go through Evaluate, which joins the equation's residual Helmholtz energy and its
 * slopes with ideal-gas parts; pressure, its derivatives, fugacity and the second and third virial
 * coefficients need just the equation and go through StateAt. Both helpers store the fluid's gas
 * constant in gasConstant, which later lines read, so they must run first. When the fluid's form
 * is not a PureBWR, the methods hand the call to the base class.
 */
#include "models/referencefluids/BWRFluid.h"

#include <algorithm>
#include <cmath>

#include "models/referencefluids/PureBWR.h"

// The equation's values at one state with the ideal-gas parts the
// properties need: e and s follow from these in closed form.
struct BWRFluid::Values {
    PureBWR::State bwr;
    double T = 0.0, rho = 0.0, R = 0.0, Cp0 = 0.0;
    double e = 0.0, s = 0.0, Cv = 0.0;
};

// The cast gives null when form is null or of another type, and that null is what sends callers to
// the base class.
PureBWR* BWRFluid::Equation() const { return dynamic_cast<PureBWR*>(form); }

bool BWRFluid::Evaluate(double T, double rho, Values& v)
{
    PureBWR* equation = Equation();
    if (equation == nullptr) return false;
    const double R = gasConstant = GetGasConstant(nullptr);
    // The floor keeps the logarithm of density in the ideal-gas terms finite at zero density; the
    // equation itself still gets the unchanged rho.
    const double rhom = std::max(rho, 1e-20);
    v.bwr = equation->Evaluate(T, rho);
    v.T = T;
    v.rho = rho;
    v.R = R;
    v.Cp0 = IdealCp(T, nullptr);
    const double H0 = IdealEnthalpyIntegral(T, nullptr);
    // S0 - R ln(T/T0) + R ln(rho0/rho) with the lower limits of the ideal-gas
    // form, the same the reference-state set-up anchored h and s with.
    const double sIdeal = R * (IdealPhi(1, 0, T, rhom, nullptr) - IdealPhi(0, 0, T, rhom, nullptr));
    // The residual energy is Ar - T dAr/dT; H0 - R T turns the ideal-gas enthalpy into internal
    // energy. The offset moves the result to the chosen reference state.
    v.e = v.bwr.Ar - T * v.bwr.dArdT + H0 - R * T - enthalpyOffset;
    v.s = sIdeal - v.bwr.dArdT - entropyOffset;
    // The ideal-gas Cv is Cp0 - R, and the residual part is -T times the second temperature slope
    // of Ar.
    v.Cv = v.Cp0 - T * v.bwr.d2ArdT2 - R;
    return true;
}

namespace {

// Cp from Cv away from zero density; the ideal-gas limit otherwise.
double HeatCapacityCp(double T, double rho, double Cv, double limit, const PureBWR::State& s)
{
    // The formula divides by rho squared. For an ideal gas dPdT = rho R and dPdRho = R T, so the
    // added term comes to R, which the limit has to match.
    if (std::fabs(rho) <= 1e-10) return limit;
    return Cv + (T / (rho * rho)) * s.dPdT * s.dPdT / s.dPdRho;
}

}  // namespace

int BWRFluid::ThermoProperties(double T, double rho, const double* x, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
                               double& w, double& muJT)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::ThermoProperties(T, rho, x, P, e, h, s, Cv, Cp, w, muJT);
    const PureBWR::State& b = v.bwr;
    P = b.P;
    e = v.e;
    s = v.s;
    Cv = v.Cv;
    Cp = HeatCapacityCp(T, rho, Cv, v.Cp0, b);
    // P / rho is 0 / 0 at zero density; its ideal-gas limit R T takes over, with a Joule-Thomson
    // coefficient of 0.
    if (std::fabs(rho) > 1e-8) {
        h = e + P / rho;
        muJT = (b.dPdT * (T / rho) / b.dPdRho - 1.0) / (rho * Cp);
    } else {
        h = e + v.R * T;
        muJT = 0.0;
    }
    // Where dPdRho is negative, as inside the two-phase dome, the square root has no real value
    // and w is reported as 0.
    const double W = Cv != 0.0 ? b.dPdRho * Cp / Cv : 0.0;
    const double M = GetMolarMass(x);
    // The factor 1000 goes with a molar mass in grams: W = 2500 J/mol and M = 25 g/mol give a
    // square root of 100000, about 316 m/s.
    w = W > 0.0 && M > 0.0 ? std::sqrt(1000.0 * W / M) : 0.0;
    return 0;
}

int BWRFluid::AllThermoProperties(double T, double rho, const double* x, AllProperties& o)
{
    if (Equation() == nullptr) return PureFluid::AllThermoProperties(T, rho, x, o);
    // Has to come before gasConstant is read below, since the evaluation inside it sets that
    // member.
    ThermoProperties(T, rho, x, o.P, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.muJT);
    // A second evaluation, because ThermoProperties does not hand out the density derivatives.
    const PureBWR::State b = Equation()->Evaluate(T, rho);
    const double R = gasConstant;
    o.Z = rho < 1e-20 ? 1.0 : o.P / (rho * R * T);
    o.A = o.e - T * o.s;
    o.dPdRho = b.dPdRho;
    o.d2PdRho2 = b.d2PdRho2;
    o.dPdT = b.dPdT;
    // Slope at constant pressure, from the cyclic rule: -(dP/dT) / (dP/drho).
    o.dRhodT = -b.dPdT / b.dPdRho;
    o.dRhodP = 1.0 / b.dPdRho;
    if (std::fabs(rho) > 1e-10) {
        o.G = o.A + o.P / rho;
        o.beta = -o.dRhodT / rho;
        o.kappa = o.dRhodP / rho;
    } else {
        // Ideal-gas limits: P / rho becomes R T, the expansivity 1 / T and the compressibility 1 /
        // P, or 0 without a positive pressure.
        o.G = o.A + R * T;
        o.beta = 1.0 / T;
        o.kappa = o.P > 0.0 ? 1.0 / o.P : 0.0;
    }
    for (double& spare : o.spare) spare = 0.0;
    return 0;
}

int BWRFluid::Entropy(double T, double rho, const double* x, double& s)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::Entropy(T, rho, x, s);
    s = v.s;
    return 0;
}

int BWRFluid::Enthalpy(double T, double rho, const double* x, double& h)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::Enthalpy(T, rho, x, h);
    h = rho < 1e-10 ? v.e + v.R * T : v.e + v.bwr.P / rho;
    return 0;
}

int BWRFluid::InternalEnergy(double T, double rho, const double* x, double& e)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::InternalEnergy(T, rho, x, e);
    e = v.e;
    return 0;
}

int BWRFluid::HeatCapacities(double T, double rho, const double* x, double& Cv, double& Cp)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::HeatCapacities(T, rho, x, Cv, Cp);
    Cv = v.Cv;
    // Residual terms fade at zero density, so Cv + R serves as the limit here.
    Cp = HeatCapacityCp(T, rho, Cv, Cv + v.R, v.bwr);
    return 0;
}

int BWRFluid::HeatCapacitiesAt(double T, double rho, double& Cv, double& Cp)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::HeatCapacitiesAt(T, rho, Cv, Cp);
    // Near zero density Cv is set to the exact ideal-gas value, which keeps Cp - Cv equal to R.
    Cv = std::fabs(rho) <= 1e-10 ? v.Cp0 - v.R : v.Cv;
    Cp = HeatCapacityCp(T, rho, Cv, v.Cp0, v.bwr);
    return 0;
}

int BWRFluid::ResidualHelmholtzGibbs(double T, double rho, const double* x, double& Ar, double& Gr)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::ResidualHelmholtzGibbs(T, rho, x, Ar, Gr);
    // The same floor serves the division and the logarithm, so Gr stays finite at zero density.
    const double rhom = std::max(rho, 1e-20);
    Ar = v.bwr.Ar;
    Gr = Ar + v.bwr.P / rhom + v.R * T * (std::log(rhom) - 1.0);
    return 0;
}

int BWRFluid::HelmholtzGibbs(double T, double rho, const double* x, double& A, double& G)
{
    Values v;
    if (!Evaluate(T, rho, v)) return PureFluid::HelmholtzGibbs(T, rho, x, A, G);
    A = v.e - T * v.s;
    G = rho == 0.0 ? A + v.R * T : A + v.bwr.P / rho;
    return 0;
}

bool BWRFluid::StateAt(double T, double rho, PureBWR::State& state)
{
    PureBWR* equation = Equation();
    if (equation == nullptr) return false;
    // Callers divide by gasConstant right after a successful call, so it is refreshed here; on
    // failure neither it nor state changes.
    gasConstant = GetGasConstant(nullptr);
    state = equation->Evaluate(T, rho);
    return true;
}

int BWRFluid::Pressure(double T, double rho, const double* x, double& P)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::Pressure(T, rho, x, P);
    P = s.P;
    return 0;
}

int BWRFluid::dPdRho(double T, double rho, const double* x, double& value)
{
    // Tested here although dPdRhoAt tests again, so that the fallback is the base method that
    // takes the composition.
    if (Equation() == nullptr) return PureFluid::dPdRho(T, rho, x, value);
    return dPdRhoAt(T, rho, value);
}

int BWRFluid::d2PdRho2(double T, double rho, const double* x, double& value)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::d2PdRho2(T, rho, x, value);
    value = s.d2PdRho2;
    return 0;
}

int BWRFluid::PressureAndSlopes(double T, double rho, const double* x, double& P, double& P1, double& P2)
{
    // Names Fluid's version outright, not PureFluid's, which the other methods fall back to.
    return Fluid::PressureAndSlopes(T, rho, x, P, P1, P2);
}

int BWRFluid::dPdT(double T, double rho, const double* x, double& value)
{
    if (Equation() == nullptr) return PureFluid::dPdT(T, rho, x, value);
    return dPdTAt(T, rho, value);
}

int BWRFluid::dRhodP(double T, double rho, const double* x, double& value)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::dRhodP(T, rho, x, value);
    value = 1.0 / s.dPdRho;
    return 0;
}

int BWRFluid::dRhodT(double T, double rho, const double* x, double& value)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::dRhodT(T, rho, x, value);
    value = -s.dPdT / s.dPdRho;
    return 0;
}

int BWRFluid::dHdT(double T, double rho, const double* x, double& value)
{
    PureBWR* equation = Equation();
    if (equation == nullptr) return PureFluid::dHdT(T, rho, x, value);
    const double R = gasConstant = GetGasConstant(nullptr);
    double tau = T, delta = rho;
    // Overwrites tau and delta, which go in as temperature and density and come out in reduced
    // form.
    equation->ReduceState(nullptr, tau, delta);
    double r01 = 0.0, r11 = 0.0, r20 = 0.0;
    // At vanishing density the residual terms keep their zero values, which avoids dividing by
    // rhop.
    if (delta > 1e-10) {
        // The reduced derivatives from the dimensional routines at the state the reduction gives back.
        const double Tp = equation->Tred / tau, rhop = delta * equation->rhored, Rf = equation->R;
        const PureBWR::State s = equation->Evaluate(Tp, rhop);
        // r01 is Z - 1, r11 the mixed density-temperature term and r20 the second temperature
        // term. They are made dimensionless with the equation's own R and scaled by the fluid's R
        // at the end.
        r01 = s.P / (Rf * Tp * rhop) - 1.0;
        r11 = (s.P / Tp - s.dPdT) / (Rf * rhop);
        r20 = Tp * s.d2ArdT2 / Rf;
    }
    // Enthalpy slope at constant density. With the residual terms at zero it reduces to the
    // ideal-gas Cp.
    value = R * (1.0 + r01 - r11 - IdealPhi(2, 0, T, rho, x) - r20);
    return 0;
}

int BWRFluid::Fugacities(double T, double rho, const double* x, double* f)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::Fugacities(T, rho, x, f);
    // Results start at index 1, so the caller's array needs at least two elements.
    f[1] = 0.0;
    if (rho < 1e-20) return 0;
    const double RT = gasConstant * T;
    // The fugacity coefficient times P, with Z cancelled against the -ln Z term: P = Z rho R T
    // leaves rho R T outside the exponential.
    f[1] = rho * RT * std::exp(s.Ar / RT + s.P / (rho * RT) - 1.0);
    return 0;
}

int BWRFluid::SecondVirial(double T, const double* x, double& B)
{
    constexpr double rhos = 0.0001;
    PureBWR::State s;
    if (!StateAt(T, rhos, s)) return PureFluid::SecondVirial(T, x, B);
    // (Z - 1) / rho at a small density stands in for the limit at zero: Z = 0.99999 gives -0.00001
    // / 0.0001 = -0.1.
    B = (s.P / (rhos * gasConstant * T) - 1.0) / rhos;
    return 0;
}

int BWRFluid::dBdT(double T, const double* x, double& value)
{
    constexpr double rhos = 1e-6;
    PureBWR::State s;
    if (!StateAt(T, rhos, s)) return PureFluid::dBdT(T, x, value);
    // The temperature derivative of (Z - 1) / rho, taken analytically from dPdT at a small fixed
    // density.
    value = (s.dPdT - s.P / T) / (rhos * rhos * T * gasConstant);
    return 0;
}

int BWRFluid::ThirdVirial(double T, const double* x, double& C)
{
    constexpr double rhos = 0.0001;
    PureBWR::State s;
    if (!StateAt(T, rhos, s)) return PureFluid::ThirdVirial(T, x, C);
    // With P = R T (rho + B rho^2 + C rho^3), subtracting 2 P / rho from dPdRho cancels B and
    // leaves R T (C rho^2 - 1), which the rest solves for C.
    C = ((s.dPdRho - 2.0 * s.P / rhos) / (gasConstant * T) + 1.0) / (rhos * rhos);
    return 0;
}

int BWRFluid::FourthVirialTerm(double T, const double* x, double& D3)
{
    if (Equation() == nullptr) return PureFluid::FourthVirialTerm(T, x, D3);
    // Refreshes gasConstant as the other virial methods do, though the result is a plain zero.
    gasConstant = GetGasConstant(nullptr);
    D3 = 0.0;
    return 0;
}

int BWRFluid::dPdRhoAt(double T, double rho, double& value)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::dPdRhoAt(T, rho, value);
    value = s.dPdRho;
    return 0;
}

int BWRFluid::dPdTAt(double T, double rho, double& value)
{
    PureBWR::State s;
    if (!StateAt(T, rho, s)) return PureFluid::dPdTAt(T, rho, value);
    value = s.dPdT;
    return 0;
}
