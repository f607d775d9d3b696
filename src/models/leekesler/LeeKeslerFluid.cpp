#include "models/leekesler/LeeKeslerFluid.h"

#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"

namespace {

// Constants of the two fluids, in the order b1 b2 b3 b4 c1 c2 c3 c4 d1 d2
// beta gamma (d1, d2 as plain numbers), from B. I. Lee and M. G. Kesler,
// AIChE J. 21 (1975) 510-527, unchanged.
constexpr double kFluidConstants[2][12] = {
    {0.1181193, 0.265728, 0.154790, 0.030323, 0.0236744, 0.0186984, 0.0, 0.042724, 1.55488e-5, 6.23689e-5, 0.65392,
     0.060167},
    {0.2026579, 0.331511, 0.027655, 0.203488, 0.0313385, 0.0503618, 0.016901, 0.041577, 4.8736e-5, 0.740336e-5, 1.226,
     0.03754},
};
// The reduced volume that solves each fluid's equation at Tr = Pr = 1.
constexpr double kCriticalReducedVolume[2] = {0.291848738105011, 0.260475838885646};

double FloorLn(double x) { return x < kTinyNumber ? -150.0 : std::log(x); }

}  // namespace

LeeKeslerFluid::LeeKeslerFluid(int fluidIndex)
    : fluidIndex_(fluidIndex == 1 ? 1 : 0),
      c_(kFluidConstants[fluidIndex_]),
      vrc_(kCriticalReducedVolume[fluidIndex_])
{
}

void LeeKeslerFluid::Residual(double Tr, double Pr, double rho, double& F, double& dF, double& d2F) const
{
    const double c4 = c_[7], beta = c_[10], gamma = c_[11];
    const double r2 = rho * rho, r3 = r2 * rho, r4 = r2 * r2, r5 = r4 * rho, r6 = r3 * r3, r7 = r6 * rho;
    const double e = BoundedExp(-gamma * r2);
    const double k = c4 / (Tr * Tr);
    const double g = (beta * r3 + gamma * r5) * e;
    const double g1 = e * (3.0 * beta * r2 + (5.0 * gamma - 2.0 * beta * gamma) * r4 - 2.0 * gamma * gamma * r6);
    const double g2 = e * (6.0 * beta * rho + (20.0 * gamma - 14.0 * beta * gamma) * r3 +
                           (4.0 * beta * gamma * gamma - 22.0 * gamma * gamma) * r5 + 4.0 * gamma * gamma * gamma * r7);
    F = Tr * rho + Tr * B_ * r2 + Tr * C_ * r3 + Tr * D_ * r6 + k * g - Pr;
    dF = Tr + 2.0 * Tr * B_ * rho + 3.0 * Tr * C_ * r2 + 6.0 * Tr * D_ * r5 + k * g1;
    d2F = 2.0 * Tr * B_ + 6.0 * Tr * C_ * rho + 30.0 * Tr * D_ * r4 + k * g2;
}

LeeKeslerFluid::Trial LeeKeslerFluid::RunTrial(double Tr, double Pr, double rho) const
{
    Trial trial;
    double F = 0.0, dF = 0.0, d2F = 0.0;
    bool converged = false;
    int k = 1;
    for (;;) {
        Residual(Tr, Pr, rho, F, dF, d2F);
        const double disc = dF * dF - 2.0 * F * d2F;
        // Halley's step where it is defined; otherwise a Newton step on F'
        // towards the extremum of F.
        const double delta = disc > 0.0 ? -F * dF / (dF * dF - 0.5 * F * d2F) : -dF / d2F;
        double lambda = 1.0;
        for (int h = 0; h < 50; ++h) {
            if (rho + lambda * delta > 0.0) {
                rho += lambda * delta;
                break;
            }
            lambda *= 0.5;
        }
        const double size = std::fabs(delta);
        if (size < 1e-8 * rho && (F * F < 1e-28 || dF * dF < 1e-28)) {
            converged = true;
            break;
        }
        if (size < 1e-14 * rho) {
            converged = F * F < 1e-18 || dF * dF < 1e-18;
            break;
        }
        if (++k > 50) break;
        if (!std::isfinite(rho)) break;
    }
    trial.success = converged && k < 50;
    trial.Vr = std::fabs(rho) > kTinyNumber ? 1.0 / rho : (rho <= 0.0 ? -kHugeNumber : kHugeNumber);
    trial.F2 = F * F;
    return trial;
}

void LeeKeslerFluid::SolveReducedVolume(double Tr, double Pr, int r)
{
    if (r != 0 && r != 1) return;
    const Trial t0 = RunTrial(Tr, Pr, Pr / Tr);
    const Trial t1 = RunTrial(Tr, Pr, 30.0);
    double V0 = t0.Vr, V1 = t1.Vr;
    if (t0.success && t1.success) {
        if (t0.F2 > 1e-18 && !(t1.F2 > 1e-18))
            V0 = V1;
        else if (t1.F2 > 1e-18 && !(t0.F2 > 1e-18))
            V1 = V0;
        if (V0 - V1 < 1e-12 * V1) V0 = V1;
        if (Tr < 1.0 && V0 != V1) {
            if (V0 < vrc_) V0 = V1;
            if (V1 > vrc_) V1 = V0;
        }
    } else if (t0.success) {
        V1 = V0;
    } else if (t1.success) {
        V0 = V1;
    }
    const double V = r == 0 ? V0 : V1;
    slots_[r].Vr = V;
    slots_[r].root = (V == t0.Vr && !(t0.F2 > 1e-18)) || (V == t1.Vr && !(t1.F2 > 1e-18));
    const Trial& own = r == 0 ? t0 : t1;
    slots_[r].borrowed = V != own.Vr && own.F2 > 1e-18;
}

void LeeKeslerFluid::Evaluate(double Tr, double Pr, double omega, int r)
{
    if (r != 0 && r != 1) return;
    Slot& s = slots_[r];
    // The root is kept for the very same state only: one a hair away is
    // another state's, and serving it made a result depend on the calls
    // before it (a flash from a fresh define differed in its last digits).
    if (Tr == s.keyTr && Pr == s.keyPr && omega == s.keyOmega && s.Vr != -12321.0) return;
    const double b1 = c_[0], b2 = c_[1], b3 = c_[2], b4 = c_[3];
    const double c1 = c_[4], c2 = c_[5], c3 = c_[6], c4 = c_[7];
    const double d1 = c_[8], d2 = c_[9], beta = c_[10], gamma = c_[11];
    const double Tr2 = Tr * Tr, Tr3 = Tr2 * Tr;
    B_ = b1 - b2 / Tr - b3 / Tr2 - b4 / Tr3;
    C_ = c1 - c2 / Tr + c3 / Tr3;
    D_ = d1 + d2 / Tr;
    SolveReducedVolume(Tr, Pr, r);
    const double V = s.Vr;
    const double V2 = V * V, V5 = V2 * V2 * V;
    const double e = BoundedExp(-gamma / V2);
    s.Z = Pr * V / Tr;
    const double E = c4 / (2.0 * Tr3 * gamma) * (beta + 1.0 - (beta + 1.0 + gamma / V2) * e);
    s.hdep = -Tr * (s.Z - 1.0 - (b2 + 2.0 * b3 / Tr + 3.0 * b4 / Tr2) / (Tr * V) - (c2 - 3.0 * c3 / Tr2) / (2.0 * Tr * V2) +
                    d2 / (5.0 * Tr * V5) + 3.0 * E);
    const double lnZ = FloorLn(s.Z);
    s.sdep = -(lnZ - (b1 + b3 / Tr2 + 2.0 * b4 / Tr3) / V - (c1 - 2.0 * c3 / Tr3) / (2.0 * V2) - d1 / (5.0 * V5) + 2.0 * E);
    s.lnFugacityRatio = s.Z - 1.0 - lnZ + B_ / V + C_ / (2.0 * V2) + D_ / (5.0 * V5) + E;
    s.dPdT = (1.0 / V) * (1.0 + (b1 + b3 / Tr2 + 2.0 * b4 / Tr3) / V + (c1 - 2.0 * c3 / Tr3) / V2 + d1 / V5 -
                          2.0 * c4 / (Tr3 * V2) * (beta + gamma / V2) * e);
    double dPdV = -(Tr / V2) * (1.0 + 2.0 * B_ / V + 3.0 * C_ / V2 + 6.0 * D_ / V5 +
                                c4 / (Tr3 * V2) * (3.0 * beta + (5.0 - 2.0 * (beta + gamma / V2)) * gamma / V2) * e);
    if (std::fabs(dPdV) < 1e-16) dPdV = 1e-17;
    s.dPdV = dPdV;
    // A volume where the isotherm rises or is flat (a double root at the
    // spinodal) is no state a phase can hold: Cp there goes to 1e17.
    if (!(dPdV < 0.0)) s.root = false;
    s.cvt = 2.0 * (b3 + 3.0 * b4 / Tr) / (Tr2 * V) - 3.0 * c3 / (Tr3 * V2) - 6.0 * E - 1.0;
    s.cpd = s.cvt - Tr * s.dPdT * s.dPdT / s.dPdV;
    s.keyTr = Tr;
    s.keyPr = Pr;
    s.keyOmega = omega;
}
