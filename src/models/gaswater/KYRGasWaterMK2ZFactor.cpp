#include "models/gaswater/KYRGasWaterMK2ZFactor.h"

#include <cmath>

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRGasWaterMK2ZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The shared result names are indexed by this class's result enum.
static_assert(KYRGasWaterMK2ZFactor::kResultCount == kGasWaterThermalResultCount);
constexpr double kA = 0.0304538390487782;
constexpr double kU = 0.065145989736269;
constexpr double kC0 = 0.525351024961373;

struct Coefficients {
    double A, Bc, Cc, Dc;
};

Coefficients At(double Tr)
{
    const double t = 1.0 / Tr;
    return {kA * t * t,
            0.131777822793795 * Tr - 0.306359988922845 - 0.160351240530231 * t - 0.0109916633132087 * t * t,
            0.0176418432750523 * Tr - 0.00162408757260514 + 0.0014798421929478 * t * t,
            1.94610001091755e-05 * Tr + 3.6002131865207e-05};
}

// dF/dTr at constant r.
double GasWaterMK2DFDTr(double r, double Tr)
{
    const double t = 1.0 / Tr, t2 = t * t, t3 = t2 * t;
    const double r2 = r * r, r3 = r2 * r;
    const double u = kU * r2;
    return r + r2 * (0.131777822793795 + 0.160351240530231 * t2 + 0.0219833266264174 * t3) +
           r3 * (0.0176418432750523 - 0.0029596843858956 * t3) + 1.94610001091755e-05 * r3 * r3 -
           2.0 * kA * t3 * (kC0 + u) * r3 * std::exp(-u);
}

}  // namespace

double GasWaterMK2LimitStep(double d, double r)
{
    const double D = r > 0.0 ? 0.5 * r : 2.0;
    if (std::fabs(d) >= D) return d > 0.0 ? D : d < 0.0 ? -D : 0.0;
    return d;
}

GasWaterMK2State GasWaterMK2Solve(double Tr, double Ppr)
{
    const Coefficients c = At(Tr);
    GasWaterMK2State s;
    for (int pass = 0; pass < 2; ++pass) {
        double r = pass == 1 ? 12.0 : Tr >= 1.015 ? Ppr / Tr : 0.0;
        double F = 0.0, dF = 0.0, d2F = 0.0;
        bool converged = false;
        for (int k = 0; k < 30 && !converged; ++k) {
            const double r2 = r * r, r3 = r2 * r;
            const double u = kU * r2, e = std::exp(-u);
            F = Tr * r + c.Bc * r2 + c.Cc * r3 + c.Dc * r3 * r3 + c.A * (kC0 + u) * r3 * e - Ppr;
            dF = Tr + r * (2.0 * c.Bc +
                           r * (3.0 * c.Cc + 6.0 * c.Dc * r3 +
                                c.A * e * (1.5760530748841188 + u * (3.949297950077254 - 2.0 * u))));
            d2F = 2.0 * c.Bc +
                  r * (6.0 * c.Cc + 30.0 * c.Dc * r3 +
                       c.A * e * (3.1521061497682377 + u * (12.645085650540778 + u * (4.0 * u - 19.898595900154508))));
            const double d = GasWaterMK2LimitStep((std::sqrt(std::fmax(dF * dF - 2.0 * F * d2F, 0.0)) - dF) / d2F, r);
            r += d;
            converged = std::fabs(d) < 1e-6 * r;
        }
        if (!converged) return GasWaterMK2State{};
        // A negative discriminant: the steps went to a minimum of F - Ppr
        // above 0, where the equation has no root.
        const bool root = dF * dF - 2.0 * F * d2F >= 0.0;
        if (!root && pass == 1) return GasWaterMK2State{};
        s = {true, Ppr / (Tr * r), r, dF};
        if (root) break;
    }
    return s;
}

GasWaterMK2Residual GasWaterMK2Thermal(const GasWaterMK2State& s, double T, double Tr)
{
    const double R = kGasConstant;
    const double t = 1.0 / Tr, t2 = t * t, t3 = t2 * t;
    const double r = s.r, r2 = r * r, r3 = r2 * r;
    const double u = kU * r2, e = std::exp(-u);
    const double K = 0.5 * kA * t3 / kU;
    const double Phi = 1.525351024961373 - (1.525351024961373 + u) * e;
    GasWaterMK2Residual out{};
    out.H = R * T *
            (3.0 * K * Phi -
             r * (r * ((0.00162408757260514 * t - 0.0044395265788433995 * t3) / 2.0 - 7.2004263730414e-06 * t * r3) +
                  0.0329749899396261 * t3 + 0.306359988922845 * t + 0.320702481060462 * t2) +
             s.Z - 1.0);
    out.S = R * (2.0 * K * Phi + std::log(s.Z) -
                 r * (r * (3.8922000218351e-06 * r3 + (0.0176418432750523 - 0.0029596843858956 * t3) / 2.0) +
                      0.160351240530231 * t2 + 0.131777822793795 + 0.0219833266264174 * t3));
    out.Cv = R * (2.0 * r * (0.0329749899396261 * t3 + 0.160351240530231 * t2) - 0.0044395265788433995 * t3 * r2 -
                  6.0 * K * Phi);
    const double G = GasWaterMK2DFDTr(r, Tr);
    // As r tends to 0, G^2 / (r^2 F') tends to 1 / Tr.
    out.Cp = out.Cv + R * (r > 0.0 ? Tr * G * G / (r2 * s.dF) - 1.0 : 0.0);
    return out;
}

KYRGasWaterMK2ZFactor::KYRGasWaterMK2ZFactor(TOVPropertyPackage* package, const std::string& name)
    : GasWaterKeyedProperty(package, name)
{
}

void KYRGasWaterMK2ZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    mwRow_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
    keys_ = GasWaterKeys();
    for (const char* name : kGasWaterThermalResultNames)
        if (FindExtraResult(name) == kNotFound) AddExtraResult(name);
    bound_ = 1;
}

double KYRGasWaterMK2ZFactor::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    if (package_->GetPhaseType() != 0) return scalarResult_ = GasWaterLiquidZ(T, P);
    const GasWaterGas gas = GasWaterGasOf(*package_, keys_, mwRow_);
    const double Tpc = GasPseudoCriticalTemperature(gas.gravity, gas.yCO2, gas.yN2, gas.yH2S) / 1.8;
    const double Ppc = GasPseudoCriticalPressure(gas.gravity, gas.yCO2, gas.yN2, gas.yH2S);
    const double Ppr = P / (6.894757 * Ppc);
    const double Tr = T / Tpc;
    // Far heavier than a natural gas (hydrocarbon gravity above about 4.6)
    // the correlation's pseudo-critical point falls to or below 0: no state
    // of the reduced equation, whose roots would have Tr or Ppr below 0.
    const bool reduced = Tpc > 0.0 && Ppc > 0.0;
    const GasWaterMK2State s = reduced ? GasWaterMK2Solve(Tr, Ppr) : GasWaterMK2State{};
    double r[kResultCount];
    // An unconverged root, or one where the pressure rises with the volume
    // (dP/dr < 0), is no phase: no Z and none of the functions made from it.
    // So is one at the spinodal, where dP/dr has all but vanished (1e-4 of
    // the ideal gas's) and Cp runs past 1e6 kJ/(kmol K).
    const bool phase = s.converged && s.Z > 0.0 && P > 0.0 && s.dF > 1e-4 * Tr;
    if (!phase) {
        for (double& v : r) v = kUndefinedValue;
    } else {
        const GasWaterMK2Residual th = GasWaterMK2Thermal(s, T, Tr);
        const double V = s.Z * kGasConstant * T / P;
        r[kEnthalpy] = th.H;
        r[kEntropy] = th.S;
        r[kCp] = th.Cp;
        r[kCv] = th.Cv;
        // The derivatives of the equation itself, not of an ideal gas at the
        // root's Z: V = R Tpc / (r Ppc) falls as 1 / r, P rises with r by
        // Ppc F' at constant Tr, and at constant P r moves with Tr by -G / F'.
        r[kDPdV] = -P * s.dF * s.r / (Ppr * V);
        r[kDVdT] = V * Tr * GasWaterMK2DFDTr(s.r, Tr) / (s.r * s.dF * T);
    }
    for (int k = 0; k < kResultCount; ++k) SetExtraResultValue(k, r[k]);
    return scalarResult_ = phase ? s.Z : kUndefinedValue;
}
