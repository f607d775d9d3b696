/*
 * Estimates CO2 and H2S tray efficiencies for towers washed with amine solvents. Compounds are
 * first matched to roles by CAS number, once for the tower; each active tray is then worked out
 * from the caller's arrays alone, so no tray depends on another's result. Amine and sulfolane
 * rates are blended into one transfer coefficient per gas, and the entering vapour is marched
 * through the liquid height towards equilibrium. A tray that fails a check yields a message and
 * keeps the efficiencies the caller had stored.
 */
#include "interface/operations/AmineTrayEfficiency.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Constants.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/InterfaceTables.h"
#include "interface/operations/TrayGeometry.h"

namespace tov {

namespace {

// Compound roles by CAS number; the amines first, in the rate-factor order.
enum Role {
    kMEA,
    kDEA,
    kTEA,
    kMDEA,
    kDIPA,
    kDGA,
    kAMP,
    kPotassiumCarbonate,
    kPiperazine,
    kAmineRoles,  // the roles before this one are the amines
    // Takes the same value as kAmineRoles (9), so the tables indexed by role have no gap between
    // the amines and the gases.
    kCO2 = kAmineRoles,
    kH2S,
    kWater,
    kSulfolane,
    kRoleCount
};

// Indexed by Role: an entry out of enum order would give a compound another role's rate factors.
constexpr const char* kRoleCas[kRoleCount] = {"141-43-5", "111-42-2", "102-71-6", "105-59-9", "110-97-4",
                                              "929-06-6", "124-68-5", "584-08-7", "110-85-0", "124-38-9",
                                              "7783-06-4", "7732-18-5", "126-33-0"};

// Rate factors per unit liquid fraction, as multiples of the base CO2 and
// H2S factors.
struct RateFactor {
    double co2, h2s;
};
constexpr RateFactor kRateFactors[kAmineRoles] = {
    {2.44 * 0.18, 0.47},          // MEA
    {0.58, 0.65},                 // DEA
    {0.098 * 11.0, 4.5},          // TEA
    {0.1 * 1.3400657, 0.6221135}, // MDEA
    {0.512, 0.68},                // DIPA
    {1.22 * 0.52, 0.6},           // diglycolamine
    {2.44 * 0.2, 0.5},            // AMP
    {2.44 * 0.7 * 0.35, 0.15},    // potassium carbonate
    {0.1 * 10.0 * 5.53, 1.0},     // piperazine
};

// About 7e-66; flows and driving forces below it count as zero before a division.
const double kTiny = std::exp(-150.0);

struct GasConstants {
    double M, epsilonOverK, Vb, sigma, lnHA, lnHB;
};

const GasConstants& Constants(TrayGas gas)
{
    // The two well depths are the doubles one unit in the last place below
    // 251.045 and 219.067.
    static const GasConstants kH2S{34.082, std::nextafter(251.045, 0.0), 36.05, std::cbrt(57.13925), 14.1421, 1996.64};
    static const GasConstants kCO2{44.01, std::nextafter(219.067, 0.0), 34.18, std::cbrt(54.1753), 13.7863, 1420.34};
    return gas == TrayGas::kH2S ? kH2S : kCO2;
}

// Position of the last compound with the role's CAS number, or -1.
void LocateRoles(const TrayTowerArguments& a, int (&position)[kRoleCount])
{
    // -1 marks an absent role; later code tests the sign before using a position as an index.
    for (int& p : position) p = -1;
    for (long c = 0; c < a.compoundCount; ++c) {
        const char* id = a.compoundIds[c];
        if (id == nullptr) continue;
        for (int r = 0; r < kRoleCount; ++r)
            if (std::strcmp(id, kRoleCas[r]) == 0) position[r] = static_cast<int>(c);
    }
}

// The tray's message, or empty when its efficiencies were computed.
std::string Tray(const TrayTowerArguments& a, const int (&role)[kRoleCount], long t)
{
    const double* x = a.liquidFractions[t];
    // An absent compound contributes zero, so the sums need no separate presence test.
    const auto fraction = [&](int r) { return role[r] >= 0 ? x[role[r]] : 0.0; };

    double amines = 0.0;
    for (int r = 0; r < kAmineRoles; ++r) amines += fraction(r);
    const double solvent = fraction(kWater) + fraction(kSulfolane);

    if (amines < 1e-6) return "Tray contains less than 1 ppm of amine, efficiencies not calculated";
    if (role[kCO2] < 0 && role[kH2S] < 0) return "No CO2 or H2S present in mixture";
    if (role[kWater] < 0) return "Tray does not contain water";
    if (solvent < 0.7) return "Tray has too little solvent for reliable amine efficiency estimation";
    // A bad weir height is the one reported when both are wrong.
    if (a.weirHeight[t] <= 0.0) return "Invalid weir height";
    if (a.weirLength[t] > a.trayDiameter[t]) return "Tray is physically impossible - tray diameter < tray weir length";

    // Amine rate factors; the viscosity in mPa s.
    const double viscosity = a.liquidViscosity[t];
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(viscosity > 0.0)) return "Liquid viscosity is zero";
    // Thicker liquid slows transfer: 1 mPa s gives 1, while 2 mPa s gives 1.11 and so cuts both
    // base factors by about 10%.
    const double f = std::pow(1000.0 * viscosity, 0.15);
    const double k0 = 4.5 * 0.00095 / f, kH = 4.5 * 0.0038 / f;
    double rCO2 = 0.0, rH2S = 0.0;
    for (int r = 0; r < kAmineRoles; ++r) {
        rCO2 += k0 * kRateFactors[r].co2 * fraction(r);
        rH2S += kH * kRateFactors[r].h2s * fraction(r);
    }

    // Vapour flow area and weir length.
    double area = 0.0, weir = 0.0;
    if (a.passCount == nullptr) {
        const double D = a.trayDiameter[t];
        weir = a.weirLength[t];
        // The weir is a chord and theta its central angle; the circle loses the one segment behind
        // it. With D = 2 and weir 1.2, theta is 1.287, the segment 0.164 and the area 2.978.
        const double theta = 2.0 * std::asin(weir / D);
        area = kPi * D * D / 4.0 - (theta - std::sin(theta)) * (D / 2.0) * (D / 2.0) / 2.0;
    } else {
        const double active = a.activeArea != nullptr ? a.activeArea[t] : 0.0;
        const double downcomer = a.downcomerArea != nullptr ? a.downcomerArea[t] : 0.0;
        area = active + downcomer;
        // Here the weir length comes from the geometry routine, not from the caller's weirLength.
        if (MultipassTrayGeometry(active, downcomer, a.passCount[t], weir) != 1) return "Invalid tray geometry";
    }
    if (!(a.liquidDensity[t] != 0.0)) return "Liquid density is zero";
    if (!(a.vapourDensity[t] != 0.0)) return "Vapour density is zero";
    // The finite test also catches the NaN from 0/0 when diameter and weir length are both zero.
    if (!(area != 0.0) || !std::isfinite(area)) return "Vapour flow area is zero";
    if (!(weir != 0.0)) return "Weir length is zero";

    const double us = a.vapourFlow[t] / area / 3600.0 * a.vapourMolarMass[t] / a.vapourDensity[t];
    const double Q = a.liquidFlow[t] * a.liquidMolarMass[t] / 3600.0 * (1.0 / a.liquidDensity[t]) * 35.31447540346788;
    // Liquid crest over the weir plus weir height, in metres; Q is in cubic feet per second and
    // the weir is converted to inches. Q = 1 over a 1 m weir adds about 0.065 m.
    const double hcl = std::pow(Q / (weir * 3.280839895013123 * 12.0), 0.67) * 30.0 * 0.0254 + a.weirHeight[t];
    const double G = std::sqrt(us) * 244.54 * std::pow(hcl, -0.17);
    const AmineMassTransferConstants& constants = AmineMassTransfer();
    const double P = a.pressure[t];
    const double Pf = constants.first * std::pow(P, constants.second);

    double Ls = 0.0;
    if (role[kSulfolane] >= 0) {
        const double xs = fraction(kSulfolane);
        rH2S += SulfolaneTransferCoefficient(a.temperature[t], P, us, hcl, TrayGas::kH2S) * xs;
        rCO2 += SulfolaneTransferCoefficient(a.temperature[t], P, us, hcl, TrayGas::kCO2) * xs;
        // Sulfolane joins the divisor below because its rate joined the sums, which keeps the
        // result a fraction-weighted mean.
        Ls = xs;
    }
    const double transferCO2 = Pf * (rCO2 / (Ls + amines)) * a.co2Factor * area * G * P;
    const double transferH2S = Pf * (rH2S / (Ls + amines)) * a.h2sFactor * area * G * P;

    // Entering vapour: from the tray below, or the feed on the last tray.
    const bool last = t == a.trayCount - 1;
    // Vapour rises from tray t + 1; the last tray has none below it, so reading t + 1 there would
    // run past the arrays.
    const double vIn = last ? a.feedFlow[t] : a.vapourFlow[t + 1];
    const double* yInRow = last ? a.feedFractions[t] : a.vapourFractions[t + 1];
    struct Gas {
        int role;
        double k, yIn, yStar, y;
    } gases[2] = {{kCO2, transferCO2, 0.0, 0.0, 0.0}, {kH2S, transferH2S, 0.0, 0.0, 0.0}};
    for (Gas& g : gases) {
        const int p = role[g.role];
        g.yIn = p >= 0 ? yInRow[p] : 0.0;
        g.yStar = p >= 0 ? x[p] * a.kValues[t][p] : 0.0;
        g.y = g.yIn;
    }
    const double delta = hcl / 20.0;
    for (int step = 0; step < 20; ++step) {
        if (vIn < kTiny) break;
        // Each step closes the share delta * k / vIn of the remaining gap to equilibrium. A share
        // of 0.05 leaves 0.95^20 = 0.36 of the gap after 20 steps, an efficiency of 0.64.
        for (Gas& g : gases) g.y += delta * g.k * (g.yStar - g.y) / vIn;
    }
    for (const Gas& g : gases) {
        const int p = role[g.role];
        if (p < 0) continue;
        const double yOut = std::fmax(g.y, 0.0);
        const double d = g.yStar - g.yIn;
        double E = std::fabs(d) > kTiny ? (yOut - g.yIn) / d : 1e-6;
        // Results under 1e-4, negative ones and the 1e-6 placeholder for no driving force
        // included, are stored as 1, an equilibrium stage.
        if (E < 1e-4) E = 1.0;
        a.efficiencies[t][p] = E;
    }
    return std::string();
}

}  // namespace

// Adds a gas-side and a liquid-side resistance in series and returns the reciprocal, so the larger
// resistance governs. Both shrink with the fourth root of vapour velocity and grow with the square
// root of liquid height over diffusivity.
double SulfolaneTransferCoefficient(double T, double P, double us, double hcl, TrayGas gas)
{
    const GasConstants& g = Constants(gas);
    const double sigma = (g.sigma + std::cbrt(176.7275)) * 0.5;
    const double Tstar = T / std::sqrt(g.epsilonOverK * 658.617);
    const double omega = 1.06036 / std::pow(Tstar, 0.1561) + 0.193 / std::exp(0.47635 * Tstar) +
                         1.03587 / std::exp(1.52996 * Tstar) + 1.76474 / std::exp(3.89411 * Tstar);
    // The long constant is 1/120.17, the reciprocal of the molar mass used again in DL; the
    // closing 0.0001 turns square centimetres into square metres.
    const double DG = 0.00266 * std::pow(T, 1.5) /
                      (sigma * sigma * std::sqrt(2.0 / (1.0 / g.M + 0.008321544478655239)) * (P / 100.0) * omega) *
                      0.0001;
    const double rG = 1.0 / (0.00146 * std::pow(us, 0.25) * std::sqrt(DG / hcl));
    const double mu = 1000.0 * std::exp(2091.3 / T - 12.951 + 0.0063013 * T - 6.3185e-6 * T * T);
    const double DL = 7.4e-8 * std::sqrt(120.17) * T / (std::pow(g.Vb, 0.6) * mu) * 0.0001;
    const double lnH = g.lnHA - g.lnHB / T;
    const double rL = std::exp(lnH) * 6.587025792408071e-6 / (4.11 * std::pow(us, 0.25) * std::sqrt(DL / hcl));
    return 1.0 / (rG + rL);
}

void AmineTrayLoop(const TrayTowerArguments& a)
{
    int role[kRoleCount];
    LocateRoles(a, role);
    for (long t = 0; t < a.trayCount; ++t) {
        // A skipped tray keeps both its old efficiencies and its old message.
        if (!(a.trayActive[t] > 0)) continue;
        const std::string message = Tray(a, role, t);
        // The text and its NUL only, never padded to the length: a length
        // beyond the caller's buffer must not become a write past it.
        if (a.trayMessages != nullptr) ::CopyPlainStringToBuffer(a.messageLength, a.trayMessages[t], message);
    }
}

}  // namespace tov
