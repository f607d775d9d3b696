/*
 * Derives thermodynamic properties at (T, rho) from a dimensionless Helmholtz energy whose ideal
 * and residual parts the subclasses supply through IdealPhi and ResidualPhi. The usual path is to
 * fetch the gas constant, let Reduce form tau and delta, ask for the derivatives and combine them.
 * ResidualPhi(i, j) is used as the derivative already multiplied by tau^i delta^j, and the
 * formulas hold only with that convention; IdealPhi takes T and rho instead. The member
 * gasConstant is shared state that many methods refresh.
 */
#include "models/referencefluids/Fluid.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/referencefluids/BasicEOS.h"

// The digits give the orders in tau and delta: r11 is ResidualPhi(1, 1). ResidualSet leaves r03 at
// 0, so code that needs the third derivative asks for it separately.
struct Fluid::Derivs {
    double tau = 0, delta = 0;
    double r00 = 0, r01 = 0, r02 = 0, r03 = 0, r10 = 0, r11 = 0, r20 = 0;
};

Fluid::Fluid()
{
    saturationCache.x.assign(1, 0.0);
    saturationCache.xl.assign(1, 0.0);
    saturationCache.xv.assign(1, 0.0);
    for (auto& v : spareVectors) v.assign(1, 0.0);
}

// The object owns both equation parts, so whoever sets form or idealForm hands over a heap object
// and must not delete it.
Fluid::~Fluid()
{
    delete form;
    delete idealForm;
}

void Fluid::SetComposition(const double*) {}
double Fluid::GetComponentMaxPressure(int) { return 0.0; }
double Fluid::GetComponentTriplePointTemperature(int) { return 0.0; }
double Fluid::GetComponentTriplePointPressure(int) { return 0.0; }
double Fluid::GetMolarMass(const double*) { return 0.0; }
double Fluid::GetEnthalpyOffset(const double*) { return 0.0; }
double Fluid::GetEntropyOffset(const double*) { return 0.0; }
double Fluid::GetGasConstant(const double*) { return 8.314472; }
// Leaves both outputs as they were, which is why Reduce sets them to 0 before the call.
void Fluid::GetReducingValues(const double*, double&, double&) {}
double Fluid::IdealPhi(int, int, double, double, const double*) { return 0.0; }
double Fluid::ResidualPhi(int, int, double, double, const double*) { return 0.0; }
double Fluid::IdealCp(double, const double*) { return 0.0; }
double Fluid::IdealEnthalpyIntegral(double, const double*) { return 0.0; }
double Fluid::IdealEntropyIntegral(double, const double*) { return 0.0; }
double Fluid::EstimateComponentVaporPressure(int, double) { return 0.0; }
double Fluid::GetAcentricFactor(const double*) { return 0.0; }
double Fluid::EstimateSaturationTemperature(const double*, double) { return 0.0; }
double Fluid::GetCriticalTemperatureSpread() { return 0.0; }
double Fluid::GetTriplePointTemperature() { return 0.0; }
double Fluid::GetTriplePointPressure() { return 0.0; }
double Fluid::GetTriplePointLiquidDensity() { return 0.0; }
double Fluid::GetAuxiliaryDensity() { return 0.0; }
void Fluid::SetAuxiliaryDensity(double) {}
double Fluid::GetComponentAcentricFactor(int) { return 0.0; }
const char* Fluid::GetVaporPressureModel(int) { return nullptr; }
const char* Fluid::GetLiquidPressureModel(int) { return nullptr; }
const char* Fluid::GetLiquidDensityModel(int) { return nullptr; }
const char* Fluid::GetVaporDensityModel(int) { return nullptr; }
const char* Fluid::GetMeltingModel(int) { return nullptr; }
const char* Fluid::GetSublimationModel(int) { return nullptr; }
int Fluid::VaporPressureAncillary(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::LiquidPressureAncillary(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::LiquidDensityAncillary(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::TemperatureFromVaporPressure(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::TemperatureFromLiquidPressure(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::TemperatureFromDensityAncillary(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::VaporDensityAncillary(double, const double*, double&, int&, std::string*) { return 0; }
int Fluid::GetCriticalPoint(const double*, double&, double&, double&, int&, std::string*) { return 0; }
int Fluid::CheckLimits(const char*, double, double, double, const double*, double&, double&, double&, double&, int&, std::string*)
{
    return 0;
}
void Fluid::GetLimits(const char*, const double*, double&, double&, double&, double&) {}
const double* Fluid::LnFugCoefArrayAtTP(const double*, double, double, bool) { return nullptr; }
// Zero pressure stands for a component without a melting line; MeltingPressureAtT gives up on a
// mixture when it gets one.
int Fluid::ComponentMeltingPressure(int, double, double& P, int& ierr)
{
    P = 0.0;
    ierr = 0;
    return 0;
}
int Fluid::ComponentSublimationPressure(int, double, double& P, int& ierr)
{
    P = 0.0;
    ierr = 0;
    return 0;
}

// A zero T or reducing density gives 0 instead of a division by zero. With Tr 300 and rr 10, T 150
// and rho 5 become tau 2 and delta 0.5.
void Fluid::Reduce(const double* x, double T, double rho, double& tau, double& delta)
{
    double Tr = 0.0, rr = 0.0;
    GetReducingValues(x, Tr, rr);
    tau = T != 0.0 ? Tr / T : 0.0;
    delta = rr != 0.0 ? rho / rr : 0.0;
}

void Fluid::ResidualSet(const double* x, double T, double rho, Derivs& d)
{
    Reduce(x, T, rho, d.tau, d.delta);
    d.r00 = ResidualPhi(0, 0, d.tau, d.delta, x);
    d.r01 = ResidualPhi(0, 1, d.tau, d.delta, x);
    d.r02 = ResidualPhi(0, 2, d.tau, d.delta, x);
    d.r10 = ResidualPhi(1, 0, d.tau, d.delta, x);
    d.r11 = ResidualPhi(1, 1, d.tau, d.delta, x);
    d.r20 = ResidualPhi(2, 0, d.tau, d.delta, x);
}

int Fluid::ThermoProperties(double T, double rho, const double* x, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
                            double& w, double& muJT)
{
    SetComposition(x);
    const double R = gasConstant = GetGasConstant(x);
    Derivs d;
    ResidualSet(x, T, rho, d);
    const double RT = R * T;
    // The ideal part contains the logarithm of the density, so rho gets a floor of 1e-20 here; the
    // tau derivatives have no such term and take rho as it is.
    const double i00 = IdealPhi(0, 0, T, rho < 1e-20 ? 1e-20 : rho, x);
    const double i10 = IdealPhi(1, 0, T, rho, x), i20 = IdealPhi(2, 0, T, rho, x);
    const double h0 = GetEnthalpyOffset(x), s0 = GetEntropyOffset(x);
    P = rho * RT * (1.0 + d.r01);
    e = RT * (i10 + d.r10) - h0;
    // Adds P / rho in the form RT (1 + r01), which needs no division and so holds at zero density.
    // The offset h0 reaches h through e.
    h = e + RT * (1.0 + d.r01);
    s = R * (i10 + d.r10 - i00 - d.r00) - s0;
    // dpd is dP/drho over RT and dpt is dP/dT over R rho. Both are 1 for an ideal gas, where Cp =
    // Cv + R; Cp grows without bound as dpd approaches 0, as at the critical point.
    const double dpd = 1.0 + 2.0 * d.r01 + d.r02;
    const double dpt = 1.0 + d.r01 - d.r11;
    Cv = -R * (i20 + d.r20);
    Cp = Cv + R * dpt * dpt / dpd;
    // W is the molar mass times the squared speed of sound, and the 1000 turns g/mol into kg/mol.
    // With dpd 1, RT 2494, Cp / Cv 1.4 and M 28 the result is 353 m/s. A negative W or a missing
    // molar mass gives 0.
    const double W = Cv == 0.0 ? 0.0 : dpd * RT * Cp / Cv;
    const double M = GetMolarMass(x);
    w = W > 0.0 && M > 0.0 ? std::sqrt(1000.0 * W / M) : 0.0;
    muJT = rho > 1e-8 ? -(d.r02 + d.r01 + d.r11) / (dpd * rho * Cp) : kUndefinedValue;
    return 0;
}

// ThermoProperties has to run first: it sets gasConstant, which is read here, and P, from which Z
// and the low-density kappa are formed.
int Fluid::AllThermoProperties(double T, double rho, const double* x, AllProperties& o)
{
    ThermoProperties(T, rho, x, o.P, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.muJT);
    const double R = gasConstant;
    const double RT = R * T;
    Derivs d;
    ResidualSet(x, T, rho, d);
    const double i00 = IdealPhi(0, 0, T, rho < 1e-20 ? 1e-20 : rho, x);
    o.Z = rho < 1e-20 ? 1.0 : o.P / (rho * RT);
    o.A = RT * (i00 + d.r00) - GetEnthalpyOffset(x) + T * GetEntropyOffset(x);
    o.G = o.A + RT * (1.0 + d.r01);
    const double dpd = 1.0 + 2.0 * d.r01 + d.r02;
    const double dpt = 1.0 + d.r01 - d.r11;
    o.dPdRho = RT * dpd;
    o.dPdT = R * rho * dpt;
    o.dRhodP = 1.0 / (RT * dpd);
    o.dRhodT = -rho * dpt / (T * dpd);
    // Towards zero density r01 approaches B rho and the quotients by rho become 0 / 0 or
    // unbounded, so limits replace them below 1e-8: 2 B R T for the curvature, 1 / T for beta and
    // 1 / P for kappa.
    if (rho > 1e-8) {
        const double r03 = ResidualPhi(0, 3, d.tau, d.delta, x);
        o.d2PdRho2 = RT / rho * (2.0 * d.r01 + 4.0 * d.r02 + r03);
        o.kappa = o.dRhodP / rho;
        o.beta = -o.dRhodT / rho;
    } else {
        double B = 0.0;
        SecondVirial(T, x, B);
        o.d2PdRho2 = 2.0 * B * R * T;
        o.beta = 1.0 / T;
        o.kappa = o.P > 0.0 ? 1.0 / o.P : kUndefinedValue;
    }
    for (double& v : o.spare) v = 0.0;
    return 0;
}

int Fluid::IdealGasProperties(double T, double rho, const double* x, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
                              double& w, double& A, double& G)
{
    const double R = gasConstant = GetGasConstant(x);
    const double RT = R * T;
    const double i00 = IdealPhi(0, 0, T, rho < 1e-20 ? 1e-20 : rho, x);
    const double i10 = IdealPhi(1, 0, T, rho, x), i20 = IdealPhi(2, 0, T, rho, x);
    const double h0 = GetEnthalpyOffset(x), s0 = GetEntropyOffset(x);
    P = rho * RT;
    e = RT * i10 - h0;
    h = e + RT;
    s = R * (i10 - i00) - s0;
    A = RT * i00 - h0 + T * s0;
    G = A + RT;
    Cv = -R * i20;
    Cp = Cv + R;
    const double W = Cv != 0.0 ? RT * Cp / Cv : 0.0;
    const double M = GetMolarMass(x);
    w = W > 0.0 && M > 0.0 ? std::sqrt(1000.0 * W / M) : 0.0;
    return 0;
}

int Fluid::Entropy(double T, double rho, const double* x, double& s)
{
    SetComposition(x);
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    s = R * (IdealPhi(1, 0, T, rho, x) + ResidualPhi(1, 0, tau, delta, x) - IdealPhi(0, 0, T, rho < 1e-20 ? 1e-20 : rho, x) -
             ResidualPhi(0, 0, tau, delta, x)) -
        GetEntropyOffset(x);
    return 0;
}

int Fluid::InternalEnergy(double T, double rho, const double* x, double& e)
{
    SetComposition(x);
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    e = R * T * (IdealPhi(1, 0, T, rho, x) + ResidualPhi(1, 0, tau, delta, x)) - GetEnthalpyOffset(x);
    return 0;
}

// InternalEnergy runs first because it leaves e in h, with the offset already taken off, and sets
// the gasConstant used in the next step.
int Fluid::Enthalpy(double T, double rho, const double* x, double& h)
{
    InternalEnergy(T, rho, x, h);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    h += gasConstant * T * (1.0 + ResidualPhi(0, 1, tau, delta, x));
    return 0;
}

int Fluid::HeatCapacities(double T, double rho, const double* x, double& Cv, double& Cp)
{
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    const double r01 = ResidualPhi(0, 1, tau, delta, x), r02 = ResidualPhi(0, 2, tau, delta, x);
    const double r11 = ResidualPhi(1, 1, tau, delta, x);
    Cv = -R * (IdealPhi(2, 0, T, rho, x) + ResidualPhi(2, 0, tau, delta, x));
    const double dpt = 1.0 + r01 - r11;
    Cp = Cv + R * dpt * dpt / (1.0 + 2.0 * r01 + r02);
    return 0;
}

int Fluid::ResidualHelmholtzGibbs(double T, double rho, const double* x, double& Ar, double& Gr)
{
    SetComposition(x);
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    const double RT = R * T;
    Ar = RT * ResidualPhi(0, 0, tau, delta, x);
    // The 1 and the -1 cancel, so this is Ar + RT (r01 + ln rho): the residual Gibbs energy plus
    // the density part of the ideal one, with rho floored to keep the logarithm finite.
    Gr = Ar + RT * (1.0 + ResidualPhi(0, 1, tau, delta, x)) + RT * (std::log(rho > 1e-20 ? rho : 1e-20) - 1.0);
    return 0;
}

int Fluid::HelmholtzGibbs(double T, double rho, const double* x, double& A, double& G)
{
    SetComposition(x);
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    const double RT = R * T;
    A = RT * (IdealPhi(0, 0, T, rho < 1e-20 ? 1e-20 : rho, x) + ResidualPhi(0, 0, tau, delta, x)) - GetEnthalpyOffset(x) +
        T * GetEntropyOffset(x);
    G = A + RT * (1.0 + ResidualPhi(0, 1, tau, delta, x));
    return 0;
}

int Fluid::Pressure(double T, double rho, const double* x, double& P)
{
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    P = rho * R * T * (1.0 + ResidualPhi(0, 1, tau, delta, x));
    return 0;
}

int Fluid::dPdRho(double T, double rho, const double* x, double& value)
{
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    value = R * T * (1.0 + 2.0 * ResidualPhi(0, 1, tau, delta, x) + ResidualPhi(0, 2, tau, delta, x));
    return 0;
}

int Fluid::d2PdRho2(double T, double rho, const double* x, double& value)
{
    const double R = gasConstant = GetGasConstant(x);
    if (rho > 1e-8) {
        double tau, delta;
        Reduce(x, T, rho, tau, delta);
        value = R * T / rho *
                (2.0 * ResidualPhi(0, 1, tau, delta, x) + 4.0 * ResidualPhi(0, 2, tau, delta, x) + ResidualPhi(0, 3, tau, delta, x));
    } else {
        double B = 0.0;
        SecondVirial(T, x, B);
        value = 2.0 * B * R * T;
    }
    return 0;
}

int Fluid::PressureAndSlopes(double T, double rho, const double* x, double& P, double& P1, double& P2)
{
    Pressure(T, rho, x, P);
    dPdRho(T, rho, x, P1);
    d2PdRho2(T, rho, x, P2);
    return 0;
}

int Fluid::dPdT(double T, double rho, const double* x, double& value)
{
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    value = R * rho * (1.0 + ResidualPhi(0, 1, tau, delta, x) - ResidualPhi(1, 1, tau, delta, x));
    return 0;
}

// Negative where the state is mechanically unstable and infinite where dP/drho is 0.
int Fluid::dRhodP(double T, double rho, const double* x, double& value)
{
    double d = 0.0;
    dPdRho(T, rho, x, d);
    value = 1.0 / d;
    return 0;
}

int Fluid::dRhodT(double T, double rho, const double* x, double& value)
{
    const double R = gasConstant = GetGasConstant(x);
    (void)R;
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    const double r01 = ResidualPhi(0, 1, tau, delta, x);
    value = -rho * (1.0 + r01 - ResidualPhi(1, 1, tau, delta, x)) / (T * (1.0 + 2.0 * r01 + ResidualPhi(0, 2, tau, delta, x)));
    return 0;
}

// The slope is taken at constant density, that is Cv + (dP/dT) / rho, which equals Cp for an ideal
// gas but not in general.
int Fluid::dHdT(double T, double rho, const double* x, double& value)
{
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    value = R * (1.0 + ResidualPhi(0, 1, tau, delta, x) - ResidualPhi(1, 1, tau, delta, x) - IdealPhi(2, 0, T, rho, x) -
                 ResidualPhi(2, 0, tau, delta, x));
    return 0;
}

// Fills f[1..n] and leaves f[0] alone. A pure fluid has ln(f / (rho R T)) = r00 + r01; in a
// mixture each component has its own exponent, from the closed form if there is one and by
// differencing otherwise.
int Fluid::Fugacities(double T, double rho, const double* x, double* f)
{
    const double R = gasConstant = GetGasConstant(x);
    for (int i = 1; i <= componentCount; ++i) f[i] = 0.0;
    if (rho < 1e-20) return 0;
    const double rhoRT = rho * R * T;
    if (mixtureFlag == 0) {
        double tau, delta;
        Reduce(x, T, rho, tau, delta);
        const double L = ResidualPhi(0, 0, tau, delta, x) + ResidualPhi(0, 1, tau, delta, x);
        // exp overflows a double near 709, so an exponent of 500 or more is reported as undefined
        // instead.
        f[1] = std::fabs(L) < 500.0 ? rhoRT * std::exp(L) : kUndefinedValue;
        return 0;
    }
    const int n = componentCount;
    if (fugacityScratch_.size() < static_cast<size_t>(2 * (n + 1))) fugacityScratch_.resize(static_cast<size_t>(2 * (n + 1)));
    double* xp = fugacityScratch_.data();
    double* xm = xp + n + 1;
    if (ResidualChemicalPotentials(T, rho, x, xp)) {
        for (int i = 1; i <= n; ++i) f[i] = std::fabs(xp[i]) < 500.0 ? x[i] * rhoRT * std::exp(xp[i]) : kUndefinedValue;
        return 0;
    }
    for (int i = 1; i <= n; ++i) {
        double dp, dm;
        // dp and dm are changes in the amount of component i in one mole of mixture, chosen so
        // that the amount neither drops below 0 nor is pushed past 1 near the pure end. For x
        // 0.00005 they are 0.00025 and -0.00005, and for x 1 they are 0 and -0.0002.
        if (x[i] < 0.0001) {
            dm = -x[i];
            dp = x[i] + 0.0002;
        } else if (x[i] > 1.0 - 0.0001) {
            dp = 1.0 - x[i];
            dm = dp - 0.0002;
        } else {
            dp = 0.0001;
            dm = -0.0001;
        }
        for (int k = 1; k <= n; ++k) {
            // Adding dp moles makes 1 + dp in all, so the fractions are divided by that. The
            // density below grows by the same factor because the volume is held fixed.
            xp[k] = x[k] / (1.0 + dp);
            xm[k] = x[k] / (1.0 + dm);
        }
        xp[i] = (x[i] + dp) / (1.0 + dp);
        xm[i] = (x[i] + dm) / (1.0 + dm);
        double tp, dlp, tm, dlm;
        Reduce(xp, T, rho * (1.0 + dp), tp, dlp);
        const double ap = ResidualPhi(0, 0, tp, dlp, xp);
        Reduce(xm, T, rho * (1.0 + dm), tm, dlm);
        const double am = ResidualPhi(0, 0, tm, dlm, xm);
        // The difference is of n alpha_r, not of alpha_r alone: the factors 1 + dp and 1 + dm are
        // the total amounts.
        const double L = ((1.0 + dp) * ap - (1.0 + dm) * am) / (dp - dm);
        f[i] = std::fabs(L) < 500.0 ? x[i] * rhoRT * std::exp(L) : kUndefinedValue;
    }
    return 0;
}

bool Fluid::ResidualChemicalPotentials(double, double, const double*, double*) { return false; }

int Fluid::FugacityCoefficients(double, double, const double*, double* phi)
{
    for (int i = 1; i <= componentCount; ++i) phi[i] = 1.0;
    return 0;
}

// As rho goes to 0, r01 approaches B rho, so B is read off at a small fixed density; exactly 0
// would give 0 / 0. An r01 of -0.0000155 at 0.0001 mol/L means B = -0.155 L/mol.
int Fluid::SecondVirial(double T, const double* x, double& B)
{
    gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, 0.0001, tau, delta);
    B = ResidualPhi(0, 1, tau, delta, x) / 0.0001;
    return 0;
}

// r11 approaches -T (dB/dT) rho, because tau runs inversely to T; dividing by -rho T leaves dB/dT.
int Fluid::dBdT(double T, const double* x, double& value)
{
    gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, 1e-6, tau, delta);
    value = -ResidualPhi(1, 1, tau, delta, x) / (1e-6 * T);
    return 0;
}

int Fluid::ThirdVirial(double T, const double* x, double& C)
{
    gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, 0.0001, tau, delta);
    C = ResidualPhi(0, 2, tau, delta, x) / (0.0001 * 0.0001);
    return 0;
}

// With alpha_r = B rho + C rho^2 / 2 + D rho^3 / 3 the third-order term is 2 D rho^3, so D3 is
// twice the coefficient D, while ThirdVirial gives C itself.
int Fluid::FourthVirialTerm(double T, const double* x, double& D3)
{
    gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, 0.0001, tau, delta);
    D3 = ResidualPhi(0, 3, tau, delta, x) / (0.0001 * 0.0001 * 0.0001);
    return 0;
}

// Solves Bmix = x1^2 B11 + 2 x1 x2 B12 + x2^2 B22 for B12, which needs both fractions above 0.
// Equal fractions with B11 -0.1, B22 -0.3 and Bmix -0.18 give -0.08 / 0.5 = -0.16.
int Fluid::CrossSecondVirial(double T, const double* x, double& B12)
{
    B12 = 0.0;
    if (componentCount != 2) return 0;
    double Bmix = 0.0, B11 = 0.0, B22 = 0.0;
    SecondVirial(T, x, Bmix);
    double pure[3] = {0.0, 1.0, 0.0};
    SecondVirial(T, pure, B11);
    pure[1] = 0.0;
    pure[2] = 1.0;
    SecondVirial(T, pure, B22);
    B12 = (Bmix - x[1] * x[1] * B11 - x[2] * x[2] * B22) / (2.0 * x[1] * x[2]);
    return 0;
}

int Fluid::SupercompressibilityFactor(double T, double rho, double& P, const double* x, double& Fpv)
{
    constexpr double Ts = 288.705555555556, Ps = 101.55977492837;
    double rhos = 0.0;
    int ierr = 0;
    DensityFromTP(Ts, Ps, x, 2, 0, rhos, ierr);
    if (P > 0.0)
        Fpv = std::sqrt(Ps / Ts / rhos * rho * T / P);
    else
        Fpv = std::sqrt(Ps / Ts / rhos / GetGasConstant(x));
    return 0;
}

int Fluid::MeltingPressureAtT(const double* x, double T, double& P, int& ierr, std::string*)
{
    ierr = 0;
    if (mixtureFlag == 0) return ComponentMeltingPressure(1, T, P, ierr);
    P = 0.0;
    const int n = componentCount;
    // The mixture's triple point takes the mole-fraction mean temperature and the geometric mean
    // pressure: equal parts with 1 and 4 kPa give 2 kPa. A zero triple-point pressure ends the
    // calculation with P at 0 before its logarithm is taken.
    double Ttpm = 0.0, lnPtpm = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double Ptp = GetComponentTriplePointPressure(i);
        if (Ptp == 0.0) return 0;
        Ttpm += x[i] * GetComponentTriplePointTemperature(i);
        lnPtpm += x[i] * std::log(Ptp);
    }
    double S = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double Ttpj = GetComponentTriplePointTemperature(j), Ptpj = GetComponentTriplePointPressure(j);
        // Each component is evaluated at the same ratio to its own triple temperature as T has to
        // the mixture's. Below Ttpm Pj stays at Ptpj, its logarithm adds 0, and P ends at the
        // mixture's triple-point pressure.
        const double Tj = T * Ttpj / Ttpm;
        double Pj = Ptpj;
        if (T >= Ttpm) ComponentMeltingPressure(j, Tj, Pj, ierr);
        if (Pj == 0.0) return 0;
        if (Pj > 0.0 && Ptpj > 0.0) S += x[j] * std::log(Pj / Ptpj);
    }
    P = std::exp(lnPtpm) * std::exp(S);
    return 0;
}

int Fluid::SublimationPressureAtT(const double* x, double T, double& P, int& ierr, std::string*)
{
    ierr = 0;
    if (componentCount == 1) return ComponentSublimationPressure(1, T, P, ierr);
    const int n = componentCount;
    double Ttpm = 0.0, lnPtpm = 0.0;
    for (int i = 1; i <= n; ++i) {
        Ttpm += x[i] * GetComponentTriplePointTemperature(i);
        lnPtpm += x[i] * std::log(GetComponentTriplePointPressure(i));
    }
    double S = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double Ttpj = GetComponentTriplePointTemperature(j), Ptpj = GetComponentTriplePointPressure(j);
        double Pj = 0.0;
        ComponentSublimationPressure(j, T * Ttpj / Ttpm, Pj, ierr);
        // S is a mole-fraction sum of ln(Pj / Ptpj), so a component whose line gives no positive
        // pressure adds nothing, as if it sat at its triple point.
        if (Pj > 0.0 && Ptpj > 0.0) S += x[j] * std::log(Pj / Ptpj);
    }
    P = std::exp(lnPtpm) * std::exp(S);
    return 0;
}
