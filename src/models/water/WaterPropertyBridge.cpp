/*
 * Answers property requests at T and P (kPa) from the IAPWS-95 equation, whose own variables are T
 * and density. A request first solves the density for the wanted phase, then resets the record,
 * evaluates the properties at that density and copies the requested codes out. The wrappers
 * convert MPa to kPa and per-kg to per-kmol values, and some fall back on simple correlations when
 * there is no solution. The caller's record is the shared workspace and is overwritten by each
 * request, so it must not serve two evaluations at once. kUndefinedValue marks a missing result
 * and has to be tested before any scaling.
 */
#include "models/water/WaterPropertyBridge.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/IAPWS95.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterTransport.h"

namespace {

bool IsLiquid(int phase)
{
    return phase == 1;
}

// One code through the record's own request block.
double SingleCode(WaterPropertyRecord& rec, int phase, int code, int residual, double T, double P)
{
    // Overwrites the request block, so codes a caller had stored there are lost. The status is not
    // returned; the result slot is preset to kUndefinedValue before the solve.
    rec.requestCount = 1;
    rec.residualFlag = residual;
    rec.requestCodes[0] = code;
    EvaluateWaterProperties(rec, phase, 1, rec.requestCodes, rec.results, residual, T, P);
    return rec.results[0];
}

// The coldest temperature at P (kPa) at which the formulation offers a fluid
// of water: its density solve's lower bound, or 35 K under the ice line.
double ColdestFluidTemperature(double T, double P)
{
    double iceLimit = 0.0;
    // The larger of the two bounds, so the result never falls below the density solver's own
    // limit.
    return IAPWS95BelowIceLimit(T, P / 1000.0, iceLimit) ? std::max(iceLimit, kW95LowestT) : kW95LowestT;
}

void FourThermal(WaterPropertyRecord& rec, int phase, int residual, double& h, double& s, double& cv, double& cp,
                 double T, double P)
{
    // Below the coldest fluid state the water goes on from that state at P
    // with its cp held: h = h0 + cp (T - T0), s = s0 + cp ln(T/T0), cv held.
    // Without it the caller's fall-back is another basis, a step in h and s.
    const double T0 = ColdestFluidTemperature(T, P);
    // A cold state is evaluated at T0 and then carried down to T. For example, with T0 = 238, T =
    // 228 and cp = 75, h changes by -750 and s by 75 ln(228/238) = -3.22.
    const bool cold = T < T0;
    rec.requestCount = 4;
    rec.residualFlag = residual;
    rec.requestCodes[0] = kW95Enthalpy;
    rec.requestCodes[1] = kW95Entropy;
    rec.requestCodes[2] = kW95Cv;
    rec.requestCodes[3] = kW95Cp;
    EvaluateWaterProperties(rec, phase, 4, rec.requestCodes, rec.results, residual, cold ? T0 : T, P);
    double* out[4] = {&h, &s, &cv, &cp};
    for (int k = 0; k < 4; ++k) {
        // The marker is passed on unscaled; multiplied by MW it would no longer be recognised.
        const double v = rec.results[k];
        *out[k] = v == kUndefinedValue ? kUndefinedValue : v * rec.MW;
    }
    if (!cold) return;
    // Without cp the step from T0 to T cannot be made, and values left at T0 would pass for values
    // at T, so all four are marked undefined.
    if (cp == kUndefinedValue) {
        h = s = cv = kUndefinedValue;
        return;
    }
    if (h != kUndefinedValue) h += cp * (T - T0);
    if (s != kUndefinedValue) s += cp * std::log(T / T0);
}

}  // namespace

double WaterStartDensity(const WaterPropertyRecord& rec, int phase, double T, double P)
{
    const double t = 1.0 - T / rec.Tc;
    if (IsLiquid(phase) && t > 0.0 && t < 1.0) {
        // The polynomial is in kmol/m3 and MW turns it into kg/m3. With Tc = 647.096 and MW =
        // 18.015, 298.15 K gives about 55.2 kmol/m3, or 995 kg/m3.
        return (18.06 + 25.309 * SafePow(t, 0.35) + 66.173 * SafePow(t, 2.0 / 3.0) - 50.206 * t) * rec.MW;
    }
    // Ideal-gas density, also the start for a liquid request at or above Tc.
    return rec.MW * P / (kGasConstant * T);
}

double WaterDensityWithPhase(WaterPropertyRecord& rec, int phase, double T, double P)
{
    // The solver receives these arrays, so they are cleared to keep an earlier state out of this
    // solve.
    for (int i = 0; i < kWaterPropertyCodeCount; ++i) {
        rec.densityFlags[i] = 0;
        rec.densityValues[i] = 0.0;
    }
    // Far above the critical pressure the vapour branch does not exist.
    const bool solveLiquid = IsLiquid(phase) || (T < rec.Tc && P > 30000.0);
    const double rho0 = WaterStartDensity(rec, solveLiquid ? 1 : 0, T, P);
    double rho = 0.0, slope = 0.0;
    const int status = IAPWS95DensityAtTP(P / 1000.0, rho0, T, rec.densityFlags, rec.densityValues, rho, slope);
    // Status 1 is a density found within tolerance while bracketing: a result.
    if (status != kW95DensityConverged && status != kW95DensityConvergedBracketing) return kUndefinedValue;
    // A vapour request that ends on a root denser than critical is refused. Requests switched to
    // the liquid branch above are exempt, since a dense root is what they seek.
    if (!solveLiquid && rho > rec.rhoc) return kUndefinedValue;
    return rho;
}

int EvaluateWaterProperties(WaterPropertyRecord& rec, int phase, int count, const int* codes, double* results,
                            int residualFlag, double T, double P)
{
    // With no results array nothing is written, but the density is still solved and the return
    // value still tells whether that worked.
    if (count < 0 || !results) count = 0;
    if (count > kWaterPropertyCodeCount) count = kWaterPropertyCodeCount;
    if (count > 0 && !codes) {
        for (int k = 0; k < count; ++k) results[k] = kUndefinedValue;
        return static_cast<int>(kUndefinedValue);
    }
    // The codes may live in the record's own request block, which the reset
    // below leaves alone; copy them anyway so the caller's list is read once.
    int list[kWaterPropertyCodeCount];
    for (int k = 0; k < count; ++k) {
        list[k] = codes[k];
        // Presetting the marker lets the later steps simply skip a code that is invalid or has no
        // value.
        results[k] = kUndefinedValue;
    }
    const double rho = WaterDensityWithPhase(rec, phase, T, P);
    // Must follow the solve and precede the request flags below, which would otherwise be set on a
    // record still holding old requests. A failed solve therefore also leaves a reset record.
    ResetWaterPropertyRecord(rec);
    if (rho == kUndefinedValue) return static_cast<int>(kUndefinedValue);

    // Also the bounds check for the indexing of requestFlags, values and passResults; a rejected
    // code keeps kUndefinedValue without failing the others.
    auto valid = [](int c) { return c >= 0 && c < kWaterPropertyCodeCount && c != 4; };
    for (int k = 0; k < count; ++k) {
        if (valid(list[k])) rec.requestFlags[list[k]] = 1;
    }
    rec.auxiliary[0] = 0.5893;  // refractive-index wavelength, micrometre
    rec.activeFlag = 1;
    const int residual = residualFlag != 0 ? 1 : 0;

    int phaseIndicator = 0;
    // A residual request runs twice at the same T and density. Pass 1 fills a second block of
    // passResults, offset by kWaterPropertyCodeCount, which is later subtracted from the first.
    for (int pass = 0; pass <= residual; ++pass) {
        rec.passIndex = pass;
        WaterPropertiesAtTP(T, rho, rec);
        // Kept from pass 0 and restored after the loop, so the second pass does not decide the
        // phase.
        if (pass == 0) phaseIndicator = rec.phaseIndicator;
        for (int k = 0; k < count; ++k) {
            if (valid(list[k])) rec.passResults[kWaterPropertyCodeCount * pass + list[k]] = rec.values[list[k]];
        }
    }
    rec.phaseIndicator = phaseIndicator;
    rec.passIndex = 0;

    const bool twoPhase = phaseIndicator == 2 || phaseIndicator == 4;
    for (int k = 0; k < count; ++k) {
        const int c = list[k];
        if (!valid(c)) continue;
        // Inside the two-phase region cp and the codes from 13 on carry a
        // placeholder 0, not a value.
        if (twoPhase && (c == kW95Cp || c >= kW95Compressibility)) continue;
        results[k] = residual ? rec.passResults[c] - rec.passResults[kWaterPropertyCodeCount + c] : rec.passResults[c];
    }
    // Zero means the density was solved; single results may still be kUndefinedValue.
    return 0;
}

double WaterDensityAtTP(WaterPropertyRecord& rec, double T, double P, int phase)
{
    const double rho = WaterDensityWithPhase(rec, phase, T, P);
    if (rho != kUndefinedValue) return rho;
    // Both fall-backs give a number where the solve fails: the ideal gas for vapour, and for
    // liquid the saturated density at T, which does not depend on P.
    if (!IsLiquid(phase)) return 18.015 * P / (kGasConstant * T);
    return WaterSatLiquidDensity(T, DefaultWaterSatLiquidDensityCoeffs());
}

double WaterVapourPressureIAPWS95(double T, WaterPropertyRecord& rec)
{
    for (int i = 0; i < kWaterPropertyCodeCount; ++i) {
        rec.densityFlags[i] = 0;
        rec.densityValues[i] = 0.0;
    }
    double ps = 0.0, rl = 0.0, rv = 0.0;
    // The saturation solve works in MPa; the fall-back correlation is already in kPa.
    if (WaterSaturationAtT(T, ps, rl, rv) == kW95SatConverged) return ps * 1000.0;
    return WaterVapourPressure(T);
}

double WaterSurfaceTensionAtT(double T)
{
    double sigma = 0.0;
    return WaterSurfaceTensionIAPWS94(T, sigma) == 0 ? sigma : kUndefinedValue;
}

double WaterEnthalpyAtTP(double T, double P, WaterPropertyRecord& rec)
{
    // Asks for the liquid with the residual flag set, so this is the difference of the two passes,
    // not the full enthalpy.
    const double h = SingleCode(rec, 1, kW95Enthalpy, 1, T, P);
    return h == kUndefinedValue ? kUndefinedValue : h * rec.MW;
}

void WaterResidualThermalAtTP(int phase, double& h, double& s, double& cv, double& cp, double T, double P,
                              WaterPropertyRecord& rec)
{
    FourThermal(rec, phase, 1, h, s, cv, cp, T, P);
}

void WaterThermalAtTP(int phase, double& h, double& s, double& cv, double& cp, double T, double P,
                      WaterPropertyRecord& rec)
{
    FourThermal(rec, phase, 0, h, s, cv, cp, T, P);
}

double WaterFugacityAtTP(double T, double P, WaterPropertyRecord& rec)
{
    const double f = SingleCode(rec, 1, kW95Fugacity, 0, T, P);
    // The fall-back takes the vapour pressure at T as the fugacity, without a correction for P.
    return f == kUndefinedValue ? WaterVapourPressure(T) : f * 1000.0;
}

double WaterViscosityAtTP(int phase, double T, double P, WaterPropertyRecord& rec)
{
    return SingleCode(rec, phase, kW95Viscosity, 0, T, P);
}

double WaterThermalConductivityAtTP(int phase, double T, double P, WaterPropertyRecord& rec)
{
    return SingleCode(rec, phase, kW95ThermalConductivity, 0, T, P);
}

double WaterdPdVAtTP(double T, double P, int phase, WaterPropertyRecord& rec)
{
    const double f = SingleCode(rec, phase, kW95dPdRho, 0, T, P);
    if (f == kUndefinedValue) return kUndefinedValue;
    const double rho = WaterDensityAtTP(rec, T, P, phase);
    // With v = MW/rho, dP/dv = -(rho^2/MW) dP/drho, and 1000 turns MPa into kPa. For rho = 1000, f
    // = 0.45 and MW = 18.015 this is about -2.5e7 kPa kmol/m3.
    return -1000.0 * rho * rho * f / rec.MW;
}

double WaterIsothermalCompressibilityAtTP(int phase, double T, double P, WaterPropertyRecord& rec)
{
    const double k = SingleCode(rec, phase, kW95Compressibility, 0, T, P);
    // From per MPa to per kPa: 4.5e-4 becomes 4.5e-7.
    return k == kUndefinedValue ? kUndefinedValue : k / 1000.0;
}

double WaterExpansionCoefficientAtTP(int phase, double T, double P, WaterPropertyRecord& rec)
{
    return SingleCode(rec, phase, kW95Expansion, 0, T, P);
}
